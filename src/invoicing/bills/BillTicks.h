#pragma once
// The tick column of the invoice windows' bill grids: a tick box in column 0
// of every bill row, a click on its heading ticking every row when the first
// is unticked and unticking every row otherwise, and the ticked rows read back.
#include <QList>

class Grid;

namespace invoices {

// Makes column 0 the tick column (no other column opens an editor).
void useTickColumn(Grid* grid);
// Gives a newly added row its tick box.
void addTickBox(Grid* grid, int row);
// The ticked rows, top to bottom.
QList<int> tickedRows(const Grid* grid);

} // namespace invoices
