/*
 * Turns a dispatch register window into the one-sheet J-Form workbook. exportJForm gathers the
 * name, period and subtitle from the window into a JFormSheet, jFormFileName derives the file name
 * from it, and writeWorkbook reads the grid and later calls layJForm on the work's thread.
 * layJForm therefore works from the JFormSheet and the snapshot alone and touches no widget.
 */
#include "JFormWorkbook.h"

#include "GridSheet.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xlsx/SheetCanvas.h"
#include "report_output/workbook/GridWorkbook.h"
#include "reports/framework/ReportWindow.h"
#include "statutory/registers/JFormRegister.h"

#include <QLabel>
#include <QLocale>

namespace statutory {

namespace {

QString monthShort(const QDate& d) { return QLocale(QLocale::English).toString(d, QStringLiteral("MMM-yy")); }

// A missing start counts as one month, so the file name and the period line then rest on the end
// date alone.
bool oneMonth(const JFormSheet& s) { return !s.from.isValid() || withinOneMonth(s.from, s.to); }

// The period line of the form (row 3): the month, or the period's days.
QString periodLine(const JFormSheet& s)
{
    if (oneMonth(s))
        return QStringLiteral("Details of dispatches during the month ") + monthShort(s.to);
    return QStringLiteral("Details of dispatches during the period ") + FormatDate(s.from) + QStringLiteral(" to ")
           + FormatDate(s.to);
}

} // namespace

QString jFormFileName(const JFormSheet& s)
{
    const QString months = oneMonth(s) ? monthShort(s.to) : monthShort(s.from) + QStringLiteral(" to ") + monthShort(s.to);
    return xlsx::safeFileName(s.name + QStringLiteral("-JFORM-") + months + QStringLiteral(".xlsx"));
}

void layJForm(const JFormSheet& s, const GridSnapshot& grid, xlsx::SheetCanvas& sheet)
{
    // Hidden columns are left out here just as in the loop below, so the headings and rules end at
    // the last column written.
    int cols = 0;
    for (int c = 0; c < grid.colCount(); ++c)
        cols += grid.columns[c].hidden ? 0 : 1;
    const int last = std::max(cols, 1);
    xlsx::CellStyle title;
    title.font = QStringLiteral("Arial");
    title.size = 12;
    title.bold = true;
    title.align = Qt::AlignHCenter;
    xlsx::CellStyle line = title;
    line.size = 10;
    sheet.merge(xlsx::CellRange::of(1, 1, 1, last), jFormTitle(), title);
    sheet.merge(xlsx::CellRange::of(2, 1, 2, last), QStringLiteral("Details of Dispatches ") + s.name, line);
    sheet.text(3, 1, periodLine(s));
    sheet.merge(xlsx::CellRange::of(4, 1, 4, last), s.subtitle, line);

    xlsx::CellStyle caption;
    caption.bold = true;
    int k = 0;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.columns[c].hidden)
            continue;
        ++k;
        caption.align = GridAlign::isRight(grid.columns[c].align) ? Qt::AlignRight : Qt::AlignLeft;
        sheet.text(5, k, grid.text(0, c), caption);
        sheet.columnWidth(k, grid.columns[c].designed() / 100.0);
        for (int r = 1; r < grid.rowCount(); ++r) {
            const QString text = grid.text(r, c);
            // the inward form keeps the date as the register shows it
            if (k == 1 && !s.outward) {
                sheet.text(r + 5, k, text);
                continue;
            }
            // Month names are read as English whatever the system's language: 05-Apr-2026 becomes
            // a date cell, while text that does not parse goes to writeGridCell as it stands.
            const QDate d = QLocale(QLocale::English).toDate(text, QStringLiteral("dd-MMM-yyyy"));
            if (k == 1 && d.isValid())
                sheet.date(r + 5, k, d);
            else
                lists::writeGridCell(sheet, r + 5, k, text, false, {});
        }
    }
    // The block of the form: the captions and the pass rows; the total row
    // stands below it.
    const int n = grid.rowCount() + 3;
    sheet.box(xlsx::CellRange::of(std::min(5, n), 1, std::max(5, n), last));
    sheet.horizontals(xlsx::CellRange::of(5, 1, 6, last));
    sheet.verticals(xlsx::CellRange::of(std::min(5, n), 1, std::max(5, n), last));
    sheet.activate();
}

void exportJForm(JFormBook book, reports::ReportWindow& window)
{
    const reports::ReportRun run = window.currentRun();
    JFormSheet s;
    s.outward = book == JFormBook::Outward;
    s.name = s.outward ? ls().CompanyName : run.text(QStringLiteral("cmbMcode"));
    s.from = run.from;
    s.to = run.to;
    // The start may be missing, but the end date names the month, so without it nothing is
    // exported.
    if (!s.to.isValid()) {
        Ui::MsgBox(QStringLiteral("Enter Valid Date"), Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    // A window without this label leaves the subtitle on row 4 empty.
    const QLabel* name = window.findChild<QLabel*>(QStringLiteral("lblName"));
    s.subtitle = name ? name->text() : QString();
    // s is captured by value because the layout runs after this function has returned.
    writeWorkbook(window, jFormFileName(s), QStringLiteral("J-Form"),
                  [s](xlsx::SheetCanvas& sheet, const GridSnapshot& grid) { layJForm(s, grid, sheet); });
}

} // namespace statutory
