#include "OlderSalesSummary.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <tuple>

namespace older_reports {

using namespace reports;

namespace {

enum { SColBill, SColDate, SColParty, SColSpTon, SColSpBrass, SColSemiTon, SColSemiBrass, SColAmount };
constexpr int kClasses = 4;

// The four quantity classes of a row; index 0 special ton, 1 special brass,
// 2 semi ton, 3 semi brass.
using Classes = std::array<Decimal, kClasses>;

int classOf(bool byTon, bool special) { return special ? (byTon ? 0 : 1) : (byTon ? 2 : 3); }
bool anyOf(const Classes& c) { return std::any_of(c.begin(), c.end(), [](const Decimal& d) { return !d.isZero(); }); }

struct SummaryBill {
    QString invno, partyText;
    QDate date, fDate, tDate;
    int pcode = 0;
    Decimal amount;
    Classes qty{};
};

// The unit an uplak row is rated by: "T" counts by the ton at the party's
// ton rate, "B" by the brass (a quarter of the stored quantity) at its
// brass rate; any other unit by the brass at the ton rate.
enum class RateUnit { Other = 0, Ton = 1, Brass = 2 };

// Uplak of a party on one day, of one material and rate unit.
struct UplakGroup {
    QDate date;
    RateUnit unit = RateUnit::Other;
    int icode = 0;
    bool special = false;
    Decimal qty, amount;
};

struct PartyInfo {
    QString name;
    int acType = 0;
};

// Uplak quantities of a row (a bill's or a party's), by material and unit.
struct UplakSums {
    std::map<std::tuple<RateUnit, int, bool>, Decimal> qty; // (unit, icode, special) -> uqty
    Decimal amount;                                     // the rows' own amounts
    bool any = false;
    void add(const UplakGroup& g)
    {
        qty[{g.unit, g.icode, g.special}] += g.qty;
        amount += g.amount;
        any = true;
    }
};

QString classSql(const char* byTon, const char* special)
{
    return QStringLiteral("COALESCE(SUM(CASE WHEN COALESCE(UPPER(TRIM(l.rateper)), '') %1 'T' AND COALESCE(TRIM(l.spsmi), '') "
                          "%2 '1' THEN l.Qty ELSE 0 END), 0)")
        .arg(QLatin1String(byTon), QLatin1String(special));
}

class SummaryWriter {
public:
    SummaryWriter(ReportTable& out, const QHash<QPair<int, int>, std::pair<Decimal, Decimal>>& rates)
        : m_out(out), m_rates(rates)
    {
    }

    void bill(const SummaryBill& b)
    {
        if (!anyOf(b.qty))
            return;
        ReportRow& r = m_out.add(RowKind::Detail);
        r.cells[SColBill] = Cell::of(b.invno);
        r.cells[SColDate] = Cell::date(b.date);
        r.cells[SColParty] = Cell::of(b.partyText);
        put(r, b.qty, b.amount);
        m_billTon += b.qty[0] + b.qty[2];
        m_billAmount += b.amount;
    }

    // A "W/O" row of the uplak sums; `ownAmount` takes the rows' own
    // amounts in place of the party's rates.
    void uplak(int pcode, const QDate& date, const QString& name, const UplakSums& u, bool ownAmount)
    {
        Classes c{};
        Decimal amount;
        for (const auto& [k, qty] : u.qty) {
            const auto& [unit, icode, special] = k;
            const auto rate = m_rates.value({pcode, icode});
            const bool byTon = unit == RateUnit::Ton;
            const Decimal q = byTon ? qty : qty / Decimal(4);
            c[size_t(classOf(byTon, special))] += q;
            amount += (unit == RateUnit::Brass ? rate.second : rate.first) * q;
            if (byTon)
                m_uplakTon += q;
        }
        if (!anyOf(c))
            return;
        if (ownAmount)
            amount = u.amount;
        ReportRow& r = m_out.add(RowKind::Detail);
        r.cells[SColBill] = Cell::of(QStringLiteral("W/O"));
        r.cells[SColDate] = Cell::date(date);
        r.cells[SColParty] = Cell::of(name);
        put(r, c, amount);
        m_uplakAmount += amount;
    }

    void finish()
    {
        if (m_out.made() == 0)
            return;
        ReportRow& g = m_out.total(SColParty, QStringLiteral("Grand Total"), colours::red());
        put(g, m_total, m_amount, false);
        m_out.add(RowKind::Detail);
        m_out.add(RowKind::Detail).cells[SColParty] = Cell::of(QStringLiteral("Grand Summary"));
        for (const auto& [caption, ton, amount] : {std::tuple{QStringLiteral("Total Bill Ton"), m_billTon, m_billAmount},
                                                   std::tuple{QStringLiteral("Total W/o Ton"), m_uplakTon, m_uplakAmount}}) {
            ReportRow& r = m_out.add(RowKind::Total);
            r.cells[SColParty] = Cell::of(caption);
            r.cells[SColSpTon] = Cell::money(ton);
            r.cells[SColAmount] = Cell::money(amount);
        }
    }

private:
    void put(ReportRow& r, const Classes& c, const Decimal& amount, bool count = true)
    {
        for (int i = 0; i < kClasses; ++i) {
            r.cells[size_t(SColSpTon + i)] = Cell::money(c[size_t(i)]);
            if (count)
                m_total[size_t(i)] += c[size_t(i)];
        }
        r.cells[SColAmount] = Cell::money(amount);
        if (count)
            m_amount += amount;
    }

    ReportTable& m_out;
    const QHash<QPair<int, int>, std::pair<Decimal, Decimal>>& m_rates; // (pcode, icode) -> (wrate, wbrate)
    Classes m_total{};
    Decimal m_amount, m_billTon, m_billAmount, m_uplakTon, m_uplakAmount;
};

bool readUplak(Connection& cn, const SalesSummaryFilter& f, const QDate& lo, const QDate& hi,
               QHash<int, QList<UplakGroup>>* groups)
{
    SqlCond where(QStringLiteral("COALESCE(r.INCUPL, 0) = 0 AND r.uqty <> 0 AND r.Date BETWEEN ? AND ?"),
                  {DateToDb(lo), DateToDb(hi)});
    if (f.onlyCartingOut)
        where = where && SqlCond(QStringLiteral("COALESCE(r.OnlyCarting, 0) = 0"));
    if (f.party != 0)
        where = where && SqlCond(QStringLiteral("r.Pcode = ?"), {f.party});
    const QString unit = QStringLiteral("CASE COALESCE(UPPER(TRIM(r.rateper)), '') WHEN 'T' THEN 1 WHEN 'B' THEN 2 ELSE 0 END");
    const QString special = QStringLiteral("CASE WHEN COALESCE(TRIM(i.spsmi), '') = '1' THEN 1 ELSE 0 END");
    const QString sql = QStringLiteral("SELECT r.Pcode, r.Date, %1, r.Icode, %2, SUM(r.uqty), SUM(r.amount) FROM royal r "
                                       "INNER JOIN imast i ON i.icode = r.Icode%3 GROUP BY r.Pcode, r.Date, %1, r.Icode, %2")
                            .arg(unit, special, where.where());
    return cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        (*groups)[q.value(0).toInt()].append({DateFromDb(q.value(1)), RateUnit(q.value(2).toInt()), q.value(3).toInt(),
                                              q.value(4).toInt() == 1, Decimal::fromVariant(q.value(5)),
                                              Decimal::fromVariant(q.value(6))});
        return true;
    });
}

} // namespace

SqlCond salesSummaryBillsQuery(const SalesSummaryFilter& f)
{
    SqlCond where(QStringLiteral("s.Date BETWEEN ? AND ?"), {DateToDb(f.from), DateToDb(f.to)});
    if (f.party != 0)
        where = where && SqlCond(QStringLiteral("s.Pcode = ?"), {f.party});
    const QString cols = QStringLiteral("s.Id, s.Invno, s.Date, s.Pcode, p.actype, p.pname, s.RMK1, s.Amount, s.FDate, s.tDate");
    return SqlCond(QStringLiteral("SELECT ") + cols + QStringLiteral(", ") + classSql("=", "=") + QStringLiteral(", ")
                       + classSql("<>", "=") + QStringLiteral(", ") + classSql("=", "<>") + QStringLiteral(", ")
                       + classSql("<>", "<>")
                       + QStringLiteral(" FROM (Sale s INNER JOIN pmast p ON p.pcode = s.Pcode) LEFT JOIN iled l ON "
                                        "l.dbc = 'SALE' AND l.Invno = s.Invno")
                       + where.where() + QStringLiteral(" GROUP BY ") + cols + QStringLiteral(" ORDER BY s.Date, s.Invno, s.Id"),
                   where.values);
}

bool buildSalesSummary(Connection& cn, const SalesSummaryFilter& f, ReportTable& out, QString* error)
{
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    QList<SummaryBill> bills;
    const SqlCond q = salesSummaryBillsQuery(f);
    if (!cn.forEachRow(q.sql, q.values, [&](const QSqlQuery& r) {
            SummaryBill b;
            b.invno = r.value(1).toString();
            b.date = DateFromDb(r.value(2));
            b.pcode = r.value(3).toInt();
            b.partyText = r.value(5).toString();
            if (r.value(4).toInt() == 10)
                b.partyText += QStringLiteral(" (") + r.value(6).toString() + QLatin1Char(')');
            b.amount = Decimal::fromVariant(r.value(7));
            b.fDate = DateFromDb(r.value(8));
            b.tDate = DateFromDb(r.value(9));
            for (int i = 0; i < kClasses; ++i)
                b.qty[size_t(i)] = Decimal::fromVariant(r.value(10 + i));
            bills.append(b);
            return true;
        }))
        return failed();

    QHash<QPair<int, int>, std::pair<Decimal, Decimal>> rates;
    QHash<int, QList<UplakGroup>> groups;
    QHash<int, PartyInfo> parties;
    // Uplak under each bill (by its index), and of the parties without a bill.
    QHash<int, UplakSums> underBill;
    if (f.uplak) {
        QDate lo = f.from, hi = f.to;
        for (const SummaryBill& b : bills) {
            if (b.fDate.isValid() && b.fDate < lo)
                lo = b.fDate;
            if (b.tDate.isValid() && b.tDate > hi)
                hi = b.tDate;
        }
        const bool read =
            readUplak(cn, f, lo, hi, &groups)
            && cn.forEachRow(QStringLiteral("SELECT PCODE, ICODE, wrate, wbrate FROM PRRATE1"), {}, [&](const QSqlQuery& r) {
                   const QPair<int, int> k{r.value(0).toInt(), r.value(1).toInt()};
                   if (!rates.contains(k)) // the first rate of a party and material
                       rates.insert(k, {Decimal::fromVariant(r.value(2)), Decimal::fromVariant(r.value(3))});
                   return true;
               })
            && cn.forEachRow(QStringLiteral("SELECT pcode, pname, actype FROM pmast"), {}, [&](const QSqlQuery& r) {
                   parties.insert(r.value(0).toInt(), {r.value(1).toString(), r.value(2).toInt()});
                   return true;
               });
        if (!read)
            return failed();
        // Each party's days, each given to the first bill (in list order)
        // whose period holds it: a day covered twice is counted once.
        QHash<int, QList<int>> billsOf;
        for (int i = 0; i < bills.size(); ++i)
            billsOf[bills[i].pcode].append(i);
        for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
            const QList<int> own = billsOf.value(g.key());
            if (own.isEmpty())
                continue;
            qint64 first = LLONG_MAX, last = LLONG_MIN;
            for (const UplakGroup& u : *g) {
                first = std::min(first, u.date.toJulianDay());
                last = std::max(last, u.date.toJulianDay());
            }
            std::vector<int> owner(size_t(last - first + 1), -1);
            for (auto i = own.crbegin(); i != own.crend(); ++i) {
                const SummaryBill& b = bills[*i];
                if (!b.fDate.isValid() || !b.tDate.isValid())
                    continue;
                for (qint64 d = std::max(first, b.fDate.toJulianDay()); d <= std::min(last, b.tDate.toJulianDay()); ++d)
                    owner[size_t(d - first)] = *i;
            }
            for (const UplakGroup& u : *g)
                if (const int o = owner[size_t(u.date.toJulianDay() - first)]; o >= 0)
                    underBill[o].add(u);
        }
    }

    SummaryWriter w(out, rates);
    for (int i = 0; i < bills.size(); ++i) {
        const SummaryBill& b = bills[i];
        w.bill(b);
        if (const auto u = underBill.constFind(i); u != underBill.cend())
            w.uplak(b.pcode, b.date, parties.value(b.pcode).name, *u, false);
    }
    if (f.uplak) {
        QSet<int> billed;
        for (const SummaryBill& b : bills)
            billed.insert(b.pcode);
        QList<int> others;
        for (auto g = groups.cbegin(); g != groups.cend(); ++g)
            if (!billed.contains(g.key()))
                others << g.key();
        std::sort(others.begin(), others.end());
        for (int pcode : others) {
            UplakSums u;
            for (const UplakGroup& g : groups.value(pcode))
                if (g.date >= f.from && g.date <= f.to)
                    u.add(g);
            const PartyInfo p = parties.value(pcode);
            // The cash account's uplak is valued at the rows' own amounts.
            w.uplak(pcode, f.to, p.name, u, p.acType == 10);
        }
    }
    w.finish();
    return true;
}

} // namespace older_reports
