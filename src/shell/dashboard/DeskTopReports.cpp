/*
 * Turns the passes of a period into lines of a GridModel, through three fill functions that share
 * one period condition and one way of reporting failure. Each runs its grouped or joined query,
 * walks the sorted rows once, adds totals in Decimal and hands back the rules that belong to the
 * row numbers it just added. The model is filled as the rows are walked, so a failure half way
 * leaves it partly filled: a caller must look at ok before showing it. The functions touch only
 * the connection and the model given, no widget.
 */
#include "DeskTopReports.h"

#include "core/older/OlderMasters.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace desktop {

// The extern declaration in the header gives this const external linkage; without it a
// namespace-scope const would be private to this unit. In an OLE colour the low byte is red, so
// 255 is red with no green or blue.
const unsigned kRed = 255;

namespace {
const QString kDbc = QStringLiteral("ROYL");
constexpr int kMaterialWidth = 650;
constexpr int kTotalWidth = 700;
constexpr int kPartyWidth = 2475;

// The period condition on a table alias: its document code and its date.
QString periodWhere(const Dialect& d, const QString& alias)
{
    // The placeholders come in the order document code, first day, last day, the order
    // periodValues returns them in; change both together. BETWEEN takes in both end days, so equal
    // dates give one day.
    return d.ciEquals(alias + QStringLiteral(".dbc")) + QStringLiteral(" AND ") + alias + QLatin1Char('.')
        + d.ident(QStringLiteral("Date")) + QStringLiteral(" BETWEEN ? AND ?");
}

// Every row of an executed query. Read whole before further queries run on
// the connection: a server connection keeps only one open result.
std::vector<QVariantList> allRows(QSqlQuery& q)
{
    std::vector<QVariantList> rows;
    // The column count is taken from the result once, before the first row, and holds for all
    // rows.
    const int n = q.record().count();
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        rows.push_back(std::move(r));
    }
    return rows;
}

QVariantList periodValues(const QDate& from, const QDate& to) { return {kDbc, DateToDb(from), DateToDb(to)}; }

SummaryResult failed(Connection& cn)
{
    // A fresh result rather than the one being built: ok stays false, and widths or rules gathered
    // before the failure are dropped.
    SummaryResult r;
    r.error = cn.errorText();
    return r;
}

void setHeadings(GridModel& m, const QStringList& headings)
{
    // Old data goes first, then the column count is set, so that the headings land in row 0 of a
    // grid of the right width.
    m.clearData();
    m.setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c)
        m.setText(0, c, headings[c]);
}

// The short names of materials, looked up once each.
class ShortNames {
public:
    explicit ShortNames(Connection& cn) : m_cn(cn) {}
    // Nothing when the name could not be read.
    std::optional<QString> byCode(const QString& code)
    {
        // The cache key is the code as text, while the value bound is a number, to compare with
        // icode as a number.
        return lookup(m_byCode, code, QStringLiteral("icode = ?"), code.toLongLong());
    }
    std::optional<QString> byName(const QString& name)
    {
        // Used for the quantity rows, which are grouped by iname and carry no material code.
        return lookup(m_byName, name, m_cn.dialect().ciEquals(QStringLiteral("iname")), name);
    }

private:
    std::optional<QString> lookup(QHash<QString, QString>& cache, const QString& key, const QString& cond,
                                  const QVariant& v)
    {
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
        // Only a name that was found is cached; after an empty result the same key is asked of the
        // database again.
        const std::optional<QString> s = LookupValue(m_cn, QStringLiteral("imast"), QStringLiteral("SIname"), cond, {v});
        if (s)
            cache.insert(key, *s);
        return s;
    }
    Connection& m_cn;
    QHash<QString, QString> m_byCode, m_byName;
};

// The trips of each party of the period: its passes whose number holds no
// "/", counted in one grouped read.
bool countTrips(Connection& cn, const QDate& from, const QDate& to, QHash<qint64, qint64>* trips)
{
    const Dialect& d = cn.dialect();
    // A pass numbered "12/1" adds 0 and one numbered "12" adds 1, so "12", "12/1" and "13" make
    // two trips. A null number fails the LIKE test and falls to ELSE, counting as a trip.
    return cn.forEachRow(
        QStringLiteral("SELECT r.Pcode, SUM(CASE WHEN r.rpno LIKE '%/%' THEN 0 ELSE 1 END) FROM royal r "
                       "WHERE ")
            + periodWhere(d, QStringLiteral("r")) + QStringLiteral(" GROUP BY r.Pcode"),
        periodValues(from, to), [trips](const QSqlQuery& q) {
            trips->insert(q.value(0).toLongLong(), q.value(1).toLongLong());
            return true;
        });
}
} // namespace

SummaryResult FillPartyMaterial(Connection& cn, const QDate& from, const QDate& to, GridModel& m)
{
    const Dialect& d = cn.dialect();
    // The grid is cut to its first heading before the first query, so a failure there leaves no
    // columns of an earlier period.
    setHeadings(m, {QStringLiteral("Party Name")});
    SummaryResult r;
    r.widthsTwips = {kPartyWidth};
    ShortNames shortNames(cn);

    // Columns: the materials sold in the period, in display order.
    bool ok = false;
    QSqlQuery mats =
        cn.query(QStringLiteral("SELECT DISTINCT i.icode, i.OrderNo FROM royal r, imast i WHERE ")
                     + periodWhere(d, QStringLiteral("r"))
                     + QStringLiteral(" AND r.Icode = i.icode ORDER BY i.OrderNo%1, i.icode").arg(d.nullsFirst()),
                 periodValues(from, to), &ok);
    if (!ok)
        return failed(cn);
    QStringList headings{QStringLiteral("Party Name")};
    // allRows empties the result before the loop, because byCode runs queries of its own on the
    // same connection.
    for (const QVariantList& mat : allRows(mats)) {
        const std::optional<QString> heading = shortNames.byCode(ValueText(mat.value(0)));
        if (!heading)
            return failed(cn);
        headings << *heading;
        r.widthsTwips.push_back(kMaterialWidth);
    }
    headings << QStringLiteral("Total ") << QStringLiteral("Trips");
    r.widthsTwips.push_back(kTotalWidth);
    r.widthsTwips.push_back(kTotalWidth);
    setHeadings(m, headings);
    // With two materials the headings are Party Name, two short names, Total and Trips: five in
    // all, so totalCol is 3 and tripsCol is 4, and the materials fill columns 1 to 2.
    const int totalCol = int(headings.size()) - 2;
    const int tripsCol = totalCol + 1;
    for (int c = 1; c < headings.size(); ++c)
        m.setAlignment(c, Qt::AlignRight | Qt::AlignVCenter);

    QSqlQuery q =
        cn.query(QStringLiteral("SELECT SUM(c.Qty) AS totQty, c.Pcode, p.pname, i.iname "
                                "FROM royal c, pmast p, imast i WHERE ")
                     + periodWhere(d, QStringLiteral("c"))
                     + QStringLiteral(" AND c.Pcode = p.pcode AND c.Icode = i.icode "
                                      "GROUP BY c.Pcode, p.pname, i.iname ORDER BY %1, %2, c.Pcode")
                           .arg(d.textOrder(QStringLiteral("p.pname")), d.textOrder(QStringLiteral("i.iname"))),
                 periodValues(from, to), &ok);
    if (!ok)
        return failed(cn);

    // Indexed by grid column, so slot 0 and the last two slots stay zero; the grand total and the
    // trips are kept apart below.
    std::vector<Decimal> colTotals(headings.size());
    Decimal grandTotal;
    qint64 totalTrips = 0;
    const QColor red = Colors::fromOleColor(kRed);

    // Read whole before countTrips and the name lookups, which use the same connection.
    const std::vector<QVariantList> rows = allRows(q);
    QHash<qint64, qint64> tripsOf;
    if (!countTrips(cn, from, to, &tripsOf))
        return failed(cn);
    // No step in the loop head: the inner loop moves i past all rows of one party name. That works
    // because the query sorts by party name first, which keeps a name's rows together.
    for (size_t i = 0; i < rows.size();) {
        const QString party = rows[i].value(2).toString();
        const QVariant partyCode = rows[i].value(1);
        int row = -1;
        Decimal partyTotal;
        for (; i < rows.size() && rows[i].value(2).toString() == party; ++i) {
            const Decimal qty = Decimal::fromVariant(rows[i].value(0));
            if (qty.isZero())
                continue;
            // The row is added at the first quantity that is not zero, so a party with nothing but
            // zeros gets no line.
            if (row < 0)
                row = m.addRow({party});
            const std::optional<QString> name = shortNames.byName(rows[i].value(3).toString());
            if (!name)
                return failed(cn);
            // The column is found by its heading, so the name must come from the same SIname
            // lookup that made the headings. Stopping before totalCol keeps a material from
            // matching the Total or Trips heading.
            for (int c = 1; c < totalCol; ++c) {
                if (m.text(0, c) != *name)
                    continue;
                m.setText(row, c, FormatQty(qty));
                colTotals[c] += qty;
            }
            partyTotal += qty;
            grandTotal += qty;
        }
        // Quantities can cancel out: 5 and -5 leave the party's row in place, but without a total
        // or trips, and its trips are left out of the total row.
        if (row < 0 || partyTotal.isZero())
            continue;
        m.setText(row, totalCol, FormatQty(partyTotal));
        m.setForeColor(row, tripsCol, red);
        // A party's code as the pass holds it; its passes without a party
        // row (a null code) are no party's.
        const qint64 trips = partyCode.isNull() ? 0 : tripsOf.value(partyCode.toLongLong());
        // Without trips the cell stays blank instead of showing a zero.
        if (trips > 0) {
            m.setText(row, tripsCol, Format(trips, u"#####"));
            totalTrips += trips;
        }
    }

    const int total = m.addRow({QStringLiteral("Total ")});
    // This also writes the Total and Trips cells from their zero slots; the two tests below
    // overwrite them when there is something to show.
    for (int c = 1; c < int(headings.size()); ++c)
        m.setText(total, c, FormatQty(colTotals[c]));
    if (!grandTotal.isZero())
        m.setText(total, totalCol, FormatQty(grandTotal));
    if (totalTrips != 0)
        m.setText(total, tripsCol, Format(totalTrips, u"######"));
    m.setCellData(total, 0, QStringLiteral("Line"));
    m.setRowForeColor(total, red);
    // The row number is that of the total line, so the blank row must be added after it. The rule
    // spans all columns, 0 to tripsCol.
    r.rules.push_back({total, 0, tripsCol, true, true});
    m.addRow({});
    r.ok = true;
    return r;
}

SummaryResult FillPartyRates(Connection& cn, const QDate& from, const QDate& to, GridModel& m)
{
    const Dialect& d = cn.dialect();
    setHeadings(m, {QStringLiteral("Party Name"), QStringLiteral("Material"), QStringLiteral("Qty(Ton)"),
                    QStringLiteral("Rate"), QStringLiteral("Amount")});
    SummaryResult r;
    bool ok = false;
    QSqlQuery q =
        cn.query(QStringLiteral("SELECT SUM(c.Qty) AS grtqty, c.Pcode, a.pname, c.Icode, b.iname, c.rateper "
                                "FROM royal c, pmast a, imast b WHERE ")
                     + periodWhere(d, QStringLiteral("c"))
                     + QStringLiteral(" AND a.pcode = c.Pcode AND b.icode = c.Icode "
                                      "GROUP BY c.Pcode, a.pname, c.Icode, b.iname, c.rateper ORDER BY %1, %2, "
                                      "%3, c.Pcode, c.Icode")
                           .arg(d.textOrder(QStringLiteral("a.pname")), d.textOrder(QStringLiteral("b.iname")),
                                d.textOrder(QStringLiteral("c.rateper"))),
                 periodValues(from, to), &ok);
    if (!ok)
        return failed(cn);

    Decimal totalQty, totalAmount;
    const std::vector<QVariantList> rows = allRows(q);
    // Every group's rate read at once (a day has a thousand groups).
    std::vector<older::RateQuery> asked;
    // One question for each row, zero quantities included, so that rates[i] belongs to rows[i].
    // Leaving rows out here would shift the rates of those after them.
    asked.reserve(rows.size());
    for (const QVariantList& v : rows)
        asked.push_back({v.value(1).toInt(), v.value(3).toInt(), ValueText(v.value(5)), QString(), from});
    bool read = false;
    const std::vector<std::optional<Decimal>> rates = older::partyRates(cn, asked, &read);
    if (!read)
        return failed(cn);
    for (size_t i = 0; i < rows.size();) {
        const QString party = rows[i].value(2).toString();
        Decimal partyQty;
        int lastRow = -1;
        for (; i < rows.size() && rows[i].value(2).toString() == party; ++i) {
            const QVariantList& v = rows[i];
            const Decimal qty = Decimal::fromVariant(v.value(0));
            if (qty <= Decimal())
                continue;
            // A group without a rate is still listed, with rate and amount 0, so its quantity
            // counts in the grand total.
            const Decimal rate = rates[i].value_or(Decimal());
            const Decimal amount = rate * qty;
            // The party's name stands only on its first line, while lastRow is still -1. A
            // quantity of 12.5 at a rate of 250 gives the amount 3125.
            lastRow = m.addRow({lastRow < 0 ? party : QString(), v.value(4).toString(), FormatQty(qty),
                                FormatAmount(rate), FormatAmount(amount)});
            partyQty += qty;
            totalQty += qty;
            totalAmount += amount;
        }
        // lastRow is now the party's last line, so the rule under it divides this party from the
        // next.
        if (lastRow >= 0 && !partyQty.isZero())
            r.rules.push_back({lastRow, 0, 4, false, true});
    }

    // An empty period gets no Grand Total line and no rule, only the headings.
    if (!totalQty.isZero()) {
        const int row = m.addRow({QStringLiteral("Grand Total"), QString(), FormatQty(totalQty), QString(),
                                  FormatAmount(totalAmount)});
        m.setCellData(row, 0, QStringLiteral("Line"));
        m.setRowBold(row, true);
        r.rules.push_back({row, 0, 4, true, true});
    }
    r.ok = true;
    return r;
}

SummaryResult FillPasses(Connection& cn, const QDate& from, const QDate& to, GridModel& m)
{
    const Dialect& d = cn.dialect();
    setHeadings(m, {QStringLiteral("Chl.No"), QStringLiteral("Date"), QStringLiteral("Party"), QStringLiteral("Site"),
                    QStringLiteral("Material"), QStringLiteral("Qty"), QStringLiteral("V.No")});
    SummaryResult r;
    bool ok = false;
    // The left joins keep a pass whose party or material has no master row; its name is then
    // blank. Sorting by Id after the number gives passes with the same number a fixed order.
    QSqlQuery q = cn.query(QStringLiteral("SELECT d.rpno, d.invno, d.") + d.ident(QStringLiteral("Date"))
                               + QStringLiteral(", d.Qty, p.pname, b.iname, d.Place, d.TrNo "
                                                "FROM royal d LEFT JOIN imast b ON b.icode = d.Icode "
                                                "LEFT JOIN pmast p ON p.pcode = d.Pcode WHERE ")
                               + periodWhere(d, QStringLiteral("d")) + QStringLiteral(" ORDER BY ")
                               + d.numberOrder(QStringLiteral("d.invno")) + QStringLiteral(", d.Id"),
                           periodValues(from, to), &ok);
    if (!ok)
        return failed(cn);
    Decimal total;
    // The rows can be taken straight from the open result, as no other query runs inside this
    // loop.
    while (q.next()) {
        const Decimal qty = Decimal::fromVariant(q.value(3));
        // The fields are picked by their place in the SELECT, not in grid order: Place (6) goes
        // before the material (5), and invno (1) only serves the sorting.
        m.addRow({q.value(0).toString(), DateFromDb(q.value(2)).toString(QStringLiteral("dd-MM-yy")),
                  q.value(4).toString(), q.value(6).toString(), q.value(5).toString(), FormatAmount(qty),
                  q.value(7).toString()});
        total += qty;
    }
    if (!total.isZero()) {
        const int row = m.addRow({QStringLiteral("Total Sales"), QString(), QString(), QString(), QString(),
                                  FormatAmount(total)});
        // The rule ends at column 5, Qty, and leaves V.No outside it.
        r.rules.push_back({row, 0, 5, true, true});
    }
    r.ok = true;
    return r;
}

} // namespace desktop
