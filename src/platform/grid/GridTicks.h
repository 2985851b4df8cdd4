#pragma once
// A tick column in column 0 of a grid: a tick box in every data row, no
// other column opening an editor, a click on the column's heading ticking
// every row when the first is unticked and unticking every row otherwise,
// and the ticked rows read back.
#include <QList>

class Grid;
class GridFeed;

// Makes column 0 the tick column.
void useGridTicks(Grid* grid);
// The grid's rows come from a read (GridFeed): a click on the tick column's
// heading while they come gives the rows still to come the first row's new
// tick as well, so that ticking every row ticks the whole list.
void tickComingRows(Grid* grid, GridFeed* feed);
// Gives a data row its tick box, unticked.
void addGridTick(Grid* grid, int row);
// The ticked data rows, top to bottom.
QList<int> tickedGridRows(const Grid* grid);
