#pragma once
// Puts a report's saved column design and grid look on its grid. The report
// windows call it after each fill of their grid and after the grid format
// window closes; the first call for a report seeds its column design from the
// grid as it stands.
#include "GridFormatStore.h"

#include <QString>
#include <QVector>

#include <optional>

class Connection;
class Grid;

namespace report_output {

// The alternate-row tint of a grid whose look asks for one.
constexpr unsigned kAltRowColour = 0xE4E9E7; // RGB(231, 233, 228) as 0x00BBGGRR

// False with the database's message when the design could not be read or
// seeded; the grid is then left as it was. The columns are then sized to
// their contents, unless the caller sizes them itself afterwards.
bool applyGridLayout(Connection& cn, Grid& grid, const QString& report, QString* error = nullptr,
                     bool sizeColumns = true);

// The same in two halves, for a grid filled at the end of long work: the
// design read by the work on its own connection (readGridLayout), and put
// on the grid by what follows the work (putGridLayout), which then reads
// nothing through the station's connection (another window's call may be
// waiting on it).
struct GridLayoutRead {
    bool ok = false;
    QString error;                // the database's message when not ok
    QVector<ColumnDesign> design; // empty: the report has none yet
    std::optional<GridFormat> look;
};
GridLayoutRead readGridLayout(Connection& cn, const QString& report);
// What was read put on the grid (nothing when the read failed). A report
// without a design is given the grid's columns as its first, kept on `cn`
// as a setting (platform::writeSetting: at once, or once `cn` and the data
// file are free).
void putGridLayout(Grid& grid, const GridLayoutRead& layout, Connection& cn, const QString& report,
                   bool sizeColumns = true);

// Keeps the captions, widths and visibility of the grid's first `count`
// columns (0: all) in the report's column design, one row per caption; a
// column that cannot be kept is passed over. False when any was.
bool saveGridLayout(Connection& cn, const Grid& grid, const QString& report, int count = 0);
// The same in two halves, for a write made after the grid has gone: the
// columns as they stand, and their keeping.
struct ColumnKept {
    QString caption;
    int widthTwips = 0;
    bool hidden = false;
};
QVector<ColumnKept> columnsOf(const Grid& grid, int count = 0);
bool saveColumns(Connection& cn, const QString& report, const QVector<ColumnKept>& columns);

// The grid-line style last applied to a grid (0: no lines), kept as the
// grid's "gridLineStyle" property.
int gridLineStyle(const Grid& grid);

} // namespace report_output
