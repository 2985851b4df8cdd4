// The watch of a server connection's silence and the hand-off of the
// window's server calls, without a server: the watch turned by hand on a
// clock of the test's own, its look at the server told what to answer, the
// calls handed off made to wait until the test lets them go.
//   - only the time waited on the server is silence; a look comes however
//     late the watch's turn is, and it is answered or not by its own waits;
//   - only the watched connection's socket is ever shut, even after its
//     number was given to another socket;
//   - Stop clicked after the answer stops nothing; a quit of the program
//     during the wait stops the call, and the quit goes on;
//   - a call asked while another is out is refused and never runs, and the
//     call out goes on as it was: its window's words, its Stop, its end.
#include "ServerWaitWatch.h"
#include "platform/ServerCalls.h"
#include "platform/ServerWait.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using platform::CallEnd;
using platform::ServerCalls;
using platform::ServerDoing;
using platform::ServerWait;

namespace {

constexpr int kWaitMs = 1000; // the station's wait in these tests: a look after 500 ms of silence

// A connected pair of sockets: the watched end and its peer.
struct SocketPair {
    SocketPair()
    {
        int fds[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
            watched = fds[0];
            peer = fds[1];
        }
    }
    ~SocketPair()
    {
        for (int fd : {watched, peer})
            if (fd >= 0)
                ::close(fd);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;
    // The peer finds its other end shut (reads the end) without waiting.
    bool peerSeesShut() const
    {
        char c = 0;
        return ::recv(peer, &c, 1, MSG_DONTWAIT) == 0;
    }
    int watched = -1;
    int peer = -1;
};

// A watch on the test's clock, its looks answered as the test says.
struct HandWatch {
    HandWatch()
        : wait(ServerWait::World{[this] { return now; },
                                 [this](int, int withinMs) {
                                     looks.push_back(withinMs);
                                     if (meanwhile)
                                         meanwhile();
                                     return answers;
                                 }})
    {
    }
    qint64 now = 0;
    bool answers = true;
    std::function<void()> meanwhile; // runs while the look waits
    std::vector<int> looks;          // the time each look was given
    ServerWait wait;
};

// A look whose steps are the test's, with the time each was waited for.
class ScriptedLook : public ServerWait::Look {
public:
    explicit ScriptedLook(std::vector<Step> steps) : m_steps(std::move(steps)) {}
    Step next(int ms) override
    {
        waits.push_back(ms);
        return m_steps.at(waits.size() - 1);
    }
    std::vector<int> waits;

private:
    std::vector<Step> m_steps;
};

// A listener on a free local port; accepted connections are answered (one
// byte) when `answer`, else left unanswered; none accepted when `accept` is
// false (the system still completes the connections it queues).
class LocalServer {
public:
    LocalServer(bool accept, bool answer)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_address = a;
        if (accept)
            m_thread = std::thread([this, answer] {
                for (;;) {
                    const int c = ::accept(m_fd, nullptr, nullptr);
                    if (c < 0)
                        return;
                    std::lock_guard<std::mutex> hold(m_lock);
                    m_open.push_back(c);
                    if (answer)
                        m_answering.emplace_back([c] {
                            char request[8];
                            if (::recv(c, request, sizeof request, MSG_WAITALL) == ssize_t(sizeof request))
                                ::send(c, "N", 1, MSG_NOSIGNAL);
                        });
                }
            });
    }
    ~LocalServer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
        for (int c : m_open)
            ::shutdown(c, SHUT_RDWR);
        for (std::thread& t : m_answering)
            t.join();
        for (int c : m_open)
            ::close(c);
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    // A client connection to it (the "statement's" socket), -1 on failure.
    int connectClient() const
    {
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (c >= 0 && ::connect(c, reinterpret_cast<const sockaddr*>(&m_address), sizeof m_address) != 0) {
            ::close(c);
            return -1;
        }
        return c;
    }

private:
    int m_fd = -1;
    sockaddr_in m_address{};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<int> m_open;
    std::vector<std::thread> m_answering;
};

// A call handed off that waits until it is let go (or a minute passes, so
// that a fault fails the test instead of holding it).
struct HeldCall {
    void letGo()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            goes = true;
        }
        wake.notify_all();
    }
    std::function<void()> call()
    {
        return [this] {
            std::unique_lock<std::mutex> hold(lock);
            letGone = wake.wait_for(hold, std::chrono::minutes(1), [this] { return goes; });
        };
    }
    std::mutex lock;
    std::condition_variable wake;
    bool goes = false;
    bool letGone = false; // the call ended because it was let go
};

} // namespace

class tst_ServerWatch : public QObject {
    Q_OBJECT

private slots:
    // A call silent for half the wait sets a look; a server that answers it
    // is looked at again after another half, and one that does not is cut.
    void silenceLooksThenCuts()
    {
        SocketPair s;
        HandWatch h;
        h.wait.watch(s.watched, kWaitMs);
        h.wait.begin();
        QCOMPARE(h.wait.turn(), qint64(500));
        h.now = 499;
        QCOMPARE(h.wait.turn(), qint64(1));
        h.now = 500;
        QCOMPARE(h.wait.turn(), qint64(500)); // looked, answered
        QCOMPARE(h.looks, std::vector<int>{500});
        QVERIFY(!h.wait.cut());
        h.now = 1000;
        h.answers = false;
        QCOMPARE(h.wait.turn(), qint64(-1));
        QCOMPARE(h.looks.size(), size_t(2));
        QVERIFY(h.wait.cut());
        QVERIFY(s.peerSeesShut());
        h.wait.end();
    }

    // What ends the silence, or is not silence: no cut however the look goes.
    void notSilent_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a row heard while the look waits") << "heard";
        QTest::newRow("the caller holds the rows") << "aside";
        QTest::newRow("the call came back") << "ended";
    }
    void notSilent()
    {
        QFETCH(QString, what);
        SocketPair s;
        HandWatch h;
        h.answers = false;
        h.wait.watch(s.watched, kWaitMs);
        h.wait.begin();
        if (what == QLatin1String("heard")) {
            h.meanwhile = [&] {
                h.now += 300;
                h.wait.heard();
            };
            h.now = 600;
            QCOMPARE(h.wait.turn(), qint64(0)); // looked afresh: silent since the row
            QCOMPARE(h.wait.turn(), qint64(500));
        } else if (what == QLatin1String("aside")) {
            {
                // A read waiting for its window to take its rows, for a
                // hundred waits: no look at all.
                const ServerWait::Aside held(&h.wait);
                h.now = 100 * kWaitMs;
                QCOMPARE(h.wait.turn(), qint64(-1));
            }
            QCOMPARE(h.wait.turn(), qint64(500)); // silent from the rows' return on
            QVERIFY(h.looks.empty());
        } else {
            h.meanwhile = [&] { h.wait.end(); };
            h.now = 700;
            QCOMPARE(h.wait.turn(), qint64(0));
            QCOMPARE(h.wait.turn(), qint64(-1));
        }
        QVERIFY(!h.wait.cut());
        QVERIFY(!s.peerSeesShut());
    }

    // The watch's turn comes late (a busy machine): the server is looked at
    // with the whole half wait before anything is cut.
    void lateTurnStillLooksItsWholeTime()
    {
        SocketPair s;
        HandWatch h;
        h.wait.watch(s.watched, kWaitMs);
        h.wait.begin();
        h.now = 20 * kWaitMs;
        QCOMPARE(h.wait.turn(), qint64(500));
        QCOMPARE(h.looks, std::vector<int>{500});
        QVERIFY(!h.wait.cut());
        h.wait.end();
    }

    // Each step of a look is waited for the whole time given: one accepted
    // late still has the whole time for its answer.
    void lookWaitsEachStep_data()
    {
        using Step = ServerWait::Look::Step;
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<bool>("answered");
        QTest::newRow("accepted, answered") << std::vector<Step>{Step::Accepted, Step::Answered} << true;
        QTest::newRow("accepted, no answer") << std::vector<Step>{Step::Accepted, Step::Waited} << false;
        QTest::newRow("not accepted") << std::vector<Step>{Step::Waited} << false;
        QTest::newRow("refused") << std::vector<Step>{Step::Failed} << false;
    }
    void lookWaitsEachStep()
    {
        QFETCH(std::vector<ServerWait::Look::Step>, steps);
        QFETCH(bool, answered);
        ScriptedLook look(steps);
        QCOMPARE(ServerWait::answers(look, 500), answered);
        QCOMPARE(look.waits, std::vector<int>(steps.size(), 500));
    }

    // The look at a real listener: answered; accepted by the system but
    // never answered; gone.
    void lookAtALocalServer_data()
    {
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("withinMs");
        QTest::newRow("answers") << true << true << 60000; // ends at the answer
        QTest::newRow("accepts, never answers") << true << false << 200;
        QTest::newRow("never accepts") << false << false << 200;
    }
    void lookAtALocalServer()
    {
        QFETCH(bool, accepts);
        QFETCH(bool, answers);
        QFETCH(int, withinMs);
        LocalServer server(accepts, answers);
        const int statement = server.connectClient();
        QVERIFY(statement >= 0);
        QCOMPARE(ServerWait::serverAnswers(statement, withinMs), answers);
        ::close(statement);
    }

    // The watched connection's descriptor is closed (as the client library
    // closes a dropped connection's) and its number given to a new socket:
    // a cut, and Stop, shut only the watched connection's own socket.
    void onlyTheOwnSocketIsShut_data()
    {
        QTest::addColumn<bool>("byStop");
        QTest::newRow("the watch's cut") << false;
        QTest::newRow("Stop") << true;
    }
    void onlyTheOwnSocketIsShut()
    {
        QFETCH(bool, byStop);
        auto first = std::make_unique<SocketPair>();
        HandWatch h;
        h.answers = false;
        h.wait.watch(first->watched, kWaitMs);
        const int number = first->watched;
        ::close(first->watched);
        first->watched = -1;
        SocketPair other;
        if (other.watched != number)
            QSKIP("the system did not give the number again");
        h.wait.begin();
        if (byStop) {
            h.wait.shut();
        } else {
            h.now = 500;
            QCOMPARE(h.wait.turn(), qint64(-1));
            QVERIFY(h.wait.cut());
        }
        QVERIFY(first->peerSeesShut());
        QVERIFY(!other.peerSeesShut());
        QCOMPARE(::send(other.watched, "x", 1, MSG_NOSIGNAL), ssize_t(1));
        h.wait.end();
        // Stopped (the connection closed), the watch shuts nothing.
        SocketPair later;
        h.wait.watch(later.watched, kWaitMs);
        const std::function<void()> shut = h.wait.shutter();
        h.wait.stop();
        shut();
        h.wait.shut();
        QVERIFY(!later.peerSeesShut());
    }

    // The server answers, then Stop is clicked before the wait window took
    // the answer in: the call ended, nothing is stopped.
    void stopAfterTheAnswerStopsNothing()
    {
        ServerCalls calls;
        HeldCall held;
        int stops = 0;
        bool clicked = false;
        qotest::ServerWaitWatch watch([&](QWidget* wait) {
            held.letGo();
            while (!calls.ended())
                std::this_thread::yield();
            auto* stop = wait->findChild<QPushButton*>(QStringLiteral("cmdStop"));
            QTest::mouseClick(stop, Qt::LeftButton);
            clicked = true;
            return true;
        });
        const CallEnd end = calls.run(held.call(), 0, ServerDoing::Saving, [&] { ++stops; });
        QVERIFY(clicked);
        QVERIFY(held.letGone);
        QCOMPARE(int(end), int(CallEnd::Ended));
        QCOMPARE(stops, 0);
    }

    // The program is asked to quit while the wait window shows: the call is
    // stopped (as by Stop) instead of waited for, and the quit goes on.
    void quitDuringTheWaitStopsTheCall()
    {
        ServerCalls calls;
        HeldCall held;
        int stops = 0;
        bool ran = false, stopped = false;
        qotest::ServerWaitWatch watch([](QWidget*) {
            QCoreApplication::exit(0); // as the main window's Exit
            return true;
        });
        QTimer::singleShot(0, [&] {
            stopped = calls.run(held.call(), 0, ServerDoing::Saving, [&] {
                ++stops;
                held.letGo();
            }) == CallEnd::Stopped;
            ran = true;
        });
        QCoreApplication::exec();
        QVERIFY(ran);
        QVERIFY(stopped);
        QCOMPARE(stops, 1);
        QVERIFY(held.letGone);
        QVERIFY(!qotest::serverWaitWindow());
    }

    // A call asked while the wait window shows (a timer's) is refused at
    // once: it never runs, and the call out keeps its window, whose words
    // are still its own, whose Stop stops it and which closes with its end.
    // The next call runs.
    void aCallAskedWhileOneIsOutIsRefused_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("answered") << false;
    }
    void aCallAskedWhileOneIsOutIsRefused()
    {
        QFETCH(bool, stop);
        ServerCalls calls;
        HeldCall held;
        int stops = 0, secondStops = 0;
        bool secondRan = false, stillWaits = false, pressed = false;
        CallEnd second = CallEnd::Ended;
        QString holder;
        qotest::ServerWaitWatch watch([&](QWidget* wait) {
            second = calls.run([&] { secondRan = true; }, 0, ServerDoing::SavingToFile, [&] { ++secondStops; },
                               {[] { return QStringLiteral("the second's holder"); }, {}});
            holder = calls.fileHolder();
            stillWaits = calls.waiting() && !calls.ended() && qotest::serverWaitWindow() == wait;
            if (stop)
                pressed = qotest::pressServerWaitStop(wait);
            else
                held.letGo();
            return true;
        });
        const CallEnd first = calls.run(held.call(), 0, ServerDoing::SavingToFile,
                                        [&] {
                                            ++stops;
                                            held.letGo();
                                        },
                                        {[] { return QStringLiteral("the first's holder"); }, {}});
        QCOMPARE(int(second), int(CallEnd::Refused));
        QVERIFY(!secondRan);
        QCOMPARE(secondStops, 0);
        QVERIFY(stillWaits);
        QCOMPARE(holder, QStringLiteral("the first's holder"));
        QCOMPARE(pressed, stop);
        QCOMPARE(stops, stop ? 1 : 0);
        QCOMPARE(int(first), int(stop ? CallEnd::Stopped : CallEnd::Ended));
        QVERIFY(held.letGone);
        QVERIFY(!qotest::serverWaitWindow());
        QVERIFY(calls.fileHolder().isEmpty());

        bool ran = false;
        QCOMPARE(int(calls.run([&] { ran = true; }, 60000, ServerDoing::Reading, {})), int(CallEnd::Ended));
        QVERIFY(ran);
    }
};

QTEST_MAIN(tst_ServerWatch)
#include "tst_server_watch.moc"
