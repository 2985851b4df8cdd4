// The challan's rules without its window: numbering, arithmetic, the
// look-ups of earlier weighings, the row a save writes, and the hand-over row.
#include "QueryPlans.h"
#include "Stations.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/handover/PassHandOver.h"
#include "core/handover/PortalLogin.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/KeyWrap.h"
#include "platform/Secrets.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/ChallanLookups.h"
#include "weighbridge/challan/ChallanNumbering.h"
#include "weighbridge/challan/ChallanRules.h"
#include "weighbridge/challan/ChallanSave.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <map>

using namespace challan;
using qotest::PastRow;

// Qt Test runs the private slots in turn and calls a slot ending in _data first to fill the table
// its partner fetches from. The pure rules are checked on literal values, while the database tests
// put earlier weighings in with insertPast and then ask the numbering, look-up or save code what
// it makes of them. The class has no fields, so a slot sets up the rows, keys and files it needs
// by itself. Saves run in a transaction that the test opens and commits, because insertChallan and
// updateChallan leave that to their caller.
class TestChallanRules : public QObject {
    Q_OBJECT
private slots:
    void passAfter_data();
    void passAfter();
    void sspAfter_data();
    void sspAfter();
    // A test declared with QO_ENGINE_DATA opens with QO_ENGINE_DB(db) in its body; the two macros
    // belong together, one filling the data table and the other taking the database for the
    // current row.
    void serialNumbers_data() { QO_ENGINE_DATA(); }
    void serialNumbers();
    void serialsPastMillion_data() { QO_ENGINE_DATA(); }
    void serialsPastMillion();
    void twoStationsSaveAtOnce_data() { QO_ENGINE_DATA(); }
    void twoStationsSaveAtOnce();
    void passAndSspProposals_data() { QO_ENGINE_DATA(); }
    void passAndSspProposals();
    void weights_data();
    void weights();
    void amounts();
    void placeAndChecks();
    void printFilter();
    void truckAndPartyHistory_data() { QO_ENGINE_DATA(); }
    void truckAndPartyHistory();
    void rates_data() { QO_ENGINE_DATA(); }
    void rates();
    void saveWritesEveryColumn_data() { QO_ENGINE_DATA(); }
    void saveWritesEveryColumn();
    void handOverRow();
    void weightEntryFile();
};

// The result is a plain number without padding: "0045" reads as 45 and gives "46". Text that is no
// number counts as 0, so both "A12" and a blank give "1".
void TestChallanRules::passAfter_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("next");
    QTest::newRow("plain") << "45" << "46";
    QTest::newRow("leading zeros dropped") << "0045" << "46";
    QTest::newRow("not a number") << "A12" << "1";
    QTest::newRow("blank") << "" << "1";
}

void TestChallanRules::passAfter()
{
    QFETCH(QString, last);
    QFETCH(QString, next);
    QCOMPARE(ChallanNumbering::passAfter(last), next);
}

// Unlike a pass number, an SSP number keeps its width: "00099" is five wide and gives "00100",
// while "999" has no zeros to use up and grows to "1000". Blanks around the number are dropped
// first, and a blank number gives an empty answer instead of "1".
void TestChallanRules::sspAfter_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("next");
    QTest::newRow("zero filled") << "00099" << "00100";
    QTest::newRow("outgrows the zeros") << "0999" << "1000";
    QTest::newRow("no zeros") << "999" << "1000";
    QTest::newRow("blank gives none") << "   " << "";
    QTest::newRow("empty gives none") << "" << "";
    QTest::newRow("blanks around") << " 0041 " << "0042";
}

void TestChallanRules::sspAfter()
{
    QFETCH(QString, last);
    QFETCH(QString, next);
    QCOMPARE(ChallanNumbering::sspAfter(last), next);
}

void TestChallanRules::serialNumbers()
{
    QO_ENGINE_DB(db);
    const ChallanNumbering n(CnYear());
    // The first challan of a year, whatever the earlier years hold.
    QVERIFY(qotest::insertPast({1, "000457", QDate(2023, 5, 1), "2324"}));
    // The only row so far belongs to year 2324, so its 457 must not carry over and 2425 starts at
    // 1, filled to six digits.
    QCOMPARE(n.nextSerial("2425"), QStringLiteral("000001"));
    // Inward passes of the year number their own series.
    PastRow inward{2, "000500", QDate(2024, 5, 1)};
    // The document code alone keeps this row out of the challan series. If it were counted, the
    // next serial would be 000501.
    inward.dbc = "ROYL";
    QVERIFY(qotest::insertPast(inward));
    QCOMPARE(n.nextSerial("2425"), QStringLiteral("000001"));
    QVERIFY(qotest::insertPast({3, "000999", QDate(2024, 5, 2)}));
    QCOMPARE(n.nextSerial("2425"), QStringLiteral("001000"));
    QVERIFY(qotest::insertPast({4, "001000", QDate(2024, 5, 3)}));
    QCOMPARE(n.nextSerial("2425"), QStringLiteral("001001"));
    // An earlier year can still be numbered, and it goes on from its own greatest serial: 457 + 1
    // = 458.
    QCOMPARE(n.nextSerial("2324"), QStringLiteral("000458"));
}

// A busy year's last six-digit serials, saved on by two stations: the
// numbers go on past 999999 without a repeat, and every read of the year's
// greatest serial is served by an index.
void TestChallanRules::serialsPastMillion()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::insertPast({1, "999997", QDate(2025, 3, 29)}));
    QVERIFY(qotest::insertPast({2, "999998", QDate(2025, 3, 30)}));
    auto second = db.openSecond();
    QVERIFY(second->isOpen());
    std::map<QString, QVariantList> reads;
    // Keeps the distinct SELECTs on RoyaltyPass that a save runs, keyed by their text. emplace
    // leaves an existing key alone, so a statement run again keeps the values of its first run.
    auto record = [&](const QString& sql, const QVariantList& values) {
        if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("RoyaltyPass")))
            reads.emplace(sql, values);
    };
    QStringList issued;
    // The stations alternate so that the first one saves again after the other has moved the
    // series on. A serial remembered per connection would give 1000000 a second time in the third
    // round.
    for (Connection* station : {&CnYear(), second.get(), &CnYear()}) {
        station->setStatementObserver(record);
        ChallanRow row;
        row.date = QDate(2025, 3, 31);
        row.vehicalNo = QStringLiteral("GJ01AB1234");
        row.yearId = QStringLiteral("2425");
        QVERIFY(station->BeginTrans());
        const SaveOutcome out = insertChallan(*station, row);
        QVERIFY2(out.ok, qPrintable(station->errorText()));
        QVERIFY(station->CommitTrans());
        // The observer is taken off after the save, otherwise the checks further down would be
        // recorded as reads of the save too. It also refers to the local map, which ends with this
        // test.
        station->setStatementObserver({});
        issued << out.srno;
    }
    // The step past six digits is where text order fails: "1000000" sorts before "999999". Picking
    // the greatest serial as text would find 999999 again and issue 1000000 twice.
    QCOMPARE(issued, QStringList({"999999", "1000000", "1000001"}));
    QCOMPARE(ChallanNumbering(*second).nextSerial("2425"), QStringLiteral("1000002"));
    // The table holds five rows, but the two put in by insertPast do not match, so the 3 are
    // exactly the saved challans, whose WeightID repeats the serial.
    QCOMPARE(CnYear().scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE WeightID = srno").toInt(), 3);

    // Without a recorded read the loop below would pass without having checked a single plan.
    QVERIFY(!reads.empty());
    for (const auto& [sql, values] : reads)
        QVERIFY2(qotest::planProblem(CnYear(), QStringLiteral("RoyaltyPass"), sql, values).isEmpty(),
                 qPrintable(qotest::planProblem(CnYear(), QStringLiteral("RoyaltyPass"), sql, values)));
}

// Two stations saving challans at the same moment, each save in a
// transaction of its own: every save is written, no serial or key twice, and
// the serials run on without a gap.
void TestChallanRules::twoStationsSaveAtOnce()
{
    QO_ENGINE_DB(db);
    // Worked out once before the threads start; both of them only read it.
    const ConnectionParams params = GetConnectionParams(db.dbName());
    constexpr int perStation = 40;
    struct Station {
        QStringList serials;
        QString error;
    };
    // One element per thread, so the two write to separate places and need no lock. The test looks
    // at them after runStations has returned.
    Station stations[2];
    // Failures are kept as text and judged later on the test's own thread, since a failing QVERIFY
    // in here would only leave the lambda and the test would go on.
    auto run = [&](int n) {
        Station& s = stations[n];
        Connection c; // each station's own connection, made in its own thread
        if (!c.open(params)) {
            s.error = c.errorText();
            return;
        }
        for (int i = 0; i < perStation; ++i) {
            ChallanRow row;
            row.date = QDate(2024, 6, 1);
            // Station 0 saves truck GJ01AB1234 and station 1 GJ02AB1234, so a row shows which
            // station wrote it.
            row.vehicalNo = QStringLiteral("GJ0%1AB1234").arg(n + 1);
            row.yearId = QStringLiteral("2425");
            if (!c.BeginTrans()) {
                s.error = c.errorText();
                return;
            }
            const SaveOutcome out = insertChallan(c, row);
            // A failed insert and a failed commit end the same way: the text is read before the
            // rollback can change it, and the thread stops. The "save" prefix keeps the error from
            // being empty even if the connection has no text to give.
            if (!out.ok || !c.CommitTrans()) {
                s.error = QStringLiteral("save %1: %2").arg(i).arg(c.errorText());
                c.RollbackTrans();
                return;
            }
            // Noted only after the commit, so the list holds serials whose rows are really in the
            // table.
            s.serials << out.srno;
        }
    };
    qotest::runStations(2, run);
    QVERIFY2(stations[0].error.isEmpty(), qPrintable(stations[0].error));
    QVERIFY2(stations[1].error.isEmpty(), qPrintable(stations[1].error));
    QSet<QString> issued;
    for (const Station& s : stations)
        for (const QString& serial : s.serials)
            issued.insert(serial);
    // The set must be 000001 to 000080, for 2 x 40 saves. A serial issued twice collapses into one
    // entry and a skipped one leaves a hole, so either makes the sets differ.
    QSet<QString> expected;
    for (int i = 1; i <= 2 * perStation; ++i)
        expected.insert(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
    QCOMPARE(issued, expected);
    // Counting distinct keys catches two saves that took the same Id; they would count once and
    // the total would fall below 80.
    QCOMPARE(CnYear().scalar("SELECT COUNT(DISTINCT Id) FROM RoyaltyPass").toInt(), 2 * perStation);
    QCOMPARE(CnYear().scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE WeightID = srno").toInt(), 2 * perStation);
}

void TestChallanRules::passAndSspProposals()
{
    QO_ENGINE_DB(db);
    const ChallanNumbering n(CnYear());
    // Nothing yet for the plant and type, nor for the range.
    QCOMPARE(n.nextPassNo(10, "Online"), QString());
    // No earlier row means no proposal at all. This differs from passAfter on a blank number,
    // which would give "1".
    QCOMPARE(n.nextSspNo("SURAT"), QString());

    PastRow a{1, "000001", QDate(2023, 12, 1), "2324"};
    // The pass and the SSP number both have leading zeros, which shows the two rules side by side:
    // the pass proposal becomes "46", the SSP proposal "00100".
    a.passNo = "0045";
    a.sspRange = "SURAT";
    a.sspNo = "00099";
    QVERIFY(qotest::insertPast(a));
    // Across the years, per plant and type; the newest row counts, not the
    // greatest number.
    QCOMPARE(n.nextPassNo(10, "Online"), QStringLiteral("46"));
    // Type and range are matched without regard to case, while another type or another plant finds
    // nothing.
    QCOMPARE(n.nextPassNo(10, "online"), QStringLiteral("46"));
    QCOMPARE(n.nextPassNo(10, "Manual"), QString());
    QCOMPARE(n.nextPassNo(99, "Online"), QString());
    QCOMPARE(n.nextSspNo("SURAT"), QStringLiteral("00100"));
    QCOMPARE(n.nextSspNo("surat"), QStringLiteral("00100"));

    PastRow b{2, "000001", QDate(2024, 4, 2)};
    b.passNo = "7";
    b.sspRange = "SURAT";
    b.sspNo = "0999";
    QVERIFY(qotest::insertPast(b));
    // Same date as the row before and a greater key, but a smaller SSP number. Were the key to
    // decide, the proposal would be 0999, which is already used; the greater 0999 must win and
    // give 1000.
    PastRow c{3, "000002", QDate(2024, 4, 2)};
    c.passNo = "12";
    c.challanType = "Manual";
    c.sspRange = "SURAT";
    c.sspNo = "0998";
    QVERIFY(qotest::insertPast(c));
    // The newest Online row has 7, so 8 follows although 45 was used before. The Manual pass 12 of
    // the same day goes on by itself to 13.
    QCOMPARE(n.nextPassNo(10, "Online"), QStringLiteral("8"));
    QCOMPARE(n.nextPassNo(10, "Manual"), QStringLiteral("13"));
    // The greatest number of the newest date.
    QCOMPARE(n.nextSspNo("SURAT"), QStringLiteral("1000"));
    PastRow d{4, "000003", QDate(2024, 4, 2)};
    d.sspRange = "SURAT";
    d.sspNo = "1000";
    QVERIFY(qotest::insertPast(d));
    QCOMPARE(n.nextSspNo("SURAT"), QStringLiteral("1001"));
    // A blank number on the newest date proposes nothing.
    PastRow e{5, "000004", QDate(2024, 4, 3)};
    e.sspRange = "SURAT";
    e.sspNo = " ";
    QVERIFY(qotest::insertPast(e));
    QCOMPARE(n.nextSspNo("SURAT"), QString());
}

// The net is gross less tare, but 0 as long as either weight is missing or 0, and the tons are the
// net divided by 1000: 30120 - 9000 = 21120, or 21.120 tons. When the two weights are equal, which
// includes both being empty, no tons are given and the earlier figure stands. A weight followed by
// a unit is read up to the unit.
void TestChallanRules::weights_data()
{
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("tare");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("tons"); // "" when the tons stay as they were
    QTest::newRow("loaded truck") << "30120" << "9000" << "21120" << "21.120";
    QTest::newRow("rounds to three decimals") << "19001" << "9000" << "10001" << "10.001";
    QTest::newRow("tare before gross") << "" << "9000" << "0" << "0.000";
    QTest::newRow("gross without its tare") << "35250" << "0" << "0" << "0.000";
    QTest::newRow("gross below tare") << "900" << "9000" << "-8100" << "-8.100";
    QTest::newRow("equal weights keep the tons") << "9000" << "9000" << "0" << "";
    QTest::newRow("both empty") << "" << "" << "0" << "";
    QTest::newRow("text with unit") << "25000 kg" << "5000" << "20000" << "20.000";
}

void TestChallanRules::weights()
{
    QFETCH(QString, gross);
    QFETCH(QString, tare);
    QFETCH(QString, net);
    QFETCH(QString, tons);
    const WeightFigures f = weightFigures(gross, tare);
    QCOMPARE(FormatWhole(f.net), net);
    // The tons are optional, and an empty text stands for none. "0.000" is a different answer: it
    // replaces the tons, while an empty one leaves them.
    QCOMPARE(f.tons ? FormatQty(*f.tons) : QString(), tons);
}

void TestChallanRules::amounts()
{
    // 21.120 tons at 450.50, 0.620 tons beyond the pass at 300.
    const Amounts a = amountsOf(ValDec("450.50"), ValDec("300"), ValDec("20.5"), ValDec("21.12"));
    QCOMPARE(FormatAmount(a.amount), QStringLiteral("9235.25"));
    QCOMPARE(FormatAmount(a.diffAmount), QStringLiteral("186.00"));
    QCOMPARE(FormatQty(differenceTons(ValDec("21.12"), ValDec("20.5"))), QStringLiteral("0.620"));
    // Decimal halves: 0.005 x 1 rounds up.
    QCOMPARE(FormatAmount(amountsOf(ValDec("1.005"), 0, 1, 1).amount), QStringLiteral("1.01"));
    // Tons below 0 (a gross below the tare, which no save takes) give a
    // negative amount.
    QCOMPARE(FormatAmount(amountsOf(ValDec("100"), 0, ValDec("-9"), ValDec("-9")).amount), QStringLiteral("-900.00"));
}

void TestChallanRules::placeAndChecks()
{
    // The place is put in capitals and cut to 15 characters. The fifteenth here is the blank after
    // RIVER, which stays; a shorter place is only capitalised.
    QCOMPARE(placeToStore("near the river bank road"), QStringLiteral("NEAR THE RIVER "));
    QCOMPARE(placeToStore("site one"), QStringLiteral("SITE ONE"));
    // The limit itself passes: 50.000 tons raise no question, 50.001 do.
    QVERIFY(!tonsNeedCheck(ValDec("50.000")));
    QVERIFY(tonsNeedCheck(ValDec("50.001")));
    QCOMPARE(tonsCheckMessage(ValDec("50.001")), QStringLiteral("Please Check Royalty Ton is : 50.001"));
    // The message drops trailing zeros, so 60.000 is shown as 60.
    QCOMPARE(tonsCheckMessage(ValDec("60.000")), QStringLiteral("Please Check Royalty Ton is : 60"));
    QVERIFY(!isBilled("-"));
    QVERIFY(!isBilled(""));
    // The bill number is trimmed before it is compared, so a dash with blanks around it still
    // means not billed. The message below trims the number as well.
    QVERIFY(!isBilled(" - "));
    QVERIFY(isBilled("INV/0012"));
    QCOMPARE(billedDeleteMessage(" INV/0012 "),
             QStringLiteral("You Cant't Delete This Entry Effected In BillNo : INV/0012"));
    // The sizes and one entry fix the lists as they stand; a type or district added or removed has
    // to be reflected here. Index 6 is the seventh entry.
    QCOMPARE(vehicleTypes().size(), 51);
    QCOMPARE(vehicleTypes().at(6), QStringLiteral("Barge -30"));
    QCOMPARE(districtNames().size(), 34);
}

// Inside this class the bare name printFilter means the slot itself, so the function under test
// has to be called with its namespace.
void TestChallanRules::printFilter()
{
    // Three days back crosses the month and the year.
    QCOMPARE(challan::printFilter("2425", QDate(2025, 1, 2)),
             (SlipFilter{.dbc = "RCHL", .yearId = "2425", .from = QDate(2024, 12, 30), .to = QDate(2025, 1, 2)}));
    // Every value is bound, whatever it holds.
    const SqlCond c = challan::printFilter("24'25", QDate(2024, 5, 10)).condition();
    // The year given holds a quote on purpose: if it were pasted into the SQL text instead of
    // bound, the quote would turn up here. The bound values keep the order code, year, first day,
    // last day.
    QVERIFY(!c.sql.contains(QLatin1Char('\'')));
    QCOMPARE(c.values, (QVariantList{"RCHL", "24'25", QDate(2024, 5, 7), QDate(2024, 5, 10)}));
}

void TestChallanRules::truckAndPartyHistory()
{
    QO_ENGINE_DB(db);
    bool ok = false;
    // The masters come first because the history takes party, material and other names from them
    // through the join.
    QVERIFY(qotest::seedMasters());
    QVERIFY(!lastChallanOfTruck(CnYear(), MasterJoin::server(), "GJ01AB1234", &ok));
    // Last year's challan still counts; the newest date wins over the
    // greatest key.
    PastRow older{5, "000010", QDate(2024, 3, 30), "2324"};
    // Tare and item differ from those of the newer row, so taking the wrong row shows up in the
    // checks. This row also has the greater key, 5 against 4.
    older.tare = 9100;
    older.item = 22;
    QVERIFY(qotest::insertPast(older));
    PastRow newer{4, "000011", QDate(2024, 4, 1)};
    newer.tare = 9250;
    QVERIFY(qotest::insertPast(newer));
    // Asked in small letters and with a blank at the end, the truck is still found.
    auto h = lastChallanOfTruck(CnYear(), MasterJoin::server(), "gj01ab1234 ", &ok);
    QVERIFY(h);
    QCOMPARE(h->party, QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(h->material, QStringLiteral("20 MM"));
    QCOMPARE(FormatWhole(h->tare), QStringLiteral("9250"));
    QCOMPARE(h->driver, QStringLiteral("RAMESH"));
    QCOMPARE(h->licNo, QStringLiteral("LIC-77"));
    QCOMPARE(h->transName, QStringLiteral("FAST CARRIERS"));
    QCOMPARE(h->vhlType, QStringLiteral("Dumper (HGV) - 38"));
    QCOMPARE(h->place, QStringLiteral("SITE ONE"));
    // A master row gone gives an empty name.
    QVERIFY(CnYear().exec("DELETE FROM ItemMaster WHERE Id = 21"));
    h = lastChallanOfTruck(CnYear(), MasterJoin::server(), "GJ01AB1234", &ok);
    QVERIFY(h);
    // The challan itself must still be found. A join that demanded the master row would lose the
    // whole history, not just the name.
    QCOMPARE(h->material, QString());

    const auto p = lastChallanOfParty(CnYear(), 11, &ok);
    QVERIFY(p);
    QCOMPARE(p->place, QStringLiteral("SITE ONE"));
    QCOMPARE(p->delAddress, QStringLiteral("NEAR BRIDGE"));
    QCOMPARE(p->village, QStringLiteral("KHARADI"));
    QCOMPARE(p->district, QStringLiteral("SURAT"));
    QCOMPARE(p->taluka, QStringLiteral("CHORASI"));
    // Party 12 has no challan, which gives no record rather than one with empty fields.
    QVERIFY(!lastChallanOfParty(CnYear(), 12, &ok));
}

void TestChallanRules::rates()
{
    QO_ENGINE_DB(db);
    bool ok = false;
    Connection& y = CnYear();
    QVERIFY(!ratesFromWeighings(y, 11, 21, &ok));
    QVERIFY(!ratesFromRateMaster(y, 11, 21, QDate(2024, 6, 5), &ok));
    // The same month of an earlier year before a newer row of another month.
    QVERIFY(y.exec("INSERT INTO RateMaster (Pmid, ImId, Date, RateWithTax, RateWithoutTax) VALUES "
                   "(11, 21, ?, 410, 300)", {QDate(2023, 6, 1)}));
    QVERIFY(y.exec("INSERT INTO RateMaster (Pmid, ImId, Date, RateWithTax, RateWithoutTax) VALUES "
                   "(11, 21, ?, 455.5, 320)", {QDate(2024, 4, 1)}));
    // For June 2024 the row of June 2023 wins with 410.00 over the newer one of April 2024.
    auto r = ratesFromRateMaster(y, 11, 21, QDate(2024, 6, 5), &ok);
    QVERIFY(r);
    QCOMPARE(FormatAmount(r->rate), QStringLiteral("410.00"));
    QCOMPARE(FormatAmount(r->diffRate), QStringLiteral("300.00"));
    // No row is dated in an August, so the newest of all applies: April 2024 with 455.50.
    r = ratesFromRateMaster(y, 11, 21, QDate(2024, 8, 5), &ok);
    QVERIFY(r);
    QCOMPARE(FormatAmount(r->rate), QStringLiteral("455.50"));
    // Weighings of any document code with a rate above 0, newest first.
    PastRow inward{1, "000001", QDate(2024, 5, 1)};
    inward.dbc = "ROYL";
    inward.rate = 470;
    inward.wrate = 330;
    QVERIFY(qotest::insertPast(inward));
    // This weighing is newer than the one at 470 but has no rate, so it must be passed over and
    // not answer with 0.
    PastRow zero{2, "000001", QDate(2024, 5, 9)};
    QVERIFY(qotest::insertPast(zero));
    r = ratesFromWeighings(y, 11, 21, &ok);
    QVERIFY(r);
    QCOMPARE(FormatAmount(r->rate), QStringLiteral("470.00"));
    QCOMPARE(FormatAmount(r->diffRate), QStringLiteral("330.00"));
}

void TestChallanRules::saveWritesEveryColumn()
{
    QO_ENGINE_DB(db);
    Connection& y = CnYear();
    // Gives the save something to follow: key 7 and serial 000041 must lead to 8 and 000042.
    QVERIFY(qotest::insertPast({7, "000041", QDate(2024, 5, 1)}));

    ChallanRow row;
    row.date = QDate(2024, 6, 15);
    // Several texts of this row have blanks around them to show that the save trims them before
    // writing.
    row.vehicalNo = "  GJ01AB1234 ";
    row.vmCid = 31;
    row.placeMid = 41;
    row.partyMid = 11;
    row.partyName = "SHREE BUILDERS";
    row.plantMid = 10;
    row.imid = 21;
    row.itemName = "20 MM";
    row.passNo = " 46 ";
    row.challanType = "Online";
    row.gross = 30120;
    row.tare = 9000;
    row.net = 21120;
    row.netTon = ValDec("21.12");
    row.passTon = ValDec("20.5");
    row.gwDate = QDate(2024, 6, 15);
    row.gwTime = "10:42";
    row.twDate = QDate(2024, 6, 14);
    row.twTime = "18:05";
    row.rate = ValDec("450.5");
    row.amount = ValDec("9235.25");
    row.diffRate = 300;
    row.diffAmount = 186;
    row.driver = " RAMESH ";
    row.licNo = " LIC-77 ";
    row.transName = " FAST CARRIERS ";
    row.vhlType = " Dumper (HGV) - 38 ";
    row.delAddress = "NEAR BRIDGE";
    row.delDist = "SURAT";
    row.delVillage = "KHARADI";
    row.delTaluka = "CHORASI";
    row.sspRange = "SURAT";
    row.sspNo = " 00100 ";
    row.place = "near the river bank road";
    row.totalKm = 12;
    row.yearId = "2425";

    QVERIFY(y.BeginTrans());
    const SaveOutcome out = insertChallan(y, row);
    QVERIFY2(out.ok, qPrintable(y.errorText()));
    QVERIFY(y.CommitTrans());
    QCOMPARE(out.id, 8);
    QCOMPARE(out.srno, QStringLiteral("000042"));

    QSqlQuery q = y.query("SELECT * FROM RoyaltyPass WHERE Id = 8");
    QVERIFY(q.next());
    // Looks a column up by its lower-case name first and then as spelled, so the checks hold
    // whichever spelling the engine reports. It reads the row q stands on and so must be used
    // before q is finished.
    auto v = [&](const char* col) { return q.value(QString::fromLatin1(col).toLower()).isValid()
                                               ? q.value(QString::fromLatin1(col).toLower())
                                               : q.value(QLatin1String(col)); };
    QCOMPARE(v("srno").toString(), QStringLiteral("000042"));
    QCOMPARE(v("WeightID").toString(), QStringLiteral("000042"));
    QCOMPARE(DateFromDb(v("Date")), QDate(2024, 6, 15));
    QCOMPARE(v("VehicalNo").toString(), QStringLiteral("GJ01AB1234"));
    QCOMPARE(v("VmCid").toInt(), 31);
    QCOMPARE(v("Placemid").toInt(), 41);
    QCOMPARE(v("MMid").toInt(), 0);
    QCOMPARE(v("PartyMid").toInt(), 11);
    QCOMPARE(v("PartyName").toString(), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(v("PlantMid").toInt(), 10);
    QCOMPARE(v("Imid").toInt(), 21);
    QCOMPARE(v("ItemName").toString(), QStringLiteral("20 MM"));
    QCOMPARE(v("PassNo").toString(), QStringLiteral("46"));
    QCOMPARE(v("challantype").toString(), QStringLiteral("Online"));
    QCOMPARE(Decimal::fromVariant(v("GrossWeight")), Decimal(30120));
    QCOMPARE(Decimal::fromVariant(v("TareWeight")), Decimal(9000));
    QCOMPARE(Decimal::fromVariant(v("NetWeight")), Decimal(21120));
    QCOMPARE(Decimal::fromVariant(v("NetWeightTon")), ValDec("21.12"));
    QCOMPARE(Decimal::fromVariant(v("PassTon")), ValDec("20.5"));
    // The row has no field set for this; the save derives it from the two tons, 21.12 - 20.5 =
    // 0.62.
    QCOMPARE(Decimal::fromVariant(v("DifferenceTon")), ValDec("0.62"));
    QCOMPARE(v("CashPmid").toInt(), 0);
    QCOMPARE(DateFromDb(v("gwdate")), QDate(2024, 6, 15));
    QCOMPARE(v("Gwtime").toString(), QStringLiteral("10:42"));
    QCOMPARE(DateFromDb(v("twDate")), QDate(2024, 6, 14));
    QCOMPARE(v("twtime").toString(), QStringLiteral("18:05"));
    // A new challan gets a dash although the row sets no invoice number, and isBilled takes the
    // dash as not billed.
    QCOMPARE(v("InvoiceNo").toString(), QStringLiteral("-"));
    QCOMPARE(Decimal::fromVariant(v("RatePerTon")), ValDec("450.5"));
    QCOMPARE(Decimal::fromVariant(v("Amount")), ValDec("9235.25"));
    QCOMPARE(Decimal::fromVariant(v("WRatePerTon")), Decimal(300));
    QCOMPARE(Decimal::fromVariant(v("WAmount")), Decimal(186));
    QCOMPARE(v("DriverName").toString(), QStringLiteral("RAMESH"));
    QCOMPARE(v("licNo").toString(), QStringLiteral("LIC-77"));
    QCOMPARE(v("transname").toString(), QStringLiteral("FAST CARRIERS"));
    QCOMPARE(v("VhlType").toString(), QStringLiteral("Dumper (HGV) - 38"));
    QCOMPARE(v("DelAddress").toString(), QStringLiteral("NEAR BRIDGE"));
    QCOMPARE(v("DelDist").toString(), QStringLiteral("SURAT"));
    QCOMPARE(v("DelVillage").toString(), QStringLiteral("KHARADI"));
    QCOMPARE(v("DelTaluka").toString(), QStringLiteral("CHORASI"));
    QCOMPARE(v("SSPRANGE").toString(), QStringLiteral("SURAT"));
    QCOMPARE(v("SSPNo").toString(), QStringLiteral("00100"));
    // The save applies placeToStore itself, so the caller may hand over the place as typed.
    QCOMPARE(v("Place").toString(), QStringLiteral("NEAR THE RIVER "));
    QCOMPARE(Decimal::fromVariant(v("totalkm")), Decimal(12));
    QCOMPARE(v("VmIid").toInt(), 0);
    QCOMPARE(v("AvakFromStock").toInt(), 0);
    QCOMPARE(v("YearId").toString(), QStringLiteral("2425"));
    QCOMPARE(v("dbc").toString(), QStringLiteral("RCHL"));
    QCOMPARE(v("IO").toString(), QStringLiteral("O"));
    QCOMPARE(v("PrintStatus").toInt(), 0);
    // Ends the read before the same connection starts its next transaction, so that no open result
    // is in the way of the edit.
    q.finish();

    // The edit keeps the key, rewrites the rest; a row gone is reported.
    row.srno = "000042";
    row.invoiceNo = "-";
    row.gross = 31000;
    QVERIFY(y.BeginTrans());
    SaveOutcome ed = updateChallan(y, 8, row);
    QVERIFY(ed.ok);
    QVERIFY(y.CommitTrans());
    QCOMPARE(Decimal::fromVariant(y.scalar("SELECT GrossWeight FROM RoyaltyPass WHERE Id = 8")), Decimal(31000));
    // Still the seeded row and the saved one: the edit changed row 8 in place and added none.
    QCOMPARE(y.scalar("SELECT COUNT(*) FROM RoyaltyPass").toInt(), 2);
    QVERIFY(y.BeginTrans());
    // No row has key 99. The outcome tells this apart from other failures through missing, and the
    // transaction is still the caller's to roll back.
    ed = updateChallan(y, 99, row);
    QVERIFY(!ed.ok);
    QVERIFY(ed.missing);
    QVERIFY(y.RollbackTrans());

    // A row another station wrote meanwhile is counted: the numbers follow it.
    auto second = db.openSecond();
    QVERIFY(second->exec("INSERT INTO RoyaltyPass (Id, srno, YearId, dbc) VALUES (9, '000043', '2425', 'RCHL')"));
    QVERIFY(y.BeginTrans());
    // The row still carries serial 000042 from the edit, yet the insert issues a new one. It reads
    // the table again, finds key 9 and serial 000043 from the other connection, and goes on to 10
    // and 000044.
    const SaveOutcome again = insertChallan(y, row);
    QVERIFY2(again.ok, qPrintable(y.errorText()));
    QVERIFY(y.CommitTrans());
    QCOMPARE(again.id, 10);
    QCOMPARE(again.srno, QStringLiteral("000044"));
}

void TestChallanRules::handOverRow()
{
    qotest::TestHome home;
    handover::PassData p;
    p.passTons = "21.120";
    p.truck = "GJ01AB1234";
    p.vhlType = "Dumper (HGV) - 38";
    p.km = "12";
    p.driver = "RAMESH";
    p.licNo = "LIC-77";
    p.transporter = "FAST CARRIERS";
    p.sspRange = "SURAT";
    p.sspNo = "00100";
    p.district = "SURAT";
    p.taluka = "CHORASI";
    p.party = "SHREE BUILDERS";
    p.material = "20 MM";
    p.partyMobile = "9800000001";
    // Party, village and material are joined with dashes, and an empty village is left out
    // together with its dash. Further down, a cash party takes the place of the party name.
    QCOMPARE(handover::consignee(p), QStringLiteral("SHREE BUILDERS-20 MM"));
    p.village = "KHARADI";
    QCOMPARE(handover::consignee(p), QStringLiteral("SHREE BUILDERS-KHARADI-20 MM"));
    p.cashParty = "WALK IN";
    QCOMPARE(handover::consignee(p), QStringLiteral("WALK IN-KHARADI-20 MM"));
    p.cashParty.clear();

    // The stored password is opened with the site's key and handed on as the
    // program reads it.
    Secrets::setDataKey(KeyWrap::newKey());
    const handover::PortalLogin login{"https://portal/login", "quarry1", StoredPortalPassword("pw'1"), "9900000000"};
    QVERIFY(login.password.startsWith(QLatin1String("dk1:")));
    // The order of the 22 values is fixed: link, login and opened password at 0 to 2, the
    // registered mobile at 3, the pass itself up to the consignee at 17, the party's mobile at 18,
    // and the letter passed in as the last.
    const QStringList v = handover::rowValues(login, p, "D");
    QCOMPARE(v.size(), 22);
    QCOMPARE(v.at(0), QStringLiteral("https://portal/login"));
    QCOMPARE(v.at(1), QStringLiteral("quarry1"));
    QCOMPARE(v.at(2), QStringLiteral("pw'1"));
    QCOMPARE(v.mid(3, 15),
             (QStringList{"9900000000", "NORMAL", "21.120", "GJ01AB1234", "Dumper (HGV) - 38", "12", "RAMESH",
                          "LIC-77", "FAST CARRIERS", "SURAT", "00100", "SURAT", "CHORASI", "KHARADI",
                          "SHREE BUILDERS-KHARADI-20 MM"}));
    QCOMPARE(v.mid(18), (QStringList{"9800000001", "", "1", "D"}));
    // A password left in plain text by an older version is handed on as it is.
    const QStringList plain = handover::rowValues({"l", "u", "plain", "m"}, p, "D");
    QCOMPARE(plain.at(2), QStringLiteral("plain"));

    QCOMPARE(handover::portalCheck({"", "u", "p", "m"}), QStringLiteral("Invalid Link address"));
    QCOMPARE(handover::portalCheck({"l", "", "p", "m"}), QStringLiteral("Invalid Web Login"));
    QCOMPARE(handover::portalCheck({"l", "u", "", "m"}), QStringLiteral("Invalid Web Login Password"));
    QCOMPARE(handover::portalCheck({"l", "u", "p", ""}), QStringLiteral("Invalid Register Mobile No"));
    // The flag changes only the wording for a missing mobile number.
    QCOMPARE(handover::portalCheck({"l", "u", "p", ""}, true), QStringLiteral("Invalid Link MobileNo"));
    QCOMPARE(handover::portalCheck({"l", "u", "p", "m"}), QString());
    // Stored with a key that is not open at this login: told as such.
    Secrets::setDataKey(KeyWrap::newKey());
    QCOMPARE(handover::portalCheck(login), QStringLiteral("The stored Web Login Password cannot be read at this login."));
}

void TestChallanRules::weightEntryFile()
{
    qotest::TestHome home;
    QVERIFY(!handover::royaltyDbExists());
    // A hand-over file without its table: the table is made.
    QFile f(handover::royaltyDbPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(handover::royaltyDbExists());
    QStringList values;
    for (int i = 1; i <= 22; ++i)
        values << QStringLiteral("v%1").arg(i);
    // Place 17 is the consignee in the hand-over row, where a name with a quote can occur; it must
    // come back unchanged.
    values[17] = "O'BRIEN & SONS-20 MM";
    QString error;
    QVERIFY2(handover::writeWeightEntry(values, &error), qPrintable(error));
    values[0] = "second";
    QVERIFY2(handover::writeWeightEntry(values, &error), qPrintable(error));
    // One value short of the 22 is refused.
    QVERIFY(!handover::writeWeightEntry(values.mid(1), &error));

    // A single row is left: the second write replaced the first, and the refused one did not
    // disturb it.
    QCOMPARE(qotest::weightEntryRows(), QList<QStringList>{values});

    // No program set up: a clear message, nothing started.
    QVERIFY(!handover::startPassProgram(&error));
    QCOMPARE(error, QStringLiteral("Online Pass Program Not Found..."));
}

// Supplies main() for this test program. The moc file is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(TestChallanRules)
#include "tst_challan_rules.moc"
