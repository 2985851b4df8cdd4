// The older sales register, sales summary and purchase register built from
// older bills on both engines: the return classes split at 250000, every
// figure in its rate column, month and grand totals, the sales returns and
// net sales; the summary's quantity classes and its uplak counted once; the
// purchase register's rows per rate slot and its total.
#include "QueryPlans.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "olderA_fixture.h"
#include "older_reports/sales/OlderSalesRegister.h"
#include "older_reports/sales/OlderSalesSummary.h"
#include "older_reports/sales/OlderSalesWindows.h"
#include "older_reports/sales/PurchaseGstRegister.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"

#include <QTest>

using namespace older_reports;
using reports::ReportTable;
using reports::RowKind;

namespace {

const QDate kApril(2024, 4, 1), kJune(2024, 6, 30);

SalesRegisterFilter salesOf(ReturnClass c, const QDate& from = kApril, const QDate& to = kJune)
{
    SalesRegisterFilter f;
    f.from = from;
    f.to = to;
    f.returnClass = c;
    return f;
}

// The bills' rows (those with a key) as their numbers.
QStringList billNumbers(const ReportTable& t)
{
    QStringList out;
    for (const reports::ReportRow& r : t.rows())
        if (r.hasKey)
            out << r.cells[0].toString();
    return out;
}

// The register's row texts, the rate columns of the bills here shown.
const QList<int> kShownCols = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16};

} // namespace

class tst_olderA_registers : public QObject {
    Q_OBJECT

private slots:
    // B2B takes the bills of parties with a GST number; of the others, a
    // bill above 250000 is B2CL and one of exactly 250000 is B2CS.
    void salesReturnClasses_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("returnClass");
        QTest::addColumn<QStringList>("bills");
        for (const auto& [e, name] : {std::pair{qotest::Engine::SQLite, "sqlite"}, std::pair{qotest::Engine::PostgreSQL, "postgresql"}}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            QTest::addRow("%s B2B", name) << int(e) << int(ReturnClass::B2B) << QStringList{"1", "5"};
            QTest::addRow("%s B2CL", name) << int(e) << int(ReturnClass::B2CL) << QStringList{"4"};
            QTest::addRow("%s B2CS", name) << int(e) << int(ReturnClass::B2CS) << QStringList{"2", "3"};
            QTest::addRow("%s All", name) << int(e) << int(ReturnClass::All) << QStringList{"1", "2", "3", "4", "5"};
        }
    }
    void salesReturnClasses()
    {
        OLDERA_DB(db);
        QFETCH(int, returnClass);
        QFETCH(QStringList, bills);
        QVERIFY(qotest::seedOlderA());
        ReportTable t;
        SalesRegisterExtra x;
        QString error;
        QVERIFY2(buildSalesRegister(CnYear(), salesOf(ReturnClass(returnClass)), t, &x, &error), qPrintable(error));
        QCOMPARE(billNumbers(t), bills);
    }

    // Every bill's figures in its rate's columns, the cash bill with its
    // customer, a month total after each month with bills (none for May),
    // the grand total; the columns that stay 0 are hidden.
    void salesRegisterFigures_data() { QO_ENGINE_DATA(); }
    void salesRegisterFigures()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA());
        ReportTable t;
        SalesRegisterExtra x;
        QString error;
        QVERIFY2(buildSalesRegister(CnYear(), salesOf(ReturnClass::All), t, &x, &error), qPrintable(error));
        QStringList captions;
        for (int c : {6, 7, 10, 11, 12, 13, 14, 26})
            captions << x.columns[c].caption;
        QCOMPARE(captions, (QStringList{"Tax Free", "SGST 0.0%", "B.GST 5.00%", "SGST 2.5%", "CGST 2.5%", "IGST 5.0%",
                                        "B.GST 12.00%", "Cess"}));
        QCOMPARE(x.columns.size(), 27);
        const QString z = QStringLiteral("0.00");
        const QStringList expected = {
            "||Month : April 2024",
            "1|05-04-2024|ACME BUILDERS|24AAACA1234A1Z5|10500.00|0.00||10000.00|250.00|250.00",
            "2|10-04-2024|RURAL WORKS||250000.00|-0.01||||||223214.29|13392.86|13392.86",
            "3|20-04-2024|Cash : RAMESH||5000.00|0.00|5000.00",
            "||Monthly total of April 2024||265500.00|-0.01|5000.00|10000.00|250.00|250.00|0.00|223214.29|13392.86|13392.86",
            "||Month : June 2024",
            "4|03-06-2024|RURAL WORKS||300000.00|0.00||||||267857.14|16071.43|16071.43",
            "5|15-06-2024|DESERT ROADS|08AABCD1234E1Z2|21000.00|0.00||20000.00|||1000.00",
            "||Monthly total of June 2024||321000.00|0.00|0.00|20000.00|0.00|0.00|1000.00|267857.14|16071.43|16071.43",
            "||Grand Total||586500.00|-0.01|5000.00|30000.00|250.00|250.00|1000.00|491071.43|29464.29|29464.29"};
        QCOMPARE(qotest::rowTexts(t, kShownCols), expected);
        QCOMPARE(t.at(int(t.size()) - 1).kind, RowKind::Total);
        QCOMPARE(t.at(4).kind, RowKind::Subtotal);
        QSet<int> hidden;
        for (int c : {7, 8, 9, 17})
            hidden << c;
        for (int c = 18; c <= 26; ++c)
            hidden << c;
        QCOMPARE(x.hiddenColumns, hidden);
        // the summary: a row per month, then the grand total, columns by caption
        QCOMPARE(qotest::rowTexts(x.summary, {0, 1, 2, 3, 7}),
                 (QStringList{"April 2024|265500.00|-0.01|5000.00|10000.00", "June 2024|321000.00|0.00|0.00|20000.00",
                              "Grand Total|586500.00|-0.01|5000.00|30000.00"}));
        QCOMPARE(x.summaryColumns[7].caption, QStringLiteral("B.GST 5.00%"));
        QVERIFY(x.hiddenSummaryColumns.contains(4) && !x.hiddenSummaryColumns.contains(3));
        QVERIFY(x.untypedBills.isEmpty());
        Q_UNUSED(z);
    }

    // The period read once: an untaxed tax type's column comes at the right
    // end when its first document shows, in the order they show (a credit
    // note's after the bills'), its figures in it from the first; a type no
    // document of the period has gets no column, though the rows went to the
    // grid while the period was read.
    void untaxedTypesInTheOrderTheyShow_data() { QO_ENGINE_DATA(); }
    void untaxedTypesInTheOrderTheyShow()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA());
        Connection& y = CnYear();
        // Untaxed types after the site's own (1 to 9).
        for (const auto& [type, name] : {std::pair{20, "EXEMPT SUPPLY"}, std::pair{21, "NIL RATED"},
                                         std::pair{22, "NON GST"}, std::pair{23, "OUT OF SCOPE"}})
            QVERIFY2(
                y.exec(QStringLiteral("INSERT INTO GstType (ID, %1, Tname, stp, Cstp, vatyn, cstyn) VALUES (?, ?, ?, "
                                      "0, 0, 0, 0)")
                           .arg(y.dialect().ident(QStringLiteral("Type"))),
                       {type, type, QLatin1String(name)}),
                qPrintable(y.errorText()));
        QVERIFY(qotest::olderBill(y, "10", QDate(2024, 4, 6), 1, 21, 0, "700", "0", "0", true, "700")
                && qotest::olderBill(y, "9", QDate(2024, 4, 6), 1, 20, 0, "600", "0", "0", true, "600")
                && qotest::olderBill(y, "11", QDate(2024, 6, 20), 5, 21, 0, "50", "0", "0", true, "50"));
        RowValues note{{QStringLiteral("id"), 2},
                       {QStringLiteral("type"), 22},
                       {QStringLiteral("invno"), QStringLiteral("CN2")},
                       {QStringLiteral("date"), QDate(2024, 6, 11)},
                       {QStringLiteral("pcode"), 1},
                       {QStringLiteral("pcodec"), 4},
                       {QStringLiteral("bamt"), 80},
                       {QStringLiteral("vaton"), 80},
                       {QStringLiteral("amount"), 80}};
        QVERIFY(RowWriter(y, QStringLiteral("crnt")).insert(note).ok);
        for (const bool returns : {false, true}) {
            SalesRegisterFilter f = salesOf(ReturnClass::B2B);
            f.returns = returns;
            ReportTable t;
            GridModel grid;
            reports::GridRenderer shown(grid);
            shown.follow(t);
            SalesRegisterExtra x;
            QString error;
            QVERIFY2(buildSalesRegister(y, f, t, &x, &error), qPrintable(error));
            t.flush();
            // Bill 9 before bill 10 on the 6th (the numbers' order), so its type first.
            QStringList captions;
            for (qsizetype c = 27; c < x.columns.size(); ++c)
                captions << x.columns[c].caption;
            const QStringList earned = returns ? QStringList{"EXEMPT SUPPLY", "NIL RATED", "NON GST"}
                                               : QStringList{"EXEMPT SUPPLY", "NIL RATED"};
            QCOMPARE(captions, earned);
            QCOMPARE(t.madeColumns().size(), x.columns.size());
            QCOMPARE(x.summaryColumns.size(), x.columns.size() - 3);
            // The grid took the rows as they came; cut to the columns earned
            // (as the window shows them), each document's amount stands in
            // its type's column, and so do the totals.
            grid.setCols(int(x.columns.size()));
            QStringList placed;
            for (int r = grid.fixedRows(); r < grid.rows(); ++r)
                for (int c = 27; c < grid.cols(); ++c)
                    if (!grid.text(r, c).isEmpty() && grid.text(r, c) != QLatin1String("0.00"))
                        placed << grid.text(r, 0) + QLatin1Char('|') + grid.text(r, 2) + QLatin1Char('|')
                                      + QString::number(c) + QLatin1Char('=') + grid.text(r, c);
            QStringList want{"9|ACME BUILDERS|27=600.00",
                             "10|ACME BUILDERS|28=700.00",
                             "|Monthly total of April 2024|27=600.00",
                             "|Monthly total of April 2024|28=700.00",
                             "11|DESERT ROADS|28=50.00",
                             "|Monthly total of June 2024|28=50.00",
                             "|Grand Total|27=600.00",
                             "|Grand Total|28=750.00"};
            if (returns)
                want << "CN2|ACME BUILDERS|29=80.00"
                     << "|Monthly total of June 2024|29=80.00"
                     << "|Grand Total|29=80.00"
                     << "|Net Sales|27=600.00"
                     << "|Net Sales|28=750.00"
                     << "|Net Sales|29=-80.00";
            QCOMPARE(placed, want);
        }
    }

    // The credit notes follow the bills with their own months and totals;
    // the net sales row is every column's sales less returns, and a column
    // whose net is 0 is hidden.
    void salesReturnsAndNetSales_data() { QO_ENGINE_DATA(); }
    void salesReturnsAndNetSales()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA());
        SalesRegisterFilter f = salesOf(ReturnClass::B2B);
        f.returns = true;
        ReportTable t;
        SalesRegisterExtra x;
        QString error;
        QVERIFY2(buildSalesRegister(CnYear(), f, t, &x, &error), qPrintable(error));
        QStringList rows = qotest::rowTexts(t, kShownCols);
        const qsizetype start = rows.indexOf(QStringLiteral("||Sales Return"));
        QVERIFY2(start > 0, qPrintable(rows.join('\n')));
        QCOMPARE(rows.mid(start - 1),
                 (QStringList{"", "||Sales Return", "||MONTH : June 2024",
                              "CN1|10-06-2024|ACME BUILDERS|24AAACA1234A1Z5|1050.00|0.00||1000.00|25.00|25.00",
                              "||Monthly total of June 2024||1050.00|0.00|0.00|1000.00|25.00|25.00|0.00|0.00|0.00|0.00",
                              "||Grand Total||1050.00|0.00|0.00|1000.00|25.00|25.00|0.00|0.00|0.00|0.00",
                              "||Net Sales||30450.00|||29000.00|225.00|225.00|1000.00"}));
        // a credit note opens as such: its id negated
        int notes = 0;
        for (const reports::ReportRow& r : t.rows())
            if (r.hasKey && r.key < 0)
                ++notes;
        QCOMPARE(notes, 1);
        QVERIFY(x.hiddenColumns.contains(5) && x.hiddenColumns.contains(14) && !x.hiddenColumns.contains(13));
    }

    // Returns asked for over a period without credit notes: the heading, a
    // grand total of 0 and the net sales, but no month total of no month.
    void returnsWithoutCreditNotes_data() { QO_ENGINE_DATA(); }
    void returnsWithoutCreditNotes()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA());
        SalesRegisterFilter f = salesOf(ReturnClass::B2B, kApril, QDate(2024, 4, 30));
        f.returns = true;
        ReportTable t;
        SalesRegisterExtra x;
        QString error;
        QVERIFY2(buildSalesRegister(CnYear(), f, t, &x, &error), qPrintable(error));
        const QStringList rows = qotest::rowTexts(t, {2, 4});
        QCOMPARE(rows.mid(rows.indexOf(QStringLiteral("Sales Return"))),
                 (QStringList{"Sales Return", "Grand Total|0.00", "Net Sales|10500.00"}));
        for (const QString& r : rows)
            QVERIFY(r != QLatin1String("Monthly total of ") && !r.startsWith(QLatin1String("Monthly total of |")));
    }

    // A bill without a tax type is listed with its amounts, the register
    // goes on to its end with every total, and the bill is named.
    void billWithoutTaxType_data() { QO_ENGINE_DATA(); }
    void billWithoutTaxType()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA());
        QVERIFY(qotest::olderBill(CnYear(), "6", QDate(2024, 4, 6), 1, 0, 2, "1000", "25", "25", true, "1050"));
        ReportTable t;
        SalesRegisterExtra x;
        QString error;
        QVERIFY2(buildSalesRegister(CnYear(), salesOf(ReturnClass::B2B), t, &x, &error), qPrintable(error));
        QCOMPARE(billNumbers(t), (QStringList{"1", "6", "5"}));
        QCOMPARE(x.untypedBills, QStringList{"6"});
        const QStringList rows = qotest::rowTexts(t, {0, 2, 4, 10});
        QVERIFY2(rows.contains(QStringLiteral("6|ACME BUILDERS|1050.00")), qPrintable(rows.join('\n')));
        QCOMPARE(rows.last(), QStringLiteral("|Grand Total|32550.00|30000.00"));
    }

    // The summary of bills by quantity class; with the uplak, a day that
    // two bills' periods of one party share is counted under the first
    // bill only, brass uplak is a quarter of the stored quantity, a party
    // without a bill gets a row dated with the period's end, and an uplak
    // already billed is left out.
    void salesSummaryWithUplak_data() { QO_ENGINE_DATA(); }
    void salesSummaryWithUplak()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA() && qotest::seedOlderSummary());
        SalesSummaryFilter f{kApril, QDate(2024, 4, 30), 0, true};
        ReportTable t(8);
        QString error;
        QVERIFY2(buildSalesSummary(CnYear(), f, t, &error), qPrintable(error));
        QCOMPARE(qotest::rowTexts(t),
                 (QStringList{"1|05-04-2024|ACME BUILDERS|10.00|8.00|5.00|4.00|10500.00",
                              "W/O|05-04-2024|ACME BUILDERS|4.00|0.00|0.00|0.00|400.00",
                              "7|08-04-2024|ACME BUILDERS|6.00|0.00|0.00|0.00|600.00",
                              "W/O|08-04-2024|ACME BUILDERS|0.00|0.00|0.00|2.00|400.00",
                              "3|20-04-2024|CASH A/C (RAMESH)|0.00|0.00|2.50|0.00|5000.00",
                              "W/O|30-04-2024|STONE SUPPLY|6.00|0.00|0.00|0.00|0.00",
                              "||Grand Total|26.00|8.00|7.50|6.00|16900.00", "", "||Grand Summary",
                              "||Total Bill Ton|23.50||||16100.00", "||Total W/o Ton|10.00||||800.00"}));
    }

    // Another station saves a bill while the summary is read (between the
    // reading of the bills' periods and of their rows): each uplak stays
    // under the bill whose period holds it, the new bill takes none.
    void salesSummaryUplakStaysWithItsBill_data() { QO_ENGINE_DATA(); }
    void salesSummaryUplakStaysWithItsBill()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA() && qotest::seedOlderSummary());
        std::unique_ptr<Connection> other = db.openSecond();
        QVERIFY(other && other->isOpen());
        bool saved = false;
        CnYear().setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (!saved && sql.contains(QLatin1String("l.Qty"))) {
                saved = true;
                QVERIFY(qotest::olderBill(*other, "9", QDate(2024, 4, 1), 1, 2, 0, "100", "0", "0", true, "100")
                        && qotest::iledLine(*other, "9", 1, 21, "T", "1"));
            }
        });
        ReportTable t(8);
        QString error;
        const bool built = buildSalesSummary(CnYear(), {kApril, QDate(2024, 4, 30), 0, true}, t, &error);
        CnYear().setStatementObserver({});
        QVERIFY2(built, qPrintable(error));
        QVERIFY(saved);
        QCOMPARE(qotest::rowTexts(t).mid(0, 7),
                 (QStringList{"9|01-04-2024|ACME BUILDERS|1.00|0.00|0.00|0.00|100.00",
                              "1|05-04-2024|ACME BUILDERS|10.00|8.00|5.00|4.00|10500.00",
                              "W/O|05-04-2024|ACME BUILDERS|4.00|0.00|0.00|0.00|400.00",
                              "7|08-04-2024|ACME BUILDERS|6.00|0.00|0.00|0.00|600.00",
                              "W/O|08-04-2024|ACME BUILDERS|0.00|0.00|0.00|2.00|400.00",
                              "3|20-04-2024|CASH A/C (RAMESH)|0.00|0.00|2.50|0.00|5000.00",
                              "W/O|30-04-2024|STONE SUPPLY|6.00|0.00|0.00|0.00|0.00"}));
    }

    // A party's uplak without a bill is priced by its unit: "T" by the ton at
    // the ton rate, "B" by the brass (a quarter) at the brass rate, any other
    // unit by the brass at the ton rate. ACME's 8 of DUST in May, a semi
    // material at 50 a ton and 200 a brass.
    void salesSummaryUplakUnits_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("row");
        for (const auto& [e, name] : {std::pair{qotest::Engine::SQLite, "sqlite"}, std::pair{qotest::Engine::PostgreSQL, "postgresql"}}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            QTest::addRow("%s ton", name) << int(e) << "T" << "W/O|31-05-2024|ACME BUILDERS|0.00|0.00|8.00|0.00|400.00";
            QTest::addRow("%s brass", name) << int(e) << "B" << "W/O|31-05-2024|ACME BUILDERS|0.00|0.00|0.00|2.00|400.00";
            QTest::addRow("%s no unit", name) << int(e) << "" << "W/O|31-05-2024|ACME BUILDERS|0.00|0.00|0.00|2.00|100.00";
            QTest::addRow("%s other unit", name) << int(e) << "M" << "W/O|31-05-2024|ACME BUILDERS|0.00|0.00|0.00|2.00|100.00";
        }
    }
    void salesSummaryUplakUnits()
    {
        OLDERA_DB(db);
        QFETCH(QString, unit);
        QFETCH(QString, row);
        QVERIFY(qotest::seedOlderA() && qotest::seedOlderSummary());
        QVERIFY(qotest::uplakRow(CnYear(), 20, QDate(2024, 5, 12), 1, 22, qPrintable(unit), 8));
        ReportTable t(8);
        QString error;
        QVERIFY2(buildSalesSummary(CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31), 0, true}, t, &error), qPrintable(error));
        QCOMPARE(qotest::rowTexts(t).first(), row);
    }

    // Without the uplak (an ordinary user): the bills alone, the uplak
    // summary at 0; the cash account's uplak without a bill is valued at its
    // rows' own amounts.
    void salesSummaryPlainAndCash_data() { QO_ENGINE_DATA(); }
    void salesSummaryPlainAndCash()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA() && qotest::seedOlderSummary());
        ReportTable plain(8);
        QString error;
        QVERIFY2(buildSalesSummary(CnYear(), {kApril, QDate(2024, 4, 30), 0, false}, plain, &error), qPrintable(error));
        const QStringList rows = qotest::rowTexts(plain);
        QCOMPARE(rows.filter(QStringLiteral("W/O|")), QStringList());
        QCOMPARE(rows.mid(rows.size() - 5), (QStringList{"||Grand Total|16.00|8.00|7.50|4.00|16100.00", "", "||Grand Summary",
                                                         "||Total Bill Ton|23.50||||16100.00", "||Total W/o Ton|0.00||||0.00"}));
        ReportTable may(8);
        QVERIFY2(buildSalesSummary(CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31), 0, true}, may, &error), qPrintable(error));
        QCOMPARE(qotest::rowTexts(may).first(), QStringLiteral("W/O|31-05-2024|CASH A/C|3.00|0.00|0.00|0.00|2700.00"));
    }

    // The summary reads the bills of the period with their lines in one
    // statement, through the index on the date: the lines' classes are
    // summed as the rows come, so the bills are neither grouped by the
    // database nor sorted twice.
    void salesSummaryReadsBillsOnce_data() { QO_ENGINE_DATA(); }
    void salesSummaryReadsBillsOnce()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA() && qotest::seedOlderSummary());
        QList<std::pair<QString, QVariantList>> lines;
        CnYear().setStatementObserver([&](const QString& sql, const QVariantList& values) {
            if (sql.contains(QLatin1String("iled")))
                lines.append({sql, values});
        });
        ReportTable t(8);
        QString error;
        const bool built = buildSalesSummary(CnYear(), {kApril, QDate(2024, 4, 30), 0, false}, t, &error);
        CnYear().setStatementObserver({});
        QVERIFY2(built, qPrintable(error));
        QCOMPARE(lines.size(), 1);
        const auto& [sql, values] = lines.first();
        const QString problem = qotest::groupedOrSortedTwice(CnYear(), sql, values);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString plan = qotest::queryPlan(CnYear(), sql, values).join(QLatin1Char('\n'));
        QVERIFY2(
            !plan.contains(CnYear().dialect().isPg() ? QLatin1String("Seq Scan on sale") : QLatin1String("SCAN s")),
            qPrintable(plan));
    }

    // The window's own run for an ordinary user leaves out the uplak even
    // when its (hidden) box is ticked.
    void ordinaryUserGetsNoUplak()
    {
        qotest::SeedValues seed;
        seed.startingMasters = true;
        qotest::TestDb db(qotest::Engine::SQLite, seed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedOlderA() && qotest::seedOlderSummary());
        reports::ReportRun run;
        run.cn = &CnYear();
        run.from = kApril;
        run.to = QDate(2024, 4, 30);
        run.options.insert(QStringLiteral("chkUpLug"), true);
        const reports::ReportDescription d = salesSummaryDef();
        for (bool supervisor : {false, true}) {
            run.supervisor = supervisor;
            ReportTable t(8);
            QString error;
            QVERIFY2(d.build(run, t, &error), qPrintable(error));
            QCOMPARE(qotest::rowTexts(t).filter(QStringLiteral("W/O|")).size(), supervisor ? 3 : 0);
        }
    }

    // The purchase register: a row per rate slot with a taxable amount,
    // CGST and SGST on a bill within the state, IGST on an inter-state one,
    // the rate the sum of the slot's two rates; the classes split at 250000.
    void purchaseRegister_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("returnClass");
        QTest::addColumn<QStringList>("rows");
        const QString p1a = QStringLiteral("1|SUP/77|05-May-24|STONE SUPPLY|24AAFCS9876K1Z1|24-GUJARAT|1000.00|5.00|25.00|25.00||1050.00");
        const QString p1b = QStringLiteral("1|SUP/77|05-May-24|STONE SUPPLY|24AAFCS9876K1Z1|24-GUJARAT|2000.00|18.00|180.00|180.00||2360.00");
        const QString p2 = QStringLiteral("2|DD/1|10-May-24|DIESEL DEPOT||-|211864.41|18.00|19067.80|19067.79||250000.00");
        const QString p3 = QStringLiteral("3|RM-9|12-May-24|RAJ MACHINES|08AAGCR5555L1Z9|08-RAJASTHAN|5000.00|18.00|||900.00|5900.00");
        for (const auto& [e, name] : {std::pair{qotest::Engine::SQLite, "sqlite"}, std::pair{qotest::Engine::PostgreSQL, "postgresql"}}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            QTest::addRow("%s All", name) << int(e) << int(ReturnClass::All)
                                          << QStringList{p1a, p1b, p2, p3,
                                                         "||Grand Total||||219864.41||19272.80|19272.79|900.00|259310.00"};
            QTest::addRow("%s B2B", name) << int(e) << int(ReturnClass::B2B)
                                          << QStringList{p1a, p1b, p3, "||Grand Total||||8000.00||205.00|205.00|900.00|9310.00"};
            QTest::addRow("%s B2CL", name) << int(e) << int(ReturnClass::B2CL) << QStringList{};
            QTest::addRow("%s B2CS", name) << int(e) << int(ReturnClass::B2CS)
                                           << QStringList{p2, "||Grand Total||||211864.41||19067.80|19067.79|0.00|250000.00"};
        }
    }
    void purchaseRegister()
    {
        OLDERA_DB(db);
        QFETCH(int, returnClass);
        QFETCH(QStringList, rows);
        QVERIFY(qotest::seedOlderA());
        ReportTable t(12);
        QString error;
        PurchaseRegisterFilter f{QDate(2024, 5, 1), QDate(2024, 5, 31), 0, -1, ReturnClass(returnClass)};
        QVERIFY2(buildPurchaseRegister(CnYear(), f, t, &error), qPrintable(error));
        QCOMPARE(qotest::rowTexts(t), rows);
    }

    // A document whose party the master lacks (its party deleted) is one of
    // a party without a GST number: its bill in B2CS and All with the name,
    // GST number and state empty, none in B2B; its credit note is not
    // among the returns.
    void documentsOfAPartyTheMasterLacks_data() { QO_ENGINE_DATA(); }
    void documentsOfAPartyTheMasterLacks()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA());
        Connection& y = CnYear();
        QVERIFY(qotest::olderBill(y, "6", QDate(2024, 5, 2), 99, 2, 2, "1000", "25", "25", true, "1050"));
        RowValues note{{QStringLiteral("id"), 3},         {QStringLiteral("type"), 2},
                       {QStringLiteral("invno"), QStringLiteral("CN3")}, {QStringLiteral("date"), QDate(2024, 6, 12)},
                       {QStringLiteral("pcode"), 99},     {QStringLiteral("pcodec"), 4},
                       {QStringLiteral("bamt"), 500},     {QStringLiteral("vaton"), 500},
                       {QStringLiteral("amount"), 500}};
        QVERIFY(RowWriter(y, QStringLiteral("crnt")).insert(note).ok);
        QVERIFY(qotest::purchase(y, 4, "LOST/1", QDate(2024, 5, 20), 99, 6, 1180, 90, 90, 0, {{4, 1000, 9, 90, 9, 90}}));
        for (const auto& [cls, bills] : {std::pair{ReturnClass::B2B, QStringList{"1", "5"}},
                                         std::pair{ReturnClass::B2CS, QStringList{"2", "3", "6"}},
                                         std::pair{ReturnClass::All, QStringList{"1", "2", "3", "6", "4", "5"}}}) {
            ReportTable t;
            SalesRegisterExtra x;
            QString error;
            SalesRegisterFilter f = salesOf(cls);
            f.returns = true;
            QVERIFY2(buildSalesRegister(y, f, t, &x, &error), qPrintable(error));
            QStringList numbers = billNumbers(t);
            numbers.removeAll(QStringLiteral("CN1"));
            QCOMPARE(numbers, bills);
            const QStringList rows = qotest::rowTexts(t, {0, 1, 2, 3, 4});
            QVERIFY(!rows.join(QLatin1Char('\n')).contains(QStringLiteral("CN3")));
            if (bills.contains(QStringLiteral("6")))
                QVERIFY2(rows.contains(QStringLiteral("6|02-05-2024|||1050.00")), qPrintable(rows.join(QLatin1Char('\n'))));
        }
        for (const auto& [cls, shown] : {std::pair{ReturnClass::B2B, false}, std::pair{ReturnClass::B2CS, true}}) {
            ReportTable t(12);
            QString error;
            QVERIFY2(buildPurchaseRegister(y, {QDate(2024, 5, 1), QDate(2024, 5, 31), 0, -1, cls}, t, &error),
                     qPrintable(error));
            QCOMPARE(qotest::rowTexts(t).contains(QStringLiteral("4|LOST/1|20-May-24|||-|1000.00|18.00|90.00|90.00||1180.00")),
                     shown);
        }
    }

    // A supplier and a tax type chosen together narrow the bills on both
    // engines (their numbers are bound, never joined to the next word).
    void purchaseSupplierAndType_data() { QO_ENGINE_DATA(); }
    void purchaseSupplierAndType()
    {
        OLDERA_DB(db);
        QVERIFY(qotest::seedOlderA());
        for (const auto& [supplier, type, cls, count] : {std::tuple{6, 2, ReturnClass::B2B, 2}, std::tuple{7, 6, ReturnClass::B2CS, 1},
                                                         std::tuple{6, 7, ReturnClass::All, 0}}) {
            ReportTable t(12);
            QString error;
            PurchaseRegisterFilter f{QDate(2024, 5, 1), QDate(2024, 5, 31), supplier, type, cls};
            QVERIFY2(buildPurchaseRegister(CnYear(), f, t, &error), qPrintable(error));
            QCOMPARE(billNumbers(t).size(), count);
        }
    }
};

QTEST_MAIN(tst_olderA_registers)
#include "tst_olderA_registers.moc"
