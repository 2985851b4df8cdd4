#pragma once
// What a pass window does when the focus leaves one of its boxes. Only a real
// leave counts: the focus going to another box of the window. A drop-down
// list or a message box (another window) taking the focus is no leave, and
// neither is the focus moved by the window itself while it switches mode or
// shows a lookup (hold()), nor the focus a window hands on as it closes or
// is destroyed (handlers::Owner).
#include "platform/WindowHandlers.h"

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

namespace passes {

class LeaveActions : public QObject {
public:
    explicit LeaveActions(const handlers::Owner& window) : QObject(window.window()), m_window(window) {}

    // Runs the action each time the focus really leaves the box.
    void add(QWidget* box, std::function<void()> action);

    // No leave action runs while a Hold lives.
    class Hold {
    public:
        explicit Hold(LeaveActions& a) : m_a(a) { ++m_a.m_held; }
        ~Hold() { --m_a.m_held; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        LeaveActions& m_a;
    };
    bool held() const { return m_held > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QHash<QObject*, std::function<void()>> m_actions;
    int m_held = 0;
    handlers::Owner m_window;
};

} // namespace passes
