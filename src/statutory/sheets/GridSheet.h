#pragma once
// A report grid laid onto a sheet canvas, the way the returns' workbooks
// carry their lists: centred heading lines above (company, address, title,
// parameter, each merged across the list's columns), the column captions in
// the grid's font on a caption row, the rows below it, widths from the grid,
// a frame around the list, a rule under the captions, rules between the
// columns and above and below every row marked "Line". Cell texts that are
// numbers become numbers; in the date columns a "dd-MM-yyyy" text becomes a
// date.
#include "platform/grid/GridSnapshot.h"

#include <QList>
#include <QString>
#include <functional>

namespace xlsx {
class CanvasBook;
class SheetCanvas;
} // namespace xlsx

namespace work {
class LongWork;
}

namespace reports {
class ReportWindow;
}

namespace statutory {

struct SheetHeading {
    QString company, address;
    QString parameter; // rows 3 and 6
    QString title;     // row 5
};

// Rows 1, 2, 3, 5 and 6 across `columns` columns.
void writeSheetHeading(xlsx::SheetCanvas& sheet, const SheetHeading& h, int columns);

// The grid's shown columns from sheet column 1 on, captions on captionRow and
// grid row r on captionRow + r; the rules as above, each rule under a row
// also the upper edge of the row below. The number of sheet columns written.
int copyGrid(xlsx::SheetCanvas& sheet, const GridSnapshot& grid, int captionRow, const QList<int>& dateColumns);

// A workbook of one sheet, laid out by `lay` from the report window's grid,
// written to the data folder under `fileName`: an earlier file is replaced
// only after asking; the user is told where it was written, or why it was
// not. The grid is read a part at a time, the window answering; the laying
// and the writing run on a thread of their own while the report window
// shows how far they have come (`lay` reads nothing but what it is handed);
// its Cancel leaves no file and an earlier one as it was. `lay` runs on the
// work's thread once this has returned: it holds what it uses.
void writeWorkbook(reports::ReportWindow& window, const QString& fileName, const QString& sheetName,
                   const std::function<void(xlsx::SheetCanvas& sheet, const GridSnapshot& grid)>& lay);

// A workbook laid out by `lay` (false with the reason stops it) and written
// at `path`, both in the window's long work: on its thread, with connections
// of its own when the laying reads data (`readsData`), the window's bar
// moving and its Cancel leaving no file and an earlier one as it was. Once
// the work has ended the user is told where the workbook was written (and
// `written` is called), that it was cancelled, or why it was not written.
// `lay` runs on the work's thread: it uses only what it holds.
void writeWorkbookInWork(work::LongWork& work, const QString& path, bool readsData,
                         std::function<bool(xlsx::CanvasBook& book, QString* error)> lay,
                         std::function<void()> written = {});

} // namespace statutory
