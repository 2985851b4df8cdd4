#pragma once
// The stop of long work that runs on a thread of its own: asked for from the
// window's thread (its Cancel button), honoured by the work's connections
// (Connection::setWorkStop) and by the work itself between its steps. Once
// the work's commit has begun a stop is refused: the work then ends as it
// would have, so a cancelled work has committed nothing.
#include <QMutex>
#include <atomic>

class WorkStop {
public:
    // Asks the work to stop; false when its commit has begun (too late).
    bool ask();
    bool asked() const { return m_asked.load(); }
    // The work's connection, about to commit: false when a stop was asked
    // (the transaction is rolled back instead); true, and every later stop
    // is refused.
    bool commitStarts();

private:
    QMutex m_lock;
    std::atomic_bool m_asked{false};
    bool m_committing = false;
};
