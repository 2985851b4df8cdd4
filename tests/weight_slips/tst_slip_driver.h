#pragma once
// Driving a slip dialog as the operator does: a click into a box, the text
// typed over what it held, a click on a check box or a button, a grid row
// ticked.
#include "Keys.h"
#include "WindowDriver.h"
#include "platform/grid/Grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace slipfix {

inline QWidget* control(QWidget* window, const char* name)
{
    auto* w = window->findChild<QWidget*>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

inline QString textOf(QWidget* window, const char* name)
{
    QWidget* w = control(window, name);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// Clicks the row's number (column 1), as the operator picks a row.
inline void pickRow(Grid* g, int row)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->gridModel()->cellIndex(row, 1)).center());
}

// Picks the row and ticks (or unticks) its box with the space bar.
inline void tick(Grid* g, int row)
{
    pickRow(g, row);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

// Clicks the heading of the tick column.
inline void clickTickHeading(Grid* g)
{
    const QHeaderView* head = g->horizontalHeader();
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
}

} // namespace slipfix
