#include "RecordListExport.h"

#include "platform/Colors.h"
#include "platform/grid/Grid.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace lists {

std::optional<QDate> exportDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 4 || Val(t.right(4)) <= 1900)
        return std::nullopt;
    QDate d = ParseDate(t);
    if (!d.isValid())
        d = QLocale::c().toDate(t, QStringLiteral("d-MMM-yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<double> exportNumber(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,15})?$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

void writeExportCell(xlsx::Sheet& sheet, int row, int col, const QString& text, xlsx::Format format)
{
    if (const auto d = exportDate(text)) {
        format.numFormat = QStringLiteral("dd-mmm-yyyy");
        sheet.date(row, col, *d, format);
    } else if (const auto n = exportNumber(text)) {
        sheet.number(row, col, *n, format);
    } else if (text.isEmpty()) {
        if (format.borderLeft || format.borderRight || format.borderTop || format.borderBottom)
            sheet.blank(row, col, format);
    } else {
        sheet.text(row, col, text, format);
    }
}

xlsx::Format exportHeadingFormat(const GridSnapshot& grid, int col, bool bold)
{
    xlsx::Format f;
    f.fontName = grid.fontName;
    f.fontSize = grid.fontSize;
    f.bold = bold;
    if (const quint32 c = grid.style(0, col).foreColor)
        f.color = Colors::fromOleColor(c);
    const int code = col < grid.colCount() ? grid.columns[col].align : GridAlign::General;
    f.align = GridAlign::isCentred(code) ? Qt::AlignHCenter : GridAlign::isRight(code) ? Qt::AlignRight : Qt::AlignLeft;
    return f;
}

RecordListExport RecordListExport::fromGrid(const Grid& grid)
{
    RecordListExport e;
    e.grid = GridSnapshot::of(grid);
    return e;
}

bool RecordListExport::write(const QString& path, QString* error, QString* notes) const
{
    xlsx::Workbook book(path);
    xlsx::Sheet sheet = book.addSheet();

    // Rows 1 to 3 in the sheet column half-way across the grid's columns.
    const int headCol = std::max(grid.colCount() / 2, 1) - 1;
    const QString arial = QStringLiteral("Arial");
    xlsx::Format line;
    line.fontName = arial;
    line.fontSize = 10;
    line.bold = true;
    line.align = Qt::AlignHCenter;
    xlsx::Format title = line;
    title.fontSize = 12;
    title.underline = true;
    sheet.text(0, headCol, company, title);
    sheet.text(1, headCol, address, line);
    sheet.text(2, headCol, caption, line);

    const int dataRows = std::max(grid.rowCount() - grid.fixedRows, 0);
    const int headRow = 6;
    const int lastRow = headRow + dataRows;
    // Every heading in the colour of the first one.
    const QColor headingColor = exportHeadingFormat(grid, 0, false).color;
    int i = 0;
    for (int c = 1; c < grid.colCount(); ++c) {
        if (grid.columns[c].hidden)
            continue;
        xlsx::Format head = exportHeadingFormat(grid, c, grid.headingBold);
        head.color = headingColor;
        head.borderLeft = head.borderRight = head.borderTop = head.borderBottom = true;
        sheet.text(headRow, i, grid.text(0, c), head);
        sheet.columnWidth(i, grid.columns[c].width / 100.0);

        for (int r = 1; r <= dataRows; ++r) {
            xlsx::Format cell;
            cell.borderLeft = cell.borderRight = true;
            cell.borderBottom = headRow + r == lastRow;
            writeExportCell(sheet, headRow + r, i, grid.text(r - 1 + grid.fixedRows, c), cell);
        }
        ++i;
    }
    sheet.activate();
    return book.close(error, notes);
}

} // namespace lists
