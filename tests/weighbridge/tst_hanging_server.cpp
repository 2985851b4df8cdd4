// A database server that stops answering without closing the connection
// (a proxy between the station and the test server holds everything): the
// challan window's Save fails after the station's server wait as on a lost
// server, keeps the typed challan, and once the server is back says how to
// connect again; Start Connection then lets the same challan be saved. A
// statement that is only slow on a server that answers runs to its end.
// Closing a record list, or cancelling long work, while the server hangs
// answers at once, and so does ending a list's read whose connection is
// still being made.
//
// The station's own server process stopped while the server answers, or
// another station stalled while it holds the challan numbering: past the
// wait the wait window shows, the challan window paints meanwhile, and
// Stop keeps the typed challan with the program's message, or the save goes
// through once the server ends the stalled station's session. A connection
// the server ended is told in the program's words at the first Save.
#include "HangingServer.h"
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/routines/NextNumber.h"
#include "core/work/LongWork.h"
#include "masters/lists/ListWindows.h"
#include "masters/lists/frmView.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "tst_station_fixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <optional>

using qotest::challansOf;
using qotest::ChallanStation;
using qotest::connectAgainAndSave;
using qotest::HangingServer;
using qotest::keptUnsaved;
using qotest::openChallanWindow;
using qotest::prepareStation;
using qotest::throughProxy;
using qotest::typeChallan;
using qotest::WindowDriver;

namespace {

constexpr int kWaitSeconds = 2; // the station's server wait in these tests

// The program's own message of a lost or closed connection, never the driver's.
bool programsConnectionMessage(const QString& text)
{
    return (text.startsWith(QStringLiteral("The server did not answer within 2 seconds"))
            || text.startsWith(QStringLiteral("The connection to the server is lost: ")))
           && text.contains(QStringLiteral("Start Connection")) && !text.contains(QStringLiteral("QPSQL"))
           && !text.contains(QStringLiteral("FATAL"));
}

} // namespace

class TestHangingServer : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server: the wait for a server's answer is the server's");
    }

    // The challan typed in full, then the server hangs before Save.
    void saveWhileTheServerHangs()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(prepareStation(kWaitSeconds));
        HangingServer server;
        QVERIFY(server.ok());
        QVERIFY2(throughProxy(server), qPrintable(CnMain().errorText()));
        // Closed before the proxy goes, whatever the test's end.
        const std::unique_ptr<Connection, void (*)(Connection*)> station(&CnMain(), [](Connection* c) { c->close(); });
        std::unique_ptr<Connection> direct = db.openSecond();
        QVERIFY(direct->isOpen());

        ChallanStation s;
        QVERIFY2(typeChallan(s.d, s.ui, "30120"), qPrintable(s.ui.messages().join('|')));
        s.ui.clear();

        // The server cut for want of an answer, or found closed by the
        // client library first (a loaded machine): the program's message
        // either way, once. Stop is never needed here.
        server.hang(true);
        QVERIFY(s.d.press("cmdSave"));
        QVERIFY2(s.ui.shown().size() == 1, qPrintable(s.ui.messages().join('|')));
        QVERIFY2(s.ui.last()->title == QStringLiteral("Stop !!!"), qPrintable(s.ui.last()->text));
        QVERIFY2(programsConnectionMessage(s.ui.last()->text), qPrintable(s.ui.last()->text));
        keptUnsaved(s, *direct, 30120);
        if (QTest::currentTestFailed())
            return;

        // The server answers again: the window says how to connect again.
        server.hang(false);
        s.ui.clear();
        QVERIFY(s.d.press("cmdSave"));
        QVERIFY2(s.ui.shown().size() == 1, qPrintable(s.ui.messages().join('|')));
        QCOMPARE(s.ui.last()->title, QStringLiteral("Stop !!!"));
        QVERIFY2(s.ui.last()->text.contains(QStringLiteral("Start Connection")), qPrintable(s.ui.last()->text));
        QCOMPARE(s.w->Mode, int(EntryWindow::Adding));
        // Start Connection from the main window's menu bar, then Save.
        connectAgainAndSave(s, *direct, 30120);
    }

    // The station's own server process stops answering (the server still
    // takes connections) before Save: past the wait the wait window shows
    // and the challan window still paints; Stop gives the program's message
    // with the next step and keeps the challan, nothing of it written; once
    // the process runs again, Start Connection and Save save it once.
    void saveWhileItsServerProcessIsStopped()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(prepareStation(kWaitSeconds));
        QVERIFY(CnMain().reopen()); // with the station's server wait
        std::unique_ptr<Connection> direct = db.openSecond();
        ChallanStation s;
        QVERIFY2(typeChallan(s.d, s.ui, "30140"), qPrintable(s.ui.messages().join('|')));
        s.ui.clear();

        const qint64 pid = CnMain().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QString shown;
        qotest::StoppedServerProcess stopped(pid);
        qotest::ServerWaitWatch watch(
            [&](QWidget* wait) {
                shown = qotest::serverWaitText(wait);
                return qotest::pressServerWaitStop(wait);
            },
            s.w.get());
        QVERIFY(s.d.press("cmdSave"));
        QVERIFY2(watch.painted(), "the challan window did not paint while waiting");
        QVERIFY2(shown.startsWith(s.w->windowTitle() + QStringLiteral(": "))
                     && shown.contains(QStringLiteral(" the server")),
                 qPrintable(shown));
        QVERIFY(!qotest::serverWaitWindow());
        QVERIFY2(s.ui.shown().size() == 1, qPrintable(s.ui.messages().join('|')));
        QVERIFY2(s.ui.last()->text.startsWith(QStringLiteral("The server had not answered for")),
                 qPrintable(s.ui.last()->text));
        QVERIFY(s.ui.last()->text.contains(QStringLiteral("Use Start Connection")));
        keptUnsaved(s, *direct, 30140);
        if (QTest::currentTestFailed())
            return;

        stopped.resume();
        QVERIFY(qotest::serverProcessEnds(*direct, pid));
        connectAgainAndSave(s, *direct, 30140);
    }

    // Two stations: one stalls inside its save while it holds the challan
    // numbering (a session idle inside BEGIN with the lock); the other's
    // Save waits with the wait window, its window painting, and goes
    // through once the server has ended the stalled session (its bound,
    // Server/IdleInTransactionTimeout, passed); or, stopped, keeps its
    // challan and saves it after Start Connection.
    void anotherStationStallsHoldingTheNumbering_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("waits") << false;
        QTest::newRow("stopped") << true;
    }
    void anotherStationStallsHoldingTheNumbering()
    {
        QFETCH(bool, stop);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(prepareStation(kWaitSeconds));
        QVERIFY(CnMain().reopen());
        AppEnv::registry()->setValue(QStringLiteral("Server/IdleInTransactionTimeout"), 6);
        std::unique_ptr<Connection> stalled = db.openSecond();
        AppEnv::registry()->remove(QStringLiteral("Server/IdleInTransactionTimeout"));
        std::unique_ptr<Connection> direct = db.openSecond();
        const qint64 stalledPid = stalled->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

        ChallanStation s;
        QVERIFY2(typeChallan(s.d, s.ui, "30160"), qPrintable(s.ui.messages().join('|')));
        s.ui.clear();
        // The other station takes the numbering and stalls, just before Save.
        QVERIFY(stalled->BeginTrans());
        QVERIFY(stalled->exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"),
                              {KeysQueueName(QStringLiteral("RoyaltyPass"))}));
        qotest::ServerWaitWatch watch([&](QWidget* wait) { return !stop || qotest::pressServerWaitStop(wait); },
                                      s.w.get());
        QVERIFY(s.d.press("cmdSave"));
        QVERIFY(watch.looksWithWindow() > 0);
        QVERIFY2(watch.painted(), "the challan window did not paint while waiting");
        QVERIFY(!qotest::serverWaitWindow());
        if (stop) {
            QVERIFY2(s.ui.shown().size() == 1, qPrintable(s.ui.messages().join('|')));
            QVERIFY(s.ui.last()->text.contains(QStringLiteral("Use Start Connection")));
            keptUnsaved(s, *direct, 30160);
            QVERIFY(qotest::serverProcessEnds(*direct, stalledPid));
            connectAgainAndSave(s, *direct, 30160);
        } else {
            QVERIFY2(s.ui.messages().isEmpty(), qPrintable(s.ui.messages().join('|')));
            QCOMPARE(s.w->Mode, int(EntryWindow::Browse));
            QCOMPARE(challansOf(*direct, 30160), 1);
        }
        // The stalled station learns it at its next call, in the program's words.
        QVERIFY(!stalled->exec(QStringLiteral("SELECT 1")));
        QVERIFY2(stalled->errorText().startsWith(QStringLiteral("The connection to the server is lost: ")),
                 qPrintable(stalled->errorText()));
    }

    // The server ended the station's session (as it does when it is stopped):
    // the first Save already tells the program's message with the next step.
    void firstSaveAfterTheServerEndedTheSession()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(prepareStation(kWaitSeconds));
        std::unique_ptr<Connection> direct = db.openSecond();
        ChallanStation s;
        QVERIFY2(typeChallan(s.d, s.ui, "30180"), qPrintable(s.ui.messages().join('|')));
        s.ui.clear();
        const qint64 pid = CnMain().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(direct->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}));
        QVERIFY(qotest::serverProcessEnds(*direct, pid));
        QVERIFY(s.d.press("cmdSave"));
        QVERIFY2(s.ui.shown().size() == 1, qPrintable(s.ui.messages().join('|')));
        QVERIFY2(programsConnectionMessage(s.ui.last()->text), qPrintable(s.ui.last()->text));
        keptUnsaved(s, *direct, 30180);
        if (QTest::currentTestFailed())
            return;
        connectAgainAndSave(s, *direct, 30180);
    }

    // The server hangs while the challan list reads (its first rows shown):
    // Exit closes the list at once, the program waiting for nothing of the
    // read, which ends by itself; the list reads again once the server
    // answers.
    void closingTheListWhileTheServerHangs()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(prepareStation(kWaitSeconds));
        for (int i = 1; i <= 20; ++i) {
            qotest::PastRow p{i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 5, 1 + i % 28)};
            p.yearId = ls().YearCode;
            QVERIFY(qotest::insertPast(p));
        }
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 4);
        registerListWindows();
        HangingServer server;
        QVERIFY(server.ok());
        QVERIFY2(throughProxy(server), qPrintable(CnMain().errorText()));
        const std::unique_ptr<Connection, void (*)(Connection*)> station(&CnMain(), [](Connection* c) { c->close(); });
        const auto held = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        auto w = openChallanWindow();
        Ui::ScriptedUi ui;
        const auto list = [&](bool hang) {
            ui.onModal([&server, hang](QWidget* m) {
                auto* view = qobject_cast<frmView*>(m);
                bool closedWhileHanging = false;
                [&] {
                    QVERIFY(view && qotest::showActive(view));
                    QTRY_VERIFY(view->grid()->rows() > 4);
                    QVERIFY(view->reading());
                    if (hang)
                        server.hang(true);
                    QVERIFY(WindowDriver::click(view->findChild<QPushButton*>(QStringLiteral("cmdExit"))));
                    closedWhileHanging = server.hanging() && !view->isVisible();
                    server.hang(false);
                    QVERIFY2(!hang || closedWhileHanging, "Exit waited for the server");
                }();
                return view ? view->result() : 0;
            });
            GridFeed::holdReadsAfter(4);
            return WindowDriver::click(w->cmdView);
        };
        QVERIFY(list(true));
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE(GridFeed::readsRunning(), 0);
        QVERIFY(ui.messages().isEmpty());
        // The station's own connection was not touched by the list's read.
        QVERIFY(CnMain().isOpen());
        QVERIFY(list(false));
        QVERIFY(!QTest::currentTestFailed());
    }

    // Every way a window ends a list's read, taken while the server hangs
    // mid-read: the call returns at once; a read started again reads the
    // whole list once the server answers.
    void endingAReadWhileTheServerHangs_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stopped") << "stop";
        QTest::newRow("a new search starts it again") << "restart";
        QTest::newRow("the feed destroyed with its window") << "destroy";
    }
    void endingAReadWhileTheServerHangs()
    {
        QFETCH(QString, how);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(prepareStation(kWaitSeconds));
        constexpr int kRows = 12;
        for (int i = 1; i <= kRows; ++i) {
            qotest::PastRow p{i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 5, i)};
            p.yearId = ls().YearCode;
            QVERIFY(qotest::insertPast(p));
        }
        HangingServer server;
        QVERIFY(server.ok());
        ConnectionParams through = CnYear().params();
        through.host = QStringLiteral("127.0.0.1");
        through.port = server.port();
        const QString sql = QStringLiteral("SELECT srno, GrossWeight FROM RoyaltyPass ORDER BY srno");
        const auto held = qScopeGuard([] { GridFeed::holdReadsAfter(0); });

        GridModel model;
        auto feed = std::make_unique<GridFeed>(&model);
        feed->setBatchRows(4, 4);
        bool endedOk = false;
        QObject::connect(feed.get(), &GridFeed::ended, [&](bool ok) { endedOk = ok; });
        GridFeed::holdReadsAfter(4);
        feed->start(through, sql, {});
        QTRY_VERIFY(model.dataRows() >= 4);
        QVERIFY(feed->running());

        server.hang(true);
        if (how == QLatin1String("stop"))
            feed->stop();
        else if (how == QLatin1String("restart"))
            feed->start(through, sql, {}); // its connection waits for the server on the read's thread
        else
            feed.reset();
        const bool answeredWhileHanging = server.hanging();
        server.hang(false);
        QVERIFY2(answeredWhileHanging, "the window's thread waited for the server");
        GridFeed::holdReadsAfter(0);
        if (how == QLatin1String("restart")) {
            QTRY_VERIFY(!feed->running());
            QVERIFY2(endedOk, qPrintable(feed->errorText()));
            QCOMPARE(model.dataRows(), kRows);
        }
        QTRY_COMPARE(GridFeed::readsRunning(), 0);
    }

    // A list's read whose connection is still being made when its window
    // ends it (the server silent at the start-up, or once it has taken the
    // station in, before the driver's first statements are answered): the
    // read's thread ends at once, the server still silent, and the
    // program's end would wait for nothing of it.
    void endingAReadWhileItsConnectionIsMade_data()
    {
        QTest::addColumn<bool>("startUpHeld");
        QTest::newRow("start-up held") << true;
        QTest::newRow("first statements held") << false;
    }
    void endingAReadWhileItsConnectionIsMade()
    {
        QFETCH(bool, startUpHeld);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        constexpr int kLongWait = 20; // a read that waited for the connection's own time-out would show
        QVERIFY(prepareStation(kLongWait));
        HangingServer server;
        QVERIFY(server.ok());
        ConnectionParams through = CnYear().params();
        through.host = QStringLiteral("127.0.0.1");
        through.port = server.port();
        QTRY_COMPARE(GridFeed::readsRunning(), 0);

        const quint64 heldBefore = server.held();
        server.hang(startUpHeld ? HangingServer::Hang::Everything : HangingServer::Hang::AfterStartUp);
        GridModel model;
        auto feed = std::make_unique<GridFeed>(&model);
        feed->start(through, QStringLiteral("SELECT srno FROM RoyaltyPass ORDER BY srno"), {});
        QTRY_VERIFY_WITH_TIMEOUT(server.held() > heldBefore, 30000);
        QElapsedTimer ending;
        ending.start();
        feed.reset();
        QTRY_COMPARE_WITH_TIMEOUT(GridFeed::readsRunning(), 0, kLongWait * 1000);
        const qint64 ended = ending.elapsed();
        const bool endedWhileHanging = server.hanging();
        server.hang(false);
        QVERIFY2(endedWhileHanging, "the read waited for the server");
        QVERIFY2(ended < kLongWait * 1000 / 4, qPrintable(QStringLiteral("ended after %1 ms").arg(ended)));
    }

    // Long work runs a statement on the server, which then hangs: Cancel
    // answers at once (the cancel request goes out from a thread of its
    // own), and the work ends cancelled once the request gets through.
    void cancelOfLongWorkWhileTheServerHangs()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // A wait longer than the test's guard: nothing but the cancel
        // request ends the work's statement.
        QVERIFY(prepareStation(120));
        HangingServer server;
        QVERIFY(server.ok());
        QVERIFY2(throughProxy(server), qPrintable(CnMain().errorText()));
        const std::unique_ptr<Connection, void (*)(Connection*)> station(&CnMain(), [](Connection* c) { c->close(); });
        std::unique_ptr<Connection> direct = db.openSecond();

        QWidget window;
        auto* cancel = new QPushButton(QStringLiteral("Close"), &window);
        window.show();
        work::LongWork work(&window);
        work.showOn(nullptr, nullptr, cancel);
        bool clicked = false, answeredWhileHanging = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (clicked
                || direct->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                                                 "AND datname = current_database()"))
                           .toInt()
                       == 0)
                return;
            clicked = true;
            server.hang(true);
            QTest::mouseClick(cancel, Qt::LeftButton);
            answeredWhileHanging = server.hanging() && !cancel->isEnabled();
            server.hang(false);
        });
        look.start();
        std::optional<work::LongWork::Outcome> outcome;
        QVERIFY(work.start([](work::Progress&) { CnYear().exec(QStringLiteral("SELECT pg_sleep(60)")); },
                           [&](work::LongWork::Outcome o) { outcome = o; }));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 90000);
        look.stop();
        QVERIFY(clicked);
        QVERIFY2(answeredWhileHanging, "Cancel waited for the server");
        QVERIFY(*outcome == work::LongWork::Outcome::Cancelled);
    }

    // A work cancelled while its statement runs leaves no server session for
    // the next work (a cancel request still on its way would stop the next
    // work's statement): its session ends, and the next work reads on a new
    // one.
    void cancelledWorkLeavesNoSession()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        std::unique_ptr<Connection> direct = db.openSecond();
        const auto sleeping = [&] {
            return direct->scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                                                 "AND datname = current_database()"));
        };
        QWidget window;
        auto* cancel = new QPushButton(QStringLiteral("Close"), &window);
        window.show();
        work::LongWork work(&window);
        work.showOn(nullptr, nullptr, cancel);
        std::optional<work::LongWork::Outcome> outcome;
        const auto ended = [&](work::LongWork::Outcome o) { outcome = o; };
        QVERIFY(work.start([](work::Progress&) { CnYear().exec(QStringLiteral("SELECT pg_sleep(60)")); }, ended));
        QTRY_VERIFY_WITH_TIMEOUT(sleeping().isValid(), 30000);
        const int pid = sleeping().toInt();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 30000);
        QCOMPARE(int(*outcome), int(work::LongWork::Outcome::Cancelled));
        QTRY_COMPARE(direct->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(),
                     0);

        outcome.reset();
        QVariant read;
        QVERIFY(work.start([&read](work::Progress&) { read = CnYear().scalar(QStringLiteral("SELECT pg_backend_pid()")); },
                           ended));
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(int(*outcome), int(work::LongWork::Outcome::Done));
        QVERIFY(read.isValid());
        QVERIFY(read.toInt() != pid);
    }

    // The program ends while a window's work waits on a silent server: the
    // work's connection is shut, and the window goes at once.
    void programEndsWhileLongWorkHangs()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(prepareStation(120));
        HangingServer server;
        QVERIFY(server.ok());
        QVERIFY2(throughProxy(server), qPrintable(CnMain().errorText()));
        const std::unique_ptr<Connection, void (*)(Connection*)> station(&CnMain(), [](Connection* c) { c->close(); });
        std::unique_ptr<Connection> direct = db.openSecond();

        auto window = std::make_unique<QWidget>();
        window->show();
        auto* work = new work::LongWork(window.get());
        bool thenRan = false;
        QVERIFY(work->start([](work::Progress&) { CnYear().exec(QStringLiteral("SELECT pg_sleep(60)")); },
                            [&](work::LongWork::Outcome) { thenRan = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(
            direct->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                                          "AND datname = current_database()"))
                    .toInt()
                > 0,
            30000);
        server.hang(true);
        window.reset(); // the program's end takes its windows and their works
        const bool wentWhileHanging = server.hanging();
        server.hang(false);
        QVERIFY2(wentWhileHanging, "the program's end waited for the server");
        QVERIFY(!thenRan);
    }

    // A statement that takes longer than the wait on a server that answers
    // new connections (a long report) runs to its end.
    void slowStatementOnAnAnsweringServer()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        constexpr int kWait = 4;
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWait);
        std::unique_ptr<Connection> c = db.openSecond();
        QVERIFY(c->isOpen());
        QVERIFY2(c->exec(QStringLiteral("SELECT pg_sleep(?)"), {kWait + 1}), qPrintable(c->errorText()));
        QVERIFY(c->isOpen());
        QCOMPARE(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // A connection the server dropped: the statement fails as on a lost
    // server, and every call after it says how to connect again.
    void droppedConnectionSaysHowToConnectAgain()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        std::unique_ptr<Connection> c = db.openSecond();
        const QVariant pid = c->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(CnMain().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}));
        QVERIFY(!c->exec(QStringLiteral("SELECT 1")));
        QVERIFY(!c->exec(QStringLiteral("SELECT 1")));
        QCOMPARE(c->errorText(), c->closedText());
        QVERIFY(c->closedText().startsWith(QStringLiteral("The connection is not open\r\n")));
        QVERIFY(c->closedText().contains(QStringLiteral("Start Connection")));
        QVERIFY(c->ensureOpen());
        QCOMPARE(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
};

QTEST_MAIN(TestHangingServer)
#include "tst_hanging_server.moc"
