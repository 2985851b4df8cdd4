/*
 * Lays out the heading lines of a report grid on a sheet and passes sheet and grid to
 * lists::saveGridBook to be saved. The rows filled in write and the row given by captionRow follow
 * the same rules, so a change to one needs the same change in the other. The static functions only
 * compute columns and names and touch no file.
 */
#include "GridExport.h"

#include "core/contracts/GridOutput.h"
#include "platform/xlsx/SheetCanvas.h"
#include "report_output/workbook/GridWorkbook.h"

#include <algorithm>
#include <cmath>

namespace report_output {

int GridExport::headingColumn(int gridCols)
{
    // 5 columns give 2.5 and so 2, 7 give 3.5 and so 4; a single column gives 0, which is raised
    // to 1.
    const int m = int(std::nearbyint(gridCols / 2.0)); // half to even
    return std::max(m, 1);
}

QString GridExport::columnLetters(int n)
{
    if (n >= 1 && n <= 26)
        return QString(QChar(64 + n));
    // 38 + 27 is 65, the code of "A", so 27 gives "AA" and 52 gives "AZ".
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
    // Empty lines take no row: three further lines with one empty end on row 8, and the captions
    // go on row 9.
    int last = 6; // company, address, title on 5, parameter on 6
    for (const QString& p : moreLines())
        if (!p.isEmpty())
            ++last;
    return last + 1;
}

bool GridExport::write(const GridSnapshot& grid, const QString& path, const ExportProgress& progress, QString* error,
                       QString* notes) const
{
    xlsx::CanvasBook book;
    xlsx::SheetCanvas& sheet = book.add();
    if (plain()) {
        xlsx::CellStyle s;
        s.font = QStringLiteral("Arial");
        sheet.text(1, 1, xDbc == QLatin1String("SALE") ? QStringLiteral("Sales Report") : QStringLiteral("Purchase Report"),
                   s);
    } else {
        const int m = headingColumn(grid.colCount());
        sheet.text(1, m, heading.companyName, lists::sheetHeadingStyle(12, true));
        sheet.text(2, m, heading.address() + QLatin1Char(' ') + heading.companyAdd3, lists::sheetHeadingStyle(10, false));
        sheet.text(5, m, heading.title, lists::sheetHeadingStyle(10, false));
        const xlsx::CellStyle left = lists::sheetHeadingStyle(10, false, Qt::AlignLeft);
        if (heading.parameter.isEmpty())
            sheet.blank(6, 1, left);
        else
            sheet.text(6, 1, heading.parameter, left);
        int row = 7;
        for (const QString& p : moreLines())
            if (!p.isEmpty())
                sheet.text(row++, 1, p, left);
    }

    lists::GridLayout layout;
    layout.captionRow = captionRow();
    layout.ruled = !plain() && !columnLetters(lists::shownColumns(grid)).isEmpty();
    return lists::saveGridBook(book, sheet, grid, layout, path, progress, error, notes);
}

QString exportCancelledText() { return contracts::exportCancelledText(); }

QString fileNameFromDialog(const QString& chosen, const QString& current)
{
    if (chosen.size() < 4)
        return current;
    // The five characters of ".xlsx" come off whole, because workbookPath adds them again.
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return chosen.left(chosen.size() - 5);
    return chosen.left(chosen.size() - 4);
}

} // namespace report_output
