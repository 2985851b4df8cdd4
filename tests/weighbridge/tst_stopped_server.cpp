// The site's database server stopped at once (its immediate shutdown: the
// sessions told and closed, new connections refused) while a station
// works, on a cluster of the test's own. Start Connection pressed too early
// says the server is not available and why, and the program goes on with
// every window as it was: the challan typed in Add mode stays typed, and
// once the server answers Start Connection connects and Save saves it
// once. The station's session learns the server's reason, and the work of
// a window that opens a connection of its own (a report's Detail, a record
// list, a long work) tells the refused connection in the program's words
// with the next step, never the driver's.
#include "OwnServer.h"
#include "TestDb.h"
#include "billing/windows/frmReProcessSales.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "masters/lists/ListWindows.h"
#include "masters/lists/frmView.h"
#include "platform/Connection.h"
#include "report_output/ReportOutputWindows.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"
#include "tst_station_fixture.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using qotest::ChallanStation;
using qotest::WindowDriver;

namespace {

constexpr int kWaitSeconds = 2; // the station's server wait in these tests

// The program was asked to end: an event loop begun now returns at once.
bool programEnding()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    return probe.exec() != 1;
}

// What a station is told of a new connection the stopped server refuses.
QString refusedText(int port)
{
    return QStringLiteral("The database server (127.0.0.1, port %1) cannot be reached: it is stopped, or the "
                          "network to it is down.\r\nTry again once the server answers.")
        .arg(port);
}

} // namespace

class TestStoppedServer : public QObject {
    Q_OBJECT

    std::unique_ptr<qotest::OwnServer> m_server;

private slots:
    void initTestCase()
    {
        if (!qotest::OwnServer::available())
            QSKIP("no PostgreSQL server programs: the test stops a server of its own");
        m_server = std::make_unique<qotest::OwnServer>();
        QVERIFY2(m_server->ok(), qPrintable(m_server->error()));
        registerListWindows();
        registerReportOutputWindows();
        registerReportWindows();
    }
    void cleanupTestCase() { m_server.reset(); }
    void init()
    {
        if (m_server)
            QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    }

    // Start Connection while the server is still down: the message, then
    // every window as it was, the program going on; pressed again once the
    // server answers, it connects, and the typed challan is saved once.
    void startConnectionWhileTheServerIsDown()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::prepareStation(kWaitSeconds));
        ChallanStation s;
        s.main.quitOnExit = true; // as in the program
        QVERIFY2(qotest::typeChallan(s.d, s.ui, "30210"), qPrintable(s.ui.messages().join('|')));
        QVERIFY(m_server->stop());

        const QString told = QStringLiteral("Server Not Abaliable Please Contact Server Provider...\r\n")
                             + refusedText(m_server->port());
        for (int press = 1; press <= 2; ++press) {
            s.ui.clear();
            QVERIFY(qotest::startConnection(s.main));
            QCOMPARE(s.ui.messages(), QStringList{told});
            QVERIFY(!programEnding());
            QVERIFY(s.main.isVisible() && s.w->isVisible());
            QCOMPARE(s.w->Mode, int(EntryWindow::Adding));
            QCOMPARE(s.d.read("txtGWT"), QStringLiteral("30210"));
        }
        QVERIFY(!ls().IsOnline);

        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        std::unique_ptr<Connection> direct = db.openSecond();
        QVERIFY2(direct->isOpen(), qPrintable(direct->errorText()));
        qotest::keptUnsaved(s, *direct, 30210);
        qotest::connectAgainAndSave(s, *direct, 30210);
        QVERIFY(ls().IsOnline);
    }

    // The server stopped under open windows: the station's session tells
    // the server's reason; a report's Detail, a record list and a long work
    // each open a connection of their own, which the server refuses, and
    // each tells it in the program's words.
    void ownConnectionsRefused()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::prepareStation(kWaitSeconds));
        qotest::PastRow past{1, QStringLiteral("000001"), QDate(2024, 5, 2)};
        past.yearId = ls().YearCode;
        QVERIFY(qotest::insertPast(past));
        ChallanStation s; // browsing the year's challan: View lists them
        auto report = std::unique_ptr<reports::ReportWindow>(qobject_cast<reports::ReportWindow*>(
            WindowRegistry::create(QStringLiteral("rptSalesTaxRegisterGST"), nullptr)));
        QVERIFY(report);
        frmReProcessSales run;
        WindowDriver runDriver(&run);
        QVERIFY(m_server->stop());

        QVERIFY(!CnYear().exec(QStringLiteral("SELECT 1")));
        QCOMPARE(CnYear().errorText(), QStringLiteral("The connection to the server is lost: the server was stopped or "
                                                      "restarted, or its administrator ended this station's session."
                                                      "\r\nUse Start Connection to connect to the server again."));
        const QString refused = refusedText(m_server->port());

        // The report's Detail.
        s.ui.clear();
        WindowDriver detail(report.get());
        QVERIFY(detail.show());
        QVERIFY(detail.set("txtFDate", "01052024") && detail.set("txtTDate", "31052024"));
        QVERIFY(detail.press("cmdDetail"));
        QCOMPARE(s.ui.messages(), QStringList{QStringLiteral("The report could not be made.\n") + refused});

        // The challan list of the View button.
        s.ui.clear();
        bool listed = false;
        s.ui.onModal([&](QWidget* m) {
            listed = qobject_cast<frmView*>(m) != nullptr;
            [&] {
                QVERIFY(qotest::showActive(m));
                QTRY_VERIFY(!s.ui.messages().isEmpty());
            }();
            return 0;
        });
        QVERIFY(qotest::showActive(s.w.get()));
        QVERIFY(WindowDriver::click(s.w->cmdView));
        QVERIFY(listed);
        QCOMPARE(s.ui.messages(), QStringList{QStringLiteral("Error Running Query and Error is 08001\n") + refused});
        QCOMPARE(s.ui.last()->title, QStringLiteral("Error Running Query"));

        // A long work's connections.
        s.ui.clear();
        QVERIFY(runDriver.show());
        QVERIFY(runDriver.set("txtFDate", "01-05-2024") && runDriver.set("txtTDate", "31-05-2024"));
        QVERIFY(runDriver.press("cmdOk"));
        QCOMPARE(s.ui.messages(), QStringList{refused});
        QCOMPARE(s.ui.last()->title, QStringLiteral("Stop !!!"));
    }
};

QTEST_MAIN(TestStoppedServer)
#include "tst_stopped_server.moc"
