#include "GridExport.h"

#include "masters/lists/RecordListExport.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QFont>
#include <cmath>
#include <vector>

namespace report_output {

namespace {

const QString kArial = QStringLiteral("Arial");

xlsx::Format headingFormat(double size, bool underline, Qt::Alignment align)
{
    xlsx::Format f;
    f.fontName = kArial;
    f.fontSize = size;
    f.bold = true;
    f.underline = underline;
    f.align = align;
    return f;
}

// The rules of one cell of the block (sheet rows from the caption row on,
// 0-based offset j from it).
struct Rules {
    bool on = false;
    int lastRow = 0;             // offset of the last grid row
    std::vector<bool> lineRows;  // offsets marked "Line"

    void apply(xlsx::Format& f, int j) const
    {
        if (!on)
            return;
        f.borderLeft = f.borderRight = true;
        f.borderTop = j == 0 || lineRows[size_t(j)];
        f.borderBottom = j == 0 || j == lastRow || lineRows[size_t(j)]
                         || (j < lastRow && lineRows[size_t(j + 1)]);
    }
};

} // namespace

int GridExport::headingColumn(int gridCols)
{
    const int m = int(std::nearbyint(gridCols / 2.0)); // half to even
    return std::max(m, 1);
}

QString GridExport::columnLetters(int n)
{
    if (n >= 1 && n <= 26)
        return QString(QChar(64 + n));
    if (n >= 27 && n <= 52)
        return QStringLiteral("A") + QChar(38 + n);
    return QString();
}

QString GridExport::workbookPath(const QString& fileName)
{
    return fileName.trimmed() + QStringLiteral(".xlsx");
}

int GridExport::captionRow() const
{
    if (plain())
        return 2;
    int last = 6; // company, address, title on 5, parameter on 6
    for (const QString& p : moreLines())
        if (!p.isEmpty())
            ++last;
    return last + 1;
}

bool GridExport::write(const GridSnapshot& grid, const QString& path, const std::function<void(int)>& progress,
                       QString* error, QString* notes) const
{
    xlsx::Workbook book(path);
    xlsx::Sheet sheet = book.addSheet();

    // Heading (rows and columns of the sheet count from 0 here).
    if (plain()) {
        xlsx::Format f;
        f.fontName = kArial;
        sheet.text(0, 0, xDbc == QLatin1String("SALE") ? QStringLiteral("Sales Report")
                                                        : QStringLiteral("Purchase Report"),
                   f);
    } else {
        const int m = headingColumn(grid.colCount()) - 1;
        sheet.text(0, m, heading.companyName, headingFormat(12, true, Qt::AlignHCenter));
        const QString address = heading.address() + QLatin1Char(' ') + heading.companyAdd3;
        sheet.text(1, m, address, headingFormat(10, false, Qt::AlignHCenter));
        sheet.text(4, m, heading.title, headingFormat(10, false, Qt::AlignHCenter));
        const xlsx::Format left = headingFormat(10, false, Qt::AlignLeft);
        if (heading.parameter.isEmpty())
            sheet.blank(5, 0, left);
        else
            sheet.text(5, 0, heading.parameter, left);
        int row = 6;
        for (const QString& p : moreLines())
            if (!p.isEmpty())
                sheet.text(row++, 0, p, left);
    }

    const int c = captionRow() - 1;
    const int lastRow = grid.rowCount() - 1;

    std::vector<int> columns;
    for (int col = 0; col < grid.colCount(); ++col)
        if (!grid.columns[col].hidden)
            columns.push_back(col);

    Rules rules;
    rules.on = !plain() && !columnLetters(int(columns.size())).isEmpty();
    rules.lastRow = std::max(lastRow, 0);
    rules.lineRows.assign(size_t(rules.lastRow) + 2, false);
    if (rules.on && grid.colCount() > 0)
        for (int j = 1; j <= lastRow; ++j)
            rules.lineRows[size_t(j)] = grid.data(j, 0) == QLatin1String("Line");

    for (int k = 0; k < int(columns.size()); ++k) {
        const int col = columns[size_t(k)];
        xlsx::Format caption = lists::exportHeadingFormat(grid, col, grid.fontBold);
        rules.apply(caption, 0);
        sheet.text(c, k, grid.text(0, col), caption);
        sheet.columnWidth(k, grid.columns[col].width / 100.0);
        if (progress)
            progress(k + 1);

        for (int j = 1; j <= lastRow; ++j) {
            xlsx::Format cell;
            rules.apply(cell, j);
            lists::writeExportCell(sheet, c + j, k, grid.text(j, col), cell);
        }
    }
    sheet.activate();
    return book.close(error, notes);
}

QString fileNameFromDialog(const QString& chosen, const QString& current)
{
    if (chosen.size() < 4)
        return current;
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return chosen.left(chosen.size() - 5);
    return chosen.left(chosen.size() - 4);
}

} // namespace report_output
