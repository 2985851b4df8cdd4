/*
 * Lists the unbilled passes of a cash account and plans one Sale bill with one iled line for each
 * ticked pass it can bill. GenerateCashBills first settles what holds for the whole run (tax type,
 * its agreement with the account, the GST ledger accounts) and returns early on a refusal or a
 * failed read. It then hands Run a planner that fetches passes a slice at a time, prices them with
 * CashLineOf, totals them and adds them to the plan. Weight and rate come from the request,
 * because the user may have changed them; material, party and tax percents are read again from the
 * database.
 */
#include "CashBillRun.h"

#include "billing/run/OlderSaleRun.h"
#include "billing/tax/Rounding.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace billrun {

namespace {

// One pass joined with its material, read afresh at planning time, since the request carries no
// more than id, weight and rate.
struct PassRow {
    int id = 0, icode = 0, pcode = 0;
    QDate date;
    QString rpno, truck, party, place, ratePer, spsmi;
    Decimal gstP, sgstP, cgstP;
    bool knownMaterial = false; // the material master holds its material
    QString material;
};

// Passes read a slice's worth at a time, as they are billed.
constexpr size_t kPassChunk = size_t(kSliceDocuments);

// The ticked passes from `at` to `end` with their materials' figures, found
// by their keys. The pass code is checked here: asked of the query, it
// could lead an engine to walk every pass of the code instead.
bool readPasses(Connection& cn, const std::vector<CashBillRequest::Pass>& ticked, size_t at, size_t end,
                std::map<int, PassRow>* out)
{
    // The planner reuses one map for all slices, so what the previous slice left is dropped first.
    out->clear();
    QVariantList keys;
    for (size_t i = at; i < end; ++i)
        keys << ticked[i].id;
    // One placeholder is made per key, so three passes give IN (?, ?, ?). The rows come back in no
    // set order, which is why they are stored by id and the planner walks the ticked list instead.
    // The LEFT JOIN keeps a pass whose material is unknown, so that the planner can refuse it by
    // name rather than miss it.
    return cn.forEachRow(
        QStringLiteral(
            "SELECT r.Id, r.Icode, r.Date, r.rpno, r.TrNo, r.RMK1, r.Place, r.rateper, i.spsmi, i.GST_P, "
            "i.SGST_p, i.CGST_p, r.dbc, r.Pcode, i.icode, i.iname FROM royal r LEFT JOIN imast i ON i.icode = r.Icode "
            "WHERE r.Id IN (%1)")
            .arg(QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        keys, [&](const QSqlQuery& q) {
            // A row of another dbc stays out of the map, and the planner then treats it like a
            // pass that no longer exists.
            if (q.value(12).toString() != QLatin1String("ROYL"))
                return true;
            (*out)[q.value(0).toInt()] = {q.value(0).toInt(),
                                          q.value(1).toInt(),
                                          q.value(13).toInt(),
                                          DateFromDb(q.value(2)),
                                          q.value(3).toString(),
                                          q.value(4).toString(),
                                          q.value(5).toString(),
                                          q.value(6).toString(),
                                          q.value(7).toString(),
                                          q.value(8).toString(),
                                          Decimal::fromVariant(q.value(9)),
                                          Decimal::fromVariant(q.value(10)),
                                          Decimal::fromVariant(q.value(11)),
                                          !q.value(14).isNull(),
                                          q.value(15).toString()};
            return true;
        });
}

// The GST the ticked passes' bills charge: the tax type's parts of the
// materials of the passes billed at an amount.
bool gstCharged(Connection& cn, const billtax::SaleTaxType& type, const std::vector<CashBillRequest::Pass>& ticked,
                GstCharged* out)
{
    // A pass at rate 0 gives a line of amount 0 and charges no GST, so it must not make the run
    // ask for a ledger account.
    QVariantList keys;
    for (const CashBillRequest::Pass& p : ticked)
        if (p.rate > Decimal(0) && p.weight > Decimal(0))
            keys << p.id;
    // mid() cuts the last chunk short at the end of the list. Without keys no query runs and *out
    // keeps its flags unset.
    for (qsizetype at = 0; at < keys.size(); at += qsizetype(kPassChunk)) {
        const QVariantList chunk = keys.mid(at, qsizetype(kPassChunk));
        // DISTINCT returns a row per combination of percents, not per pass. The inner JOIN drops
        // passes of unknown material; the planner refuses those itself.
        const bool read = cn.forEachRow(
            QStringLiteral("SELECT DISTINCT i.SGST_p, i.CGST_p, i.GST_P FROM royal r JOIN imast i ON i.icode = r.Icode "
                           "WHERE r.dbc = 'ROYL' AND r.Id IN (%1)")
                .arg(QStringList(chunk.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            chunk, [&](const QSqlQuery& q) {
                // add() only switches flags on, so the chunks build up one answer in *out.
                out->add(billtax::MaterialTaxPercents(type, Decimal::fromVariant(q.value(0)),
                                                      Decimal::fromVariant(q.value(1)), Decimal::fromVariant(q.value(2))));
                return true;
            });
        if (!read)
            return false;
    }
    return true;
}

} // namespace

// *ok is what tells an empty list from a failed read, since the vector comes back in both cases.
// Pass numbers are sorted through the dialect's number order, and the Id at the end keeps passes
// that are otherwise equal in a fixed order.
std::vector<CashPass> CashPasses(Connection& cn, int cashAccount, const QDate& from, const QDate& to, bool* ok)
{
    std::vector<CashPass> passes;
    // NOT EXISTS looks for the Date and Chlno that GenerateCashBills writes into the bill header,
    // so a billed pass stays off the list even if its BILLNO is empty. A pass whose rpno is null
    // matches no bill there and is judged by BILLNO alone.
    const bool good = cn.forEachRow(
        QStringLiteral("SELECT r.Id, r.Date, m.mname, r.rpno, r.TrNo, i.iname, r.BTQty, r.RMK1, r.Rate, r.amount, "
                       "i.SALESRATE FROM royal r LEFT JOIN mmast m ON m.mcode = r.Mcode "
                       "LEFT JOIN imast i ON i.icode = r.Icode "
                       "WHERE r.dbc = 'ROYL' AND r.Date BETWEEN ? AND ? AND r.Pcode = ? AND COALESCE(r.BILLNO, '') = '' "
                       "AND NOT EXISTS (SELECT 1 FROM Sale s WHERE s.Date = r.Date AND s.Chlno = r.rpno) "
                       "ORDER BY r.Date, %1, r.Mcode%2, r.Id")
            .arg(cn.dialect().numberOrder(QStringLiteral("r.rpno")), cn.dialect().nullsFirst()),
        {DateToDb(from), DateToDb(to), cashAccount}, [&](const QSqlQuery& q) {
            // The fields are filled by position and CashPass has its texts before its figures, so
            // column 7 (RMK1) is read ahead of column 6 (BTQty). Changing the order of the struct
            // or of the SELECT means changing this list too.
            CashPass p{q.value(0).toInt(),
                       DateFromDb(q.value(1)),
                       q.value(2).toString(),
                       q.value(3).toString(),
                       q.value(4).toString(),
                       q.value(5).toString(),
                       q.value(7).toString(),
                       Decimal::fromVariant(q.value(6)),
                       Decimal::fromVariant(q.value(8)),
                       Decimal::fromVariant(q.value(9))};
            if (p.rate <= Decimal(0)) {
                p.rate = billtax::ToPaise(Decimal::fromVariant(q.value(10)));
                p.amount = billtax::PassAmount(p.weight, p.rate);
            }
            passes.push_back(p);
            return true;
        });
    if (ok)
        *ok = good;
    return passes;
}

// Uses the same series as the numbering at the end of GenerateCashBills; the two must stay alike,
// or the proposal would not fit the run.
QString NextCashBillNumber(Connection& cn, const QString& yearLabel, bool* ok)
{
    return ProposedNumber(cn, older::cashBillSeries(yearLabel), ok);
}

// When GST is charged, the rate is taken to include it. A rate of 105 at 5 percent holds 105 * 5 /
// 105 = 5 of tax; with a royalty of 20 per ton the basic price is 80, and 10 tons come to 800.00.
// Otherwise the basic price is the rate itself and no royalty is taken off.
CashLine CashLineOf(const Decimal& weight, const Decimal& rate, const Decimal& materialGstP, bool chargesGst,
                    const Decimal& royaltyPerTon)
{
    CashLine l;
    // Without this return a rate of 0 would still lose the royalty and give a negative price, such
    // as -20.
    if (rate.isZero())
        return l;
    l.basic = chargesGst ? rate - rate * materialGstP / (Decimal(100) + materialGstP) - royaltyPerTon : rate;
    // The price is rounded for the amount but stays unrounded in l.basic. A rate of 100 at 5
    // percent without royalty gives a basic of 95.238095..., and 10 tons at 95.238 come to 952.38.
    l.amount = billtax::ToPaise(weight * billtax::ToRate(l.basic));
    return l;
}

Result GenerateCashBills(Connection& cn, const CashBillRequest& rq, WorkingBill* last)
{
    billtax::SaleTaxRows tax;
    if (!billtax::LoadSaleTaxRows(cn, rq.taxTypeName, &tax)) {
        Result r;
        r.dbError = true;
        return r;
    }
    // An unknown name is for the user to correct, so it ends as a refusal and not as a database
    // error.
    if (!tax.type.found) {
        Result r;
        r.refusal = {QStringLiteral("Select a valid Tax Type."), QStringLiteral("Invalid Tax Type")};
        return r;
    }
    // The tax type's kind must agree with the cash account's state.
    Result early;
    // False means the check could not be read. A disagreement comes back as true with the refusal
    // filled in, hence the second test below.
    if (!AccountsAgreeWithTax(cn, tax.type, {{rq.cashAccount}}, &early.refusal)) {
        early.dbError = true;
        return early;
    }
    if (!early.refusal.isEmpty())
        return early;
    // The ledger accounts of the GST the bills charge, before anything is planned.
    GstCharged charged;
    // The accounts are looked up only after the flags were read in full; a half-read set could let
    // a missing account pass unnoticed.
    if (!gstCharged(cn, tax.type, rq.passes, &charged) || !GstAccountsDefined(cn, charged, &early.refusal)) {
        early.dbError = true;
        return early;
    }
    if (!early.refusal.isEmpty())
        return early;
    const bool chargesGst = tax.type.vatyn || tax.type.cstyn;
    // Returning false reports a failure, while returning true with out->refusal set ends the
    // planning with a message for the user. The lambda holds rq, tax and last by reference, which
    // works because Run is called before this function returns.
    const Planner plan = [&](Connection& c, Plan* out) {
        std::map<int, PassRow> read;
        for (size_t i = 0; i < rq.passes.size(); ++i) {
            // True at i = 0, so a slice is in the map before the first lookup. With slices of 100
            // and 250 passes it reads at 0, 100 and 200, and std::min ends the last slice at 250.
            if (i % kPassChunk == 0 && !readPasses(c, rq.passes, i, std::min(rq.passes.size(), i + kPassChunk), &read))
                return false;
            const CashBillRequest::Pass& ticked = rq.passes[i];
            if (rq.progress)
                rq.progress(int(i));
            const auto found = read.find(ticked.id);
            if (found == read.end())
                continue; // gone since it was listed
            const PassRow& p = found->second;
            // A pass is billed to its own account only.
            if (p.pcode != rq.cashAccount) {
                // This leaves a note and goes on with the next pass, unlike the refusals below,
                // which end the whole plan.
                out->skipped << QStringLiteral("Pass No %1 is not a pass of the cash account; no bill made.").arg(p.rpno);
                continue;
            }
            // A pass is marked only when its weight is on its bill's line, of
            // a material the master holds.
            const RunPass named{p.id, p.rpno.trimmed(), p.date};
            if (!p.knownMaterial) {
                out->refusal = UnknownMaterialRefusal(QString(), named, p.icode);
                return true;
            }
            if (ticked.weight <= Decimal(0)) {
                // The pass is wrapped as a group of one to share the message with the customer
                // bills. The name is empty because a cash bill has no customer to name.
                out->refusal = NoQuantityRefusal(
                    QString(), {ticked.weight, ticked.rate, p.icode, p.material, p.ratePer, p.place, {named}});
                return true;
            }
            const billtax::TaxPercents pc = billtax::MaterialTaxPercents(tax.type, p.sgstP, p.cgstP, p.gstP);
            // The material's full GST percent is taken out of the rate, whether the bill then
            // charges it as IGST or as SGST and CGST.
            const CashLine line = CashLineOf(ticked.weight, ticked.rate, p.gstP, chargesGst, rq.royaltyPerTon);
            billtax::SummaryTotalsInput in;
            in.intraState = tax.type.vatyn;
            in.discountP = rq.discountP;
            in.royaltyPerTon = rq.royaltyPerTon;
            in.freight = rq.freight;
            in.other = rq.other;
            in.lines.push_back({ticked.weight, line.amount, pc.sgstP, pc.cgstP, pc.igstP});
            const billtax::SummaryTotals t = billtax::SummaryTotalsOf(in, tax.rates);
            if (!t.ok()) {
                out->refusal = {QStringLiteral("Pass No %1: %2").arg(p.rpno, t.refusal), QStringLiteral("GST Rates")};
                return true;
            }
            PlannedBill bill;
            bill.who = p.rpno;
            // This assigns the header as a whole, so it has to come before the add() below;
            // columns added earlier would be lost. On false the refusal is already set, so the
            // planner returns true.
            if (!OlderSaleTotals(t, in, tax.type.vatyn, &bill.header, &out->refusal))
                return true;
            // The bill takes the date of its pass, not the day of the run. Date and Chlno together
            // are what CashPasses checks to leave out covered passes.
            bill.header.add({{QStringLiteral("invtype"), QStringLiteral("T")},
                             {QStringLiteral("dbc"), QStringLiteral("SALE")},
                             {QStringLiteral("Date"), DateToDb(p.date)},
                             {QStringLiteral("Pcode"), rq.cashAccount},
                             {QStringLiteral("PCodeC"), rq.salesAccount},
                             {QStringLiteral("Type"), tax.type.type},
                             {QStringLiteral("FDate"), DateToDb(rq.from)},
                             {QStringLiteral("tDate"), DateToDb(rq.to)},
                             {QStringLiteral("Chlno"), p.rpno},
                             {QStringLiteral("TrNo"), p.truck},
                             {QStringLiteral("Ent"), QStringLiteral("M")},
                             {QStringLiteral("NT"), QStringLiteral("D")},
                             {QStringLiteral("Terms"), 0},
                             {QStringLiteral("Rmk"), p.party},
                             {QStringLiteral("RMK1"), QString(QLatin1String(""))},
                             {QStringLiteral("Rmk2"), QString(QLatin1String(""))},
                             {QStringLiteral("SmsYn"), 0},
                             {QStringLiteral("CashBill"), 0}});
            // Rate and Iamt are handed over from the unrounded basic price, whereas the header
            // totals start from line.amount, so the two can differ in the decimals beyond paise.
            bill.lines.push_back({{QStringLiteral("Date"), DateToDb(p.date)},
                                  {QStringLiteral("srno"), 1},
                                  {QStringLiteral("Pcode"), rq.cashAccount},
                                  {QStringLiteral("Icode"), p.icode},
                                  {QStringLiteral("STATNO"), p.rpno},
                                  {QStringLiteral("Qty"), ticked.weight.toVariant()},
                                  {QStringLiteral("Rate1"), ticked.rate.toVariant()},
                                  {QStringLiteral("Rate"), line.basic.toVariant()},
                                  {QStringLiteral("Iamt"), (ticked.weight * line.basic).toVariant()},
                                  {QStringLiteral("Tax_P"), pc.sgstP.toVariant()},
                                  {QStringLiteral("Tax1_P"), pc.cgstP.toVariant()},
                                  {QStringLiteral("Tax2_P"), pc.igstP.toVariant()},
                                  {QStringLiteral("dbc"), QStringLiteral("SALE")},
                                  {QStringLiteral("IO"), QStringLiteral("O")},
                                  {QStringLiteral("Site"), p.place},
                                  {QStringLiteral("rateper"), p.ratePer},
                                  {QStringLiteral("spsmi"), p.spsmi}});
            bill.documents << p.id;
            // A rate of 0 does not stop the run: the bill is planned with a line of amount 0 and
            // flagged.
            bill.rateProblem = ticked.rate.isZero();
            if (!out->add(std::move(bill)))
                return false;
            // Overwritten with each planned bill, so the last one stays. It is filled during
            // planning, before the outcome is known, so a caller should look at the Result before
            // using it.
            if (last)
                *last = {{{QString::number(p.icode), p.ratePer, ticked.weight, ticked.rate, line.basic, line.amount,
                           pc.sgstP, pc.cgstP, pc.igstP}},
                         t,
                         tax.type.vatyn};
        }
        return true;
    };
    return Run(cn, OlderSaleTarget(), plan,
               SeriesNumbering(older::cashBillSeries(rq.yearLabel), rq.firstNumber, rq.numberProposed, true));
}

} // namespace billrun
