#pragma once
// The status bar panels the program's windows share: the date, the time and
// the keyboard's state. Caps and Num show the keyboard's lock lights, greyed
// while off, and stay empty where the platform tells nothing (only X11
// does); Insert always shows "INS", as the program's text boxes always
// insert. The panels are brought up to date every second, and the lock
// panels at once when a lock key is released in the program.
#include <QObject>

class QLabel;
class QStatusBar;

class StatusPanels : public QObject {
    Q_OBJECT
public:
    struct Panels {
        QLabel* date = nullptr;
        QLabel* time = nullptr;
        QLabel* caps = nullptr;
        QLabel* num = nullptr;
        QLabel* ins = nullptr;
    };
    StatusPanels(const Panels& panels, QObject* parent);

    // A sunken panel named `name` at the right of the bar, taking `stretch`
    // shares of its width.
    static QLabel* addPanel(QStatusBar* bar, const QString& name, int stretch);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void updateClock();
    void updateLocks();

    Panels m_panels;
};
