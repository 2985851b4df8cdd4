#pragma once
// Long work that runs on a thread of its own (work::LongWork) held at a
// point until its window has shown it and a person has acted on it: the
// work tells its window the step (or a move of its bar) and waits there;
// the window's event loop goes on, a timer of the window's thread sees the
// work held, the window shows what the work told it (at its next look), and
// `act` runs there (pressing Cancel, looking at what the window shows, a second
// station writing); then the work goes on. Deterministic: nothing depends
// on how fast either thread is. Work on the window's own thread
// (LongWork::runHere) is held the same way: `act` runs there, at that point
// of the work, the window having handled what it was told.
#include "core/work/LongWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSet>
#include <QString>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace qotest {

class HoldWork {
public:
    // `at` is asked on the work's thread with each step and move of the bar
    // (the step's text and its parts done); the first time it answers true
    // the work is held there until `act` has run (or, `untilCancelled`,
    // until the work is cancelled, should `act` stop it and wait for its
    // end).
    HoldWork(std::function<bool(const QString& step, qint64 done)> at, std::function<void()> act,
             bool untilCancelled = false)
        : m_at(std::move(at)), m_act(std::move(act))
    {
        work::LongWork::setStepObserver([this, untilCancelled](const QString& step, qint64 done) {
            if (m_reached || !m_at(step, done))
                return;
            m_reached = true;
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                QCoreApplication::sendPostedEvents();
                m_acted = true;
                m_act();
                return;
            }
            m_held.release();
            const work::Progress* work = work::Progress::current();
            while (!m_goOn.tryAcquire(1, 5))
                if (untilCancelled && work && work->cancelled())
                    return;
        });
        m_look.setInterval(5);
        QObject::connect(&m_look, &QTimer::timeout, [this] {
            if (!m_held.tryAcquire())
                return;
            // What the work told before it held reaches its window at the
            // window's next look, as the clerk sees it.
            QTest::qWait(2 * work::LongWork::kShowEveryMs);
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

// Several works, each on a thread of its own, held at the first point
// `at` answers true for in that work (numbered from 0 in the order they
// get there; a thread of the work's own that tells its progress is the
// work) until the test lets each go: works of two windows made to end in
// the order the test chooses, the windows driven meanwhile. Works on the
// window's thread are not held. A work still held when this goes is let
// go.
class HeldWorks {
public:
    explicit HeldWorks(std::function<bool(const QString& step, qint64 done)> at) : m_at(std::move(at))
    {
        work::LongWork::setStepObserver([this](const QString& step, qint64 done) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                return;
            std::shared_ptr<QSemaphore> gate;
            const void* work = work::Progress::current();
            if (!work)
                work = QThread::currentThread();
            {
                const QMutexLocker lock(&m_lock);
                if (m_seen.contains(work) || !m_at(step, done))
                    return;
                m_seen.insert(work);
                gate = std::make_shared<QSemaphore>();
                m_gates.push_back(gate);
            }
            gate->acquire();
        });
    }
    ~HeldWorks()
    {
        work::LongWork::setStepObserver({});
        const QMutexLocker lock(&m_lock);
        for (const auto& gate : m_gates)
            gate->release();
    }
    HeldWorks(const HeldWorks&) = delete;
    HeldWorks& operator=(const HeldWorks&) = delete;

    // Waits, the events handled, until `count` works are held; false after
    // a minute.
    bool held(int count)
    {
        QElapsedTimer waited;
        waited.start();
        while (heldCount() < count) {
            if (waited.elapsed() > 60000)
                return false;
            QTest::qWait(5);
        }
        return true;
    }
    // The n-th work held goes on.
    void letGo(int n)
    {
        const QMutexLocker lock(&m_lock);
        m_gates.at(size_t(n))->release();
    }

private:
    int heldCount()
    {
        const QMutexLocker lock(&m_lock);
        return int(m_gates.size());
    }

    std::function<bool(const QString&, qint64)> m_at;
    QMutex m_lock;
    QSet<const void*> m_seen; // the works held, by their progress
    std::vector<std::shared_ptr<QSemaphore>> m_gates;
};

} // namespace qotest
