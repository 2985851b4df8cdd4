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
//
// The program's end shuts a work's connections only while no commit of the
// work is out (cutUnlessCommitting), and a commit asks the stop before it
// begins (commitStarts): both under one lock, so the end's cut never falls
// on a commit out, and once the cut is decided no commit begins.
//
// The stop also reaches the work's server connections, whoever opened or
// took them (the work's own set, a kept session, a connection a work opens
// itself): a connection set with it knows it from its socket's first byte
// (while it is made, a cancel as well as a cut ends the making) until it
// closes or the stop is taken off (Connection::setWorkStop). From any
// thread, the statement each of them runs can be cancelled on the server
// and each can be cut (its socket shut); a cut asked before a connection
// comes reaches it as it comes. Each call returns at once, whether the
// server answers or not; a read whose rows stream when the stop is asked
// is cut short by its connection (the server's process takes no cancel
// while it waits to write them). Nothing of this on SQLite: the stop
// interrupts a statement there.
#include <QMutex>

#include <atomic>
#include <functional>
#include <vector>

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

    // ---- The work's server connections ----
    // A server connection (`key`) comes with the calls that cancel its
    // statement and shut it (Connection::serverCancel, serverCut); one that
    // comes again replaces what it gave before. Once a cut has been asked it
    // is shut as it comes.
    void reach(const void* key, std::function<void()> cancel, std::function<void()> cut);
    // It has closed, or no longer works for this stop.
    void forget(const void* key);
    // The statement each connection runs is cancelled on the server.
    void cancelOnServer();
    // Every connection is shut, and each that comes from now on: its
    // statements fail at once, what it committed stays, and no commit of
    // the work begins any more (commitStarts refuses it). For a work whose
    // thread must end now, whatever the server does: a commit out is cut
    // too (the server may then not keep it).
    void cut();
    // The program's end: the work stops and is cut as above, unless a
    // commit of its is out, which is never cut here (false: nothing done;
    // asked again once that commit has ended). The look at the commit and
    // the cut are one step against a commit's start: a commit either began
    // before (and is waited for) or is refused.
    bool cutUnlessCommitting();
    // How many connections the stop reaches now (tests).
    int reached() const;

private:
    struct Reached {
        const void* key;
        std::function<void()> cancel, cut;
    };

    // The calls of each connection reached (`which`), under m_lock.
    std::vector<std::function<void()>> callsLocked(std::function<void()> Reached::*which) const;

    mutable QMutex m_lock;
    std::atomic_bool m_asked{false};
    std::atomic_bool m_commitOut{false};
    bool m_committing = false;
    bool m_inParts = false;
    bool m_kept = false;          // a stop asked while a part committed
    std::vector<Reached> m_reach; // under m_lock
    bool m_cut = false;           // under m_lock
};
