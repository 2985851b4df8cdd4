#pragma once
// Sales bill entry: the GST sales bills of the year one at a time on the
// record-entry machinery. The figures are worked out while the user types by
// the bill arithmetic the generation uses (CalcBillTotals); the bill is
// written, rewritten and deleted by the bill store, in one transaction with
// the challan marks, which follow the lines (a deleted line frees its
// challan, a line typed for a challan takes it). A bill with an e-invoice
// reference, read again inside the transaction, is neither edited nor
// deleted, and the window never writes that reference. A bill needs a tax
// type. Typing in a material
// cell brings up the list of every material on the name typed; F3 there
// adds a material to the master. "&Update" saves the year's bills again on a
// thread of its own, the window naming the bill it is at; the button is
// Cancel meanwhile, which stops the run before the next bill.
#include "billing/tax/TaxTypes.h"
#include "core/entry/DbErrors.h"
#include "core/entry/EntryWindow.h"

#include <optional>

class Grid;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace work {
class LongWork;
}

namespace sales {
struct SaleBillRow;
struct BillChange;
enum class BillField;
}

class frmSales : public EntryWindow {
    Q_OBJECT

public:
    explicit frmSales(QWidget* parent = nullptr);

    // The bill lines the list shows whole as the window opens, and at its
    // least height (a short screen, under the main window's toolbar).
    static constexpr int kItemRowsShown = 10;
    static constexpr int kItemRowsLeast = 6;

    enum ItemCol { ColSr = 0, ColItem, ColQty, ColUnit, ColRate, ColRateWithout, ColAmt, ColDcDate, ColDcNo, ItemCols };

    bool IsVat = false;
    bool IsIGst = false;
    Decimal GST_P;

    QLineEdit *txtInvno, *txtDate, *txtFdate, *txtTDate, *txtAckNo, *txtAckDate, *txtIrn, *txtSignedQRCode;
    QComboBox *cmbPcode, *cmbType;
    QLineEdit *txtTotalTrips, *txtRoyaltyRate, *txtRoyaltyAmt, *txtSGST_P, *txtCGST_P, *txtIGST_P, *txtSGST_A,
        *txtCGST_A, *txtIGST_A, *txtTCS_P, *txtTCS_A, *txtRound;
    QLabel *lblTotQty, *lblTotAmt, *lblVAT, *lblNetAmt, *lblRs, *lblInvId;
    Grid* grdItem;
    QPushButton *cmdUpdate, *cmdBillPrint;
    QLabel* lblProgress; // the bill "&Update" is at, while it runs
    QProgressBar* pb;

    void Display(Recordset& rs) override;
    void CalcBillTotals();
    // The item grid helpers.
    void AppendItemRow();
    void RemoveBlankItemRows();
    void NumberItemRows();
    void MoveToNextItemCell();

protected:
    void fillCombos() override;
    void loadRecords() override;
    QWidget* firstField() const override;
    void afterAdd() override;
    bool Save() override;
    void onEdit() override;
    void onDelete() override;
    void onSave() override;
    void onCancel() override;

private:
    void chooseTaxType();
    void itemEdited(int row, int col);
    void lineAmount(int row);
    void lockComputed();
    void printBill();
    bool refusesUploaded();
    void tellRefusal(const sales::BillChange& change);
    bool billFromWindow(sales::SaleBillRow* bill);
    // The box a refusal of the save concerns (none for no field).
    QWidget* fieldOf(sales::BillField field) const;
    void cmdUpdate_Click();
    // Shows the bill of that key, as stored (nothing when there is none).
    void showBill(int id);
    // The item grid's keys (frmSalesKeys.cpp).
    void itemKey(int key, bool& handled);
    void itemEditKey(const QString& text, bool& handled);
    void lookUpMaterial(int row, const QString& typed);
    void addMaterialOnLine(int row);
    void leaveIfLastRowEmpty();
    bool m_f1Typed = false; // F1's character is on its way to the grid
    billtax::TaxPercents m_tax;
    // The chosen tax type could not be read: a save stops with this error.
    std::optional<entry::ErrNumDesc> m_taxNotRead;
    bool m_calc = false;
    work::LongWork* m_work = nullptr; // "&Update", on a thread of its own
};
