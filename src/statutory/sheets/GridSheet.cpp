#include "GridSheet.h"

#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/xlsx/SheetCanvas.h"
#include "platform/xlsx/XlsxWriter.h"
#include "report_output/workbook/GridWorkbook.h"

#include <QDir>
#include <algorithm>

namespace statutory {

void writeSheetHeading(xlsx::SheetCanvas& sheet, const SheetHeading& h, int columns)
{
    const int last = std::max(columns, 1);
    auto line = [&](int row, const QString& text, double size = 10, bool underline = false) {
        sheet.merge(xlsx::CellRange::of(row, 1, row, last), text, lists::sheetHeadingStyle(size, underline));
    };
    line(1, h.company, 12, true);
    line(2, h.address);
    line(3, h.parameter);
    line(5, h.title);
    line(6, h.parameter);
}

int copyGrid(xlsx::SheetCanvas& sheet, const GridSnapshot& grid, int captionRow, const QList<int>& dateColumns)
{
    lists::GridLayout layout;
    layout.captionRow = captionRow;
    layout.designedWidths = true;
    layout.cells = lists::GridLayout::Cells::Return;
    layout.dateColumns = dateColumns;
    layout.bothRows = true;
    return lists::layGrid(sheet, grid, layout);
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
