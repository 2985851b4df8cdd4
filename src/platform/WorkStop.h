#pragma once
// The stop of long work that runs on a thread of its own: asked for from the
// window's thread (its Cancel button), honoured by the work's connections
// (Connection::setWorkStop) and by the work itself between its steps. Once
// the work's commit has begun a stop is refused: the work then ends as it
// would have, so a cancelled work has committed nothing.
//
// A work that commits in parts (a bill at a time) says so first: a stop
// asked while a part commits is kept, and stops the work once that commit
// has ended; the parts committed before stay.
#include <QMutex>
#include <atomic>

class WorkStop {
public:
    // Asks the work to stop; false when its commit has begun (too late).
    bool ask();
    bool asked() const { return m_asked.load(); }
    // The work's connection, about to commit: false when a stop was asked
    // (the transaction is rolled back instead); true, and every later stop
    // is refused (a work in parts: kept until the commit has ended).
    bool commitStarts();
    // The connection's commit has ended, whether it went through or not.
    void commitEnded();
    // The work commits in parts.
    void commitInParts();
    // A commit of the work has begun that a stop can no longer undo (a
    // part of a work in parts: until that part's commit has ended).
    bool committing() const;
    // A commit of the work is out: begun and not ended (what it commits is
    // then known only once it has ended).
    bool commitOut() const { return m_commitOut.load(); }

private:
    mutable QMutex m_lock;
    std::atomic_bool m_asked{false};
    std::atomic_bool m_commitOut{false};
    bool m_committing = false;
    bool m_inParts = false;
    bool m_kept = false; // a stop asked while a part committed
};
