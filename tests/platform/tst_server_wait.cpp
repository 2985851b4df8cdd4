// A PostgreSQL connection of the window's thread and a server that does not
// answer: its own server process stopped (SIGSTOP), or waiting on a lock
// another session holds. Past the station's server wait the wait window
// shows while the program's events go on; a call made meanwhile on the same
// connection is refused at once; Stop closes the connection with the
// program's message, and the server's side gives the session up. A slow
// statement that is let run finishes. The sessions ask the server for the
// bounds of Registry.ini, and a connection the server ended tells the
// program's message the first time, with the server's reason.
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

constexpr int kWaitSeconds = 1; // the station's server wait in these tests

using qotest::pressServerWaitStop;
using qotest::serverProcessEnds;
using qotest::serverWaitText;
using qotest::ServerWaitWatch;
using qotest::serverWaitWindow;
using qotest::StoppedServerProcess;

} // namespace

class tst_ServerWait : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server: the wait is for a server's answer");
    }

    void sessionBoundsFollowTheSettings_data()
    {
        QTest::addColumn<QVariantList>("set"); // the five settings, or none: the defaults
        QTest::addColumn<QVariantList>("expected");
        // The last: the wait for the station to take what the server sends,
        // the keep-alives' own time.
        QTest::newRow("defaults") << QVariantList{} << QVariantList{60000, 30, 10, 3, 5000, 60000};
        QTest::newRow("set") << QVariantList{20, 40, 7, 5, 2} << QVariantList{20000, 40, 7, 5, 2000, 75000};
        // The probes at 0 take the system's values (shown as they are).
        QTest::newRow("off") << QVariantList{0, 0, 0, 0, 0} << QVariantList{0, -1, -1, -1, 0, 0};
    }
    void sessionBoundsFollowTheSettings()
    {
        QFETCH(QVariantList, set);
        QFETCH(QVariantList, expected);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QStringList keys{"Server/IdleInTransactionTimeout", "Server/KeepAliveIdle", "Server/KeepAliveInterval",
                               "Server/KeepAliveCount", "Server/ConnectionCheckInterval"};
        for (int i = 0; i < set.size(); ++i)
            AppEnv::registry()->setValue(keys.at(i), set.at(i));
        std::unique_ptr<Connection> c = db.openSecond();
        QVERIFY2(c->isOpen(), qPrintable(c->errorText()));
        const QStringList names{"idle_in_transaction_session_timeout",
                                "tcp_keepalives_idle",
                                "tcp_keepalives_interval",
                                "tcp_keepalives_count",
                                "client_connection_check_interval",
                                "tcp_user_timeout"};
        for (int i = 0; i < names.size(); ++i)
            if (expected.at(i).toInt() >= 0)
                QCOMPARE(
                    c->scalar(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"), {names.at(i)}).toInt(),
                    expected.at(i).toInt());
        // The client probes its server as well.
        const QString options = c->db().connectOptions();
        const int idle = set.isEmpty() ? 30 : set.at(1).toInt();
        QVERIFY2(options.contains(QStringLiteral("keepalives=1"))
                     && options.contains(QStringLiteral("keepalives_idle=%1").arg(idle)) == (idle > 0),
                 qPrintable(options));
    }

    // Its own server process stopped: the wait window after the wait, the
    // events going on meanwhile, a call of the same connection refused at
    // once; Stop closes the connection with the program's message, and
    // Start Connection's reopening works once the process runs again.
    void stopEndsTheWaitOnAStoppedServerProcess()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        std::unique_ptr<Connection> c = db.openSecond();
        QVERIFY(c->isOpen());
        const qint64 pid = c->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(pid > 0);
        QWidget station;
        station.setWindowTitle(QStringLiteral("Test Station"));
        station.show();
        QVERIFY(QTest::qWaitForWindowActive(&station));

        StoppedServerProcess stopped(pid);
        QString shown, refused, refusedCode;
        bool refusedAtOnce = false;
        ServerWaitWatch watch([&](QWidget* w) {
            shown = serverWaitText(w);
            QElapsedTimer t;
            t.start();
            refusedAtOnce = !c->scalar(QStringLiteral("SELECT 2")).isValid() && t.elapsed() < 500;
            refused = c->errorText();
            refusedCode = c->errorCode();
            return pressServerWaitStop(w);
        });
        QVERIFY(!c->scalar(QStringLiteral("SELECT 1")).isValid());
        QVERIFY2(watch.looksWithWindow() > 0, "the wait window never showed");
        QVERIFY2(shown.contains(QStringLiteral("Test Station: reading from the server")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("has not answered for")), qPrintable(shown));
        QVERIFY(refusedAtOnce);
        QCOMPARE(refusedCode, QStringLiteral("busy"));
        QVERIFY2(refused.contains(QStringLiteral("still waiting")), qPrintable(refused));
        QVERIFY(!serverWaitWindow());
        // The program's message, with the next step; the connection closed.
        QVERIFY2(c->errorText().startsWith(QStringLiteral("The server had not answered for")),
                 qPrintable(c->errorText()));
        QVERIFY(c->errorText().contains(QStringLiteral("Use Start Connection")));
        QVERIFY(!c->isOpen());
        QVERIFY(!c->exec(QStringLiteral("SELECT 1")));
        QCOMPARE(c->errorText(), c->closedText());

        // The process runs again: it finds its client gone and ends.
        stopped.resume();
        QVERIFY(serverProcessEnds(CnMain(), pid));
        QVERIFY(c->ensureOpen());
        QCOMPARE(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // The connection is closed (by an event handled meanwhile) while its
    // call waits for a stopped server process: once the call is answered the
    // connection closes, and the server's session with it.
    void closeAskedDuringTheWaitClosesAfterTheCall()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        std::unique_ptr<Connection> c = db.openSecond();
        const qint64 pid = c->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(pid > 0);
        StoppedServerProcess stopped(pid);
        bool openMeanwhile = true;
        ServerWaitWatch watch([&](QWidget*) {
            c->close();
            openMeanwhile = c->isOpen();
            stopped.resume();
            return true;
        });
        QCOMPARE(c->scalar(QStringLiteral("SELECT 7")).toInt(), 7);
        QVERIFY(watch.looksWithWindow() > 0);
        QVERIFY(!openMeanwhile); // closed for every call at once
        QVERIFY(!c->isOpen());
        QVERIFY(serverProcessEnds(CnMain(), pid));
        QVERIFY(c->ensureOpen());
        QCOMPARE(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // A statement longer than the wait on a server that answers: the window
    // shows meanwhile, and the statement, let run, finishes.
    void slowStatementLetRunFinishes()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        std::unique_ptr<Connection> c = db.openSecond();
        QString first, later;
        ServerWaitWatch watch([&](QWidget* w) {
            if (first.isEmpty())
                first = serverWaitText(w);
            later = serverWaitText(w);
            return false;
        });
        QVERIFY2(c->exec(QStringLiteral("SELECT pg_sleep(?)"), {kWaitSeconds + 2.5}), qPrintable(c->errorText()));
        QVERIFY(watch.looksWithWindow() > 0);
        QVERIFY(!serverWaitWindow());
        QVERIFY2(first != later, "the seconds waited did not move on");
        QVERIFY(c->isOpen());
        QCOMPARE(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // Waiting on a lock another session holds: Stop closes the connection,
    // and the server gives the waiting session up (it looks whether its
    // client is still there), so that it holds nothing of its own.
    void stopEndsAWaitForALock()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectionCheckInterval"), 1);
        std::unique_ptr<Connection> holder = db.openSecond();
        std::unique_ptr<Connection> c = db.openSecond();
        const qint64 pid = c->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(holder->BeginTrans());
        QVERIFY(holder->exec(QStringLiteral("SELECT pg_advisory_xact_lock(4711)")));

        QVERIFY(c->BeginTrans());
        QVERIFY(c->exec(QStringLiteral("CREATE TEMPORARY TABLE Mine (Id INTEGER)")));
        QString shown;
        ServerWaitWatch watch([&](QWidget* w) {
            shown = serverWaitText(w);
            return pressServerWaitStop(w);
        });
        QVERIFY(!c->exec(QStringLiteral("SELECT pg_advisory_xact_lock(4711)")));
        QVERIFY2(shown.contains(QStringLiteral("saving to the server")), qPrintable(shown));
        QVERIFY(c->errorText().contains(QStringLiteral("Use Start Connection")));
        QVERIFY(!c->RollbackTrans()); // nothing to roll back here: the server does
        QVERIFY(!c->inTransaction());
        // The stopped session is gone (seen outside a transaction, whose
        // view of the sessions stays as it first was) while the holder
        // still holds its lock.
        QVERIFY(serverProcessEnds(CnMain(), pid));
        QVERIFY(holder->CommitTrans());
    }

    // The server ends a session left idle inside a transaction after
    // Server/IdleInTransactionTimeout: its lock goes, and its next call, a
    // statement or the commit, tells the program's message with that reason
    // (the save certainly not kept), never the server's text.
    void idleTransactionEndsWithinTheBound_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("statement") << false;
        QTest::newRow("commit") << true;
    }
    void idleTransactionEndsWithinTheBound()
    {
        QFETCH(bool, commit);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/IdleInTransactionTimeout"), 1);
        std::unique_ptr<Connection> stalled = db.openSecond();
        AppEnv::registry()->remove(QStringLiteral("Server/IdleInTransactionTimeout"));
        std::unique_ptr<Connection> other = db.openSecond();
        const qint64 pid = stalled->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(stalled->BeginTrans());
        QVERIFY(stalled->exec(QStringLiteral("SELECT pg_advisory_xact_lock(4712)")));
        QVERIFY(serverProcessEnds(*other, pid));
        QVERIFY(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(4712)")).toBool());
        QVERIFY(commit ? !stalled->CommitTrans() : !stalled->exec(QStringLiteral("SELECT 1")));
        QCOMPARE(stalled->errorText(),
                 QStringLiteral("The connection to the server is lost: the server ended it, as this station had left a "
                                "save unfinished for longer than the server allows "
                                "(Server/IdleInTransactionTimeout): nothing of that save was kept.\r\n"
                                "Use Start Connection to connect to the server again."));
        QVERIFY(!stalled->isOpen());
    }

    // The server ends the session (as it does when it stops): whichever call
    // comes first tells the program's message, and the next the closed one.
    void lostServerToldInTheProgramsWords_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("statement") << "exec";
        QTest::newRow("begin") << "begin";
        QTest::newRow("query") << "query";
        QTest::newRow("read") << "read";
        QTest::newRow("prepare") << "prepare";
    }
    void lostServerToldInTheProgramsWords()
    {
        QFETCH(QString, first);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        std::unique_ptr<Connection> c = db.openSecond();
        const QVariant pid = c->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(CnMain().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}));
        QVERIFY(serverProcessEnds(CnMain(), pid.toLongLong()));
        bool ok = true;
        if (first == QLatin1String("exec"))
            ok = c->exec(QStringLiteral("SELECT ?"), {1});
        else if (first == QLatin1String("begin"))
            ok = c->BeginTrans();
        else if (first == QLatin1String("query"))
            c->query(QStringLiteral("SELECT 1"), {}, &ok);
        else if (first == QLatin1String("read"))
            ok = c->forEachRow(QStringLiteral("SELECT 1"), {}, [](const QSqlQuery&) { return true; });
        else
            c->prepare(QStringLiteral("SELECT 1"), &ok);
        QVERIFY(!ok);
        // The server's reason, whichever call found it (a begin keeps no code).
        QCOMPARE(c->errorText(), QStringLiteral("The connection to the server is lost: the server was stopped or "
                                                "restarted, or its administrator ended this station's session.\r\n"
                                                "Use Start Connection to connect to the server again."));
        QVERIFY(!c->isOpen());
        QVERIFY(!c->exec(QStringLiteral("SELECT 1")));
        QCOMPARE(c->errorText(), c->closedText());
    }

    // A read in batches (the calls handed off) gives every row in order,
    // statements run from its row handler included.
    void readInBatchesWithStatementsInside()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        int expected = 1;
        bool inOrder = true;
        int inner = 0;
        QVERIFY(c.forEachRow(
            QStringLiteral("SELECT n, n * 2 FROM generate_series(1, ?) AS n"), {3000}, [&](const QSqlQuery& q) {
                inOrder = inOrder && q.value(0).toInt() == expected && q.value(1).toInt() == 2 * expected;
                if (expected == 100 || expected == 2500)
                    inner += c.scalar(QStringLiteral("SELECT ?"), {expected}).toInt();
                ++expected;
                return true;
            }));
        QVERIFY(inOrder);
        QCOMPARE(expected, 3001);
        QCOMPARE(inner, 2600);
        // A query's result is held whole: read in any order.
        QSqlQuery q = c.query(QStringLiteral("SELECT n FROM generate_series(1, 5) AS n ORDER BY n"));
        QCOMPARE(q.size(), 5);
        QVERIFY(q.last());
        QCOMPARE(q.value(0).toInt(), 5);
        QVERIFY(q.first());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.record().fieldName(0), QStringLiteral("n"));
    }
};

QTEST_MAIN(tst_ServerWait)
#include "tst_server_wait.moc"
