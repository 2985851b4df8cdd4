#pragma once
// What the source files of Connection share beside its class.
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QSqlDatabase;
struct pg_conn;

namespace platform {
// This thread is the window's: the program's main thread, with windows.
bool onWindowThread();
// How long a statement waits on its own for another writer's lock of the
// data file (ms).
inline constexpr int kBusyMs = 5000;

// A server connection being made (ConnectionMaking.cpp), stopped from any
// thread (the work's stop, the wait window's Stop): what the making waits on
// (a socket, a name's lookup) is ended at once, and so is each it goes on to.
class MakingStop {
public:
    void stop();
    bool stopped() const { return m_stopped.load(); }
    // The making waits on something now, which `end` ends: a socket
    // (ServerWait::shutter), a name's lookup.
    void waitsOn(std::function<void()> end);

private:
    std::atomic_bool m_stopped{false};
    std::mutex m_lock;
    std::function<void()> m_end; // under m_lock
};

// Makes a connection to the server `d` names (its host, port, database,
// login and connect options, over the client library's own settings) as
// the client library makes one, a step at a time: each host of the list in
// turn (ServerHosts.h), each of a name's addresses, each attempt bounded by
// `waitMs` and the next tried after it, as after a refused one. Each socket
// tried is told to `socketNow` before its first byte goes out; the making
// ends as soon as `stop` is stopped, whatever step it is at (a name's
// lookup among them). The connection made (its start-up done), else null
// and `said` tells why in the client library's words (each host's reason).
pg_conn* connectToServer(const QSqlDatabase& d, int waitMs, const std::function<void(int socket)>& socketNow,
                         MakingStop& stop, QString* said);

// While it lives, the driver's open on this thread takes `made` in place of
// a connection of its own; one it did not take is closed as this goes.
class HandToDriver {
public:
    explicit HandToDriver(pg_conn* made);
    ~HandToDriver();
    HandToDriver(const HandToDriver&) = delete;
    HandToDriver& operator=(const HandToDriver&) = delete;
    bool taken() const;
};

// The driver's call that connects reaches the program's own (the program
// exports it): a connection made here can be handed to the driver.
bool driverTakesMadeConnections();
} // namespace platform
