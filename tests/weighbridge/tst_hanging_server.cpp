// A database server that stops answering without closing the connection
// (a proxy between the station and the test server holds everything): the
// challan window's Save fails after the station's server wait as on a lost
// server, keeps the typed challan, and once the server is back says how to
// connect again; Start Connection then lets the same challan be saved. A
// statement that is only slow on a server that answers runs to its end.
#include "DelayProxy.h"
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/mainwindow/frmMain.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QAction>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using qotest::WindowDriver;

namespace {

constexpr int kWaitSeconds = 2; // the station's server wait in these tests

// Stands between the station and the test server; hangs when told. Should
// the station itself hang with it, the proxy answers again after a minute,
// so that the test fails rather than waits out its time limit.
class HangingServer {
public:
    HangingServer() : m_proxy(qotest::pgParams(QString()).host, qotest::pgParams(QString()).port)
    {
        m_ok = m_proxy.start();
        m_guard = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_done) {
                if (m_hanging && m_wake.wait_for(lock, std::chrono::minutes(1)) == std::cv_status::timeout
                    && m_hanging) {
                    m_proxy.setHanging(false);
                    m_hanging = false;
                } else if (!m_hanging) {
                    m_wake.wait(lock);
                }
            }
        });
    }
    ~HangingServer()
    {
        hang(false);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_guard.join();
    }
    bool ok() const { return m_ok; }
    int port() const { return m_proxy.port(); }
    void hang(bool hanging)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_hanging = hanging;
            m_proxy.setHanging(hanging);
        }
        m_wake.notify_all();
    }

private:
    bench::DelayProxy m_proxy;
    bool m_ok = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_hanging = false;
    bool m_done = false;
    std::thread m_guard;
};

std::unique_ptr<frmChallanEntryTerminal> openChallanWindow()
{
    auto w = std::make_unique<frmChallanEntryTerminal>();
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    w->load();
    return w;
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
        QVERIFY(qotest::seedMasters());
        QTemporaryDir none;
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        AppEnv::forceInternet(true);
        HangingServer server;
        QVERIFY(server.ok());
        // The station reaches its server through the proxy (CnYear is CnMain).
        ConnectionParams through = CnMain().params();
        through.host = QStringLiteral("127.0.0.1");
        through.port = server.port();
        QVERIFY2(CnMain().open(through), qPrintable(CnMain().errorText()));
        // Closed before the proxy goes, whatever the test's end.
        const std::unique_ptr<Connection, void (*)(Connection*)> station(&CnMain(), [](Connection* c) { c->close(); });
        std::unique_ptr<Connection> direct = db.openSecond();
        QVERIFY(direct->isOpen());

        Ui::ScriptedUi ui;
        frmMain main;
        main.quitOnExit = false;
        main.showMaximized();
        auto w = openChallanWindow();
        WindowDriver d(w.get());
        QVERIFY(d.press("cmdAdd"));
        QVERIFY(d.enter("cmbPlant", "OWN PLANT"));
        QVERIFY(d.set("txtDate", "15-06-2024"));
        qotest::chooseTruck(ui, w.get(), "GJ05ZZ0001");
        QVERIFY(d.set("cmbPcode", "SHREE BUILDERS"));
        QVERIFY(d.set("cmbIcode", "20 MM"));
        QVERIFY(d.set("txtGWT", "30120"));
        QVERIFY(d.set("txtTWT", "9000"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        ui.clear();

        server.hang(true);
        QVERIFY(d.press("cmdSave"));
        QVERIFY2(ui.shown().size() == 1, qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.last()->title == QStringLiteral("Stop !!!"), qPrintable(ui.last()->text));
        QVERIFY2(ui.last()->text.startsWith(QStringLiteral("The server did not answer within 2 seconds")),
                 qPrintable(ui.last()->text));
        // The typed challan stays in the window, unsaved.
        QCOMPARE(w->Mode, int(EntryWindow::Adding));
        QCOMPARE(d.read("txtGWT"), QStringLiteral("30120"));
        QCOMPARE(d.read("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
        QCOMPARE(direct->scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass")).toInt(), 0);

        // The server answers again: the window says how to connect again.
        server.hang(false);
        ui.clear();
        QVERIFY(d.press("cmdSave"));
        QVERIFY2(ui.shown().size() == 1, qPrintable(ui.messages().join('|')));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QVERIFY2(ui.last()->text.contains(QStringLiteral("Start Connection")), qPrintable(ui.last()->text));
        QCOMPARE(w->Mode, int(EntryWindow::Adding));

        // Start Connection from the main window's menu bar, then Save.
        ui.clear();
        QAction* start = main.findChild<QAction*>(QStringLiteral("frmMainMenu_7"));
        QVERIFY(start);
        QCOMPARE(start->text(), QStringLiteral("Start Connection"));
        QVERIFY(qotest::showActive(&main));
        QTest::mouseClick(main.menuBar(), Qt::LeftButton, {}, main.menuBar()->actionGeometry(start).center());
        QCOMPARE(ui.messages(), QStringList{"Server Contact"});
        ui.clear();
        QVERIFY(d.press("cmdSave"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(w->Mode, int(EntryWindow::Browse));
        QCOMPARE(direct->scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE GrossWeight = 30120")).toInt(),
                 1);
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
