#include "RecordListExport.h"

#include "grid/Grid.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "xlsx/XlsxWriter.h"

#include <QHeaderView>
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

RecordListExport RecordListExport::fromGrid(const Grid& grid)
{
    RecordListExport e;
    e.rows = grid.gridModel();
    e.gridCols = grid.cols();
    e.fontName = grid.font().family();
    e.fontSize = grid.font().pointSizeF();
    e.headingBold = grid.horizontalHeader()->font().bold();
    e.headingColor = grid.gridModel()->foreColor(0, 0);
    for (int c = 1; c < grid.cols(); ++c)
        if (!grid.colHidden(c))
            e.columns.push_back({c, grid.colWidthTwips(c), grid.gridModel()->alignment(c)});
    return e;
}

bool RecordListExport::write(const QString& path, QString* error) const
{
    xlsx::Workbook book(path);
    xlsx::Sheet sheet = book.addSheet();

    // Rows 1 to 3 in the sheet column half-way across the grid's columns.
    const int headCol = std::max(gridCols / 2, 1) - 1;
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

    const int dataRows = rows ? rows->rows() - rows->fixedRows() : 0;
    const int headRow = 6;
    const int lastRow = headRow + dataRows;
    for (int i = 0; i < int(columns.size()); ++i) {
        const ExportColumn& col = columns[size_t(i)];
        xlsx::Format head;
        head.fontName = fontName;
        head.fontSize = fontSize;
        head.bold = headingBold;
        head.color = headingColor;
        head.align = Qt::AlignLeft;
        if (col.align & Qt::AlignHCenter)
            head.align = Qt::AlignHCenter;
        else if (col.align & Qt::AlignRight)
            head.align = Qt::AlignRight;
        head.borderLeft = head.borderRight = head.borderTop = head.borderBottom = true;
        sheet.text(headRow, i, rows ? rows->text(0, col.col) : QString(), head);
        sheet.columnWidth(i, col.widthTwips / 100.0);

        for (int r = 1; r <= dataRows; ++r) {
            xlsx::Format cell;
            cell.borderLeft = cell.borderRight = true;
            cell.borderBottom = headRow + r == lastRow;
            const QString t = rows->text(r - 1 + rows->fixedRows(), col.col);
            if (const auto d = exportDate(t)) {
                cell.numFormat = QStringLiteral("dd-mmm-yyyy");
                sheet.date(headRow + r, i, *d, cell);
            } else if (const auto n = exportNumber(t)) {
                sheet.number(headRow + r, i, *n, cell);
            } else if (t.isEmpty()) {
                sheet.blank(headRow + r, i, cell);
            } else {
                sheet.text(headRow + r, i, t, cell);
            }
        }
    }
    sheet.activate();
    return book.close(error);
}

} // namespace lists
