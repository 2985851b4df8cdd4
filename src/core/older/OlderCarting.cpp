/*
 * Reads and writes carting bills, their lines and the trips they bill. Three static table
 * descriptions tie column names to struct members, and the shared templates turn them into SELECTs
 * and row writes. Bills and lines share the code 'CSAL' and are joined by the line's MastId, so a
 * new bill has to be inserted first to give its lines an Id. No function here opens a transaction
 * of its own.
 */
#include "OlderCarting.h"

#include "core/routines/Dates.h"

namespace older {

// Built once, on first use. The 32 fields are followed by five columns for each of the four tax
// slots, so a SELECT has 52 columns, read back by position in this order.
const TableOf<CartingBill>& cartingBillTable()
{
    using B = CartingBill;
    static const TableOf<B> t{
        "CSAL",
        "Id",
        {{"Id", &B::id},         {"dbc", &B::dbc},       {"Invno", &B::invno},     {"Date", &B::date},
         {"TrNo", &B::trNo},     {"FDate", &B::fDate},   {"tDate", &B::tDate},     {"BillBookNo", &B::billBookNo},
         {"Type", &B::type},     {"Pcode", &B::pcode},   {"PCodeC", &B::pcodeC},   {"ccode", &B::ccode},
         {"bamt", &B::bamt},     {"Oth_D", &B::othD},    {"oth_a", &B::othA},      {"st_p", &B::stP},
         {"st_a", &B::stA},      {"cst_p", &B::cstP},    {"cst_a", &B::cstA},      {"VatOn", &B::vatOn},
         {"IGST_A", &B::igstA},  {"SGst_A", &B::sgstA},  {"CGst_A", &B::cgstA},    {"Terms", &B::terms},
         {"Round", &B::round},   {"Ent", &B::ent},       {"Amount", &B::amount},   {"Rmk", &B::rmk},
         {"RMK1", &B::rmk1},     {"Place", &B::place},   {"SmsYn", &B::smsYn},     {"invtype", &B::invType}},
        &B::taxSlots,
        CartingSlots};
    return t;
}

// The table has no key column, so readByKey and insertBill do not fit it; lines are reached
// through MastId and inserted directly.
const TableOf<CartingLine>& cartingLineTable()
{
    using L = CartingLine;
    static const TableOf<L> t{"ciled",
                              nullptr,
                              {{"MastId", &L::mastId}, {"dbc", &L::dbc},       {"Invno", &L::invno},
                               {"Date", &L::date},     {"srno", &L::srno},     {"IName", &L::iname},
                               {"Site", &L::site},     {"TrNo", &L::trNo},     {"Trip", &L::trip},
                               {"Qty", &L::qty},       {"rateper", &L::ratePer}, {"Rate1", &L::rate1},
                               {"Rate", &L::rate},     {"Iamt", &L::iamt},     {"Tax_P", &L::taxP},
                               {"Tax1_P", &L::tax1P},  {"Tax2_P", &L::tax2P},  {"Pcode", &L::pcode}}};
    return t;
}

const TableOf<CartingTrip>& cartingTripTable()
{
    using C = CartingTrip;
    static const TableOf<C> t{"Carting",
                              "id",
                              {{"id", &C::id},           {"pcode", &C::pcode},    {"icode", &C::icode},
                               {"mcode", &C::mcode},     {"date", &C::date},      {"trno", &C::trNo},
                               {"chlno", &C::chlno},     {"slipno", &C::slipNo},  {"place", &C::place},
                               {"rateper", &C::ratePer}, {"Qty", &C::qty},        {"Rate", &C::rate},
                               {"Amount", &C::amount},   {"dbc", &C::dbc},        {"BILLNO", &C::billNo}}};
    return t;
}

namespace {

// Both ends are inclusive, and each adds its placeholder together with its value. With a valid
// from and an invalid to, only "date >= ?" remains, with one bound value; with neither, the
// condition stays empty.
SqlCond cartingPeriod(const Dialect& d, const QDate& from, const QDate& to, const char* dateCol)
{
    const QString date = d.ident(QLatin1String(dateCol));
    SqlCond c;
    if (from.isValid())
        c = c && SqlCond(date + QStringLiteral(" >= ?"), {DateToDb(from)});
    if (to.isValid())
        c = c && SqlCond(date + QStringLiteral(" <= ?"), {DateToDb(to)});
    return c;
}

// COALESCE makes a Null BILLNO count as unbilled just like an empty one.
SqlCond unbilledOf(const Dialect& d, int pcode, const QDate& from, const QDate& to, const QString& dbc)
{
    return SqlCond(QStringLiteral("pcode = ? AND dbc = ? AND COALESCE(BILLNO, '') = ''"), {pcode, dbc}) &&
           cartingPeriod(d, from, to, "date");
}

} // namespace

// An Id stored under another document code is not found. An empty result means either no such bill
// or a failed read; ok tells them apart.
std::optional<CartingBill> cartingBill(Connection& cn, int id, bool* ok)
{
    return readFirst(cn, cartingBillTable(), SqlCond(QStringLiteral("Id = ? AND dbc = 'CSAL'"), {id}), QString(), ok);
}

bool cartingBills(Connection& cn, const QDate& from, const QDate& to, QList<CartingBill>* out)
{
    const Dialect& d = cn.dialect();
    // Id settles the order of bills whose numbers sort alike, so that the list comes out the same
    // each time.
    return readRows(cn, cartingBillTable(), SqlCond(QStringLiteral("dbc = 'CSAL'")) && cartingPeriod(d, from, to, "Date"),
                    d.numberOrder(QStringLiteral("Invno")) + QStringLiteral(", Id"), out);
}

bool cartingLines(Connection& cn, int mastId, QList<CartingLine>* out)
{
    return readRows(cn, cartingLineTable(), SqlCond(QStringLiteral("dbc = 'CSAL' AND MastId = ?"), {mastId}),
                    QStringLiteral("srno"), out);
}

// On success only bill.id changes in the caller's struct; the number is trimmed in the stored row,
// not in bill. bill.dbc is written as it stands and must be "CSAL" for the readers here to find
// the row.
bool insertCartingBill(Connection& cn, CartingBill& bill) { return insertBill(cn, cartingBillTable(), bill); }

// Every column but the key is overwritten, so bill should be a complete row as read, not just the
// changed members.
bool updateCartingBill(Connection& cn, const CartingBill& bill, bool* found)
{
    return updateBill(cn, cartingBillTable(), bill, found);
}

// The lines stay behind; deleteCartingLines removes them separately.
bool deleteCartingBill(Connection& cn, int id, bool* found)
{
    const bool ok = cn.exec(QStringLiteral("DELETE FROM CSAL WHERE Id = ? AND dbc = 'CSAL'"), {id});
    // The count belongs to the last statement, so it is read before anything else runs on the
    // connection. A failed delete reports false here too.
    if (found)
        *found = ok && cn.rowsAffected() > 0;
    return ok;
}

// line.mastId must already hold the bill's Id; nothing is filled in here.
bool insertCartingLine(Connection& cn, const CartingLine& line)
{
    return RowWriter(cn, QStringLiteral("ciled")).insert(valuesOf(line, cartingLineTable())).ok;
}

bool deleteCartingLines(Connection& cn, int mastId)
{
    return cn.exec(QStringLiteral("DELETE FROM ciled WHERE dbc = 'CSAL' AND MastId = ?"), {mastId});
}

bool unbilledTrips(Connection& cn, int pcode, const QDate& from, const QDate& to, const QString& dbc,
                   QList<CartingTrip>* out)
{
    const Dialect& d = cn.dialect();
    // Trips of one truck, place and rate unit come out next to each other, so a caller can group
    // them by watching for a change.
    return readRows(cn, cartingTripTable(), unbilledOf(d, pcode, from, to, dbc),
                    QStringLiteral("trno, place, rateper, ") + d.ident(QStringLiteral("date")) + QStringLiteral(", id"),
                    out);
}

} // namespace older
