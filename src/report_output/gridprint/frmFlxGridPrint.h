#pragma once
// Direct grid printing: prints a grid through its own print method with a
// document name, an orientation and margins in inches. The caller hands over
// its grid (the grid output request) and shows the window modally; it stays
// open after a print, so the same grid can be printed again. While the pages
// are laid out the window names the page and Cancel gives the job up.
#include "GridPrint.h"
#include "core/contracts/GridOutput.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace work {
class LongWork;
}

class frmFlxGridPrint : public QDialog, public contracts::Takes<contracts::GridOutputRequest> {
    Q_OBJECT

public:
    explicit frmFlxGridPrint(QWidget* parent = nullptr);

    // The grid to print.
    void take(const contracts::GridOutputRequest& request) override { m_grd = request.grid; }

    // The arguments Ok hands to the print method, from the boxes as they stand.
    report_output::GridPrintJob job() const;

    // The print method Ok calls (the printer by default; tests record instead).
    using PrintFn = std::function<bool(const Grid&, const report_output::GridPrintJob&, QString*)>;
    void setPrintFunction(PrintFn fn) { m_print = std::move(fn); }

    // Cancel while the pages are laid out gives the job up; the window stays.
    void reject() override;

private:
    void okClicked();
    int px(double twips) const;

    QPointer<Grid> m_grd;
    PrintFn m_print;

    QLineEdit* txtDocName;
    QLineEdit* txtLMargin;
    QLineEdit* txtTMargin;
    QRadioButton* optPotrait;
    QRadioButton* optLandscape;
    QCheckBox* chkShowDilog;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QLabel* lblProgress = nullptr; // the page being laid out, while it is
    work::LongWork* m_work = nullptr;
};
