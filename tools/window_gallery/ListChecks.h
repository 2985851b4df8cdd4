#pragma once
// The faults of a window's lists and labels a person notices once the window
// holds its work: a list that shows fewer rows than asked while it has more,
// a column of a grid lying outside the grid at the window's size, a heading
// printed twice where it is meant to span two heading rows, and a label
// left showing while the control it names is hidden.
#include <QStringList>

class QAbstractItemView;
class QWidget;

namespace gallery {

// Headings shown twice and labels of hidden controls, over the whole window.
QStringList headingAndLabelFaults(const QWidget* window);

// Columns of the window's shown grids that lie outside the grid.
QStringList columnFaults(const QWidget* window);

// The list holds rows but shows fewer whole than `asked` (and fewer than
// five); or the sample data left it with fewer rows than asked.
QStringList rowFaults(const QAbstractItemView* list, int asked);

// The rows a list shows whole at its present size.
int rowsShownWhole(const QAbstractItemView* list);

} // namespace gallery
