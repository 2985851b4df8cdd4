#pragma once
// Every copy of a grid's rows freed while it lives (a snapshot, or a model
// of rows made apart), with whether the window's thread freed it: a year's
// rows take seconds to free, which no window may wait for.
#include "platform/grid/GridSnapshot.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <utility>

namespace qotest {

class FreedRows {
public:
    FreedRows()
    {
        GridSnapshot::setRowsFreedObserver([this](int rows) {
            const QMutexLocker lock(&m_lock);
            m_freed.append({rows, QThread::currentThread() == QCoreApplication::instance()->thread()});
        });
    }
    ~FreedRows() { GridSnapshot::setRowsFreedObserver({}); }
    FreedRows(const FreedRows&) = delete;
    FreedRows& operator=(const FreedRows&) = delete;

    // The copies of at least `rows` rows freed so far, on the window's
    // thread or off it.
    QList<int> copies(int rows, bool onWindowThread)
    {
        const QMutexLocker lock(&m_lock);
        QList<int> out;
        for (const auto& [n, here] : m_freed)
            if (n >= rows && here == onWindowThread)
                out << n;
        return out;
    }

private:
    QMutex m_lock;
    QList<std::pair<int, bool>> m_freed;
};

} // namespace qotest
