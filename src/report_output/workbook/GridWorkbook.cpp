/*
 * Turns a grid snapshot into typed sheet cells and saves the book holding them. saveGridBook
 * counts the columns to show, has layGrid write them, and saves only when as many came back as
 * were counted. layGrid goes column by column, the caption first and then its data rows; the frame
 * and rules come last, once the number of sheet columns is known.
 */
#include "GridWorkbook.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Colors.h"
#include "platform/xlsx/SheetCanvas.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace lists {

std::optional<QDate> exportDate(const QString& text)
{
    const QString t = text.trimmed();
    // The last four characters must read above 1900, so "01-01-1900" gives no date.
    if (t.size() < 4 || Val(t.right(4)) <= 1900)
        return std::nullopt;
    QDate d = ParseDate(t);
    // The C locale reads English month names, as in "5-Apr-2024", whatever the user's language.
    if (!d.isValid())
        d = QLocale::c().toDate(t, QStringLiteral("d-MMM-yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<double> exportNumber(const QString& text)
{
    // Texts such as "007", "+5" or "1,234" fail the pattern and stay text, so their zeros and
    // signs survive.
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,15})?$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

xlsx::CellStyle sheetHeadingStyle(double size, bool underline, Qt::Alignment align)
{
    xlsx::CellStyle s;
    s.font = QStringLiteral("Arial");
    s.size = size;
    s.bold = true;
    s.underline = underline;
    s.align = align;
    return s;
}

xlsx::CellStyle captionStyle(const GridSnapshot& grid, int col, bool bold)
{
    xlsx::CellStyle s;
    s.font = grid.fontName;
    s.size = grid.fontSize;
    s.bold = bold;
    if (const quint32 c = grid.style(0, col).foreColor)
        s.color = Colors::fromOleColor(c);
    // A column outside the grid falls back to General, which ends up left-aligned; layGrid asks
    // for column 0 even when the grid has no columns.
    const int code = col < grid.colCount() ? grid.columns[col].align : GridAlign::General;
    s.align = GridAlign::isCentred(code) ? Qt::AlignHCenter : GridAlign::isRight(code) ? Qt::AlignRight : Qt::AlignLeft;
    return s;
}

void writeGridCell(xlsx::SheetCanvas& sheet, int row, int col, const QString& text, bool dateColumn,
                   const xlsx::CellStyle& style)
{
    if (dateColumn) {
        const QDate d = ParseDate(text);
        if (d.isValid()) {
            sheet.date(row, col, d, style);
            return;
        }
    }
    if (const std::optional<double> n = exportNumber(text)) {
        xlsx::CellStyle withFormat = style;
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        // The decimals are counted from the text: "12.50" has its dot at 2 and length 5, so 5 - 2
        // - 1 = 2 zeros give "0.00". A format already in the style wins.
        if (dot >= 0 && withFormat.numFormat.isEmpty())
            withFormat.numFormat = QStringLiteral("0.") + QString(text.size() - dot - 1, QLatin1Char('0'));
        sheet.number(row, col, *n, withFormat);
        return;
    }
    if (!text.isEmpty())
        sheet.text(row, col, text, style);
}

namespace {

// An export's cell: a date, a number or its text; an empty text writes
// nothing (a ruled cell is written blank with its lines).
void writeExportCell(xlsx::SheetCanvas& sheet, int row, int col, const QString& text)
{
    if (const auto d = exportDate(text)) {
        xlsx::CellStyle s;
        s.numFormat = QStringLiteral("dd-mmm-yyyy");
        sheet.date(row, col, *d, s);
    } else if (const auto n = exportNumber(text)) {
        sheet.number(row, col, *n);
    } else if (!text.isEmpty()) {
        sheet.text(row, col, text);
    }
}

// The one test behind both shownColumns and layGrid; the two must agree, because saveGridBook
// compares their counts to notice a stop.
bool shownInSheet(const GridSnapshot& grid, int col, bool leaveOutKey)
{
    return !(leaveOutKey && col == 0) && !grid.columns[col].hidden;
}

} // namespace

int shownColumns(const GridSnapshot& grid, bool leaveOutKey)
{
    int n = 0;
    for (int col = 0; col < grid.colCount(); ++col)
        n += shownInSheet(grid, col, leaveOutKey);
    return n;
}

int layGrid(xlsx::SheetCanvas& sheet, const GridSnapshot& grid, const GridLayout& layout)
{
    const int top = layout.captionRow;
    // A grid with fewer rows than firstDataRow gives no data rows instead of a negative count.
    const int dataRows = std::max(grid.rowCount() - layout.firstDataRow, 0);
    const QColor firstColour = captionStyle(grid, 0, false).color;
    int k = 0;
    for (int col = 0; col < grid.colCount(); ++col) {
        if (!shownInSheet(grid, col, layout.leaveOutKey))
            continue;
        // Sheet columns are numbered apart from grid columns, so hidden ones leave no gap: with
        // column 0 left out and 2 hidden, grid columns 1 and 3 become sheet columns 1 and 2.
        ++k;
        xlsx::CellStyle caption = captionStyle(grid, col, layout.headingBold ? grid.headingBold : grid.fontBold);
        if (layout.firstCaptionColour)
            caption.color = firstColour;
        sheet.text(top, k, grid.text(0, col), caption);
        const GridSnapshot::Column& column = grid.columns[col];
        sheet.columnWidth(k, (layout.designedWidths ? column.designed() : column.width) / 100.0);
        if (layout.progress && !layout.progress(k))
            return k;

        for (int i = 1; i <= dataRows; ++i) {
            // With captionRow 7 and firstDataRow 1, i = 1 puts grid row 1 on sheet row 8.
            const int r = layout.firstDataRow + i - 1;
            if (layout.cells == GridLayout::Cells::Export) {
                writeExportCell(sheet, top + i, k, grid.text(r, col));
            } else {
                xlsx::CellStyle cell;
                cell.bold = grid.style(r, col).bold;
                writeGridCell(sheet, top + i, k, grid.text(r, col), layout.dateColumns.contains(col), cell);
            }
        }
    }
    // Without a written column the ranges below would end at column 0, before they start.
    if (k == 0 || !layout.ruled)
        return k;

    // the rule under sheet row `row`
    auto ruleUnder = [&](int row) {
        if (layout.bothRows)
            sheet.horizontals(xlsx::CellRange::of(row, 1, row + 1, k));
        else
            sheet.box(xlsx::CellRange::of(row, 1, row, k));
    };
    const xlsx::CellRange list = xlsx::CellRange::of(top, 1, top + dataRows, k);
    sheet.box(list);
    sheet.verticals(list);
    ruleUnder(top);
    // The mark is read from grid column 0 even when that column is not shown.
    if (layout.lineRows)
        for (int i = 1; i <= dataRows; ++i)
            if (grid.data(layout.firstDataRow + i - 1, 0) == QLatin1String("Line")) {
                // The range takes in the row above, so the line between the two rows is drawn; for
                // the first data row that is the caption row.
                sheet.horizontals(xlsx::CellRange::of(top + i - 1, 1, top + i, k));
                ruleUnder(top + i);
            }
    return k;
}

bool saveGridBook(xlsx::CanvasBook& book, xlsx::SheetCanvas& sheet, const GridSnapshot& grid, GridLayout layout,
                  const QString& path, const BookProgress& progress, QString* error, QString* notes)
{
    const auto tell = [&](const QString& step, qint64 done, qint64 total) {
        return !progress || progress(step, done, total);
    };
    const int columns = shownColumns(grid, layout.leaveOutKey);
    // Replaces any progress the caller put in its layout; layout is a copy, so the caller's own
    // stays unchanged.
    layout.progress = [&](int done) { return tell(QStringLiteral("Laying out the columns"), done, columns); };
    // Fewer columns than counted means the progress stopped the laying, and it is then not asked
    // again. A grid with nothing to show gives 0 of 0 and is still saved.
    if (layGrid(sheet, grid, layout) < columns || !tell(QStringLiteral("Writing the workbook"), 0, 0)) {
        if (error)
            *error = xlsx::CanvasBook::cancelledText();
        return false;
    }
    sheet.activate();
    return book.save(path, error, notes, [&](qint64 done, qint64 total) {
        return tell(QStringLiteral("Writing the workbook"), done, total);
    });
}

} // namespace lists
