#pragma once
// Carting bill entry: the carting bills (CSAL) one at a time on the
// record-entry machinery. A line's rate without GST and amount follow its
// rate with GST and its three percentages, except on a line of its own
// figures (the carting bill generation's), which keeps its rate and amount
// until the clerk types its count or its rate; the totals go through the GST
// summary of the bills taxed by rate. The bill is written, rewritten and
// deleted by the carting bill store in one transaction with its ledger
// posting, the party balances holding one posting of the bill as it stands.
#include "billing/tax/SummaryBill.h"
#include "billing/tax/TaxTypes.h"
#include "core/entry/DbErrors.h"
#include "core/entry/EntryWindow.h"

#include <optional>

class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace older {
struct CartingBill;
struct CartingLine;
}

class frmCSale : public EntryWindow {
    Q_OBJECT

public:
    explicit frmCSale(QWidget* parent = nullptr);

    enum ItemCol {
        ColMaterial = 0, ColSite, ColTrips, ColQty, ColUnit, ColRate1, ColRate, ColAmt, ColSgst, ColCgst, ColIgst, ItemCols
    };

    QLineEdit *txtInvNo, *txtDate, *txtBillbookno, *txtTrno, *txtPlace, *txtFDate, *txtTDate, *txtRMK1, *txtRMK2;
    QComboBox *cmbPcode, *cmbPcodec, *cmbType;
    QCheckBox* chkTrip;
    Grid *grdItem, *grdTax;
    QLabel *lblTotAmt, *lblVAT, *lblNetAmt;
    QLineEdit *txtOth_D, *txtOth_A, *txtSGST_A, *txtCGST_A, *txtIGST_A, *txtRound;
    QToolBar* Toolbar1;

    void Display(Recordset& rs) override;
    void CalcCartingTotals();

protected:
    void fillCombos() override;
    QWidget* firstField() const override;
    void afterAdd() override;
    bool Save() override;
    void onDelete() override;
    void onCancel() override;

private:
    // frmCSaleLines.cpp: the grid, the tax type and the figures.
    void chooseTaxType();
    void setLineTaxes(int row);
    void lineFigures(int row);
    void itemEdited(int row, int col);
    // A line of its own figures (a generated one) keeps its rate, its
    // percentages and the count its amount is reckoned on; see
    // frmCSaleLines.cpp.
    void showLine(const older::CartingLine& line);
    bool ownFigures(int row) const;
    void ownLineEdited(int row, int col);
    void tickTripwiseByLines();
    void itemKey(int key, bool& handled);
    void moveToNextCartingCell();
    int appendCartingRow();
    billtax::SummaryTotals totals() const;
    bool billFromWindow(older::CartingBill* bill, QList<older::CartingLine>* lines) const;
    bool checkBeforeSave();
    void printBill();

    // Reads the chosen tax type into m_type; a failed read is kept, and
    // stops a save with its error.
    void readTaxType();

    billtax::CartingTaxType m_type;
    std::optional<entry::ErrNumDesc> m_typeNotRead;
    bool m_calc = false;
};
