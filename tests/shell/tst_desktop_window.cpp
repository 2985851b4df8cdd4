// The dashboard: its three summaries of the ROYL sales of a period, the date
// checks, the activation, the print buttons and the per-company rights.
#include "ListReadFailure.h"
#include "StandIns.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridModel.h"
#include "shell/dashboard/DeskTopReports.h"
#include "shell/dashboard/RuledGrid.h"
#include "shell/dashboard/frmDeskTop.h"
#include "shell/utility/CompanyRights.h"

#include <QDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QTest>

using desktop::GridRule;
using qotest::WindowDriver;

namespace {
// The period most tests read. seed() puts its passes inside it, except one of 2 June that must
// stay out.
const QDate kFrom(2024, 5, 1);
const QDate kTo(2024, 5, 31);

bool addParty(Connection& c, int code, const QString& name)
{
    return c.exec(QStringLiteral("INSERT INTO pmast (pcode, pname) VALUES (?, ?)"), {code, name});
}
// The short name becomes the column heading of the party summary, and OrderNo sets the order of
// those columns.
bool addMaterial(Connection& c, int code, const QString& name, const QString& shortName, int order)
{
    return c.exec(QStringLiteral("INSERT INTO imast (icode, iname, SIname, OrderNo) VALUES (?, ?, ?, ?)"),
                  {code, name, shortName, order});
}
// rpno is the pass number the reports go by: the pass list shows it, and one with "/" in it is not
// counted as a trip. The quantity is given as text, and the unit is 'T' for every pass.
bool addPass(Connection& c, int id, const QString& dbc, const QDate& d, const QString& invno, const QString& rpno,
             int party, int material, const QString& qty, const QString& place = QString(),
             const QString& truck = QString())
{
    return c.exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, invno, rpno, Pcode, Icode, Qty, rateper, Place, "
                                 "TrNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'T', ?, ?)"),
                  {id, dbc, DateToDb(d), invno, rpno, party, material, qty, place, truck});
}
// A party and material may have several rates of different dates. Their unit 'T' is the same as
// that of the passes.
bool addRate(Connection& c, int party, int material, const QDate& d, const QString& rate)
{
    return c.exec(QStringLiteral("INSERT INTO RATEMAST (PCODE, icode, RatePer, date, Rate) VALUES (?, ?, 'T', ?, ?)"),
                  {party, material, DateToDb(d), rate});
}

// A login year around today, and Alpha's pass of 7 tons of today.
bool seedToday(Connection& c, const QDate& today)
{
    // The window refuses a from date outside the login year, so the year has to enclose today
    // before a test refreshes with today's date.
    ls().FinYearFrom = today.addMonths(-1);
    ls().FinYearTo = today.addMonths(1);
    return addParty(c, 1, QStringLiteral("Alpha")) && addMaterial(c, 10, "Metal", "M", 1)
        && addPass(c, 1, "ROYL", today, "1", "1", 1, 10, "7");
}

// A shown main window with its work area.
struct WorkArea {
    QMainWindow main;
    // The main window owns the area as its child. main has to stay declared above mdi, because
    // members are built in that order and this initializer needs it.
    QMdiArea* mdi = new QMdiArea(&main);
    WorkArea()
    {
        main.setCentralWidget(mdi);
        // A fixed size gives the later checks on the place of the sub window an area of known
        // proportions.
        main.resize(1200, 800);
        main.show();
    }
};

// Alpha buys 20mm (twice, one pass numbered with "/") and 40mm; Beta buys
// dust, whose short name is that of 20mm; Gamma's only pass weighs nothing.
bool seed(Connection& c)
{
    const QDate d(2024, 5, 10);
    // Within May the ROYL passes make 5.5 + 4.5 = 10 tons of 20mm and 3 of 40mm for Alpha, and 2
    // of dust for Beta: 15 in all. The rates cover three cases: one of the month itself, older
    // ones only, and none for Beta. The chain stops at the first insert that fails, and the
    // caller's QVERIFY reports it.
    return addParty(c, 1, QStringLiteral("Alpha")) && addParty(c, 2, QStringLiteral("Beta"))
        && addParty(c, 3, QStringLiteral("Gamma")) && addMaterial(c, 10, QStringLiteral("Metal 20mm"), "20MM", 2)
        && addMaterial(c, 11, QStringLiteral("Metal 40mm"), "40MM", 1)
        && addMaterial(c, 12, QStringLiteral("Dust"), "20MM", 3)
        && addPass(c, 1, "ROYL", d, "0001", "101", 1, 10, "5.5", "Site A", "GJ01")
        && addPass(c, 2, "ROYL", d.addDays(1), "0002", "102/A", 1, 10, "4.5")
        && addPass(c, 3, "ROYL", d.addDays(2), "0003", "103", 1, 11, "3")
        && addPass(c, 4, "ROYL", d.addDays(3), "0004", "104", 2, 12, "2")
        && addPass(c, 5, "ROYL", d.addDays(4), "0005", "105", 3, 11, "0")
        // another document code and another month stay out
        && addPass(c, 6, "SALE", d, "0006", "106", 1, 10, "50")
        && addPass(c, 7, "ROYL", QDate(2024, 6, 2), "0007", "107", 1, 10, "70")
        && addRate(c, 1, 10, QDate(2024, 5, 10), "100") && addRate(c, 1, 10, QDate(2024, 6, 1), "120")
        && addRate(c, 1, 11, QDate(2023, 1, 1), "50") && addRate(c, 1, 11, QDate(2024, 1, 1), "60");
}

// Gives the whole row, so that one comparison also checks the number of columns.
QStringList row(const GridModel& m, int r)
{
    QStringList out;
    for (int c = 0; c < m.cols(); ++c)
        out << m.text(r, c);
    return out;
}

} // namespace

class tst_DeskTopWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, failed ones too, so that no registration reaches the
    // next one.
    void cleanup() { WindowRegistry::clear(); }

    void emptyPeriod_data() { QO_ENGINE_DATA(); }
    void emptyPeriod()
    {
        QO_ENGINE_DB(db);
        GridModel m1, m2, m3;
        const auto r1 = desktop::FillPartyMaterial(db.main(), kFrom, kTo, m1);
        QVERIFY2(r1.ok, qPrintable(r1.error));
        QCOMPARE(row(m1, 0), (QStringList{"Party Name", "Total ", "Trips"}));
        // Heading, total and an empty closing row: the total is written even when there is nothing
        // to add up. The other two reports leave only their heading in an empty period.
        QCOMPARE(m1.rows(), 3);
        QCOMPARE(row(m1, 1), (QStringList{"Total ", "0.000", "0.000"}));
        QCOMPARE(row(m1, 2), (QStringList{"", "", ""}));
        QVERIFY(desktop::FillPartyRates(db.main(), kFrom, kTo, m2).ok);
        QCOMPARE(m2.rows(), 1);
        QVERIFY(desktop::FillPasses(db.main(), kFrom, kTo, m3).ok);
        QCOMPARE(m3.rows(), 1);
    }

    void partyMaterialSummary_data() { QO_ENGINE_DATA(); }
    void partyMaterialSummary()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seed(db.main()));
        GridModel m;
        const auto r = desktop::FillPartyMaterial(db.main(), kFrom, kTo, m);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The columns follow OrderNo: 40mm has 1, 20mm has 2 and dust has 3. Two materials with
        // one short name keep a column each.
        QCOMPARE(row(m, 0), (QStringList{"Party Name", "40MM", "20MM", "20MM", "Total ", "Trips"}));
        // One width per column: the party, the three materials at 650 each, the total and the
        // trips. A further material would add another 650.
        QCOMPARE(r.widthsTwips, (std::vector<int>{2475, 650, 650, 650, 700, 700}));
        // the pass "102/A" is summed but is no trip; Gamma weighs nothing: no row
        QCOMPARE(row(m, 1), (QStringList{"Alpha", "3.000", "10.000", "10.000", "13.000", "2"}));
        // The quantities go by short name, so Beta's 2 tons of dust stand in both 20MM columns, as
        // Alpha's 10 tons of 20mm do. The row total counts them once: 2 for Beta, 3 + 10 = 13 for
        // Alpha.
        QCOMPARE(row(m, 2), (QStringList{"Beta", "", "2.000", "2.000", "2.000", "1"}));
        // The sums of the two party rows: 10 + 2 = 12, 13 + 2 = 15, and 2 + 1 = 3 trips. Gamma's
        // pass of no weight adds no trip either.
        QCOMPARE(row(m, 3), (QStringList{"Total ", "3.000", "12.000", "12.000", "15.000", "3"}));
        QCOMPARE(m.rows(), 5);
        // Red marks the column of trips as well as the row of totals, so one cell of each is
        // looked at.
        QCOMPARE(m.foreColor(1, 5), QColor(Qt::red));
        QCOMPARE(m.foreColor(3, 2), QColor(Qt::red));
        QCOMPARE(m.cellData(3, 0).toString(), QStringLiteral("Line"));
        // Row 3 is the total row, and 0 to 5 are its first and last column. The rule has to move
        // along with that row when parties are added.
        QCOMPARE(r.rules, (std::vector<GridRule>{{3, 0, 5, true, true}}));
        // The alignment may carry vertical flags too. The mask leaves only the horizontal part to
        // compare.
        QCOMPARE(m.alignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void partyRatesSummary_data() { QO_ENGINE_DATA(); }
    void partyRatesSummary()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seed(db.main()));
        GridModel m;
        const auto r = desktop::FillPartyRates(db.main(), kFrom, kTo, m);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(row(m, 0), (QStringList{"Party Name", "Material", "Qty(Ton)", "Rate", "Amount"}));
        // the rate of the from date's month; else the newest; else none
        QCOMPARE(row(m, 1), (QStringList{"Alpha", "Metal 20mm", "10.000", "100.00", "1000.00"}));
        // The party's name stands only on its first row. There is no rate of May 2024 for 40mm, so
        // the newer of 50 and 60 is taken: 3 x 60 = 180. For 20mm the May rate of 100 goes before
        // the newer 120 of June.
        QCOMPARE(row(m, 2), (QStringList{"", "Metal 40mm", "3.000", "60.00", "180.00"}));
        // A material without any rate is still listed, with 0.00 as rate and amount, so its tons
        // are not lost from the grand total.
        QCOMPARE(row(m, 3), (QStringList{"Beta", "Dust", "2.000", "0.00", "0.00"}));
        // 10 + 3 + 2 = 15 tons and 1000 + 180 + 0 = 1180. Rates cannot be added up, so that cell
        // stays empty.
        QCOMPARE(row(m, 4), (QStringList{"Grand Total", "", "15.000", "", "1180.00"}));
        QCOMPARE(m.rows(), 5);
        QVERIFY(m.bold(4, 0));
        QCOMPARE(m.cellData(4, 0).toString(), QStringLiteral("Line"));
        // A rule lies under the last row of each party, row 2 for Alpha and row 3 for Beta, and
        // one belongs to the total in row 4. The flags of the total's rule differ from those of
        // the parties.
        QCOMPARE(r.rules, (std::vector<GridRule>{{2, 0, 4, false, true}, {3, 0, 4, false, true}, {4, 0, 4, true, true}}));
    }

    // The summaries read the period in a few grouped statements, however
    // many parties, materials and units it has: their trips and their
    // rates are not read one party or group at a time (a day of a busy
    // quarry has two hundred parties and a thousand groups).
    void fewStatementsWhateverTheParties_data() { QO_ENGINE_DATA(); }
    void fewStatementsWhateverTheParties()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(seed(c));
        // Parties from..from + count - 1 added, each with passes of two
        // materials; then the statements of the two summaries read.
        const auto statements = [&c](int from, int count) {
            // The ids 1000 + p and 2000 + p keep clear of each other and of the ids 1 to 7 of
            // seed(). p % 20 is at most 19, so the latest date is 20 May and no pass falls out of
            // the period.
            for (int p = from; p < from + count; ++p)
                if (!addParty(c, p, QStringLiteral("Party %1").arg(p))
                    || !addPass(c, 1000 + p, "ROYL", kFrom.addDays(p % 20), QString::number(p), QString::number(p), p,
                                10 + p % 3, "1")
                    || !addPass(c, 2000 + p, "ROYL", kFrom.addDays(p % 20), QString::number(p), QString::number(p), p,
                                11, "2"))
                    return -1;
            // Counted only from here on, so the inserts above do not matter. Each statement adds
            // at most 1, even when it names both tables.
            int read = 0;
            c.setStatementObserver([&read](const QString& sql, const QVariantList&) {
                read += sql.contains(QLatin1String("royal"), Qt::CaseInsensitive)
                        || sql.contains(QLatin1String("RATEMAST"), Qt::CaseInsensitive);
            });
            GridModel m1, m2;
            const bool ok =
                desktop::FillPartyMaterial(c, kFrom, kTo, m1).ok && desktop::FillPartyRates(c, kFrom, kTo, m2).ok;
            // The observer holds a reference to the local count, so it has to be taken off before
            // the lambda returns.
            c.setStatementObserver({});
            return ok ? read : -1;
        };
        const int few = statements(100, 2);
        // Rules out the -1 of a failure and also a count of 0, with which the comparison below
        // would prove nothing.
        QVERIFY(few > 0);
        // Starts at 102, as 100 and 101 are taken. With forty more parties in the period the
        // number of statements must be the very same.
        QCOMPARE(statements(102, 40), few);
    }

    void passList_data() { QO_ENGINE_DATA(); }
    void passList()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seed(db.main()));
        GridModel m;
        const auto r = desktop::FillPasses(db.main(), kFrom, kTo, m);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Heading, five passes and the total. Gamma's pass of 0 tons has its row here, though the
        // party summary leaves it out.
        QCOMPARE(m.rows(), 7);
        // The first column is the pass number "101" and not the invoice number "0001". Quantities
        // have two decimals here, against three in the summaries.
        QCOMPARE(row(m, 1), (QStringList{"101", "10-05-24", "Alpha", "Site A", "Metal 20mm", "5.50", "GJ01"}));
        QCOMPARE(row(m, 5), (QStringList{"105", "14-05-24", "Gamma", "", "Metal 40mm", "0.00", ""}));
        QCOMPARE(row(m, 6), (QStringList{"Total Sales", "", "", "", "", "15.00", ""}));
        // The rule ends at column 5, the quantity, although the list has a seventh column for the
        // truck.
        QCOMPARE(r.rules, (std::vector<GridRule>{{6, 0, 5, true, true}}));
    }

    void windowRefreshAndDateChecks()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(seed(db.main()));
        Ui::ScriptedUi ui;
        frmDeskTop w;
        auto* from = w.findChild<QLineEdit*>(QStringLiteral("txtFDate"));
        auto* to = w.findChild<QLineEdit*>(QStringLiteral("txtTDate"));
        auto* g1 = w.findChild<RuledGrid*>(QStringLiteral("grdReport1"));
        auto* g2 = w.findChild<RuledGrid*>(QStringLiteral("grdReport2"));
        auto* g3 = w.findChild<RuledGrid*>(QStringLiteral("grdReport"));
        QVERIFY(from && to && g1 && g2 && g3);
        // The heading and the designed widths are there before any refresh has been asked for.
        QCOMPARE(g1->textMatrix(0, 0), QStringLiteral("Party Name"));
        QCOMPARE(g2->colWidthTwips(0), 3405);

        from->setText(QStringLiteral("01-05-2024"));
        to->setText(QStringLiteral("31-05-2024"));
        w.findChild<QToolButton*>(QStringLiteral("cmdDetails"))->click();
        // The click only starts the reading. The rows may be looked at once the background work
        // has ended.
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(g1->rows(), 5);
        QCOMPARE(g2->rows(), 5);
        QCOMPARE(g3->rows(), 7);
        QCOMPARE(g1->rules().size(), size_t(1));

        // a from date outside the year: its message, the grids as they were
        from->setText(QStringLiteral("01-05-2023"));
        // False means that no reading was started, so nothing has to be waited for and the grids
        // can be checked at once.
        QVERIFY(!w.FillDeskTopReports());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Date"));
        QCOMPARE(g1->rows(), 5);
        QCOMPARE(g3->rows(), 7);
        // the from date is checked first
        to->setText(QStringLiteral("31-13-2024"));
        // Both dates are wrong now, the from date by its year and the to date by its month 13. The
        // title seen next is that of the from date, which proves the order of the checks.
        ui.clear();
        QVERIFY(!w.FillDeskTopReports());
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Date"));
        from->setText(QStringLiteral("01-05-2024"));
        ui.clear();
        QVERIFY(!w.FillDeskTopReports());
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Enter Valid Date")});
    }

    // The designed widths hold while the figures fit; a wider figure widens
    // its column rather than being cut, and the next refresh goes back.
    void figuresShowWhole()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QDate today = QDate::currentDate();
        QVERIFY(seedToday(db.main(), today));
        QVERIFY(addPass(db.main(), 2, "ROYL", today.addDays(-1), "2", "2", 1, 10, "123456.5"));
        Ui::ScriptedUi ui;
        frmDeskTop w;
        auto* from = w.findChild<QLineEdit*>(QStringLiteral("txtFDate"));
        auto* to = w.findChild<QLineEdit*>(QStringLiteral("txtTDate"));
        auto* g1 = w.findChild<RuledGrid*>(QStringLiteral("grdReport1"));
        auto* g2 = w.findChild<RuledGrid*>(QStringLiteral("grdReport2"));
        // Compares the column's width in pixels with that of the text in the grid's own font. It
        // has to be wider, as equal widths would leave no room around the figure.
        const auto showsWhole = [](RuledGrid* g, int row, int col) {
            return g->columnWidth(col) > g->fontMetrics().horizontalAdvance(g->textMatrix(row, col));
        };
        // Starting yesterday takes in the heavy pass: 123456.5 + 7 = 123463.5 tons, far wider than
        // the designed column.
        from->setText(FormatDate(today.addDays(-1)));
        to->setText(FormatDate(today));
        QVERIFY(w.FillDeskTopReports());
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(g1->textMatrix(1, 1), QStringLiteral("123463.500"));
        QVERIFY(showsWhole(g1, 1, 1));
        QVERIFY(showsWhole(g2, 1, 2));
        // Only the column with the wide figure grows. The party column keeps its designed width.
        QCOMPARE(g2->colWidthTwips(0), 3405);

        // From today on only the 7 tons are left, so the quantity column has to return to its
        // designed 870.
        from->setText(FormatDate(today));
        QVERIFY(w.FillDeskTopReports());
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(g2->textMatrix(1, 2), QStringLiteral("7.000"));
        QCOMPARE(g2->colWidthTwips(2), 870);
        QVERIFY(ui.messages().isEmpty());
    }

    void activationSetsTodayAndRefreshes()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QDate today = QDate::currentDate();
        QVERIFY(seedToday(db.main(), today));
        Ui::ScriptedUi ui;
        WorkArea area;
        QMdiArea* mdi = area.mdi;
        auto* w = new frmDeskTop;
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        sub->show();
        // QMdiArea does nothing when the sub window is the active one already. Clearing it first
        // makes the next line a real change, which the window sees as an activation.
        mdi->setActiveSubWindow(nullptr);
        mdi->setActiveSubWindow(sub);
        auto* from = w->findChild<QLineEdit*>(QStringLiteral("txtFDate"));
        auto* g1 = w->findChild<RuledGrid*>(QStringLiteral("grdReport1"));
        QCOMPARE(from->text(), FormatDate(today));
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(g1->textMatrix(1, 0), QStringLiteral("Alpha"));
        QVERIFY(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
        // along the right-hand side of the main window
        QVERIFY(sub->geometry().right() < mdi->viewport()->width());
        // The left edge lies beyond a third of the area, so the dashboard takes a strip at the
        // right and not the whole width.
        QVERIFY(sub->geometry().left() > mdi->viewport()->width() / 3);

        // a chosen period lasts until the window is left
        from->setText(QStringLiteral("01-01-2000"));
        // Called directly, as an activation would. It puts today back over the date of 2000, so
        // that date is never checked and no message comes.
        w->Form_Activate();
        QCOMPARE(from->text(), FormatDate(today));
        QVERIFY(ui.messages().isEmpty());

        // Closing may delete the sub window. The QPointer turns null in that case, and the last
        // check accepts a deleted window as well as a hidden one.
        QPointer<QMdiSubWindow> guard(sub);
        // Form_Activate() started another reading, which has to be over before the window is
        // closed.
        QVERIFY(WindowDriver::worksEnded());
        w->findChild<QToolButton*>(QStringLiteral("cmdClose"))->click();
        QVERIFY(!w->isVisible());
        QVERIFY(!guard || !guard->isVisible());
    }

    // Opened as the main window opens a window of its work area: the first
    // activation already shows today's figures.
    void firstOpeningInTheWorkAreaShowsToday()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QDate today = QDate::currentDate();
        QVERIFY(seedToday(db.main(), today));
        Ui::ScriptedUi ui;
        WorkArea area;
        QMdiArea* mdi = area.mdi;
        // The opening below should meet an active main window, as it does in use.
        QVERIFY(QTest::qWaitForWindowActive(&area.main));
        auto* w = new frmDeskTop;
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        // Nobody calls setActiveSubWindow() here, unlike in the test before: showing the window
        // has to be enough to activate it.
        sub->show();
        w->show();
        // Delivers the events still queued by the opening before the date box is read.
        QCoreApplication::processEvents();
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtFDate"))->text(), FormatDate(today));
        QVERIFY(WindowDriver::worksEnded());
        QCOMPARE(w->findChild<RuledGrid*>(QStringLiteral("grdReport1"))->textMatrix(1, 0), QStringLiteral("Alpha"));
        QVERIFY(ui.messages().isEmpty());
    }

    void printButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("grid");
        QTest::newRow("1") << "cmdPrint1" << "grdReport1";
        QTest::newRow("2") << "cmdPrint2" << "grdReport2";
        // The third button belongs to the pass list, whose grid has no number in its name.
        QTest::newRow("3") << "cmdPrint3" << "grdReport";
    }
    void printButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, grid);
        qotest::GridOutputStandIn::registerAs(QStringLiteral("frmPrintOption"));
        Ui::ScriptedUi ui;
        // No refresh is started here, so no figures are being read and the print goes out at once.
        // Only the grid handed over and the title made from the two date boxes matter.
        frmDeskTop w;
        w.findChild<QLineEdit*>(QStringLiteral("txtFDate"))->setText(QStringLiteral("01-05-2024"));
        w.findChild<QLineEdit*>(QStringLiteral("txtTDate"))->setText(QStringLiteral("31-05-2024"));
        // Answers the print window with Accepted, so that the click returns without anybody at the
        // screen.
        ui.onModal([](QWidget*) { return int(QDialog::Accepted); });
        w.findChild<QToolButton*>(button)->click();
        const contracts::GridOutputRequest& handed = qotest::GridOutputStandIn::last();
        QVERIFY(handed.grid);
        QCOMPARE(handed.grid->objectName(), grid);
        QCOMPARE(handed.report, QStringLiteral("frmDeskTop"));
        QCOMPARE(handed.title, QStringLiteral("From : 01-05-2024 To : 31-05-2024"));
    }

    // The figures are read on a connection of their own: neither the
    // opening nor a refresh runs a statement on the window's thread. Until
    // they are in, the window says so and answers, and a print waits for
    // them: it prints the figures of the dates shown, not those before.
    void theFiguresComeWhileTheWindowAnswers_data() { QO_ENGINE_DATA(); }
    void theFiguresComeWhileTheWindowAnswers()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seed(db.main()));
        ls().FinYearFrom = kFrom; // a year from May 2024 to today
        ls().FinYearTo = QDate::currentDate().addDays(1);
        qotest::GridOutputStandIn::registerAs(QStringLiteral("frmPrintOption"));
        Ui::ScriptedUi ui;
        ui.onModal([](QWidget*) { return int(QDialog::Accepted); });
        QStringList onItsThread;
        // Watches both shared connections, or takes the watch off again with an empty observer.
        // Both arms of the conditional need one type, hence the spelled-out StatementObserver.
        const auto watch = [&onItsThread](bool on) {
            for (Connection* c : {&CnMain(), &CnYear()})
                c->setStatementObserver(on ? Connection::StatementObserver([&onItsThread](const QString& sql,
                                                                                          const QVariantList&) {
                    onItsThread << sql;
                })
                                           : Connection::StatementObserver());
        };
        // The readings are held back until the call with 0. The window therefore stays in its
        // waiting state for as long as the checks need, however fast the database is.
        GridFeed::holdReadsAfter(1);
        // A failed QVERIFY leaves the function at once. The guard lets the readings go on that way
        // too, so that later tests do not find them held.
        const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
        WorkArea area;
        // Switched on before the window is made, so that statements of its opening would be
        // noticed too.
        watch(true);
        auto* desk = new frmDeskTop;
        frmDeskTop& w = *desk;
        QMdiSubWindow* sub = area.mdi->addSubWindow(desk);
        sub->show();
        area.mdi->setActiveSubWindow(nullptr);
        area.mdi->setActiveSubWindow(sub);
        QVERIFY(w.reading()); // today's, as it opens
        auto* from = w.findChild<QLineEdit*>(QStringLiteral("txtFDate"));
        auto* to = w.findChild<QLineEdit*>(QStringLiteral("txtTDate"));
        // Today's figures are still held back at this point, so typing into the boxes and the
        // click below prove that the window answers meanwhile.
        QVERIFY(WindowDriver::fill(from, QStringLiteral("01-05-2024")));
        QVERIFY(WindowDriver::fill(to, QStringLiteral("31-05-2024")));
        QCOMPARE(from->text(), QStringLiteral("01-05-2024"));
        QVERIFY(WindowDriver::click(w.findChild<QToolButton*>(QStringLiteral("cmdDetails"))));
        // The observer writes into a local list, so it is taken off as soon as the part to be
        // watched is over.
        watch(false);
        QVERIFY2(onItsThread.isEmpty(), qPrintable(onItsThread.join('\n')));

        auto* g1 = w.findChild<RuledGrid*>(QStringLiteral("grdReport1"));
        auto* state = w.findChild<QLabel*>(QStringLiteral("lblFigures"));
        QVERIFY(w.reading());
        QVERIFY(state->isVisible());
        QCOMPARE(state->text(), QStringLiteral("Reading the figures..."));
        // Only the heading rows are left while the reading goes on, so nobody takes old figures
        // for those of the new dates.
        QCOMPARE(g1->rows(), g1->fixedRows());
        const int printed = qotest::GridOutputStandIn::taken();
        QVERIFY(WindowDriver::click(w.findChild<QToolButton*>(QStringLiteral("cmdPrint1"))));
        QCOMPARE(qotest::GridOutputStandIn::taken(), printed); // waits for the figures

        GridFeed::holdReadsAfter(0);
        QVERIFY(WindowDriver::worksEnded());
        // The waiting print goes out only after the figures have arrived, perhaps some events
        // later. QTRY_COMPARE keeps the event loop running until the count has gone up by one.
        QTRY_COMPARE(qotest::GridOutputStandIn::taken(), printed + 1);
        QCOMPARE(qotest::GridOutputStandIn::last().grid->objectName(), QStringLiteral("grdReport1"));
        // The print carries the dates typed in while the first reading was held, and not today's,
        // with which the window had opened.
        QCOMPARE(qotest::GridOutputStandIn::last().title, QStringLiteral("From : 01-05-2024 To : 31-05-2024"));
        QCOMPARE(g1->rows(), 5);
        QCOMPARE(g1->textMatrix(1, 0), QStringLiteral("Alpha"));
        QCOMPARE(w.findChild<RuledGrid*>(QStringLiteral("grdReport"))->rows(), 7);
        QVERIFY(!state->isVisible());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // Figures that could not be read (a refresh, or a print waiting for
    // them) are said to be so, the grids holding no figure of before; a
    // print then prints nothing. The next refresh with the data answering
    // reads them again.
    void figuresNotReadAreSaidSo_data() { qotest::addListFailureRows("Print"); }
    void figuresNotReadAreSaidSo()
    {
        QFETCH(int, engine);
        QFETCH(bool, waiting);
        // The data column holds the engine as a number, which is turned back into the enum here.
        qotest::TestDb db{qotest::Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(seed(db.main()));
        qotest::GridOutputStandIn::registerAs(QStringLiteral("frmPrintOption"));
        Ui::ScriptedUi ui;
        ui.onModal([](QWidget*) { return int(QDialog::Accepted); });
        frmDeskTop w;
        auto* from = w.findChild<QLineEdit*>(QStringLiteral("txtFDate"));
        auto* to = w.findChild<QLineEdit*>(QStringLiteral("txtTDate"));
        auto* g1 = w.findChild<RuledGrid*>(QStringLiteral("grdReport1"));
        auto* g3 = w.findChild<RuledGrid*>(QStringLiteral("grdReport"));
        auto* state = w.findChild<QLabel*>(QStringLiteral("lblFigures"));
        from->setText(QStringLiteral("01-05-2024"));
        to->setText(QStringLiteral("31-05-2024"));
        QVERIFY(w.FillDeskTopReports());
        QVERIFY(WindowDriver::worksEnded());
        // A good reading comes first, so that there are figures of May which the failure has to
        // clear away.
        QCOMPARE(g1->rows(), 5);

        const int printed = qotest::GridOutputStandIn::taken();
        {
            // The failure lasts until the end of this block, so the refresh after it reaches the
            // data again. Held keeps the reading waiting until letGo(), which leaves time to ask
            // for a print. Failing needs no such step.
            qotest::ListReadFailure failing(waiting ? qotest::ListReadFailure::Start::Held
                                                    : qotest::ListReadFailure::Start::Failing);
            from->setText(QStringLiteral("12-05-2024"));
            // True although the reading fails: it only says that the dates were accepted and the
            // reading was started.
            QVERIFY(w.FillDeskTopReports());
            if (waiting) {
                // The order matters: the print has to be asked for while the reading is held and
                // before it is let go, or it would not be waiting for the figures when they fail.
                w.findChild<QToolButton*>(QStringLiteral("cmdPrint3"))->click();
                failing.letGo();
                QVERIFY(WindowDriver::worksEnded());
                // One message only. A waiting print brings its own wording in place of the one for
                // a plain refresh, and not a second box after it.
                QCOMPARE(ui.messages().size(), 1);
                QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The lists could not be read, so nothing was run.")),
                         qPrintable(ui.messages().join('\n')));
            } else {
                QVERIFY(WindowDriver::worksEnded());
                QCOMPARE(ui.messages().size(), 1);
                QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
                         qPrintable(ui.messages().join('\n')));
            }
            QVERIFY(!w.reading());
            QCOMPARE(state->text(), QStringLiteral("The figures could not be read. Refresh to read them again."));
            // The window is never shown in this test, so isVisible() would be false for any label
            // in it. isHidden() tells whether the label itself was hidden.
            QVERIFY(!state->isHidden());
            // no figure of the month before stands for those of the dates shown
            QCOMPARE(g1->rows(), g1->fixedRows());
            QCOMPARE(g3->rows(), g3->fixedRows());
            // The rules go with the rows, since a rule left behind would point at a row that is no
            // longer there.
            QVERIFY(g1->rules().empty());
            // The count has not moved, so the print that was waiting handed over nothing.
            QCOMPARE(qotest::GridOutputStandIn::taken(), printed);
        }

        ui.clear();
        w.findChild<QToolButton*>(QStringLiteral("cmdDetails"))->click();
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QVERIFY(state->isHidden());
        // from the 12th: Alpha's 40mm, Beta's dust and Gamma's pass of nothing
        QCOMPARE(g1->rows(), 5);
        // Heading, the passes 103, 104 and 105, and the total. The party grid has five rows too,
        // but from two parties, the total and the closing empty row.
        QCOMPARE(g3->rows(), 5);
        QCOMPARE(g3->textMatrix(1, 0), QStringLiteral("103"));
    }

    void companyRights_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("del");
        // User 1 has every right, even for a menu that belongs to no module.
        QTest::newRow("user 1") << 1 << 1 << "mnuNone" << true << true << true;
        QTest::newRow("own company") << 2 << 1 << "mnuTest" << true << false << true;
        // The rights row is for company 1 only, so the same user has none in company 2.
        QTest::newRow("other company") << 2 << 2 << "mnuTest" << false << false << false;
        // The user's row grants all three rights for this module, but its AED of 0 overrides them.
        QTest::newRow("module without AED") << 2 << 1 << "mnuPlain" << false << false << false;
        QTest::newRow("no module") << 2 << 1 << "mnuNone" << false << false << false;
    }
    void companyRights()
    {
        QFETCH(int, user);
        QFETCH(int, company);
        QFETCH(QString, menu);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, del);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        const Dialect& d = c.dialect();
        // Index is a reserved word in SQL, as are the names of the rights columns below, so they
        // go through the dialect's ident().
        const QString module = QStringLiteral("INSERT INTO tbModule (ModuleId, ModuleName, Menu_Name, %1, AED) "
                                              "VALUES (?, ?, ?, ?, ?)")
                                   .arg(d.ident(QStringLiteral("Index")));
        QVERIFY(c.exec(module, {9001, "Test", "mnuTest", 3, 1}));
        QVERIFY(c.exec(module, {9002, "Plain", "mnuPlain", 3, 0}));
        const QString rights = QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, CoCode, %1, %2, %3) "
                                              "VALUES (?, ?, ?, ?, ?, ?)")
                                   .arg(d.ident(QStringLiteral("Add")), d.ident(QStringLiteral("Edit")),
                                        d.ident(QStringLiteral("Delete")));
        // The last three values are Add, Edit and Delete. Edit is refused here, which lets the
        // test tell the three apart.
        QVERIFY(c.exec(rights, {2, 9001, 1, 1, 0, 1}));
        QVERIFY(c.exec(rights, {2, 9002, 1, 1, 1, 1}));
        QVERIFY(qotest::actAsUser(user));
        // The user and the company have to be set before the rights are applied, as the call below
        // is given neither.
        ls().CompanyCode = company;
        frmDeskTop w;
        // Set to true beforehand, so that a refused right has to be written as false and not
        // merely left alone.
        w.setProperty("CanEdit", true);
        ApplyCompanyUserRights(menu, 3, &w);
        QCOMPARE(w.property("CanAdd").toBool(), add);
        QCOMPARE(w.property("CanEdit").toBool(), edit);
        QCOMPARE(w.property("CanDelete").toBool(), del);
        // The fields of the window must agree with the properties, so setting a right by its
        // property name also reaches the code that reads the field.
        QCOMPARE(w.CanAdd, add);
        QCOMPARE(w.CanDelete, del);
    }
};

QTEST_MAIN(tst_DeskTopWindow)
#include "tst_desktop_window.moc"
