// Correcting a rate from a sales statement's summary, on both engines: the
// rows written are the statement's rows of that material, billed challans
// keep their rate, the period must be one month, the user needs the rate
// right; and the party's agreed rate in force in a month.
#include "TestDb.h"
#include "reports/sales/RateCorrection.h"
#include "tst_sales_fixture.h"

#include <QTest>

using namespace reports;

namespace {

RateCorrectionRequest mayRequest(RateKind kind, const char* rate)
{
    RateCorrectionRequest r;
    r.scope.yearCode = ls().YearCode;
    r.scope.party = 11;
    r.scope.from = QDate(2024, 5, 1);
    r.scope.to = QDate(2024, 5, 31);
    r.scope.quantity = kind == RateKind::Pass ? QuantityOption::PassQty : QuantityOption::DiffQty;
    r.item = 21;
    r.kind = kind;
    r.rate = Decimal::fromText(QLatin1String(rate));
    return r;
}

// "rate/amount" of a weighing, "-" for a missing value.
QString rateOf(Connection& cn, int id, RateKind kind = RateKind::Pass)
{
    const QString cols = kind == RateKind::Pass ? QStringLiteral("RatePerTon, Amount") : QStringLiteral("WRatePerTon, WAmount");
    QSqlQuery q = cn.query(QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM RoyaltyPass WHERE Id = ?"), {id});
    if (!q.next())
        return QStringLiteral("no row");
    auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : Decimal::fromVariant(v).toString(2); };
    return text(q.value(0)) + QLatin1Char('/') + text(q.value(1));
}

} // namespace

class tst_rate_correction : public QObject {
    Q_OBJECT

private slots:
    // The pass rate reaches the listed, unbilled weighings of the party and
    // material in the month, with tons times rate as their amounts; a billed
    // challan, a weighing without pass tons, another year, another month,
    // another party and another material keep theirs. A site filter narrows it.
    void passRate_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("rates"); // weighings 1, 6, 12, 3, 11, 8, 9, 4, 5
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e);
            QTest::newRow(qPrintable(n + QStringLiteral(": every site"))) << int(e) << QString()
                << QStringList{"125.50/1192.25", "125.50/878.50", "125.50/627.50", "-/-", "100.00/600.00", "-/-", "-/-",
                               "-/-", "-/-"};
            QTest::newRow(qPrintable(n + QStringLiteral(": one site"))) << int(e) << QStringLiteral("site one")
                << QStringList{"125.50/1192.25", "125.50/878.50", "-/-", "-/-", "100.00/600.00", "-/-", "-/-", "-/-",
                               "-/-"};
        }
    }
    void passRate()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, site);
        QFETCH(QStringList, rates);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        ls().CanChangeRate = true;
        RateCorrectionRequest r = mayRequest(RateKind::Pass, "125.50");
        r.scope.place = site;
        const RateCorrectionResult res = RateCorrection(CnYear()).apply(r);
        QVERIFY2(res.ok, qPrintable(res.message));
        QStringList got;
        for (int id : {1, 6, 12, 3, 11, 8, 9, 4, 5})
            got << rateOf(CnYear(), id);
        QCOMPARE(got, rates);
    }

    // The difference rate writes the difference columns of the weighings with
    // difference tons and leaves the pass rate alone.
    void differenceRate_data() { QO_ENGINE_DATA(); }
    void differenceRate()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        ls().CanChangeRate = true;
        const RateCorrectionResult res = RateCorrection(CnYear()).apply(mayRequest(RateKind::Difference, "40"));
        QVERIFY2(res.ok, qPrintable(res.message));
        QCOMPARE(rateOf(CnYear(), 1, RateKind::Difference), QStringLiteral("40.00/20.00"));
        QCOMPARE(rateOf(CnYear(), 3, RateKind::Difference), QStringLiteral("40.00/320.00"));
        QCOMPARE(rateOf(CnYear(), 6, RateKind::Difference), QStringLiteral("-/-"));
        QCOMPARE(rateOf(CnYear(), 1), QStringLiteral("-/-"));
    }

    // Refusals write nothing: a period over two months (with the two-line
    // message), a user without the rate right (silently: the edit never
    // starts for such a user).
    void refused_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e);
            QTest::newRow(qPrintable(n + QStringLiteral(": two months"))) << int(e) << true << QDate(2024, 4, 25)
                << QDate(2024, 5, 5)
                << QStringLiteral("Only Monthly Rate Can Change...\nFromDate And ToDate Month And Year Not Same!!");
            QTest::newRow(qPrintable(n + QStringLiteral(": same month of two years"))) << int(e) << true
                << QDate(2024, 5, 1) << QDate(2025, 5, 31)
                << QStringLiteral("Only Monthly Rate Can Change...\nFromDate And ToDate Month And Year Not Same!!");
            QTest::newRow(qPrintable(n + QStringLiteral(": no rate right"))) << int(e) << false << QDate(2024, 5, 1)
                << QDate(2024, 5, 31) << QString();
        }
    }
    void refused()
    {
        QO_ENGINE_DB(db);
        QFETCH(bool, right);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        ls().CanChangeRate = right;
        RateCorrectionRequest r = mayRequest(RateKind::Pass, "125.50");
        r.scope.from = from;
        r.scope.to = to;
        const RateCorrectionResult res = RateCorrection(CnYear()).apply(r);
        QVERIFY(!res.ok);
        QCOMPARE(res.message, message);
        QCOMPARE(rateOf(CnYear(), 1), QStringLiteral("-/-"));
    }

    // Another station bills a challan; a correction made afterwards on this
    // station leaves that challan at the rate it was billed at.
    void billedOnAnotherStation_data() { QO_ENGINE_DATA(); }
    void billedOnAnotherStation()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        auto other = db.openSecond();
        QVERIFY(other);
        QVERIFY(other->exec(QStringLiteral("UPDATE RoyaltyPass SET RatePerTon = 90, Amount = 630, InvoiceNo = 'GT/13' "
                                           "WHERE Id = 6 AND InvoiceNo = '-'")));
        ls().CanChangeRate = true;
        const RateCorrectionResult res = RateCorrection(CnYear()).apply(mayRequest(RateKind::Pass, "125.50"));
        QVERIFY2(res.ok, qPrintable(res.message));
        QCOMPARE(rateOf(*other, 6), QStringLiteral("90.00/630.00"));
        QCOMPARE(rateOf(*other, 1), QStringLiteral("125.50/1192.25"));
    }

    // A weighing whose bill number is empty (an inward pass leaves it so) is
    // not billed: it takes the rate like a challan marked "-"; the message
    // names the billed challan that kept its rate.
    void blankBillNumberIsUnbilled_data() { QO_ENGINE_DATA(); }
    void blankBillNumberIsUnbilled()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        QVERIFY(CnYear().exec(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = '' WHERE Id = 6")));
        QVERIFY(CnYear().exec(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = NULL WHERE Id = 12")));
        ls().CanChangeRate = true;
        const RateCorrectionResult res = RateCorrection(CnYear()).apply(mayRequest(RateKind::Pass, "125.50"));
        QVERIFY(res.ok);
        QCOMPARE(res.message, QStringLiteral("The rate is written into the 3 unbilled weighing(s) of 20 MM. The 1 "
                                             "billed challan(s) keep their bill's rate."));
        QCOMPARE(rateOf(CnYear(), 6), QStringLiteral("125.50/878.50"));
        QCOMPARE(rateOf(CnYear(), 12), QStringLiteral("125.50/627.50"));
        QCOMPARE(rateOf(CnYear(), 11), QStringLiteral("100.00/600.00"));
    }

    // The agreed rate in force in a month: the latest row dated no later than
    // the month's end, matched on the unit whatever its case; a row of a later
    // month or of the same month of an earlier year does not win over it.
    void agreedRate_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("rate"); // "" none
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e);
            QTest::newRow(qPrintable(n + QStringLiteral(": its month"))) << int(e) << QDate(2024, 5, 1)
                                                                           << QStringLiteral("TON") << "275.00";
            QTest::newRow(qPrintable(n + QStringLiteral(": earlier row"))) << int(e) << QDate(2024, 4, 10)
                                                                            << QStringLiteral("ton") << "250.00";
            QTest::newRow(qPrintable(n + QStringLiteral(": a month without a row"))) << int(e) << QDate(2024, 6, 1)
                                                                                      << QStringLiteral("TON") << "275.00";
            QTest::newRow(qPrintable(n + QStringLiteral(": before every row"))) << int(e) << QDate(2023, 4, 1)
                                                                                 << QStringLiteral("TON") << "";
            QTest::newRow(qPrintable(n + QStringLiteral(": another unit"))) << int(e) << QDate(2024, 5, 1)
                                                                             << QStringLiteral("BRASS") << "";
        }
    }
    void agreedRate()
    {
        QO_ENGINE_DB(db);
        QFETCH(QDate, day);
        QFETCH(QString, unit);
        QFETCH(QString, rate);
        Connection& cn = CnYear();
        const QString ins = QStringLiteral("INSERT INTO RateMaster (Pmid, ImId, Unit, Date, RateWithTax, RateWithoutTax) "
                                           "VALUES (11, 21, 'TON', ?, ?, 0)");
        QVERIFY(cn.exec(ins, {QDate(2023, 5, 10), 300}));
        QVERIFY(cn.exec(ins, {QDate(2024, 3, 1), 250}));
        QVERIFY(cn.exec(ins, {QDate(2024, 5, 20), 275}));
        QVERIFY(cn.exec(ins, {QDate(2024, 7, 1), 400}));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO RateMaster (Pmid, ImId, Unit, Date, RateWithTax) "
                                       "VALUES (12, 21, 'TON', ?, 999)"),
                        {QDate(2024, 5, 2)}));
        const auto got = RateCorrection(cn).agreedRate(11, 21, unit, day);
        QCOMPARE(got ? got->toString(2) : QString(), rate);
    }
};

QTEST_MAIN(tst_rate_correction)
#include "tst_rate_correction.moc"
