#pragma once
// The bill generation windows driven as a person drives them: the period
// typed (leaving the to-date lists the parties), rows ticked with a click
// and the space bar, buttons pressed.
#include "Keys.h"
#include "WindowDriver.h"
#include "grid/Grid.h"

#include <QApplication>
#include <QTest>

namespace rundrive {

inline void tick(Grid* g, int row, int col = 0)
{
    const QModelIndex i = g->gridModel()->cellIndex(row, col);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

// The row of the list whose column holds the text; -1 when none.
inline int rowOf(Grid* g, int col, const QString& text)
{
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->textMatrix(r, col) == text)
            return r;
    return -1;
}

// The period typed; leaving the to-date lists the rows.
inline bool period(qotest::WindowDriver& d, const QString& from, const QString& to)
{
    return d.set("txtFDate", from) && d.set("txtTDate", to) && d.set("txtBillDate", to);
}

} // namespace rundrive
