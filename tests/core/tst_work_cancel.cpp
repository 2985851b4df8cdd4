// Cancel ends a long work whatever holds it: on PostgreSQL a server process
// that has stopped (it never reads the cancel request: past the station's
// server wait the work's connection is cut), the process of a kept session
// as the work takes it among them, on SQLite a wait for another
// station's write lock or a long statement. The work ends cancelled with
// nothing written, its window's controls are given back, and a close of the
// window put off while the work ran goes to its end. A read whose rows
// stream from the server ends at once, and its server process with it.
#include "HangingServer.h"
#include "HoldWork.h"
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "WorkWindow.h"
#include "core/LoginState.h"
#include "core/work/LongWork.h"
#include "core/work/WorkEnd.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>
#include <tuple>

using qotest::WorkWindow;

namespace {

constexpr int kWaitSeconds = 2; // the station's server wait in these tests

int marks(Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM work_mark")).toInt(); }

} // namespace

class tst_WorkCancel : public QObject {
    Q_OBJECT

private slots:
    // The work has written a row and waits on its server process, which
    // then stops (the server still takes connections and cancel requests):
    // Cancel, or a close of its window, ends the work after the station's
    // wait; once the process runs again and finds its connection gone, the
    // row is not there.
    void silentServerProcess_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("Cancel") << false;
        QTest::newRow("window closed") << true;
    }
    void silentServerProcess()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        QFETCH(bool, close);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        QVERIFY(CnMain().reopen());
        std::unique_ptr<Connection> direct = db.openSecond();
        QVERIFY(direct->exec(QStringLiteral("CREATE TABLE work_mark (n INT)")));
        const auto sleeping = [&] {
            return direct->scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                                                 "AND datname = current_database()"));
        };

        WorkWindow w;
        QVERIFY(w.start([](work::Progress&) {
            Connection& c = CnYear();
            TransactionGuard tr(c);
            if (tr.ok() && c.exec(QStringLiteral("INSERT INTO work_mark VALUES (1)"))
                && c.exec(QStringLiteral("SELECT pg_sleep(600)")))
                tr.commit();
        }));
        QTRY_VERIFY_WITH_TIMEOUT(sleeping().isValid(), 30000);
        const qint64 pid = sleeping().toLongLong();
        qotest::StoppedServerProcess stopped(pid);
        w.stop(close);
        w.endedCancelled(close);
        if (QTest::currentTestFailed())
            return;

        stopped.resume();
        QVERIFY(qotest::serverProcessEnds(*direct, pid));
        QCOMPARE(marks(*direct), 0);
    }

    // The server session a work takes, kept from the work before, has a
    // server process that has stopped: the work waits on it as it takes the
    // session. Cancel, or a close of its window, ends the work after the
    // station's wait, the process still stopped; it wrote nothing, and the
    // session is not kept (its process ends once it runs again).
    void silentKeptSession_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("Cancel") << false;
        QTest::newRow("window closed") << true;
    }
    void silentKeptSession()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        QFETCH(bool, close);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        QVERIFY(CnMain().reopen());
        const QVariant station = CnMain().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        std::unique_ptr<Connection> direct = db.openSecond();
        QVERIFY(direct->exec(QStringLiteral("CREATE TABLE work_mark (n INT)")));

        WorkWindow w;
        auto pid = std::make_shared<std::atomic<qint64>>(0);
        QVERIFY(w.start([pid](work::Progress&) {
            *pid = CnYear().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        }));
        QTRY_VERIFY_WITH_TIMEOUT(w.outcome.has_value(), 30000);
        QCOMPARE(int(*w.outcome), int(work::LongWork::Outcome::Done));
        QCOMPARE(qotest::worksSessions(*direct, station), QStringList{QString::number(pid->load())});
        w.outcome.reset();

        qotest::StoppedServerProcess stopped(pid->load());
        QVERIFY(w.start([](work::Progress&) {
            Connection& c = CnYear();
            TransactionGuard tr(c);
            if (tr.ok() && c.exec(QStringLiteral("INSERT INTO work_mark VALUES (1)")))
                tr.commit();
        }));
        QTest::qWait(300); // into its wait for the session (a stop before it ends the work as well)
        w.stop(close);
        w.endedCancelled(close);
        if (QTest::currentTestFailed())
            return;

        stopped.resume();
        QVERIFY(qotest::serverProcessEnds(*direct, pid->load()));
        QCOMPARE(marks(*direct), 0);
    }

    // A year's read streams its rows from the server while the work holds
    // them (the server's process, its socket to the station full, waits to
    // write more, and takes no cancel request there): Cancel, the window's
    // close or the program's end stops the read at once, and the server
    // process ends within seconds of the stop (no connection slot, snapshot
    // or lock left behind); another client's DROP DATABASE ... WITH (FORCE)
    // then goes through at once. Over a slow network too, where a read that
    // took in the rest of its rows before it ended would take a minute; and
    // a read whose rows are taken apart by a thread beside it (a report's),
    // that thread held.
    void streamingReadStopped_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("slow");
        QTest::addColumn<bool>("beside");
        for (const auto& [slow, beside, name] :
             {std::tuple{false, false, ""}, {true, false, ", slow network"}, {false, true, ", rows taken beside"}})
            for (const char* way : {"Cancel", "window closed", "Exit"})
                QTest::newRow(qPrintable(QString::fromLatin1(way) + QLatin1String(name)))
                    << QString::fromLatin1(way) << slow << beside;
    }
    void streamingReadStopped()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        QFETCH(QString, way);
        QFETCH(bool, slow);
        QFETCH(bool, beside);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        constexpr int kWait = 10; // a stop that waited for the station's wait would show
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWait);
        qotest::HangingServer server;
        QVERIFY(server.ok());
        QVERIFY2(slow ? qotest::throughProxy(server) : CnMain().reopen(), qPrintable(CnMain().errorText()));
        const std::unique_ptr<Connection, void (*)(Connection*)> station(&CnMain(), [](Connection* c) { c->close(); });
        work::LongWork::letKeptSessionsGo();
        if (slow)
            server.slowTo(1000000); // a megabyte a second
        std::unique_ptr<Connection> direct = db.openSecond();
        const auto writing = [&] {
            return direct->scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE wait_event = 'ClientWrite' "
                                                 "AND datname = current_database()"));
        };

        const QString step = QStringLiteral("Reading the year");
        WorkWindow w;
        qint64 pid = 0;
        QElapsedTimer sinceStop;
        bool exitEnded = false;
        {
            const qotest::HoldWork hold([&step](const QString& s, qint64 done) { return s == step && done >= 2000; },
                                        [&] {
                                            QTRY_VERIFY_WITH_TIMEOUT(writing().isValid(), 30000);
                                            pid = writing().toLongLong();
                                            sinceStop.start();
                                            if (way == QLatin1String("Exit")) {
                                                work::endProgram(&w.window, false);
                                                exitEnded = !w.work.running();
                                            } else {
                                                w.stop(way == QLatin1String("window closed"));
                                            }
                                        },
                                        way == QLatin1String("Exit"));
            QVERIFY(w.start([step, beside](work::Progress& p) {
                p.step(step);
                qint64 rows = 0;
                // About 60 MB, a minute's worth at the network's pace.
                constexpr qint64 kRows = 300000;
                const QString sql =
                    QStringLiteral("SELECT g, repeat('x', 200) FROM (SELECT generate_series(1, ?) AS g) s");
                const auto told = [&] { return ++rows % 1000 != 0 || p.tell(step, rows, kRows); };
                if (!beside) {
                    CnYear().forEachRow(sql, {kRows}, [&](const QSqlQuery&) { return told(); });
                    return;
                }
                CnYear().forEachRowBeside(sql, {kRows}, [&](const Connection::HeldValues&) {
                    const work::Progress::Here here(&p);
                    return told();
                });
            }));
            if (way == QLatin1String("Exit")) {
                QTRY_VERIFY_WITH_TIMEOUT(hold.acted(), 60000);
                QVERIFY(exitEnded);
            } else {
                w.endedCancelled(way == QLatin1String("window closed"));
            }
        }
        if (QTest::currentTestFailed())
            return;
        const qint64 ended = sinceStop.elapsed();
        QVERIFY2(ended < kWait * 1000 / 2,
                 qPrintable(QStringLiteral("the read ended %1 ms after the stop").arg(ended)));
        QTRY_VERIFY_WITH_TIMEOUT(
            direct->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0,
            90000);
        const qint64 gone = sinceStop.elapsed();
        QVERIFY2(gone < 5000, qPrintable(QStringLiteral("the server process ended %1 ms after the stop").arg(gone)));

        direct.reset();
        Connection admin;
        QVERIFY(admin.open(qotest::pgParams(QStringLiteral("postgres"))));
        QElapsedTimer dropping;
        dropping.start();
        QVERIFY2(admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(db.dbName())),
                 qPrintable(admin.errorText()));
        // A server process still holding the database would make the drop
        // fail (FORCE gives up on it) or hang; a busy machine only slows it.
        QVERIFY2(dropping.elapsed() < 30000, qPrintable(QString::number(dropping.elapsed())));
    }

    // SQLite: the work waits for the data file another station holds, or
    // runs a statement of minutes; Cancel or a close ends it, nothing
    // written.
    void waitOrLongStatementOnTheFile_data()
    {
        QTest::addColumn<bool>("lockHeld");
        QTest::addColumn<bool>("close");
        QTest::newRow("write lock held, Cancel") << true << false;
        QTest::newRow("write lock held, window closed") << true << true;
        QTest::newRow("long statement, Cancel") << false << false;
        QTest::newRow("long statement, window closed") << false << true;
    }
    void waitOrLongStatementOnTheFile()
    {
        QFETCH(bool, lockHeld);
        QFETCH(bool, close);
        qotest::TestDb db(qotest::Engine::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(CnMain().exec(QStringLiteral("CREATE TABLE work_mark (n INT)")));
        std::unique_ptr<Connection> other = db.openSecond();
        if (lockHeld)
            QVERIFY(other->exec(QStringLiteral("BEGIN IMMEDIATE")));

        WorkWindow w;
        const auto telling = std::make_shared<std::atomic_bool>(false);
        QVERIFY(w.start([lockHeld, telling](work::Progress& p) {
            p.step(QStringLiteral("Saving"));
            *telling = true;
            Connection& c = CnYear();
            TransactionGuard tr(c);
            if (!tr.ok() || !c.exec(QStringLiteral("INSERT INTO work_mark VALUES (1)")))
                return;
            if (!lockHeld
                && !c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                          "WHERE i < 4000000000) SELECT COUNT(*) FROM n")))
                return;
            tr.commit();
        }));
        QTRY_VERIFY(telling->load());
        QTest::qWait(200); // into the wait or the statement (Cancel before it ends the work as well)
        w.stop(close);
        w.endedCancelled(close);
        if (lockHeld)
            QVERIFY(other->exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(marks(*other), 0);
    }
};

QTEST_MAIN(tst_WorkCancel)
#include "tst_work_cancel.moc"
