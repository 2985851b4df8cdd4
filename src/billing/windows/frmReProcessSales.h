#pragma once
// "Re-Process Sales Bills": sets again the bill numbers the inward royalty
// passes of a period carry, from the older bills that cover them. The work
// runs on a thread of its own while the window shows its step and progress;
// Cancel stops it before it is saved, and no pass is changed then.
#include <QDialog>

namespace work {
class LongWork;
}
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmReProcessSales : public QDialog {
    Q_OBJECT
public:
    explicit frmReProcessSales(QWidget* parent = nullptr);

    QLineEdit *txtFDate, *txtTDate;
    QPushButton *cmdOk, *cmdCancel;
    QLabel* lblProgress;
    QProgressBar* pb;

    // Cancel while the work runs stops it; the window stays open.
    void reject() override;

private:
    void cmdOk_Click();
    work::LongWork* m_work = nullptr;
};
