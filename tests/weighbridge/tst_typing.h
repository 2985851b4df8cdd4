#pragma once
// Driving a window as the operator does: the window shown and active, a
// click into a box to put the focus there, keys typed into whatever widget
// has the focus.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace qotest {

inline QWidget* focused() { return QApplication::focusWidget(); }

// Shows the window and makes it the active one, as a click on it would.
inline bool activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// A click where the operator clicks to type into the box: the text part of
// an editable combo box, the box itself otherwise.
inline void clickInto(QWidget* box)
{
    QWidget* target = box;
    if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit())
        target = c->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(4, target->height() / 2));
}

// Keys into the focus widget.
inline void type(const QString& text) { QTest::keyClicks(focused(), text); }
inline void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focused(), k, m); }
// Replaces the text of the focused box: everything selected (Home, then
// Shift+End), then typed over.
inline void retype(const QString& text)
{
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ShiftModifier);
    type(text);
}

// A click on a button, as with the mouse; false when it is hidden or off.
inline bool click(QAbstractButton* b)
{
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

} // namespace qotest
