// The sales reports' tables, built from the fixtures on both engines: daily
// sales with tax (chosen parties and materials), the GST register with its
// grand total, the party, material and rate summary with its party and
// grand totals, and the two sales statements with their summaries.
#include "QueryPlans.h"
#include "TestDb.h"
#include "reports/framework/ReportTable.h"
#include "reports/sales/SalesReports.h"
#include "reports/sales/SalesStatementReport.h"
#include "tst_sales_fixture.h"

#include <QTest>

using namespace reports;

namespace {

ReportRun mayRun()
{
    ReportRun r;
    r.cn = &CnYear();
    r.yearCode = ls().YearCode;
    r.from = QDate(2024, 5, 1);
    r.to = QDate(2024, 5, 31);
    return r;
}

// Each row as its kind and its non-empty texts.
QStringList shape(const ReportTable& t)
{
    static const char* kinds[] = {"D", "H", "S", "T", "L", "E"};
    QStringList out;
    for (const ReportRow& r : t.rows()) {
        QStringList texts;
        for (const QString& s : r.texts())
            if (!s.isEmpty())
                texts << s;
        out << QLatin1String(kinds[int(r.kind)]) + QLatin1Char(':') + texts.join(QLatin1Char('|'));
    }
    return out;
}

QStringList built(bool (*build)(const ReportRun&, ReportTable&, QString*), const ReportRun& run, int cols)
{
    ReportTable t(cols);
    QString error;
    if (!build(run, t, &error))
        return {error};
    return shape(t);
}

// Rates on party 11's May challans: 100 on challan 1, 110 on challan 6.
bool rateChallans()
{
    return CnYear().exec("UPDATE RoyaltyPass SET RatePerTon = 100, Amount = 950 WHERE Id = 1")
           && CnYear().exec("UPDATE RoyaltyPass SET RatePerTon = 110, Amount = 770 WHERE Id = 6")
           && CnYear().exec("UPDATE RoyaltyPass SET WRatePerTon = 40, WAmount = 320 WHERE Id = 3");
}

} // namespace

class tst_sales_builders : public QObject {
    Q_OBJECT

private slots:
    // One row per bill and material, the worked example among them (two
    // lines of one material and rate summed), the bill as the row's key;
    // ticked parties and materials narrow the bills.
    void dailySales_data() { QO_ENGINE_DATA(); }
    void dailySales()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        ReportRun run = mayRun();
        ReportTable t(17);
        QString error;
        QVERIFY2(buildDailySales(run, t, &error), qPrintable(error));
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.at(0).texts(), (QStringList{"1", "02-05-2024", "GT/1", "SHREE BUILDERS", "24ABCDE1234F1Z5", "20 MM",
                                               "10.500", "TON", "45", "472.50", "100.00", "1472.50", "2.50", "36.81",
                                               "2.50", "36.81", "1546.12"}));
        QVERIFY(t.at(0).hasKey && t.at(0).key == 1);
        QCOMPARE(t.at(2).texts().at(2), QStringLiteral("GT/2"));

        run.options.insert(QStringLiteral("chkParty"), QVariantList{11});
        run.options.insert(QStringLiteral("chkItem"), QVariantList{21});
        ReportTable narrowed(17);
        QList<std::pair<QString, QVariantList>> lines;
        CnYear().setStatementObserver([&](const QString& sql, const QVariantList& values) {
            if (sql.contains(QLatin1String("SaleIled")))
                lines.append({sql, values});
        });
        const bool built = buildDailySales(run, narrowed, &error);
        CnYear().setStatementObserver({});
        QVERIFY(built);
        QCOMPARE(narrowed.size(), 2);
        QCOMPARE(narrowed.at(1).texts().at(16), QStringLiteral("409.50"));
        // The lines are read once in the rows' order and summed as they
        // come: neither grouped by the database nor sorted twice.
        QCOMPARE(lines.size(), 1);
        const QString problem = qotest::groupedOrSortedTwice(CnYear(), lines.first().first, lines.first().second);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The register's bill rows and its grand total, IGST included; the tax
    // type narrows it.
    void gstRegister_data() { QO_ENGINE_DATA(); }
    void gstRegister()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        ReportRun run = mayRun();
        QCOMPARE(built(buildGstRegister, run, 14),
                 (QStringList{"D:GT/1|02-May-24|SHREE BUILDERS|24ABCDE1234F1Z5|24-Gujarat|1300.00|562.50|1862.50|5.00|"
                              "46.57|46.56|0.00|1956.00|12.500",
                              "D:GT/2|03-May-24|RAM TRADERS|-|500.00|225.00|725.00|5.00|0.00|0.00|36.25|761.00|5.000",
                              "T:Grand Total|1800.00|787.50|2587.50|46.57|46.56|36.25|2717.00|17.500"}));
        run.keys.insert(QStringLiteral("cmbType"), 2);
        run.chosen.insert(QStringLiteral("cmbType"));
        QCOMPARE(built(buildGstRegister, run, 14).size(), 2);
    }

    // Two rates of one party and material give two rows that the party total
    // adds; a party's difference-only challans show zero sales figures. By
    // hand from the May challans: SHREE BUILDERS' 20 MM challans 1 (rate
    // 100), 3 (difference rate 40), 6 (rate 110) and 8 (no rate, another
    // year's code, dated 2 May: counted, the period alone decides); RAM
    // TRADERS' DUST challans 2 and 10 (no tons at all) are two trips. A
    // difference amount no challan carries stays empty, the party and grand
    // totals show their sums.
    void partyItemRate_data() { QO_ENGINE_DATA(); }
    void partyItemRate()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports() && rateChallans());
        QCOMPARE(built(buildPartyItemRate, mayRun(), 11),
                 (QStringList{"D:RAM TRADERS|20 MM|1|0.000|TON|0.00|0.00|5.000",
                              "D:RAM TRADERS|DUST|2|12.000|TON|0.00|0.00|0.000",
                              "S:Party Total|3|12.000|0.00|5.000|0.00",
                              "D:SHREE BUILDERS|20 MM|1|3.000|TON|0.00|0.00|0.000",
                              "D:SHREE BUILDERS|20 MM|1|0.000|TON|0.00|0.00|8.000|40.00|320.00",
                              "D:SHREE BUILDERS|20 MM|1|9.500|TON|100.00|950.00|0.500",
                              "D:SHREE BUILDERS|20 MM|1|7.000|TON|110.00|770.00|0.000",
                              "D:SHREE BUILDERS|DUST|1|0.000|TON|0.00|0.00|6.000",
                              "S:Party Total|5|19.500|1720.00|14.500|320.00",
                              "T:Grand Total|8|31.500|1720.00|19.500|320.00"}));
    }

    // The vertical statement: weighings of both books with "Both", the total,
    // the summary by material and rate with its total; a missing rate shows
    // the party's agreed rate and the amount it gives, marked as a proposal
    // that the total leaves out.
    void verticalStatement_data() { QO_ENGINE_DATA(); }
    void verticalStatement()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports() && rateChallans());
        QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO RateMaster (Pmid, ImId, Unit, Date, RateWithTax) "
                                             "VALUES (11, 22, 'TON', ?, 80)"),
                              {QDate(2024, 5, 1)}));
        ReportRun run = mayRun();
        run.keys.insert(QStringLiteral("cmbParty"), 11);
        run.options.insert(QStringLiteral("fraDiff"), int(QuantityOption::Both));
        auto lines = std::make_shared<SummaryRows>();
        const ReportDescription d = salesStatementDef(lines);
        ReportTable t(int(d.columns.size()));
        QString error;
        QVERIFY2(d.build(run, t, &error), qPrintable(error));
        QCOMPARE(shape(t), (QStringList{
            "D:1|01-05-2024|00125|GJ01AB1234|20 MM|9.500|TON|100.00|950.00|0.500|SITE ONE",
            "D:2|02-05-2024|GJ01AB1234|20 MM|0.000|TON|8.000|40.00|320.00|SITE ONE",
            "D:3|03-05-2024|GJ01AB1234|DUST|0.000|TON|6.000|SITE ONE",
            "D:4|03-05-2024|00127|GJ01AB1234|20 MM|7.000|TON|110.00|770.00|0.000|SITE ONE",
            "T:Total|16.500|1720.00|14.500|320.00",
            "H:Summary",
            "H:Item|Qty|Unit|Rate|Amount|U.Ton|U.Rate|U.Amount",
            "D:20 MM|0.000|TON|0.00|0.00|8.000|40.00|320.00",
            "D:20 MM|9.500|TON|100.00|950.00|0.500|0.00|0.00",
            "D:20 MM|7.000|TON|110.00|770.00|0.000|0.00|0.00",
            "D:DUST|0.000|TON|80.00|0.00|6.000|0.00|0.00|Proposed rate: not saved, not in the total",
            "S:Total : 4|16.500|1720.00|14.500|320.00",
            "D:"}));
        // The summary lines' grid rows (after the caption row) and
        // materials, the window's once the rows are shown.
        QVERIFY(lines->items.isEmpty());
        t.keepShown();
        QCOMPARE(lines->items.size(), 4);
        QCOMPARE(lines->items.value(8), 21);
        QCOMPARE(lines->items.value(11), 22);
    }

    // The horizontal statement: a column per material in the materials'
    // order, a short name of two words on two lines, the total leaving a
    // column whose sum is 0 empty, the item summary by rate.
    void horizontalStatement_data() { QO_ENGINE_DATA(); }
    void horizontalStatement()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports() && rateChallans());
        QVERIFY(CnYear().exec("UPDATE ItemMaster SET ShortName = '20 MM', OrderNo = 2 WHERE Id = 21"));
        QVERIFY(CnYear().exec("UPDATE ItemMaster SET ShortName = 'DUST', OrderNo = 1 WHERE Id = 22"));
        ReportRun run = mayRun();
        run.keys.insert(QStringLiteral("cmbParty"), 12);
        auto lines = std::make_shared<SummaryRows>();
        const ReportDescription d = horizontalStatementDef(lines);
        ReportTable t(int(d.columns.size()));
        QString error;
        QVERIFY2(d.build(run, t, &error), qPrintable(error));
        QCOMPARE(t.madeColumns().size(), 8);
        QCOMPARE(t.madeColumns().at(6).caption, QStringLiteral("DUST"));
        QCOMPARE(t.madeColumns().at(7).caption, QStringLiteral("20\nMM"));
        QCOMPARE(shape(t), (QStringList{"D:1|01-05-2024|00126|GJ05ZZ0001|000002|SITE TWO|12.000",
                                        "D:2|01-05-2024|00300|GJ01AB1234|000007|SITE ONE|14.000",
                                        "T:Total|12.000|14.000",
                                        "H:Item Summary",
                                        "H:Material|Quantity|Rate|Amount",
                                        "D:20 MM|14.000 TON|0.00|0.00",
                                        "D:DUST|12.000 TON|0.00|0.00",
                                        "S:Total2|26.000 TON|0.00",
                                        "D:"}));
    }
};

QTEST_MAIN(tst_sales_builders)
#include "tst_sales_builders.moc"
