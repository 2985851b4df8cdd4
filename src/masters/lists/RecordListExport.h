#pragma once
// The spreadsheet copy of a record list: three centred heading rows (company,
// address, list caption), the shown columns' headings in row 7 with thin
// lines around and between the columns, and the rows from row 8 on. A cell
// that reads as a date with a year after 1900 at its end becomes a date
// "dd-mmm-yyyy"; a plain decimal number becomes a number; any other text
// stays text. The grid is read through its snapshot.
#include "platform/grid/GridSnapshot.h"

#include <QDate>
#include <QString>
#include <optional>

class Grid;

namespace xlsx {
struct Format;
class Sheet;
} // namespace xlsx

namespace lists {

struct RecordListExport {
    QString company;
    QString address;
    QString caption;
    GridSnapshot grid;

    // The list's grid as it shows now; its key column 0 is left out.
    static RecordListExport fromGrid(const Grid& grid);

    // Writes path (an existing file is replaced; asking first is the
    // caller's part). False with the reason when the file could not be made;
    // `notes` as the workbook writer gives them.
    bool write(const QString& path, QString* error = nullptr, QString* notes = nullptr) const;
};

// The date a cell text stands for in the export, if any.
std::optional<QDate> exportDate(const QString& text);
// The number a cell text stands for in the export, if any: an optional minus,
// digits without a leading zero (or a single 0), an optional fraction.
std::optional<double> exportNumber(const QString& text);

// Shared by the grid exports: a data cell written as a date, a number or its
// text (an empty cell only when its format draws lines), and the format of a
// column's heading cell: the grid's font, the caption's colour and the
// column's alignment across.
void writeExportCell(xlsx::Sheet& sheet, int row, int col, const QString& text, xlsx::Format format);
xlsx::Format exportHeadingFormat(const GridSnapshot& grid, int col, bool bold);

} // namespace lists
