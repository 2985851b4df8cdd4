#pragma once
// The bill generation windows driven as a person drives them: the period
// typed (leaving the to-date lists the parties), rows ticked with a click
// and the space bar, buttons pressed.
#include "Keys.h"
#include "WindowDriver.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

namespace rundrive {

inline void tick(Grid* g, int row, int col = 0)
{
    QVERIFY(qotest::WindowDriver::clickCell(g, row, col));
    qotest::WindowDriver::key(Qt::Key_Space);
}

// Every row ticked with a click on the "Select" heading.
inline void tickAll(Grid* g)
{
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
}

// The row of the list whose column holds the text; -1 when none.
inline int rowOf(Grid* g, int col, const QString& text)
{
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->textMatrix(r, col) == text)
            return r;
    return -1;
}

// The period typed; leaving the to-date lists the rows. The bill date too
// when the window has one.
inline bool period(qotest::WindowDriver& d, const QString& from, const QString& to, bool billDate = true)
{
    if (!d.set("txtFDate", from) || !d.set("txtTDate", to))
        return false;
    if (billDate)
        return d.set("txtBillDate", to);
    qotest::WindowDriver::key(Qt::Key_Tab);
    return true;
}

} // namespace rundrive
