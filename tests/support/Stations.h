#pragma once
// Stations working at the same moment: each a thread of its own, which opens
// its own connection there.
#include "platform/Connection.h"

#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace qotest {

// Runs station(0) to station(n - 1) at once and waits for all of them.
inline void runStations(int n, const std::function<void(int station)>& station)
{
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back(QThread::create(station, i));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        t->wait();
}

// A station holding its turn to write (a table's queue, taken with an
// advisory lock on the server) until another station waits for it: on the
// server, until the other's wait shows among the server's locks (half a
// minute at most); on a file, a moment (the other's write then waits for the
// file meanwhile).
inline void holdUntilAnotherWaits(Connection& c)
{
    if (!c.dialect().isPg()) {
        QThread::msleep(300);
        return;
    }
    const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted");
    for (int i = 0; i < 1500 && c.scalar(waiting).toInt() == 0; ++i)
        QThread::msleep(20);
}

} // namespace qotest
