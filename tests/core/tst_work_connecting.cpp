// A server connection being made is its work's stop's from its first step.
// With the server silent at each step of the making (the server's name
// looked up and the name server silent; the proxy holding the start-up; the
// proxy passing the start-up and holding the driver's own first
// statements), Cancel and the window's close end the work well within the
// station's wait, and the program's end (or the window's, destroyed with
// its work) at once, whatever the server does; the session being made goes
// with it. On the window's thread the station's own connection being made
// shows the wait window past the station's wait, and its Stop ends the
// making at once.
#include "HangingServer.h"
#include "ServerWaitWatch.h"
#include "SilentNameServer.h"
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

using qotest::HangingServer;
using qotest::SilentNameServer;
using qotest::WorkWindow;

namespace {

// The station's server wait in these tests: a stop that waited for it (or
// for the client library's connect time-out, which is the same) shows.
constexpr int kWaitSeconds = 10;

// The name the station knows its server by, in the tests that look it up.
const QString kServerName = QStringLiteral("server.quarry.test");

bool lookingUp(const QString& step) { return step == QLatin1String("name's lookup"); }

HangingServer::Hang holding(const QString& step)
{
    if (lookingUp(step))
        return HangingServer::Hang::No; // (the name server is the silent one)
    return step == QLatin1String("start-up") ? HangingServer::Hang::Everything : HangingServer::Hang::AfterStartUp;
}

// The sessions of the test's database but those of `stations`, as `other`
// sees them.
int otherSessions(Connection& other, const QVariantList& stations)
{
    QStringList pids{QStringLiteral("pg_backend_pid()")};
    for (int i = 0; i < stations.size(); ++i)
        pids << QStringLiteral("?");
    return other
        .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                               "AND pid NOT IN (%1)")
                    .arg(pids.join(QStringLiteral(", "))),
                stations)
        .toInt();
}

} // namespace

class tst_WorkConnecting : public QObject {
    Q_OBJECT

public:
    // Before the program's first thread.
    static void initMain() { SilentNameServer::enter(); }

private slots:
    void init()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster: the making of a server connection");
    }
    void cleanup() { SilentNameServer::know(kServerName, false); }

    void stopWhileTheWorksConnectionIsMade_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("way");
        for (const char* step : {"name's lookup", "start-up", "first statements"})
            for (const char* way : {"Cancel", "window closed", "Exit", "window destroyed"})
                QTest::newRow(qPrintable(QStringLiteral("%1 held, %2").arg(QLatin1String(step), QLatin1String(way))))
                    << QString::fromLatin1(step) << QString::fromLatin1(way);
    }
    void stopWhileTheWorksConnectionIsMade()
    {
        QFETCH(QString, step);
        QFETCH(QString, way);
        const bool lookup = lookingUp(step);
        if (lookup && !SilentNameServer::available())
            QSKIP(qPrintable(SilentNameServer::whyNot()));
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        HangingServer server;
        QVERIFY(server.ok());
        // The station reaches its server through the proxy, and so does the
        // work's connection; none is kept from an earlier work. Looked up,
        // the name was answered for the station's connection, and is no
        // longer.
        SilentNameServer::know(kServerName, lookup);
        QVERIFY2(qotest::throughProxy(server, lookup ? kServerName : QStringLiteral("127.0.0.1")),
                 qPrintable(CnMain().errorText()));
        SilentNameServer::know(kServerName, false);
        SilentNameServer::asked(0);
        const std::unique_ptr<Connection, void (*)(Connection*)> station(&CnMain(), [](Connection* c) { c->close(); });
        work::LongWork::letKeptSessionsGo();
        std::unique_ptr<Connection> direct = db.openSecond();
        const QVariant stationPid = CnMain().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(stationPid.isValid());

        const quint64 heldBefore = server.held();
        server.hang(holding(step));
        auto w = std::make_unique<WorkWindow>();
        auto reached = std::make_shared<std::atomic_bool>(false);
        QVERIFY(
            w->start([reached](work::Progress&) { *reached = CnYear().scalar(QStringLiteral("SELECT 1")).isValid(); }));
        // The making has come to the step the proxy, or the name server,
        // holds.
        if (lookup)
            QVERIFY(SilentNameServer::asked(30000));
        else
            QTRY_VERIFY_WITH_TIMEOUT(server.held() > heldBefore, 30000);

        QElapsedTimer stopping;
        stopping.start();
        if (way == QLatin1String("Exit")) {
            work::endProgram(&w->window, false);
            QVERIFY(!w->work.running());
        } else if (way == QLatin1String("window destroyed")) {
            // (its work's thread waited for the station's wait at most)
            w.reset();
        } else {
            w->stop(way == QLatin1String("window closed"));
            w->endedCancelled(way == QLatin1String("window closed"));
        }
        const qint64 ended = stopping.elapsed();
        const bool stillHeld = lookup || server.hanging();
        server.hang(HangingServer::Hang::No);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(stillHeld, "the stop waited for the proxy to let go");
        QVERIFY2(ended < kWaitSeconds * 1000 / 2, qPrintable(QStringLiteral("ended %1 ms after the stop").arg(ended)));
        QVERIFY(!*reached);
        // The session being made has gone from the server.
        QTRY_COMPARE_WITH_TIMEOUT(otherSessions(*direct, {stationPid}), 0, 10000);
    }

    // The station's own connection made on the window's thread: the wait
    // window past the station's wait; Stop ends the making at once, with
    // the program's message. A start-up the server never answers ends at the
    // station's wait by itself, told as a server that did not answer.
    void stationConnectsWhileTheServerIsSilent_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("name's lookup held") << "name's lookup";
        QTest::newRow("start-up held") << "start-up";
        QTest::newRow("first statements held") << "first statements";
    }
    void stationConnectsWhileTheServerIsSilent()
    {
        QFETCH(QString, step);
        const bool lookup = lookingUp(step);
        if (lookup && !SilentNameServer::available())
            QSKIP(qPrintable(SilentNameServer::whyNot()));
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        constexpr int kStationWait = 2;
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kStationWait);
        HangingServer server;
        QVERIFY(server.ok());
        std::unique_ptr<Connection> direct = db.openSecond();
        ConnectionParams through = CnMain().params();
        through.host = lookup ? kServerName : QStringLiteral("127.0.0.1");
        through.port = server.port();
        CnMain().close();

        QWidget window;
        window.show();
        const bool silentStart = step == QLatin1String("start-up");
        SilentNameServer::asked(0);
        QString shown;
        qotest::ServerWaitWatch watch([&](QWidget* wait) {
            shown = qotest::serverWaitText(wait);
            return silentStart || qotest::pressServerWaitStop(wait);
        });
        server.hang(holding(step));
        QElapsedTimer clock;
        clock.start();
        const bool opened = CnMain().open(through);
        const qint64 ended = clock.elapsed();
        const bool stillHeld = lookup || server.hanging();
        server.hang(HangingServer::Hang::No);
        QVERIFY(!opened);
        QVERIFY2(stillHeld, "the making waited for the proxy to let go");
        if (lookup)
            QVERIFY2(SilentNameServer::asked(0), "the name was not looked up");
        QVERIFY2(ended < (kStationWait + 5) * 1000, qPrintable(QString::number(ended)));
        const QString said = CnMain().errorText();
        if (silentStart) {
            QVERIFY2(said.contains(QStringLiteral(" did not answer within 2 seconds")), qPrintable(said));
        } else {
            QVERIFY2(shown.contains(QStringLiteral("connecting to the server")), qPrintable(shown));
            QVERIFY2(said.startsWith(QStringLiteral("The server had not answered for")), qPrintable(said));
        }
        QVERIFY(!qotest::serverWaitWindow());
        QTRY_COMPARE_WITH_TIMEOUT(otherSessions(*direct, {}), 0, 10000);
        // The server (and its name) answering, the same station connects
        // (with a busy machine's time: how long the making takes is not what
        // is looked at here).
        SilentNameServer::know(kServerName, true);
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 30);
        QVERIFY2(CnMain().open(through), qPrintable(CnMain().errorText()));
        CnMain().close();
    }
};

QTEST_MAIN(tst_WorkConnecting)
#include "tst_work_connecting.moc"
