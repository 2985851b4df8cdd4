// A call made on a connection while another call of the same connection is
// out and the window's thread waits on it with its events handled (a
// timer's save while the wait window shows): on a server whose process is
// stopped, and on an SQLite data file another station holds. The second
// call is refused and told so, never run: a statement is refused with the
// connection's message, the kept statements' letting go (a call that goes
// through to the server's thread) stays undone. The call out goes on as it
// was: Stop stops it, or it ends with its answer, and its wait window goes
// with it. Nothing of the refused call is written.
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QTest>

namespace {

constexpr int kWaitSeconds = 1; // the station's wait in these tests

// What the timer's calls met while the first call was out.
struct SecondCalls {
    bool saved = true;
    QString code, text;
    int keptBefore = -1, keptAfter = -1;
    bool sameWindow = false;
    bool pressed = false;
};

// The timer's calls on `c` while the wait window `wait` shows; then Stop
// pressed (`stop`), or `answer` lets the first call have its answer.
bool callAgain(Connection& c, QWidget* wait, bool stop, SecondCalls* second, const std::function<void()>& answer)
{
    second->saved = c.exec(QStringLiteral("INSERT INTO CallsMade (Name) VALUES (?)"), {QStringLiteral("second")});
    second->code = c.errorCode();
    second->text = c.errorText();
    second->keptBefore = c.keptStatements();
    c.letKeptStatementsGo();
    second->keptAfter = c.keptStatements();
    second->sameWindow = qotest::serverWaitWindow() == wait;
    if (stop)
        second->pressed = qotest::pressServerWaitStop(wait);
    else
        answer();
    return true;
}

QStringList namesIn(Connection& c)
{
    QStringList names;
    c.forEachRow(QStringLiteral("SELECT Name FROM CallsMade ORDER BY Name"), {}, [&](const QSqlQuery& q) {
        names << q.value(0).toString();
        return true;
    });
    return names;
}

} // namespace

class tst_SecondCall : public QObject {
    Q_OBJECT

private slots:
    void aCallWhileOneIsOutIsRefused_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("stop");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, stopped", name) << int(engine) << true;
            QTest::addRow("%s, answered", name) << int(engine) << false;
        }
    }
    void aCallWhileOneIsOutIsRefused()
    {
        QFETCH(int, engine);
        QFETCH(bool, stop);
        qotest::TestDb db(static_cast<qotest::Engine>(engine));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const bool pg = db.engine() == qotest::Engine::PostgreSQL;
        QVERIFY(db.main().exec(QStringLiteral("CREATE TABLE CallsMade (Name VARCHAR(20))")));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        std::unique_ptr<Connection> c = db.openSecond();
        QVERIFY(c->isOpen());
        const qint64 pid = pg ? c->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
        QVERIFY(c->scalar(QStringLiteral("SELECT COUNT(*) FROM CallsMade")).isValid()); // a statement kept

        SecondCalls second;
        bool firstDone = false;
        if (pg) {
            // The first call: a read the stopped server process does not answer.
            qotest::StoppedServerProcess stopped(pid);
            qotest::ServerWaitWatch watch(
                [&](QWidget* wait) { return callAgain(*c, wait, stop, &second, [&] { stopped.resume(); }); });
            firstDone = c->scalar(QStringLiteral("SELECT COUNT(*) + 1 FROM CallsMade")).toInt() == 1;
            QVERIFY(watch.looksWithWindow() > 0);
        } else {
            // The first call: a save waiting for the file another station holds.
            std::unique_ptr<Connection> holder = db.openSecond();
            QVERIFY(holder->BeginTrans());
            QVERIFY(holder->exec(QStringLiteral("INSERT INTO CallsMade (Name) VALUES ('holder')")));
            qotest::ServerWaitWatch watch(
                [&](QWidget* wait) { return callAgain(*c, wait, stop, &second, [&] { holder->CommitTrans(); }); });
            firstDone = c->BeginTrans() && c->exec(QStringLiteral("INSERT INTO CallsMade (Name) VALUES ('first')"))
                        && c->CommitTrans();
            QVERIFY(watch.looksWithWindow() > 0);
            if (stop)
                QVERIFY(holder->CommitTrans());
        }
        QVERIFY(!qotest::serverWaitWindow());

        // The second call was refused, told in the program's words, and
        // touched nothing of the first's.
        QVERIFY(!second.saved);
        QCOMPARE(second.code, QStringLiteral("busy"));
        QCOMPARE(second.text,
                 pg ? QStringLiteral("The connection to the server is still waiting for the answer to the work "
                                     "before: nothing was done.\r\nTry again once the server has answered.")
                    : QStringLiteral("The save before is still waiting for the data file: nothing was done.\r\n"
                                     "Try again once it has been saved or stopped."));
        QVERIFY(second.keptBefore > 0);
        QCOMPARE(second.keptAfter, second.keptBefore);
        QVERIFY(second.sameWindow);
        QCOMPARE(second.pressed, stop);

        // The first ended with its Stop, or with its answer.
        QCOMPARE(firstDone, !stop);
        if (stop)
            QVERIFY2(c->errorText().contains(pg ? QStringLiteral("Use Start Connection")
                                                : QStringLiteral("The save was stopped while the data file was busy")),
                     qPrintable(c->errorText()));
        if (stop && pg)
            QVERIFY(qotest::serverProcessEnds(db.main(), pid));
        QStringList written; // in the names' order
        if (!pg && !stop)
            written << QStringLiteral("first");
        if (!pg)
            written << QStringLiteral("holder");
        QCOMPARE(namesIn(db.main()), written);
        QVERIFY(c->ensureOpen());
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM CallsMade")).toInt(), int(namesIn(db.main()).size()));
    }
};

QTEST_MAIN(tst_SecondCall)
#include "tst_second_call.moc"
