// The bill arithmetic: tax types to percentages, material lines, sales bill
// totals (royalty, GST, TCS, round-off), the bills taxed through the GST
// summary (cash and carting), the e-invoice item figures, the tax type
// loader on both engines, and the tax kind against the party's state with
// its loader on both engines. Figures are compared as exact decimal texts.
#include "TestDb.h"
#include "billing/tax/EInvoiceFigures.h"
#include "billing/tax/Rounding.h"
#include "billing/tax/SaleBill.h"
#include "billing/tax/SummaryBill.h"
#include "billing/tax/SupplyStateLoader.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QTest>

using namespace billtax;

namespace {

// Figures enter as decimal text, not as double literals, so that a half such as 25.005 is exactly
// a half when the rounding rules are tried on it.
Decimal dec(const QString& s) { return ValDec(s); }
// Prints two decimals, so a fraction below a paisa does not show in a text comparison. Tests where
// that matters compare the Decimals themselves as well.
QString paise(const Decimal& v) { return v.toString(2); }

// The GST master of the fixtures: Tax Free, 5 % and 18 %.
std::vector<GstRate> masterRates()
{
    // Each row holds the SGST, CGST and whole GST percentages. The order of the rows matters:
    // taxPercents erases the first one to get a master without Tax Free. Leaving out 7 % and 12 %
    // matters too, since the refusal cases count on finding no row for them.
    return {{dec("0"), dec("0"), dec("0")}, {dec("2.5"), dec("2.5"), dec("5")}, {dec("9"), dec("9"), dec("18")}};
}

// Tax types by name, as the tax type master holds them.
SaleTaxType saleType(const QString& name)
{
    // stp and cstp hold the whole percentage, not a half: 5 in stp is expected to come out of
    // SaleTaxPercents as 2.5 SGST and 2.5 CGST. The flag vatyn chooses that split and cstyn
    // chooses IGST; Tax Free sets neither.
    SaleTaxType t;
    t.found = true;
    t.name = name;
    if (name == "GST 5%") {
        t.vatyn = true;
        t.stp = dec("5");
    } else if (name == "IGST 18%") {
        t.cstyn = true;
        t.cstp = dec("18");
    } else if (name == "GST 12%") { // no GstTax row of 12 %
        t.vatyn = true;
        t.stp = dec("12");
    } else if (name == "GST 0%") {
        // The flag is set but no percentage is given, so this type charges GST at zero. That is a
        // different case from Tax Free, where chargesGst is expected to be false.
        t.vatyn = true;
    } else if (name == "Negative") {
        t.cstyn = true;
        t.cstp = dec("-5");
    } else if (name != "Tax Free") {
        // A name outside the list stands for a type the master does not hold; the percentages are
        // then refused with "Select valid Tax Type".
        t.found = false;
    }
    return t;
}

// "1.000@100;2.400@100" as challans (quantity @ rate with tax).
std::vector<ChallanRate> challans(const QString& text)
{
    // Order is kept, because billOfChallans compares the bill's lines with the challans one by
    // one. Empty parts are skipped, so an empty text gives no challans instead of one with zero
    // figures.
    std::vector<ChallanRate> out;
    for (const QString& c : text.split(';', Qt::SkipEmptyParts))
        out.push_back({dec(c.section('@', 0, 0)), dec(c.section('@', 1, 1))});
    return out;
}

// The order of the parts is the column order of the expected texts in saleTotals and
// billOfChallans, so a change here means rewriting both tables. The number of trips is not among
// them; saleTotals checks it separately.
QString figures(const SaleTotals& t)
{
    return QStringList{t.totalTon.toString(3), paise(t.totalAmt), paise(t.royaltyAmt), paise(t.taxableAmt),
                       paise(t.sgstAmt),       paise(t.cgstAmt),  paise(t.igstAmt),    paise(t.tcsAmt),
                       paise(t.roundOff),      paise(t.billAmt)}
        .join('|');
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// and "_data" added, so the two names must stay in step. The loader and supplyStates tests work on
// a database and run once per engine; the others are arithmetic without one.
class TestBillTax : public QObject {
    Q_OBJECT

private slots:
    void roundingSteps_data();
    void roundingSteps();
    void taxPercents_data();
    void taxPercents();
    void saleTotals_data();
    void saleTotals();
    void billOfChallans_data();
    void billOfChallans();
    void summaryTotals_data();
    void summaryTotals();
    void summaryLines_data();
    void summaryLines();
    void storedCartingLines_data();
    void storedCartingLines();
    void eInvoice_data();
    void eInvoice();
    void loader_data() { QO_ENGINE_DATA(); }
    void loader();
    void supplyRefusal_data();
    void supplyRefusal();
    void supplyStates_data() { QO_ENGINE_DATA(); }
    void supplyStates();
};

// Two rounding rules are set side by side here: half away from zero for paise, tons and rates, and
// half to even for whole rupees and the e-invoice. The decimals written in the expected text also
// decide how the result is printed.
void TestBillTax::roundingSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paise half away") << "paise" << "25.005" << "25.01";
    // Away from zero means a negative half goes down, to -25.01. Rounding half up would give
    // -25.00.
    QTest::newRow("paise negative half away") << "paise" << "-25.005" << "-25.01";
    QTest::newRow("tons") << "tons" << "2.4005" << "2.401";
    QTest::newRow("rate") << "rate" << "90.2380952" << "90.238";
    // 234.50 lies midway between 234 and 235 and goes to the even one. This row tells the two
    // rules apart, as half away from zero would give 235; the next row gives 236 under both.
    QTest::newRow("whole rupees half to even down") << "whole" << "234.50" << "234.00";
    QTest::newRow("whole rupees half to even up") << "whole" << "235.50" << "236.00";
    // The round-off is the whole rupee amount less the value, so it is what must be added to reach
    // the bill: 234 - 234.50 = -0.50, and for the next row 236 - 235.50 = 0.50.
    QTest::newRow("round-off of 234.50") << "roundoff" << "234.50" << "-0.50";
    QTest::newRow("round-off of 235.50") << "roundoff" << "235.50" << "0.50";
    QTest::newRow("round-off of 340.01") << "roundoff" << "340.01" << "-0.01";
    QTest::newRow("e-invoice 0.125 to even") << "even2" << "0.125" << "0.12";
    QTest::newRow("e-invoice 0.135 to even") << "even2" << "0.135" << "0.14";
}

void TestBillTax::roundingSteps()
{
    QFETCH(QString, step);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const Decimal v = dec(value);
    // A step name not listed falls through to ToEven with two decimals, which is how the "even2"
    // rows get there. A misspelt step in the table would therefore be tested as that one.
    const Decimal r = step == "paise" ? ToPaise(v)
        : step == "tons"              ? ToTons(v)
        : step == "rate"              ? ToRate(v)
        : step == "whole"             ? ToWholeRupees(v)
        : step == "roundoff"          ? RoundOffOf(v)
                                      : ToEven(v, 2);
    // The part of the expected text after the point sets the number of decimals: "2.401" asks for
    // three, "25.01" for two.
    QCOMPARE(r.toString(expected.section('.', 1).size()), expected);
}

// Three routes lead to the same TaxPercents: a sale type looked up in the rate master, a carting
// type with its own percentages, and a material's own split. An expected text without a '|' is the
// start of a refusal.
void TestBillTax::taxPercents_data()
{
    QTest::addColumn<QString>("kind"); // sale, carting, material
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected"); // SGST|CGST|IGST|g|charges GST|line Vat, or the refusal's start
    QTest::newRow("within the state") << "sale" << "GST 5%" << "2.50|2.50|0.00|5.00|1|2.50";
    // The last figure is half of the whole GST percentage whichever way it is charged, so 18 %
    // IGST still gives 9.00 there although SGST and CGST are zero.
    QTest::newRow("between states") << "sale" << "IGST 18%" << "0.00|0.00|18.00|18.00|1|9.00";
    QTest::newRow("tax free") << "sale" << "Tax Free" << "0.00|0.00|0.00|0.00|0|0.00";
    // A rate of zero has nothing to look up, so the missing zero row must not cause a refusal,
    // while a missing 12 % row in the next case does.
    QTest::newRow("zero percent without a rate row") << "sale" << "GST 0%" << "0.00|0.00|0.00|0.00|1|0.00";
    QTest::newRow("rate missing from the master")
        << "sale" << "GST 12%" << "The GST rate 12.00 % of the tax type \"GST 12%\" is not in the GST master.";
    QTest::newRow("unknown type") << "sale" << "Retail" << "Select valid Tax Type";
    QTest::newRow("negative percentage") << "sale" << "Negative" << "The tax type \"Negative\" has a GST percentage";
    QTest::newRow("carting within the state") << "carting" << "vat" << "9.00|9.00|0.00|18.00|1|9.00";
    QTest::newRow("carting between states") << "carting" << "cst" << "0.00|0.00|18.00|18.00|1|9.00";
    QTest::newRow("carting unknown") << "carting" << "none" << "Select valid Tax Type";
    QTest::newRow("material within the state") << "material" << "GST 5%" << "2.50|2.50|0.00|5.00|1|2.50";
    // For a material the tax type decides just the kind of tax. The percentage is the material's
    // own, so IGST comes out as 5 and not as the 18 of the type.
    QTest::newRow("material between states") << "material" << "IGST 18%" << "0.00|0.00|5.00|5.00|1|2.50";
    QTest::newRow("material tax free") << "material" << "Tax Free" << "0.00|0.00|0.00|0.00|0|0.00";
}

void TestBillTax::taxPercents()
{
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    TaxPercents p;
    if (kind == "sale") {
        // The master without its Tax Free row: a 0 % type then finds no row.
        std::vector<GstRate> rates = masterRates();
        // This takes out the zero row and relies on masterRates listing it first.
        rates.erase(rates.begin());
        p = SaleTaxPercents(saleType(type), rates);
    } else if (kind == "carting") {
        // The three percentages are filled in for every carting case, so it is the flags, not zero
        // inputs, that must decide between 9 + 9 and 18. For "none" they are there as well, yet
        // the refusal must not hand them on.
        CartingTaxType c;
        c.found = type != "none";
        c.name = type;
        c.vatyn = type == "vat";
        c.cstyn = type == "cst";
        c.gstP = dec("18");
        c.sgstP = dec("9");
        c.cgstP = dec("9");
        p = CartingTaxPercents(c);
    } else {
        // The material's own split: 2.5 + 2.5, GST_P 5.
        p = MaterialTaxPercents(saleType(type), dec("2.5"), dec("2.5"), dec("5"));
    }
    if (!expected.contains('|')) {
        QVERIFY(!p.ok());
        QVERIFY2(p.refusal.startsWith(expected), qPrintable(p.refusal));
        // A refusal must come with zero percentages, so that a caller who reads them regardless
        // does not get a half-filled set.
        QVERIFY(p.gstP.isZero() && p.sgstP.isZero() && p.igstP.isZero());
        return;
    }
    QVERIFY2(p.ok(), qPrintable(p.refusal));
    // QString::number turns the bool into 1 or 0, which is the fifth figure of the expected text.
    const QString got = QStringList{paise(p.sgstP), paise(p.cgstP), paise(p.igstP), paise(p.gstP),
                                    QString::number(p.chargesGst), paise(HalfGstPercent(p))}
                            .join('|');
    QCOMPARE(got, expected);
}

// The line amounts are given ready in paise, so these rows test the totals alone. The order of
// reckoning is royalty on the tons, GST on total plus royalty, TCS, then the round-off to a whole
// rupee.
void TestBillTax::saleTotals_data()
{
    QTest::addColumn<QString>("lines"); // qty:amount;...
    QTest::addColumn<QString>("royaltyRate");
    QTest::addColumn<QString>("percents"); // SGST|CGST|IGST|TCS
    QTest::addColumn<QString>("expected"); // tons|total|royalty|taxable|SGST|CGST|IGST|TCS|round-off|bill
    // Tons 3.400 x 5 give 17.00 royalty, and 306.81 + 17.00 = 323.81 is taxable. At 2.5 % that is
    // 8.09525, so 8.10 twice, and the sum 340.01 needs a round-off of -0.01.
    QTest::newRow("worked example gives 340.00")
        << "1.000:90.24;2.400:216.57" << "5" << "2.5|2.5|0|0"
        << "3.400|306.81|17.00|323.81|8.10|8.10|0.00|0.00|-0.01|340.00";
    // TCS is taken on the taxable amount with its GST: 1 % of 340.01 is 3.40, where 1 % of 323.81
    // alone would be 3.24. The sum 343.41 then rounds down by 0.41.
    QTest::newRow("TCS 1 % on the worked example gives 343.00")
        << "1.000:90.24;2.400:216.57" << "5" << "2.5|2.5|0|1"
        << "3.400|306.81|17.00|323.81|8.10|8.10|0.00|3.40|-0.41|343.00";
    QTest::newRow("234.50 rounds down to the even rupee")
        << "1:234.50" << "0" << "0|0|0|0" << "1.000|234.50|0.00|234.50|0.00|0.00|0.00|0.00|-0.50|234.00";
    QTest::newRow("235.50 rounds up to the even rupee")
        << "1:235.50" << "0" << "0|0|0|0" << "1.000|235.50|0.00|235.50|0.00|0.00|0.00|0.00|0.50|236.00";
    // 101.42 + 2.54 + 2.54 is exactly 106.50, which goes to the even 106.
    QTest::newRow("101.42 + 2.54 + 2.54 gives 106.00")
        << "1:101.42" << "0" << "2.5|2.5|0|0" << "1.000|101.42|0.00|101.42|2.54|2.54|0.00|0.00|-0.50|106.00";
    // 1000.20 x 2.5 / 100 is exactly 25.005: paise round it to 25.01.
    QTest::newRow("1000.20 at 2.5 % gives 25.01")
        << "1:1000.20" << "0" << "2.5|2.5|0|0" << "1.000|1000.20|0.00|1000.20|25.01|25.01|0.00|0.00|-0.22|1050.00";
    QTest::newRow("between states")
        << "10:9500.00" << "50" << "0|0|18|0" << "10.000|9500.00|500.00|10000.00|0.00|0.00|1800.00|0.00|0.00|11800.00";
    // 3.5 t x 5 = 17.50 makes 367.50 in all, a half whose even neighbour is the upper one, 368.
    QTest::newRow("no tax") << "2:200.00;1.5:150.00" << "5" << "0|0|0|0"
                            << "3.500|350.00|17.50|367.50|0.00|0.00|0.00|0.00|0.50|368.00";
    // A bill without lines is not an error: the royalty has no tons to work on and the TCS no
    // amount, so every figure is zero in spite of the percentages given.
    QTest::newRow("no lines") << "" << "5" << "2.5|2.5|0|1" << "0.000|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00";
}

void TestBillTax::saleTotals()
{
    QFETCH(QString, lines);
    QFETCH(QString, royaltyRate);
    QFETCH(QString, percents);
    QFETCH(QString, expected);
    SaleTotalsInput in;
    for (const QString& l : lines.split(';', Qt::SkipEmptyParts))
        in.lines.push_back({dec(l.section(':', 0, 0)), dec(l.section(':', 1, 1))});
    in.royaltyRate = dec(royaltyRate);
    const QStringList p = percents.split('|');
    in.sgstP = dec(p[0]);
    in.cgstP = dec(p[1]);
    in.igstP = dec(p[2]);
    in.tcsP = dec(p[3]);
    const SaleTotals t = SaleTotalsOf(in);
    QCOMPARE(figures(t), expected);
    // Every line counts as one trip, whatever its quantity.
    QCOMPARE(t.trips, int(in.lines.size()));
    // Asked of the Decimals as well as of the text above, because two printed decimals cannot show
    // a leftover fraction of a paisa.
    QVERIFY(AddsUp(t));
}

// Here the bill starts from rates that include tax, so the rate without tax is tested together
// with the totals. A row with an empty expected column is a refusal, and its lines column then
// holds the start of the message.
void TestBillTax::billOfChallans_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("challans"); // qty@rate with tax;...
    QTest::addColumn<QString>("royalty");
    QTest::addColumn<QString>("lines");    // rate without tax:amount;... or the refusal's start
    QTest::addColumn<QString>("expected"); // the totals as in saleTotals
    QTest::addColumn<bool>("rateProblem");
    // 100 / 1.05 = 95.238, less 5 royalty leaves 90.238 as the rate. Times 1.000 and 2.400 this
    // gives 90.24 and 216.57, the same amounts that saleTotals starts from.
    QTest::newRow("worked example from its challans")
        << "GST 5%" << "1.000@100;2.400@100" << "5" << "90.238:90.24;90.238:216.57"
        << "3.400|306.81|17.00|323.81|8.10|8.10|0.00|0.00|-0.01|340.00" << false;
    // 1180 / 1.18 = 1000, less 50 royalty is 950. The royalty and the 18 % added back bring the
    // bill to 11800, which is 10 x 1180.
    QTest::newRow("between states: the bill is quantity x rate")
        << "IGST 18%" << "10@1180" << "50" << "950.000:9500.00"
        << "10.000|9500.00|500.00|10000.00|0.00|0.00|1800.00|0.00|0.00|11800.00" << false;
    // Royalty is taken out of the rate without GST too, as it is added back
    // on the bill: 2 t at 105 cost 210, not 220.
    QTest::newRow("no tax: royalty out of the rate")
        << "Tax Free" << "2@105" << "5" << "100.000:200.00"
        << "2.000|200.00|10.00|210.00|0.00|0.00|0.00|0.00|0.00|210.00" << false;
    // Kept unrounded, the line's 101.505 + 5.03 = 106.535 would take a
    // round-off of 0.47 to a bill of 107.005, 107.01 in paise.
    QTest::newRow("parts in paise keep the bill whole")
        << "Tax Free" << "1.005@106" << "5" << "101.000:101.51"
        << "1.005|101.51|5.03|106.54|0.00|0.00|0.00|0.00|0.46|107.00" << false;
    // A challan at rate 0 gets a zero line, not a rate of -5 after the royalty is taken off. Its 2
    // t still count in the tons and the royalty (3 x 5 = 15), and the bill is made but marked with
    // rateProblem. The sum 115.50 goes to the even 116.
    QTest::newRow("a challan without a rate")
        << "GST 5%" << "2@0;1@105" << "5" << "0.000:0.00;95.000:95.00"
        << "3.000|95.00|15.00|110.00|2.75|2.75|0.00|0.00|0.50|116.00" << true;
    QTest::newRow("rate missing from the master refused")
        << "GST 12%" << "1@100" << "5" << "The GST rate 12.00 % of the tax type" << "" << false;
    QTest::newRow("unknown type refused") << "Retail" << "1@100" << "5" << "Select valid Tax Type" << "" << false;
}

void TestBillTax::billOfChallans()
{
    QFETCH(QString, type);
    QFETCH(QString, challans);
    QFETCH(QString, royalty);
    QFETCH(QString, lines);
    QFETCH(QString, expected);
    QFETCH(bool, rateProblem);
    // The leading :: is needed because the fetched column named challans hides the helper
    // function. A refusal from SaleTaxPercents is not checked here first; SaleBillOf has to pass
    // it on as its own.
    const SaleBill b = SaleBillOf(::challans(challans), SaleTaxPercents(saleType(type), masterRates()), dec(royalty));
    if (expected.isEmpty()) {
        QVERIFY(!b.ok());
        QVERIFY2(b.refusal.startsWith(lines), qPrintable(b.refusal));
        // A refused bill has no lines at all, so nothing half reckoned can be stored from it.
        QVERIFY(b.lines.empty());
        return;
    }
    QVERIFY2(b.ok(), qPrintable(b.refusal));
    QStringList got;
    for (const MaterialLine& l : b.lines)
        got << l.rateWithoutTax.toString(3) + ':' + paise(l.amount);
    QCOMPARE(got.join(';'), lines);
    QCOMPARE(figures(b.totals), expected);
    QVERIFY(AddsUp(b.totals));
    QCOMPARE(b.rateProblem, rateProblem);
}

// These bills take their GST per line, and each line's rate must be found in the master exactly
// once. The taxable amount is total less discount, plus royalty, freight and other charges.
void TestBillTax::summaryTotals_data()
{
    QTest::addColumn<bool>("intraState");
    QTest::addColumn<QString>("lines"); // qty:amount:percent;... (SGST = CGST = percent / 2, or IGST)
    QTest::addColumn<QString>("charges"); // discount %|royalty per ton|freight|other
    QTest::addColumn<QString>("expected"); // total|discount|royalty|taxable|SGST|CGST|IGST|net|round-off|bill, or a refusal
    // 12.5 t at 600 with 5 % GST and 50 royalty: basic 521.429, amount 6517.86.
    QTest::newRow("cash bill of a pass")
        << true << "12.5:6517.86:5" << "0|50|0|0"
        << "6517.86|0.00|625.00|7142.86|178.57|178.57|0.00|7500.00|0.00|7500.00";
    // 1000.00 less 1.5 % discount plus the freight comes to 1005.00 in paise. 2.5 % of it is
    // 25.125, so 25.13 twice, and the net 1055.26 rounds down to 1055.
    QTest::newRow("cash bill with discount and freight")
        << true << "10:1000.00:5" << "1.5|0|20.004|0"
        << "1000.00|15.00|0.00|1005.00|25.13|25.13|0.00|1055.26|-0.26|1055.00";
    // The other charge is spread in the proportion of the amounts, 300 to 100, so the lines are
    // taxed on 375 and 125. Together 500.00 at 9 % gives 45.00 each of SGST and CGST.
    QTest::newRow("carting: other charge shared 75 / 25")
        << true << "3:300.00:18;1:100.00:18" << "0|0|0|100"
        << "400.00|0.00|0.00|500.00|45.00|45.00|0.00|590.00|0.00|590.00";
    QTest::newRow("between states") << false << "1:1000.20:5" << "0|0|0|0"
                                    << "1000.20|0.00|0.00|1000.20|0.00|0.00|50.01|1050.21|-0.21|1050.00";
    QTest::newRow("1234.50 to the even rupee")
        << true << "1:1234.50:0" << "0|0|0|0" << "1234.50|0.00|0.00|1234.50|0.00|0.00|0.00|1234.50|-0.50|1234.00";
    QTest::newRow("1235.50 to the even rupee")
        << true << "1:1235.50:0" << "0|0|0|0" << "1235.50|0.00|0.00|1235.50|0.00|0.00|0.00|1235.50|0.50|1236.00";
    // With no line to carry it, the other charge of 100 is still billed, but without GST.
    QTest::newRow("nothing billed") << true << "" << "0|0|0|100"
                                    << "0.00|0.00|0.00|100.00|0.00|0.00|0.00|100.00|0.00|100.00";
    QTest::newRow("a rate the master lacks is refused")
        << false << "1:100.00:5;2:200.00:7" << "0|0|0|0" << "Line 2: the IGST rate 7.00 % is not in the GST master";
    // Half of 36 is an SGST rate of 18, which the two added rows both have. The 9 + 9 row does not
    // count although its whole rate is 18, since the lookup is by the SGST column here.
    QTest::newRow("a rate twice in the master is refused")
        << true << "1:100.00:36" << "0|0|0|0" << "Line 1: the SGST rate 18.00 % is in the GST master 2 times";
}

void TestBillTax::summaryTotals()
{
    QFETCH(bool, intraState);
    QFETCH(QString, lines);
    QFETCH(QString, charges);
    QFETCH(QString, expected);
    std::vector<GstRate> rates = masterRates();
    // The same row is added twice on purpose: the case of a rate held twice in the master depends
    // on it, and no other case uses 36 %.
    rates.push_back({dec("18"), dec("18"), dec("36")});
    rates.push_back({dec("18"), dec("18"), dec("36")});
    SummaryTotalsInput in;
    in.intraState = intraState;
    for (const QString& l : lines.split(';', Qt::SkipEmptyParts)) {
        const Decimal percent = dec(l.section(':', 2, 2));
        SummaryLine s{dec(l.section(':', 0, 0)), dec(l.section(':', 1, 1)), {}, {}, {}};
        // A line carries either the two halves or IGST; the percentages not set here stay at their
        // empty initial values.
        if (intraState)
            s.sgstP = s.cgstP = percent / Decimal(2);
        else
            s.igstP = percent;
        in.lines.push_back(s);
    }
    const QStringList c = charges.split('|');
    in.discountP = dec(c[0]);
    in.royaltyPerTon = dec(c[1]);
    in.freight = dec(c[2]);
    in.other = dec(c[3]);
    const SummaryTotals t = SummaryTotalsOf(in, rates);
    if (!expected.contains('|')) {
        QVERIFY(!t.ok());
        QVERIFY2(t.refusal.startsWith(expected), qPrintable(t.refusal));
        return;
    }
    QVERIFY2(t.ok(), qPrintable(t.refusal));
    const QString got = QStringList{paise(t.total),    paise(t.discount), paise(t.royalty),  paise(t.taxable),
                                    paise(t.gst.sgst), paise(t.gst.cgst), paise(t.gst.igst), paise(t.net),
                                    paise(t.roundOff), paise(t.billAmt)}
                            .join('|');
    QCOMPARE(got, expected);
    // Rounding the bill again must leave it as it is, which proves that it is a whole rupee amount
    // even below the printed decimals.
    QCOMPARE(t.billAmt, ToWholeRupees(t.billAmt));
    // The net must be the exact sum of the parts as given back. A net reckoned from unrounded
    // taxes would differ by a fraction and fail here, though the printed text might agree.
    QCOMPARE(t.net, t.taxable + t.gst.sgst + t.gst.cgst + t.gst.igst);
}

// The meaning of the input depends on the kind. A pass row always starts with the weight, followed
// by the rate when the amount is wanted, or by the amount when the rate is wanted.
void TestBillTax::summaryLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("in");       // carting: rate|qty or trips|SGST|CGST|IGST; pass: weight|rate or amount
    QTest::addColumn<QString>("expected"); // carting: rate without GST|amount; pass: the other figure
    // 118 includes 9 + 9 %, so 118 / 1.18 = 100.00 is the rate without GST, and three trips make
    // 300.00.
    QTest::newRow("carting 3 trips at 118 with 9 + 9 %") << "carting" << "118|3|9|9|0" << "100.00|300.00";
    QTest::newRow("carting between states") << "carting" << "590|2.5|0|0|18" << "500.00|1250.00";
    // The rate is put into paise before it is multiplied: 250.555 becomes 250.56, and twice that
    // is 501.12. Multiplying first would give 501.11.
    QTest::newRow("carting without GST") << "carting" << "250.555|2|0|0|0" << "250.56|501.12";
    QTest::newRow("pass amount of weight x rate") << "amount" << "12.5|600" << "7500.00";
    QTest::newRow("pass rate of amount / weight") << "rate" << "3|100" << "33.33";
    // Without a weight there is nothing to divide by, and the rate is then 0 rather than a
    // failure.
    QTest::newRow("pass rate without weight") << "rate" << "0|100" << "0.00";
}

void TestBillTax::summaryLines()
{
    QFETCH(QString, kind);
    QFETCH(QString, in);
    QFETCH(QString, expected);
    const QStringList v = in.split('|');
    if (kind == "carting") {
        TaxPercents p;
        p.sgstP = dec(v[2]);
        p.cgstP = dec(v[3]);
        p.igstP = dec(v[4]);
        // gstP is left unset in these percentages, so the rate without GST has to come from SGST,
        // CGST and IGST added together.
        const CartingLine l = CartingLineOf(dec(v[0]), dec(v[1]), p);
        QCOMPARE(paise(l.rateWithoutGst) + '|' + paise(l.amount), expected);
    } else if (kind == "amount") {
        QCOMPARE(paise(PassAmount(dec(v[0]), dec(v[1]))), expected);
    } else {
        QCOMPARE(paise(PassRate(dec(v[0]), dec(v[1]))), expected);
    }
}

// Carting lines as stored: a generated line (no rate with GST) shows its
// rate, with its own percentages added, and is reckoned on the count whose
// product comes to its amount.
void TestBillTax::storedCartingLines_data()
{
    QTest::addColumn<QString>("in");       // trips|qty|rate with GST|rate|amount|SGST|CGST|IGST
    QTest::addColumn<QString>("expected"); // own figures|rate with GST shown|basis
    // 30.5 x 73.262 = 2234.491, which is not quite the stored 2234.50, while 3 trips would give
    // 219.79. The basis must therefore be found with some allowance; an exact comparison would
    // match neither count.
    QTest::newRow("generated") << "3|30.5|0|73.262|2234.50|0|0|0" << "own|73.26|quantity";
    // The stored rate of 100 has no rate with GST beside it, so the shown one is made by adding 9
    // + 9 %: 118.00. The amount of 200 fits 2 tons and not 1 trip.
    QTest::newRow("generated with its own GST") << "1|2|0|100|200|9|9|0" << "own|118.00|quantity";
    QTest::newRow("typed tripwise") << "3|0|118|100|300|9|9|0" << "typed|118.00|trips";
    // With 2 trips and 2 tons both products come to 100, so the amount cannot tell which count was
    // meant.
    QTest::newRow("trips as many as tons") << "2|2|0|50|100|0|0|0" << "own|50.00|either";
    // A missing rate with GST is not enough to make a line a generated one: a row with no figures
    // at all counts as typed.
    QTest::newRow("blank row") << "0|0|0|0|0|0|0|0" << "typed|0.00|either";
}

void TestBillTax::storedCartingLines()
{
    QFETCH(QString, in);
    QFETCH(QString, expected);
    const QStringList v = in.split('|');
    StoredCartingLine l{dec(v[0]), dec(v[1]), dec(v[2]), dec(v[3]), dec(v[4]), {}};
    l.tax.sgstP = dec(v[5]);
    l.tax.cgstP = dec(v[6]);
    l.tax.igstP = dec(v[7]);
    const CartingBasis b = BasisOf(l);
    const QString basis = b == CartingBasis::Trips ? "trips" : b == CartingBasis::Quantity ? "quantity" : "either";
    QCOMPARE(QString(HasOwnFigures(l) ? "own" : "typed") + '|' + paise(ShownRateWithGst(l)) + '|' + basis, expected);
}

// An item's assessable amount is its amount times taxable / total, which spreads the royalty over
// the items. Item figures and bill figures are tested apart, since the invoice value comes from
// the bill and not from the items.
void TestBillTax::eInvoice_data()
{
    QTest::addColumn<QString>("bill");     // taxable|total|IGST|TCS|bill amount
    QTest::addColumn<QString>("groups");   // qty:amount:GST %;...
    QTest::addColumn<QString>("expected"); // per item qty|unit price|ass amt|rate|IGST|CGST|SGST|item value; then
                                           // other charges|invoice value; or a refusal
    // Taxable 10 % above the total: each item carries 1.1 times its amount.
    QTest::newRow("royalty spread within the state")
        << "1100.00|1000.00|0|0|1155.00" << "2:600.00:5;3:400.00:5"
        << "2.000|330.00|660.00|5.00|0.00|16.50|16.50|693.00;3.000|146.67|440.00|5.00|0.00|11.00|11.00|462.00;0|1155";
    // 5 % of 1000.20 is 50.01, so the item comes to 1050.21, while the invoice value stays at the
    // bill's rounded 1050.
    QTest::newRow("between states") << "1000.20|1000.20|50.01|0|1050.00" << "1:1000.20:5"
                                    << "1.000|1000.20|1000.20|5.00|50.01|0.00|0.00|1050.21;0|1050";
    // TCS goes into the other charges as a whole number, and 12.5 goes to the even 12. The invoice
    // value is the 10450 given with the bill, although the single item comes to 100.00.
    QTest::newRow("TCS 12.5 to even whole rupees")
        << "100.00|100.00|0|12.5|10450" << "1:100.00:0" << "1.000|100.00|100.00|0.00|0.00|0.00|0.00|100.00;12|10450";
    // The unit price is written in paise first (half away), the amounts to even.
    QTest::newRow("halves") << "0.125|0.125|0|0|0" << "1:0.125:0"
                            << "1.000|0.13|0.12|0.00|0.00|0.00|0.00|0.12;0|0";
    // A zero total is no fault when there are no items to spread anything over; the next row has
    // an item and is refused.
    QTest::newRow("no items") << "0|0|0|0|0" << "" << "0|0";
    QTest::newRow("total 0 refused") << "100.00|0|0|0|100" << "1:0:5" << "The bill's total amount is 0";
    // A unit price cannot be had from quantity 0. The first item is sound, but the whole bill is
    // refused and no items are given back.
    QTest::newRow("quantity 0 refused") << "100.00|100.00|0|0|105" << "1:50:5;0:50:5"
                                        << "Item 2 of the bill has quantity 0";
}

void TestBillTax::eInvoice()
{
    QFETCH(QString, bill);
    QFETCH(QString, groups);
    QFETCH(QString, expected);
    const QStringList b = bill.split('|');
    const EInvoiceBill eb{dec(b[0]), dec(b[1]), dec(b[2]), dec(b[3]), dec(b[4])};
    std::vector<EInvoiceGroup> gs;
    for (const QString& g : groups.split(';', Qt::SkipEmptyParts))
        gs.push_back({dec(g.section(':', 0, 0)), dec(g.section(':', 1, 1)), dec(g.section(':', 2, 2))});
    const EInvoiceFigures f = EInvoiceFiguresOf(eb, gs);
    if (!expected.contains('|')) {
        QVERIFY(!f.ok());
        QVERIFY2(f.refusal.startsWith(expected), qPrintable(f.refusal));
        QVERIFY(f.items.empty());
        return;
    }
    QVERIFY2(f.ok(), qPrintable(f.refusal));
    QStringList got;
    for (const EInvoiceItem& it : f.items)
        got << QStringList{it.qty.toString(3), paise(it.unitPrice), paise(it.assAmt), paise(it.gstRt),
                           paise(it.igstAmt), paise(it.cgstAmt), paise(it.sgstAmt), paise(it.totItemVal)}
                   .join('|');
    // The last part holds the two figures of the bill, so a bill without items still yields one
    // part to compare. They are printed without a fixed number of decimals.
    got << f.othChrg.toString() + '|' + f.totInvVal.toString();
    QCOMPARE(got.join(';'), expected);
}

void TestBillTax::loader()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    // The 18 % row goes in before the 5 % row but has the higher SrNo, so the check on rates[0]
    // below shows that the rates are sorted and not just read in the order they were stored.
    QVERIFY2(cn.exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (?, ?, ?, ?, ?), "
                     "(?, ?, ?, ?, ?)",
                     {2, "B.GST 18.00%", 9.0, 9.0, 18.0, 1, "B.GST 5.00%", 2.5, 2.5, 5.0}),
             qPrintable(cn.errorText()));
    const QString quoted = QStringLiteral("Party's GST 5%");
    // The third type, GST 12%, has no matching GstTax row and serves the refusal further down. The
    // first has an apostrophe in its name to try the binding of values.
    QVERIFY2(cn.exec("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) VALUES "
                     "(?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?)",
                     {1, 1, quoted, 5.0, 0.0, 1, 0, 2, 2, "IGST 18%", 0.0, 18.0, 0, 1, 3, 3, "GST 12%", 12.0, 0.0, 1,
                      0}),
             qPrintable(cn.errorText()));
    QVERIFY2(cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P, HSNCODE) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {1, 7, "Carting 18%", 1, 0, 18.0, 9.0, 9.0, "9965"}),
             qPrintable(cn.errorText()));

    // By name, without regard to case, a quote in the name bound as it is.
    SaleTaxRows rows;
    // The name is looked up in capitals, but the name given back must be the one stored.
    QVERIFY(LoadSaleTaxRows(cn, quoted.toUpper(), &rows));
    QVERIFY(rows.type.found);
    QCOMPARE(rows.type.type, 1);
    QCOMPARE(rows.type.name, quoted);
    QCOMPARE(rows.rates.size(), size_t(2));
    QCOMPARE(rows.rates[0].gstP, dec("5")); // SrNo order
    TaxPercents p = rows.percents();
    QVERIFY2(p.ok(), qPrintable(p.refusal));
    QCOMPARE(paise(p.sgstP) + '|' + paise(p.cgstP) + '|' + paise(p.gstP), QStringLiteral("2.50|2.50|5.00"));

    SaleTaxType t;
    QVERIFY(LoadSaleTaxTypeByCode(cn, 2, &t));
    QVERIFY(t.found && t.cstyn && !t.vatyn);
    // The type came by its code and without rates, so it is combined with the rates loaded before.
    // The 18 is found in the master as a whole rate.
    p = SaleTaxPercents(t, rows.rates);
    QCOMPARE(paise(p.igstP) + '|' + paise(p.gstP), QStringLiteral("18.00|18.00"));

    // A stored type whose rate the master lacks is refused, not billed without GST.
    QVERIFY(LoadSaleTaxRows(cn, "gst 12%", &rows));
    // Finding the type and having a usable rate are two separate answers: the load succeeds, the
    // type is found, and the refusal comes from percents().
    QVERIFY(rows.type.found);
    QVERIFY(!rows.percents().ok());

    // An unknown name is a successful load with found false. The variable still holds the type
    // loaded by code 2, so this also shows that an earlier result is cleared.
    QVERIFY(LoadSaleTaxType(cn, "Nothing", &t));
    QVERIFY(!t.found);
    QVERIFY(LoadSaleTaxTypeByCode(cn, 99, &t));
    QVERIFY(!t.found);

    CartingTaxType c;
    QVERIFY(LoadCartingTaxType(cn, "carting 18%", &c));
    QVERIFY(c.found && c.vatyn && !c.cstyn);
    QCOMPARE(c.type, 7);
    QCOMPARE(c.hsnCode, QStringLiteral("9965"));
    // Carting types bring their own percentages in their row, so no GstTax rates are passed here.
    p = CartingTaxPercents(c);
    QCOMPARE(paise(p.sgstP) + '|' + paise(p.cgstP) + '|' + paise(p.gstP), QStringLiteral("9.00|9.00|18.00"));
    QVERIFY(LoadCartingTaxType(cn, "Nothing", &c));
    QVERIFY(!c.found);

    // A failing query is a failure, not a missing type.
    QVERIFY(cn.exec("DROP TABLE GstTax"));
    QVERIFY(!LoadSaleTaxRows(cn, quoted, &rows));
}

// The kind of tax is compared with the two state codes: SGST and CGST belong to a party of the
// company's own state, IGST to one of another state. The message names the party, its state and
// the kind of type to select.
void TestBillTax::supplyRefusal_data()
{
    QTest::addColumn<QString>("kind"); // the tax type's: "within", "between" or "none"
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("party");     // the party's state code
    QTest::addColumn<QString>("stateName"); // as its master spells it
    QTest::addColumn<QString>("refusal");
    QTest::newRow("own state, SGST and CGST") << "within" << "24" << "24" << "GUJARAT" << "";
    QTest::newRow("other state, IGST") << "between" << "24" << "27" << "MAHARASTRA" << "";
    QTest::newRow("other state, SGST and CGST")
        << "within" << "24" << "27" << "MAHARASTRA"
        << "DEEPAK TRADERS is of the state 27-MAHARASTRA, not of the company's state 24: its bill takes IGST. "
           "Select an IGST tax type.";
    QTest::newRow("own state, IGST")
        << "between" << "24" << "24" << "GUJARAT"
        << "DEEPAK TRADERS is of the state 24-GUJARAT, the company's own: its bill takes SGST and CGST. "
           "Select a tax type with SGST and CGST.";
    // The state's name already starts with its code here, so the message must not put the code in
    // front again, as 24-24-GUJARAT.
    QTest::newRow("state named with its code") << "between" << "24" << "24" << "24-GUJARAT"
                                               << "DEEPAK TRADERS is of the state 24-GUJARAT, the company's own: its "
                                                  "bill takes SGST and CGST. Select a tax type with SGST and CGST.";
    // The state is given by its code alone when it has no name. The codes are text, which keeps
    // the leading zero of 07.
    QTest::newRow("state without a name") << "within" << "24" << "07" << ""
                                          << "DEEPAK TRADERS is of the state 07, not of the company's state 24: its "
                                             "bill takes IGST. Select an IGST tax type.";
    QTest::newRow("no GST charged") << "none" << "24" << "27" << "MAHARASTRA" << "";
    QTest::newRow("party's state unknown") << "within" << "24" << "" << "" << "";
    QTest::newRow("company's state unknown") << "between" << "" << "24" << "GUJARAT" << "";
}

void TestBillTax::supplyRefusal()
{
    QFETCH(QString, kind);
    QFETCH(QString, company);
    QFETCH(QString, party);
    QFETCH(QString, stateName);
    QFETCH(QString, refusal);
    // The kind "none" makes both arguments false, which is a type that charges no GST.
    const TaxPercents tax = KindOfType(kind == "within", kind == "between");
    // The name is passed with a space on either side, while the expected messages start with the
    // bare name, so it has to be trimmed.
    QCOMPARE(SupplyRefusal(tax, company, {QStringLiteral(" DEEPAK TRADERS "), party, stateName}), refusal);
}

// The company's state from its GST number, else its state through the state
// master or the company master's list; a party's from its master (the state
// code kept there, else its GST number, as typed in the window when so).
void TestBillTax::supplyStates()
{
    QFETCH(int, engine);
    qotest::SeedValues seed;
    // The database is opened by hand instead of through QO_ENGINE_DB because this test needs the
    // starting masters, with their states, filled in.
    seed.startingMasters = true; // the states with their codes
    qotest::TestDb db(static_cast<qotest::Engine>(engine), seed);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QCOMPARE(CompanyStateCode(cn), QString()); // a new site's company has neither
    ls().CompanyState = QStringLiteral("Maharastra");
    QCOMPARE(CompanyStateCode(cn), QStringLiteral("27"));
    // With the state table emptied, the same name must still give 27, which can then come from the
    // built-in list alone.
    QVERIFY(cn.exec("DELETE FROM StateMast"));
    QCOMPARE(CompanyStateCode(cn), QStringLiteral("27")); // the company master's list
    QVERIFY(cn.exec("INSERT INTO StateMast (Id, Name, StateNo) VALUES (1, 'GUJARAT', '24'), (2, 'MAHARASTRA', '27')"));
    // The company's state still says Maharastra, 27, while this number starts with 24. The answer
    // 24 shows that the GST number goes before the state's name.
    ls().CompanyGstNo = QStringLiteral("24AAACT1234A1Z5");
    QCOMPARE(CompanyStateCode(cn), QStringLiteral("24"));

    // Both party tables get one party of the company's state, one known by its GST number alone,
    // and one with no state on record. The last of the older table is later given a number typed
    // in the window.
    QVERIFY2(cn.exec("INSERT INTO PartyMaster (Id, Name, StateName, StateNo, Gsttinno) VALUES "
                     "(31, 'OWN STATE', 'GUJARAT', '24', '24AAAAA1111A1Z1'), "
                     "(32, 'BY GST NUMBER', '', '', '27BBBBB2222B1Z2'), (33, 'NO STATE', '', '', '')")
                 && cn.exec("INSERT INTO pmast (pcode, pname, StateCode, GSTNo) VALUES (1, 'OLD OWN', 1, ''), "
                            "(2, 'OLD BY NUMBER', 0, '27CCCCC3333C1Z3'), (3, 'OLD TYPED', 0, '')"),
             qPrintable(cn.errorText()));
    const TaxPercents igst = KindOfType(false, true);
    const TaxPercents within = KindOfType(true, false);
    QString refusal;
    // The return value says whether the queries worked; the refusal itself comes through the last
    // argument. Under IGST the party of the company's own state is named, and the one in state 27
    // and the one without a state are not.
    QVERIFY(SupplyRefusals(cn, PartyBook::Current, {{31}, {32}, {33}}, igst, &refusal));
    QCOMPARE(refusal, QStringLiteral("OWN STATE is of the state 24-GUJARAT, the company's own: its bill takes SGST and "
                                     "CGST. Select a tax type with SGST and CGST."));
    // The same three parties under SGST and CGST give the opposite result. The refused party has
    // no state name in its row, so MAHARASTRA is found from the code 27 at the start of its GST
    // number.
    QVERIFY(SupplyRefusals(cn, PartyBook::Current, {{31}, {32}, {33}}, within, &refusal));
    QCOMPARE(refusal, QStringLiteral("BY GST NUMBER is of the state 27-MAHARASTRA, not of the company's state 24: its "
                                     "bill takes IGST. Select an IGST tax type."));
    // Party 3 has no state in its master, and the typed number supplies one. Two parties are
    // refused this time, one message to a line in the order in which they were passed.
    QVERIFY(SupplyRefusals(cn, PartyBook::Older, {{1}, {2}, {3, QStringLiteral("27DDDDD4444D1Z4")}}, within, &refusal));
    QCOMPARE(refusal.split('\n'),
             QStringList({"OLD BY NUMBER is of the state 27-MAHARASTRA, not of the company's state 24: its bill takes "
                          "IGST. Select an IGST tax type.",
                          "OLD TYPED is of the state 27-MAHARASTRA, not of the company's state 24: its bill takes "
                          "IGST. Select an IGST tax type."}));
    // Without the typed number party 3 has no known state and is let through. The string still
    // holds the two messages of the call before, so the call must also clear it.
    QVERIFY(SupplyRefusals(cn, PartyBook::Older, {{1}, {3}}, within, &refusal));
    QCOMPARE(refusal, QString());

    // A failing query is a failure, not a party without a state.
    QVERIFY(cn.exec("DROP TABLE pmast"));
    QVERIFY(!SupplyRefusals(cn, PartyBook::Older, {{1}}, within, &refusal));
}

// The guiless main starts a core application without a window system, so the test runs on a
// machine with no display. The moc file is included after it because the class with Q_OBJECT is
// declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestBillTax)
#include "tst_bill_tax.moc"
