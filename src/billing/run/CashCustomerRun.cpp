/*
 * Plans a bill for each requested cash customer by merging the customer's unbilled passes into
 * lines and working out VAT, the extra charge and the round-off itself. The planner first brings
 * the numbers on already billed passes up to date, then looks up the cash account and tax type,
 * then goes customer by customer: customerPasses selects, groups merges, and the loop turns groups
 * into lines and totals. A failed read returns false, and a refusal ends the plan with true. A
 * customer with nothing to bill gets a notice and the run goes on.
 */
#include "CashCustomerRun.h"

#include "billing/older/PassBillNumbers.h"
#include "billing/run/OlderSaleRun.h"
#include "billing/tax/Rounding.h"
#include "core/older/OlderMasters.h"
#include "core/older/OlderNumbers.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace billrun {

namespace {

// The customer's passes the bill covers: unbilled, of the period, with a
// pass number unless the total quantity is billed, not carting-only in a
// "B" business.
SqlCond customerPasses(const CashCustomerRequest& rq, const CashCustomerRequest::Customer& c)
{
    // The three values answer the three question marks in this order; the conditions added below
    // bring no values of their own. BETWEEN takes in both end dates.
    SqlCond cond(QStringLiteral("r.cashcode = ? AND r.Date BETWEEN ? AND ? AND r.dbc = 'ROYL' "
                                "AND COALESCE(r.BILLNO, '') = ''"),
                 {c.code, DateToDb(rq.from), DateToDb(rq.to)});
    if (!c.totalQty)
        cond = cond && SqlCond(QStringLiteral("COALESCE(r.rpno, '') <> ''"));
    if (rq.businessType == QLatin1String("B"))
        cond = cond && SqlCond(QStringLiteral("COALESCE(r.OnlyCarting, 0) = 0"));
    return cond;
}

// The customer's passes, a line per rate unit, material, pass rate (and
// place where the business bills per place).
bool groups(Connection& cn, const CashCustomerRequest& rq, const CashCustomerRequest::Customer& c, PassGroups* out)
{
    // Both "T" and "B" split lines by place, but the planner writes the place into Site for "T"
    // alone. Two lines of a "B" bill can therefore show the same material and rate.
    const bool perPlace = rq.businessType == QLatin1String("T") || rq.businessType == QLatin1String("B");
    PassLines lines;
    lines.qty = c.totalQty ? QStringLiteral("r.Qty") : QStringLiteral("r.tqty");
    lines.rate = QStringLiteral("r.Rate");
    if (perPlace)
        lines.place = QStringLiteral("r.Place");
    // ReadPassGroups merges neighbouring rows only, so the order has to contain all that a group
    // is keyed on: unit, material, rate and, where used, place. Leave one out and equal passes
    // could end up scattered over several lines. Name and OrderNo belong to the material, so they
    // do not split a group.
    lines.order = perPlace ? QStringLiteral("r.rateper, b.iname, r.Place, r.Rate, b.OrderNo, b.icode")
                           : QStringLiteral("r.rateper, b.OrderNo, b.iname, r.Rate, b.icode");
    return ReadPassGroups(cn, lines, customerPasses(rq, c), out);
}

} // namespace

// Grouping gives one row per customer, and the inner JOIN leaves out passes whose cash code is not
// in CASHmast. The carting-only rule of a "B" business is not applied here, so a listed customer
// may turn out to have nothing to bill and then gets the planner's notice.
std::vector<CashCustomerRow> CashCustomersToBill(Connection& cn, const QDate& from, const QDate& to, bool* ok)
{
    std::vector<CashCustomerRow> rows;
    const bool good = cn.forEachRow(
        QStringLiteral("SELECT c.cashcode, a.name FROM royal c JOIN CASHmast a ON a.ID = c.cashcode "
                       "WHERE COALESCE(c.rpno, '') <> '' AND c.dbc = 'ROYL' AND c.Date BETWEEN ? AND ? "
                       "AND COALESCE(c.BILLNO, '') = '' GROUP BY c.cashcode, a.name ORDER BY %1, c.cashcode")
            .arg(cn.dialect().textOrder(QStringLiteral("a.name"))),
        {DateToDb(from), DateToDb(to)}, [&](const QSqlQuery& q) {
            rows.push_back({q.value(0).toInt(), q.value(1).toString()});
            return true;
        });
    if (ok)
        *ok = good;
    return rows;
}

// The series letter has to be the one the request will carry, since the run numbers its bills from
// the series of rq.series.
QString NextCashCustomerNumber(Connection& cn, QChar series, bool* ok)
{
    return ProposedNumber(cn, older::cashCustomerSeries(series), ok);
}

// The pass rate is taken to include VAT, so the tax is divided out over 100 plus the percent. A
// rate of 112.50 at 12.5 percent holds 12.50 of VAT and leaves 100.00. Unlike the basic price in
// CashLineOf, the result is rounded at once.
Decimal CashCustomerRate(const Decimal& passRate, const Decimal& vatPercent)
{
    if (passRate.isZero())
        return {};
    return billtax::ToPaise(passRate - passRate * vatPercent / (Decimal(100) + vatPercent));
}

Result GenerateCashCustomerBills(Connection& cn, const CashCustomerRequest& rq)
{
    const Planner plan = [&](Connection& c, Plan* out) {
        // The numbers passes of the period already carry follow the bills
        // that cover them, inside this run, before the passes are read.
        if (!olderbills::ReStampBilledPasses(c, rq.from, rq.to).ok)
            return false;
        bool ok = false;
        // All bills of the run are booked on the account of actype 10 with the lowest pcode; the
        // ORDER BY keeps that choice the same from run to run.
        const QVariant cash = c.scalar(QStringLiteral("SELECT pcode FROM pmast WHERE actype = 10 ORDER BY pcode")
                                           + c.dialect().limit(1),
                                       {}, &ok);
        if (!ok)
            return false;
        // Table and column are both called type, so the one quoted name fills both places. A name
        // that is not found is no failure: the header then falls back to type 1.
        const QVariant type = c.scalar(QStringLiteral("SELECT %1 FROM %1 WHERE tname = ?").arg(c.dialect().ident(QStringLiteral("type"))),
                                       {rq.taxTypeName}, &ok);
        if (!ok)
            return false;
        int done = 0;
        // Declared once for all customers; ReadPassGroups resets it, so no groups carry over from
        // the customer before.
        PassGroups read;
        for (const CashCustomerRequest::Customer& cust : rq.customers) {
            if (rq.progress)
                rq.progress(done++);
            if (!groups(c, rq, cust, &read))
                return false;
            // Checked before the groups are used, because a pass of unknown material is in none of
            // them and would otherwise go unbilled without a word.
            if (read.unknownPass) {
                out->refusal = UnknownMaterialRefusal(cust.name, *read.unknownPass, read.unknownIcode);
                return true;
            }
            PlannedBill bill;
            bill.who = cust.name;
            // The header has one percent for each VAT part, and these two keep the percents of the
            // latest line for it.
            Decimal bamt, vat, loading, lastTaxP, lastTax1P;
            int srno = 0;
            for (const PassGroup& g : read.groups) {
                // Skipped groups do not enter bill.documents either, so their passes are not
                // counted as covered. GroupWithoutQuantity picks them up after the loop.
                if (g.qty <= Decimal(0))
                    continue;
                for (const RunPass& p : g.passes)
                    bill.documents << p.id;
                const std::optional<older::Item> item = older::item(c, g.icode, &ok);
                if (!ok)
                    return false;
                const older::Item m = item.value_or(older::Item{});
                // Both VAT parts are taken out in one step: the pass rate contains their sum, and
                // removing one after the other would give another price.
                const Decimal rate = CashCustomerRate(g.rate, m.vatTax + m.vatTax1);
                const bool tons = g.ratePer == QLatin1String("T");
                // The line is in tons; a quantity in another unit is divided by four, so 10
                // becomes 2.5.
                const Decimal qty = billtax::ToTons(tons ? g.qty : g.qty / Decimal(4));
                // The sum stays unrounded until after the loop, while each Iamt is rounded by
                // itself, so they can differ by a paisa. Two lines of 1.2 tons at 33.33 add up to
                // 79.992, or 79.99, while their Iamt values are 40.00 each.
                bamt += rate * qty;
                loading += tons ? g.qty : g.qty * Decimal(4);
                const Decimal iamt = billtax::ToPaise(qty * rate);
                lastTaxP = billtax::ToPercent(m.vatTax);
                lastTax1P = billtax::ToPercent(m.vatTax1);
                // A line bears the first VAT part only, worked out on its rounded amount: 1000.00
                // at 4 percent gives 40.00. The second part is charged once, on the header, and so
                // is not in grossamt either.
                const Decimal taxA = billtax::ToPaise(iamt * lastTaxP / Decimal(100));
                vat += taxA;
                bill.lines.push_back({{QStringLiteral("Date"), DateToDb(rq.billDate)},
                                      {QStringLiteral("srno"), ++srno},
                                      {QStringLiteral("Pcode"), cash},
                                      {QStringLiteral("Icode"), g.icode},
                                      {QStringLiteral("HSNCODE"), QStringLiteral(" ")},
                                      {QStringLiteral("Qty"), qty.toVariant()},
                                      {QStringLiteral("Rate"), rate.toVariant()},
                                      {QStringLiteral("Iamt"), iamt.toVariant()},
                                      {QStringLiteral("Tax_P"), lastTaxP.toVariant()},
                                      {QStringLiteral("tax_a"), taxA.toVariant()},
                                      {QStringLiteral("grossamt"), (taxA + iamt).toVariant()},
                                      {QStringLiteral("dbc"), QStringLiteral("SALE")},
                                      {QStringLiteral("Tax1_P"), lastTax1P.toVariant()},
                                      {QStringLiteral("IO"), QStringLiteral("O")},
                                      {QStringLiteral("Site"), rq.businessType == QLatin1String("T") ? g.place : QString()},
                                      {QStringLiteral("rateper"), g.ratePer},
                                      {QStringLiteral("spsmi"), m.spsmi}});
            }
            // Tested before the check for groups without quantity, so a customer whose groups all
            // lack quantity gets a notice, while one with some billable lines refuses the run.
            if (bill.lines.empty()) {
                out->notices.push_back({cust.name + QStringLiteral(" Select Total Qty for Generation"),
                                        QStringLiteral("Total Sale in Uplack")});
                continue;
            }
            // A pass is marked only when its quantity is on a line.
            if (const PassGroup* none = GroupWithoutQuantity(read.groups)) {
                out->refusal = NoQuantityRefusal(cust.name, *none);
                return true;
            }
            bamt = billtax::ToPaise(bamt);
            const bool octroi = cust.octroi > Decimal(0);
            // Octroi is charged as the amount entered, whereas the loading charge is a rate
            // multiplied up.
            const Decimal othA = octroi ? billtax::ToPaise(cust.octroi) : billtax::ToPaise(loading * rq.loadingPerTon);
            // With neither octroi nor a loading rate the charge is 0 and its description stays
            // empty.
            const QString othD = octroi ? QStringLiteral("Octroi")
                                        : rq.loadingPerTon.isZero() ? QString() : QStringLiteral("Loading Charges");
            const Decimal vatOn = bamt + othA;
            // The second VAT part applies to financial years from 1 April 2008 on, and only if the
            // first part came to something. It is charged on the goods plus the extra charge: 1
            // percent of 1000.00 + 50.00 gives 10.50.
            const Decimal astA = (rq.finYearFrom >= QDate(2008, 4, 1) && !vat.isZero())
                                     ? billtax::ToPaise(lastTax1P * vatOn / Decimal(100))
                                     : Decimal();
            const Decimal s = bamt + othA + vat + astA;
            // The round-off is stored beside the total, so bamt, oth_a, St_a, ast_a and Round add
            // up to Amount.
            const Decimal round = billtax::RoundOffOf(s);
            bill.header = {{QStringLiteral("invtype"), QString(rq.series)},
                           {QStringLiteral("dbc"), QStringLiteral("SALE")},
                           {QStringLiteral("Date"), DateToDb(rq.billDate)},
                           {QStringLiteral("Pcode"), cash},
                           {QStringLiteral("PCodeC"), rq.salesAccount},
                           {QStringLiteral("Type"), type.isValid() ? type.toInt() : 1},
                           {QStringLiteral("FDate"), DateToDb(rq.from)},
                           {QStringLiteral("tDate"), DateToDb(rq.to)},
                           {QStringLiteral("Ent"), QStringLiteral("M")},
                           {QStringLiteral("NT"), QStringLiteral("D")},
                           {QStringLiteral("Terms"), 0},
                           {QStringLiteral("RMK1"), cust.name},
                           {QStringLiteral("cashcode"), cust.code},
                           {QStringLiteral("bamt"), bamt.toVariant()},
                           {QStringLiteral("Oth_D"), othD},
                           {QStringLiteral("oth_a"), othA.toVariant()},
                           {QStringLiteral("VatOn"), vatOn.toVariant()},
                           {QStringLiteral("st_p"), lastTaxP.toVariant()},
                           {QStringLiteral("St_a"), vat.toVariant()},
                           {QStringLiteral("AST_P"), lastTax1P.toVariant()},
                           {QStringLiteral("ast_a"), astA.toVariant()},
                           {QStringLiteral("Round"), round.toVariant()},
                           {QStringLiteral("Amount"), (s + round).toVariant()}};
            // The header has separate VAT columns for two percents: 4 fills vaton1, vatp1 and
            // vata1, and 12.5 fills the set ending in 2. Another percent fills neither set. This
            // has to follow the assignment of bill.header, which replaces all its columns.
            for (const auto& [rate, n] : {std::pair{Decimal(4), 1}, {Decimal::fromText(QStringLiteral("12.5")), 2}})
                if (lastTaxP == rate)
                    bill.header.add(QStringLiteral("vaton%1").arg(n), vatOn.toVariant())
                        .add(QStringLiteral("vatp%1").arg(n), rate.toVariant())
                        .add(QStringLiteral("vata%1").arg(n), vat.toVariant());
            if (cust.totalQty)
                bill.markAlso = RowValues{{QStringLiteral("INCUPL"), 1}};
            if (!out->add(std::move(bill)))
                return false;
        }
        return true;
    };
    // The number series and the invtype in the header both come from rq.series, so the number of a
    // bill agrees with its type.
    return Run(cn, OlderSaleTarget(), plan,
               SeriesNumbering(older::cashCustomerSeries(rq.series), rq.firstNumber, rq.numberProposed, true));
}

} // namespace billrun
