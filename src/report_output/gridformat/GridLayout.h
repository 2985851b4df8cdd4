#pragma once
// Puts a report's saved column design and grid look on its grid. The report
// windows call it after each fill of their grid and after the grid format
// window closes; the first call for a report seeds its column design from the
// grid as it stands.
#include <QString>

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

// Keeps the captions, widths and visibility of the grid's first `count`
// columns (0: all) in the report's column design, one row per caption; a
// column that cannot be kept is passed over. False when any was.
bool saveGridLayout(Connection& cn, const Grid& grid, const QString& report, int count = 0);

// The grid-line style last applied to a grid (0: no lines), kept as the
// grid's "gridLineStyle" property.
int gridLineStyle(const Grid& grid);

} // namespace report_output
