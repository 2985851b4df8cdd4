#pragma once
// Runs a list query into a grid for the record list and lookup windows.
#include "core/routines/SqlCond.h"

class Connection;
class Grid;

namespace lists {

// Runs the query on the connection (opened first when found closed) and
// fills the grid with its heading row and rows. On failure the grid is left
// empty and "Error Running Query" is shown; the result is then false.
bool runIntoGrid(Grid& grid, Connection& cn, const SqlCond& query);

} // namespace lists
