#include "LeaveActions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace passes {

void LeaveActions::add(QWidget* box, std::function<void()> action)
{
    m_actions.insert(box, std::move(action));
    box->installEventFilter(this);
}

bool LeaveActions::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::FocusOut || m_held > 0 || !m_window.handles())
        return false;
    const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
    if (why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason || QApplication::activePopupWidget())
        return false;
    // The focus must have gone to another widget of the same window.
    const QWidget* next = QApplication::focusWidget();
    const auto* box = static_cast<QWidget*>(watched);
    if (!next || next->window() != box->window())
        return false;
    const auto it = m_actions.constFind(watched);
    if (it != m_actions.constEnd()) {
        const std::function<void()> action = it.value(); // the action may change the list
        Hold hold(*this); // a message it shows moves the focus: no leave
        action();
    }
    return false;
}

} // namespace passes
