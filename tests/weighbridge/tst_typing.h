#pragma once
// Driving a window as the operator does: the window shown and active, a
// click into a box to put the focus there, keys typed into whatever widget
// has the focus.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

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

// Keys typed at a clerk's pace, one every gapMs: each goes through the
// window system to the window that was in front when typing began, as the
// X server sends the keys typed while a window that the first key opens is
// still coming up. "\r" is Enter. Returns when every key has gone; a dialog
// still open a few seconds after the last key is closed, so that a key
// lost on the way fails the test instead of leaving it waiting.
inline bool typeAtPace(QWindow* into, const QString& keys, int gapMs)
{
    int sent = 0;
    for (int i = 0; i < keys.size(); ++i) {
        const char ch = keys.at(i).toLatin1();
        QTimer::singleShot(gapMs * (i + 1), into, [into, ch, &sent] {
            if (ch == '\r')
                QTest::keyClick(into, Qt::Key_Return);
            else
                QTest::keyClick(into, ch);
            ++sent;
        });
    }
    QTimer::singleShot(gapMs * (int(keys.size()) + 1) + 3000, into, [into] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowHandle() != into)
                d->reject();
    });
    return QTest::qWaitFor([&] { return sent == keys.size(); }, 10000);
}

} // namespace qotest
