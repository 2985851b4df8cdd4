#include "CartingStatements.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportTable.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace olderstock {

using namespace reports;

namespace {

enum TripCol { TNo, TDate, TQuarry, TPlace, TMaterial, TSlip, TBrass, TTon, TRate, TAmount, TColumns };

struct TripSums {
    qint64 trips = 0;
    Decimal brass, tons, amount;
    // ratePer: 'B' brass, 'T' ton, 0 anything else.
    void add(char ratePer, const Decimal& qty, const Decimal& amt)
    {
        ++trips;
        if (ratePer == 'B')
            brass += qty;
        else if (ratePer == 'T')
            tons += qty;
        amount += amt;
    }
};

void sumRow(ReportTable& out, const TripSums& s, const QColor& colour, RowKind kind)
{
    ReportRow& r = out.add(kind);
    r.colour = colour;
    r.cells[TNo] = Cell::counter(s.trips); // as "####" writes a count
    r.cells[TDate] = Cell::of(QStringLiteral("Trips"));
    r.cells[TBrass] = Cell::tons(s.brass);
    r.cells[TTon] = Cell::tons(s.tons);
    r.cells[TAmount] = Cell::money(s.amount);
}

// A heading row: the whole row in the colour, bold from `boldFrom` on.
ReportRow& headingRow(ReportTable& out, const QColor& colour, int boldFrom)
{
    ReportRow& r = out.add(RowKind::Heading);
    r.colour = colour;
    for (int c = boldFrom; c < out.columns(); ++c)
        r.styles.push_back({c, {}, {}, true});
    return r;
}

QList<qint64> once(const QList<qint64>& codes)
{
    QList<qint64> out;
    for (qint64 c : codes)
        if (!out.contains(c))
            out << c;
    return out;
}

// Texts kept once each (the trucks, places, materials and quarries a period
// names again and again), by their place among them.
class Texts {
public:
    qint32 of(const QString& text)
    {
        const auto it = m_at.constFind(text);
        if (it != m_at.cend())
            return *it;
        m_texts << text;
        return *m_at.insert(text, qint32(m_texts.size() - 1));
    }
    const QString& at(qint32 i) const { return m_texts.at(i); }
    const QStringList& all() const { return m_texts; }

private:
    QStringList m_texts;
    QHash<QString, qint32> m_at;
};

// A trip as it is held until its party's turn: small, its texts by their
// place among the texts kept (its slip number in one block of characters).
struct Trip {
    qint64 id = 0;
    qint64 qty = 0, rate = 0, amount = 0; // Decimal raws
    qint32 day = 0;                       // Julian day
    qint32 truck = 0, place = 0, material = 0, quarry = 0;
    quint32 slipAt = 0;
    quint16 slipLength = 0;
    char ratePer = 0; // 'B' brass, 'T' ton, 0 anything else
};

// The Trunk No's order: the texts as the database orders them, each once.
// Bound a few hundred at a time is not enough for one order, so the texts
// go in one statement while the engine takes that many values; past that
// the period's own trucks are read in order.
bool orderOfTrucks(Connection& cn, const CartingStatementRun& run, const QStringList& trucks, QHash<QString, int>* rank)
{
    constexpr int kBoundAtMost = 10000;
    const auto take = [&](const QSqlQuery& q) {
        const QString t = q.value(0).toString();
        if (!rank->contains(t))
            rank->insert(t, int(rank->size()));
        return true;
    };
    if (trucks.size() <= kBoundAtMost) {
        QVariantList values;
        for (const QString& t : trucks)
            values << t;
        return cn.forEachRow(
            QStringLiteral("SELECT column1 FROM (VALUES %1) AS v ORDER BY column1")
                .arg(QStringList(trucks.size(), QStringLiteral("(CAST(? AS VARCHAR(50)))")).join(QStringLiteral(", "))),
            values, take);
    }
    return cn.forEachRow(QStringLiteral("SELECT DISTINCT COALESCE(trno, '') FROM Carting WHERE date BETWEEN ? AND ? "
                                        "ORDER BY 1"),
                         {DateToDb(run.from), DateToDb(run.to)}, take);
}

} // namespace

bool buildCartingStatement(Connection& cn, const CartingStatementRun& run, ReportTable& out, QString* error)
{
    const auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    const QList<qint64> ticked = once(run.parties);
    if (ticked.isEmpty())
        return true;
    // The parties in the list's order (by name, then code), each with its
    // name; a party the masters lack has no trips here, as a join gives none.
    QString marks = QStringList(ticked.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    QVariantList codes;
    for (qint64 p : ticked)
        codes << p;
    struct Party {
        qint64 code = 0;
        QString name;
        std::vector<Trip> trips;
    };
    std::vector<Party> parties;
    QHash<qint64, size_t> partyAt;
    if (!cn.forEachRow(
            QStringLiteral("SELECT pcode, pname FROM pmast WHERE pcode IN (%1) ORDER BY pname, pcode").arg(marks),
            codes, [&](const QSqlQuery& q) {
                const qint64 code = q.value(0).toLongLong();
                if (!partyAt.contains(code)) {
                    partyAt.insert(code, parties.size());
                    parties.push_back({code, q.value(1).toString(), {}});
                }
                return true;
            }))
        return failed();
    KeyedNames materials, quarries;
    if (!materials.read(cn, QStringLiteral("SELECT icode, iname FROM imast"))
        || !quarries.read(cn, QStringLiteral("SELECT mcode, mname FROM mmast")))
        return failed();

    // The period's trips of those parties, read as the period's index gives
    // them and put in order here, party by party: a database's sort of a
    // month's trips took most of the statement's time. Most parties ticked
    // (the list's Select All): the period read and the parties taken here.
    SqlCond trips(
        QStringLiteral("SELECT r.id, r.pcode, r.icode, r.mcode, r.date, COALESCE(r.trno, ''), r.chlno, r.place, "
                       "r.rateper, r.Qty, r.Rate, r.Amount FROM Carting r WHERE r.date BETWEEN ? AND ?"),
        {DateToDb(run.from), DateToDb(run.to)});
    constexpr int kPartiesBound = 20;
    if (ticked.size() <= kPartiesBound) {
        trips.sql += QStringLiteral(" AND r.pcode IN (%1)").arg(marks);
        trips.values << codes;
    }
    Texts texts;
    QString slips;
    DateRun dates;
    if (!cn.forEachRow(trips.sql, trips.values, [&](const QSqlQuery& q) {
            const auto party = partyAt.constFind(q.value(1).toLongLong());
            const QVariant material = q.value(2);
            // A trip of a material the masters lack is left out, as a join leaves it.
            if (party == partyAt.cend() || !materials.has(material))
                return true;
            Trip t;
            t.id = q.value(0).toLongLong();
            t.material = texts.of(materials.text(material));
            t.quarry = texts.of(quarries.text(q.value(3)));
            dates.read(q.value(4));
            t.day = qint32(dates.date().toJulianDay());
            t.truck = texts.of(q.value(5).toString());
            const QString slip = q.value(6).toString();
            t.slipAt = quint32(slips.size());
            t.slipLength = quint16(std::min<qsizetype>(slip.size(), 0xffff));
            slips.append(QStringView(slip).first(t.slipLength));
            t.place = texts.of(q.value(7).toString());
            const QString ratePer = q.value(8).toString();
            t.ratePer = ratePer == QLatin1String("B") ? 'B' : ratePer == QLatin1String("T") ? 'T' : 0;
            t.qty = Decimal::fromVariant(q.value(9)).raw();
            t.rate = Decimal::fromVariant(q.value(10)).raw();
            t.amount = Decimal::fromVariant(q.value(11)).raw();
            parties[*party].trips.push_back(t);
            return true;
        }))
        return failed();

    // Each party's trips by truck (in the database's order of the texts),
    // then date and entry; or by date and entry.
    QHash<QString, int> truckRank;
    if (run.byTruck && !parties.empty()) {
        QStringList trucks;
        QSet<qint32> seen;
        for (const Party& p : parties)
            for (const Trip& t : p.trips)
                if (!seen.contains(t.truck)) {
                    seen.insert(t.truck);
                    trucks << texts.at(t.truck);
                }
        if (!trucks.isEmpty() && !orderOfTrucks(cn, run, trucks, &truckRank))
            return failed();
    }
    std::vector<int> rankOf(size_t(texts.all().size()), 0);
    for (qsizetype i = 0; i < texts.all().size(); ++i)
        rankOf[size_t(i)] = truckRank.value(texts.at(qint32(i)), 0);

    const QColor red = colours::red(), blue = colours::blue();
    bool anyParty = false;
    for (Party& p : parties) {
        if (p.trips.empty())
            continue;
        std::sort(p.trips.begin(), p.trips.end(), [&](const Trip& a, const Trip& b) {
            if (run.byTruck && a.truck != b.truck)
                return rankOf[size_t(a.truck)] < rankOf[size_t(b.truck)];
            return a.day != b.day ? a.day < b.day : a.id < b.id;
        });
        if (anyParty)
            out.add(RowKind::Eject);
        anyParty = true;
        ReportRow& h = headingRow(out, red, 1);
        const int at = run.byTruck ? 1 : 2;
        h.cells[size_t(at)] = Cell::of(QStringLiteral("Party  :"));
        h.cells[size_t(at + 1)] = Cell::of(p.name);
        TripSums partySums, truckSums;
        bool anyTruck = false;
        qint32 truck = 0;
        const auto closeTruck = [&] {
            if (anyTruck && (truckSums.brass != Decimal() || truckSums.tons != Decimal()))
                sumRow(out, truckSums, blue, RowKind::Subtotal);
            anyTruck = false;
        };
        for (const Trip& t : p.trips) {
            const QString& trno = texts.at(t.truck);
            if (run.byTruck && (!anyTruck || t.truck != truck)) {
                closeTruck();
                anyTruck = true;
                truck = t.truck;
                truckSums = {};
                headingRow(out, blue, 4).cells[TQuarry] = Cell::of(QStringLiteral("Trunk No : ") + trno);
            }
            const char ratePer = t.ratePer;
            const Decimal qty = Decimal::fromRaw(t.qty), amount = Decimal::fromRaw(t.amount);
            TripSums& group = run.byTruck ? truckSums : partySums;
            group.add(ratePer, qty, amount);
            if (run.byTruck)
                partySums.add(ratePer, qty, amount);
            const auto cut = [&](const QString& text, int length) {
                return Cell::of(run.byTruck ? text : text.left(length));
            };
            ReportRow& r = out.detail(t.id);
            r.cells[TNo] = Cell::counter(group.trips); // as "###0" writes a count from 1
            r.cells[TDate] = Cell::date(QDate::fromJulianDay(t.day));
            r.cells[TQuarry] = run.byTruck ? Cell::of(texts.at(t.quarry)) : Cell::of(trno.left(8));
            r.cells[TPlace] = cut(texts.at(t.place), 10);
            r.cells[TMaterial] = cut(texts.at(t.material), 15);
            r.cells[TSlip] = cut(slips.mid(t.slipAt, t.slipLength), 6);
            if (t.ratePer == 'B')
                r.cells[TBrass] = Cell::tons(qty);
            else if (t.ratePer == 'T')
                r.cells[TTon] = Cell::tons(qty);
            r.cells[TRate] = Cell::money(Decimal::fromRaw(t.rate));
            r.cells[TAmount] = Cell::money(amount);
        }
        closeTruck();
        // The party's total is ruled and printed; the next party starts a new page.
        sumRow(out, partySums, red, RowKind::Total);
        std::vector<Trip>().swap(p.trips); // handed back as the rows go to the grid
    }
    return true;
}

namespace {

// Every party and place the trips of a period name, each pair once, by party
// name: the index on (pcode, place, date) stepped from one pair to the next
// (from just below the first party: each party's places, then a row of the
// party with no place, which stands for its trips without one), and each
// pair probed for its first trip in the period; a few seeks a pair, not a
// read of the period's trips. The values bound: the period's first day
// twice, then its last.
QString partiesAndPlaces()
{
    return QStringLiteral(
        "WITH RECURSIVE s(k, p) AS (SELECT (SELECT MIN(c.pcode) FROM Carting c) - 1, CAST(NULL AS TEXT) "
        "UNION ALL SELECT CASE WHEN s.p IS NULL THEN (SELECT MIN(c.pcode) FROM Carting c WHERE c.pcode > s.k) "
        "ELSE s.k END, CASE WHEN s.p IS NULL THEN (SELECT MIN(c.place) FROM Carting c WHERE c.pcode = "
        "(SELECT MIN(x.pcode) FROM Carting x WHERE x.pcode > s.k)) "
        "ELSE (SELECT MIN(c.place) FROM Carting c WHERE c.pcode = s.k AND c.place > s.p) END "
        "FROM s WHERE s.k IS NOT NULL) "
        "SELECT a.pname, s.p AS place, s.k AS pcode FROM s JOIN pmast a ON a.pcode = s.k "
        "WHERE CASE WHEN s.p IS NULL THEN (SELECT MIN(c.date) FROM Carting c WHERE c.pcode = s.k AND c.place IS NULL "
        "AND c.date >= ?) ELSE (SELECT MIN(c.date) FROM Carting c WHERE c.pcode = s.k AND c.place = s.p "
        "AND c.date >= ?) END <= ? ORDER BY a.pname, s.p IS NULL, s.p, s.k");
}

ReportDescription statementDef(const QString& key, const QString& caption, const QString& placeCaption, int placeWidth,
                               const QString& title, bool byTruck)
{
    ReportDescription d;
    d.key = key;
    d.caption = caption;
    d.columns = {{QStringLiteral("Sr.No"), 600, GridAlign::General},
                 {QStringLiteral("Date"), 1035, GridAlign::LeftCentre},
                 {placeCaption, placeWidth, GridAlign::LeftCentre},
                 {QStringLiteral("Place"), 1140, GridAlign::LeftCentre},
                 {QStringLiteral("Material Name"), 1485, GridAlign::General},
                 {QStringLiteral("Slip No"), 780, GridAlign::General},
                 {QStringLiteral("Brass"), 870, GridAlign::RightCentre},
                 {QStringLiteral("Ton"), 870, GridAlign::RightCentre},
                 {QStringLiteral("Rate"), 900, GridAlign::RightCentre},
                 {QStringLiteral("Amount"), 1095, GridAlign::RightCentre}};
    static_assert(TColumns == 10);
    ControlDef parties = tickList(QStringLiteral("chkParty"), QStringLiteral("Select Party"), QStringLiteral("grdParty"),
                                  QStringLiteral("Party Name"), 2760, QStringLiteral("pcode"), [](const FillScope& s) {
                                      return SqlCond(partiesAndPlaces(),
                                                     {DateToDb(s.from), DateToDb(s.from), DateToDb(s.to)});
                                  });
    parties.listColumns = {{QStringLiteral("Sel"), 360}, {QStringLiteral("Party Name"), 2760}, {QStringLiteral("Place"), 1395}};
    // Filled for the period the window opens with, and kept: a new period
    // lists the same parties, their ticks staying.
    parties.filledOnce = true;
    d.controls = {parties};
    d.internetCheck = false;
    d.sizeColumns = false;
    d.keepsPeriod = false;
    d.formatKey = true;
    d.keyPrint = {QStringLiteral("Sales Summary"), 10, 10};
    d.headings = [title](const ReportRun& r) { return Headings{title + r.periodText(), {}}; };
    d.build = [byTruck](const ReportRun& r, ReportTable& out, QString* error) {
        CartingStatementRun run{r.from, r.to, {}, byTruck};
        for (const QVariant& v : r.ticked(QStringLiteral("chkParty")))
            run.parties << v.toLongLong();
        return buildCartingStatement(*r.cn, run, out, error);
    };
    return d;
}

} // namespace

ReportDescription cartingStatementDef()
{
    // Named as its heading names it: a window is never left without a title.
    return statementDef(QStringLiteral("rptCartingStatment"), QStringLiteral("Carting Statement"),
                        QStringLiteral("Quarry"), 1455, QStringLiteral("Carting  Statement from "), true);
}

ReportDescription partyCartingStatementDef()
{
    return statementDef(QStringLiteral("frmPartyCartingStatment"), QStringLiteral("Party Wise Carting Statement"),
                        QStringLiteral("Truck No"), 810, QStringLiteral("Party Wise Carting Report from "), false);
}

} // namespace olderstock
