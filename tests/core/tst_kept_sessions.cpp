// A server session kept from one long work for the next starts the next as
// a new session would (PostgreSQL): whatever the work changed or left in it
// (a setting, an advisory lock, a cursor kept past its transaction, a
// LISTEN, a table or statement of its own) does not reach the next work,
// the session's bounds and the driver's own settings are there again, and
// the session is marked as kept again (a year's removal still ends it).
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/work/KeptSessions.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// A window whose works run one after another, each on CnYear of its thread.
struct WorkWindow {
    QWidget window;
    work::LongWork work{&window};

    // The work run to its end; false when it did not end done.
    bool run(std::function<void(Connection&)> w)
    {
        std::optional<work::LongWork::Outcome> outcome;
        if (!work.start([w](work::Progress&) { w(CnYear()); }, [&](work::LongWork::Outcome o) { outcome = o; }))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!outcome && waited.elapsed() < 60000)
            QTest::qWait(5);
        return outcome == work::LongWork::Outcome::Done;
    }
    // The work's server process and what `look` reads there.
    bool look(const QString& look, qint64* pid, QString* seen)
    {
        return run([&](Connection& c) {
            *pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            *seen = c.scalar(look).toString();
        });
    }
};

} // namespace

class tst_KeptSessions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
    }
    void cleanup() { work::LongWork::letKeptSessionsGo(); }

    // A work leaves this in its session; the next work, on the same
    // session, reads what a new session reads.
    void theNextWorkFindsANewSession_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<QString>("look");
        const auto row = [](const char* name, const char* leftover, const char* look) {
            QTest::newRow(name) << QString::fromLatin1(leftover) << QString::fromLatin1(look);
        };
        row("statement_timeout", "SET statement_timeout = '7s'", "SHOW statement_timeout");
        row("default_transaction_read_only", "SET default_transaction_read_only = on",
            "SHOW default_transaction_read_only");
        row("search_path", "SET search_path = pg_catalog", "SHOW search_path");
        row("time zone", "SET TIME ZONE 'Asia/Tokyo'", "SHOW TimeZone");
        row("plan_cache_mode", "SET plan_cache_mode = force_generic_plan", "SHOW plan_cache_mode");
        row("advisory lock", "SELECT pg_advisory_lock(4242)",
            "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() AND objid = 4242");
        row("cursor WITH HOLD", "DECLARE qo_left CURSOR WITH HOLD FOR SELECT 1", "SELECT COUNT(*) FROM pg_cursors");
        row("LISTEN", "LISTEN qo_left", "SELECT COUNT(*) FROM pg_listening_channels()");
        row("temporary table", "CREATE TEMP TABLE qo_left (n INT)",
            "SELECT COUNT(*) FROM pg_class WHERE relname = 'qo_left' AND relpersistence = 't' "
            "AND pg_table_is_visible(oid)");
        row("prepared statement", "PREPARE qo_left AS SELECT 1",
            "SELECT COUNT(*) FROM pg_prepared_statements WHERE name = 'qo_left'");
        // the session's bounds and the driver's own settings
        row("a bound of the session", "SET idle_in_transaction_session_timeout = 0",
            "SHOW idle_in_transaction_session_timeout");
        row("the driver's date style", "SET DateStyle = 'SQL, DMY'", "SHOW DateStyle");
        row("the driver's encoding", "SET client_encoding = 'LATIN1'", "SHOW client_encoding");
    }
    void theNextWorkFindsANewSession()
    {
        QFETCH(QString, leftover);
        QFETCH(QString, look);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        WorkWindow w;
        // What a new session of a work reads.
        qint64 first = 0, kept = 0;
        QString asNew, seen;
        QVERIFY(w.look(look, &first, &asNew));
        QVERIFY(!asNew.isEmpty());
        work::LongWork::letKeptSessionsGo();

        bool left = false;
        QString error, inTheWork;
        QVERIFY(w.run([&](Connection& c) {
            first = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            left = c.exec(leftover);
            error = c.errorText();
            inTheWork = c.scalar(look).toString();
        }));
        QVERIFY2(left, qPrintable(error));
        QVERIFY(inTheWork != asNew); // the work itself has it
        QVERIFY(w.look(look, &kept, &seen));
        QCOMPARE(kept, first); // the same session, kept
        QCOMPARE(seen, asNew);
    }

    // The kept session is marked as kept again once its reset has let every
    // advisory lock go: a year's removal ends it.
    void markedAgainAfterItsReset()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        WorkWindow w;
        qint64 pid = 0;
        QVERIFY(w.run([&](Connection& c) {
            pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            c.exec(QStringLiteral("SELECT pg_advisory_lock(4242)"));
        }));
        std::unique_ptr<Connection> there = db.openSecond();
        QVERIFY(work::endKeptSessionsOn(*there));
        QVERIFY(qotest::serverProcessEnds(*there, pid));
    }
};

QTEST_MAIN(tst_KeptSessions)
#include "tst_kept_sessions.moc"
