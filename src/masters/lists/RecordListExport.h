#pragma once
// The spreadsheet copy of a record list: three centred heading rows (company,
// address, list caption), the shown columns' headings in row 7 with thin
// lines around and between the columns, and the rows from row 8 on. A cell
// that reads as a date with a year after 1900 at its end becomes a date
// "dd-mmm-yyyy"; a plain decimal number becomes a number; any other text
// stays text.
#include <QColor>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class GridModel;
class Grid;

namespace lists {

struct ExportColumn {
    int col = 0;          // grid column
    int widthTwips = 0;   // the sheet width is this / 100
    Qt::Alignment align;  // of the heading cell
};

struct RecordListExport {
    QString company;
    QString address;
    QString caption;
    QString fontName;     // the grid's font, used for the headings of row 7
    double fontSize = 0;
    bool headingBold = false;
    QColor headingColor;
    int gridCols = 0;     // the grid's column count, the hidden key counted
    std::vector<ExportColumn> columns;
    const GridModel* rows = nullptr;

    // The shown columns of a grid, the key column 0 left out.
    static RecordListExport fromGrid(const Grid& grid);

    // Writes path (an existing file is replaced; asking first is the
    // caller's part). False with the reason when the file could not be made.
    bool write(const QString& path, QString* error = nullptr) const;
};

// The date a cell text stands for in the export, if any.
std::optional<QDate> exportDate(const QString& text);
// The number a cell text stands for in the export, if any: an optional minus,
// digits without a leading zero (or a single 0), an optional fraction.
std::optional<double> exportNumber(const QString& text);

} // namespace lists
