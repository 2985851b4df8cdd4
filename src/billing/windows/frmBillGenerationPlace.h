#pragma once
// Bill generation per party and place: confirming the to-date lists each
// party and delivery place with unbilled passes in the period; the user
// corrects GST numbers, ticks rows and "&Generate" makes one bill per
// ticked row in one bill run (billrun::GeneratePlaceBills). The window
// closes after a run; the last bill's lines, GST and figures are shown meanwhile.
#include "RunWindow.h"

#include <QDialog>

class Grid;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmBillGenerationPlace : public RunWindow {
    Q_OBJECT

public:
    explicit frmBillGenerationPlace(QWidget* parent = nullptr);

    QLineEdit *txtFDate, *txtTDate, *txtBillDate, *txtInvno, *txtLabour;
    QComboBox *cmbType, *cmbPcodec;
    QRadioButton *Option1, *Option2;
    Grid* grdParty;
    runwindow::BillFigures figures;
    using RunWindow::pb;
    QPushButton *cmdOk, *cmdCancel;

    void cmdOk_Click();

protected:
    void firstShown() override;

private:
    enum Col { ColSelect, ColTotQty, ColType, ColName, ColGst, ColPlace, ColCode, ColSpare };
    void listRows();
    void showNextNumber();
};
