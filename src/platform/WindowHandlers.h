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
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <functional>

namespace handlers {

// Neither the window nor a widget it lies in is hidden: a window closing
// or being destroyed is hidden before its focus moves out of it (in an
// area of windows, its frame is).
bool shown(const QWidget* window);

// The window a handler belongs to, as the class that connects the handler
// (whose members the handler uses): made with `this` in that class.
class Owner {
public:
    template <class Window> Owner(Window* window) : m_window(window), m_whole(&whole<Window>) {}
    QWidget* window() const { return m_window; }
    // The window is shown and its class's destructor has not run.
    bool handles() const { return shown(m_window) && m_whole(m_window); }

private:
    // `w` is still a Window: once the Window's destructor has run, the
    // object being destroyed is one of its bases.
    template <class Window> static bool whole(QWidget* w) { return dynamic_cast<Window*>(w) != nullptr; }

    QWidget* m_window;
    bool (*m_whole)(QWidget*);
};

// Runs `action` each time the focus leaves `box`, while the owner handles.
void onLeave(const Owner& owner, QWidget* box, std::function<void()> action);

// `signal` of `sender` runs `action` while the owner handles (a line
// edit's editingFinished, which it emits as the focus leaves it).
template <class Sender, class Signal>
QMetaObject::Connection connect(const Owner& owner, const Sender* sender, Signal signal, std::function<void()> action)
{
    return QObject::connect(sender, signal, owner.window(), [owner, action = std::move(action)] {
        if (owner.handles())
            action();
    });
}

} // namespace handlers
