#pragma once
// How long a window's event loop waits while a piece of work runs: a timer
// of the window's thread ticks every 20 ms, and the longest gap between two
// ticks is the longest the window could not paint nor take a click. Between
// start and stop the work is driven as a clerk drives it (buttons clicked,
// questions answered).
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

namespace bench {

class LoopWatch {
public:
    LoopWatch();
    void start();
    void stop();
    double ms() const { return m_ms; }
    double longestWaitMs() const { return m_longest; }
    // Called at each tick while the watch runs (to press Cancel at a point).
    std::function<void(double msSoFar)> onTick;

private:
    QTimer m_tick;
    QElapsedTimer m_clock, m_gap;
    double m_ms = 0, m_longest = 0;
    bool m_running = false;
};

// A click of the mouse in the middle of the widget, as a person clicks it;
// long work the click began (work::LongWork) is waited for, the window
// answering meanwhile.
void click(QWidget* w);

// What a case measured: one line of the table.
struct WaitLine {
    QString work;
    double ms = -1;
    double longestWaitMs = -1;
    QString note;
};

} // namespace bench
