#pragma once
// Text boxes that take no more than their column holds. The schema declares
// each column's length once; a box takes at most that many characters (or
// its own smaller maximum), so a text that one engine would keep and the
// other refuse is never typed, on either engine.
#include <QString>

#include <initializer_list>

class Grid;
class QWidget;

namespace entry {

struct BoxColumn {
    QWidget* box; // a text box, or an editable combo box (its edit)
    const char* column;
};

// Each box of the list takes at most the characters of its column of the
// table. A column the schema does not declare as text leaves its box as it
// is.
void limitToColumns(const QString& table, std::initializer_list<BoxColumn> boxes);

// The same for a family of windows that name their boxes alike: each box of
// the window with that name (a window without one is left alone).
struct NamedBoxColumn {
    const char* box; // objectName
    const char* column;
};
void limitToColumns(QWidget* window, const QString& table, std::initializer_list<NamedBoxColumn> boxes);

// The same for the cells of an entry grid: each grid column's editor takes
// at most the characters of the table's column its cells are stored in.
struct GridColumn {
    int col;
    const char* column;
};
void limitToColumns(Grid* grid, const QString& table, std::initializer_list<GridColumn> columns);

} // namespace entry
