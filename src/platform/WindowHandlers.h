#pragma once
// A window's handlers of what its boxes tell (the focus leaving a box, a
// box's editing finished) run only while the window is shown and whole.
// While a window closes, and while it is destroyed, its focus moves out of
// it: Qt tells the box the focus leaves, and a line edit emits
// editingFinished. A handler run then would check a value or show a box
// from a window the clerk has closed, or use the members of a window whose
// own destructor has run (a window destroyed while shown is hidden only in
// Qt's destructor, after its own). A window therefore connects such
// handlers through these, never to the box's signal or events directly; a
// window's own eventFilter looks at shown() before it acts on a box left.
//
// Nor is a box left when the focus goes to no control of its window: a
// window that comes up over it (a message box, a list dropped down, a
// window of another program) takes the focus from the box without the
// clerk leaving it, and the box is left only once the focus moves to
// another control of its window. Nor while the window's long work holds
// its controls (core/work LongWork): the focus they hand on as they are
// disabled, and that comes back as they are given back, is no box left.
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <functional>
#include <type_traits>

namespace handlers {

// Neither the window nor a widget it lies in is hidden: a window closing
// or being destroyed is hidden before its focus moves out of it (in an
// area of windows, its frame is).
bool shown(const QWidget* window);

// The window's controls are held (or given back) by its long work; each
// hold is given back once.
void setHeld(QWidget* window, bool held);
// The window, or a widget it lies in, is held.
bool held(const QWidget* window);

// The focus, told that it leaves `box` (or that the box's editing has
// finished), is on a control of the box's own window: the clerk has left
// the box for another control (or pressed Enter in it).
bool leftWithinWindow(const QWidget* box);

// The window a handler belongs to, as the class that connects the handler
// (whose members the handler uses): made with `this` in that class.
class Owner {
public:
    template <class Window> Owner(Window* window) : m_window(window), m_whole(&whole<Window>) {}
    QWidget* window() const { return m_window; }
    // The window is shown, not held by its work, and its class's
    // destructor has not run.
    bool handles() const { return shown(m_window) && !held(m_window) && m_whole(m_window); }

private:
    // `w` is still a Window: once the Window's destructor has run, the
    // object being destroyed is one of its bases.
    template <class Window> static bool whole(QWidget* w) { return dynamic_cast<Window*>(w) != nullptr; }

    QWidget* m_window;
    bool (*m_whole)(QWidget*);
};

// Runs `action` each time the focus leaves `box`, while the owner handles.
void onLeave(const Owner& owner, QWidget* box, std::function<void()> action);

namespace detail {
// What a box's signal runs: `action`, while the owner handles, where the
// box is left within its window (or Enter pressed in it); where a window
// came up over the box instead, or the window's work held it, `action` is
// owed until the clerk moves on from the box to another control of the
// window (a line edit emits editingFinished once an edit, then not again
// at that move).
std::function<void()> leaveAction(const Owner& owner, QWidget* box, std::function<void()> action);
} // namespace detail

// `signal` of `sender` runs `action` while the owner handles (a line
// edit's editingFinished, which it emits as the focus leaves it, and as
// Enter is pressed in it); a box that emits it is left as onLeave's.
template <class Sender, class Signal>
QMetaObject::Connection connect(const Owner& owner, const Sender* sender, Signal signal, std::function<void()> action)
{
    std::function<void()> run;
    if constexpr (std::is_base_of_v<QWidget, Sender>)
        run = detail::leaveAction(owner, const_cast<Sender*>(sender), std::move(action));
    else
        run = [owner, action = std::move(action)] {
            if (owner.handles())
                action();
        };
    return QObject::connect(sender, signal, owner.window(), std::move(run));
}

} // namespace handlers
