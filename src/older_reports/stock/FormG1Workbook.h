#pragma once
// The Form G-1 workbook of the mines stock statement: the form's headings
// (from the window's own texts and the quarry's master row), the statement's
// rows under the column captions from row 8, ruled as the form is, then the
// month's inward, outward and pass totals, the pass-book line and the three
// signatures. Written to the data folder under the quarry's name and the
// month.
#include "MinesStock.h"
#include "platform/grid/GridSnapshot.h"

#include <QDate>
#include <QString>

namespace reports {
class ReportWindow;
}
namespace xlsx {
class SheetCanvas;
}

namespace olderstock {

struct FormG1Sheet {
    QString quarry;          // the quarry box's text
    QString place, gam, tal; // of the quarry's master row
    QString form;            // the form's second heading (row 3): the window's caption
    QString title;           // the statement's heading (row 7)
    QDate to;                // the period's last day: the month of the form
    MinesStockTotals totals; // of the last Detail
    std::optional<std::pair<qint64, qint64>> passes; // the first and last pass of the period
};

// quarry + "-G1FORM-" + the month "MMM-yy" + ".xlsx", made fit to be a file name.
QString formG1FileName(const QString& quarry, const QDate& to);

void layFormG1(const FormG1Sheet& s, const GridSnapshot& grid, xlsx::SheetCanvas& sheet);

// Export of the window: its grid and last totals into the workbook, an
// earlier one replaced only after asking; says where it was written or why not.
void exportFormG1(reports::ReportWindow& window, const MinesStockTotals& totals);

} // namespace olderstock
