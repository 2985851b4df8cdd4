#pragma once
// "D.C. Pass": the weighbridge operator's window for outward delivery
// challans. A truck number brings back its last challan's party, material,
// driver and tare; the plant and SSP range propose the next pass and SSP
// numbers; the material brings the rates; the indicator gives the weights.
//
// The window works on the connection in Cn (CnYear online) and reads the
// local master copies for its truck, party, material and place lists. What an
// offline twin does differently is in the protected virtual functions below.
#include "ChallanLookups.h"
#include "core/contracts/SlipPrintRequest.h"
#include "core/entry/EntryWindow.h"
#include "core/handover/PassHandOver.h"
#include "weighbridge/common/PassDisplay.h"
#include "weighbridge/common/PassWeighings.h"
#include "weighbridge/common/PassWindowParts.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Grid;
class WeightPoller;
class XPButton;
namespace passes {
class LeaveActions;
}

class frmChallanEntryTerminal : public EntryWindow {
    Q_OBJECT

public:
    explicit frmChallanEntryTerminal(QWidget* parent = nullptr);
    ~frmChallanEntryTerminal() override;

    void Display(Recordset& r) override;

    // What happens when the focus leaves a box (the window connects them;
    // public so that a caller can run them in turn).
    void truckLeft();
    void partyLeft();
    void plantLeft();
    void sspRangeLeft();
    void materialLeft();
    void dateLeft();

    WeightPoller* poller() const { return m_poller; }

protected:
    // ---- what the offline twin changes ----------------------------------
    // The window name whose module gives the rights of a drill-down.
    virtual QString moduleWindowName() const { return QStringLiteral("frmChallanEntryTerminal"); }
    // Where the serial settings row is kept.
    virtual Connection& settingsConnection() const;
    // The masters that name a challan's party and material keys.
    virtual challan::MasterJoin masterJoin() const { return challan::MasterJoin::server(); }
    // The plant list; the year lists (taluka, district, SSP range, driver,
    // transporter).
    virtual void fillPlantList();
    virtual void fillYearLists();
    // What the plant box shows once its list is in: the first plant, unless
    // it shows one already.
    entry::BoxFeed::Filled plantChosen();
    // Proposals when the plant and SSP range boxes are left in add mode;
    // none when they could not be read (the box then stays as it is).
    virtual std::optional<QString> proposedPassNo(int plantKey, const QString& challanType) const;
    virtual std::optional<QString> proposedSspNo(const QString& sspRange) const;
    // The rates of a party and material for the challan date; `ok` is set
    // false when they could not be read.
    virtual std::optional<challan::Rates> findRates(int partyKey, int itemKey, const QDate& date, bool* ok) const;
    // The challan date must lie in the financial year.
    virtual bool checksFinancialYear() const { return true; }
    // A billed challan is neither edited nor deleted.
    virtual bool refusesBilled() const { return true; }
    // The portal login and the party's mobile number for the hand-over.
    virtual handover::PortalLogin portalLogin() const;
    // Nothing, the clerk told why, when the number could not be read.
    virtual std::optional<QString> partyMobile(const QString& party) const;
    // The print buttons check the internet connection first.
    virtual bool printNeedsInternet(int button) const;
    virtual QString printDialog(int button) const;
    virtual SlipFilter printFilter(int button, const QDate& challanDate) const;

    // ---- the entry-window steps -------------------------------------------
    void fillCombos() override;
    void loadRecords() override;
    QWidget* firstField() const override;
    void afterAdd() override;
    bool Save() override;
    void onAdd() override;
    void onEdit() override;
    void onSave() override;
    void onCancel() override;
    void onDelete() override;
    void onView() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Columns a new row is written with beside the challan's own (the
    // offline window marks its rows with the source of its master copies).
    virtual RowValues newRowColumns() const { return {}; }

    // The buttons beside the entry buttons.
    void captureGross();
    void captureTare();
    void printSlip(int button); // 2, 6 or 7
    void openReport();
    void openInward();
    void handOver();

    // The connection the challans are kept on.
    Connection& data() const { return connection(); }
    // The key of a party, plant or material box: its list entry's key, else
    // the key of its text in the local copy; 0 when not found; nothing when
    // the local copy could not be read.
    std::optional<int> partyKeyOf(const QComboBox* box) const;
    std::optional<int> itemKeyOf(const QComboBox* box) const;
    static bool inList(const QComboBox* box);
    // A keyed box holds a valid choice: an entry of its list, or the stored
    // one the display put there, unchanged.
    bool validChoice(const QComboBox* box) const;
    // The rates of the party and material shown, and the amounts from them.
    void lookUpRates();
    void recomputeWeights();
    void recomputeAmounts();
    void showSideButtons();
    void openTruckLookup();
    // A row of the tare list (out of sight, never filled): that challan in
    // edit mode.
    void tareListClicked(int row);

    // ---- controls ---------------------------------------------------------
    QLineEdit *txtDate = nullptr, *txtInvNo = nullptr;
    QLabel *LBL1 = nullptr, *LBL2 = nullptr, *lblInvoiceNo = nullptr;
    QComboBox *cmbTruckNo = nullptr, *cmbVhlType = nullptr;
    QLineEdit *txtGWT = nullptr, *txtGDate = nullptr, *txtGTime = nullptr;
    QLineEdit *txtTWT = nullptr, *txtTDate = nullptr, *txtTTime = nullptr;
    QLineEdit *txtNWT = nullptr, *txtPassTon = nullptr, *txtBTqty = nullptr;
    QPushButton *cmdGwt = nullptr, *cmdTWt = nullptr;
    QComboBox *cmbChlnType = nullptr, *cmbPlant = nullptr, *cmbSSPRange = nullptr;
    QLineEdit *txtPassNo = nullptr, *txtSSPNo = nullptr;
    QComboBox *cmbPcode = nullptr, *cmbDelDist = nullptr, *cmbPlace = nullptr, *cmbTaluka = nullptr;
    QComboBox *cmbIcode = nullptr, *cmbDelVillage = nullptr, *cmbDriverName = nullptr;
    QLineEdit* txtLicNo = nullptr;
    QComboBox *cmbDelAddress = nullptr, *cmbTransName = nullptr;
    QLineEdit* txtTotalKM = nullptr;
    // Out of sight: rates and amounts, the cash party, the unused loader
    // row, the tare grid and two print buttons.
    QWidget* outOfSight = nullptr;
    QLineEdit *txtRate = nullptr, *txtAmount = nullptr, *txtWRate = nullptr, *txtWAmount = nullptr;
    QComboBox* cmbCashParty = nullptr;
    Grid* grdReport = nullptr;
    XPButton *XPButton2 = nullptr, *XPButton5 = nullptr, *XPButton6 = nullptr, *XPButton7 = nullptr;
    XPButton *cmdInward = nullptr, *cmdRoyalti = nullptr;

private:
    void buildForm();
    passes::WeighingBoxes weighings() const;
    // Edit and Delete read the bill number stored now; a billed challan is
    // refused with its message (true).
    bool refuseBilledNow(bool forDelete);
    void sayBilled(bool forDelete, const QString& bill);
    QString m_keptSspRange, m_keptPlant; // carried from one Add to the next
    bool m_displaying = false;
    WeightPoller* m_poller = nullptr;
    passes::WeightLabels m_weightLabels;
    passes::LeaveActions* m_leaves = nullptr;
    // The keys and texts the display put into the keyed boxes (party, plant,
    // material, truck, place): a box left unchanged saves them again.
    passes::ShownKeys m_shown;
};
