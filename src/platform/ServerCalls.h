#pragma once
// The server calls of a PostgreSQL connection that serves the window's
// thread. The driver waits inside the client library for the server's
// answer, and a thread waiting there cannot paint nor take a click; so each
// call (a statement, the next rows of a read, the start or end of a
// transaction) is handed to a thread of the connection's own, and the
// window's thread waits for it:
//   - for the station's server wait (Server/ConnectTimeout) without handling
//     events, as a call made in place would (nothing else runs meanwhile);
//   - after that with the wait window (frmServerWait) over the active
//     window: the seconds waited and what is being done, a Stop button, the
//     program's events handled (the windows paint, the weight display goes
//     on). Stop cuts the connection, so that the call ends as on a lost
//     server; a call that merely takes long ends when it ends. A quit of
//     the program asked meanwhile cuts it too, and the quit goes on.
// Calls are strictly one at a time. While the window's thread waits with
// events handled, a call made by one of those events (a timer's) is refused
// (CallEnd::Refused): it never runs, and it touches nothing of the call out,
// whose wait window ends with that call and whose Stop stops it. The
// connection refuses such a call before it reaches here (waiting() tells),
// and tells the refusal as such wherever it comes from: a refused call is
// never taken for one that ran.
//
// The helper thread starts with the first call and sleeps while no call is
// out (after a moment's look for the next one); it only runs the calls it
// is handed (driver objects made beforehand on the window's thread).
//
// An SQLite save that finds the data file held by another writer waits for
// its turn the same way (SavingToFile): the wait window then tells who
// holds the file, and Stop ends the wait without touching the connection.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// What a call waiting on the server is for, in the clerk's words.
// SavingToFile: waiting for an SQLite data file's write lock.
enum class ServerDoing { Reading, Saving, Closing, Connecting, SavingToFile };

// How a call handed to ServerCalls::run ended.
enum class CallEnd {
    Ended,   // it ran to its end
    Stopped, // it ran, and Stop (or the program's quit) stopped it
    Refused, // another call was out: this one never ran
};

class ServerCalls {
public:
    ServerCalls() = default;
    ~ServerCalls();
    ServerCalls(const ServerCalls&) = delete;
    ServerCalls& operator=(const ServerCalls&) = delete;

    // The wait window's words where the caller words them itself (the
    // program's end waiting for its works, which tells what it waits for
    // at that moment): asked as the window shows and each time it tells the
    // time waited. Empty: the window's own for the call.
    struct Words {
        QString title;
        QString heading;   // the first line: who waits, and for what
        QString waited;    // the time waited (`waitedMs` in it), and what holds it
        QString tell;      // what the clerk may do
        bool stop = false; // Stop does something now (only where the call has a stop)
    };
    // What the wait window tells of a call besides the time waited, the
    // call's own (a call refused leaves the call out's as they are).
    struct Telling {
        // What holds the data file a SavingToFile call waits for, in the
        // clerk's words, asked each time the window tells the time waited.
        std::function<QString()> fileHolder;
        std::function<Words(qint64 waitedMs)> words;
    };

    // Runs `call` on the helper thread and returns once it has ended. After
    // `quietMs` the wait window shows; its Stop calls `stop` (on this
    // thread), which must make the call end soon (the connection's socket
    // shut), and the wait goes on until it has. Without `stop` the window
    // has no Stop: the call cannot be stopped halfway. The program quitting
    // meanwhile stops the call the same way: the quit goes on at once, and
    // what the server had committed stays. Refused, at once and with
    // nothing run, while another call is out.
    [[nodiscard]] CallEnd run(const std::function<void()>& call, int quietMs, ServerDoing doing,
                              const std::function<void()>& stop, Telling telling = {});
    // The window's thread waits for a call with its events handled.
    bool waiting() const { return m_waiting; }
    // The call out's (see Telling).
    QString fileHolder() const { return m_telling.fileHolder ? m_telling.fileHolder() : QString(); }
    const std::function<Words(qint64 waitedMs)>& words() const { return m_telling.words; }

    // For the wait window: the call has ended; `wake` is called (on the
    // helper thread, once) when it ends, until it is taken off (empty).
    bool ended();
    void onEnd(std::function<void()> wake);

private:
    void serve();
    // The call handed over and waited for (run() once it has taken it):
    // true when it was stopped.
    bool handOver(const std::function<void()>& call, int quietMs, ServerDoing doing, const std::function<void()>& stop);

    // The call handed over and its end: each side looks at them for a
    // moment before it sleeps on the condition (saying so under the lock).
    std::atomic<const std::function<void()>*> m_call{nullptr};
    std::atomic<bool> m_done{true};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_helperSleeps = false;   // under m_mutex
    bool m_callerSleeps = false;   // under m_mutex
    bool m_quit = false;           // under m_mutex
    std::function<void()> m_onEnd; // under m_mutex
    std::atomic<bool> m_out{false}; // a call is out: run() refuses another
    bool m_waiting = false;         // the calling thread's own
    Telling m_telling;              // the call out's; the calling thread's own
};

// The seconds a station waits for the database server (Server/ConnectTimeout,
// 5 unless set): for its connection, for the answer to each statement, and
// before the wait window shows.
int stationWaitSeconds();

// How a wait with the wait window ended.
enum class WaitEnd {
    Ended,     // the call ended
    Stopped,   // Stop was pressed (the call may still be ending)
    Quitting,  // the program is quitting: the window went, the call is out
    NoWindows, // a program without windows: nothing shown
};

// The wait window over the active window until `calls` has ended (see
// ServerCalls); `waitedMs` is how long the call has been out when it opens.
// Stop calls `stop` once, unless the call has ended by then.
WaitEnd waitWithWindow(ServerCalls& calls, ServerDoing doing, qint64 waitedMs, const std::function<void()>& stop);

} // namespace platform
