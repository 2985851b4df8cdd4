/*
 * Turns a period's unbilled passes into one bill per party and place. PlaceRows lists the
 * candidates, and the chosen ones come back in PlaceBillRequest to GeneratePlaceBills. That checks
 * the date, GST accounts, GST numbers and states first, then hands Run a planner and a numbering.
 * For a row the planner reads groups through placeGroups, prices them with PlaceNetRate, and fills
 * the totals input, the rows to store and the bill to show side by side. A database error travels
 * as false or dbError, a refusal as text beside a true result, so callers test both.
 */
#include "PlaceBillRun.h"

#include "billing/older/PassBillNumbers.h"
#include "billing/run/OlderSaleRun.h"
#include "billing/tax/Rounding.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/older/OlderMasters.h"
#include "core/older/OlderNumbers.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace billrun {

namespace {

// The row's unbilled passes of the period, a line per rate unit and material.
bool placeGroups(Connection& cn, const PlaceBillRequest& rq, const PlaceRow& row, PassGroups* out)
{
    // rate and place keep their defaults: the query below already fixes one place, and the price
    // comes from the party's rate, so passes that differ in their own rate still share a line.
    PassLines lines;
    lines.qty = rq.royaltyTons ? QStringLiteral("r.BTQty") : QStringLiteral("r.Qty");
    lines.order = QStringLiteral("r.rateper, b.iname, b.icode");
    // A null BILLNO and an empty one both count as unbilled. The bounds of the period are
    // inclusive.
    return ReadPassGroups(
        cn, lines,
        SqlCond(QStringLiteral("COALESCE(r.BILLNO, '') = '' AND r.Place = ? AND r.Date BETWEEN ? AND ? "
                               "AND r.Pcode = ? AND r.dbc = 'ROYL'"),
                {row.place, DateToDb(rq.from), DateToDb(rq.to), row.pcode}),
        out);
}

// The GST the row's bill charges: the tax type's parts of the materials of
// its unbilled passes that have a quantity.
bool gstCharged(Connection& cn, const PlaceBillRequest& rq, const billtax::SaleTaxType& type, const PlaceRow& row,
                GstCharged* out)
{
    // Must pick the same column as placeGroups, or the accounts checked would not be those of the
    // quantities billed.
    const QString qty = rq.royaltyTons ? QStringLiteral("r.BTQty") : QStringLiteral("r.Qty");
    // DISTINCT gives a row per combination of percentages instead of one per pass. The inner join
    // drops passes whose material is not in the master; the planner refuses those later as
    // unknownPass.
    return cn.forEachRow(QStringLiteral("SELECT DISTINCT b.SGST_P, b.CGST_P, b.GST_P FROM royal r JOIN imast b ON b.icode = r.Icode "
                                        "WHERE COALESCE(r.BILLNO, '') = '' AND r.Place = ? AND r.Date BETWEEN ? AND ? "
                                        "AND r.Pcode = ? AND r.dbc = 'ROYL' AND %1 > 0")
                             .arg(qty),
                         {row.place, DateToDb(rq.from), DateToDb(rq.to), row.pcode}, [&](const QSqlQuery& q) {
                             // Adds to what earlier rows of the run charged, so one GstCharged
                             // ends up covering the whole run.
                             out->add(billtax::MaterialTaxPercents(type, Decimal::fromVariant(q.value(0)),
                                                                   Decimal::fromVariant(q.value(1)),
                                                                   Decimal::fromVariant(q.value(2))));
                             return true;
                         });
}

} // namespace

// Grouping reduces the passes to one row per party and place. Accounts of actype 10 are left out.
// When the query fails the rows read so far are still returned, so a caller that must tell this
// from a short list passes ok.
std::vector<PlaceRow> PlaceRows(Connection& cn, const QDate& from, const QDate& to, bool withoutPassNo, bool* ok)
{
    std::vector<PlaceRow> rows;
    const bool good = cn.forEachRow(
        QStringLiteral("SELECT c.Pcode, a.pname, a.GSTNo, a.invtype, c.Place FROM royal c "
                       "JOIN pmast a ON a.pcode = c.Pcode WHERE c.Date BETWEEN ? AND ? AND a.actype <> 10 "
                       "AND COALESCE(c.BILLNO, '') = ''%1 GROUP BY c.Pcode, a.pname, a.GSTNo, a.invtype, c.Place "
                       "ORDER BY %2, %3, c.Pcode")
            .arg(withoutPassNo ? QString() : QStringLiteral(" AND COALESCE(c.rpno, '') <> ''"),
                 cn.dialect().textOrder(QStringLiteral("a.pname")), cn.dialect().textOrder(QStringLiteral("c.Place"))),
        {DateToDb(from), DateToDb(to)}, [&](const QSqlQuery& q) {
            // Filled by position: the SELECT's column order must stay that of PlaceRow's fields.
            rows.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString()});
            return true;
        });
    if (ok)
        *ok = good;
    return rows;
}

QString NextPlaceBillNumber(Connection& cn, const QString& yearLabel, bool* ok)
{
    return ProposedNumber(cn, older::placeBillSeries(yearLabel), ok);
}

// Takes the GST out of a rate that includes it, then the royalty, which the bill charges apart.
// For a rate of 105, GST of 5 % and a royalty of 20: 105 - 105 * 5 / 105 = 100, less 20 gives 80.
Decimal PlaceNetRate(const Decimal& rate, const Decimal& gstP, bool chargesGst, const Decimal& royaltyPerTon)
{
    // Without this a missing rate would come out as minus the royalty, a negative price.
    if (rate.isZero())
        return {};
    return chargesGst ? rate - rate * gstP / (Decimal(100) + gstP) - royaltyPerTon : rate;
}

// The checks before Run go from cheap to costly and return at the first refusal, with nothing
// planned yet. They cover the whole run: one party at fault stops the bills of the others too.
Result GeneratePlaceBills(Connection& cn, const PlaceBillRequest& rq, WorkingBill* last)
{
    Result early;
    // A null date sorts below any valid one in Qt, so it is refused here as well.
    if (rq.billDate < QDate(2017, 7, 1)) {
        early.refusal = {QStringLiteral("Should be greater than 01-07-2017"), QStringLiteral("GST Bill")};
        return early;
    }
    billtax::SaleTaxRows tax;
    if (!billtax::LoadSaleTaxRows(cn, rq.taxTypeName, &tax)) {
        early.dbError = true;
        return early;
    }
    // The ledger accounts of the GST the bills charge, before anything is planned.
    GstCharged charged;
    for (const PlaceRow& r : rq.rows)
        if (!gstCharged(cn, rq, tax.type, r, &charged)) {
            early.dbError = true;
            return early;
        }
    if (!GstAccountsDefined(cn, charged, &early.refusal)) {
        early.dbError = true;
        return early;
    }
    // GstAccountsDefined returns true when an account is missing too; the refusal text alone
    // tells.
    if (!early.refusal.isEmpty())
        return early;
    // Only invoice type TX needs the number, and one made of blanks counts as missing.
    for (const PlaceRow& r : rq.rows)
        if (r.invType == QLatin1String("TX") && r.gstNo.trimmed().isEmpty()) {
            early.refusal = {QStringLiteral("Enter Tin No Of ") + r.name, QStringLiteral("Valid Tin No")};
            return early;
        }
    // The tax type's kind must agree with each party's state.
    std::vector<billtax::PartyToBill> parties;
    for (const PlaceRow& r : rq.rows)
        parties.emplace_back(r.pcode, r.gstNo.trimmed());
    if (!AccountsAgreeWithTax(cn, tax.type, parties, &early.refusal)) {
        early.dbError = true;
        return early;
    }
    if (!early.refusal.isEmpty())
        return early;
    // Either kind of tax type, within the state (vatyn) or the other (cstyn), means the party's
    // rate includes GST to be taken out.
    const bool chargesGst = tax.type.vatyn || tax.type.cstyn;
    // Returning false means a database error. A refusal is set in out->refusal and returned with
    // true, which ends the planning at that row. The captures are references to this call's locals
    // and request, so the planner must not outlive it.
    const Planner plan = [&](Connection& c, Plan* out) {
        // The numbers passes of the period already carry follow the bills
        // that cover them, inside this run, before the passes are read.
        if (!olderbills::ReStampBilledPasses(c, rq.from, rq.to).ok)
            return false;
        int done = 0;
        PassGroups read;
        for (const PlaceRow& row : rq.rows) {
            if (rq.progress)
                rq.progress(done++);
            // The GST number and invoice type as corrected in the request go to the party master
            // before the row's passes are read, also for a row that is then skipped.
            if (!c.exec(QStringLiteral("UPDATE pmast SET GSTNo = ?, invtype = ? WHERE pcode = ?"),
                        {row.gstNo.trimmed(), row.invType, row.pcode})
                || !placeGroups(c, rq, row, &read))
                return false;
            PlannedBill bill;
            WorkingBill shown;
            bill.who = row.name + QStringLiteral(" (") + row.place + QLatin1Char(')');
            // Tested before any line is built, since such a pass belongs to no group and would
            // otherwise go unnoticed.
            if (read.unknownPass) {
                out->refusal = UnknownMaterialRefusal(bill.who, *read.unknownPass, read.unknownIcode);
                return true;
            }
            billtax::SummaryTotalsInput in;
            in.intraState = tax.type.vatyn;
            in.discountP = rq.discountP;
            in.royaltyPerTon = rq.royaltyPerTon;
            in.freight = rq.freight;
            in.other = rq.other;
            Decimal loading, firstGstP;
            QString firstUnit;
            int srno = 0;
            for (const PassGroup& g : read.groups) {
                // Leaves out both the line and its passes. Whether that skips the row or refuses
                // the run is settled after the loop.
                if (g.qty <= Decimal(0))
                    continue;
                // Passes are collected beside the line that carries them, so that those marked
                // with the bill's number are the ones summed on it.
                for (const RunPass& p : g.passes)
                    bill.documents << p.id;
                bool ok = false;
                const std::optional<older::Item> item = older::item(c, g.icode, &ok);
                if (!ok)
                    return false;
                // ok tells a failed read from a material not found; the latter goes on with a
                // default item.
                const older::Item m = item.value_or(older::Item{});
                // One rate serves the whole group, looked up with the period's first day and not
                // with the dates of its passes.
                const std::optional<Decimal> rate =
                    older::partyRate(c, {row.pcode, g.icode, g.ratePer, row.place, rq.from}, &ok);
                if (!ok)
                    return false;
                const Decimal r = rate.value_or(Decimal());
                // A missing rate does not stop the bill: the line goes in at 0 and the bill is
                // flagged.
                if (r.isZero())
                    bill.rateProblem = true;
                // Rate and quantity are rounded before they are multiplied, so the stored amount
                // follows from the stored Qty and Rate: 12.5 at 80 gives 1000.
                const Decimal net = billtax::ToRate(PlaceNetRate(r, m.gstP, chargesGst, rq.royaltyPerTon));
                const Decimal qty = billtax::ToTons(g.qty);
                const Decimal amount = billtax::ToPaise(qty * net);
                const billtax::TaxPercents pc = billtax::MaterialTaxPercents(tax.type, m.sgstP, m.cgstP, m.gstP);
                // A unit other than T counts as four tons. 10 of T and 5 of another unit make 10 +
                // 20 = 30 tons of loading.
                loading += g.ratePer == QLatin1String("T") ? g.qty : g.qty * Decimal(4);
                // srno is still 0 until the first line with a quantity is pushed below, so these
                // come from the first line billed, not from the first group read.
                if (srno == 0) {
                    firstUnit = g.ratePer;
                    firstGstP = (chargesGst && !r.isZero()) ? m.gstP : Decimal();
                }
                in.lines.push_back({qty, amount, pc.sgstP, pc.cgstP, pc.igstP});
                shown.lines.push_back({QString::number(g.icode), g.ratePer, qty, r, net, amount, pc.sgstP, pc.cgstP,
                                       pc.igstP});
                // Rate1 keeps the party's rate before GST and royalty come off, Rate the net one
                // behind Iamt. srno advances inside this list, so the first-line test above has to
                // stay ahead of it.
                bill.lines.push_back({{QStringLiteral("Date"), DateToDb(rq.billDate)},
                                      {QStringLiteral("rateper"), g.ratePer},
                                      {QStringLiteral("srno"), ++srno},
                                      {QStringLiteral("Pcode"), row.pcode},
                                      {QStringLiteral("Icode"), g.icode},
                                      {QStringLiteral("HSNCODE"), QStringLiteral(" ")},
                                      {QStringLiteral("Qty"), qty.toVariant()},
                                      {QStringLiteral("Rate1"), billtax::ToPaise(r).toVariant()},
                                      {QStringLiteral("Rate"), net.toVariant()},
                                      {QStringLiteral("Iamt"), amount.toVariant()},
                                      {QStringLiteral("Tax_P"), pc.sgstP.toVariant()},
                                      {QStringLiteral("Tax1_P"), pc.cgstP.toVariant()},
                                      {QStringLiteral("Tax2_P"), pc.igstP.toVariant()},
                                      {QStringLiteral("dbc"), QStringLiteral("SALE")},
                                      {QStringLiteral("IO"), QStringLiteral("O")},
                                      {QStringLiteral("Site"), row.place},
                                      {QStringLiteral("spsmi"), m.spsmi}});
            }
            // Comes before the refusal below: when no group has a quantity the row is merely
            // skipped with a note, but groups of 12 and -3 give a line for the first and refuse
            // the run for the second.
            if (bill.lines.empty()) {
                out->skipped << QStringLiteral("%1: no quantity to bill in the period; no bill made.").arg(bill.who);
                continue;
            }
            // A pass is marked only when its quantity is on a line.
            if (const PassGroup* none = GroupWithoutQuantity(read.groups)) {
                out->refusal = NoQuantityRefusal(bill.who, *none);
                return true;
            }
            const billtax::SummaryTotals t = billtax::SummaryTotalsOf(in, tax.rates);
            if (!t.ok()) {
                out->refusal = {bill.who + QStringLiteral(": ") + t.refusal, QStringLiteral("GST Rates")};
                return true;
            }
            // False here is a refusal already written to out->refusal, not a database error, hence
            // the return of true.
            if (!OlderSaleTotals(t, in, tax.type.vatyn, &bill.header, &out->refusal))
                return true;
            bool ok = false;
            const QVariant trips = c.scalar(QStringLiteral("SELECT COUNT(*) FROM royal WHERE Pcode = ? AND Place = ? "
                                                           "AND rateper = ? AND Date BETWEEN ? AND ? AND dbc = 'ROYL'"),
                                            {row.pcode, row.place, firstUnit, DateToDb(rq.from), DateToDb(rq.to)}, &ok);
            if (!ok)
                return false;
            // Computed after the totals and never put into their input, so the loading charge
            // stays out of them and stands in oth_a.
            const Decimal loadingAmt = billtax::ToPaise(loading * rq.loadingPerTon);
            bill.header.add({{QStringLiteral("invtype"), QStringLiteral("T")},
                             {QStringLiteral("dbc"), QStringLiteral("SALE")},
                             {QStringLiteral("Date"), DateToDb(rq.billDate)},
                             {QStringLiteral("Pcode"), row.pcode},
                             {QStringLiteral("PCodeC"), rq.salesAccount},
                             {QStringLiteral("Type"), tax.type.found ? tax.type.type : 1},
                             {QStringLiteral("FDate"), DateToDb(rq.from)},
                             {QStringLiteral("tDate"), DateToDb(rq.to)},
                             {QStringLiteral("st_p"), firstGstP.toVariant()},
                             {QStringLiteral("AST_P"), 0},
                             {QStringLiteral("Place"), row.place},
                             {QStringLiteral("Ent"), QStringLiteral("M")},
                             {QStringLiteral("Terms"), 0},
                             {QStringLiteral("St_a"), 0},
                             {QStringLiteral("ast_a"), 0},
                             {QStringLiteral("cst_a"), 0},
                             {QStringLiteral("NT"), QStringLiteral("D")},
                             {QStringLiteral("Trips"), trips.toInt()},
                             {QStringLiteral("SmsYn"), 0},
                             {QStringLiteral("CashBill"), 0},
                             {QStringLiteral("Oth_D"), rq.loadingPerTon.isZero() ? QString() : QStringLiteral("Loading Charges")},
                             {QStringLiteral("oth_a"), loadingAmt.toVariant()}});
            // bill is moved from here; what follows may use only shown and t.
            if (!out->add(std::move(bill)))
                return false;
            // Overwritten by each bill planned, so the caller is left with the last one; a skipped
            // row does not touch it.
            if (last) {
                shown.totals = t;
                shown.intraState = tax.type.vatyn;
                *last = std::move(shown);
            }
        }
        return true;
    };
    // The final true also stores a book number with each bill, a hundred serials to a book: serial
    // 250 gives 250 / 100 + 1 = 3.
    return Run(cn, OlderSaleTarget(), plan,
               SeriesNumbering(older::placeBillSeries(rq.yearLabel), rq.firstNumber, rq.numberProposed, true));
}

} // namespace billrun
