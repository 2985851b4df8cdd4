#include "WindowHandlers.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace handlers {

namespace {

class LeaveFilter : public QObject {
public:
    LeaveFilter(QWidget* box, const Owner& owner, std::function<void()> action)
        : QObject(box), m_box(box), m_owner(owner), m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && leftWithinWindow(m_box) && m_owner.handles())
            m_action();
        return false;
    }

private:
    QWidget* m_box;
    Owner m_owner;
    std::function<void()> m_action;
};

} // namespace

bool shown(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->isHidden())
            return false;
    return window != nullptr;
}

namespace {
const char* const kHeld = "qoHeldByWork";
}

void setHeld(QWidget* window, bool held)
{
    // Counted: two works of one window (a panel's and its window's) hold it
    // until both have given it back.
    if (!window)
        return;
    const int holds = window->property(kHeld).toInt() + (held ? 1 : -1);
    window->setProperty(kHeld, holds > 0 ? QVariant(holds) : QVariant());
}

bool held(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w->property(kHeld).toInt() > 0)
            return true;
    return false;
}

bool leftWithinWindow(const QWidget* box)
{
    const QWidget* now = QApplication::focusWidget();
    return box && now && now->window() == box->window();
}

namespace detail {

std::function<void()> leaveAction(const Owner& owner, QWidget* box, std::function<void()> action)
{
    // Owed while set; told after the focus has moved (focusChanged comes
    // once the box has had its FocusOut, in which a line edit edited again
    // emits its signal itself and so pays what was owed).
    auto owed = std::make_shared<bool>(false);
    auto act = std::make_shared<std::function<void()>>(std::move(action));
    QObject::connect(qApp, &QApplication::focusChanged, box, [owner, box, owed, act](QWidget* old, QWidget* now) {
        if (!*owed || old != box || !now || now->window() != box->window() || held(owner.window()))
            return;
        *owed = false;
        if (owner.handles())
            (*act)();
    });
    return [owner, box, owed, act] {
        // The focus handed on as a work holds the window comes back to the
        // box as the work ends: the box is still to be left.
        if (!leftWithinWindow(box) || held(owner.window())) {
            *owed = true;
            return;
        }
        *owed = false;
        if (owner.handles())
            (*act)();
    };
}

} // namespace detail

void onLeave(const Owner& owner, QWidget* box, std::function<void()> action)
{
    if (box)
        box->installEventFilter(new LeaveFilter(box, owner, std::move(action)));
}

} // namespace handlers
