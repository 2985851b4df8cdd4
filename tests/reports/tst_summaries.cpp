// The cross-table summaries built from the May fixture on both engines:
// passes by date and truck (tons and trips), challans by date and material
// under each quantity option, and by party and material with amounts and
// trips; the windows opened from the menu and driven as the user does.
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/WindowRegistry.h"
#include "core/work/KeptSessions.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportRender.h"
#include "reports/framework/ReportWindow.h"
#include "reports/summaries/SummaryReports.h"
#include "shell/mainwindow/frmMain.h"
#include "tst_reports_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace reports;

namespace {

// Materials get short names and an order (DUST before 20 MM); challans get
// amounts (pass tons x 100, differences x 50); three more inward passes.
bool seedSummaries()
{
    Connection& y = CnYear();
    bool ok = qotest::seedReports() && y.exec("UPDATE ItemMaster SET ShortName = '20MM', OrderNo = 2 WHERE Id = 21")
              && y.exec("UPDATE ItemMaster SET ShortName = 'DUST', OrderNo = 1 WHERE Id = 22")
              && y.exec("UPDATE RoyaltyPass SET Amount = PassTon * 100, WAmount = DifferenceTon * 50");
    const QDate d1(2024, 5, 1), d2(2024, 5, 2);
    qotest::Weighing a{11, d1, QStringLiteral("00301"), 12, 21, 5.0, 5.0, 0.0, QStringLiteral("ROYL")};
    qotest::Weighing b{12, d2, QStringLiteral("00302"), 11, 21, 7.0, 7.0, 0.0, QStringLiteral("ROYL")};
    qotest::Weighing c{13, d2.addDays(1), QStringLiteral("00303"), 11, 21, 0.0, 0.0, 0.0, QStringLiteral("ROYL")};
    b.truck = c.truck = QStringLiteral("GJ05ZZ0001");
    for (qotest::Weighing* w : {&a, &b, &c}) {
        w->mine = 31;
        ok = ok && qotest::insertWeighing(y, *w);
    }
    return ok;
}

ReportRun mayRun(int option = 0)
{
    ReportRun r;
    r.cn = &CnYear();
    r.from = QDate(2024, 5, 1);
    r.to = QDate(2024, 5, 31);
    r.options.insert(QStringLiteral("fraDiff"), option);
    r.options.insert(QStringLiteral("fraShow"), option);
    return r;
}

// The caption row, then each row as its marker and non-empty texts.
QStringList shape(const GridModel& m)
{
    QStringList out{m.rowTexts(0).join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char('/'))};
    for (int r = m.fixedRows(); r < m.rows(); ++r) {
        QStringList texts{m.cellData(r, 0).toString()};
        for (const QString& t : m.rowTexts(r))
            if (!t.isEmpty())
                texts << t;
        out << texts.join(QLatin1Char('|'));
    }
    return out;
}

QStringList built(bool (*build)(const ReportRun&, ReportTable&, QString*), const ReportRun& run)
{
    ReportTable t;
    QString error;
    if (!build(run, t, &error))
        return {error};
    GridModel m;
    renderTable(t, m);
    return shape(m);
}

void engineRows(const char* name, const std::function<void(QTestData&)>& fill)
{
    for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
        if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
            continue;
        QTestData& row = QTest::newRow(qPrintable(qotest::engineName(e) + QStringLiteral(": ") + QLatin1String(name)));
        row << int(e);
        fill(row);
    }
}

// A site with the summaries' weighings and the main window on the screen.
struct SiteOnScreen {
    qotest::TestDb db;
    Ui::ScriptedUi ui;
    frmMain main;
    explicit SiteOnScreen(qotest::Engine engine = qotest::Engine::SQLite) : db(engine) { main.quitOnExit = false; }
    bool ready() { return db.ok() && seedSummaries() && qotest::showActive(&main); }
};

// The party and material summary opened from its menu item.
ReportWindow* openPartySummary(frmMain& main)
{
    main.findChild<QAction*>(QStringLiteral("mnuMMenu_0"))->trigger();
    auto* area = main.findChild<QMdiArea*>(QStringLiteral("MDIForm"));
    if (area->subWindowList().size() != 1)
        return nullptr;
    auto* w = qobject_cast<ReportWindow*>(area->subWindowList().first()->widget());
    return w && w->objectName() == QLatin1String("rptPartyAndItemWiseSummary") ? w : nullptr;
}

// May typed into the period boxes as a clerk types it, then Detail pressed.
void typeMayAndDetail(ReportWindow* w)
{
    const std::pair<const char*, const char*> period[] = {{"txtFDate", "01052024"}, {"txtTDate", "31052024"}};
    for (const auto& [box, day] : period) {
        auto* e = w->findChild<QLineEdit*>(QLatin1String(box));
        qotest::WindowDriver::mouseClick(e, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), e);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(day));
    }
    qotest::WindowDriver::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdDetail")), Qt::LeftButton);
}

} // namespace

class tst_summaries : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportWindows();
        AppEnv::forceInternet(true);
    }
    void cleanup()
    {
        ls().SuperSupervisorMode = false;
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    // A column per truck of the period (split before its last four
    // characters), a row per date with tons; a pass without tons counts
    // nowhere, also among the trips.
    void dateVehiclePurchase_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        const QString head = QStringLiteral("Entry/Date|GJ01AB/1234|GJ05ZZ/0001|Total ");
        engineRows("tons", [&](QTestData& r) {
            r << 0 << QStringList{head, "|01-05-2024|20.000|20.000", "|02-05-2024|7.000|7.000",
                                  "Line|Total |20.000|7.000|27.000", ""};
        });
        engineRows("trips", [&](QTestData& r) {
            r << 1 << QStringList{head, "|01-05-2024|2|2", "|02-05-2024|1|1", "Line|Total |2|1|3", ""};
        });
    }
    void dateVehiclePurchase()
    {
        QO_ENGINE_DB(db);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        QVERIFY(seedSummaries());
        QCOMPARE(built(buildDateVehiclePurchase, mayRun(option)), rows);
        // A mines or a party narrows the columns and the cells alike.
        ReportRun run = mayRun(option);
        run.keys.insert(QStringLiteral("cmbPcode"), 11);
        QCOMPARE(built(buildDateVehiclePurchase, run).first(), QStringLiteral("Entry/Date|GJ05ZZ/0001|Total "));
        run.keys.insert(QStringLiteral("cmbMcode"), 32);
        QCOMPARE(built(buildDateVehiclePurchase, run), (QStringList{"Entry/Date|Total ", "Line|Total ", ""}));
    }

    void truckHeadings()
    {
        QCOMPARE(truckHeading(QStringLiteral("GJ01AB1234")), QStringLiteral("GJ01AB\n1234"));
        QCOMPARE(truckHeading(QStringLiteral("1234")), QStringLiteral("1234"));
        QCOMPARE(truckHeading(QStringLiteral("X12345")), QStringLiteral("X1\n2345"));
    }

    // Materials in their order; a date's tons and trips; under "Diff.Ton" a
    // material whose differences sum below 0 shows that sum in the total
    // row, which is the sum of the cells above it.
    void dateItemSales_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        engineRows("pass tons", [](QTestData& r) {
            r << 0 << QStringList{"Date|DUST|20MM|Total |Trips", "|01-05-2024|12.000|9.500|21.500|2",
                                  "|02-05-2024|3.000|3.000|3", "|03-05-2024|7.000|7.000|1", "|05-05-2024|11.000|11.000|1",
                                  "Line|Total |23.000|19.500|42.500|7", ""};
        });
        engineRows("differences", [](QTestData& r) {
            r << 1 << QStringList{"Date|DUST|20MM|Total |Trips", "|01-05-2024|0.500|0.500|1", "|02-05-2024|13.000|13.000|3",
                                  "|03-05-2024|6.000|6.000|1", "|05-05-2024|-7.000|-7.000|1",
                                  "Line|Total |-1.000|13.500|12.500|6", ""};
        });
        engineRows("net tons", [](QTestData& r) {
            r << 2 << QStringList{"Date|DUST|20MM|Total |Trips", "|01-05-2024|12.000|10.000|22.000|2",
                                  "|02-05-2024|16.000|16.000|3", "|03-05-2024|6.000|7.000|13.000|2",
                                  "|05-05-2024|4.000|4.000|1", "Line|Total |22.000|33.000|55.000|8", ""};
        });
    }
    void dateItemSales()
    {
        QO_ENGINE_DB(db);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        QVERIFY(seedSummaries());
        qotest::Weighing w{14, QDate(2024, 5, 5), QStringLiteral("00140"), 12, 22, 4.0, 11.0, -7.0};
        QVERIFY(qotest::insertWeighing(CnYear(), w));
        QCOMPARE(built(buildDateItemSales, mayRun(option)), rows);
    }

    // Per party its tons by material, its tons, amount and trips. A party's
    // trips and amount of a material count every challan of the two in the
    // period, also those without the tons summed; a material whose tons sum
    // to 0 for the party adds nothing. By hand, pass tons: SHREE BUILDERS'
    // 20 MM is challans 1 (9.5), 3 (none), 6 (7) and 8 (3, another year's
    // code in the period): 4 trips; its DUST challan 5 has no pass tons and
    // adds nothing; RAM TRADERS' DUST is challans 2 (12) and 10 (none): 2
    // trips. Differences: SHREE's 20 MM 0.5 + 8 over the same 4 challans
    // and its DUST 6; RAM's 20 MM 5. The last party stands between rules.
    void partyItemSummary_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        const QString head = QStringLiteral("Party Name|DUST|20MM|Total Qty|Sales Amount|Toral Trips");
        engineRows("pass tons", [&](QTestData& r) {
            r << 0 << QStringList{head, "|RAM TRADERS|12.000|12.000|1200.00|2", "Line|SHREE BUILDERS|19.500|19.500|1950.00|4",
                                  "Line|Total |12.000|19.500|31.500|3150.00|6", ""};
        });
        engineRows("differences", [&](QTestData& r) {
            r << 1 << QStringList{head, "|RAM TRADERS|5.000|5.000|250.00|1",
                                  "Line|SHREE BUILDERS|6.000|8.500|14.500|725.00|5",
                                  "Line|Total |6.000|13.500|19.500|975.00|6", ""};
        });
        engineRows("net tons", [&](QTestData& r) {
            r << 2 << QStringList{head, "|RAM TRADERS|12.000|5.000|17.000|1450.00|3",
                                  "Line|SHREE BUILDERS|6.000|28.000|34.000|2675.00|5",
                                  "Line|Total |18.000|33.000|51.000|4125.00|8", ""};
        });
    }
    void partyItemSummary()
    {
        QO_ENGINE_DB(db);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        QVERIFY(seedSummaries());
        QCOMPARE(built(buildPartyItemSummary, mayRun(option)), rows);
    }

    // Under "Diff.Ton" a material has a column once any challan of it has
    // differences above 0; its cells before that challan (an earlier date,
    // a party named earlier) still count. RAM TRADERS' DUST of 1 May sums to
    // -2 (challans 2 and 15), the column earned by SHREE BUILDERS' challan 5
    // of 3 May. A material the materials lack (29, challan 16) is a column
    // without a heading, first as every list puts what has no order number,
    // on both engines.
    void materialColumnsOfThePeriod_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("parties");
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const auto cols = [](const QString& unlisted, const QString& dust, const QString& mm) {
                return unlisted + dust + mm;
            };
            QTest::newRow(qPrintable(qotest::engineName(e)))
                << int(e)
                << QStringList{"Date" + cols("|", "|DUST", "|20MM") + "|Total |Trips",
                               "|01-05-2024|-2.000|0.500|-1.500|3",
                               "|02-05-2024|13.000|13.000|3",
                               "|03-05-2024|6.000|6.000|1",
                               "|04-05-2024|1.000|1.000|1",
                               "Line|Total " + cols("|1.000", "|4.000", "|13.500") + "|18.500|8",
                               ""}
                << QStringList{"Party Name" + cols("|", "|DUST", "|20MM") + "|Total Qty|Sales Amount|Toral Trips",
                               "|RAM TRADERS|-2.000|5.000|3.000|250.00|4",
                               "Line|SHREE BUILDERS" + cols("|1.000", "|6.000", "|8.500") + "|15.500|725.00|6",
                               "Line|Total " + cols("|1.000", "|4.000", "|13.500") + "|18.500|975.00|10",
                               ""};
        }
    }
    void materialColumnsOfThePeriod()
    {
        QO_ENGINE_DB(db);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, parties);
        QVERIFY(seedSummaries());
        const QDate d1(2024, 5, 1), d4(2024, 5, 4);
        for (const qotest::Weighing& w : {qotest::Weighing{15, d1, QStringLiteral("00141"), 12, 22, 2.0, 4.0, -2.0},
                                          qotest::Weighing{16, d4, QStringLiteral("00142"), 11, 29, 3.0, 2.0, 1.0}})
            QVERIFY(qotest::insertWeighing(CnYear(), w));
        QCOMPARE(built(buildDateItemSales, mayRun(1)), dates);
        QCOMPARE(built(buildPartyItemSummary, mayRun(1)), parties);
    }

    // The menu opens the window; in supervisor mode the user picks "Net Ton",
    // types the period and presses Detail: the columns come from the data,
    // the total row is ruled and coloured, the trailing columns shaded, the
    // grid in Arial 10.
    void windowFromTheMenu()
    {
        SiteOnScreen site;
        QVERIFY2(site.ready(), qPrintable(site.db.error()));
        Ui::ScriptedUi& ui = site.ui;
        ls().SuperSupervisorMode = true;
        ReportWindow* w = openPartySummary(site.main);
        QVERIFY(w);
        auto* net = w->findChild<QRadioButton*>(QStringLiteral("optNet"));
        QVERIFY(net && net->isVisible());
        qotest::WindowDriver::mouseClick(net, Qt::LeftButton, {}, QPoint(4, net->height() / 2));
        QVERIFY(net->isChecked());
        typeMayAndDetail(w);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const GridModel& m = *w->grid()->gridModel();
        QCOMPARE(shape(m).mid(0, 4), (QStringList{"Party Name|DUST|20MM|Total Qty|Sales Amount|Toral Trips",
                                                  "|RAM TRADERS|12.000|5.000|17.000|1450.00|3",
                                                  "Line|SHREE BUILDERS|6.000|28.000|34.000|2675.00|5",
                                                  "Line|Total |18.000|33.000|51.000|4125.00|8"}));
        int rule = 0;
        QCOMPARE(m.rowRule(2, &rule), QColor(0, 0, 255)); // under the last party
        QCOMPARE(rule, 2);
        QVERIFY(!m.rowRule(1).isValid());
        QCOMPARE(w->grid()->font().family(), QStringLiteral("Arial"));
        QCOMPARE(w->grid()->font().pointSizeF(), 10.0);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblHead"))->text(),
                 QStringLiteral("Party Sales Summary from 01-05-2024 to 31-05-2024"));
        QCOMPARE(m.foreColor(3, 1), QColor(255, 0, 0));
        QCOMPARE(m.backColor(1, 3), QColor(192, 255, 192));
        QCOMPARE(m.foreColor(1, 5), QColor(255, 0, 0));
        QVERIFY(m.bold(3, 4));
        QVERIFY(!w->grid()->colHidden(5));
    }

    // Detail pressed again reads on the server session the first Detail
    // left, not on a new one each time; a session the server ended
    // meanwhile is not used: the next Detail shows its rows on a new one.
    // A kept session ends by itself once it has been kept its time unused.
    void detailAgainOnItsServerSession()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        SiteOnScreen site(qotest::Engine::PostgreSQL);
        QVERIFY2(site.ready(), qPrintable(site.db.error()));
        ReportWindow* w = openPartySummary(site.main);
        QVERIFY(w);
        std::unique_ptr<Connection> direct = site.db.openSecond();
        const QVariant stationPid = CnYear().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(stationPid.isValid());
        // The other sessions on the station's database: its works'.
        const auto worksSessions = [&] { return qotest::worksSessions(*direct, stationPid); };
        typeMayAndDetail(w);
        QVERIFY2(site.ui.messages().isEmpty(), qPrintable(site.ui.messages().join('\n')));
        const QStringList rows = shape(*w->grid()->gridModel());
        QVERIFY2(rows.value(3).startsWith(QStringLiteral("Line|Total |")), qPrintable(rows.join('\n')));
        const QStringList kept = worksSessions();
        QVERIFY(!kept.isEmpty());
        const auto noneOf = [](const QStringList& pids, const QStringList& these) {
            return std::none_of(pids.cbegin(), pids.cend(), [&](const QString& p) { return these.contains(p); });
        };

        qotest::WindowDriver::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdDetail")), Qt::LeftButton);
        QVERIFY2(site.ui.messages().isEmpty(), qPrintable(site.ui.messages().join('\n')));
        QCOMPARE(shape(*w->grid()->gridModel()), rows);
        for (const QString& pid : worksSessions())
            QVERIFY2(kept.contains(pid), "the Detail made a new server session");

        for (const QString& pid : kept)
            direct->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.toInt()});
        QTRY_VERIFY(noneOf(worksSessions(), kept));
        qotest::WindowDriver::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdDetail")), Qt::LeftButton);
        QVERIFY2(site.ui.messages().isEmpty(), qPrintable(site.ui.messages().join('\n')));
        QCOMPARE(shape(*w->grid()->gridModel()), rows);
        const QStringList again = worksSessions();
        QVERIFY(!again.isEmpty());
        QVERIFY(noneOf(again, kept));

        // Kept a moment only from now on: the session's time is up, and it
        // ends by itself, no other work begun or ended.
        work::keepSetsFor(100);
        const auto keptAsBefore = qScopeGuard([] { work::keepSetsFor(0); });
        QTRY_VERIFY(worksSessions().isEmpty());
    }

    // A setting of the stations' server sessions changed in Registry.ini
    // (the bound of a session idle inside a transaction): the next Detail
    // reads on a new session that has it, and the one after on the same.
    void changedSessionSettingMeansANewSession()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        SiteOnScreen site(qotest::Engine::PostgreSQL);
        QVERIFY2(site.ready(), qPrintable(site.db.error()));
        ReportWindow* w = openPartySummary(site.main);
        QVERIFY(w);
        // Each Detail's session, and its bound, as the work begins.
        QStringList seen;
        work::LongWork::setConnectionObserver([&seen](Connection& c) {
            seen << c.scalar(QStringLiteral("SELECT pg_backend_pid() || ' ' || "
                                            "current_setting('idle_in_transaction_session_timeout')"))
                        .toString();
        });
        const auto noObserver = qScopeGuard([] { work::LongWork::setConnectionObserver({}); });
        auto* detail = w->findChild<QPushButton*>(QStringLiteral("cmdDetail"));
        typeMayAndDetail(w);
        AppEnv::registry()->setValue(QStringLiteral("Server/IdleInTransactionTimeout"), 45);
        qotest::WindowDriver::mouseClick(detail, Qt::LeftButton);
        qotest::WindowDriver::mouseClick(detail, Qt::LeftButton);
        QVERIFY2(site.ui.messages().isEmpty(), qPrintable(site.ui.messages().join('\n')));
        QCOMPARE(seen.size(), 3);
        const auto pid = [&](int i) { return seen[i].section(QLatin1Char(' '), 0, 0); };
        QVERIFY2(seen[0].endsWith(QStringLiteral(" 1min")), qPrintable(seen[0]));
        QVERIFY2(seen[1].endsWith(QStringLiteral(" 45s")), qPrintable(seen[1]));
        QVERIFY(pid(1) != pid(0));
        QCOMPARE(seen[2], seen[1]);
    }

    // A clerk (no supervisor mode, no quantity options) gets the pass tons:
    // the trips count the challans of a material without pass tons too, and
    // another year's challan dated in the period.
    void clerkSeesEveryTrip()
    {
        SiteOnScreen site;
        QVERIFY2(site.ready(), qPrintable(site.db.error()));
        Ui::ScriptedUi& ui = site.ui;
        ReportWindow* w = openPartySummary(site.main);
        QVERIFY(w);
        const auto* pass = w->findChild<QRadioButton*>(QStringLiteral("optRp"));
        QVERIFY(pass && !pass->isVisible());
        typeMayAndDetail(w);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(shape(*w->grid()->gridModel()).mid(1, 3),
                 (QStringList{"|RAM TRADERS|12.000|12.000|1200.00|2", "Line|SHREE BUILDERS|19.500|19.500|1950.00|4",
                              "Line|Total |12.000|19.500|31.500|3150.00|6"}));
    }
};

QTEST_MAIN(tst_summaries)
#include "tst_summaries.moc"
