#include "RecordListExport.h"

#include "grid/Grid.h"
#include "xlsx/SheetCanvas.h"

#include <algorithm>

namespace lists {

RecordListExport RecordListExport::fromGrid(const Grid& grid)
{
    RecordListExport e;
    e.grid = GridSnapshot::of(grid);
    return e;
}

bool RecordListExport::write(const QString& path, QString* error, QString* notes) const
{
    xlsx::SheetCanvas sheet;
    // Rows 1 to 3 in the sheet column half-way across the grid's columns.
    const int headCol = std::max(grid.colCount() / 2, 1);
    sheet.text(1, headCol, company, sheetHeadingStyle(12, true));
    sheet.text(2, headCol, address, sheetHeadingStyle(10, false));
    sheet.text(3, headCol, caption, sheetHeadingStyle(10, false));

    // Every heading in the colour of the first one, boxed; no rules around
    // rows marked "Line".
    GridLayout layout;
    layout.captionRow = 7;
    layout.firstDataRow = grid.fixedRows;
    layout.leaveOutKey = true;
    layout.headingBold = true;
    layout.firstCaptionColour = true;
    layout.lineRows = false;
    layGrid(sheet, grid, layout);
    sheet.activate();
    return writeSheetFile(sheet, path, error, notes);
}

} // namespace lists
