/*
 * Reads and writes bills in Sale and their lines in iled through two column tables that tie each
 * column to a struct member. A bill is read by Id or by document code and number, its lines by
 * document code and MastId. When storing, insertOlderSale goes first because it gives the bill its
 * Id, which the caller then puts into each line's mastId for insertIledLine.
 */
#include "OlderSales.h"

#include "core/routines/Dates.h"

namespace older {

const TableOf<OlderSale>& olderSaleTable()
{
    using S = OlderSale;
    // The last two arguments hand over the tax slots: the member that holds them and how many a
    // Sale row has, SaleSlots.
    static const TableOf<S> t{
        "Sale",
        "Id",
        {{"Id", &S::id},           {"dbc", &S::dbc},         {"invtype", &S::invType}, {"Invno", &S::invno},
         {"Date", &S::date},       {"Pcode", &S::pcode},     {"PCodeC", &S::pcodeC},   {"Type", &S::type},
         {"FDate", &S::fDate},     {"tDate", &S::tDate},     {"Chlno", &S::chlno},     {"TrNo", &S::trNo},
         {"Place", &S::place},     {"Trips", &S::trips},     {"Ent", &S::ent},         {"NT", &S::nt},
         {"BillBookNo", &S::billBookNo}, {"Terms", &S::terms}, {"Rmk", &S::rmk},       {"RMK1", &S::rmk1},
         {"Rmk2", &S::rmk2},       {"SmsYn", &S::smsYn},     {"CashBill", &S::cashBill}, {"cashcode", &S::cashCode},
         {"bamt", &S::bamt},       {"RGST_P", &S::rgstP},    {"RGST_A", &S::rgstA},    {"DMF_P", &S::dmfP},
         {"DMF_A", &S::dmfA},      {"dis_p", &S::disP},      {"dis_a", &S::disA},      {"Exc_P", &S::excP},
         {"EXC_A", &S::excA},      {"Frt_A", &S::frtA},      {"Oth_D", &S::othD},      {"oth_a", &S::othA},
         {"st_p", &S::stP},        {"St_a", &S::stA},        {"AST_P", &S::astP},      {"ast_a", &S::astA},
         {"cst_p", &S::cstP},      {"cst_a", &S::cstA},      {"VatOn", &S::vatOn},     {"IGST_A", &S::igstA},
         {"SGst_A", &S::sgstA},    {"CGst_A", &S::cgstA},    {"Amount", &S::amount},   {"Round", &S::round},
         {"Transport", &S::transport}, {"VehNo", &S::vehNo}},
        &S::taxSlots,
        SaleSlots};
    return t;
}

const TableOf<IledLine>& iledTable()
{
    using L = IledLine;
    // The key is nullptr because a line has no key column of its own here; it is found through dbc
    // and MastId, and srno gives its place in the bill.
    static const TableOf<L> t{
        "iled",
        nullptr,
        {{"MastId", &L::mastId}, {"dbc", &L::dbc},       {"Invno", &L::invno},     {"Date", &L::date},
         {"srno", &L::srno},     {"Pcode", &L::pcode},   {"Icode", &L::icode},     {"STATNO", &L::statNo},
         {"Qty", &L::qty},       {"Rate1", &L::rate1},   {"Rate", &L::rate},       {"Iamt", &L::iamt},
         {"Tax_P", &L::taxP},    {"Tax1_P", &L::tax1P},  {"Tax2_P", &L::tax2P},    {"tax_a", &L::taxA},
         {"grossamt", &L::grossAmt}, {"IO", &L::io},     {"Site", &L::site},       {"rateper", &L::ratePer},
         {"spsmi", &L::spsmi},   {"HSNCODE", &L::hsnCode}, {"DummyInv", &L::dummyInv}}};
    return t;
}

namespace {

// NULL and '' both mean a row of the current column set, so COALESCE folds them into one test.
SqlCond olderSet() { return SqlCond(QStringLiteral("COALESCE(dbc, '') <> ''")); }

} // namespace

std::optional<OlderSale> olderSale(Connection& cn, int id, bool* ok)
{
    // Id runs across both column sets, so the key alone could fetch a bill of the current one;
    // olderSet() turns that into no result. No order is given, as one Id names one row.
    return readFirst(cn, olderSaleTable(), SqlCond(QStringLiteral("Id = ?"), {id}) && olderSet(), QString(), ok);
}

bool olderSalesNumbered(Connection& cn, const QString& dbc, const QString& invno, QList<OlderSale>* out)
{
    // The number is trimmed but otherwise compared as given, with no padding: C2/24-25 does not
    // find C00002/24-25. Pass it through typedNumber first if a person typed it.
    return readRows(cn, olderSaleTable(), SqlCond(QStringLiteral("dbc = ? AND Invno = ?"), {dbc, invno.trimmed()}),
                    QStringLiteral("Id"), out);
}

bool iledLines(Connection& cn, const QString& dbc, int mastId, QList<IledLine>* out)
{
    // Both conditions are needed: lines with the same MastId under another document code are left
    // out.
    return readRows(cn, iledTable(), SqlCond(QStringLiteral("dbc = ? AND MastId = ?"), {dbc, mastId}),
                    QStringLiteral("srno"), out);
}

bool insertOlderSale(Connection& cn, OlderSale& bill) { return insertBill(cn, olderSaleTable(), bill); }

bool insertIledLine(Connection& cn, const IledLine& line)
{
    // The line is written as it stands, so mastId and srno must be set beforehand; a mastId left
    // at 0 would not lead back to the bill.
    return RowWriter(cn, QStringLiteral("iled")).insert(valuesOf(line, iledTable())).ok;
}

} // namespace older
