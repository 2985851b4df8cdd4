// A report's Detail that ends while another window's save waits on the
// station's connection, on both engines: on SQLite the challan window's
// Save waits for the data file another station holds, on PostgreSQL for the
// station's own server process, stopped. The Detail, let go while the wait
// window shows, puts its rows in the grid with the report's saved column
// design (read by its work on a connection of its own) and tells nothing;
// a report without a design yet gets its first at once, kept once the
// save's wait has ended. The save then goes through once.
#include "HoldWork.h"
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/Connection.h"
#include "platform/SettingWrites.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportDetail.h"
#include "reports/framework/ReportWindow.h"
#include "tst_station_fixture.h"

#include <QProgressBar>
#include <QTest>

#include <memory>
#include <optional>

using qotest::ChallanStation;
using qotest::WindowDriver;

namespace {

constexpr int kWaitSeconds = 1; // the station's server wait in these tests

int designRows(Connection& c)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign WHERE Report = 'rptChlnRegDetail'")).toInt();
}

// The register's Detail has ended: its bar gone, the challan in its grid.
bool detailShown(reports::ReportWindow* w)
{
    const Grid* g = w->grid();
    return !w->findChild<QProgressBar*>(QStringLiteral("pb"))->isVisible() && g->rows() > g->fixedRows();
}

} // namespace

class TestEndingWhileWaiting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerReportWindows(); }

    void detailEndsWhileASaveWaits_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("designSaved");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, its design saved", name) << int(engine) << true;
            QTest::addRow("%s, its first design", name) << int(engine) << false;
        }
    }
    void detailEndsWhileASaveWaits()
    {
        QFETCH(int, engine);
        QFETCH(bool, designSaved);
        qotest::TestDb db(static_cast<qotest::Engine>(engine));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::prepareStation(kWaitSeconds));
        const bool pg = CnYear().dialect().isPg();
        if (pg)
            QVERIFY(CnYear().reopen()); // with the station's server wait
        qotest::PastRow past{1, QStringLiteral("000001"), QDate(2024, 5, 2)};
        past.yearId = ls().YearCode;
        past.passNo = QStringLiteral("7"); // the register lists passes numbered
        QVERIFY(qotest::insertPast(past));
        std::unique_ptr<Connection> other = db.openSecond();
        ChallanStation s;
        QVERIFY2(qotest::typeChallan(s.d, s.ui, "30150"), qPrintable(s.ui.messages().join('|')));

        std::unique_ptr<reports::ReportWindow> report(
            qobject_cast<reports::ReportWindow*>(WindowRegistry::create(QStringLiteral("rptChlnRegDetail"), nullptr)));
        QVERIFY(report);
        WindowDriver rd(report.get());
        QVERIFY(rd.show());
        QVERIFY(rd.set("txtFDate", QStringLiteral("01052024")) && rd.set("txtTDate", QStringLiteral("31052024")));
        const QString firstCaption = report->grid()->textMatrix(0, 1);
        if (designSaved) {
            QVERIFY(rd.press("cmdDetail")); // its first design kept
            QVERIFY(other->exec(QStringLiteral("UPDATE tbReportDesign SET Field = 'Challan No' "
                                               "WHERE Report = 'rptChlnRegDetail' AND srno = 1")));
        }
        QCOMPARE(designRows(*other) > 0, designSaved);
        s.ui.clear();

        qotest::HeldWorks held([](const QString& step, qint64) { return step == reports::detailStep(); });
        QVERIFY(rd.begin("cmdDetail"));
        QVERIFY(held.held(1));

        // The station's connection held by the challan's Save.
        std::optional<qotest::StoppedServerProcess> silent;
        if (pg)
            silent.emplace(CnYear().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        else
            QVERIFY(other->BeginTrans());
        bool letGo = false, shownUnder = false;
        QString captionUnder;
        int putOffUnder = -1;
        qotest::ServerWaitWatch watch([&](QWidget*) {
            if (!std::exchange(letGo, true)) {
                held.letGo(0);
                return false;
            }
            if (!detailShown(report.get()))
                return false;
            shownUnder = true;
            captionUnder = report->grid()->textMatrix(0, 1);
            putOffUnder = platform::settingWritesPutOff();
            if (pg)
                silent.reset();
            else
                other->RollbackTrans();
            return true;
        });
        QVERIFY(s.d.press("cmdSave"));
        QVERIFY2(shownUnder, "the Detail did not end while the save waited");
        QCOMPARE(captionUnder, designSaved ? QStringLiteral("Challan No") : firstCaption);
        QCOMPARE(putOffUnder, designSaved ? 0 : 1);
        QVERIFY2(s.ui.messages().isEmpty(), qPrintable(s.ui.messages().join('|')));
        QCOMPARE(s.w->Mode, int(EntryWindow::Browse));
        QCOMPARE(qotest::challansOf(*other, 30150), 1);
        QTRY_VERIFY(designRows(*other) > 0);
        QCOMPARE(platform::settingWritesPutOff(), 0);
    }
};

QTEST_MAIN(TestEndingWhileWaiting)
#include "tst_ending_while_waiting.moc"
