#pragma once
// The e-invoice window "E-Invvoice Module": the GST bills of a period
// (pending, uploaded or all), ticked with warnings about missing party data,
// party data corrected in the list (with the user's edit right on the party
// master), and the three steps: the JSON file with its findings, the
// hand-over of the company's e-invoice account to the upload program, and
// the import of the result workbook. Also keeps the account, exports the
// ticked bills for the offline e-invoice spreadsheet, prints and formats its
// list. The JSON file, the exports and the import run on a thread of their
// own while the window shows how far they have come; Exit is Cancel then,
// and a cancelled one writes nothing. The rules live in EInvoiceBills, EInvoiceRun,
// EInvoiceAccount, EInvoiceResults and EInvoiceSheet; the window only drives them.
#include "EInvoiceBills.h"
#include "core/entry/ShownRecord.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

class Grid;
class GridFeed;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace work {
class LongWork;
}

namespace contracts {
enum class GridOutput;
}

namespace einvoice {

enum class SheetKind;

class frmEInvoice : public QDialog {
    Q_OBJECT
public:
    explicit frmEInvoice(QWidget* parent = nullptr);

    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QRadioButton* optSales = nullptr;
    QRadioButton* optCrnt = nullptr;
    QRadioButton* optPending = nullptr;
    QRadioButton* optUploaded = nullptr;
    QRadioButton* optAll = nullptr;
    Grid* grdReport = nullptr;
    QLabel* lblHead = nullptr;
    QLineEdit* txtFolderName = nullptr;
    QPushButton* cmdPath = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtPassword1 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdMakeJson = nullptr;
    QPushButton* cmdUpload = nullptr;
    QPushButton* cmdGetIRN = nullptr;
    QPushButton* cmdDetail = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExportItem = nullptr; // "&Export (Item wise)": not shown
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdGridFormat = nullptr;
    QGroupBox* fraImport = nullptr;
    QLineEdit* txtExelFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdImp = nullptr;
    QPushButton* cmdCanc = nullptr;
    QLabel* lblProgress = nullptr; // the step of the JSON file, an export or the import, while it runs
    QProgressBar* pb = nullptr;

    // The bills of the period read while the window answers; what acts on
    // the list waits for it (a read that fails leaves no list and runs
    // nothing that waited).
    void FillBillList();
    void MakeSaleJson();
    void UploadJson();
    // The ticked bills into the offline e-invoice spreadsheet, one row per
    // bill ("&Export") or per item (its button is not shown).
    void ExportBillWise();
    void ExportItemWise();
    // Exit while the JSON file, an export or the import is made stops it.
    void reject() override;

protected:
    // Opens just inside the main window, then takes the whole screen once it
    // is the active window.
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildGrid();
    // True when the list is whole; else `then` runs once it is (a later
    // call takes the place of one waiting), a list whose read failed read
    // again first; never when it cannot be read.
    bool listWhole(std::function<void()> then);
    void listEnded(bool ok);
    void loadAccount();
    void saveAccount();
    void tickChecked(int row);
    void beforeEdit(int row, int col, bool& cancel);
    void saveParty(int row);
    // A correction of a party's columns starts from the party as stored now
    // (what its save compares with): when another station changed the party
    // since the list showed it, its rows show the stored columns first.
    void startPartyEdit(int pmid);
    void showParty(int pmid, const PartyEdit& stored);
    void fromDateLeft();
    void choosePath();
    void openImport();
    void browseWorkbook();
    void importWorkbook();
    void FieldEnable(bool on);
    void openParty();
    void printList();
    void gridFormat();
    void gridPrint();
    bool showOutput(contracts::GridOutput which);
    void exportSheet(SheetKind kind);
    void tellCancelled(const QString& text);

    bool m_editRightAsked = false;
    bool m_canEditParty = false;
    bool m_edited = false;
    bool m_refusalShown = false;
    bool m_placed = false;
    ShownRecord m_party{{QStringLiteral("PartyMaster"), QStringLiteral("Id"), {}}}; // the party being corrected
    QHash<int, PartyEdit> m_listedParty; // each party's columns as the list last showed them stored
    work::LongWork* m_work = nullptr;    // the JSON file, the exports and the import, on a thread of their own
    GridFeed* m_feed = nullptr;          // the list's bills
    std::shared_ptr<QHash<int, PartyEdit>> m_listing; // the parties' stored columns, gathered by the read under way
    std::function<void()> m_afterList;   // an action waiting for the list
    bool m_listFailed = false;           // the last read failed: no list stands
};

} // namespace einvoice
