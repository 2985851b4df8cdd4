#pragma once
// Bill generation from delivery challans: the parties with unbilled
// challans of a period are listed, the user ticks them, and "&Generate"
// makes one bill per ticked party in one run (sales::GenerateBills). The
// window keeps its period in tbReportDate under its own name. Generating
// needs the user's add right on sales bills. A number the window proposed
// gives way to the next free one when another station took it meanwhile;
// the message at the end names the numbers the run used. The run works on
// a thread of its own while the window shows its progress; Cancel stops it
// before it is saved, and no bill is made then. The party list ("Get
// Billing Party Name", and again after every run) is read the same way: the
// window answers while a year's challans are looked through, Cancel stops
// the read, and the list is filled when it ends. The period kept, the tax
// types and the number proposed are read as the window opens while it
// answers (entry::BoxFeed): the party list and the run wait for them, and a
// window closed before the period is in keeps the one saved before.
#include <QDialog>

namespace entry {
class BoxFeed;
}
namespace work {
class LongWork;
}
class Grid;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmBillGeneration : public QDialog {
    Q_OBJECT

public:
    explicit frmBillGeneration(QWidget* parent = nullptr);

    // The party rows the list shows whole at its least height.
    static constexpr int kPartyRowsShown = 15;

    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* cmdDetail;
    QComboBox* cmbType;
    QLineEdit* txtFDate;
    QLineEdit* txtTDate;
    QLineEdit* txtBillDate;
    QLineEdit* txtInvno;
    Grid* grdParty;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QProgressBar* pb;
    // The bill generated last.
    QLabel *lblTrips, *lblTons, *lblBasic, *lblRoyaltyRate, *lblRoyalty, *lblTaxable, *lblSgstP, *lblCgstP,
        *lblIgstP, *lblSgst, *lblCgst, *lblIgst, *lblRound, *lblNet;

    void cmdDetail_Click();
    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void showNextNumber();
    void tickAll();
    bool mayGenerate();
    bool m_loaded = false;
    bool m_periodComing = false; // the period kept not read yet
    entry::BoxFeed* m_boxes = nullptr; // what the window reads while it answers
    bool m_numberTyped = false; // the clerk typed in the number box since it was proposed
    work::LongWork* m_work = nullptr; // the run, on a thread of its own
};
