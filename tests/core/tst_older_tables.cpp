// The older document-coded tables through their one set of readers and
// writers, on both engines: bills with their tax slots and lines written and
// read back, passes chosen by period and stamped, party rates chosen by the
// month and year, and two stations numbering carting bills at once.
#include "TestDb.h"

#include "core/LoginState.h"
#include "core/older/OlderCarting.h"
#include "core/older/OlderMasters.h"
#include "core/older/OlderNumbers.h"
#include "core/older/OlderPasses.h"
#include "core/older/OlderSales.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QSet>
#include <QThread>
#include <QTest>

using namespace older;

namespace {

QDate day(int d, int m = 5, int y = 2024) { return QDate(y, m, d); }

Decimal dec(const char* s) { return Decimal::fromText(QString::fromLatin1(s)); }

} // namespace

class TestOlderTables : public QObject {
    Q_OBJECT
private slots:
    void billsRoundTrip_data() { QO_ENGINE_DATA(); }
    void billsRoundTrip();
    void passesOfAPeriod_data() { QO_ENGINE_DATA(); }
    void passesOfAPeriod();
    void partyRate_data() { QO_ENGINE_DATA(); }
    void partyRate();
    void twoStationsNumberCartingBills_data() { QO_ENGINE_DATA(); }
    void twoStationsNumberCartingBills();
};

void TestOlderTables::billsRoundTrip()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    // A bill of the current column set holds Id 7: the older bill takes 8.
    QVERIFY(cn.exec("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo) VALUES (7, '2425', 1, 'AB00001')"));

    OlderSale s;
    s.invType = "T";
    s.invno = " C00001/24-25 ";
    s.date = day(3);
    s.pcode = 10;
    s.pcodeC = 11;
    s.fDate = day(1);
    s.tDate = day(31);
    s.chlno = "RP-9";
    s.amount = dec("7500.00");
    s.excP = dec("50.00");
    s.taxSlots = {{dec("7142.86"), dec("2.5"), dec("178.57"), dec("2.5"), dec("178.57")}, {}, {}, {}, {}};
    QVERIFY2(insertOlderSale(cn, s), qPrintable(cn.errorText()));
    QCOMPARE(s.id, 8);
    IledLine l;
    l.mastId = s.id;
    l.invno = s.invno;
    l.date = s.date;
    l.srno = 1;
    l.qty = dec("12.5");
    l.rate = dec("521.4286");
    l.iamt = dec("6517.86");
    QVERIFY(insertIledLine(cn, l));

    const std::optional<OlderSale> back = olderSale(cn, 8);
    QVERIFY(back);
    QCOMPARE(back->invno, QString("C00001/24-25"));
    QCOMPARE(back->fDate, day(1));
    QCOMPARE(back->amount, dec("7500"));
    QCOMPARE(int(back->taxSlots.size()), SaleSlots);
    QCOMPARE(back->taxSlots[0], s.taxSlots[0]);
    QVERIFY(!olderSale(cn, 7)); // the current set is not read as an older bill
    QList<IledLine> lines;
    QVERIFY(iledLines(cn, "SALE", 8, &lines));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].rate, dec("521.4286"));

    CartingBill c;
    c.invno = "00001/2425";
    c.date = day(4);
    c.pcode = 10;
    c.amount = dec("354");
    c.taxSlots = {{dec("300"), dec("9"), dec("27"), dec("9"), dec("27")}};
    QVERIFY(insertCartingBill(cn, c));
    for (int n : {2, 1}) {
        CartingLine cl;
        cl.mastId = c.id;
        cl.invno = c.invno;
        cl.srno = n;
        cl.site = QString("trip %1").arg(n);
        cl.trip = 3;
        QVERIFY(insertCartingLine(cn, cl));
    }
    c.rmk = "changed";
    bool found = false;
    QVERIFY(updateCartingBill(cn, c, &found));
    QVERIFY(found);
    const std::optional<CartingBill> cb = cartingBill(cn, c.id);
    QVERIFY(cb);
    QCOMPARE(cb->rmk, QString("changed"));
    QCOMPARE(int(cb->taxSlots.size()), CartingSlots);
    QCOMPARE(cb->taxSlots[0].vatA, dec("27"));
    QCOMPARE(cb->taxSlots[3], TaxSlot{});
    QCOMPARE(cb->fDate, QDate()); // Null stays Null
    QList<CartingLine> cls;
    QVERIFY(cartingLines(cn, c.id, &cls));
    QCOMPARE(cls.size(), 2);
    QCOMPARE(cls[0].site, QString("trip 1"));
    QVERIFY(deleteCartingBill(cn, c.id, &found));
    QVERIFY(found);
    QVERIFY(updateCartingBill(cn, c, &found));
    QVERIFY(!found);
}

void TestOlderTables::passesOfAPeriod()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    struct P {
        int id;
        const char* dbc;
        QDate date;
        int pcode;
        const char* place;
        const char* billNo;
    };
    const P rows[] = {{1, "ROYL", day(2), 10, "Pune", ""},    {2, "ROYL", day(3), 10, "pune", "C00001/24-25"},
                      {3, "ROYL", day(9), 10, "Pune", nullptr}, {4, "RCHL", day(3), 10, "Pune", ""},
                      {5, "ROYL", day(3), 12, "Pune", ""},    {6, "ROYL", day(3), 10, "Nashik", ""}};
    for (const P& p : rows)
        QVERIFY(cn.exec("INSERT INTO royal (Id, dbc, Date, Pcode, Place, BILLNO, rpno) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {p.id, p.dbc, p.date, p.pcode, p.place, p.billNo ? QVariant(p.billNo) : QVariant(),
                         QString::number(100 - p.id)}));
    PassFilter f;
    f.from = day(1);
    f.to = day(9);
    f.pcode = 10;
    f.place = "PUNE";
    f.billing = PassFilter::Billing::Unbilled;
    QList<Pass> found;
    QVERIFY(passes(cn, f, &found));
    QCOMPARE(found.size(), 2); // the billed, other-code, other-party and other-place passes stay out
    QCOMPARE(found[0].id, 1);
    QCOMPARE(found[1].id, 3);
    int rows2 = 0;
    QVERIFY(stampBillNo(cn, f, "D00001/24-25", &rows2));
    QCOMPARE(rows2, 2);
    QCOMPARE(pass(cn, 3)->billNo, QString("D00001/24-25"));
    QCOMPARE(pass(cn, 2)->billNo, QString("C00001/24-25"));
    QCOMPARE(pass(cn, 4)->billNo, QString());
}

void TestOlderTables::partyRate()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    struct R {
        const char* place;
        QDate date;
        const char* rate;
    };
    // Party 10, material 3, per ton.
    const R rows[] = {{"Pune", QDate(2023, 5, 20), "400"}, // the same month a year before
                      {"Pune", day(2), "500"},
                      {"Pune", day(20), "510"},
                      {"Nashik", day(25), "520"},
                      {"Nashik", QDate(2024, 6, 1), "530"}};
    for (const R& r : rows)
        QVERIFY(cn.exec("INSERT INTO RATEMAST (PCODE, icode, Place, RatePer, date, Rate) VALUES (10, 3, ?, 'T', ?, ?)",
                        {r.place, r.date, r.rate}));
    // and a rate of no unit at all
    QVERIFY(cn.exec("INSERT INTO RATEMAST (PCODE, icode, Place, date, Rate) VALUES (10, 3, 'Pune', ?, 600)", {day(3)}));
    struct Case {
        const char* place;
        QDate month;
        const char* unit;
        std::optional<Decimal> rate;
    };
    const Case cases[] = {
        {"Pune", day(1), "T", dec("510")},            // the newest of the month at that place
        {"pune", day(1), "t", dec("510")},            // letter case does not matter
        {"", day(1), "T", dec("520")},                // any place within the month
        {"Pune", QDate(2023, 5, 1), "T", dec("400")}, // the month of that year only
        {"Pune", QDate(2024, 7, 1), "T", dec("530")}, // none that month: the newest of any place
        {"Pune", day(1), "B", std::nullopt},          // no rate per brass at all
        {"Pune", day(1), "", std::nullopt},           // none without a unit either
    };
    std::vector<older::RateQuery> all;
    for (const Case& c : cases) {
        bool ok = false;
        const std::optional<Decimal> r = older::partyRate(cn, {10, 3, c.unit, c.place, c.month}, &ok);
        QVERIFY(ok);
        QCOMPARE(r, c.rate);
        all.push_back({10, 3, c.unit, c.place, c.month});
    }
    // Asked all at once (a summary's groups), with a party and a material
    // that have no rate between them: the same rates, in the same order.
    all.push_back({11, 3, QStringLiteral("T"), QString(), day(1)});
    all.push_back({10, 4, QStringLiteral("T"), QString(), day(1)});
    bool ok = false;
    const std::vector<std::optional<Decimal>> rates = older::partyRates(cn, all, &ok);
    QVERIFY(ok);
    QCOMPARE(rates.size(), all.size());
    for (size_t i = 0; i < std::size(cases); ++i)
        QCOMPARE(rates[i], cases[i].rate);
    QCOMPARE(rates[std::size(cases)], std::nullopt);
    QCOMPARE(rates[std::size(cases) + 1], std::nullopt);
}

void TestOlderTables::twoStationsNumberCartingBills()
{
    QO_ENGINE_DB(db);
    const ConnectionParams params = GetConnectionParams(db.dbName());
    constexpr int perStation = 25;
    struct Station {
        QStringList numbers;
        QString error;
    };
    Station stations[2];
    auto run = [&](int n) {
        Station& s = stations[n];
        Connection c;
        if (!c.open(params)) {
            s.error = c.errorText();
            return;
        }
        for (int i = 0; i < perStation; ++i) {
            bool ok = false;
            CartingBill b;
            b.pcode = 10 + n;
            b.invType = "R";
            if (!c.BeginTrans() || (b.invno = takeNumber(c, cartingRunSeries('R'), &ok), !ok) ||
                !insertCartingBill(c, b) || !c.CommitTrans()) {
                s.error = c.errorText();
                c.RollbackTrans();
                return;
            }
            s.numbers << b.invno;
        }
    };
    QThread* a = QThread::create(run, 0);
    QThread* b = QThread::create(run, 1);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    QVERIFY2(stations[0].error.isEmpty(), qPrintable(stations[0].error));
    QVERIFY2(stations[1].error.isEmpty(), qPrintable(stations[1].error));
    QSet<QString> all;
    for (const Station& s : stations)
        for (const QString& number : s.numbers)
            all.insert(number);
    QCOMPARE(all.size(), 2 * perStation);
    QVERIFY(all.contains("R00001"));
    QVERIFY(all.contains(QString("R%1").arg(2 * perStation, 5, 10, QChar('0'))));
    // The carting entry's series of the year is a series of its own.
    QCOMPARE(proposedNumber(db.main(), cartingEntrySeries("2425")), QString("00001/2425"));
}

QTEST_MAIN(TestOlderTables)
#include "tst_older_tables.moc"
