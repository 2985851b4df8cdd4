/*
 * Gives the gallery a data folder with enough in it for its windows to have something to show.
 * prepareDataFolder() has a separate generator program make the folder when it is not set up yet,
 * openAsLogin() opens the databases and fills the login state without a login window, and
 * addSampleRows() then fills tables that are still empty. The row functions take year, dates and
 * user from that login state, so the login has to come before the rows. Their codes refer to one
 * another across tables, so a number changed in one function usually has to be changed in others.
 */
#include "GalleryData.h"

#include "OlderSalesSamples.h"
#include "billing/tax/SaleBill.h"
#include "core/LoginState.h"
#include "core/Upgrades.h"
#include "masters/local/SyncLocalMasters.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "shell/setup/DataIni.h"
#include "shell/setup/Setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSqlRecord>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace gallery {
namespace {

// A generator lying next to the running program is preferred; otherwise the bare name is handed
// on, for the system to find in its search path.
QString generatorProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("datagen"));
    return QFile::exists(beside) ? beside : QStringLiteral("datagen");
}

// Inserts the row with those of its columns the table has; the values are
// bound.
bool insertKnownColumns(Connection& c, const QString& table, const QSet<QString>& known, const QVariantMap& row)
{
    // Names and values are collected side by side, so the question marks built below match the
    // values by position: three known columns give "?,?,?". `known` has to hold upper case names,
    // since the keys are compared in upper case.
    QStringList cols;
    QVariantList values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (!known.contains(it.key().toUpper()))
            continue;
        cols << it.key();
        values << it.value();
    }
    // A row with no column the table knows counts as done, not as an error, so sample rows can be
    // offered to a table of another shape.
    if (cols.isEmpty())
        return true;
    QStringList marks;
    marks.fill(QStringLiteral("?"), int(cols.size()));
    return c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
}

// A table and the sample rows it gets when it is empty.
struct SampleTable {
    // The connection is named by its function and fetched when the rows are written, so the list
    // can be built before a database is open. `rows` gets that same connection, to look up ids
    // already in it.
    const char* table;
    Connection& (*db)(); // CnYear, or CnLocal for the offline weighbridge's file
    std::function<std::vector<QVariantMap>(Connection&)> rows;
};

// For a query that gives one number. MIN(Id) of an empty table is null, which becomes 0.
int firstId(Connection& c, const QString& sql) { return c.scalar(sql).toInt(); }

// Enough bills to fill the bill lists (a run of 25 bills and more).
constexpr int kSampleBills = 30;
// The newest bill has a line for each of many challans.
constexpr int kManyLines = 14;

// Sample bill n: two lines (the newest many) at 5 % GST within the state,
// royalty 50 a ton, worked out by the bill arithmetic.
billtax::SaleBill sampleBill(int n)
{
    // The two halves of 2.5 make up the 5 of gstP; a change to one needs the other.
    billtax::TaxPercents tax;
    tax.sgstP = tax.cgstP = Decimal::fromText(QStringLiteral("2.5"));
    tax.gstP = 5;
    tax.chargesGst = tax.intraState = true;
    // The second line varies with n between 12 and 20 tons: bill 1 has 13 tons, bill 8 has 20,
    // bill 9 has 12 again.
    std::vector<billtax::ChallanRate> lines{{Decimal::fromText(QStringLiteral("18.250")), 450}, {Decimal(12 + n % 9), 500}};
    for (int k = 2; n == kSampleBills && k < kManyLines; ++k)
        lines.push_back({Decimal(15 + k), 450 + 10 * (k % 3)});
    return billtax::SaleBillOf(lines, tax, 50);
}

// The number is padded to five digits before the prefix goes in front: bill 7 ends in 00007, bill
// 30 in 00030. newestSampleBill() uses this too, so steps that look for a bill by its number find
// the one stored.
QString sampleBillNo(int n) { return ls().CompanyPrefix + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// Bills are numbered 1 to 30 with the Id equal to n, which sampleBillLines() counts on. Without a
// party that is not a plant no such bills are made, though the older ones are still added.
std::vector<QVariantMap> sampleBills(Connection& c)
{
    const LoginState& s = ls();
    std::vector<int> parties;
    QSqlQuery p = c.query(QStringLiteral("SELECT Id FROM PartyMaster WHERE isPlant = 0 ORDER BY Id LIMIT 12"));
    while (p.next())
        parties.push_back(p.value(0).toInt());
    std::vector<QVariantMap> out;
    for (int n = 1; n <= kSampleBills && !parties.empty(); ++n) {
        // Goes round the parties found: with 12 of them, bills 1 and 13 go to the second party and
        // bill 12 to the first.
        const int party = parties[size_t(n) % parties.size()];
        // One a day up to today, so the month's bill list has some as well.
        const QDate last = qBound(s.FinYearFrom.addDays(kSampleBills), QDate::currentDate(), s.FinYearTo);
        // Bill 30 falls on `last` and bill 1 on the day 29 days before. As `last` is at least 30
        // days into the year, even bill 1 is dated after the year's first day.
        const QDate day = last.addDays(n - kSampleBills);
        // The amounts stored below all come from these totals, so they agree with each other and
        // with the lines without being worked out here.
        const billtax::SaleTotals t = sampleBill(n).totals;
        out.push_back({{QStringLiteral("Id"), n},
                       {QStringLiteral("YearId"), s.YearCode},
                       {QStringLiteral("InvoiceType"), QStringLiteral("Tax Invoice")},
                       {QStringLiteral("InvId"), n},
                       {QStringLiteral("InvoiceNo"), sampleBillNo(n)},
                       {QStringLiteral("Date"), day},
                       {QStringLiteral("Pmid"), party},
                       {QStringLiteral("FromDate"), day.addDays(-9)},
                       {QStringLiteral("ToDate"), day},
                       {QStringLiteral("Tmid"), 1},
                       {QStringLiteral("totalTrips"), t.trips},
                       {QStringLiteral("TotalTon"), t.totalTon.toDouble()},
                       {QStringLiteral("TotalAmt"), t.totalAmt.toDouble()},
                       {QStringLiteral("RoyaltyRate"), 50},
                       {QStringLiteral("RoyaltyAmt"), t.royaltyAmt.toDouble()},
                       {QStringLiteral("OtherAmt"), 0},
                       {QStringLiteral("TaxableAmt"), t.taxableAmt.toDouble()},
                       {QStringLiteral("VATTaxRate"), 2.5},
                       {QStringLiteral("AddiVATTaxRate"), 2.5},
                       {QStringLiteral("CSTTaxRate"), 0},
                       {QStringLiteral("VatTaxAmt"), t.sgstAmt.toDouble()},
                       {QStringLiteral("addiVatTaxAmt"), t.cgstAmt.toDouble()},
                       {QStringLiteral("CSTTaxAmt"), 0},
                       {QStringLiteral("RoundOffAmt"), t.roundOff.toDouble()},
                       {QStringLiteral("BillAmt"), t.billAmt.toDouble()},
                       {QStringLiteral("BillAmtInWords"), t.billAmtInWords},
                       {QStringLiteral("SmsSent"), QStringLiteral("NO")},
                       {QStringLiteral("EmailSent"), QStringLiteral("NO")},
                       {QStringLiteral("IRN"), QStringLiteral("")}}); // pending: not registered yet
    }
    // Added to the same list because Sale is filled in one go: once it holds rows, addSampleRows()
    // passes it over.
    for (const QVariantMap& older : sampleOlderSaleBills())
        out.push_back(older);
    return out;
}

// The lines of the sample bills the table holds.
std::vector<QVariantMap> sampleBillLines(Connection& c)
{
    // Lines alternate between the lowest item id and the number after it, so bills show two
    // materials.
    const int item = firstId(c, QStringLiteral("SELECT MIN(Id) FROM ItemMaster"));
    std::vector<QVariantMap> out;
    // Reads the bills back from Sale, which therefore has to be filled first. Null and empty dbc
    // are treated alike; bills that carry a dbc get no lines here.
    QSqlQuery q = c.query(QStringLiteral("SELECT Id, Date FROM Sale WHERE COALESCE(dbc, '') = '' ORDER BY Id"));
    while (q.next()) {
        const int id = q.value(0).toInt();
        const billtax::SaleBill b = sampleBill(id);
        for (size_t k = 0; k < b.lines.size(); ++k) {
            const billtax::MaterialLine& l = b.lines[k];
            // Both tax columns get the same lineVat, in keeping with the two equal halves of the
            // tax in sampleBill(). The date is stored as text, day first, and the pass number is
            // simply the line's place in the bill, from 1.
            out.push_back({{QStringLiteral("SaleId"), id},
                           {QStringLiteral("Imid"), item + int(k % 2)},
                           {QStringLiteral("Qty"), l.qty.toDouble()},
                           {QStringLiteral("Unit"), QStringLiteral("Ton")},
                           {QStringLiteral("RateWithTax"), l.rateWithTax.toDouble()},
                           {QStringLiteral("RateWithoutTax"), l.rateWithoutTax.toDouble()},
                           {QStringLiteral("Amt"), l.amount.toDouble()},
                           {QStringLiteral("RpDate"), q.value(1).toDate().toString(QStringLiteral("dd-MM-yyyy"))},
                           {QStringLiteral("rpno"), QString::number(k + 1)},
                           {QStringLiteral("Vat"), b.lineVat.toDouble()},
                           {QStringLiteral("AddiVat"), b.lineVat.toDouble()}});
        }
    }
    return out;
}

// Passes of the older schema, with their masters.
QVariantMap olderRetailParty(int code, const char* name)
{
    // Differs between parties in code and name alone; the invtype is the one party 2 has as well.
    return {{QStringLiteral("pcode"), code}, {QStringLiteral("pname"), QLatin1String(name)}, {QStringLiteral("actype"), 1},
            {QStringLiteral("invtype"), QStringLiteral("RT")}};
}

std::vector<QVariantMap> sampleOlderParties(Connection&)
{
    // Other sample rows use these codes: passes go to 1 and 2 or to the cash account 3, carting
    // bills to 1 and 5, carting trips to 2 and 5 to 8. The GST number of party 1 begins with 24,
    // the state number sampleStates() gives the first state.
    return {{{QStringLiteral("pcode"), 1}, {QStringLiteral("pname"), QStringLiteral("OLD PARTY ONE")}, {QStringLiteral("actype"), 1},
             {QStringLiteral("GSTNo"), QStringLiteral("24AAACO1111A1Z5")}},
            {{QStringLiteral("pcode"), 2}, {QStringLiteral("pname"), QStringLiteral("OLD PARTY TWO")}, {QStringLiteral("actype"), 1},
             {QStringLiteral("invtype"), QStringLiteral("RT")}},
            {{QStringLiteral("pcode"), 3}, {QStringLiteral("pname"), QStringLiteral("CASH A/C")}, {QStringLiteral("actype"), 10}},
            {{QStringLiteral("pcode"), 4}, {QStringLiteral("pname"), QStringLiteral("MATERIAL SALES")}, {QStringLiteral("actype"), 11}},
            // Retail parties that cart stone to their sites.
            olderRetailParty(5, "SITE BUILDERS"), olderRetailParty(6, "RIVER ROADWAYS"),
            olderRetailParty(7, "HILL HOMES"), olderRetailParty(8, "NORTH INFRA")};
}

std::vector<QVariantMap> sampleOlderMaterials(Connection&)
{
    // Passes use both materials in turn; carting trips and production passes use material 1 alone.
    return {{{QStringLiteral("icode"), 1}, {QStringLiteral("iname"), QStringLiteral("40 MM")}, {QStringLiteral("SIname"), QStringLiteral("40MM")},
             {QStringLiteral("OrderNo"), 1}, {QStringLiteral("Unit"), QStringLiteral("TON")}},
            {{QStringLiteral("icode"), 2}, {QStringLiteral("iname"), QStringLiteral("DUST")}, {QStringLiteral("SIname"), QStringLiteral("DUST")},
             {QStringLiteral("OrderNo"), 2}, {QStringLiteral("Unit"), QStringLiteral("TON")}}};
}

std::vector<QVariantMap> sampleOlderQuarries(Connection&)
{
    return {{{QStringLiteral("mcode"), 1}, {QStringLiteral("mname"), QStringLiteral("OLD QUARRY")}}};
}

// One spelling for two tables: a pass keeps the name as text next to the cashcode, and
// sampleCashCustomers() stores it under the same id. The two have to match for code and name to
// mean one customer.
QString cashCustomer(int id) { return QStringLiteral("WALK-IN CUSTOMER %1").arg(id); }

std::vector<QVariantMap> sampleOlderPasses(Connection&)
{
    const LoginState& s = ls();
    // Today's and the days before, so the dashboard has something to sum.
    const QDate last = qBound(s.FinYearFrom, QDate::currentDate(), s.FinYearTo);
    std::vector<QVariantMap> out;
    // Five to parties at five sites, five to the cash account.
    for (int i = 1; i <= 10; ++i) {
        // Pass 1 is on the last day and each further one a day earlier, but none before the year
        // begins. If the last day is the third of the year, passes 3 to 10 all fall on the first.
        const QDate day = std::max(s.FinYearFrom, last.addDays(1 - i));
        // Passes 1 to 5 alternate between parties 2 and 1, and 6 to 10 go to party 3, the cash
        // account. The weights agree with the quantities: pass 3 has 30300 gross less 10000 tare,
        // 20300 net, and 20.3 as its quantity.
        out.push_back({{QStringLiteral("Id"), i},
                       {QStringLiteral("dbc"), QStringLiteral("ROYL")},
                       {QStringLiteral("Date"), day},
                       {QStringLiteral("invno"), QString::number(i)},
                       {QStringLiteral("YearId"), s.YearCode},
                       {QStringLiteral("rpno"), QString::number(5000 + i)},
                       {QStringLiteral("Pcode"), i > 5 ? 3 : 1 + i % 2},
                       {QStringLiteral("cashcode"), 1 + (i - 1) % 5},
                       {QStringLiteral("BTQty"), 20.0 + 0.1 * i},
                       {QStringLiteral("Rate"), 600.0},
                       {QStringLiteral("RMK1"), cashCustomer(1 + (i - 1) % 5)},
                       {QStringLiteral("Mcode"), 1},
                       {QStringLiteral("Icode"), 1 + i % 2},
                       {QStringLiteral("TrNo"), QStringLiteral("GJ09AB%1").arg(2000 + i)},
                       {QStringLiteral("gWt"), 30000 + 100 * i},
                       {QStringLiteral("tWT"), 10000},
                       {QStringLiteral("nwt"), 20000 + 100 * i},
                       {QStringLiteral("tqty"), 20.0 + 0.1 * i},
                       {QStringLiteral("Qty"), 20.0 + 0.1 * i},
                       {QStringLiteral("rateper"), QStringLiteral("T")},
                       {QStringLiteral("Place"), QStringLiteral("SITE %1").arg(i)},
                       {QStringLiteral("Bras"), 0},
                       {QStringLiteral("UserName"), s.LoginUserName}});
    }
    // The quarry's production passes of the last days, a book of passes a day.
    for (int i = 1; i <= 8; ++i) {
        // Counted back from the same last day as the passes above, with the same stop at the start
        // of the year.
        const QDate day = std::max(s.FinYearFrom, last.addDays(1 - i));
        // Books of ten numbers that do not overlap: day 1 has 7010 to 7019, day 2 has 7020 to
        // 7029, day 8 ends at 7089. They also stay clear of the 5001 to 5010 used above.
        const int first = 7000 + 10 * i;
        // Ids go on from 11 to 18, since these rows share the table with the ten passes before
        // them. The three quantity columns hold the same figure, 155 on the first day and 195 on
        // the eighth.
        out.push_back({{QStringLiteral("Id"), 10 + i},
                       {QStringLiteral("dbc"), QStringLiteral("PROD")},
                       {QStringLiteral("Date"), day},
                       {QStringLiteral("invno"), QString::number(i)},
                       {QStringLiteral("YearId"), s.YearCode},
                       {QStringLiteral("rpno"), QString::number(first)},
                       {QStringLiteral("FromPass"), QString::number(first)},
                       {QStringLiteral("toPass"), QString::number(first + 9)},
                       {QStringLiteral("Pcode"), 1 + i % 2},
                       {QStringLiteral("Mcode"), 1},
                       {QStringLiteral("Icode"), 1},
                       {QStringLiteral("TrNo"), QStringLiteral("GJ09AB%1").arg(3000 + i)},
                       {QStringLiteral("Part1Qty"), 150.0 + 5 * i},
                       {QStringLiteral("Fara"), 10},
                       {QStringLiteral("tqty"), 150.0 + 5 * i},
                       {QStringLiteral("Qty"), 150.0 + 5 * i},
                       {QStringLiteral("UserName"), s.LoginUserName}});
    }
    return out;
}

// A carting bill of six trips with 18 % GST, its tax type, and the voucher
// books.
std::vector<QVariantMap> sampleCartingTaxTypes(Connection&)
{
    // The carting bills refer to this row by their Type 1. Its 18 is the sum of the two nines,
    // which the bill lines repeat as their own percentages.
    return {{{QStringLiteral("ID"), 1}, {QStringLiteral("Type"), 1}, {QStringLiteral("Tname"), QStringLiteral("GST 18%")},
             {QStringLiteral("vatyn"), 1}, {QStringLiteral("cstyn"), 0}, {QStringLiteral("GST_P"), 18},
             {QStringLiteral("SGST_P"), 9}, {QStringLiteral("CGST_P"), 9}}};
}

std::vector<QVariantMap> sampleCartingBills(Connection&)
{
    // The first bill covers the year's first day to its sixth. sampleCartingLines() repeats this
    // date as a number of its own, so the two have to be changed together.
    const QDate day = ls().FinYearFrom.addDays(5);
    // Totals are written out, not calculated, and have to fit the lines: 300 with 9 % twice, 27
    // each, makes 354, which is six lines of 59. The second bill's 500 with 45 twice makes 590,
    // five lines of 118.
    return {{{QStringLiteral("Id"), 1}, {QStringLiteral("dbc"), QStringLiteral("CSAL")},
             {QStringLiteral("Invno"), QStringLiteral("00001/") + ls().YearCode}, {QStringLiteral("Date"), day},
             {QStringLiteral("FDate"), day.addDays(-5)}, {QStringLiteral("tDate"), day},
             {QStringLiteral("TrNo"), QStringLiteral("GJ09AB2001")}, {QStringLiteral("BillBookNo"), QStringLiteral("1")},
             {QStringLiteral("Type"), 1}, {QStringLiteral("Pcode"), 1}, {QStringLiteral("PCodeC"), 2},
             {QStringLiteral("bamt"), 300}, {QStringLiteral("VatOn"), 300}, {QStringLiteral("SGst_A"), 27},
             {QStringLiteral("CGst_A"), 27}, {QStringLiteral("IGST_A"), 0}, {QStringLiteral("Round"), 0},
             {QStringLiteral("Amount"), 354}, {QStringLiteral("Ent"), QStringLiteral("C")},
             {QStringLiteral("Place"), QStringLiteral("SITE 1")}, {QStringLiteral("Rmk"), QStringLiteral("Carting to site")}},
            // A month later, five sites of a retail party: 5 x 100.00 with 18 % GST.
            {{QStringLiteral("Id"), 2}, {QStringLiteral("dbc"), QStringLiteral("CSAL")},
             {QStringLiteral("Invno"), QStringLiteral("00002/") + ls().YearCode}, {QStringLiteral("Date"), day.addDays(31)},
             {QStringLiteral("FDate"), day.addDays(26)}, {QStringLiteral("tDate"), day.addDays(31)},
             {QStringLiteral("TrNo"), QStringLiteral("GJ09AB2005")}, {QStringLiteral("BillBookNo"), QStringLiteral("1")},
             {QStringLiteral("Type"), 1}, {QStringLiteral("Pcode"), 5}, {QStringLiteral("PCodeC"), 2},
             {QStringLiteral("bamt"), 500}, {QStringLiteral("VatOn"), 500}, {QStringLiteral("SGst_A"), 45},
             {QStringLiteral("CGst_A"), 45}, {QStringLiteral("IGST_A"), 0}, {QStringLiteral("Round"), 0},
             {QStringLiteral("Amount"), 590}, {QStringLiteral("Ent"), QStringLiteral("C")},
             {QStringLiteral("Place"), QStringLiteral("SITE 2")}, {QStringLiteral("Rmk"), QStringLiteral("Carting to sites")}}};
}

std::vector<QVariantMap> sampleCartingLines(Connection&)
{
    // Six sites of one trip each at 59.00 with GST (50.00 without): 300.00.
    std::vector<QVariantMap> out;
    // Lines belong to the bill through MastId, and carry its number, date and party as well.
    // Material names alternate, beginning with 40 MM on the odd lines.
    for (int i = 1; i <= 6; ++i)
        out.push_back({{QStringLiteral("MastId"), 1}, {QStringLiteral("dbc"), QStringLiteral("CSAL")},
                       {QStringLiteral("Invno"), QStringLiteral("00001/") + ls().YearCode},
                       {QStringLiteral("Date"), ls().FinYearFrom.addDays(5)}, {QStringLiteral("srno"), i},
                       {QStringLiteral("IName"), i % 2 ? QStringLiteral("40 MM") : QStringLiteral("DUST")},
                       {QStringLiteral("Site"), QStringLiteral("SITE %1, 1 trip").arg(i)},
                       {QStringLiteral("Trip"), 1}, {QStringLiteral("Qty"), 10.05}, {QStringLiteral("rateper"), QStringLiteral("T")},
                       {QStringLiteral("Rate1"), 59}, {QStringLiteral("Rate"), 50}, {QStringLiteral("Iamt"), 50},
                       {QStringLiteral("Tax_P"), 9}, {QStringLiteral("Tax1_P"), 9}, {QStringLiteral("Tax2_P"), 0},
                       {QStringLiteral("Pcode"), 1}});
    // The second bill's date is 36 days into the year: the first bill's 5 and the 31 between them.
    // Sites run from 2 to 6, so the first matches the place named on the bill.
    for (int i = 1; i <= 5; ++i)
        out.push_back({{QStringLiteral("MastId"), 2}, {QStringLiteral("dbc"), QStringLiteral("CSAL")},
                       {QStringLiteral("Invno"), QStringLiteral("00002/") + ls().YearCode},
                       {QStringLiteral("Date"), ls().FinYearFrom.addDays(36)}, {QStringLiteral("srno"), i},
                       {QStringLiteral("IName"), QStringLiteral("40 MM")}, {QStringLiteral("Site"), QStringLiteral("SITE %1").arg(i + 1)},
                       {QStringLiteral("Trip"), 1}, {QStringLiteral("Qty"), 20.1}, {QStringLiteral("rateper"), QStringLiteral("T")},
                       {QStringLiteral("Rate1"), 118}, {QStringLiteral("Rate"), 100}, {QStringLiteral("Iamt"), 100},
                       {QStringLiteral("Tax_P"), 9}, {QStringLiteral("Tax1_P"), 9}, {QStringLiteral("Tax2_P"), 0},
                       {QStringLiteral("Pcode"), 5}});
    return out;
}

// The lambda keeps the rows short: name, dbc, first number, then the ledger and stock flags. Cash
// sales is the one book here with the stock flag set. The five digits of the carting book match
// the bill numbers made above.
std::vector<QVariantMap> sampleVoucherBooks(Connection&)
{
    auto book = [](const char* name, const char* dbc, const char* from, int ledger, int stock) {
        return QVariantMap{{QStringLiteral("Name"), QLatin1String(name)}, {QStringLiteral("dbc"), QLatin1String(dbc)},
                           {QStringLiteral("FromNo"), QLatin1String(from)}, {QStringLiteral("Ledger"), ledger},
                           {QStringLiteral("ItemLedger"), stock}, {QStringLiteral("Billwise"), 0},
                           {QStringLiteral("MltFile"), QString()}};
    };
    return {book("Cash Sales", "SALE", "0001", 1, 1),      book("Carting Bills", "CSAL", "00001", 1, 0),
            book("Cash Payment", "CPAY", "0001", 1, 0),    book("Bank Payment", "BPAY", "0001", 1, 0),
            book("Bank Receipt", "BREC", "0001", 1, 0),    book("Journal", "JRNL", "0001", 1, 0)};
}

// Cash customers, carting trips and party rates of the older schema.
std::vector<QVariantMap> sampleCashCustomers(Connection&)
{
    // Ids 1 to 5 are the range of cashcodes that the older passes go through, so each code used
    // there finds its customer.
    std::vector<QVariantMap> out;
    for (int id = 1; id <= 5; ++id)
        out.push_back({{QStringLiteral("ID"), id}, {QStringLiteral("name"), cashCustomer(id)}});
    return out;
}

std::vector<QVariantMap> sampleCartingTrips(Connection&)
{
    // Held within the financial year, so the trips lie in it even when the gallery is run on data
    // of a past year.
    const QDate last = qBound(ls().FinYearFrom, QDate::currentDate(), ls().FinYearTo);
    std::vector<QVariantMap> out;
    // Three trips of one party (the first by name), one of each other party.
    const int parties[] = {7, 7, 7, 2, 5, 6, 8};
    // The bound has to equal the length of `parties`, which is read by i - 1. Amount is 100 times
    // the quantity: trip 1 has 10 and 1000, trip 7 has 22 and 2200.
    for (int i = 1; i <= 7; ++i)
        out.push_back({{QStringLiteral("id"), i},
                       {QStringLiteral("pcode"), parties[i - 1]},
                       {QStringLiteral("date"), std::max(ls().FinYearFrom, last.addDays(1 - i))},
                       {QStringLiteral("icode"), 1},
                       {QStringLiteral("mcode"), 1},
                       {QStringLiteral("trno"), QStringLiteral("GJ09AB2001")},
                       {QStringLiteral("place"), QStringLiteral("SITE 1")},
                       {QStringLiteral("rateper"), QStringLiteral("Ton")},
                       {QStringLiteral("Qty"), 8.0 + 2 * i},
                       {QStringLiteral("Amount"), 800.0 + 200 * i},
                       {QStringLiteral("dbc"), QStringLiteral("CART")},
                       {QStringLiteral("BILLNO"), QString()}});
    return out;
}

std::vector<QVariantMap> samplePartyRates(Connection&)
{
    // Dated on the year's first day, so that no sample pass or trip is older than its rate. The
    // 600 of the first rate is also what the older passes charge.
    return {{{QStringLiteral("PCODE"), 1}, {QStringLiteral("icode"), 1}, {QStringLiteral("Place"), QStringLiteral("SITE 1")},
             {QStringLiteral("RatePer"), QStringLiteral("T")}, {QStringLiteral("date"), ls().FinYearFrom},
             {QStringLiteral("Rate"), 600.0}},
            {{QStringLiteral("PCODE"), 2}, {QStringLiteral("icode"), 2}, {QStringLiteral("Place"), QStringLiteral("SITE 2")},
             {QStringLiteral("RatePer"), QStringLiteral("T")}, {QStringLiteral("date"), ls().FinYearFrom},
             {QStringLiteral("Rate"), 450.0}}};
}

std::vector<QVariantMap> sampleStates(Connection&)
{
    // These numbers are the state codes that GST numbers in India begin with, kept as text so that
    // the zero of 08 is not lost.
    return {{{QStringLiteral("Id"), 1}, {QStringLiteral("Name"), QStringLiteral("Gujarat")}, {QStringLiteral("StateNo"), QStringLiteral("24")}},
            {{QStringLiteral("Id"), 2}, {QStringLiteral("Name"), QStringLiteral("Rajasthan")}, {QStringLiteral("StateNo"), QStringLiteral("08")}},
            {{QStringLiteral("Id"), 3}, {QStringLiteral("Name"), QStringLiteral("Maharashtra")}, {QStringLiteral("StateNo"), QStringLiteral("27")}}};
}

// The year's opening stock of every plant.
std::vector<QVariantMap> samplePlantStock(Connection& c)
{
    std::vector<QVariantMap> out;
    QSqlQuery q = c.query(QStringLiteral("SELECT Id FROM PartyMaster WHERE isPlant = 1 ORDER BY Id"));
    // n serves as the row's Id and as the factor of the stock, so plants can be told apart in a
    // list: 1500 for the first, 3000 for the second, 4500 for the third. With no plants there are
    // no rows.
    for (int n = 1; q.next(); ++n)
        out.push_back({{QStringLiteral("Id"), n},
                       {QStringLiteral("PlantMid"), q.value(0)},
                       {QStringLiteral("YearId"), ls().YearCode},
                       {QStringLiteral("OpeningStock"), 1500.0 * n}});
    return out;
}

// Weighings saved offline and not yet imported: the newest challans of the
// server, as the offline window would have written them.
std::vector<QVariantMap> sampleOfflineWeighings(Connection&)
{
    std::vector<QVariantMap> out;
    // Reads the year's database although the rows go to the local file, so both have to be open.
    // The given connection is the local one and is not used.
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT * FROM RoyaltyPass WHERE dbc = 'RCHL' ORDER BY Id DESC LIMIT 8"));
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord r = q.record();
        // Takes whatever columns the server's table has; insertKnownColumns() later drops those
        // the local table lacks.
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), q.value(i));
        // These rows stand for weighings not imported so far, so the copy does not carry over an
        // import key.
        row.remove(QStringLiteral("ImportKey"));
        out.push_back(row);
    }
    return out;
}

// Names the table, the database and the source of its rows. SaleIled has to stay behind Sale,
// whose bills it reads. A new sample table needs one row function and one line here.
const std::vector<SampleTable>& sampleTables()
{
    // In order: a table's rows may read those written before it.
    static const std::vector<SampleTable> tables = {
        {"StateMast", CnYear, sampleStates},
        {"PlantOpStk", CnYear, samplePlantStock},
        {"Sale", CnYear, sampleBills},
        {"SaleIled", CnYear, sampleBillLines},
        {"pmast", CnYear, sampleOlderParties},
        {"imast", CnYear, sampleOlderMaterials},
        {"mmast", CnYear, sampleOlderQuarries},
        {"royal", CnYear, sampleOlderPasses},
        {"GstTypeC", CnYear, sampleCartingTaxTypes},
        {"CSAL", CnYear, sampleCartingBills},
        {"ciled", CnYear, sampleCartingLines},
        {"ReNumVoucher", CnYear, sampleVoucherBooks},
        {"CASHmast", CnYear, sampleCashCustomers},
        {"Carting", CnYear, sampleCartingTrips},
        {"RATEMAST", CnYear, samplePartyRates},
        {"RoyaltyPass", CnLocal, sampleOfflineWeighings},
        {"iled", CnYear, [](Connection&) { return sampleOlderSaleLines(); }},
        {"Purc", CnYear, [](Connection&) { return sampleOlderPurchases(); }},
    };
    return tables;
}

// Returns false in every case, so a caller can report and leave in one statement, whether or not
// it was given a place for the text.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A regular customer: every tenth challan of the year goes to the first
// party, so a statement of one party has a page of rows.
bool regularCustomer(QString* error)
{
    // Has to run before the offline weighings are copied, since those are read from the same
    // challans and should show the same party.
    Connection& c = CnYear();
    QSqlQuery p = c.query(QStringLiteral("SELECT Id, Name FROM PartyMaster WHERE isPlant = 0 ORDER BY Id LIMIT 1"));
    // No party is no error: the challans then stay as they are.
    if (!p.next())
        return true;
    // Id and name are changed together because the challan keeps both. Ids 10, 20, 30 and so on
    // are chosen, so running it again picks the same challans and changes nothing more.
    if (!c.exec(QStringLiteral("UPDATE RoyaltyPass SET PartyMid = ?, PartyName = ? WHERE dbc = 'RCHL' AND Id % 10 = 0"),
                {p.value(0), p.value(1)}))
        return fail(error, QStringLiteral("the regular customer's challans: ") + c.errorText());
    return true;
}

} // namespace

bool prepareDataFolder(const QString& home, int weighings, QString* error)
{
    // The home has to be set first, as the question whether it is set up is about this folder. One
    // that is set up is used as it stands, whatever number of weighings is asked for.
    AppEnv::setHome(home);
    if (IsSetUp())
        return true;
    QDir().mkpath(home);
    QProcess gen;
    // What the generator writes as errors goes straight to this program's own error output, so its
    // reasons can be read there next to the short text below.
    gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gen.start(generatorProgram(),
              {QStringLiteral("--home"), home, QStringLiteral("--weighings"), QString::number(weighings)});
    // Waits up to five minutes. A program that did not start, ran too long, crashed or returned a
    // code other than 0 is a failure. QProcess reports UnknownError when it has no error of its
    // own, and then the exit code is what tells more: "exit code 2".
    if (!gen.waitForFinished(300000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0)
        return fail(error, QStringLiteral("the data generator (%1) failed: %2")
                               .arg(generatorProgram(), gen.error() == QProcess::UnknownError
                                                            ? QStringLiteral("exit code %1").arg(gen.exitCode())
                                                            : gen.errorString()));
    return true;
}

// Can be called again on the same folder: tables that have rows by then are left alone, and the
// regular customer comes out the same.
bool addSampleRows(QString* error)
{
    if (!regularCustomer(error))
        return false;
    for (const SampleTable& t : sampleTables()) {
        Connection& c = t.db();
        const QString table = QLatin1String(t.table);
        // A table that is absent, or whose presence cannot be found out, is passed over without a
        // word. Tables with rows are kept as they are, so sample rows do not mix with others.
        if (!c.hasTable(table).value_or(false) || c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0)
            continue;
        // Upper case, as insertKnownColumns() expects.
        QSet<QString> known;
        for (const QString& col : c.columns(table))
            known.insert(col.toUpper());
        // One transaction for each table. Half a table would count as filled on the next run and
        // never be completed, so the commit comes after its last row. Tables committed earlier
        // stay when a later one fails.
        TransactionGuard tr(c);
        for (const QVariantMap& row : t.rows(c))
            if (!insertKnownColumns(c, table, known, row))
                return fail(error, QStringLiteral("sample rows of %1: %2").arg(table, c.errorText()));
        if (!tr.commit())
            return fail(error, QStringLiteral("sample rows of %1: %2").arg(table, c.errorText()));
    }
    return true;
}

// Worked out from the constant, without asking the database; this is the bill with the many lines.
QString newestSampleBill() { return sampleBillNo(kSampleBills); }

bool openAsLogin(QString* error)
{
    // The server values from the ini file have to be set before OpenMain(), and the main database
    // has to be open for the queries that follow.
    SetServerValues(PeekDataIni());
    if (!OpenMain())
        return fail(error, QStringLiteral("cannot open the main database: ") + CnMain().errorText());
    Connection& m = CnMain();
    // Takes the newest year there is, and from it the company; the company's name is then looked
    // up by its code.
    const int yearId = m.scalar(QStringLiteral("SELECT MAX(YearId) FROM tbYear")).toInt();
    const int company = m.scalar(QStringLiteral("SELECT cocode FROM tbYear WHERE YearId = ?"), {yearId}).toInt();
    const QString companyName =
        m.scalar(QStringLiteral("SELECT cname FROM CompanyMast WHERE ccode = ?"), {company}).toString();
    // The user with the lowest id is taken, and no password is asked for. Without a user there is
    // no name to load values for, so that ends it.
    QSqlQuery user = m.query(QStringLiteral("SELECT UserId, UserName FROM tbUserAccount ORDER BY UserId"));
    if (!user.next())
        return fail(error, QStringLiteral("the data folder has no user"));
    LoginState& s = ls();
    s.LoginUserId = user.value(0).toInt();
    s.LoginUserName = user.value(1).toString();
    LoadUserValues(s.LoginUserName);
    // Goes from left to right and stops at the first that fails: year, company, then the year's
    // database, which is not opened unless both sets of values were loaded.
    if (!LoadYearValues(yearId) || !LoadCompanyValues(company, companyName) || !OpenYear())
        return fail(error, QStringLiteral("cannot load the login values: ") + CnMain().errorText());
    // Done as soon as the year's database is open and before the masters are copied from it, so
    // the later steps meet the upgraded tables.
    SchemaUpgrade upgrade;
    if (!UpgradeBillAndPartyTables(upgrade, CnYear(), CnMain()))
        return fail(error, QStringLiteral("cannot upgrade the tables: ") + SchemaGapsMessage(upgrade.gaps()));
    QString syncError;
    if (!SyncLocalMasters(nullptr, nullptr, &syncError))
        return fail(error, QStringLiteral("cannot copy the masters to the local file: ") + syncError);
    // Set last, so a login that stopped halfway is not marked as online by this function, though
    // the user and year values loaded up to then remain.
    s.IsOnline = true;
    return true;
}

} // namespace gallery
