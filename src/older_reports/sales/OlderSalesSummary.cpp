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
    QDate date;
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

// Text without the blanks around it, as the database's TRIM takes them.
QStringView blanksTrimmed(QStringView t)
{
    while (!t.isEmpty() && t.front() == QLatin1Char(' '))
        t = t.mid(1);
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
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

// The bills of the summary, on Sale with its party: their condition.
SqlCond billsWhere(const SalesSummaryFilter& f)
{
    SqlCond where(QStringLiteral("s.Date BETWEEN ? AND ?"), {DateToDb(f.from), DateToDb(f.to)});
    if (f.party != 0)
        where = where && SqlCond(QStringLiteral("s.Pcode = ?"), {f.party});
    return where;
}

const QString kBillsFrom = QStringLiteral(" FROM (Sale s INNER JOIN pmast p ON p.pcode = s.Pcode)");
// The query's order; a day's bills are handed on in the numbers' order
// (Connection::forEachRowByNumber).
const QString kBillsOrder = QStringLiteral(" ORDER BY s.Date, s.Invno, s.Id");

// A bill's party and the period it covers, in the bills' order: what the
// uplak needs of each bill before the rows are written.
struct BillPeriod {
    qint64 id = 0;
    int pcode = 0;
    qint32 from = 0, to = 0; // Julian days; 0: none
};

bool readBillPeriods(Connection& cn, const SalesSummaryFilter& f, std::vector<BillPeriod>* out)
{
    const SqlCond where = billsWhere(f);
    return cn.forEachRowByNumberBeside(QStringLiteral("SELECT s.Id, s.Pcode, s.FDate, s.tDate, s.Date, s.Invno")
                                           + kBillsFrom + where.where() + kBillsOrder,
                                       where.values, {4, 5, 0}, [&](const Connection::HeldValues& q) {
                                           const QDate from = DateFromDb(q.value(2)), to = DateFromDb(q.value(3));
                                           out->push_back({q.value(0).toLongLong(), q.value(1).toInt(),
                                                           from.isValid() ? qint32(from.toJulianDay()) : 0,
                                                           to.isValid() ? qint32(to.toJulianDay()) : 0});
                                           return true;
                                       });
}

// The uplak under each bill, by the bill's id (a bill another station saves
// between the two readings takes no other bill's uplak): each of a party's
// days goes to the first bill (in list order) whose period holds it, so a
// day covered twice is counted once.
QHash<qint64, UplakSums> uplakUnderBills(const std::vector<BillPeriod>& bills,
                                         const QHash<int, QList<UplakGroup>>& groups)
{
    QHash<qint64, UplakSums> underBill;
    QHash<int, QList<int>> billsOf;
    for (int i = 0; i < int(bills.size()); ++i)
        billsOf[bills[size_t(i)].pcode].append(i);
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
            const BillPeriod& b = bills[size_t(*i)];
            if (b.from == 0 || b.to == 0)
                continue;
            for (qint64 d = std::max<qint64>(first, b.from); d <= std::min<qint64>(last, b.to); ++d)
                owner[size_t(d - first)] = *i;
        }
        for (const UplakGroup& u : *g)
            if (const int o = owner[size_t(u.date.toJulianDay() - first)]; o >= 0)
                underBill[bills[size_t(o)].id].add(u);
    }
    return underBill;
}

} // namespace

SqlCond salesSummaryBillsQuery(const SalesSummaryFilter& f)
{
    const SqlCond where = billsWhere(f);
    // Each bill with its lines, the lines of a bill together: their classes
    // are summed as they are read (grouped and then ordered by the
    // database, the bills were sorted twice).
    return SqlCond(QStringLiteral("SELECT s.Id, s.Invno, s.Date, s.Pcode, p.actype, p.pname, s.RMK1, s.Amount, l.Qty, "
                                  "l.rateper, l.spsmi")
                       + kBillsFrom + QStringLiteral(" LEFT JOIN iled l ON l.dbc = 'SALE' AND l.Invno = s.Invno")
                       + where.where() + kBillsOrder,
                   where.values);
}

bool buildSalesSummary(Connection& cn, const SalesSummaryFilter& f, ReportTable& out, QString* error)
{
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    QHash<QPair<int, int>, std::pair<Decimal, Decimal>> rates;
    QHash<int, QList<UplakGroup>> groups;
    QHash<int, PartyInfo> parties;
    // Uplak under each bill (by its id), and of the parties
    // without a bill. The bills' rows are written as they are read: only
    // their parties and periods are held, for the uplak.
    QHash<qint64, UplakSums> underBill;
    QSet<int> billed;
    if (f.uplak) {
        std::vector<BillPeriod> periods;
        if (!readBillPeriods(cn, f, &periods))
            return failed();
        qint64 lo = f.from.toJulianDay(), hi = f.to.toJulianDay();
        for (const BillPeriod& b : periods) {
            if (b.from != 0 && b.from < lo)
                lo = b.from;
            if (b.to != 0 && b.to > hi)
                hi = b.to;
            billed.insert(b.pcode);
        }
        const bool read =
            readUplak(cn, f, QDate::fromJulianDay(lo), QDate::fromJulianDay(hi), &groups)
            && cn.forEachRow(
                QStringLiteral("SELECT PCODE, ICODE, wrate, wbrate FROM PRRATE1"), {},
                [&](const QSqlQuery& r) {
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
        underBill = uplakUnderBills(periods, groups);
    }

    SummaryWriter w(out, rates);
    bool anyBill = false;
    SummaryBill b;
    qint64 billId = 0;
    const auto billDone = [&] {
        if (!anyBill)
            return;
        w.bill(b);
        if (const auto u = underBill.constFind(billId); u != underBill.cend())
            w.uplak(b.pcode, b.date, parties.value(b.pcode).name, *u, false);
    };
    const SqlCond q = salesSummaryBillsQuery(f);
    if (!cn.forEachRowByNumberBeside(q.sql, q.values, {2, 1, 0}, [&](const Connection::HeldValues& r) {
            if (!anyBill || r.value(0).toLongLong() != billId) {
                billDone();
                anyBill = true;
                billId = r.value(0).toLongLong();
                b = SummaryBill{};
                b.invno = r.value(1).toString();
                b.date = DateFromDb(r.value(2));
                b.pcode = r.value(3).toInt();
                b.partyText = r.value(5).toString();
                if (r.value(4).toInt() == 10)
                    b.partyText += QStringLiteral(" (") + r.value(6).toString() + QLatin1Char(')');
                b.amount = Decimal::fromVariant(r.value(7));
            }
            // A line's quantity in its class: "T" by the ton, "1" special.
            if (!r.value(8).isNull()) {
                const bool byTon =
                    blanksTrimmed(r.value(9).toString()).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
                const bool special = blanksTrimmed(r.value(10).toString()) == QLatin1String("1");
                b.qty[size_t(classOf(byTon, special))] += Decimal::fromVariant(r.value(8));
            }
            return true;
        }))
        return failed();
    billDone();
    if (f.uplak) {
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
