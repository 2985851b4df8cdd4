#pragma once
// Long work that runs on a thread of its own (work::LongWork) held at a
// point until its window has shown it and a person has acted on it: the
// work tells its window the step (or a move of its bar) and waits there;
// the window's event loop goes on, a timer of the window's thread sees the
// work held, the window is given what the work told it, and `act` runs
// there (pressing Cancel, looking at what the window shows, a second
// station writing); then the work goes on. Deterministic: nothing depends
// on how fast either thread is.
#include "core/work/LongWork.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QString>
#include <QTimer>

#include <functional>

namespace qotest {

class HoldWork {
public:
    // `at` is asked on the work's thread with each step and move of the bar
    // (the step's text and its parts done); the first time it answers true
    // the work is held there until `act` has run.
    HoldWork(std::function<bool(const QString& step, qint64 done)> at, std::function<void()> act)
        : m_at(std::move(at)), m_act(std::move(act))
    {
        work::LongWork::setStepObserver([this](const QString& step, qint64 done) {
            if (m_reached || !m_at(step, done))
                return;
            m_reached = true;
            m_held.release();
            m_goOn.acquire();
        });
        m_look.setInterval(5);
        QObject::connect(&m_look, &QTimer::timeout, [this] {
            if (!m_held.tryAcquire())
                return;
            QCoreApplication::sendPostedEvents(); // what the work told the window before it held
            m_acted = true;
            m_act();
            m_goOn.release();
        });
        m_look.start();
    }
    ~HoldWork() { work::LongWork::setStepObserver({}); }
    HoldWork(const HoldWork&) = delete;
    HoldWork& operator=(const HoldWork&) = delete;

    // The work was held and `act` ran.
    bool acted() const { return m_acted; }

private:
    std::function<bool(const QString&, qint64)> m_at;
    std::function<void()> m_act;
    std::atomic_bool m_reached{false};
    bool m_acted = false;
    QSemaphore m_held, m_goOn;
    QTimer m_look;
};

} // namespace qotest
