// The summaries over the older pass table built as Detail builds them, on
// both engines: the horizontal sales with split passes merged into their
// pass (trips and totals agree with the cells), the monthly material
// summaries (a month of another year is a column of its own, the pass
// range compared as numbers, pass sales by default) and the date, party and
// material summary in brass (one brass is four tons).
#include "QueryPlans.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "olderB_fixture.h"
#include "older_reports/summaries/DatePartySummary.h"
#include "older_reports/summaries/HorizontalSales.h"
#include "older_reports/summaries/MonthlySummary.h"
#include "platform/Connection.h"

#include <QTest>

using namespace reports;
using qotest::buildReport;
using qotest::olderRun;

namespace {

const QDate kMay1(2024, 5, 1), kMay31(2024, 5, 31);

// The sums of a table's number cells in the columns from `first` on, over
// the rows before the last: what the totals row must show.
QStringList columnSums(const QList<QStringList>& rows, int first)
{
    QStringList out;
    for (int c = first; c < rows.first().size(); ++c) {
        Decimal sum;
        for (qsizetype r = 0; r + 1 < rows.size(); ++r)
            sum += Decimal::fromText(rows[r][c].isEmpty() ? QStringLiteral("0") : rows[r][c]);
        out << (sum.isZero() ? QString() : sum.toString(3));
    }
    return out;
}

} // namespace

class tst_olderB_builders : public QObject {
    Q_OBJECT

private slots:
    void horizontalSales_data() { QO_ENGINE_DATA(); }
    void horizontalSales();
    void horizontalWithUplak_data() { QO_ENGINE_DATA(); }
    void horizontalWithUplak();
    void horizontalPassesMetAgain_data() { QO_ENGINE_DATA(); }
    void horizontalPassesMetAgain();
    void horizontalReadsByDate_data() { QO_ENGINE_DATA(); }
    void horizontalReadsByDate();
    void splitKey_data();
    void splitKey();
    void monthlyQuarry_data() { QO_ENGINE_DATA(); }
    void monthlyQuarry();
    void monthlyOverAYear_data() { QO_ENGINE_DATA(); }
    void monthlyOverAYear();
    void monthlyParty_data() { QO_ENGINE_DATA(); }
    void monthlyParty();
    void datePartyMaterial_data() { QO_ENGINE_DATA(); }
    void datePartyMaterial();
};

void tst_olderB_builders::horizontalSales()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    const qotest::Built b = buildReport(horizontalSalesDef(), olderRun(kMay1, kMay31));
    QVERIFY2(b.ok, qPrintable(b.error));
    // Materials of rows with a pass number, by order number: 40 MM has none.
    QCOMPARE(b.captions, (QStringList{"Sr.No", "Date", "R.P. No", "Truck No", "Party Name", "DUST", "20MM"}));
    // 101, 101/2 and 101/3 are one trip holding all three; 105/1 came before
    // 105 and started its row; the row without a pass number is a trip
    // without a column; quantity 0 and the plant are left out.
    const QList<QStringList> expected{
        {"1", "02-05-2024", "101", "GJ05TR1", "SHREE BUILDERS", "6.000", "14.000"},
        {"2", "03-05-2024", "102", "GJ05TR4", "RAM TRADERS", "8.000", ""},
        {"3", "03-05-2024", "", "GJ05TR5", "RAM TRADERS", "", ""},
        {"4", "04-05-2024", "105", "GJ05TR6", "SHREE BUILDERS", "", "10.000"},
        {"5", "06-05-2024", "108", "GJ05TR10", "RAM TRADERS", "4.000", ""},
        {"5  Trips", "", "Total : ", "", "", "18.000", "24.000"}};
    QCOMPARE(b.rows, expected);
    QCOMPARE(b.rows.last().mid(5), columnSums(b.rows, 5));

    // One party: its own materials and trips.
    ReportRun one = olderRun(kMay1, kMay31);
    one.keys.insert(QStringLiteral("cmbParty"), 12);
    one.chosen.insert(QStringLiteral("cmbParty"));
    const qotest::Built p = buildReport(horizontalSalesDef(), one);
    QVERIFY2(p.ok, qPrintable(p.error));
    QCOMPARE(p.captions.mid(5), QStringList{"DUST"});
    QCOMPARE(p.rows.size(), 4);
    QCOMPARE(p.rows.last(), (QStringList{"3  Trips", "", "Total : ", "", "", "12.000"}));

    // Nothing but a pass of quantity 0: the caption row alone.
    const QDate twentieth(2024, 5, 20);
    const ReportRun zero = olderRun(twentieth, twentieth);
    const qotest::Built z = buildReport(horizontalSalesDef(), zero);
    QVERIFY(z.ok);
    QVERIFY(z.rows.isEmpty());
}

// The horizontal sales read a period of every document code: through the
// index on the date, never the whole table.
void tst_olderB_builders::horizontalReadsByDate()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    QList<std::pair<QString, QVariantList>> seen;
    CnYear().setStatementObserver([&](const QString& sql, const QVariantList& values) {
        if (sql.contains(QLatin1String("royal r "), Qt::CaseInsensitive))
            seen.append({sql, values});
    });
    const qotest::Built b = buildReport(horizontalSalesDef(), olderRun(kMay1, kMay31));
    CnYear().setStatementObserver({});
    QVERIFY2(b.ok, qPrintable(b.error));
    QCOMPARE(seen.size(), 2); // the material columns, then the trips
    for (const auto& [sql, values] : seen) {
        QString error;
        const QStringList plan = qotest::queryPlan(CnYear(), sql, values, &error);
        QVERIFY2(!plan.isEmpty(), qPrintable(error));
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(QLatin1String("ix_royal_date")),
                 qPrintable(sql + QLatin1Char('\n') + plan.join(QLatin1Char('\n'))));
    }
}

void tst_olderB_builders::horizontalWithUplak()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    ReportRun run = olderRun(kMay1, kMay31);
    run.options.insert(QStringLiteral("chkUplak"), true);
    run.options.insert(QStringLiteral("chkRowTotal"), true);
    const qotest::Built b = buildReport(horizontalSalesDef(), run);
    QVERIFY2(b.ok, qPrintable(b.error));
    // Every material of the period; trips by pass number; the whole
    // quantity (12 with its uplak for pass 101).
    QCOMPARE(b.captions.mid(5), (QStringList{"DUST", "20MM", "40MM", "Total"}));
    const QList<QStringList> expected{
        {"1", "03-05-2024", "", "GJ05TR5", "RAM TRADERS", "", "", "5.000", "5.000"},
        {"2", "02-05-2024", "101", "GJ05TR1", "SHREE BUILDERS", "6.000", "16.000", "", "22.000"},
        {"3", "03-05-2024", "102", "GJ05TR4", "RAM TRADERS", "8.000", "", "", "8.000"},
        {"4", "04-05-2024", "105", "GJ05TR6", "SHREE BUILDERS", "", "10.000", "", "10.000"},
        {"5", "06-05-2024", "108", "GJ05TR10", "RAM TRADERS", "4.000", "", "", "4.000"},
        {"5  Trips", "", "Total : ", "", "", "18.000", "26.000", "5.000", "49.000"}};
    QCOMPARE(b.rows, expected);
    QCOMPARE(b.rows.last().mid(5), columnSums(b.rows, 5));
}

// A pass met again without a part between is a trip of its own; its parts
// still go to its first trip. A part that comes before its pass starts the
// trip the pass then joins. Pass numbers past 32 bits and passes that are no
// plain number do the same.
void tst_olderB_builders::horizontalPassesMetAgain()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    const QDate jul(2024, 7, 1);
    const struct {
        int id, day, icode;
        const char* rpno;
        double tons;
    } rows[] = {{31, 0, 22, "201", 5},         {32, 0, 21, "98765432101/1", 3}, {33, 1, 22, "201", 6},
                {34, 1, 22, "98765432101", 4}, {35, 2, 21, "201/2", 2},         {36, 2, 21, "98765432101", 1},
                {37, 2, 22, "A-7", 1},         {38, 3, 22, "A-7/2", 2}};
    for (const auto& r : rows)
        QVERIFY(CnYear().exec(
            QStringLiteral("INSERT INTO royal (Id, dbc, Date, YearId, Pcode, Icode, Mcode, rpno, TrNo, tqty, "
                           "Qty, uqty) VALUES (?, 'ROYL', ?, '2425', 11, ?, 1, ?, ?, ?, ?, 0)"),
            {r.id, DateToDb(jul.addDays(r.day)), r.icode, QLatin1String(r.rpno), QStringLiteral("GJ05TR%1").arg(r.id),
             r.tons, r.tons}));
    const qotest::Built b = buildReport(horizontalSalesDef(), olderRun(jul, jul.addDays(30)));
    QVERIFY2(b.ok, qPrintable(b.error));
    QCOMPARE(b.captions.mid(5), (QStringList{"DUST", "20MM"}));
    const QList<QStringList> expected{
        {"1", "01-07-2024", "201", "GJ05TR31", "SHREE BUILDERS", "5.000", "2.000"},
        {"2", "01-07-2024", "98765432101", "GJ05TR32", "SHREE BUILDERS", "4.000", "3.000"},
        {"3", "02-07-2024", "201", "GJ05TR33", "SHREE BUILDERS", "6.000", ""},
        {"4", "03-07-2024", "98765432101", "GJ05TR36", "SHREE BUILDERS", "", "1.000"},
        {"5", "03-07-2024", "A-7", "GJ05TR37", "SHREE BUILDERS", "3.000", ""},
        {"5  Trips", "", "Total : ", "", "", "18.000", "6.000"}};
    QCOMPARE(b.rows, expected);
    QCOMPARE(b.rows.last().mid(5), columnSums(b.rows, 5));
}

void tst_olderB_builders::splitKey_data()
{
    QTest::addColumn<QString>("rpno");
    QTest::addColumn<QString>("key");
    QTest::newRow("a pass") << "101" << "";
    QTest::newRow("a part") << "101/2" << "101";
    QTest::newRow("two slashes") << "7/2/1" << "7";
    QTest::newRow("no number") << "" << "";
}

void tst_olderB_builders::splitKey()
{
    QFETCH(QString, rpno);
    QFETCH(QString, key);
    QCOMPARE(splitPassKey(rpno), key);
}

void tst_olderB_builders::monthlyQuarry()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    ReportRun run = olderRun(QDate(2024, 4, 1), QDate(2025, 3, 31));
    run.keys.insert(QStringLiteral("cmbMcode"), 1);
    const qotest::Built b = buildReport(monthlyItemSummaryDef(), run);
    QVERIFY2(b.ok, qPrintable(b.error));
    QCOMPARE(b.captions, (QStringList{"Particulars", "April", "May", "June", "July", "August", "September", "October",
                                      "November", "December", "January", "February", "March", "Total"}));
    const auto row = [](const QString& name, const QString& may, const QString& june, const QString& total,
                        const QString& blank = QString()) {
        QStringList r{name, blank, may, june};
        for (int i = 0; i < 9; ++i)
            r << blank;
        return r << total;
    };
    // Pass sales (tqty) by default; the pass range 99 to 107 as numbers.
    QCOMPARE(b.rows.size(), 6);
    QCOMPARE(b.rows[0], row("20 MM", "23.00", "", "23.00"));
    QCOMPARE(b.rows[1], row("40 MM", "5.00", "", "5.00"));
    QCOMPARE(b.rows[2], row("DUST", "14.00", "40.00", "54.00"));
    QCOMPARE(b.rows[3], row("Total ", "42.00", "40.00", "82.00", "0.00"));
    QCOMPARE(b.rows[5].first(), QStringLiteral("From Pass No 99 To 107=8"));

    // A pass of a material the materials lack: in the range, in no row.
    QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, YearId, Pcode, Icode, Mcode, rpno, tqty) "
                                         "VALUES (40, 'ROYL', ?, '2425', 11, 99, 1, '120', 3)"),
                          {DateToDb(QDate(2024, 5, 9))}));
    const qotest::Built lacking = buildReport(monthlyItemSummaryDef(), run);
    QVERIFY2(lacking.ok, qPrintable(lacking.error));
    QCOMPARE(lacking.rows.mid(0, 4), b.rows.mid(0, 4));
    QCOMPARE(lacking.rows[5].first(), QStringLiteral("From Pass No 99 To 120=9"));

    // Only the uplak: a month whose sum is 0 shows a dash.
    run.options.insert(QStringLiteral("fraQty"), 2);
    const qotest::Built u = buildReport(monthlyItemSummaryDef(), run);
    QVERIFY2(u.ok, qPrintable(u.error));
    QCOMPARE(u.rows[0], row("20 MM", "2.00", "", "2.00"));
    QCOMPARE(u.rows[2], row("DUST", "     -", "     -", "0.00"));

    // A quarry without passes in the period: no rows.
    ReportRun none = olderRun(QDate(2024, 4, 1), QDate(2024, 4, 30));
    none.keys.insert(QStringLiteral("cmbMcode"), 1);
    const qotest::Built n = buildReport(monthlyItemSummaryDef(), none);
    QVERIFY(n.ok);
    QVERIFY(n.rows.isEmpty());
    QCOMPARE(n.captions, (QStringList{"Particulars", "April", "Total"}));
}

void tst_olderB_builders::monthlyOverAYear()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    ReportRun run = olderRun(QDate(2024, 5, 1), QDate(2025, 5, 31));
    run.keys.insert(QStringLiteral("cmbMcode"), 1);
    const qotest::Built b = buildReport(monthlyItemSummaryDef(), run);
    QVERIFY2(b.ok, qPrintable(b.error));
    // Thirteen months: each May its own column, each counted once.
    QCOMPARE(b.captions.size(), 15);
    QCOMPARE(b.captions[1], QStringLiteral("May 2024"));
    QCOMPARE(b.captions[13], QStringLiteral("May 2025"));
    QCOMPARE(b.rows[0][0], QStringLiteral("20 MM"));
    QCOMPARE(b.rows[0][1], QStringLiteral("23.00"));
    QCOMPARE(b.rows[0][13], QStringLiteral("50.00"));
    QCOMPARE(b.rows[0][14], QStringLiteral("73.00"));

    // A from-date after the to-date: no month, no row.
    ReportRun back = olderRun(QDate(2024, 6, 1), QDate(2024, 5, 1));
    back.keys.insert(QStringLiteral("cmbMcode"), 1);
    const qotest::Built e = buildReport(monthlyItemSummaryDef(), back);
    QVERIFY(e.ok);
    QCOMPARE(e.captions, (QStringList{"Particulars", "Total"}));
    QVERIFY(e.rows.isEmpty());
}

void tst_olderB_builders::monthlyParty()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    ReportRun run = olderRun(kMay1, QDate(2024, 6, 30));
    run.keys.insert(QStringLiteral("cmbPcode"), 12);
    run.chosen.insert(QStringLiteral("cmbPcode"));
    const qotest::Built b = buildReport(partyMonthlyItemSummaryDef(), run);
    QVERIFY2(b.ok, qPrintable(b.error));
    const QList<QStringList> expected{{"40 MM", "5.00", "", "5.00"},
                                      {"DUST", "12.00", "20.00", "32.00"},
                                      {"Total ", "17.00", "20.00", "37.00"}};
    QCOMPARE(b.rows, expected);
    // A company that also carts: its carting-only pass is no sale.
    run.businessType = QStringLiteral("B");
    const qotest::Built c = buildReport(partyMonthlyItemSummaryDef(), run);
    QVERIFY2(c.ok, qPrintable(c.error));
    QCOMPARE(c.rows[1], (QStringList{"DUST", "8.00", "20.00", "28.00"}));
}

void tst_olderB_builders::datePartyMaterial()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedOlderSummaries(CnYear()));
    const QDate june(2024, 6, 2);
    const qotest::Built j = buildReport(datePartyMaterialDef(), olderRun(june, june));
    QVERIFY2(j.ok, qPrintable(j.error));
    // 20 tons rated per ton: 20.000 tons, 5.000 brass; per brass: 5.000 brass.
    const QList<QStringList> juneRows{{"Date : 02-06-2024", "", "", "", "", "", ""},
                                      {"RAM TRADERS", "DUST", "5.000", "", "", "5.000", "5.000"},
                                      {"SHREE BUILDERS", "DUST", "", "20.000", "", "5.000", "5.000"},
                                      {"Date Wise Total", "", "5.000", "20.000", "0.000", "10.000", ""},
                                      {"Date Wise Sp. Material Brass", "0.000", "", "", "", "", ""},
                                      {"Date Wise Semi Material Brass", "10.000", "", "", "", "", ""}};
    QCOMPARE(j.rows, juneRows);

    const QDate second(2024, 5, 2);
    const qotest::Built m = buildReport(datePartyMaterialDef(), olderRun(second, second));
    QVERIFY2(m.ok, qPrintable(m.error));
    // Both ton rows of 20 MM in one row with their uplack; the party's name
    // on its first row, its total on its last.
    const QList<QStringList> mayRows{{"Date : 02-05-2024", "", "", "", "", "", ""},
                                     {"SHREE BUILDERS", "20 MM", "", "14.000", "2.00", "4.000", ""},
                                     {"", "DUST", "1.500", "", "", "1.500", "5.500"},
                                     {"Date Wise Total", "", "1.500", "14.000", "2.000", "5.500", ""},
                                     {"Date Wise Sp. Material Brass", "4.000", "", "", "", "", ""},
                                     {"Date Wise Semi Material Brass", "1.500", "", "", "", "", ""}};
    QCOMPARE(m.rows, mayRows);

    // One party over May; the carting-only pass counts unless the company carts.
    ReportRun ram = olderRun(kMay1, kMay31);
    ram.keys.insert(QStringLiteral("cmbParty"), 12);
    ram.chosen.insert(QStringLiteral("cmbParty"));
    qotest::Built r = buildReport(datePartyMaterialDef(), ram);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 11);
    QCOMPARE(r.rows[6].first(), QStringLiteral("Date : 06-05-2024"));
    ram.businessType = QStringLiteral("B");
    r = buildReport(datePartyMaterialDef(), ram);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 6);
    QCOMPARE(r.rows[1], (QStringList{"RAM TRADERS", "40 MM", "", "5.000", "", "1.250", ""}));
    QCOMPARE(r.rows[2], (QStringList{"", "DUST", "2.000", "", "", "2.000", "3.250"}));
}

QTEST_MAIN(tst_olderB_builders)
#include "tst_olderB_builders.moc"
