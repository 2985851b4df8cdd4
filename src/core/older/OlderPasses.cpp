/*
 * Maps rows of royal to Pass and back, and picks passes by key or by a PassFilter.
 * PassFilter::condition turns the filter into bound SQL, and both passes and the first stampBillNo
 * use it, so the same filter lists the passes for a bill and then marks them. The second
 * stampBillNo marks a single pass by its Id.
 */
#include "OlderPasses.h"

#include "core/routines/Dates.h"

namespace older {

const TableOf<Pass>& passTable()
{
    // Built once, on the first call, and kept for the whole run, so the returned reference stays
    // valid. Each pair ties a column to a member; take care with PartyCode, which goes to
    // plantCode, and Pcode, which goes to pcode.
    static const TableOf<Pass> t{
        "royal",
        "Id",
        {{"Id", &Pass::id},
         {"dbc", &Pass::dbc},
         {"Date", &Pass::date},
         {"invno", &Pass::invno},
         {"YearId", &Pass::yearId},
         {"rpno", &Pass::rpno},
         {"chlno", &Pass::chlno},
         {"ChlnType", &Pass::chlnType},
         {"PartyCode", &Pass::plantCode},
         {"Pcode", &Pass::pcode},
         {"cashcode", &Pass::cashCode},
         {"Mcode", &Pass::mcode},
         {"Icode", &Pass::icode},
         {"TrNo", &Pass::trNo},
         {"DName", &Pass::driver},
         {"Place", &Pass::place},
         {"DelAddress", &Pass::delAddress},
         {"delat", &Pass::delAt},
         {"slipno", &Pass::slipNo},
         {"bno", &Pass::bno},
         {"SSPNo", &Pass::sspNo},
         {"gWt", &Pass::gWt},
         {"tWT", &Pass::tWt},
         {"nwt", &Pass::nwt},
         {"tqty", &Pass::tqty},
         {"Qty", &Pass::qty},
         {"uqty", &Pass::uqty},
         {"BTQty", &Pass::btQty},
         {"Bras", &Pass::bras},
         {"Part1Qty", &Pass::part1Qty},
         {"Fara", &Pass::fara},
         {"FromPass", &Pass::fromPass},
         {"toPass", &Pass::toPass},
         {"LessStock", &Pass::lessStock},
         {"rateper", &Pass::ratePer},
         {"Rate", &Pass::rate},
         {"amount", &Pass::amount},
         {"Rmk", &Pass::rmk},
         {"RMK1", &Pass::rmk1},
         {"Rmk2", &Pass::rmk2},
         {"BILLNO", &Pass::billNo},
         {"INCUPL", &Pass::incupl},
         {"OnlyCarting", &Pass::onlyCarting},
         {"Outdate", &Pass::outDate},
         {"Outtime", &Pass::outTime},
         {"InDate", &Pass::inDate},
         {"Intime", &Pass::inTime},
         {"UserName", &Pass::userName},
         {"PrintStatus", &Pass::printStatus}}};
    return t;
}

std::optional<Pass> pass(Connection& cn, int id, bool* ok) { return readByKey(cn, passTable(), id, ok); }

SqlCond PassFilter::condition(const Dialect& d) const
{
    // Starts empty and grows by AND, each value listed in the order its ? appears. A filter left
    // at its defaults still gives dbc = 'ROYL'.
    SqlCond c;
    if (!dbc.isEmpty())
        c = c && SqlCond(QStringLiteral("dbc = ?"), {dbc});
    const QString date = d.ident(QStringLiteral("Date"));
    // An invalid date leaves that end of the period open. With from and to on the same day, the
    // passes of that day are chosen.
    if (from.isValid())
        c = c && SqlCond(date + QStringLiteral(" >= ?"), {DateToDb(from)});
    if (to.isValid())
        c = c && SqlCond(date + QStringLiteral(" <= ?"), {DateToDb(to)});
    if (pcode != 0)
        c = c && SqlCond(QStringLiteral("Pcode = ?"), {pcode});
    if (cashCode != 0)
        c = c && SqlCond(QStringLiteral("cashcode = ?"), {cashCode});
    // A place made only of blanks counts as no place.
    if (!place.trimmed().isEmpty())
        c = c && SqlCond(d.ciEquals(QStringLiteral("Place")), {place.trimmed()});
    // A NULL BILLNO counts as unbilled, like an empty one; compared bare, NULL would satisfy
    // neither test.
    if (billing == Billing::Unbilled)
        c = c && SqlCond(QStringLiteral("COALESCE(BILLNO, '') = ''"));
    else if (billing == Billing::Billed)
        c = c && SqlCond(QStringLiteral("COALESCE(BILLNO, '') <> ''"));
    return c;
}

bool passes(Connection& cn, const PassFilter& f, QList<Pass>* out)
{
    // Id comes last to settle the order of passes that share a date and rpno.
    return readRows(cn, passTable(), f.condition(cn.dialect()),
                    cn.dialect().ident(QStringLiteral("Date")) + QStringLiteral(", rpno, Id"), out);
}

bool stampBillNo(Connection& cn, const PassFilter& f, const QString& billNo, int* rows)
{
    const SqlCond where = f.condition(cn.dialect());
    // Under Billing::Unbilled, a pass stamped with a number no longer meets the same filter
    // afterwards, so read the passes a bill covers before stamping them.
    const RowWrite w = RowWriter(cn, QStringLiteral("royal"))
                           .update(RowValues{{QStringLiteral("BILLNO"), bindOf(billNo)}}, where.sql, where.values);
    if (rows)
        *rows = w.rows;
    return w.ok;
}

bool stampBillNo(Connection& cn, int passId, const QString& billNo)
{
    // Matches on Id alone, whatever the pass's dbc, and replaces a bill number already there.
    return RowWriter(cn, QStringLiteral("royal"))
        .update(RowValues{{QStringLiteral("BILLNO"), bindOf(billNo)}}, QStringLiteral("Id = ?"), {passId})
        .ok;
}

} // namespace older
