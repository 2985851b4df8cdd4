#pragma once
// How the window's thread stops a long work's server connections, which the
// work's thread uses: the calls each connection gives for that (Connection::
// serverCancel, Connection::serverCut), taken by the work's thread while its
// connections are open and made from the window's thread. Each call returns
// at once, whether the server answers or not. Nothing on SQLite (a work's
// stop interrupts its statement there: Connection::setWorkStop).
#include <QMutex>

#include <functional>
#include <vector>

class Connection;

namespace work {

class ServerStop {
public:
    // The work's thread: its connections now open (the second may be
    // null), and none once they close.
    void reach(const Connection& year, const Connection* main);
    void forget();
    // The statement each connection runs on the server is cancelled (the
    // request goes out from a thread of its own).
    void cancel();
    // The work's connections are shut: its statements fail at once, what it
    // committed stays. For a work whose thread must end now, whatever the
    // server does.
    void cut();

private:
    using Calls = std::vector<std::function<void()>>;
    // The calls of one kind, made outside the lock.
    void call(Calls ServerStop::*which);

    QMutex m_lock;
    Calls m_cancels;
    Calls m_cuts;
};

} // namespace work
