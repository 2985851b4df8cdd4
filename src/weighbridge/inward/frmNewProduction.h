#pragma once
// "Royalty Pass (Inward Entry)": the weighbridge operator's window for stone
// brought in from a quarry under a royalty pass of the mining department.
// One RoyaltyPass row (dbc ROYL, IO I) per truck. The weights are typed; the
// indicator's weight is only shown beside them, and read only while the
// computer has an internet connection. The quarry proposes the next royalty
// pass number, the SSP range the next SSP number, and the truck brings back
// its last pass's party, material, driver and tare.
#include "core/entry/EntryWindow.h"
#include "weighbridge/common/PassDisplay.h"
#include "weighbridge/common/PassWeighings.h"
#include "weighbridge/common/PassWindowParts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WeightPoller;
class XPButton;
namespace passes {
class LeaveActions;
}

class frmNewProduction : public EntryWindow {
    Q_OBJECT

public:
    explicit frmNewProduction(QWidget* parent = nullptr);
    ~frmNewProduction() override;

    void Display(Recordset& r) override;

    // What happens when the focus leaves a box (connected by the window;
    // public so that a caller can run them in turn).
    void truckLeft();
    void partyLeft();
    void mineLeft();
    void sspRangeLeft();
    void dateLeft();

    // One tick of the reader: the internet test, the indicator pictures, and
    // the indicator read only while connected. Returns the test's answer.
    bool readerTick();
    WeightPoller* poller() const { return m_poller; }

    // The buttons that leave the entry work.
    void printSlip();    // "&Print Slip Laser Printer (A4-Paper)"
    void printContinuous(); // the picture button "Print Weigh-Bridge Slip": continuous slips
    void minesReport();  // "Mines Report"
    void handOver();     // "&Create Online Royalty Pass"
    void switchToChallan(); // "&D.C Pass Entry"

protected:
    void fillCombos() override;
    void loadRecords() override;
    QWidget* firstField() const override;
    bool Save() override;
    void onAdd() override;
    void onEdit() override;
    void onSave() override;
    void onCancel() override;
    void onDelete() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildForm();
    void buildSideButtons(QWidget* f);
    bool checkBeforeSave();
    passes::WeighingBoxes weighings() const;
    void recomputeWeights();
    void showWeightButtons();
    bool readerGate();
    void showOnline(bool online);
    void openTruckLookup();
    // Nothing when the local list could not be read.
    std::optional<int> listKey(const QComboBox* box, const QString& table, const QString& nameCol,
                               const QString& keyCol) const;
    // How often the reader asks again whether the computer is online.
    static constexpr int InternetRecheckMs = 2000;
    bool mineChosen() const;

    // ---- controls ---------------------------------------------------------
    QLineEdit *txtInvNo = nullptr, *txtDate = nullptr;
    QLabel *LBL1 = nullptr, *LBL2 = nullptr;
    QComboBox *cmbTruckNo = nullptr, *cmbVhlType = nullptr;
    QLineEdit *txtGWT = nullptr, *txtGDate = nullptr, *txtGTime = nullptr;
    QLineEdit *txtTWT = nullptr, *txtTDate = nullptr, *txtTTime = nullptr;
    QLineEdit *txtNWT = nullptr, *txtPassTon = nullptr, *txtBTqty = nullptr;
    QPushButton *cmdGwt = nullptr, *cmdTWt = nullptr;
    QComboBox *cmbMcode = nullptr, *cmbSSPRange = nullptr, *cmbIcode = nullptr, *cmbPcode = nullptr;
    QLineEdit *txtPassNo = nullptr, *txtSSPNo = nullptr;
    QComboBox *cmbDelDist = nullptr, *cmbPlace = nullptr, *cmbTaluka = nullptr, *cmbDriverName = nullptr;
    QComboBox* cmbDelVillage = nullptr;
    QLineEdit *txtLicNo = nullptr, *txtTransName = nullptr, *txtTotalKM = nullptr;
    QLabel *ImgThumUp = nullptr, *ImgThumDwn = nullptr;
    QWidget* outOfSight = nullptr; // beyond the window's right edge in its design
    QPushButton* XPButton1 = nullptr; // picture button "Print Weigh-Bridge Slip"
    XPButton *XPButton3 = nullptr, *XPButton5 = nullptr, *cmdRoyalti = nullptr, *cmdInward = nullptr;

    WeightPoller* m_poller = nullptr;
    passes::WeightLabels m_weightLabels;
    passes::LeaveActions* m_leaves = nullptr;
    bool m_lookupOpen = false;
    // The keys and texts the display put into the party, mine, material,
    // truck and place boxes: a box left unchanged saves them again.
    passes::ShownKeys m_shown;
};
