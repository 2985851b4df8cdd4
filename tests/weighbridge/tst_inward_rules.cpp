// The rules of an inward royalty pass: the serial of the year per document
// code, the royalty pass number per quarry across years, the SSP number per
// range, the look-ups of a truck and a party, the row a save writes (on both
// engines), and the filter handed to the slip dialog.
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "tst_inward_fixture.h"
#include "weighbridge/inward/InwardRules.h"
#include "weighbridge/inward/InwardSave.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace qotest;

namespace {

// Reads one pass back as a map from column name to value. The names are put in lower case because
// PostgreSQL reports unquoted column names that way while SQLite keeps the spelling of the table,
// so one set of keys serves both engines. An unknown Id gives an empty map. A key that is not in
// the map reads as a null value, just like an empty column, so a misspelt name would satisfy an
// isNull() check.
QVariantMap rowOf(Connection& c, int id)
{
    QVariantMap m;
    QSqlQuery q = c.query(QStringLiteral("SELECT * FROM RoyaltyPass WHERE Id = ?"), {id});
    if (!q.next())
        return m;
    for (int i = 0; i < q.record().count(); ++i)
        m.insert(q.record().fieldName(i).toLower(), q.value(i));
    return m;
}

// Builds a pass with its weights agreeing: 35250 gross less 10120 tare is 25130 net. The serial is
// left empty, so an insert has to number the pass itself and an edit has to set srno first.
inward::InwardRow sampleRow()
{
    inward::InwardRow r;
    r.date = QDate(2024, 6, 15);
    // The blanks around this and several later texts are there on purpose: the save test expects
    // GJ05XY7777 and 0045 without them, which shows that the save trims what it is given.
    r.vehicalNo = QStringLiteral("  GJ05XY7777 ");
    r.vmCid = 61;
    r.placeMid = 41;
    r.place = QStringLiteral("near the old quarry road");
    r.vhlType = QStringLiteral("Dumper (HGV) - 38");
    r.partyMid = 11;
    r.partyName = QStringLiteral("SHREE BUILDERS");
    r.imid = 21;
    r.itemName = QStringLiteral("20 MM");
    r.mmid = 51;
    r.passNo = QStringLiteral(" 0045 ");
    r.gross = Decimal(35250);
    r.tare = Decimal(10120);
    r.net = Decimal(25130);
    // 25130 divided by 1000 is 25.130 tons. The pass tons below are set to 25.000, so that the
    // stored difference is 0.13 and cannot be mistaken for a default of 0.
    r.netTon = Decimal::fromText(QStringLiteral("25.130"));
    r.passTon = Decimal::fromText(QStringLiteral("25.000"));
    r.gwDate = QDate(2024, 6, 15);
    r.gwTime = QStringLiteral("10:05");
    r.twDate = QDate(2024, 6, 15);
    r.twTime = QStringLiteral("09:40");
    r.totalKm = Decimal::fromText(QStringLiteral("12.5"));
    r.driver = QStringLiteral(" RAMESH ");
    r.licNo = QStringLiteral(" LIC-77 ");
    // The apostrophe would end a text pasted into the SQL, so reading D'SOUZA back shows that the
    // value reached the table whole.
    r.transName = QStringLiteral(" D'SOUZA ");
    r.delDist = QStringLiteral("SURAT");
    r.delVillage = QStringLiteral("KHARADI");
    r.delTaluka = QStringLiteral("KAMREJ");
    r.sspRange = QStringLiteral("SSP-A");
    r.sspNo = QStringLiteral(" 00100 ");
    r.yearId = QStringLiteral("2425");
    return r;
}

} // namespace

// Qt Test finds the tests through the private slots. A slot ending in _data fills a table first,
// then the slot of the same name without the ending runs once for each row. A slot without such a
// partner runs once.
class TestInwardRules : public QObject {
    Q_OBJECT

private slots:
    void serialOfTheYear_data();
    void serialOfTheYear();
    void passNumberPerMine_data();
    void passNumberPerMine();
    void sspNumberPerRange_data();
    void sspNumberPerRange();
    void truckAndPartyLookups();
    void saveWritesInwardColumns_data() { QO_ENGINE_DATA(); }
    void saveWritesInwardColumns();
    void editOfAVanishedPass_data() { QO_ENGINE_DATA(); }
    void editOfAVanishedPass();
    void keyFallsBackToLocalName();
    void slipFilterText_data();
    void slipFilterText();
    void slipFilterSelectsPasses_data() { QO_ENGINE_DATA(); }
    void slipFilterSelectsPasses();
    void vehicleTypeList();
};

// ---- numbering ----------------------------------------------------------

void TestInwardRules::serialOfTheYear_data()
{
    // The order of the columns is the order in which a row streams its values: the engine comes
    // first, from the helper below, then the earlier passes, then the expected serial.
    QTest::addColumn<int>("engine");
    QTest::addColumn<QStringList>("rows"); // "dbc year srno"
    QTest::addColumn<QString>("expected");
    const QList<std::pair<const char*, int>> engines = {{"sqlite", int(Engine::SQLite)},
                                                        {"postgresql", int(Engine::PostgreSQL)}};
    for (const auto& [name, engine] : engines) {
        // Without a PostgreSQL server its rows are left out of the table, so the SQLite rows can
        // still run on their own.
        if (engine == int(Engine::PostgreSQL) && !pgAvailable())
            continue;
        // Adds a row named after case and engine, with the engine already filled in. The caller
        // streams the two remaining columns into the reference it gets back.
        auto row = [&](const char* tag) -> QTestData& { return QTest::addRow("%s %s", tag, name) << engine; };
        row("first of the year") << QStringList() << "000001";
        // Each of the two passes fails on one condition: the first has the right code but the year
        // 2324, the second the right year but the code RCHL. If either were counted, the result
        // would be 000778 or 000501.
        row("earlier years and challans do not count")
            << QStringList{"ROYL 2324 000777", "RCHL 2425 000500"} << "000001";
        // The greatest serial decides, not the last row: the row with key 2 holds 3, the one with
        // key 1 holds 7, and the next is 8.
        row("next in the year") << QStringList{"ROYL 2425 000007", "ROYL 2425 000003"} << "000008";
        // One more digit takes up one of the leading zeros, so the serial stays six characters
        // wide.
        row("999 is followed by 1000") << QStringList{"ROYL 2425 000999"} << "001000";
    }
}

void TestInwardRules::serialOfTheYear()
{
    QO_ENGINE_DB(db);
    QFETCH(QStringList, rows);
    QFETCH(QString, expected);
    int id = 1;
    for (const QString& r : rows) {
        const QStringList p = r.split(QLatin1Char(' '));
        // The three values given are key, serial and date. The remaining members keep the defaults
        // of PastPass until the code and the year are overwritten from the table.
        PastPass pass{id++, p[2], QDate(2024, 6, 1)};
        pass.dbc = p[0];
        pass.yearId = p[1];
        QVERIFY(insertPass(pass));
    }
    // Starts as false, so the check after the call proves that nextSerial() itself reported
    // success.
    bool ok = false;
    QCOMPARE(inward::InwardNumbering(CnYear()).nextSerial(QStringLiteral("2425"), &ok), expected);
    QVERIFY(ok);
}

void TestInwardRules::passNumberPerMine_data()
{
    QTest::addColumn<QStringList>("rows"); // "id mine dbc passNo year"
    QTest::addColumn<int>("mine");
    QTest::addColumn<QString>("expected");
    // The earlier pass belongs to quarry 52, so quarry 51 has nothing to continue from. The
    // proposal is then an empty text and not 1.
    QTest::newRow("first pass of a mine") << QStringList{"1 52 ROYL 700 2425"} << 51 << "";
    // The number is raised as a number and its zeros are dropped: 0045 gives 46, where the SSP
    // number would keep its width.
    QTest::newRow("leading zeros") << QStringList{"1 51 ROYL 0045 2425"} << 51 << "46";
    // The row with the higher key counts as the newest, since both have the same date here. 120 is
    // therefore followed by 121, although 900 was used before.
    QTest::newRow("newest row, not the greatest number")
        << QStringList{"1 51 ROYL 900 2425", "2 51 ROYL 120 2425"} << 51 << "121";
    // Unlike the serial, this number does not start again with a new year: 88 from 2324 goes on as
    // 89.
    QTest::newRow("runs on across years") << QStringList{"1 51 ROYL 88 2324"} << 51 << "89";
    QTest::newRow("challans do not count") << QStringList{"1 51 ROYL 10 2425", "2 51 RCHL 500 2425"} << 51 << "11";
}

void TestInwardRules::passNumberPerMine()
{
    TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QFETCH(QStringList, rows);
    QFETCH(int, mine);
    QFETCH(QString, expected);
    for (const QString& r : rows) {
        const QStringList p = r.split(QLatin1Char(' '));
        // Putting five zeros before the key gives a six-digit serial as long as the keys in the
        // table have one digit.
        PastPass pass{p[0].toInt(), QStringLiteral("00000") + p[0], QDate(2024, 6, 1)};
        pass.mine = p[1].toInt();
        pass.dbc = p[2];
        pass.passNo = p[3];
        pass.yearId = p[4];
        QVERIFY(insertPass(pass));
    }
    QCOMPARE(inward::InwardNumbering(CnYear()).nextPassNo(mine), expected);
}

void TestInwardRules::sspNumberPerRange_data()
{
    QTest::addColumn<QStringList>("rows"); // "id date dbc range sspNo"
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no earlier pass of the range") << QStringList{"1 2024-06-01 ROYL SSP-B 0005"} << "SSP-A" << "";
    // 99 plus 1 is 100, filled with zeros to the five characters of the old number.
    QTest::newRow("zero-filled to the old width") << QStringList{"1 2024-06-01 ROYL SSP-A 00099"} << "SSP-A"
                                                  << "00100";
    // 999 plus 1 takes up the last leading zero, and the result fills the four places without any
    // padding.
    QTest::newRow("outgrows its width") << QStringList{"1 2024-06-01 ROYL SSP-A 0999"} << "SSP-A" << "1000";
    // Here the date goes before the key: the pass with key 2 has both the higher key and the
    // higher number, but it is four days older, so 0010 is the one continued.
    QTest::newRow("the newest date decides")
        << QStringList{"1 2024-06-05 ROYL SSP-A 0010", "2 2024-06-01 ROYL SSP-A 0900"} << "SSP-A" << "0011";
    QTest::newRow("challans do not count")
        << QStringList{"1 2024-06-01 ROYL SSP-A 0010", "2 2024-06-09 RCHL SSP-A 0500"} << "SSP-A" << "0011";
    // The underscore stands for a blank number, because the row is split at its spaces and could
    // not hold one. A blank number gives no proposal, rather than counting as 0 and giving 1.
    QTest::newRow("blank number") << QStringList{"1 2024-06-01 ROYL SSP-A _"} << "SSP-A" << "";
}

void TestInwardRules::sspNumberPerRange()
{
    TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QFETCH(QStringList, rows);
    QFETCH(QString, range);
    QFETCH(QString, expected);
    for (const QString& r : rows) {
        const QStringList p = r.split(QLatin1Char(' '));
        PastPass pass{p[0].toInt(), QStringLiteral("00000") + p[0], QDate::fromString(p[1], Qt::ISODate)};
        pass.dbc = p[2];
        pass.sspRange = p[3];
        pass.sspNo = p[4] == QLatin1String("_") ? QStringLiteral("  ") : p[4];
        QVERIFY(insertPass(pass));
    }
    QCOMPARE(inward::InwardNumbering(CnYear()).nextSspNo(range), expected);
}

// ---- look-ups -----------------------------------------------------------

void TestInwardRules::truckAndPartyLookups()
{
    TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seedInwardMasters());
    bool ok = false;
    // The newest pass of the truck by date (an earlier year's), then by key;
    // a challan of the same truck does not count.
    PastPass older{1, "000001", QDate(2023, 5, 1)};
    older.tare = 7100;
    older.yearId = QStringLiteral("2324");
    older.party = 12;
    PastPass newest{2, "000001", QDate(2024, 7, 1)};
    newest.tare = 7350;
    newest.party = 12;
    newest.item = 22;
    newest.km = 33;
    // The challan is the latest by date and by key, and its 9999 and 99 occur in no other pass, so
    // a look-up that let it through would show at once.
    PastPass challan{3, "000001", QDate(2024, 8, 1)};
    challan.dbc = QStringLiteral("RCHL");
    challan.tare = 9999;
    challan.party = 11;
    challan.km = 99;
    QVERIFY(insertPass(older) && insertPass(newest) && insertPass(challan));

    // The truck is asked for in small letters though it is stored in capitals, so the match must
    // ignore case.
    const auto h = inward::lastPassOfTruck(CnYear(), QStringLiteral("gj05xy7777"), &ok);
    QVERIFY(h);
    QCOMPARE(h->tare, Decimal(7350));
    // The pass holds just the keys 12 and 22. The names come from the master tables, which is why
    // this test seeds them first.
    QCOMPARE(h->party, QStringLiteral("RAM TRADERS"));
    QCOMPARE(h->material, QStringLiteral("DUST"));
    QCOMPARE(h->driver, QStringLiteral("RAMESH"));
    QCOMPARE(h->vhlType, QStringLiteral("Dumper (HGV) - 38"));
    QVERIFY(!inward::lastPassOfTruck(CnYear(), QStringLiteral("GJ01NEW0001"), &ok));

    // Both inward passes belong to party 12. The newer one says 33, the older one has the default
    // of 12, so 33 shows that the newest pass was taken.
    QCOMPARE(inward::lastKmOfParty(CnYear(), 12, &ok), std::optional<Decimal>(Decimal(33)));
    // Party 11 has only a challan.
    QVERIFY(!inward::lastKmOfParty(CnYear(), 11, &ok));
}

// ---- save ---------------------------------------------------------------

void TestInwardRules::saveWritesInwardColumns()
{
    QO_ENGINE_DB(db);
    // The two earlier passes tell key and serial apart. The new key follows the highest key of the
    // whole table, 9, and becomes 10; the new serial follows the highest inward serial, 000004,
    // and becomes 000005, leaving the challan's 000050 out.
    QVERIFY(insertPass({7, "000004", QDate(2024, 6, 1)}));
    PastPass other{9, "000050", QDate(2024, 6, 1)};
    other.dbc = QStringLiteral("RCHL");
    QVERIFY(insertPass(other));

    Connection& c = CnYear();
    // The caller opens and ends the transaction around insertInward() and updateInward(), so a
    // caller can undo the whole save if the outcome is not ok.
    QVERIFY(c.BeginTrans());
    const inward::InwardSaveOutcome out = inward::insertInward(c, sampleRow());
    QVERIFY2(out.ok, qPrintable(c.errorText()));
    QVERIFY(c.CommitTrans());
    QCOMPARE(out.id, 10);
    QCOMPARE(out.srno, QStringLiteral("000005"));

    const QVariantMap m = rowOf(c, 10);
    QCOMPARE(m.value("srno").toString(), QStringLiteral("000005"));
    QCOMPARE(m.value("weightid").toString(), QStringLiteral("000005"));
    QCOMPARE(m.value("dbc").toString(), QStringLiteral("ROYL"));
    QCOMPARE(m.value("io").toString(), QStringLiteral("I"));
    QCOMPARE(m.value("yearid").toString(), QStringLiteral("2425"));
    QCOMPARE(m.value("challantype").toString(), QStringLiteral("Online"));
    QCOMPARE(m.value("vehicalno").toString(), QStringLiteral("GJ05XY7777"));
    QCOMPARE(m.value("partymid").toInt(), 11);
    QCOMPARE(m.value("plantmid").toInt(), 11); // the party is the plant
    QCOMPARE(m.value("mmid").toInt(), 51);
    QCOMPARE(m.value("imid").toInt(), 21);
    QCOMPARE(m.value("vmcid").toInt(), 61);
    QCOMPARE(m.value("placemid").toInt(), 41);
    QCOMPARE(m.value("passno").toString(), QStringLiteral("0045"));
    // A place longer than 15 characters is kept whole, in capitals.
    QCOMPARE(m.value("place").toString(), QStringLiteral("NEAR THE OLD QUARRY ROAD"));
    QCOMPARE(m.value("netweight").toDouble(), 25130.0);
    // 25.130 tons less 25.000 pass tons. Comparing as Decimal keeps the check independent of the
    // type in which an engine hands the number back.
    QCOMPARE(Decimal::fromVariant(m.value("differenceton")), Decimal::fromText(QStringLiteral("0.13")));
    QCOMPARE(Decimal::fromVariant(m.value("totalkm")), Decimal::fromText(QStringLiteral("12.5")));
    QCOMPARE(m.value("transname").toString(), QStringLiteral("D'SOUZA"));
    QCOMPARE(m.value("sspno").toString(), QStringLiteral("00100"));
    QCOMPARE(m.value("deladdress").toString(), QString());
    QCOMPARE(m.value("cashpmid").toInt(), 0);
    QCOMPARE(m.value("gwtime").toString(), QStringLiteral("10:05"));
    // Never billed, not printed: no bill number, no rates or amounts.
    QVERIFY(m.value("invoiceno").isNull());
    QVERIFY(m.value("rateperton").isNull());
    QVERIFY(m.value("amount").isNull());
    QVERIFY(m.value("wamount").isNull());
    QCOMPARE(m.value("printstatus").toInt(), 0);
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '-' AND dbc = 'ROYL'").toInt(), 0);

    // The edit keeps the key and rewrites the rest.
    inward::InwardRow edited = sampleRow();
    // The edit writes the serial it finds in the row, so the stored one has to be carried along.
    edited.srno = QStringLiteral("000005");
    edited.gross = Decimal(36000);
    QVERIFY(c.BeginTrans());
    const inward::InwardSaveOutcome e = inward::updateInward(c, 10, edited);
    QVERIFY(e.ok && !e.missing);
    QVERIFY(c.CommitTrans());
    QCOMPARE(rowOf(c, 10).value("grossweight").toDouble(), 36000.0);
    // The two earlier passes and the edited one: the edit changed its row in place and added none.
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM RoyaltyPass").toInt(), 3);
}

void TestInwardRules::editOfAVanishedPass()
{
    QO_ENGINE_DB(db);
    PastPass challan{3, "000001", QDate(2024, 6, 1)};
    challan.dbc = QStringLiteral("RCHL");
    QVERIFY(insertPass(challan));
    Connection& c = CnYear();
    QVERIFY(c.BeginTrans());
    // Key 3 is a challan, key 4 is gone: neither is an inward pass to edit.
    for (int id : {3, 4}) {
        // An absent pass is reported through missing, apart from a plain failure, so that the
        // window can tell the clerk what happened. The code is part of the condition, which is why
        // the challan counts as absent although its key exists.
        const inward::InwardSaveOutcome out = inward::updateInward(c, id, sampleRow());
        QVERIFY(!out.ok);
        QVERIFY(out.missing);
    }
    QVERIFY(c.RollbackTrans());
    // Had the edit reached the challan, its code would now read ROYL.
    QCOMPARE(rowOf(c, 3).value("dbc").toString(), QStringLiteral("RCHL"));
}

void TestInwardRules::keyFallsBackToLocalName()
{
    TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seedInwardMasters());
    Connection& l = CnLocal();
    const QString t = QStringLiteral("MinesMaster"), n = QStringLiteral("Name"), k = QStringLiteral("Id");
    // A key above 0 is returned as it is without asking the list: the answer is 77, although HILL
    // MINE has the key 52 there.
    QCOMPARE(inward::keyOrLocal(77, l, t, n, k, QStringLiteral("HILL MINE")), std::optional<int>(77));
    // With 0 or a negative key the name is looked up in the local list, ignoring case. A name that
    // is not found gives 0, which is a valid answer and differs from no answer at all.
    QCOMPARE(inward::keyOrLocal(0, l, t, n, k, QStringLiteral("hill mine")), std::optional<int>(52));
    QCOMPARE(inward::keyOrLocal(-1, l, t, n, k, QStringLiteral("NO SUCH MINE")), std::optional<int>(0));
    // A list that cannot be read gives no key, never 0.
    QVERIFY(l.exec(QStringLiteral("ALTER TABLE MinesMaster RENAME TO MinesMasterGone")));
    QCOMPARE(inward::keyOrLocal(0, l, t, n, k, QStringLiteral("hill mine")), std::optional<int>());
}

// ---- slip filter --------------------------------------------------------

void TestInwardRules::slipFilterText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("supervisor");
    QTest::addColumn<QDate>("from");
    // The range starts three days before the date of the pass: from 2 July back over the end of
    // June to the 29th. Both ends belong to it, so it covers four days.
    QTest::newRow("second of a month") << QDate(2024, 7, 2) << false << QDate(2024, 6, 29);
    QTest::newRow("across the year, supervisor") << QDate(2025, 1, 1) << true << QDate(2024, 12, 29);
}

void TestInwardRules::slipFilterText()
{
    QFETCH(QDate, date);
    QFETCH(bool, supervisor);
    QFETCH(QDate, from);
    // A supervisor also gets the passes already printed; for other users the filter leaves them
    // out.
    QCOMPARE(inward::slipFilter(QStringLiteral("2425"), date, supervisor),
             (SlipFilter{.dbc = "ROYL", .yearId = "2425", .from = from, .to = date, .unprintedOnly = !supervisor}));
}

void TestInwardRules::slipFilterSelectsPasses()
{
    QO_ENGINE_DB(db);
    // The passes surround the range from 29 June to 2 July: 1 and 6 lie one day outside it, 2 and
    // 3 on its two ends, and 4 and 5 inside it but printed or a challan.
    PastPass printed{4, "000004", QDate(2024, 6, 30)};
    printed.printed = 1;
    PastPass challan{5, "000005", QDate(2024, 7, 1)};
    challan.dbc = QStringLiteral("RCHL");
    QVERIFY(insertPass({1, "000001", QDate(2024, 6, 28)}) && insertPass({2, "000002", QDate(2024, 6, 29)}) &&
            insertPass({3, "000003", QDate(2024, 7, 2)}) && insertPass(printed) && insertPass(challan) &&
            insertPass({6, "000006", QDate(2024, 7, 3)}));
    auto ids = [&](bool supervisor) {
        QStringList out;
        // The condition gives its text and its values apart, and both must go into the query
        // together so that the placeholders are filled in order.
        const SqlCond c = inward::slipFilter(QStringLiteral("2425"), QDate(2024, 7, 2), supervisor).condition();
        QSqlQuery q = CnYear().query(QStringLiteral("SELECT Id FROM RoyaltyPass") + c.where() +
                                     QStringLiteral(" ORDER BY Id"), c.values);
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(','));
    };
    QCOMPARE(ids(false), QStringLiteral("2,3"));
    QCOMPARE(ids(true), QStringLiteral("2,3,4"));
}

void TestInwardRules::vehicleTypeList()
{
    const QStringList& v = inward::vehicleTypes();
    QCOMPARE(v.size(), 59);
    QCOMPARE(v.first(), QStringLiteral("Agricultural Tractor(LGV) - 59"));
    QCOMPARE(v.last(), QStringLiteral("Vehicle Fitted With Compressor(LGV)-72"));
    // The character entity is part of the stored text, so the name must not be changed to a plain
    // greater-than sign.
    QVERIFY(v.contains(QStringLiteral("Motorised Cycle (CC &gt; 25cc)(2WN)-70")));
    // A set drops duplicates, so an equal count proves that no type is listed twice.
    QCOMPARE(QSet<QString>(v.begin(), v.end()).size(), 59);
}

QTEST_MAIN(TestInwardRules)
#include "tst_inward_rules.moc"
