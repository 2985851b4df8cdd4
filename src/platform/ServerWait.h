#pragma once
// How long a server connection waits for its server. A statement that gets
// no answer for half the station's server wait (Server/ConnectTimeout) sets
// a look at the server itself: a new connection to the same address, which
// a server that runs answers at once whatever its statements are doing.
// When that gets no answer within the other half of the wait either, the
// server has stopped answering (hung, or the network between gone without a
// word): the connection is cut (its socket shut), so that the statement
// fails as it does on a lost server, instead of holding the window for as
// long as the server stays silent. A statement that is merely slow on a
// server that answers is left to run, looked at again each half wait.
//
// The look runs on a thread of the watch's own, which sleeps while no
// statement is out; the calls around a statement only set a few atomics.
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

class ServerWait {
public:
    ServerWait() = default;
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    // Watches the connection on that socket, with that wait (milliseconds);
    // forgets a cut of the connection before.
    void watch(int socket, int waitMs);
    // The connection closes: nothing is watched.
    void stop();
    // A statement goes out to the server (calls nest) and comes back.
    void begin();
    void end();
    // Part of an answer came (a row): the silence starts again.
    void heard() { m_since.store(nowMs()); }
    // The connection was cut since watch().
    bool cut() const { return m_cut.load(); }
    int waitMs() const { return m_waitMs; }

    // begin() and end() around a scope; no watch (an embedded database):
    // nothing.
    class Call {
    public:
        explicit Call(ServerWait* w) : m_w(w)
        {
            if (m_w)
                m_w->begin();
        }
        ~Call()
        {
            if (m_w)
                m_w->end();
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        ServerWait* m_w;
    };

    // Whether a server answers a new connection to the address of the
    // connection on that socket within that time (milliseconds): the
    // connection is accepted and the server answers a request to talk
    // encrypted (yes, no or closing). For the watch and its tests.
    static bool serverAnswers(int socket, int withinMs);

private:
    static qint64 nowMs();
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_quit = false; // under m_mutex
    int m_socket = -1;   // under m_mutex
    int m_waitMs = 0;
    std::atomic<int> m_depth{0};
    std::atomic<qint64> m_since{0};
    std::atomic<bool> m_idle{false};
    std::atomic<bool> m_cut{false};
};

} // namespace platform
