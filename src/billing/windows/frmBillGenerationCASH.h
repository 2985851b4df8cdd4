#pragma once
// Cash bill generation per cash customer: confirming the to-date lists the
// cash customers with unbilled passes; the user ticks customers, may bill a
// customer's total quantity or type an octroi amount, chooses the invoice
// type and "&O.K." makes one cash bill per ticked customer in one bill run
// (billrun::GenerateCashCustomerBills). The window closes after a run.
#include "RunWindow.h"

#include <QDialog>

class Grid;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmBillGenerationCASH : public RunWindow {
    Q_OBJECT

public:
    explicit frmBillGenerationCASH(QWidget* parent = nullptr);

    QLineEdit *txtFDate, *txtTDate, *txtBillDate, *txtInvno, *txtLabour;
    QComboBox *cmbType, *cmbPcodec;
    QRadioButton *optTax, *optRetail, *optBoth;
    Grid* grdParty;
    using RunWindow::pb;
    QPushButton *cmdOk, *cmdCancel;

    void cmdOk_Click();

protected:
    void firstShown() override;

private:
    enum Col { ColSelect, ColTotQty, ColType, ColName, ColTin, ColTinDate, ColCode, ColOctroi };
    QChar series() const;
    void showNextNumber();
    void listCustomers();
};
