#pragma once
// A grid laid onto a sheet canvas: the one writer behind every spreadsheet
// copy of a grid (a report's export, a return's workbook, the record list).
// The column captions go on one sheet row in the grid's font, the shown
// columns side by side from sheet column 1 with the grid's widths, the data
// rows under the captions; a cell that reads as a date or a number becomes
// one. What the copies do differently is said by the layout.
#include "platform/grid/GridSnapshot.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace xlsx {
class CanvasBook;
class SheetCanvas;
struct CellStyle;
} // namespace xlsx

namespace lists {

// The date a cell text stands for in an export, if any: a date with a year
// after 1900 at its end ("dd-MM-yyyy" or "d-MMM-yyyy").
std::optional<QDate> exportDate(const QString& text);
// The number a cell text stands for in an export, if any: an optional minus,
// digits without a leading zero (or a single 0), an optional fraction.
std::optional<double> exportNumber(const QString& text);

// A heading line of a sheet: Arial, bold, the size and underline given.
xlsx::CellStyle sheetHeadingStyle(double size, bool underline, Qt::Alignment align = Qt::AlignHCenter);

// A column's caption cell: the grid's font, the caption's colour and the
// column's alignment across.
xlsx::CellStyle captionStyle(const GridSnapshot& grid, int col, bool bold);

// A return's cell: in a date column a "dd-MM-yyyy" text becomes a date; a
// number shows as many decimals as its text; an empty text writes nothing.
void writeGridCell(xlsx::SheetCanvas& sheet, int row, int col, const QString& text, bool dateColumn,
                   const xlsx::CellStyle& style);

struct GridLayout {
    int captionRow = 1;       // the sheet row of the captions (grid row 0)
    int firstDataRow = 1;     // the grid row written on the row under the captions
    bool leaveOutKey = false; // column 0 (a record list's key) is not written
    bool headingBold = false; // captions bold as the grid's heading rows show, else as its font
    bool firstCaptionColour = false; // every caption in the colour of column 0's
    bool designedWidths = false;     // the width a column was laid out with, else the shown one

    // Export cells: a date anywhere "dd-mmm-yyyy", numbers as they are.
    // Return cells: dates only in dateColumns, numbers with their decimals,
    // bold where the grid's cell is.
    enum class Cells { Export, Return } cells = Cells::Export;
    QList<int> dateColumns;

    // A frame around the list, rules between the columns and under the
    // captions; with lineRows a rule above and below every row marked "Line"
    // in column 0. With bothRows a rule under a row is also the upper edge of
    // the row below it.
    bool ruled = true;
    bool lineRows = true;
    bool bothRows = false;

    // Called after each column's caption with the number of columns done;
    // false stops the laying there.
    std::function<bool(int)> progress;
};

// The number of columns a grid shows in the sheet.
int shownColumns(const GridSnapshot& grid, bool leaveOutKey = false);

// Lays the grid out; the number of sheet columns written.
int layGrid(xlsx::SheetCanvas& sheet, const GridSnapshot& grid, const GridLayout& layout);

// How far a grid's workbook has come: the step, its parts done and its
// count of parts; false gives the workbook up.
using BookProgress = std::function<bool(const QString& step, qint64 done, qint64 total)>;

// Lays the grid out on `sheet` (one of `book`'s sheets) and writes the book
// at path (an existing file is replaced once the new one is whole: asking
// first is the caller's part), telling the progress: "Laying out the
// columns" a column at a time, then "Writing the workbook" by its cells.
// False with the reason when the file could not be made or the progress
// gave it up (the file at path is then as it was); `notes` as the workbook
// writer gives them.
bool saveGridBook(xlsx::CanvasBook& book, xlsx::SheetCanvas& sheet, const GridSnapshot& grid, GridLayout layout,
                  const QString& path, const BookProgress& progress, QString* error, QString* notes);

} // namespace lists
