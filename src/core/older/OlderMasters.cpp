#include "OlderMasters.h"

#include "core/routines/Dates.h"

namespace older {

const TableOf<Party>& partyTable()
{
    static const TableOf<Party> t{
        "pmast",
        "pcode",
        {{"pcode", &Party::pcode},         {"pname", &Party::name},       {"GSTNo", &Party::gstNo},
         {"tinno", &Party::tinNo},         {"PanNo", &Party::panNo},      {"actype", &Party::acType},
         {"ctcode", &Party::ctCode},       {"Ctname", &Party::ctName},    {"StateCode", &Party::stateCode},
         {"Plant", &Party::plant},         {"Add1", &Party::add1},        {"Add2", &Party::add2},
         {"Add3", &Party::add3},           {"fixpcode", &Party::fixCode}, {"opbal", &Party::opBal},
         {"debit", &Party::debit},         {"credit", &Party::credit},    {"clbal", &Party::clBal},
         {"Phone", &Party::phone},         {"PinCode", &Party::pinCode},  {"TINDATE", &Party::tinDate},
         {"invtype", &Party::invType}}};
    return t;
}

const TableOf<Item>& itemTable()
{
    static const TableOf<Item> t{"imast",
                                 "icode",
                                 {{"icode", &Item::icode},
                                  {"iname", &Item::name},
                                  {"SIname", &Item::shortName},
                                  {"OrderNo", &Item::orderNo},
                                  {"spsmi", &Item::spsmi},
                                  {"SALESRATE", &Item::salesRate},
                                  {"vattax", &Item::vatTax},
                                  {"vattax1", &Item::vatTax1},
                                  {"HsnCode", &Item::hsnCode},
                                  {"GST_P", &Item::gstP},
                                  {"SGST_P", &Item::sgstP},
                                  {"CGST_P", &Item::cgstP},
                                  {"Unit", &Item::unit}}};
    return t;
}

const TableOf<Mine>& mineTable()
{
    static const TableOf<Mine> t{"mmast",
                                 "mcode",
                                 {{"mcode", &Mine::mcode},
                                  {"mname", &Mine::name},
                                  {"Mcode1", &Mine::mcode1},
                                  {"opstk", &Mine::opStk},
                                  {"MsrNo", &Mine::msrNo},
                                  {"Place", &Mine::place},
                                  {"Gam", &Mine::gam},
                                  {"Tal", &Mine::tal}}};
    return t;
}

const TableOf<CashCustomer>& cashCustomerTable()
{
    static const TableOf<CashCustomer> t{
        "CASHmast", "ID", {{"ID", &CashCustomer::id}, {"name", &CashCustomer::name}}};
    return t;
}

std::optional<Party> party(Connection& cn, int pcode, bool* ok) { return readByKey(cn, partyTable(), pcode, ok); }
std::optional<Item> item(Connection& cn, int icode, bool* ok) { return readByKey(cn, itemTable(), icode, ok); }
std::optional<Mine> mine(Connection& cn, int mcode, bool* ok) { return readByKey(cn, mineTable(), mcode, ok); }
std::optional<CashCustomer> cashCustomer(Connection& cn, int id, bool* ok)
{
    return readByKey(cn, cashCustomerTable(), id, ok);
}

namespace {

template <class Row>
std::optional<Row> named(Connection& cn, const TableOf<Row>& t, const char* nameCol, const QString& name, bool* ok)
{
    return readFirst(cn, t, SqlCond(cn.dialect().ciEquals(QLatin1String(nameCol)), {name.trimmed()}),
                     QLatin1String(t.key), ok);
}

template <class Row>
QString nameOf(const std::optional<Row>& r)
{
    return r ? r->name : QString();
}

} // namespace

std::optional<Party> partyNamed(Connection& cn, const QString& name, bool* ok)
{
    return named(cn, partyTable(), "pname", name, ok);
}
std::optional<Mine> mineNamed(Connection& cn, const QString& name, bool* ok)
{
    return named(cn, mineTable(), "mname", name, ok);
}

std::optional<Party> partyWithFixCode(Connection& cn, const QString& fixCode, bool* ok)
{
    return readFirst(cn, partyTable(), SqlCond(QStringLiteral("fixpcode = ?"), {fixCode}), QStringLiteral("pcode"), ok);
}

QString partyName(Connection& cn, int pcode) { return nameOf(party(cn, pcode)); }
QString itemName(Connection& cn, int icode) { return nameOf(item(cn, icode)); }
QString mineName(Connection& cn, int mcode) { return nameOf(mine(cn, mcode)); }
QString cashCustomerName(Connection& cn, int id) { return nameOf(cashCustomer(cn, id)); }

std::optional<Decimal> partyRate(Connection& cn, const RateQuery& r, bool* ok)
{
    const Dialect& d = cn.dialect();
    const QString date = d.ident(QStringLiteral("date"));
    const SqlCond base(QStringLiteral("PCODE = ? AND icode = ? AND ") + d.ciEquals(QStringLiteral("RatePer")),
                       {r.pcode, r.icode, r.ratePer.trimmed()});
    SqlCond ofMonth = base && SqlCond(date + QStringLiteral(" BETWEEN ? AND ?"),
                                      {DateToDb(FirstDayOfMonth(r.month)), DateToDb(LastDayOfMonth(r.month))});
    if (!r.place.trimmed().isEmpty())
        ofMonth = ofMonth && SqlCond(d.ciEquals(QStringLiteral("Place")), {r.place.trimmed()});
    const QString newest = date + QStringLiteral(" DESC");
    bool good = true;
    auto rate = [&](const SqlCond& where) -> std::optional<Decimal> {
        std::optional<Decimal> found;
        if (!good)
            return found;
        good = cn.forEachRow(QStringLiteral("SELECT Rate FROM RATEMAST") + where.where() + QStringLiteral(" ORDER BY ") +
                                 newest + d.limit(1),
                             where.values, [&](const QSqlQuery& q) {
                                 found = decimalOf(q.value(0));
                                 return false;
                             });
        return found;
    };
    std::optional<Decimal> found = r.month.isValid() ? rate(ofMonth) : std::nullopt;
    if (!found)
        found = rate(base);
    if (ok)
        *ok = good;
    return good ? found : std::nullopt;
}

} // namespace older
