/*
 * Supplies the shared bill run with what carting bills need: a target, a planner and a series
 * numbering. Listing the parties and proposing a number happen beforehand, outside the run;
 * generation reads the trips again inside the run's transaction, so the trips found then decide
 * what is billed. For each party the planner gathers trips into lines, sums the lines into a
 * header and hands the bill to the plan, which may write it at once. A party with nothing to bill
 * is passed over without stopping the others.
 */
#include "CartingRun.h"

#include "billing/run/OlderSaleRun.h"
#include "billing/tax/Rounding.h"
#include "core/older/OlderCarting.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace billrun {

namespace {

// Null and '' both count as unbilled. The run puts this condition in the UPDATE that marks the
// trips, so a trip numbered since it was read is not matched and the short count stops the run.
// CartingParties spells out the same test with its alias; change both together.
const QString kUnbilledTrip = QStringLiteral("COALESCE(BILLNO, '') = ''");

Target cartingTarget()
{
    Target t;
    t.billTable = QStringLiteral("CSAL");
    t.billKey = QStringLiteral("Id");
    t.numberColumn = QStringLiteral("Invno");
    t.lineTable = QStringLiteral("ciled");
    t.lineBillColumn = QStringLiteral("MastId");
    t.lineNumberColumn = QStringLiteral("Invno");
    t.docTable = QStringLiteral("Carting");
    t.docKey = QStringLiteral("id");
    t.docMarkColumn = QStringLiteral("BILLNO");
    t.docUnbilled = kUnbilledTrip;
    t.postingDbc = QStringLiteral("CSAL");
    return t;
}

// Empties the caller's vector first, as the planner reuses one for all parties. False means the
// read failed; a party without trips gives true and an empty vector.
bool partyTrips(Connection& cn, const CartingRequest& rq, int pcode, std::vector<CartingTrip>* out)
{
    out->clear();
    QList<older::CartingTrip> trips;
    if (!older::unbilledTrips(cn, pcode, rq.from, rq.to, QStringLiteral("CART"), &trips))
        return false;
    for (const older::CartingTrip& t : trips)
        out->push_back({t.id, t.trNo, t.place, t.ratePer, t.qty, t.amount});
    return true;
}

} // namespace

// The zero test avoids a division by zero. Since the rate comes from the sums, trips at different
// prices average out: 10 for 100 and 10 for 140 give 240 / 20 = 12.
Decimal CartingLine::rate() const { return qty.isZero() ? Decimal() : billtax::ToRate(amount / qty); }

// Compares a trip with the last line only, so the trips must arrive sorted. Trucks A, A, B, A with
// the same place and unit would give three lines of 2, 1 and 1 trips.
std::vector<CartingLine> CartingLines(const std::vector<CartingTrip>& trips)
{
    std::vector<CartingLine> lines;
    for (const CartingTrip& t : trips) {
        if (lines.empty() || lines.back().truck != t.truck || lines.back().place != t.place
            || lines.back().ratePer != t.ratePer)
            lines.push_back({t.truck, t.place, t.ratePer, 0, Decimal(), Decimal()});
        CartingLine& l = lines.back();
        ++l.trips;
        l.qty += t.qty;
        l.amount += t.amount;
    }
    return lines;
}

std::vector<CartingParty> CartingParties(Connection& cn, const QDate& from, const QDate& to, const QString& invType,
                                         bool* ok)
{
    std::vector<CartingParty> parties;
    // Each party asks for one unbilled trip of its own, through the trips of
    // the party by date, instead of every trip of the period being read.
    QString sql = QStringLiteral("SELECT p.pcode, p.pname, p.tinno, p.invtype, ct.Ctname FROM pmast p "
                                 "LEFT JOIN ctmast ct ON ct.id = p.ctcode WHERE EXISTS (SELECT 1 FROM Carting c "
                                 "WHERE c.pcode = p.pcode AND c.Date BETWEEN ? AND ? AND COALESCE(c.BILLNO, '') = '')");
    QVariantList values{DateToDb(from), DateToDb(to)};
    // The filter goes in before ORDER BY and its value after the two dates, matching the order of
    // the placeholders.
    if (!invType.isEmpty()) {
        sql += QStringLiteral(" AND p.invtype = ?");
        values << invType;
    }
    // The code settles the order of parties that share a name.
    sql += QStringLiteral(" ORDER BY %1, p.pcode").arg(cn.dialect().textOrder(QStringLiteral("p.pname")));
    const bool good = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        parties.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString()});
        return true;
    });
    if (ok)
        *ok = good;
    return parties;
}

QString NextCartingNumber(Connection& cn, QChar series, bool* ok)
{
    return ProposedNumber(cn, older::cartingRunSeries(series), ok);
}

Result GenerateCartingBills(Connection& cn, const CartingRequest& rq)
{
    const Planner plan = [&](Connection& c, Plan* out) {
        std::vector<CartingTrip> trips;
        int done = 0;
        for (const CartingRequest::Party& party : rq.parties) {
            // Counts parties, not bills: with three parties it is told 0, 1 and 2, each before
            // that party's work starts.
            if (rq.progress)
                rq.progress(done++);
            // Runs in the run's transaction: the tinno stays even when the party then gets no
            // bill, but is rolled back if the run fails.
            if (!c.exec(QStringLiteral("UPDATE pmast SET tinno = ? WHERE pcode = ?"), {party.tinNo, party.pcode})
                || !partyTrips(c, rq, party.pcode, &trips))
                return false;
            if (trips.empty())
                continue;
            const std::vector<CartingLine> lines = CartingLines(trips);
            PlannedBill bill;
            bill.who = party.name;
            Decimal total;
            bool zeroRun = false;
            for (const CartingLine& l : lines) {
                // Tested on the run's sum, so a trip of quantity 0 beside one of 12 in the same
                // run passes.
                if (l.qty <= Decimal(0))
                    zeroRun = true;
                total += l.amount;
                bill.lines.push_back({{QStringLiteral("Date"), DateToDb(rq.billDate)},
                                      {QStringLiteral("Pcode"), party.pcode},
                                      {QStringLiteral("TrNo"), l.truck},
                                      {QStringLiteral("Site"), l.place},
                                      {QStringLiteral("Trip"), l.trips},
                                      {QStringLiteral("Qty"), billtax::ToTons(l.qty).toVariant()},
                                      {QStringLiteral("rateper"), l.ratePer},
                                      {QStringLiteral("Rate"), l.rate().toVariant()},
                                      {QStringLiteral("Iamt"), billtax::ToPaise(l.amount).toVariant()},
                                      {QStringLiteral("dbc"), QStringLiteral("CSAL")}});
            }
            // A run without quantity has no rate, and a bill of no amount
            // has nothing to post: that party is left out, the others billed.
            if (zeroRun) {
                out->skipped << QStringLiteral("%1: trips without quantity in the period; no bill made.").arg(party.name);
                continue;
            }
            if (total <= Decimal(0)) {
                out->skipped << QStringLiteral("%1: no carting amount in the period; no bill made.").arg(party.name);
                continue;
            }
            // Round holds the difference, so bamt + Round = Amount: a total of 1234.60 taken to
            // 1235 stores 0.40.
            const Decimal amount = billtax::ToWholeRupees(total);
            bill.header = {{QStringLiteral("dbc"), QStringLiteral("CSAL")},
                           {QStringLiteral("invtype"), QString(rq.series)},
                           {QStringLiteral("Date"), DateToDb(rq.billDate)},
                           {QStringLiteral("Pcode"), party.pcode},
                           {QStringLiteral("PCodeC"), rq.salesAccount},
                           {QStringLiteral("FDate"), DateToDb(rq.from)},
                           {QStringLiteral("tDate"), DateToDb(rq.to)},
                           {QStringLiteral("Ent"), QStringLiteral("C")},
                           {QStringLiteral("bamt"), total.toVariant()},
                           {QStringLiteral("Round"), (amount - total).toVariant()},
                           {QStringLiteral("Amount"), amount.toVariant()}};
            // The same trips that made the lines, so what is marked matches what was charged.
            for (const CartingTrip& t : trips)
                bill.documents << t.id;
            if (!out->add(std::move(bill)))
                return false;
        }
        return true;
    };
    return Run(cn, cartingTarget(), plan,
               SeriesNumbering(older::cartingRunSeries(rq.series), rq.firstNumber, rq.numberProposed, false));
}

} // namespace billrun
