#pragma once
// Stations working at the same moment: each a thread of its own, which opens
// its own connection there.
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

} // namespace qotest
