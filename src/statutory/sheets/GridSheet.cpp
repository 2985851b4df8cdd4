#include "GridSheet.h"

#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "masters/lists/RecordListExport.h"
#include "core/routines/Dates.h"
#include "platform/xlsx/SheetCanvas.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QDir>

namespace statutory {

namespace {

xlsx::CellStyle headingStyle(double size, bool underline = false)
{
    xlsx::CellStyle s;
    s.font = QStringLiteral("Arial");
    s.size = size;
    s.bold = true;
    s.underline = underline;
    s.align = Qt::AlignHCenter;
    return s;
}

} // namespace

void writeSheetHeading(xlsx::SheetCanvas& sheet, const SheetHeading& h, int columns)
{
    const int last = std::max(columns, 1);
    auto line = [&](int row, const QString& text, const xlsx::CellStyle& s) {
        sheet.merge(xlsx::CellRange::of(row, 1, row, last), text, s);
    };
    line(1, h.company, headingStyle(12, true));
    line(2, h.address, headingStyle(10));
    line(3, h.parameter, headingStyle(10));
    line(5, h.title, headingStyle(10));
    line(6, h.parameter, headingStyle(10));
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
    if (const std::optional<double> n = lists::exportNumber(text)) {
        xlsx::CellStyle withFormat = style;
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0 && withFormat.numFormat.isEmpty())
            withFormat.numFormat = QStringLiteral("0.") + QString(text.size() - dot - 1, QLatin1Char('0'));
        sheet.number(row, col, *n, withFormat);
        return;
    }
    if (!text.isEmpty())
        sheet.text(row, col, text, style);
}

int copyGrid(xlsx::SheetCanvas& sheet, const GridSnapshot& grid, int captionRow, const QList<int>& dateColumns)
{
    int k = 0;
    for (int col = 0; col < grid.colCount(); ++col) {
        if (grid.columns[col].hidden)
            continue;
        ++k;
        sheet.text(captionRow, k, grid.text(0, col), xlsx::cellStyleOf(lists::exportHeadingFormat(grid, col, grid.fontBold)));
        sheet.columnWidth(k, grid.columns[col].designed() / 100.0);
        for (int r = 1; r < grid.rowCount(); ++r) {
            xlsx::CellStyle cell;
            const GridSnapshot::CellStyle& style = grid.style(r, col);
            cell.bold = style.bold;
            writeGridCell(sheet, captionRow + r, k, grid.text(r, col), dateColumns.contains(col), cell);
        }
    }
    if (k == 0)
        return 0;
    const int lastRow = captionRow + std::max(grid.rowCount() - 1, 0);
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.data(r, 0) == QLatin1String("Line")) {
            sheet.horizontals(xlsx::CellRange::of(captionRow + r - 1, 1, captionRow + r, k));
            sheet.horizontals(xlsx::CellRange::of(captionRow + r, 1, captionRow + r + 1, k));
        }
    sheet.box(xlsx::CellRange::of(captionRow, 1, lastRow, k));
    sheet.horizontals(xlsx::CellRange::of(captionRow, 1, captionRow + 1, k));
    sheet.verticals(xlsx::CellRange::of(captionRow, 1, lastRow, k));
    return k;
}

void writeWorkbook(const QString& fileName, const QString& sheetName,
                   const std::function<void(xlsx::SheetCanvas& sheet)>& lay)
{
    const QString path = QDir(AppEnv::home()).filePath(fileName);
    if (!xlsx::mayReplace(path))
        return;
    xlsx::CanvasBook workbook;
    lay(workbook.add(sheetName));
    QString why, notes;
    if (!workbook.save(path, &why, &notes)) {
        Ui::MsgBox(why, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Export"));
        return;
    }
    Ui::MsgBox(xlsx::withNotes(QStringLiteral("The workbook has been written to ") + QDir::toNativeSeparators(path),
                               notes),
               Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Export"));
}

} // namespace statutory
