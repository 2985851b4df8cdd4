/*
 * Holds what the runs that bill royal passes into Sale share: the tables and columns Run works on,
 * the account checks made before planning, the header columns for GST totals, the merging of
 * passes into lines, and the wording of refusals. A run that charges GST collects its taxes in
 * GstCharged and checks accounts before it plans anything. Functions that read the database return
 * false for a failed read and report a refusal through a pointer while returning true.
 * OlderSaleTotals reads nothing, and there false means a refusal.
 */
#include "OlderSaleRun.h"

#include "billing/tax/Rounding.h"
#include "core/older/OlderFields.h"
#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <memory>

namespace billrun {

// An iled line points to its bill by MastId, which holds the Id of the Sale row, and the bill
// number is kept in both tables.
Target OlderSaleTarget()
{
    Target t;
    t.billTable = QStringLiteral("Sale");
    t.billKey = QStringLiteral("Id");
    t.numberColumn = QStringLiteral("Invno");
    t.lineTable = QStringLiteral("iled");
    t.lineBillColumn = QStringLiteral("MastId");
    t.lineNumberColumn = QStringLiteral("Invno");
    t.docTable = QStringLiteral("royal");
    t.docKey = QStringLiteral("Id");
    t.docMarkColumn = QStringLiteral("BILLNO");
    // Null and empty both count as unbilled. The queries that pick passes for the two runs test
    // BILLNO the same way, and the tests have to stay alike.
    t.docUnbilled = QStringLiteral("COALESCE(BILLNO, '') = ''");
    t.postingDbc = QStringLiteral("SALE");
    return t;
}

// Flags are never switched off, so percents can be added in any order and over several reads. A
// tax at 0 percent needs no account.
void GstCharged::add(const billtax::TaxPercents& p)
{
    igst = igst || p.igstP > Decimal(0);
    sgst = sgst || p.sgstP > Decimal(0);
    cgst = cgst || p.cgstP > Decimal(0);
}

// Stops at the first missing account, in the order IGST, SGST, CGST, so the user hears of one at a
// time. *missing is left alone when nothing is missing; callers pass it empty and test it
// afterwards.
bool GstAccountsDefined(Connection& cn, const GstCharged& charged, Refusal* missing)
{
    const struct {
        bool charged;
        const char *code, *name;
    } accounts[] = {{charged.igst, "0IGS", "IGST"}, {charged.sgst, "0SGS", "SGST"}, {charged.cgst, "0CGS", "CGST"}};
    for (const auto& a : accounts) {
        // A tax that is not charged is not looked up, so a business without IGST bills need not
        // define that account.
        if (!a.charged)
            continue;
        bool ok = false;
        const std::optional<older::Party> account = older::partyWithFixCode(cn, QLatin1String(a.code), &ok);
        if (!ok)
            return false;
        if (!account || account->pcode < 1) {
            *missing = {QStringLiteral("Define %1 A/c In Party Master With Fix Code").arg(QLatin1String(a.name)),
                        QString(), true};
            return true;
        }
    }
    return true;
}

// *atOdds is written only on a disagreement, so it must be empty on entry for the caller's test to
// mean anything.
bool AccountsAgreeWithTax(Connection& cn, const billtax::SaleTaxType& type,
                          const std::vector<billtax::PartyToBill>& accounts, Refusal* atOdds)
{
    QString why;
    if (!billtax::SupplyRefusals(cn, billtax::PartyBook::Older, accounts, billtax::KindOfType(type.vatyn, type.cstyn),
                                 &why))
        return false;
    if (!why.isEmpty())
        *atOdds = {why, billtax::SupplyRefusalTitle()};
    return true;
}

bool OlderSaleTotals(const billtax::SummaryTotals& t, const billtax::SummaryTotalsInput& in, bool intraState,
                     RowValues* out, Refusal* refusal)
{
    constexpr int kSlots = 5;
    // Tested before *out is written, so a refusal leaves the caller's header as it was.
    if (int(t.gst.rows.size()) > kSlots) {
        *refusal = {QStringLiteral("The GST master holds %1 rates, and a bill keeps the GST of five. "
                                   "Remove the rates no longer used from the GST master, then generate again.")
                        .arg(t.gst.rows.size()),
                    QStringLiteral("GST Rates")};
        return false;
    }
    const Decimal freight = billtax::ToPaise(in.freight);
    // The totals, the slots, and room for the header's other columns.
    constexpr int kHeaderColumns = 64;
    RowValues v{{QStringLiteral("bamt"), t.total.toVariant()},
                {QStringLiteral("RGST_P"), 0},
                {QStringLiteral("RGST_A"), billtax::ToPaise(in.royaltyGst).toVariant()},
                {QStringLiteral("DMF_P"), 0},
                {QStringLiteral("DMF_A"), billtax::ToPaise(in.dmf).toVariant()},
                {QStringLiteral("dis_p"), in.discountP.toVariant()},
                {QStringLiteral("dis_a"), t.discount.toVariant()},
                {QStringLiteral("Exc_P"), in.royaltyPerTon.toVariant()},
                {QStringLiteral("EXC_A"), t.royalty.toVariant()},
                {QStringLiteral("Frt_A"), freight.toVariant()},
                {QStringLiteral("VatOn"), t.taxable.toVariant()},
                {QStringLiteral("IGST_A"), t.gst.igst.toVariant()},
                {QStringLiteral("SGst_A"), t.gst.sgst.toVariant()},
                {QStringLiteral("CGst_A"), t.gst.cgst.toVariant()},
                {QStringLiteral("Amount"), t.billAmt.toVariant()},
                {QStringLiteral("Round"), t.roundOff.toVariant()}};
    v.reserve(kHeaderColumns);
    // All five slots are written, the unused ones with zeros: with two rates, slots 3 to 5 hold 0.
    for (int n = 1; n <= kSlots; ++n) {
        Decimal on, p, a, ap, aa;
        if (n <= int(t.gst.rows.size())) {
            const GstSummaryRow& r = t.gst.rows[size_t(n - 1)];
            on = r.taxable;
            // Within the state the first pair holds SGST and the second CGST. Otherwise the first
            // pair holds IGST at the full percent and the second stays 0. A 5 percent rate split
            // in halves is stored as 2.5 and 2.5, or else as 5 and 0.
            p = intraState ? r.rate.sgstP : r.rate.gstP;
            a = intraState ? r.sgstA : r.igstA;
            if (intraState) {
                ap = r.rate.cgstP;
                aa = r.cgstA;
            }
        }
        const QStringList& c = older::slotColumns(n);
        // The names are used by position: taxable amount, first percent and amount, second percent
        // and amount. slotColumns has to keep that order.
        v.add(c[0], on.toVariant()).add(c[1], p.toVariant()).add(c[2], a.toVariant());
        v.add(c[3], ap.toVariant()).add(c[4], aa.toVariant());
    }
    *out = v;
    return true;
}

// Rows are merged in one pass over the sorted result, so lines.order must bring equal rows
// together. The members of lines are pieces of SQL placed into the statement as they are; values
// belong in where.values.
bool ReadPassGroups(Connection& cn, const PassLines& lines, const SqlCond& where, PassGroups* out)
{
    *out = PassGroups();
    return cn.forEachRow(
        QStringLiteral("SELECT r.Id, r.rpno, r.Date, %1, r.Icode, b.icode, b.iname, r.rateper, %2, %3 FROM royal r "
                       "LEFT JOIN imast b ON b.icode = r.Icode%4 ORDER BY %5, r.Id")
            .arg(lines.qty, lines.rate, lines.place, where.where(), lines.order),
        where.values, [&](const QSqlQuery& q) {
            const RunPass pass{q.value(0), q.value(1).toString().trimmed(), DateFromDb(q.value(2))};
            // Only the first such pass is kept, enough for a message, and the others are passed
            // over. Callers must test unknownPass before using the groups, which hold none of
            // these passes.
            if (q.value(5).isNull()) {
                if (!out->unknownPass) {
                    out->unknownPass = pass;
                    out->unknownIcode = q.value(4).toInt();
                }
                return true;
            }
            const int icode = q.value(5).toInt();
            const QString ratePer = q.value(7).toString();
            const Decimal rate = Decimal::fromVariant(q.value(8));
            const QString at = q.value(9).toString();
            // The row is compared with the last group alone: rates of 200, 200 and 250 give two
            // groups, while 200, 250 and 200 would give three.
            if (out->groups.empty() || out->groups.back().icode != icode || out->groups.back().ratePer != ratePer
                || out->groups.back().rate != rate || out->groups.back().place != at)
                out->groups.push_back({Decimal(), rate, icode, q.value(6).toString(), ratePer, at, {}});
            PassGroup& g = out->groups.back();
            // Quantities are summed with their sign, so 5 and -5 leave a group of 0 that still
            // lists both passes. Callers decide what becomes of it.
            g.qty += Decimal::fromVariant(q.value(3));
            g.passes.push_back(pass);
            return true;
        });
}

namespace {

// A pass may have no number, as total-quantity bills take those too; its date then helps the user
// find it.
QString passName(const RunPass& p)
{
    return p.rpno.isEmpty() ? QStringLiteral("(no number, %1)").arg(FormatDate(p.date)) : p.rpno;
}

QString of(const QString& who) { return who.isEmpty() ? QString() : QStringLiteral(" of ") + who; }

} // namespace

Refusal UnknownMaterialRefusal(const QString& who, const RunPass& pass, int icode)
{
    return {QStringLiteral("Pass No %1%2: its material %3 is not in the material master, so no line of the bill would "
                           "carry it. Nothing was generated.")
                .arg(passName(pass), of(who))
                .arg(icode),
            QStringLiteral("Stop !!!")};
}

// Names at most five passes so that the message stays readable: seven passes give five names and
// "and 2 more". A group of one switches the wording to the singular.
Refusal NoQuantityRefusal(const QString& who, const PassGroup& group)
{
    constexpr size_t kNamed = 5;
    QStringList names;
    for (size_t i = 0; i < group.passes.size() && i < kNamed; ++i)
        names << passName(group.passes[i]);
    QString list = names.join(QStringLiteral(", "));
    if (group.passes.size() > kNamed)
        list += QStringLiteral(" and %1 more").arg(group.passes.size() - kNamed);
    const bool one = group.passes.size() == 1;
    return {QStringLiteral("Pass No %1%2, %3: %4 quantity adds up to %5, so no line of the bill would carry %6. "
                           "Nothing was generated.")
                .arg(list, of(who), group.iname, one ? QStringLiteral("its") : QStringLiteral("their"),
                     FormatQty(group.qty), one ? QStringLiteral("it") : QStringLiteral("them")),
            QStringLiteral("Stop !!!")};
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged. It is
// null when all groups have a quantity above 0, and also for an empty list.
const PassGroup* GroupWithoutQuantity(const std::vector<PassGroup>& groups)
{
    for (const PassGroup& g : groups)
        if (g.qty <= Decimal(0))
            return &g;
    return nullptr;
}

} // namespace billrun
