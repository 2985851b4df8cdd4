/*
 * Measures how long a thread's event loop stalls while simulated mouse clicks drive work in a
 * window. The watch's timer fires only when the loop runs, so a blocked loop shows up as a long
 * gap between ticks; click keeps the loop turning until the work it began has ended, so start,
 * click, stop spans the whole work.
 */
#include "Watch.h"

#include "core/work/LongWork.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace bench {

LoopWatch::LoopWatch()
{
    m_tick.setInterval(20);
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        m_longest = std::max(m_longest, m_gap.nsecsElapsed() / 1e6);
        // Restarted before onTick, so time spent in the callback counts in the next gap.
        m_gap.restart();
        if (onTick)
            onTick(m_clock.nsecsElapsed() / 1e6);
    });
}

void LoopWatch::start()
{
    m_longest = 0;
    m_running = true;
    m_clock.start();
    m_gap.start();
    m_tick.start();
}

void LoopWatch::stop()
{
    // A second stop leaves the figures as they were.
    if (!m_running)
        return;
    m_running = false;
    m_tick.stop();
    // The wait up to the end of the work counts as well.
    m_longest = std::max(m_longest, m_gap.nsecsElapsed() / 1e6);
    m_ms = m_clock.nsecsElapsed() / 1e6;
}

namespace {

QList<QPointer<work::LongWork>> runningWorks()
{
    QList<QPointer<work::LongWork>> running;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (work::LongWork* w : top->findChildren<work::LongWork*>())
            if (w->running())
                running << w;
    return running;
}

} // namespace

void click(QWidget* w)
{
    // Work already running is not waited for: a Cancel clicked from onTick returns without waiting
    // for the work it interrupts. QPointer entries go null on deletion, so new work at a reused
    // address still counts as new.
    const QList<QPointer<work::LongWork>> before = runningWorks();
    const QPoint at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &release);
    // The work the click began runs on, the window answering, until it ends.
    for (;;) {
        const QList<QPointer<work::LongWork>> now = runningWorks();
        if (std::none_of(now.cbegin(), now.cend(), [&before](const auto& r) { return !before.contains(r); }))
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace bench
