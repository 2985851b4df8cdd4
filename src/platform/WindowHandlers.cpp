#include "WindowHandlers.h"

#include <QEvent>
#include <QWidget>

namespace handlers {

namespace {

class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, const Owner& owner, std::function<void()> action)
        : QObject(parent), m_owner(owner), m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && m_owner.handles())
            m_action();
        return false;
    }

private:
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

void onLeave(const Owner& owner, QWidget* box, std::function<void()> action)
{
    if (box)
        box->installEventFilter(new LeaveFilter(box, owner, std::move(action)));
}

} // namespace handlers
