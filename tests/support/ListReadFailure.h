#pragma once
// The lists a window reads while it answers (GridFeed, and through it
// entry::BoxFeed) made to fail, for the tests of what the window does then.
// While one of these fails them, every such read fails: on a server, each
// read's connection is made again through a proxy of the fixture's own, and
// as the read begins the proxy holds that connection for good and every
// connection made meanwhile (a server whose process for the read, and the
// one that takes new connections, stopped answering), so that the
// station's server wait (made short meanwhile) gives the read up; new
// connections pass again once no read is under way. The server itself, which
// other tests use at the same time, is never stopped. On an SQLite file,
// the read's connection is refused as it opens. Held, the reads wait before
// they go on to fail until letGo(), so that a test presses what waits for
// them while they are under way. back() (and the end of the fixture) has
// the reads answered again: the connections held go on (those of the reads
// end: they are gone), and the next reads are read as ever.
#include <QList>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace bench {
class DelayProxy;
}

namespace qotest {

// The rows of a test of a failed read: on each engine (`serverOnly`: on
// the server alone), the read failed before `action` is pressed and while
// it waits; the columns `engine` (int) and `waiting` (bool).
void addListFailureRows(const char* action, bool serverOnly = false);

class ListReadFailure {
public:
    enum class Start { Failing, Held };
    explicit ListReadFailure(Start start = Start::Failing);
    ~ListReadFailure();
    ListReadFailure(const ListReadFailure&) = delete;
    ListReadFailure& operator=(const ListReadFailure&) = delete;

    // The reads held go on, and fail.
    void letGo();
    // The reads are answered again from now.
    void back();

private:
    // Shared with the reads' threads, which may outlive the fixture's hold.
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        bool held = false;
        bool failing = true;
        // Between the reads and the server (none on an SQLite file).
        std::shared_ptr<bench::DelayProxy> proxy;
        bool serverStopped = false; // new connections held
        QList<int> stopped;      // the reads' connections held, by their port towards the server
        QList<int> toStop;       // those of held reads, held as they are let go
        void stopServer();       // under the lock
    };
    std::shared_ptr<State> m_state;
    QTimer m_serverBack; // the server takes new connections once no read is under way
    int m_waitWas = 0;
};

} // namespace qotest
