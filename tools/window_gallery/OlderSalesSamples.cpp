/*
 * Builds fixed rows, each a map from column name to value, for sale bills, their lines and
 * purchase bills. Bills and lines are made by separate loops over the same bill number n, and
 * agree because both derive the id, date and party from n in the same way. The dates count from
 * the financial year in the login state, so that has to be set before any of the three functions
 * is called.
 */
#include "OlderSalesSamples.h"

#include "core/LoginState.h"

#include <QDate>

namespace gallery {

namespace {

// Ids after the bills of the current column set.
constexpr int kFirstOlderBill = 101;
// Shared by the bills and their lines; the purchases count to their own 6. Dates stay inside a
// year of 365 days up to 18 bills.
constexpr int kOlderBills = 6;

// n starts at 1, so in a year from 1 April bill 1 falls on 21 April and bill 6 on 30 July.
QDate olderBillDate(int n) { return ls().FinYearFrom.addDays(20 * n); }

} // namespace

// Four bills of OLD PARTY ONE at 5 % within the state, two of the cash account.
std::vector<QVariantMap> sampleOlderSaleBills()
{
    std::vector<QVariantMap> out;
    for (int n = 1; n <= kOlderBills; ++n) {
        const QDate day = olderBillDate(n);
        // Bills 5 and 6. The lines repeat this test for their Pcode, so a change here has to be
        // made there too.
        const bool cash = n > 4;
        // Each bill gets its own amount, so a row can be told by its figures. Bill 1 has 11000
        // taxable, two taxes of 275 and an Amount of 11550. FDate to Date spans 20 days counting
        // both ends, so the periods of successive bills meet without overlapping.
        const double taxable = 10000 + 1000 * n;
        out.push_back({{QStringLiteral("Id"), kFirstOlderBill + n - 1}, {QStringLiteral("dbc"), QStringLiteral("SALE")},
                       {QStringLiteral("Invno"), QString::number(n)},      {QStringLiteral("Date"), day},
                       {QStringLiteral("FDate"), day.addDays(-19)},       {QStringLiteral("tDate"), day},
                       {QStringLiteral("Pcode"), cash ? 3 : 1},           {QStringLiteral("PCodeC"), 4},
                       {QStringLiteral("Type"), 2},                       {QStringLiteral("Rmk"), QStringLiteral("WALK-IN")},
                       {QStringLiteral("RMK1"), QStringLiteral("WALK-IN")}, {QStringLiteral("VatOn"), taxable},
                       {QStringLiteral("vaton2"), taxable},               {QStringLiteral("vata2"), taxable * 0.025},
                       {QStringLiteral("avata2"), taxable * 0.025},       {QStringLiteral("SGst_A"), taxable * 0.025},
                       {QStringLiteral("CGst_A"), taxable * 0.025},       {QStringLiteral("IGST_A"), 0},
                       {QStringLiteral("Amount"), taxable * 1.05},        {QStringLiteral("Round"), 0}});
    }
    return out;
}

// A line of 40 MM by the ton and one of DUST by the brass on each bill.
std::vector<QVariantMap> sampleOlderSaleLines()
{
    std::vector<QVariantMap> out;
    // MastId repeats the Id of bill n, 101 to 106, which ties a line to its bill. Quantities run
    // 11 to 16 for the first line and 21 to 26 for the second, so no two lines share one.
    for (int n = 1; n <= kOlderBills; ++n)
        for (int k = 1; k <= 2; ++k)
            out.push_back({{QStringLiteral("MastId"), kFirstOlderBill + n - 1}, {QStringLiteral("dbc"), QStringLiteral("SALE")},
                           {QStringLiteral("Invno"), QString::number(n)}, {QStringLiteral("Date"), olderBillDate(n)},
                           {QStringLiteral("srno"), k}, {QStringLiteral("Pcode"), n > 4 ? 3 : 1}, {QStringLiteral("Icode"), k},
                           {QStringLiteral("Qty"), 10.0 * k + n}, {QStringLiteral("rateper"), k == 1 ? QStringLiteral("T") : QStringLiteral("B")},
                           {QStringLiteral("spsmi"), k == 1 ? QStringLiteral("1") : QStringLiteral("2")}});
    return out;
}

// Six purchase bills of OLD PARTY ONE with a 5 % and an 18 % slot.
std::vector<QVariantMap> sampleOlderPurchases()
{
    std::vector<QVariantMap> out;
    // The totals are written out, not computed, and have to follow any change to the slots: 25 +
    // 180 = 205 for each tax, and 1000 + 2000 + 205 + 205 = 3410 for the Amount.
    for (int n = 1; n <= 6; ++n)
        out.push_back({{QStringLiteral("id"), n},        {QStringLiteral("InvNo"), QString::number(n)},
                       {QStringLiteral("Bill_No"), QStringLiteral("SUP/%1").arg(n)}, {QStringLiteral("Date"), olderBillDate(n)},
                       {QStringLiteral("Dbc"), QStringLiteral("PURC")}, {QStringLiteral("PCode"), 1},
                       {QStringLiteral("Type"), 2},      {QStringLiteral("Amount"), 3410},
                       {QStringLiteral("CGST_A"), 205},  {QStringLiteral("SGST_A"), 205},
                       {QStringLiteral("IGST_A"), 0},    {QStringLiteral("CESS_A"), 0},
                       {QStringLiteral("vaton2"), 1000}, {QStringLiteral("vatp2"), 2.5},
                       {QStringLiteral("vata2"), 25},    {QStringLiteral("avatp2"), 2.5},
                       {QStringLiteral("avata2"), 25},   {QStringLiteral("vaton4"), 2000},
                       {QStringLiteral("vatp4"), 9},     {QStringLiteral("vata4"), 180},
                       {QStringLiteral("avatp4"), 9},    {QStringLiteral("avata4"), 180}});
    return out;
}

} // namespace gallery
