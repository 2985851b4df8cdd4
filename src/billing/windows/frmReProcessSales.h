#pragma once
// "Re-Process Sales Bills": sets again the bill numbers the inward royalty
// passes of a period carry, from the older bills that cover them.
#include <QDialog>

class QLineEdit;
class QPushButton;

class frmReProcessSales : public QDialog {
    Q_OBJECT
public:
    explicit frmReProcessSales(QWidget* parent = nullptr);

    QLineEdit *txtFDate, *txtTDate;
    QPushButton *cmdOk, *cmdCancel;

private:
    void cmdOk_Click();
};
