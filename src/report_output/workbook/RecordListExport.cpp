#include "RecordListExport.h"

#include "platform/xlsx/SheetCanvas.h"

#include <algorithm>

namespace lists {

bool writeRecordListSheet(const contracts::RecordListSheet& list, const QString& path, QString* error, QString* notes,
                          const contracts::SheetProgress& progress)
{
    const GridSnapshot& grid = list.grid;
    xlsx::CanvasBook book;
    xlsx::SheetCanvas& sheet = book.add();
    // Rows 1 to 3 in the sheet column half-way across the grid's columns.
    const int headCol = std::max(grid.colCount() / 2, 1);
    sheet.text(1, headCol, list.company, sheetHeadingStyle(12, true));
    sheet.text(2, headCol, list.address, sheetHeadingStyle(10, false));
    sheet.text(3, headCol, list.caption, sheetHeadingStyle(10, false));

    // Every heading in the colour of the first one, boxed; no rules around
    // rows marked "Line".
    GridLayout layout;
    layout.captionRow = 7;
    layout.firstDataRow = grid.fixedRows;
    layout.leaveOutKey = true;
    layout.headingBold = true;
    layout.firstCaptionColour = true;
    layout.lineRows = false;
    return saveGridBook(book, sheet, grid, layout, path, progress, error, notes);
}

} // namespace lists
