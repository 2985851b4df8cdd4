#pragma once
// "Voucher Re-numbring": the ticked voucher books get consecutive numbers in
// date order from the start typed for each, carried into the rows that refer
// to their documents, all in one transaction.
#include <QDialog>

class Grid;
class QLabel;
class QProgressBar;
class QPushButton;

class frmReNumVoucher : public QDialog {
    Q_OBJECT
public:
    explicit frmReNumVoucher(QWidget* parent = nullptr);

    enum Col { ColName = 0, ColBook, ColSelect, ColStart, ColTotal, ColLedger, ColStock, ColBillwise, ColMltFile, Cols };

    Grid* grdReport;
    QLabel* lblHead;
    QProgressBar* pb;
    QPushButton *cmdOK, *cmdExit;

    void load();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cmdOK_Click();
    bool m_loaded = false;
};
