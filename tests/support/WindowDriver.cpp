/*
 * Sends mouse and key events to a window's controls and holds the test until the long work those
 * events begin has ended. A call that waits notes the running works before its event and hands
 * that list to waitForBegun afterwards, so work already under way does not hold it up. Calls by
 * name look the control up, pass it through ready and then act; calls with a control in hand make
 * a short-lived driver for its window and join the same path. The key calls go to whatever widget
 * has the focus, so a click into the box has to come first.
 */
#include "WindowDriver.h"

#include "Keys.h"
#include "core/work/LongWork.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace qotest {

namespace {

// The long works of every window (work::LongWork, a child of its window).
QList<work::LongWork*> allWorks()
{
    QList<work::LongWork*> works;
    // findChildren goes down through all levels, so a dialog that is a child of another window is
    // searched both on its own and under its parent. Its works are then listed twice, which does
    // no harm because the lists are only searched, not counted.
    for (QWidget* top : QApplication::topLevelWidgets())
        works += top->findChildren<work::LongWork*>();
    return works;
}

// QPointer turns null when a work is deleted while events are handled. A new work that happens to
// get the address of a deleted one is therefore not mistaken for an old one in the comparison with
// `before`.
QList<QPointer<work::LongWork>> runningWorks()
{
    QList<QPointer<work::LongWork>> running;
    for (work::LongWork* w : allWorks())
        if (w->running())
            running << w;
    return running;
}

// Waits, the events handled, until none of the works that run now and did
// not run `before` runs any longer, and no list is being read (GridFeed: a
// person waits to see the list) unless the test holds the reads; false
// (with a warning) after minutes.
bool waitForBegun(const QList<QPointer<work::LongWork>>& before)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QList<QPointer<work::LongWork>> now = runningWorks();
        // With A running before a press that begins B, the list is A and B, and B counts as begun;
        // once B ends only A is left and the wait is over. Works are told apart by object, so one
        // in `before` that is started again is not waited for.
        const bool begun = std::any_of(now.cbegin(), now.cend(),
                                       [&before](const QPointer<work::LongWork>& w) { return !before.contains(w); });
        // Held reads stay under way until the test lets them go, so waiting for them here would
        // last until the time limit.
        const bool reading = GridFeed::readsUnderWay() > 0 && !GridFeed::readsHeld();
        if (!begun && !reading)
            return true;
        if (waited.elapsed() > 300000) {
            qWarning("WindowDriver: a long work begun by a press, or a list's read, has not ended");
            return false;
        }
        // qWait runs the event loop, which lets the works report their end and the windows redraw;
        // a plain sleep would block both.
        QTest::qWait(5);
    }
}

} // namespace

// The empty list makes every running work count as begun, whoever started it.
bool WindowDriver::worksEnded() { return waitForBegun({}); }

bool WindowDriver::show()
{
    // m_window may be a widget inside a window, so activation concerns its top-level window, while
    // the visibility asked for is that of the widget itself.
    if (QApplication::activeWindow() == m_window->window() && m_window->isVisible())
        return true;
    return showActive(m_window->window());
}

QWidget* WindowDriver::control(const char* name) const
{
    auto* w = m_window->findChild<QWidget*>(QLatin1String(name));
    if (!w)
        qWarning("WindowDriver: no control named %s", name);
    return w;
}

// Each click or text entry by name passes here first. The window is shown before the control's
// state is looked at, since a child of a hidden window is not visible. A null control fails
// without a second warning, as its callers have given one already.
bool WindowDriver::ready(QWidget* w, const char* name)
{
    if (!w)
        return false;
    if (!show()) {
        qWarning("WindowDriver: the window of %s does not become active", name);
        return false;
    }
    // A window's long work holds its controls while it runs (the print
    // dialog measuring its draft pitches as it shows): a person waits for
    // the bar to end before pressing on.
    const auto held = [w] {
        for (const work::LongWork* work : w->window()->findChildren<work::LongWork*>())
            if (work->running())
                return true;
        return false;
    };
    // Only a visible control disabled during a running work is waited for, up to 30 seconds; one
    // disabled for another reason fails at once. The wait's result is dropped because the check
    // below decides.
    if (w->isVisible() && !w->isEnabled() && held())
        static_cast<void>(QTest::qWaitFor([&] { return w->isEnabled() || !held(); }, 30000));
    if (!w->isVisible() || !w->isEnabled()) {
        qWarning("WindowDriver: %s is hidden or disabled", name);
        return false;
    }
    return true;
}

bool WindowDriver::set(const char* name, const QString& text)
{
    QWidget* w = control(name);
    return ready(w, name) && overtype(w, name, text);
}

bool WindowDriver::reach(QWidget* control)
{
    if (!control) {
        qWarning("WindowDriver: no control in hand");
        return false;
    }
    // A driver made for the control's own window lets ready activate the right one, whichever
    // window the test's driver holds. The object name serves the warnings only.
    return WindowDriver(control->window()).ready(control, control->objectName().toLatin1().constData());
}

bool WindowDriver::fill(QWidget* box, const QString& text)
{
    return reach(box) && WindowDriver(box->window()).overtype(box, box->objectName().toLatin1().constData(), text);
}

bool WindowDriver::overtype(QWidget* w, const char* name, const QString& text)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
        // Only the text "1" means checked; any other text asks for unchecked.
        const bool wanted = text == QLatin1String("1");
        if (b->isChecked() != wanted)
            mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, b->height() / 2));
        // A click need not change the state: a checked option button in an exclusive group stays
        // checked, so asking it for "0" ends here with false.
        if (b->isChecked() != wanted)
            qWarning("WindowDriver: %s does not change its state", name);
        return b->isChecked() == wanted;
    }
    QWidget* box = w;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (!c->lineEdit()) {
            qWarning("WindowDriver: %s is a list without a text part", name);
            return false;
        }
        box = c->lineEdit();
    }
    // Leaving the box before may begin long work (a list read): waited for.
    const QList<QPointer<work::LongWork>> before = runningWorks();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    waitForBegun(before);
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on the box, on the combo box around it or on a child of the box. Anything
    // else would send the keys to another control.
    if (focus != box && focus != w && !(focus && box->isAncestorOf(focus))) {
        qWarning("WindowDriver: %s does not take the focus", name);
        return false;
    }
    // Home and Shift+End cover one line only, so a text edit is emptied with Ctrl+A instead.
    if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(focus, Qt::Key_Delete);
        else
            QTest::keyClicks(focus, text);
    } else
        retype(text);
    return true;
}

bool WindowDriver::clickInto(QWidget* box)
{
    if (!reach(box))
        return false;
    QWidget* target = box;
    if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit())
        target = c->lineEdit();
    const QList<QPointer<work::LongWork>> before = runningWorks();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(4, target->height() / 2));
    waitForBegun(before);
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus));
}

void WindowDriver::retype(const QString& text)
{
    // The order matters: the selection runs from the caret, so it must stand at the start before
    // Shift+End. The first character typed then replaces the selection.
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ShiftModifier);
    if (text.isEmpty())
        key(Qt::Key_Delete);
    else
        type(text);
}

bool WindowDriver::enter(const char* name, const QString& text)
{
    if (!set(name, text))
        return false;
    // Tab goes through key, which waits for work begun by leaving the box.
    key(Qt::Key_Tab);
    return true;
}

bool WindowDriver::press(const char* name)
{
    // Noted before ready, so that work the window begins while it is being shown is waited for
    // too.
    const QList<QPointer<work::LongWork>> before = runningWorks();
    QWidget* w = control(name);
    return ready(w, name) && clickOn(w) && waitForBegun(before);
}

void WindowDriver::mouseClick(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
{
    // Needs neither a name nor a ready control. With the default null point QTest clicks the
    // middle of the widget.
    const QList<QPointer<work::LongWork>> before = runningWorks();
    QTest::mouseClick(w, button, mods, at);
    waitForBegun(before);
}

bool WindowDriver::begin(const char* name)
{
    QWidget* w = control(name);
    return ready(w, name) && clickOn(w);
}

// Answers true in each case so that it can stand in the callers' && chains; the checks belong to
// ready.
bool WindowDriver::clickOn(QWidget* w)
{
    // A check box or option button takes a click on its box or caption only.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, w->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

bool WindowDriver::click(QWidget* control)
{
    const QList<QPointer<work::LongWork>> before = runningWorks();
    return reach(control) && WindowDriver(control->window()).clickOn(control) && waitForBegun(before);
}

QString WindowDriver::read(const char* name) const
{
    // A missing control and one of an unhandled kind both give a null string; only the missing one
    // brings a warning, from control.
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isCheckable() ? QString(b->isChecked() ? QLatin1Char('1') : QLatin1Char('0')) : b->text();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    return QString();
}

void WindowDriver::type(const QString& text)
{
    // Asked once, so the whole text goes to one widget even if the focus moves while typing; key
    // asks anew at each call. Unlike key, this does not wait for long work.
    QWidget* into = QApplication::focusWidget();
    const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1) {
        QTest::keyClicks(into, text);
        return;
    }
    // A character beyond Latin-1 (a direction mark, a letter of another
    // script) comes as a keyboard layout sends it: a key with that text.
    for (const QChar c : text) {
        if (c.unicode() < 0x100)
            QTest::keyClick(into, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, into, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void WindowDriver::key(Qt::Key k, Qt::KeyboardModifiers m)
{
    const QList<QPointer<work::LongWork>> before = runningWorks();
    QTest::keyClick(QApplication::focusWidget(), k, m);
    waitForBegun(before);
}

bool WindowDriver::clickCell(Grid* g, int row, int col)
{
    const QModelIndex i = g->gridModel()->cellIndex(row, col);
    if (!i.isValid() || !g->isVisible()) {
        qWarning("WindowDriver: cell %d,%d is not shown", row, col);
        return false;
    }
    // Scrolling comes before visualRect, whose answer depends on the current scroll position. For
    // a cell 900 wide starting at x 0 in a viewport 400 wide, the shared part is 0 to 399 and the
    // click lands at x 199.
    g->scrollTo(i);
    // A cell wider than the grid is clicked on the part a person sees.
    const QRect cell = g->visualRect(i) & g->viewport()->rect();
    if (cell.isEmpty()) {
        qWarning("WindowDriver: cell %d,%d lies outside the grid", row, col);
        return false;
    }
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    return true;
}

bool WindowDriver::typeCell(Grid* g, int row, int col, const QString& text, Qt::Key leaveBy)
{
    if (!clickCell(g, row, col))
        return false;
    type(text);
    // Only this leaving key waits for long work; the click and the typing before it do not.
    key(leaveBy);
    return true;
}

} // namespace qotest
