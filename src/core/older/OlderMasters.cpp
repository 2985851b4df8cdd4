/*
 * Looks up parties, items, mines and cash customers by key or by name, and finds the rates agreed
 * with parties. The single-row lookups rest on static table descriptions and the shared readers.
 * Rates are answered in batches: partyRates groups the queries by party and material, reads the
 * matching RATEMAST rows in parts and picks the best row for each query in memory. An empty result
 * can mean no row or a failed read, and the ok flag separates the two.
 */
#include "OlderMasters.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace older {

// Built once on first use. A column and its member are one entry, and rows are read by position,
// so entries can be reordered without touching the readers.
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

// Compares without regard to case and trims the name asked for, not the stored one. When several
// rows share a name, the key order makes the lowest key win.
template <class Row>
std::optional<Row> named(Connection& cn, const TableOf<Row>& t, const char* nameCol, const QString& name, bool* ok)
{
    return readFirst(cn, t, SqlCond(cn.dialect().ciEquals(QLatin1String(nameCol)), {name.trimmed()}),
                     QLatin1String(t.key), ok);
}

// The name of the row a reader by key finds: "" when there is none,
// nothing when the read fails.
template <class Row>
std::optional<QString> nameOf(std::optional<Row> (*read)(Connection&, int, bool*), Connection& cn, int key)
{
    bool ok = false;
    const std::optional<Row> r = read(cn, key, &ok);
    if (!ok)
        return std::nullopt;
    // A missing row gives an empty string inside the optional, so a caller must test the optional
    // for failure first and the text for absence second.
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

// Unlike the lookups by name, the code is bound exactly as given, without trimming. If several
// parties carry it, the lowest pcode is taken.
std::optional<Party> partyWithFixCode(Connection& cn, const QString& fixCode, bool* ok)
{
    return readFirst(cn, partyTable(), SqlCond(QStringLiteral("fixpcode = ?"), {fixCode}), QStringLiteral("pcode"), ok);
}

std::optional<QString> partyName(Connection& cn, int pcode) { return nameOf(&party, cn, pcode); }
std::optional<QString> itemName(Connection& cn, int icode) { return nameOf(&item, cn, icode); }
std::optional<QString> mineName(Connection& cn, int mcode) { return nameOf(&mine, cn, mcode); }
std::optional<QString> cashCustomerName(Connection& cn, int id) { return nameOf(&cashCustomer, cn, id); }

std::optional<Decimal> partyRate(Connection& cn, const RateQuery& r, bool* ok)
{
    // front() is valid even on failure, because partyRates returns one entry for each query in
    // either case.
    return partyRates(cn, {r}, ok).front();
}

// The newest row within the asked month, at the asked place if one is given, wins; failing that,
// the newest row of any date and place. With rows of 3 May at 100, 20 May at 110 and 5 June at
// 120, a query for May gets 110 and one for April gets 120. The unit has to match in both cases.
// Results stand in the order of qs, and an empty qs gives an empty result without a statement.
std::vector<std::optional<Decimal>> partyRates(Connection& cn, const std::vector<RateQuery>& qs, bool* ok)
{
    std::vector<std::optional<Decimal>> out(qs.size());
    // Each query's best row so far: of its month (and place), and of any date.
    struct Best {
        QDate monthDate, anyDate;
        std::optional<Decimal> month, any;
    };
    std::vector<Best> best(qs.size());
    // The queries by party and material (their rows are read together).
    QHash<QPair<int, int>, std::vector<size_t>> asked;
    // Holds positions in qs, so queries that differ only in unit, month or place share the rows
    // read for their pair.
    for (size_t i = 0; i < qs.size(); ++i)
        asked[{qs[i].pcode, qs[i].icode}].push_back(i);
    const auto same = [](const QString& stored, const QString& asked) {
        return stored.compare(asked, Qt::CaseInsensitive) == 0;
    };
    const QString date = cn.dialect().ident(QStringLiteral("date"));
    bool good = true;
    // The rows of a part of the parties and materials at a time, a few
    // hundred values bound to each statement.
    const QList<QPair<int, int>> pairs = asked.keys();
    // A part of 200 pairs binds at most 400 values. 450 pairs take three statements, for 200, 200
    // and 50.
    constexpr qsizetype kPart = 200;
    for (qsizetype from = 0; good && from < pairs.size(); from += kPart) {
        // The sets drop repeats: 200 pairs of a single party bind 1 + 200 values.
        QSet<int> parties, items;
        for (qsizetype i = from; i < std::min(from + kPart, pairs.size()); ++i) {
            parties.insert(pairs[i].first);
            items.insert(pairs[i].second);
        }
        // Parties go before materials because the placeholders of the first IN list come first in
        // the statement.
        QVariantList values;
        for (int p : parties)
            values << p;
        for (int c : items)
            values << c;
        const QString sql =
            QStringLiteral(
                "SELECT PCODE, icode, RatePer, Place, %1, Rate FROM RATEMAST WHERE PCODE IN (%2) AND icode IN (%3)")
                .arg(date, QStringList(parties.size(), QStringLiteral("?")).join(u','),
                     QStringList(items.size(), QStringLiteral("?")).join(u','));
        good = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
            // The two IN lists match every combination: asking for (1, 10) and (2, 20) also
            // fetches rows of (1, 20). Such a row is skipped unless that pair was asked for as
            // well. If it was asked for in another part, its rows may be read twice, which changes
            // nothing since only a strictly later date replaces a found rate.
            const auto found = asked.constFind({q.value(0).toInt(), q.value(1).toInt()});
            if (found == asked.cend())
                return true;
            const QString per = q.value(2).toString(), place = q.value(3).toString();
            const QDate day = dateOf(q.value(4));
            for (const size_t i : *found) {
                const RateQuery& r = qs[i];
                // A row without a unit is no unit's (as a comparison in
                // SQL finds no null).
                if (q.value(2).isNull() || !same(per, r.ratePer.trimmed()))
                    continue;
                Best& b = best[i];
                // The newest row; of equal dates, the first read.
                if (!b.any || day > b.anyDate) {
                    b.any = decimalOf(q.value(5));
                    b.anyDate = day;
                }
                // Without a valid month no row qualifies, and the query falls back to the newest
                // row overall. A blank place accepts rows of any place.
                const bool ofMonth = r.month.isValid() && day >= FirstDayOfMonth(r.month)
                                     && day <= LastDayOfMonth(r.month)
                                     && (r.place.trimmed().isEmpty() || same(place, r.place.trimmed()));
                // Kept apart from the any-date choice, since a newer row outside the month must
                // not displace one inside it.
                if (ofMonth && (!b.month || day > b.monthDate)) {
                    b.month = decimalOf(q.value(5));
                    b.monthDate = day;
                }
            }
            return true;
        });
    }
    // Runs only after every part has been read, because a later part could still improve a choice.
    for (size_t i = 0; good && i < qs.size(); ++i)
        out[i] = best[i].month ? best[i].month : best[i].any;
    if (ok)
        *ok = good;
    // After a failure no rate from the parts already read is handed out, yet the result keeps its
    // length.
    if (!good)
        out.assign(qs.size(), std::nullopt);
    return out;
}

} // namespace older
