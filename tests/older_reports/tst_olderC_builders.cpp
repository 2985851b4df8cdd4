// The mines stock statement, the carting sales report with its summary and
// the carting statements built from the older tables, on both engines: the
// rows as shown, the totals, the kinds that print as rules and page breaks,
// and the rows' drill keys.
#include "TestDb.h"
#include "olderC_fixture.h"
#include "older_reports/stock/CartingSales.h"
#include "older_reports/stock/CartingStatements.h"
#include "older_reports/stock/MinesStock.h"
#include "platform/Connection.h"
#include "reports/framework/ReportTable.h"

#include <QSqlQuery>
#include <QTest>

using reports::ReportTable;
using reports::RowKind;

namespace {

QList<QStringList> texts(const ReportTable& t)
{
    QList<QStringList> out;
    for (int i = 0; i < t.size(); ++i)
        out << t.at(i).texts();
    return out;
}

const QDate kApr1(2024, 4, 1), kMay1(2024, 5, 1), kMay31(2024, 5, 31);

} // namespace

class tst_olderC_builders : public QObject {
    Q_OBJECT

private slots:
    void passBooks_data();
    void passBooks();
    void minesStock_data() { QO_ENGINE_DATA(); }
    void minesStock();
    void minesStockSingleDay_data() { QO_ENGINE_DATA(); }
    void minesStockSingleDay();
    void minesStockFirstParty_data() { QO_ENGINE_DATA(); }
    void minesStockFirstParty();
    void cartingSales_data() { QO_ENGINE_DATA(); }
    void cartingSales();
    void companyFilter_data() { QO_ENGINE_DATA(); }
    void companyFilter();
    void salesSummary_data() { QO_ENGINE_DATA(); }
    void salesSummary();
    void statementByTruck_data() { QO_ENGINE_DATA(); }
    void statementByTruck();
    void statementOrderMadeHere_data() { QO_ENGINE_DATA(); }
    void statementOrderMadeHere();
    void partyWiseStatement_data() { QO_ENGINE_DATA(); }
    void partyWiseStatement();
    void statementLongTextsFarCodes_data() { QO_ENGINE_DATA(); }
    void statementLongTextsFarCodes();
};

// The statement's book column counts pass 100 in book 2; the form's line in book 1.
void tst_olderC_builders::passBooks_data()
{
    QTest::addColumn<qint64>("pass");
    QTest::addColumn<qint64>("grid");
    QTest::addColumn<qint64>("form");
    QTest::newRow("no pass") << qint64(0) << qint64(1) << qint64(0);
    QTest::newRow("1") << qint64(1) << qint64(1) << qint64(1);
    QTest::newRow("99") << qint64(99) << qint64(1) << qint64(1);
    QTest::newRow("100") << qint64(100) << qint64(2) << qint64(1);
    QTest::newRow("101") << qint64(101) << qint64(2) << qint64(2);
    QTest::newRow("200") << qint64(200) << qint64(3) << qint64(2);
}

void tst_olderC_builders::passBooks()
{
    QFETCH(qint64, pass);
    QFETCH(qint64, grid);
    QFETCH(qint64, form);
    QCOMPARE(olderstock::gridPassBook(pass), grid);
    QCOMPARE(olderstock::formPassBook(pass), form);
}

void tst_olderC_builders::minesStock()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    QCOMPARE(olderstock::quarryCode(CnYear(), QStringLiteral("shiv quarry")), std::optional<int>(1));
    QVERIFY(!olderstock::quarryCode(CnYear(), QStringLiteral("NO SUCH")));
    ReportTable t(12);
    olderstock::MinesStockTotals totals;
    QString error;
    QVERIFY2(olderstock::buildMinesStock(CnYear(), 1, kMay1, kMay31, t, &totals, &error), qPrintable(error));
    const QList<QStringList> expected{
        {"02-05-2024", "Nil", "15.000", "15.000", "99 To 100", "2", "1 To 2", "RAM TRADERS", "15.000", "Nil", "", ""},
        {"03-05-2024", "Nil", "12.000", "12.000", "101 To 101", "1", "2 To 2", "SHREE BUILDERS", "12.000", "Nil", "", ""},
        // production without a pass: no range, no pass, book 1 To 1
        {"04-05-2024", "Nil", "6.000", "6.000", "", "0", "1 To 1", "RAM TRADERS", "6.000", "Nil", "", ""},
        {"Total", "", "33.000", "33.000", "", "3", "", "", "33.000", "", "", ""},
    };
    QCOMPARE(texts(t), expected);
    QCOMPARE(t.at(3).kind, RowKind::Total);
    QCOMPARE(t.at(3).colour, QColor(192, 0, 192));
    QCOMPARE(totals.mcode, 1);
    QCOMPARE(totals.tons.toString(3), QStringLiteral("33.000"));
    QCOMPARE(totals.passes, qint64(3));
    // The form's pass-book line reads the same passes by their number.
    const auto range = olderstock::passRange(CnYear(), 1, kMay1, kMay31);
    QVERIFY(range);
    QCOMPARE(*range, (std::pair<qint64, qint64>(99, 101)));
    QVERIFY(!olderstock::passRange(CnYear(), 1, QDate(2024, 5, 4), kMay31));
}

// One day of production: no total row, the totals still count it.
void tst_olderC_builders::minesStockSingleDay()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    ReportTable t(12);
    olderstock::MinesStockTotals totals;
    QString error;
    QVERIFY2(olderstock::buildMinesStock(CnYear(), 1, QDate(2024, 5, 2), QDate(2024, 5, 2), t, &totals, &error),
             qPrintable(error));
    QCOMPARE(t.size(), 1);
    QCOMPARE(totals.tons.toString(3), QStringLiteral("15.000"));
    QCOMPARE(totals.passes, qint64(2));
}

// The day's party is that of its first production entry by pass number
// (as a number; no pass counts as 0), then by party code; the range and the
// count take the passes above 0. The entries are written so that neither
// their order of entry nor their order as texts gives the same answer, and
// beside them other quarries' and codes' entries that would win if read.
void tst_olderC_builders::minesStockFirstParty()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedMasters());
    const QDate d1(2024, 6, 1), d2(2024, 6, 2), d3(2024, 6, 3), d4(2024, 6, 4), d5(2024, 6, 5);
    struct Entry {
        QDate day;
        const char* tons;
        const char* pass;
        int party;
        int mcode;
        const char* dbc;
    };
    const Entry entries[] = {
        // the lowest pass tied: the lower party code wins, entered second
        {d1, "10", "60", 12, 1, "PROD"}, {d1, "5", "50", 12, 1, "PROD"}, {d1, "3", "50", 11, 1, "PROD"},
        // an entry without a pass comes before every pass
        {d2, "7", "7", 12, 1, "PROD"}, {d2, "2", "", 11, 1, "PROD"},
        // numbers, not texts: "9" before "30" and "100"
        {d3, "4", "30", 11, 1, "PROD"}, {d3, "4", "100", 11, 1, "PROD"}, {d3, "4", "9", 12, 1, "PROD"},
        // a pass's second part reads as its number: tied with it
        {d4, "6", "12/2", 12, 1, "PROD"}, {d4, "6", "12", 11, 1, "PROD"},
        // the same party and pass twice
        {d5, "1.5", "40", 12, 1, "PROD"}, {d5, "1.25", "40", 12, 1, "PROD"},
        // none of these counts
        {d1, "9", "1", 11, 2, "PROD"}, {d2, "9", "1", 12, 1, "ROYL"}, {d3, "9", "", 11, 2, "PROD"},
        {d4, "9", "2", 11, 1, "DROY"},
    };
    int id = 100;
    for (const Entry& e : entries)
        QVERIFY(olderc::production(++id, e.day, e.mcode, e.tons, QLatin1String(e.pass), e.party, e.dbc));
    ReportTable t(12);
    olderstock::MinesStockTotals totals;
    QString error;
    QVERIFY2(olderstock::buildMinesStock(CnYear(), 1, d1, d5, t, &totals, &error), qPrintable(error));
    const QList<QStringList> expected{
        {"01-06-2024", "Nil", "18.000", "18.000", "50 To 60", "3", "1 To 1", "SHREE BUILDERS", "18.000", "Nil", "", ""},
        {"02-06-2024", "Nil", "9.000", "9.000", "7 To 7", "1", "1 To 1", "SHREE BUILDERS", "9.000", "Nil", "", ""},
        {"03-06-2024", "Nil", "12.000", "12.000", "9 To 100", "3", "1 To 2", "RAM TRADERS", "12.000", "Nil", "", ""},
        {"04-06-2024", "Nil", "12.000", "12.000", "12 To 12", "2", "1 To 1", "SHREE BUILDERS", "12.000", "Nil", "", ""},
        {"05-06-2024", "Nil", "2.750", "2.750", "40 To 40", "2", "1 To 1", "RAM TRADERS", "2.750", "Nil", "", ""},
        {"Total", "", "53.750", "53.750", "", "11", "", "", "53.750", "", "", ""},
    };
    QCOMPARE(texts(t), expected);
    QCOMPARE(totals.passes, qint64(11));
}

void tst_olderC_builders::cartingSales()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    ReportTable t(5);
    QString error;
    QVERIFY2(olderstock::buildCartingSales(CnYear(), {kApr1, kMay31, 0, 0, 0, 1}, t, &error), qPrintable(error));
    const QList<QStringList> expected{
        {"", "", "MONTH : April 2024", "", ""},
        {"00001/2425", "28-04-2024", "SHREE BUILDERS", "Sihor", "1000.00"},
        {"00002/2425", "30-04-2024", "RAM TRADERS", "Palitana", "500.50"},
        {"", "", "Monthly total of April 2024", "", "1500.50"},
        {"", "", "MONTH : May 2024", "", ""},
        {"00003/2425", "02-05-2024", "SHREE BUILDERS", "Sihor", "250.25"},
        {"00004/2425", "10-05-2024", "RAM TRADERS", "Palitana", "99.00"},
        {"", "", "Monthly total of May 2024", "", "349.25"},
        {"", "", "Grand Total", "", "1849.75"},
    };
    QCOMPARE(texts(t), expected);
    // Bill rows open their carting bill; only the last month's total and the grand total are ruled.
    QVERIFY(t.at(1).hasKey && !t.at(0).hasKey && !t.at(3).hasKey);
    QVERIFY(t.at(3).kind != RowKind::Total);
    QCOMPARE(t.at(7).kind, RowKind::Total);
    QVERIFY(t.at(7).bold);
    QCOMPARE(t.at(8).colour, QColor(255, 0, 0));
    const std::optional<older::CartingBill> first = older::cartingBill(CnYear(), int(t.at(1).key));
    QVERIFY(first);
    QCOMPARE(first->invno, QStringLiteral("00001/2425"));

    // A party and a sales account narrow it; nothing found leaves no rows at all.
    ReportTable party(5);
    QVERIFY(olderstock::buildCartingSales(CnYear(), {kApr1, kMay31, 12, 31, 0, 1}, party, &error));
    QCOMPARE(party.size(), 7);
    ReportTable none(5);
    QVERIFY(olderstock::buildCartingSales(CnYear(), {kApr1, kMay31, 11, 11, 0, 1}, none, &error));
    QCOMPARE(none.size(), 0);

    // A day's bills in the numbers' order whatever order they were saved in
    // (a bill of the same number as saved); a bill of a party the parties
    // lack is left out, and so is a month it alone would open.
    QVERIFY(olderc::cartingBill("100000/2425", QDate(2024, 5, 20), 12, 0, "3")
            && olderc::cartingBill("99999/2425", QDate(2024, 5, 20), 11, 0, "2")
            && olderc::cartingBill("99999/2425", QDate(2024, 5, 20), 12, 0, "1")
            && olderc::cartingBill("5/2425", QDate(2024, 5, 20), 77, 0, "7")
            && olderc::cartingBill("6/2425", QDate(2024, 6, 1), 77, 0, "8"));
    ReportTable day(5);
    QVERIFY2(olderstock::buildCartingSales(CnYear(), {QDate(2024, 5, 20), QDate(2024, 6, 30), 0, 0, 0, 1}, day, &error),
             qPrintable(error));
    const QList<QStringList> inOrder{
        {"", "", "MONTH : May 2024", "", ""},
        {"99999/2425", "20-05-2024", "SHREE BUILDERS", "Sihor", "2.00"},
        {"99999/2425", "20-05-2024", "RAM TRADERS", "Palitana", "1.00"},
        {"100000/2425", "20-05-2024", "RAM TRADERS", "Palitana", "3.00"},
        {"", "", "Monthly total of May 2024", "", "6.00"},
        {"", "", "Grand Total", "", "6.00"},
    };
    QCOMPARE(texts(day), inOrder);
}

// Bills without a company are the bills of the company whose year it is.
void tst_olderC_builders::companyFilter()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    const struct {
        int company;
        const char* grand;
    } cases[] = {{0, "1849.75"}, {1, "1750.75"}, {2, "99.00"}, {3, nullptr}};
    for (const auto& c : cases) {
        ReportTable t(5);
        QString error;
        QVERIFY2(olderstock::buildCartingSales(CnYear(), {kApr1, kMay31, 0, 0, c.company, 1}, t, &error), qPrintable(error));
        if (!c.grand) {
            QCOMPARE(t.size(), 0);
            continue;
        }
        QCOMPARE(t.at(t.size() - 1).texts().value(4), QLatin1String(c.grand));
    }
}

void tst_olderC_builders::salesSummary()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    ReportTable t(4);
    QString error;
    QVERIFY2(olderstock::buildSalesSummary(CnYear(), {kApr1, kMay31, 0, 0, 0, 0}, t, &error), qPrintable(error));
    const QList<QStringList> expected{
        {"April 2024", "50.00", "1250.00", "1300.00"},
        {"May 2024", "4.00", "100.00", "104.00"},
        {"Grand Total", "54.00", "1350.00", "1404.00"},
    };
    QCOMPARE(texts(t), expected);

    // A period without bills: one row without a month, then zeros.
    ReportTable empty(4);
    QVERIFY(olderstock::buildSalesSummary(CnYear(), {QDate(2024, 7, 1), QDate(2024, 7, 31), 0, 0, 0, 0}, empty, &error));
    QCOMPARE(texts(empty), (QList<QStringList>{{"", "0.00", "0.00", "0.00"}, {"Grand Total", "0.00", "0.00", "0.00"}}));
}

// Party 11 ticked twice (it is listed at two places) is reported once;
// trucks are totalled unless none of their trips is rated by brass or ton.
void tst_olderC_builders::statementByTruck()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    ReportTable t(10);
    QString error;
    QVERIFY2(olderstock::buildCartingStatement(CnYear(), {kMay1, kMay31, {12, 11, 11}, true}, t, &error), qPrintable(error));
    const QList<QStringList> expected{
        {"", "Party  :", "RAM TRADERS", "", "", "", "", "", "", ""},
        {"", "", "Trunk No : GJ05Z", "", "", "", "", "", "", ""},
        {"1", "05-05-2024", "SHIV QUARRY", "PALITANA", "20 MM", "CH5", "1.000", "", "1200.00", "1200.00"},
        {"1", "Trips", "", "", "", "", "1.000", "0.000", "", "1200.00"},
        {"1", "Trips", "", "", "", "", "1.000", "0.000", "", "1200.00"},
        {"", "", "", "", "", "", "", "", "", ""},
        {"", "Party  :", "SHREE BUILDERS", "", "", "", "", "", "", ""},
        {"", "", "Trunk No : GJ04X1234", "", "", "", "", "", "", ""},
        {"1", "02-05-2024", "SHIV QUARRY", "SIHOR", "20 MM", "CH1", "2.500", "", "1000.00", "2500.00"},
        {"2", "03-05-2024", "SHIV QUARRY", "TANA", "20 MM", "CH2", "", "10.000", "100.00", "1000.00"},
        {"2", "Trips", "", "", "", "", "2.500", "10.000", "", "3500.00"},
        {"", "", "Trunk No : GJ04Y9999LONG", "", "", "", "", "", "", ""},
        {"1", "02-05-2024", "SHIV QUARRY", "SIHOR", "20 MM", "CH3", "", "8.000", "100.00", "800.00"},
        {"1", "Trips", "", "", "", "", "0.000", "8.000", "", "800.00"},
        {"", "", "Trunk No : MH01", "", "", "", "", "", "", ""},
        {"1", "04-05-2024", "SHIV QUARRY", "SIHOR", "20 MM", "CH4", "", "", "0.00", "50.00"},
        {"4", "Trips", "", "", "", "", "2.500", "18.000", "", "4350.00"},
    };
    QCOMPARE(texts(t), expected);
    // Truck totals are ruled; a party's total is ruled too and the next party
    // starts a new page, with no page break after the last.
    QCOMPARE(t.at(3).kind, RowKind::Subtotal);
    QCOMPARE(t.at(4).kind, RowKind::Total);
    QCOMPARE(t.at(5).kind, RowKind::Eject);
    QCOMPARE(t.at(16).kind, RowKind::Total);
    QCOMPARE(t.at(16).colour, QColor(255, 0, 0));
    QVERIFY(t.at(2).hasKey && t.at(2).key == 5);

    // No party ticked: nothing.
    ReportTable none(10);
    QVERIFY(olderstock::buildCartingStatement(CnYear(), {kMay1, kMay31, {}, true}, none, &error));
    QCOMPARE(none.size(), 0);
}

// The trips are put in order here, not by the database: the parties by name
// (two of one name by code), each party's trucks as the database orders
// their texts (a trip without a truck under an empty one, before the
// others), a truck's trips by date and entry; a trip of a material the
// materials lack is left out, one of a quarry the quarries lack is listed
// without it. The same rows whether the parties are read alone or the
// period read whole (most of the list ticked).
void tst_olderC_builders::statementOrderMadeHere()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    older::Party twin;
    twin.pcode = 13;
    twin.name = QStringLiteral("RAM TRADERS");
    QVERIFY(olderc::write(twin, older::partyTable()));
    QVERIFY(olderc::trip(20, QDate(2024, 5, 9), 13, "gj01", "A", "T", "1", "10", "10")
            && olderc::trip(21, QDate(2024, 5, 8), 13, "GJ02", "A", "T", "2", "10", "20")
            && olderc::trip(22, QDate(2024, 5, 8), 13, "gj01", "A", "T", "3", "10", "30")
            && olderc::trip(23, QDate(2024, 5, 7), 13, "", "A", "T", "4", "10", "40")
            && olderc::trip(24, QDate(2024, 5, 7), 13, "GJ02", "A", "T", "5", "10", "50")
            && CnYear().exec(QStringLiteral("UPDATE Carting SET trno = NULL WHERE id = 23"))
            && CnYear().exec(QStringLiteral("UPDATE Carting SET icode = 99 WHERE id = 24"))
            && CnYear().exec(QStringLiteral("UPDATE Carting SET mcode = 9 WHERE id = 21")));
    // The database's order of the trucks: the texts sorted as it sorts them.
    QStringList trucks;
    CnYear().forEachRow(
        QStringLiteral("SELECT DISTINCT COALESCE(trno, '') FROM Carting WHERE pcode = 13 AND icode = 21 "
                       "ORDER BY 1"),
        {}, [&](const QSqlQuery& q) {
            trucks << q.value(0).toString();
            return true;
        });
    QCOMPARE(trucks.size(), 3);
    QCOMPARE(trucks.first(), QString());
    const QHash<QString, QStringList> tripsOf{
        {QString(), {"23"}}, {QStringLiteral("gj01"), {"22", "20"}}, {QStringLiteral("GJ02"), {"21"}}};
    QStringList want;
    for (const QString& t : trucks)
        want << tripsOf.value(t);
    QList<qint64> many{13, 12, 11};
    for (qint64 p = 100; p < 130; ++p)
        many << p; // parties the masters lack: the period is read whole
    for (const QList<qint64>& parties : {QList<qint64>{13, 12, 11}, many}) {
        ReportTable t(10);
        QString error;
        QVERIFY2(olderstock::buildCartingStatement(CnYear(), {kMay1, kMay31, parties, true}, t, &error),
                 qPrintable(error));
        QStringList keys, names;
        for (const reports::ReportRow& r : t.rows()) {
            if (r.hasKey && r.key >= 20)
                keys << QString::number(r.key);
            if (r.kind == RowKind::Heading && r.cells[1].text == QLatin1String("Party  :"))
                names << r.cells[2].text;
        }
        QCOMPARE(names, (QStringList{"RAM TRADERS", "RAM TRADERS", "SHREE BUILDERS"}));
        QCOMPARE(keys, want);
        for (const reports::ReportRow& r : t.rows())
            if (r.hasKey && r.key == 21)
                QCOMPARE(r.cells[2].text, QString());
    }
}

void tst_olderC_builders::partyWiseStatement()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    ReportTable t(10);
    QString error;
    QVERIFY2(olderstock::buildCartingStatement(CnYear(), {kMay1, kMay31, {11, 11}, false}, t, &error), qPrintable(error));
    const QList<QStringList> expected{
        {"", "", "Party  :", "SHREE BUILDERS", "", "", "", "", "", ""},
        {"1", "02-05-2024", "GJ04X123", "SIHOR", "20 MM", "CH1", "2.500", "", "1000.00", "2500.00"},
        {"2", "02-05-2024", "GJ04Y999", "SIHOR", "20 MM", "CH3", "", "8.000", "100.00", "800.00"},
        {"3", "03-05-2024", "GJ04X123", "TANA", "20 MM", "CH2", "", "10.000", "100.00", "1000.00"},
        {"4", "04-05-2024", "MH01", "SIHOR", "20 MM", "CH4", "", "", "0.00", "50.00"},
        {"4", "Trips", "", "", "", "", "2.500", "18.000", "", "4350.00"},
    };
    QCOMPARE(texts(t), expected);
    QCOMPARE(t.at(5).kind, RowKind::Total);
}

// Masters whose codes run into the millions name their trips as the small
// ones do; the party-wise statement cuts the truck to 8 characters, the
// place to 10, the material to 15 and the slip to 6, the statement by truck
// shows them whole; a trip without a material is left out, one without a
// quarry listed without it. A trip without a truck comes under an empty
// one, first, also when a trip without a quarry was read before it.
void tst_olderC_builders::statementLongTextsFarCodes()
{
    QO_ENGINE_DB(db);
    QVERIFY(olderc::seedAll());
    older::Party party;
    party.pcode = 5000000;
    party.name = QStringLiteral("FAR PARTY");
    older::Item item;
    item.icode = 4000000;
    item.name = QStringLiteral("CRUSHED SAND 10MM GRADE");
    older::Mine mine;
    mine.mcode = 3000000;
    mine.name = QStringLiteral("FAR QUARRY");
    Connection& y = CnYear();
    QVERIFY(olderc::write(party, older::partyTable()) && olderc::write(item, older::itemTable())
            && olderc::write(mine, older::mineTable()));
    for (const auto& [id, day] : {std::pair{40, 5}, {41, 4}, {42, 3}, {43, 6}})
        QVERIFY(
            olderc::trip(id, QDate(2024, 5, day), 5000000, "GJ01AB12345", "PALITANA ROAD SIDE", "B", "1", "100", "100")
            && y.exec(QStringLiteral("UPDATE Carting SET icode = 4000000, mcode = 3000000, chlno = ? WHERE id = ?"),
                      {QStringLiteral("SLIP-0000%1").arg(id), id}));
    QVERIFY(y.exec(QStringLiteral("UPDATE Carting SET icode = NULL WHERE id = 41"))
            && y.exec(QStringLiteral("UPDATE Carting SET mcode = NULL WHERE id = 42"))
            && y.exec(QStringLiteral("UPDATE Carting SET trno = NULL WHERE id = 43")));
    const auto sums = [](const char* trips, const char* brass, const char* amount) {
        return QStringList{trips, "Trips", "", "", "", "", brass, "0.000", "", amount};
    };
    const QList<QStringList> byTruck{
        {"", "Party  :", "FAR PARTY", "", "", "", "", "", "", ""},
        {"", "", "Trunk No : ", "", "", "", "", "", "", ""},
        {"1", "06-05-2024", "FAR QUARRY", "PALITANA ROAD SIDE", "CRUSHED SAND 10MM GRADE", "SLIP-000043", "1.000", "",
         "100.00", "100.00"},
        sums("1", "1.000", "100.00"),
        {"", "", "Trunk No : GJ01AB12345", "", "", "", "", "", "", ""},
        {"1", "03-05-2024", "", "PALITANA ROAD SIDE", "CRUSHED SAND 10MM GRADE", "SLIP-000042", "1.000", "", "100.00",
         "100.00"},
        {"2", "05-05-2024", "FAR QUARRY", "PALITANA ROAD SIDE", "CRUSHED SAND 10MM GRADE", "SLIP-000040", "1.000", "",
         "100.00", "100.00"},
        sums("2", "2.000", "200.00"),
        sums("3", "3.000", "300.00"),
    };
    const QList<QStringList> partyWise{
        {"", "", "Party  :", "FAR PARTY", "", "", "", "", "", ""},
        {"1", "03-05-2024", "GJ01AB12", "PALITANA R", "CRUSHED SAND 10", "SLIP-0", "1.000", "", "100.00", "100.00"},
        {"2", "05-05-2024", "GJ01AB12", "PALITANA R", "CRUSHED SAND 10", "SLIP-0", "1.000", "", "100.00", "100.00"},
        {"3", "06-05-2024", "", "PALITANA R", "CRUSHED SAND 10", "SLIP-0", "1.000", "", "100.00", "100.00"},
        sums("3", "3.000", "300.00"),
    };
    for (const bool truck : {true, false}) {
        ReportTable t(10);
        QString error;
        QVERIFY2(olderstock::buildCartingStatement(y, {kMay1, kMay31, {5000000}, truck}, t, &error), qPrintable(error));
        QCOMPARE(texts(t), truck ? byTruck : partyWise);
    }
}

QTEST_MAIN(tst_olderC_builders)
#include "tst_olderC_builders.moc"
