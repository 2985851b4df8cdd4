// The figures behind the sales reports, on both engines: daily sales with
// tax worked out per row, the GST register's tax columns, and the sales
// statement whose summary reads the statement's own rows.
#include "TestDb.h"
#include "reports/sales/DailySalesTax.h"
#include "reports/sales/GstSalesRegister.h"
#include "reports/sales/SalesStatement.h"
#include "tst_sales_fixture.h"

#include <QTest>

using namespace reports;

namespace {

QString dailyRow(const DailySaleRow& r)
{
    const DailySaleFigures& f = r.figures;
    return QStringList{r.invoiceNo, r.item, r.qty.toString(3), f.royalty.toString(2), f.taxable.toString(2),
                       f.cgst.toString(2), f.sgst.toString(2), f.afterTax.toString(2)}
        .join(QLatin1Char('|'));
}

QStringList dailyRows(const DailySalesFilter& f)
{
    QStringList out;
    QString error;
    if (!readDailySales(CnYear(), f, [&](const DailySaleRow& r) { out << dailyRow(r); }, &error))
        out << error;
    return out;
}

SalesScope partyScope(qint64 party, QuantityOption q)
{
    SalesScope s;
    s.yearCode = ls().YearCode;
    s.party = party;
    s.from = QDate(2024, 5, 1);
    s.to = QDate(2024, 5, 31);
    s.quantity = q;
    return s;
}

} // namespace

class tst_sales_reports : public QObject {
    Q_OBJECT

private slots:
    // 10.5 tons at royalty 45 for 1000 with CGST and SGST 2.5 % each: royalty
    // 472.50, before tax 1472.50, each tax 36.81 (from 36.8125), after tax
    // 1546.12, the sum of the rounded parts.
    void workedExample()
    {
        const DailySaleFigures f = dailySaleFigures(Decimal::fromText("10.5"), 1000, 45, Decimal::fromText("2.5"),
                                                    Decimal::fromText("2.5"));
        QCOMPARE(f.royalty.toString(2), QStringLiteral("472.50"));
        QCOMPARE(f.taxable.toString(2), QStringLiteral("1472.50"));
        QCOMPARE(f.cgst.toString(2), QStringLiteral("36.81"));
        QCOMPARE(f.sgst.toString(2), QStringLiteral("36.81"));
        QCOMPARE(f.afterTax.toString(2), QStringLiteral("1546.12"));
    }

    // Lines of a bill with one material and rate add into one row, another
    // rate makes a second; chosen parties and materials narrow the bills.
    void dailySales_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QList<qint64>>("parties");
        QTest::addColumn<QList<qint64>>("items");
        QTest::addColumn<QStringList>("rows");
        const QString first = QStringLiteral("GT/1|20 MM|10.500|472.50|1472.50|36.81|36.81|1546.12");
        const QString second = QStringLiteral("GT/1|20 MM|2.000|90.00|390.00|9.75|9.75|409.50");
        const QString dust = QStringLiteral("GT/2|DUST|5.000|225.00|725.00|0.00|0.00|725.00");
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e) + QStringLiteral(": ");
            QTest::newRow(qPrintable(n + "none chosen")) << int(e) << QList<qint64>{} << QList<qint64>{}
                                                         << QStringList{first, second, dust};
            QTest::newRow(qPrintable(n + "one party")) << int(e) << QList<qint64>{12} << QList<qint64>{}
                                                       << QStringList{dust};
            QTest::newRow(qPrintable(n + "one material")) << int(e) << QList<qint64>{} << QList<qint64>{21}
                                                          << QStringList{first, second};
            QTest::newRow(qPrintable(n + "parties and a material")) << int(e) << QList<qint64>{11, 12}
                                                                    << QList<qint64>{22} << QStringList{dust};
        }
    }
    void dailySales()
    {
        QO_ENGINE_DB(db);
        QFETCH(QList<qint64>, parties);
        QFETCH(QList<qint64>, items);
        QFETCH(QStringList, rows);
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        QCOMPARE(dailyRows({QDate(2024, 5, 1), QDate(2024, 5, 31), parties, items}), rows);
    }

    // Each tax under its own caption: CGST the bill's CGST, SGST its SGST,
    // IGST its IGST (and in the grand total); the GST percentage of an
    // inter-state bill is its IGST percentage; a party without a state has
    // "-" as its place of supply.
    void gstRegister_data() { QO_ENGINE_DATA(); }
    void gstRegister()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        QStringList rows;
        GstRegisterTotals totals;
        QString error;
        QVERIFY2(readGstRegister(CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31)}, [&](const GstRegisterRow& r) {
            totals.add(r);
            rows << QStringList{r.invoiceNo, r.party, r.gstin, r.placeOfSupply, r.gstPercent.toString(2), r.cgst.toString(2),
                                r.sgst.toString(2), r.igst.toString(2), r.bill.toString(2)}
                        .join(QLatin1Char('|'));
        }, &error), qPrintable(error));
        QCOMPARE(rows, (QStringList{"GT/1|SHREE BUILDERS|24ABCDE1234F1Z5|24-Gujarat|5.00|46.57|46.56|0.00|1956.00",
                                    "GT/2|RAM TRADERS||-|5.00|0.00|0.00|36.25|761.00"}));
        QCOMPARE(totals.igst.toString(2), QStringLiteral("36.25"));
        QCOMPARE(totals.cgst.toString(2), QStringLiteral("46.57"));
        QVERIFY(totals.shown());

        // One party, one tax type.
        QStringList party, type;
        QVERIFY(readGstRegister(CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31), 11},
                                [&](const GstRegisterRow& r) { party << r.invoiceNo; }, nullptr));
        QVERIFY(readGstRegister(CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31), 0, 2},
                                [&](const GstRegisterRow& r) { type << r.invoiceNo; }, nullptr));
        QCOMPARE(party, QStringList{"GT/1"});
        QCOMPARE(type, QStringList{"GT/2"});

        // A bill whose party the master lacks (deleted) is listed, its
        // party's texts empty.
        QVERIFY(CnYear().exec(QStringLiteral("UPDATE Sale SET Pmid = 999 WHERE InvoiceNo = 'GT/2'")));
        QStringList lost;
        QVERIFY(readGstRegister(CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31)}, [&](const GstRegisterRow& r) {
            lost << QStringList{r.invoiceNo, r.party, r.gstin, r.placeOfSupply, r.bill.toString(2)}.join(QLatin1Char('|'));
        }, nullptr));
        QCOMPARE(lost, (QStringList{"GT/1|SHREE BUILDERS|24ABCDE1234F1Z5|24-Gujarat|1956.00", "GT/2|||-|761.00"}));
        // So is it among the daily sales, each row with its party's name and GST number.
        QStringList daily;
        QVERIFY(readDailySales(CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31), {}, {}}, [&](const DailySaleRow& r) {
            daily << QStringList{r.invoiceNo, r.item, r.party, r.gstNo}.join(QLatin1Char('|'));
        }, nullptr));
        QCOMPARE(daily, (QStringList{"GT/1|20 MM|SHREE BUILDERS|24ABCDE1234F1Z5", "GT/1|20 MM|SHREE BUILDERS|24ABCDE1234F1Z5",
                                     "GT/2|DUST||"}));
    }

    // The statement and its summary read the same rows: with "R.P Qty" the
    // weighings with pass tons (not those with a pass number but no tons),
    // both books; the summary adds up to the statement.
    void statementAndSummary_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<qint64>("party");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("summary");
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e) + QStringLiteral(": ");
            QTest::newRow(qPrintable(n + "R.P Qty")) << int(e) << qint64(11) << int(QuantityOption::PassQty)
                                                     << QStringList{"1 RCHL", "6 RCHL"}
                                                     << QStringList{"20 MM|2|16.500|0.500"};
            QTest::newRow(qPrintable(n + "R.P Qty, both books")) << int(e) << qint64(12) << int(QuantityOption::PassQty)
                                                                 << QStringList{"2 RCHL", "7 ROYL"}
                                                                 << QStringList{"20 MM|1|14.000|1.000", "DUST|1|12.000|0.000"};
            QTest::newRow(qPrintable(n + "Both")) << int(e) << qint64(11) << int(QuantityOption::Both)
                                                  << QStringList{"1 RCHL", "3 RCHL", "5 RCHL", "6 RCHL"}
                                                  << QStringList{"20 MM|3|16.500|8.500", "DUST|1|0.000|6.000"};
            QTest::newRow(qPrintable(n + "Diff.Qty")) << int(e) << qint64(11) << int(QuantityOption::DiffQty)
                                                      << QStringList{"1 RCHL", "3 RCHL", "5 RCHL"}
                                                      << QStringList{"20 MM|2|9.500|8.500", "DUST|1|0.000|6.000"};
        }
    }
    void statementAndSummary()
    {
        QO_ENGINE_DB(db);
        QFETCH(qint64, party);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, summary);
        QVERIFY(qotest::seedReports());
        const SalesScope s = partyScope(party, QuantityOption(option));
        QStringList got, lines;
        QVERIFY(readStatement(CnYear(), s, [&](const StatementRow& r) { got << QString::number(r.id) + QLatin1Char(' ') + r.dbc; },
                              nullptr));
        QVERIFY(readSummary(CnYear(), s, SummaryRates::Both, [&](const SummaryLine& l) {
            lines << QStringList{l.item, QString::number(l.trips), l.qty.toString(3), l.diffQty.toString(3)}.join(QLatin1Char('|'));
        }, nullptr));
        QCOMPARE(got, rows);
        QCOMPARE(lines, summary);
    }

    // A summary line without a rate carries the party's agreed rate of the
    // month; reading the summary writes nothing.
    void agreedRateProposed_data() { QO_ENGINE_DATA(); }
    void agreedRateProposed()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedReports());
        QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO RateMaster (Pmid, ImId, Unit, Date, RateWithTax) "
                                             "VALUES (11, 21, 'TON', ?, 250)"),
                              {QDate(2024, 5, 10)}));
        QStringList proposals;
        QVERIFY(readSummary(CnYear(), partyScope(11, QuantityOption::PassQty), SummaryRates::Both, [&](const SummaryLine& l) {
            proposals << l.item + QLatin1Char('|') + (l.agreedRate ? l.agreedRate->toString(2) : QStringLiteral("none"));
        }, nullptr));
        QCOMPARE(proposals, QStringList{"20 MM|250.00"});
        QVERIFY(CnYear().scalar(QStringLiteral("SELECT RatePerTon FROM RoyaltyPass WHERE Id = 1")).isNull());
    }
};

QTEST_MAIN(tst_sales_reports)
#include "tst_sales_reports.moc"
