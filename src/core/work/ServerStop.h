#pragma once
// How the window's thread stops a long work's server connections, which the
// work's thread uses: the calls each connection gives for that (Connection::
// serverCancel, Connection::serverCut), set by the work's thread while its
// connections are open and made from the window's thread. Each call returns
// at once, whether the server answers or not. Nothing on SQLite (a work's
// stop interrupts its statement there: Connection::setWorkStop).
#include <QMutex>

#include <functional>

namespace work {

class ServerStop {
public:
    // The work's thread: the calls of its connections now open (empty ones
    // once they close).
    void set(std::function<void()> cancel, std::function<void()> cut = {});
    // The statement the work's connection runs on the server is cancelled
    // (the request goes out from a thread of its own).
    void cancel();
    // The work's connections are shut: its statements fail at once, what it
    // committed stays. For a work whose thread must end now, whatever the
    // server does.
    void cut();

private:
    // One of the calls, made outside the lock.
    void call(std::function<void()> ServerStop::*which);

    QMutex m_lock;
    std::function<void()> m_cancel;
    std::function<void()> m_cut;
};

} // namespace work
