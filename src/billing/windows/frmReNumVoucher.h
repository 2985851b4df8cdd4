#pragma once
// "Voucher Re-numbring": the ticked voucher books get consecutive numbers in
// date order from the start typed for each, carried into the rows that refer
// to their documents, all in one transaction. The renumbering runs on a
// thread of its own while lblHead names the book and the step it is at and
// the bar shows how far it has come; Cancel (or Escape) stops it before it
// is saved, and nothing is renumbered then.
#include <QDialog>

namespace work {
class LongWork;
}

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
    // Cancel while a renumbering runs stops it; the window stays open.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cmdOK_Click();
    bool m_loaded = false;
    work::LongWork* m_work = nullptr;
};
