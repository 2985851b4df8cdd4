#pragma once
// Cash bill generation: the passes of a cash account in a period that no
// bill covers are listed; the user may correct a pass's rate or amount,
// ticks passes and "&Generate Bill" makes a cash bill of each ticked pass in
// one bill run (billrun::GenerateCashBills). The discount, freight and
// other charge typed in the working boxes apply to every bill of the run;
// the lines, GST and figures of the last bill stay shown.
#include "RunWindow.h"

#include <QDialog>
#include <optional>

class Grid;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCashBillGen : public RunWindow {
    Q_OBJECT

public:
    explicit frmCashBillGen(QWidget* parent = nullptr);

    QLabel* lblHead;
    QComboBox *cmbPcode, *cmbType, *cmbPcodec;
    QLineEdit *txtInvno, *txtFDate, *txtTDate;
    Grid* grdReport;
    using RunWindow::pb;
    QFrame* fraControls;
    QPushButton *cmdDetail, *cmdExit;
    // The working area: typed charges, and the last bill's lines and figures.
    runwindow::BillFigures figures;

    void cmdDetail_Click();
    void listPasses();

protected:
    void firstShown() override;

private:
    enum Col { ColSelect, ColDate, ColMine, ColPass, ColTruck, ColMaterial, ColWeight, ColParty, ColRate, ColAmount };
    // The cash account the box names (0: none); none when it could not be
    // read.
    std::optional<int> cashAccount() const;
    // The cash account whose passes the list shows: the one billed.
    int m_listedAccount = 0;
    void showNextNumber();
    void passEdited(int row, int col);
};
