#pragma once
// Carting bill generation: the parties with unbilled carting trips in the
// period are listed (tax-invoice parties, retail parties or both), the user
// ticks them and "&O.K." makes one carting bill per ticked party in one bill
// run (billrun::GenerateCartingBills), numbered in the chosen series.
#include "RunWindow.h"

#include <QDialog>

class Grid;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmBillGenCarting : public RunWindow {
    Q_OBJECT

public:
    explicit frmBillGenCarting(QWidget* parent = nullptr);

    QRadioButton *optTax, *optRetail, *optBoth;
    QLineEdit *txtFDate, *txtTDate, *txtBillDate, *txtInvNo;
    QComboBox* cmbPcodec;
    Grid* grdParty;
    using RunWindow::pb;
    QPushButton *cmdOk, *cmdCancel;

    void cmdOk_Click();

protected:
    void firstShown() override;

private:
    enum Col { ColSelect = 0, ColType = 1, ColName = 2, ColTin = 3, ColCity = 4, ColCode = 5 };
    QChar series() const;
    void showNextNumber();
    void listParties();
};
