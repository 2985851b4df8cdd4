/*
 * Exports a mining statement shown in a report window as an Excel sheet with a form's headings
 * above the grid and its totals and signature captions below. The export entry point collects the
 * headings from the window's run, the mine's master and the window's own labels, adds the caller's
 * totals and the pass range read from the database, and hands a layout callback to the workbook
 * writer. The layout does no database work, so everything it prints must be in the sheet record
 * before the writer is called.
 */
#include "FormG1Workbook.h"

#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xlsx/SheetCanvas.h"
#include "report_output/workbook/GridWorkbook.h"
#include "reports/framework/ReportWindow.h"
#include "statutory/sheets/GridSheet.h"

#include <QLabel>
#include <QLocale>

namespace olderstock {

namespace {

// Alignment is set only when centring is asked for; otherwise the cell keeps the style's default.
xlsx::CellStyle arial(double size, bool bold = false, bool underline = false, bool centred = false)
{
    xlsx::CellStyle s;
    s.font = QStringLiteral("Arial");
    s.size = size;
    s.bold = bold;
    s.underline = underline;
    if (centred)
        s.align = Qt::AlignHCenter;
    return s;
}

} // namespace

// The month is written in English whatever the machine's locale, so a period ending in April 2024
// gives a name ending in "-G1FORM-Apr-24.xlsx".
QString formG1FileName(const QString& quarry, const QDate& to)
{
    return xlsx::safeFileName(quarry + QStringLiteral("-G1FORM-")
                              + QLocale(QLocale::English).toString(to, QStringLiteral("MMM-yy")) + QStringLiteral(".xlsx"));
}

// Grid row r lands on sheet row r + 8, and all below the statement is placed from the row count. A
// grid of 31 rows, captions included, fills rows 8 to 38, with its totals on rows 41 to 43.
void layFormG1(const FormG1Sheet& s, const GridSnapshot& grid, xlsx::SheetCanvas& sheet)
{
    const int cols = std::max(grid.colCount(), 1);
    const int rows = std::max(grid.rowCount(), 1);
    // The headings stand in the middle column of the statement (F for twelve).
    const int mid = std::max(cols / 2, 1);
    sheet.text(1, mid, QStringLiteral("Form G - 1"), arial(16, true, true, true));
    sheet.text(2, mid, QStringLiteral("[RULE 8(6)(4)]"), arial(16, true, true, true));
    sheet.text(3, mid, s.form, arial(12, true, false, true));
    sheet.text(4, mid, s.quarry, arial(11, true, true, true));
    sheet.text(5, mid, s.place + QLatin1Char(' ') + s.gam, arial(10, false, false, true));
    sheet.text(6, mid, s.tal, arial(10, false, false, true));
    sheet.text(7, mid, s.title, arial(10, true, false, true));

    // The column captions on row 8, the statement's rows from row 9.
    for (int c = 0; c < grid.colCount(); ++c) {
        sheet.text(8, c + 1, grid.text(0, c), arial(10, true, false, true));
        sheet.columnWidth(c + 1, grid.columns[c].designed() / 100.0);
        for (int r = 1; r < grid.rowCount(); ++r) {
            const GridSnapshot::CellStyle& st = grid.style(r, c);
            xlsx::CellStyle cell;
            cell.font = grid.fontName;
            // A cell without a font size of its own takes the grid's.
            cell.size = st.fontSize > 0 ? st.fontSize : grid.fontSize;
            cell.bold = st.bold;
            lists::writeGridCell(sheet, r + 8, c + 1, grid.text(r, c), c == 0, cell);
        }
    }
    for (int r = 9; r <= rows + 7; ++r)
        sheet.rowHeight(r, 15);
    const int last = rows + 7;
    sheet.box(xlsx::CellRange::of(8, 1, std::max(8, last), cols));
    sheet.horizontals(xlsx::CellRange::of(8, 1, 9, cols));
    sheet.verticals(xlsx::CellRange::of(8, 1, std::max(8, last), cols));

    const xlsx::CellStyle line = arial(10);
    sheet.text(rows + 10, 1, QStringLiteral("TOTAL INWADS DURING THE MONTH FROM LEASE :-") + FormatQty(s.totals.tons), line);
    sheet.text(rows + 11, 1, QStringLiteral("TOTAL OUTWAD DURING THE MONTH FROM STOCK :-") + FormatQty(s.totals.tons), line);
    sheet.text(rows + 12, 1,
               QStringLiteral("TOTAL NO. OF ROYALTY PASS DURING MONTH :- ") + Format(s.totals.passes, u"######0"), line);
    // Tracks the last line written, so the signatures keep their distance whether or not the pass
    // line is there: row rows + 18 with it, rows + 17 without.
    int lastLine = rows + 12;
    if (s.passes) {
        const auto [first, lastPass] = *s.passes;
        ++lastLine;
        sheet.text(lastLine, 2,
                   QStringLiteral("FROM : ") + QString::number(first) + QStringLiteral(" TO : ") + QString::number(lastPass)
                       + QStringLiteral(" OF BOOK NO ") + QString::number(formPassBook(first)) + QStringLiteral(" TO ")
                       + Format(formPassBook(lastPass), u"####0"),
                   line);
    }
    sheet.text(lastLine + 5, 1, QStringLiteral("LEAES HOLDER SIGN"), line);
    sheet.text(lastLine + 5, 6, QStringLiteral("INVESTIGATOR SIGN"), line);
    sheet.text(lastLine + 5, 9, QStringLiteral("OFFICER SIGN"), line);
    sheet.activate();
}

// The totals must belong to the quarry chosen in the window: the headings come from the window's
// choice, but the passes are looked up by the totals' own code.
void exportFormG1(reports::ReportWindow& window, const MinesStockTotals& totals)
{
    const reports::ReportRun run = window.currentRun();
    FormG1Sheet s;
    s.quarry = run.text(QStringLiteral("cmbMcode"));
    s.to = run.to;
    if (!s.to.isValid()) {
        Ui::MsgBox(QStringLiteral("Enter Valid Date"), Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    Connection& cn = *run.cn;
    // A quarry not found in the master still exports, with its place, gam and tal left blank.
    if (const auto m = older::mineNamed(cn, s.quarry)) {
        s.place = m->place;
        s.gam = m->gam;
        s.tal = m->tal;
    }
    s.form = window.windowTitle();
    if (const auto* head = window.findChild<QLabel*>(QStringLiteral("lblHead")))
        s.title = head->text();
    s.totals = totals;
    // Kept apart from the result because an empty range is valid and merely omits the pass line,
    // while a failed read stops the export.
    bool ok = true;
    s.passes = passRange(cn, totals.mcode, run.from, run.to, &ok);
    if (!ok) {
        Ui::MsgBox(QStringLiteral("The passes could not be read.\n") + cn.errorText(), Ui::Icon::Critical);
        return;
    }
    // The sheet record is captured by copy, so the callback does not depend on this function's
    // locals.
    statutory::writeWorkbook(window, formG1FileName(s.quarry, s.to), QStringLiteral("Form G-1"),
                             [s](xlsx::SheetCanvas& sheet, const GridSnapshot& grid) { layFormG1(s, grid, sheet); });
}

} // namespace olderstock
