#pragma once
// How long a server connection waits for its server. A statement that gets
// no answer for half the station's server wait (Server/ConnectTimeout) sets
// a look at the server itself: a new connection to the same address, which
// a server that runs answers whatever its statements are doing. When that
// gets no answer within the other half of the wait either, the server has
// stopped answering (hung, or the network between gone without a word): the
// connection is cut (its socket shut), so that the statement fails as it
// does on a lost server, instead of holding the window for as long as the
// server stays silent. A statement that is merely slow on a server that
// answers is left to run, looked at again each half wait.
//
// Only the time the connection waits for its server counts as silence: while
// the caller holds a statement's rows (its row handler runs, a read waits for
// its window to take what it read) the server is not the one waited for
// (Aside). The look waits its full time for each of its steps, counted by
// its own waits, whatever the watch's thread lost to a busy machine before
// them: a server that accepts slowly has the whole time to answer after it
// accepted.
//
// The watch holds a duplicate of the connection's socket: the client library
// may close its own while a call is still counted as out, and the system may
// give that number to another socket; shutting the duplicate reaches only the
// connection's own socket. Stop in the wait window shuts it the same way. A
// shut connection is reset (the server's process finds it gone at once, even
// while it waits to write rows the station no longer reads), its socket left
// open to the client library, which closes it.
//
// The look runs on a thread of the watch's own, which sleeps while no
// statement is out; the calls around a statement only set a few atomics.
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class ServerWait {
public:
    ServerWait();
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    // Watches the connection on that socket, with that wait (milliseconds);
    // forgets a cut of the connection before.
    void watch(int socket, int waitMs);
    // The connection closes: nothing is watched, and its socket is let go.
    void stop();
    // A statement goes out to the server (calls nest) and comes back.
    void begin();
    void end();
    // Part of an answer came (a row): the silence starts again.
    void heard();
    // The connection was cut since watch().
    bool cut() const { return m_cut.load(); }
    int waitMs() const { return m_waitMs; }
    // Shuts the watched connection's socket, from any thread: the call out
    // on it ends at once as on a lost server. Nothing once stopped.
    void shut();
    // The same, as a call that may outlive the watch (work no longer
    // wanted, ended from another thread).
    std::function<void()> shutter() const;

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
    // Inside a Call, a scope where the caller holds the call (a row
    // handler): not counted as silence; the silence starts again after it.
    class Aside {
    public:
        explicit Aside(ServerWait* w) : m_w(w)
        {
            if (m_w)
                m_w->end();
        }
        ~Aside()
        {
            if (m_w)
                m_w->begin();
        }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        ServerWait* m_w;
    };

    // One look at a server, a step at a time (the watch's own is a new
    // connection: accepted, then the answer to its first request).
    class Look {
    public:
        enum class Step { Accepted, Answered, Waited, Failed };
        virtual ~Look() = default;
        // Waits up to `ms` for the look's next step; Waited: none came in
        // that time.
        virtual Step next(int ms) = 0;
    };
    // Whether the look is answered: each of its steps is waited for up to
    // `withinMs`.
    static bool answers(Look& look, int withinMs);
    // Whether a server answers a new connection to the address of the
    // connection on that socket: the connection is accepted and the server
    // answers a request to talk encrypted (yes, no or closing), each within
    // that time (milliseconds).
    static bool serverAnswers(int socket, int withinMs);

    // The watch's clock and its look at the server. Tests give their own
    // and turn the watch by hand (it then has no thread).
    struct World {
        std::function<qint64()> now;                         // milliseconds
        std::function<bool(int socket, int withinMs)> looks; // as serverAnswers
    };
    explicit ServerWait(World world);
    // One turn of the watch at its clock's now: looks at the server when a
    // call out has been silent for half the wait, cuts the connection when
    // the look is not answered. The milliseconds until the next turn is due,
    // -1 while no call is out (or the connection is cut or not watched).
    qint64 turn();

private:
    struct Socket;
    qint64 now() const;
    qint64 turn(std::unique_lock<std::mutex>& lock);
    void run();

    World m_world;
    bool m_byHand = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_quit = false;           // under m_mutex
    std::shared_ptr<Socket> m_own; // under m_mutex
    int m_waitMs = 0;
    std::atomic<int> m_depth{0};
    std::atomic<qint64> m_since{0};  // the call went out or the server was last heard
    std::atomic<quint64> m_words{0}; // calls gone out and answers heard, counted
    std::atomic<bool> m_idle{false};
    std::atomic<bool> m_cut{false};
};

} // namespace platform
