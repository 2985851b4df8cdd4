// Every register and list in one order, to the row, on both engines: one
// fixture (passes of one number on one day, pass numbers past 9 and past
// 999, passes and bills without a number, parties and materials without a
// name or not in their master) loaded on SQLite and on PostgreSQL, where the
// names are held under a language's collation as a site's server may hold
// them, each register and list dumped on both and found equal row by row;
// the rows of one number by their own key, empties first; Form J's pass
// range by the numbers' value.
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/older/OlderMasters.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/FilterLists.h"
#include "reports/framework/ReportRender.h"
#include "reports/registers/RegisterReport.h"
#include "reports/sales/DailySalesTax.h"
#include "reports/sales/GstSalesRegister.h"
#include "reports/sales/SalesReports.h"
#include "statutory/forms/ReturnFigures.h"
#include "statutory/registers/JFormRegister.h"
#include "tst_reports_fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace reports;
using qotest::Engine;

namespace {

const QDate kDay1(2024, 5, 2), kDay2(2024, 5, 3);

// The weighings, put in out of their keys' order so that a server reading
// them in the order they were written gives the rows of one number in
// another order than their keys'. Challans of plant 10 (RCHL) and the same
// as inward passes of quarry 31 (ROYL, keys from 101).
QList<qotest::Weighing> orderWeighings()
{
    using W = qotest::Weighing;
    QList<W> w{
        {7, kDay1, QStringLiteral("00125"), 12, 21, 10, 10, 0}, {3, kDay1, QStringLiteral("00125"), 11, 22, 9, 9, 0},
        {5, kDay1, QStringLiteral("00125"), 13, 23, 8, 8, 0},   {9, kDay1, QStringLiteral("10"), 14, 24, 7, 7, 0},
        {2, kDay1, QStringLiteral("9"), 15, 99, 6, 6, 0},       {8, kDay1, QStringLiteral("1000"), 11, 21, 5, 5, 0},
        {4, kDay1, QStringLiteral("999"), 12, 22, 4, 4, 0},     {12, kDay1, QVariant(), 11, 21, 3, 3, 0},
        {11, kDay1, QStringLiteral(""), 12, 21, 2, 2, 0},       {6, kDay1, QVariant(), 13, 22, 1, 1, 0},
        {20, kDay2, QStringLiteral("1645"), 11, 21, 5, 5, 0},   {15, kDay2, QStringLiteral("+4"), 12, 21, 4, 4, 0},
        {14, kDay2, QStringLiteral("1"), 11, 21, 3, 3, 0},      {13, kDay2, QStringLiteral("1"), 15, 22, 2, 2, 0},
    };
    const QStringList places{QStringLiteral("site two"), QStringLiteral("Alpha"), QString(),
                             QStringLiteral("SITE ONE")};
    const QStringList trucks{QStringLiteral("gj01ab0001"), QStringLiteral("GJ05ZZ0002"), QString(),
                             QStringLiteral("GJ01AB0003")};
    for (int i = 0; i < w.size(); ++i) {
        w[i].place = places[i % places.size()];
        w[i].truck = trucks[i % trucks.size()];
    }
    const qsizetype challans = w.size();
    for (qsizetype i = 0; i < challans; ++i) {
        W in = w[i];
        in.id += 100;
        in.dbc = QStringLiteral("ROYL");
        in.plant = 0;
        in.mine = 31;
        w << in;
    }
    return w;
}

bool seed(Connection& y)
{
    bool ok = true;
    const auto run = [&](const QString& sql, const QVariantList& values = {}) {
        if (ok && !y.exec(sql, values)) {
            qWarning() << sql << y.errorText();
            ok = false;
        }
    };
    // Names of every case, none, empty, and a key no master holds (99).
    const QString party = QStringLiteral("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (?, ?, ?)");
    const QVariant none(QMetaType::fromType<QString>());
    run(party, {10, QStringLiteral("OWN PLANT"), 1});
    run(party, {12, QStringLiteral("Zeta Stone"), 0});
    run(party, {11, QStringLiteral("apple traders"), 0});
    run(party, {13, none, 0});
    run(party, {15, QStringLiteral("Beta infra"), 0});
    run(party, {14, QStringLiteral(""), 0});
    const QString item = QStringLiteral("INSERT INTO ItemMaster (Id, Name, Unit) VALUES (?, ?, ?)");
    run(item, {22, QStringLiteral("dust"), QStringLiteral("TON")});
    run(item, {21, QStringLiteral("20 MM"), QStringLiteral("TON")});
    run(item, {24, QStringLiteral(""), QStringLiteral("")});
    run(item, {23, none, none});
    run(QStringLiteral("INSERT INTO MinesMaster (Id, Name) VALUES (31, 'QUARRY ONE')"));
    for (const qotest::Weighing& w : orderWeighings())
        ok = ok && qotest::insertWeighing(y, w);
    // Bills of one day: without a number (Null twice and empty), numbers past
    // 9, and one whose lines name materials without a name or not in the
    // master.
    const QString bill = QStringLiteral(
        "INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date, Pmid, Tmid, TotalTon, TotalAmt, RoyaltyRate, "
        "RoyaltyAmt, "
        "TaxableAmt, VATTaxRate, AddiVATTaxRate, CSTTaxRate, VatTaxAmt, addiVatTaxAmt, CSTTaxAmt, BillAmt) "
        "VALUES (?, '2425', ?, ?, ?, ?, 1, 1, 100, 45, 45, 145, 2.5, 2.5, 0, 3.63, 3.63, 0, ?)");
    run(bill, {5, 5, none, kDay1, 11, 105});
    run(bill, {2, 2, QStringLiteral(""), kDay1, 12, 102});
    run(bill, {4, 4, QStringLiteral("GT/10"), kDay1, 13, 104});
    run(bill, {6, 6, QStringLiteral("GT/9"), kDay1, 14, 106});
    run(bill, {1, 1, none, kDay1, 11, 101});
    run(bill, {7, 7, QStringLiteral("GT/1000"), kDay2, 12, 107});
    const QString line = QStringLiteral("INSERT INTO SaleIled (Id, SaleId, Imid, Qty, Unit, RateWithoutTax, Amt, Vat, "
                                        "AddiVat) VALUES (?, ?, ?, ?, ?, ?, ?, 2.5, 2.5)");
    run(line, {1, 4, 21, 1.0, QStringLiteral("TON"), 100, 100});
    run(line, {2, 4, 99, 2.0, QStringLiteral("TON"), 100, 200});
    run(line, {3, 4, 24, 3.0, none, 100, 300});
    run(line, {4, 4, 23, 4.0, QStringLiteral(""), 100, 400});
    run(line, {5, 4, 22, 5.0, QStringLiteral("TON"), none, 500});
    run(line, {6, 4, 22, 6.0, QStringLiteral("TON"), 0, 0});
    for (int b : {5, 2, 6, 1, 7})
        run(line, {10 + b, b, 21, 1.0, QStringLiteral("TON"), 100, 100});
    run(QStringLiteral("INSERT INTO GstType (ID, Type, Tname) VALUES (1, 1, 'GST')"));
    // The older books: quarry 7's production passes of May, numbers past 9
    // and past 999 and one written with its sign.
    run(QStringLiteral("INSERT INTO mmast (mcode, mname, opstk) VALUES (7, 'HILL MINE', 40)"));
    int id = 1;
    for (const char* pass : {"1645", "+4", "999", "1", "10", "1000", "9", "2"})
        run(QStringLiteral(
                "INSERT INTO royal (Id, dbc, Date, rpno, tqty, PartyCode, Mcode) VALUES (?, 'PROD', ?, ?, 5, 0, 7)"),
            {id++, kDay1.addDays(id % 3), QString::fromLatin1(pass)});
    return ok;
}

// The names and texts held, on the server, under a language's collation
// (capitals and small letters together, blanks and marks weighed apart), as
// a server set up in a language holds every text.
bool underLanguageCollation(Connection& y)
{
    const QList<std::pair<const char*, const char*>> columns{
        {"PartyMaster", "Name"},      {"ItemMaster", "Name"},    {"ItemMaster", "Unit"}, {"RoyaltyPass", "Place"},
        {"RoyaltyPass", "VehicalNo"}, {"RoyaltyPass", "PassNo"}, {"Sale", "InvoiceNo"},  {"SaleIled", "Unit"}};
    for (const auto& [table, column] : columns) {
        const QString sql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(255) COLLATE \"en-x-icu\"")
                                .arg(QLatin1String(table), QLatin1String(column));
        if (!y.exec(sql)) {
            qWarning() << sql << y.errorText();
            return false;
        }
    }
    return true;
}

ReportRun mayRun(const QString& book)
{
    ReportRun r;
    r.cn = &CnYear();
    r.yearCode = ls().YearCode;
    r.book = book;
    r.from = QDate(2024, 5, 1);
    r.to = QDate(2024, 5, 31);
    return r;
}

// A report's rows as texts, one line a row.
QStringList rendered(const QList<Column>& columns, const std::function<bool(ReportTable&, QString*)>& build)
{
    GridModel m;
    m.setCols(int(columns.size()));
    ReportTable out(m.cols());
    QString error;
    if (!build(out, &error)) {
        qWarning() << error;
        return {QStringLiteral("failed: ") + error};
    }
    renderTable(out, m);
    QStringList rows;
    for (int r = m.fixedRows(); r < m.rows(); ++r)
        rows << (m.hasRowData(r) ? QString::number(m.rowData(r)) : QStringLiteral("-")) + QLatin1Char(' ')
                    + m.rowTexts(r).join(QLatin1Char('|'));
    return rows;
}

// A list's rows as the query gives them.
QStringList listed(const SqlCond& q)
{
    QStringList rows;
    bool ok = false;
    QSqlQuery r = CnYear().query(q.sql, q.values, &ok);
    if (!ok)
        return {QStringLiteral("failed: ") + CnYear().errorText()};
    while (r.next()) {
        QStringList fields;
        for (int i = 0; i < r.record().count(); ++i)
            fields << (r.value(i).isNull() ? QStringLiteral("<null>") : r.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// Every register and list over the fixture, by name.
QMap<QString, QStringList> dumps()
{
    QMap<QString, QStringList> out;
    const RegisterBook challans{QStringLiteral("RCHL"), QStringLiteral("PlantMid"), false};
    const RegisterBook passes{QStringLiteral("ROYL"), QStringLiteral("MMid"), true};
    for (const auto& [name, book] :
         {std::pair{"challan register", challans}, std::pair{"pass register by date", passes}}) {
        ReportRun run = mayRun(book.dbc);
        run.options.insert(QStringLiteral("fraDiff"), int(QuantityOption::Both));
        run.options.insert(QStringLiteral("chkPSumm"), true);
        run.options.insert(QStringLiteral("chkISumm"), true);
        out[QLatin1String(name)] =
            rendered(registerColumns(), [&](ReportTable& t, QString* e) { return buildRegister(book, run, t, e); });
    }
    for (const auto book : {statutory::JFormBook::Inward, statutory::JFormBook::Outward}) {
        const bool inward = book == statutory::JFormBook::Inward;
        ReportRun run = mayRun(inward ? QStringLiteral("ROYL") : QStringLiteral("RCHL"));
        run.keys.insert(inward ? QStringLiteral("cmbMcode") : QStringLiteral("cmbPlant"), inward ? 31 : 10);
        run.options.insert(QStringLiteral("chkRate"), true);
        out[inward ? QStringLiteral("J-Form inward") : QStringLiteral("J-Form outward")] =
            rendered(statutory::jFormDef(book).columns,
                     [&](ReportTable& t, QString* e) { return statutory::buildJForm(book, run, t, e); });
    }
    for (const bool eachLine : {false, true}) {
        QStringList rows;
        DailySalesFilter f{QDate(2024, 5, 1), QDate(2024, 5, 31), {}, {}, eachLine};
        QString error;
        const bool read = readDailySales(
            CnYear(), f,
            [&](const DailySaleRow& r) {
                rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(r.billId)
                            .arg(r.invoiceNo, r.party, r.item, r.unit, r.rate.toString(), r.qty.toString());
            },
            &error);
        out[eachLine ? QStringLiteral("daily sales by line") : QStringLiteral("daily sales")] =
            read ? rows : QStringList{error};
    }
    {
        QStringList rows;
        QString error;
        const bool read = readGstRegister(
            CnYear(), {QDate(2024, 5, 1), QDate(2024, 5, 31)},
            [&](const GstRegisterRow& r) {
                rows << QStringLiteral("%1|%2|%3").arg(r.billId).arg(r.invoiceNo, r.party);
            },
            &error);
        out[QStringLiteral("GST sales register")] = read ? rows : QStringList{error};
    }
    FillScope scope{QDate(2024, 5, 1),      QDate(2024, 5, 31), 0,
                    QStringLiteral("RCHL"), ls().YearCode,      CnYear().dialect().isPg()};
    FillScope ofParty = scope;
    ofParty.party = 12;
    out[QStringLiteral("parties of the book")] =
        listed(usedEntries({QStringLiteral("PartyMaster"), QStringLiteral("PartyMid")})(scope));
    UsedEntries everyBook{QStringLiteral("ItemMaster"), QStringLiteral("Imid")};
    everyBook.ofBook = false;
    out[QStringLiteral("materials of every book")] = listed(usedEntries(everyBook)(scope));
    out[QStringLiteral("materials of a party")] = listed(usedEntries(everyBook)(ofParty));
    out[QStringLiteral("sites")] = listed(usedTexts(QStringLiteral("Place"))(scope));
    out[QStringLiteral("sites of a party")] = listed(usedTexts(QStringLiteral("Place"))(ofParty));
    out[QStringLiteral("trucks of the year")] = listed(yearTexts(QStringLiteral("VehicalNo"))(scope));
    for (const ControlDef& c : dailySalesDef().controls)
        if (c.fill)
            out[QStringLiteral("daily sales ") + c.name] = listed(c.fill(scope));
    out[QStringLiteral("GST register parties")] = listed(gstRegisterDef().filters.first().fill(scope));
    return out;
}

// The record keys of a dump's data rows from `from` on, as many as asked.
QStringList keysOf(const QStringList& rows, int count, int from = 0)
{
    QStringList keys;
    for (int i = from; i < rows.size() && keys.size() < count; ++i)
        if (!rows[i].startsWith(QLatin1Char('-')))
            keys << rows[i].section(QLatin1Char(' '), 0, 0);
    return keys;
}

} // namespace

class tst_list_order : public QObject {
    Q_OBJECT

private slots:
    // The registers, the J-Forms, the daily sales and the GST register, and
    // the filter and tick lists, the same row for row on both engines.
    void everyListAlikeOnBothEngines()
    {
        QMap<QString, QStringList> onFile, onServer;
        {
            qotest::TestDb db(Engine::SQLite);
            QVERIFY2(db.ok(), qPrintable(db.error()));
            QVERIFY(seed(CnYear()));
            onFile = dumps();
        }
        // Whatever the engine, a day's passes by number, those of one
        // number (the empties together, first) by their own key.
        const QStringList challans = onFile.value(QStringLiteral("challan register"));
        QCOMPARE(keysOf(challans, 14),
                 (QStringList{"6", "11", "12", "2", "9", "3", "5", "7", "4", "8", "13", "14", "20", "15"}));
        QCOMPARE(keysOf(onFile.value(QStringLiteral("J-Form outward")), 14), keysOf(challans, 14));
        // Bills without a number first, by key, then by number.
        const QStringList gst = onFile.value(QStringLiteral("GST sales register"));
        QStringList bills;
        for (const QString& r : gst)
            bills << r.section(QLatin1Char('|'), 0, 0);
        QCOMPARE(bills, (QStringList{"1", "2", "5", "6", "4", "7"}));
        for (auto it = onFile.cbegin(); it != onFile.cend(); ++it)
            QVERIFY2(!it.value().isEmpty() && !it.value().first().startsWith(QLatin1String("failed")),
                     qPrintable(it.key() + QStringLiteral(": ") + it.value().value(0)));
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster (./test.sh starts one)");
        {
            qotest::TestDb db(Engine::PostgreSQL);
            QVERIFY2(db.ok(), qPrintable(db.error()));
            QVERIFY(seed(CnYear()));
            QVERIFY(underLanguageCollation(CnYear()));
            QVERIFY(CnYear().exec(QStringLiteral("ANALYZE")));
            onServer = dumps();
        }
        QCOMPARE(onServer.keys(), onFile.keys());
        for (auto it = onFile.cbegin(); it != onFile.cend(); ++it) {
            const QStringList& server = onServer[it.key()];
            for (qsizetype i = 0; i < qMax(server.size(), it.value().size()); ++i)
                QVERIFY2(server.value(i) == it.value().value(i),
                         qPrintable(QStringLiteral("%1, row %2: SQLite \"%3\", PostgreSQL \"%4\"")
                                        .arg(it.key())
                                        .arg(i + 1)
                                        .arg(it.value().value(i), server.value(i))));
        }
    }

    // Form J's pass range and Form F-2's passes from the first to the last
    // by their numbers' value: 1 to 1645, not to "999" (the last as text) or
    // "+4" (a sign before the digits).
    void passRangeByNumber_data()
    {
        QTest::addColumn<int>("engine");
        for (const auto& [name, e] : qotest::engines())
            QTest::newRow(name) << int(e);
    }
    void passRangeByNumber()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seed(CnYear()));
        const auto quarry = older::mine(CnYear(), 7);
        QVERIFY(quarry);
        statutory::FormJFigures j;
        QString error;
        QVERIFY2(statutory::loadFormJLinked(CnYear(), *quarry, {QDate(2024, 5, 1), QDate(2024, 5, 31)}, &j, &error),
                 qPrintable(error));
        QCOMPARE(j.firstPass, QStringLiteral("1"));
        QCOMPARE(j.lastPass, QStringLiteral("1645"));
        QVERIFY2(statutory::loadFormJ(CnYear(), *quarry, {QDate(2024, 5, 1), QDate(2024, 5, 31)}, &j, &error),
                 qPrintable(error));
        QCOMPARE(j.firstPass, QStringLiteral("1"));
        QCOMPARE(j.lastPass, QStringLiteral("1645"));
    }
};

QTEST_MAIN(tst_list_order)
#include "tst_list_order.moc"
