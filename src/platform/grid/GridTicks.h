#pragma once
// A tick column in column 0 of a grid: a tick box in every data row, no
// other column opening an editor, a click on the column's heading ticking
// every row when the first is unticked and unticking every row otherwise,
// and the ticked rows read back.
#include <QList>

class Grid;

// Makes column 0 the tick column.
void useGridTicks(Grid* grid);
// Gives a data row its tick box, unticked.
void addGridTick(Grid* grid, int row);
// The ticked data rows, top to bottom.
QList<int> tickedGridRows(const Grid* grid);
