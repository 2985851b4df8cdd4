#include "CartingStatements.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportTable.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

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

// Places found by a master's code: a vector by code below a million (a
// master numbers its entries from 1 up), a hash past that.
class ByCode {
public:
    // The first place put for a code stays.
    void put(qint64 code, qint32 place)
    {
        if (code >= 0 && code < kDirect) {
            if (size_t(code) >= m_direct.size())
                m_direct.resize(size_t(code) + 1, -1);
            if (m_direct[size_t(code)] < 0)
                m_direct[size_t(code)] = place;
        } else if (!m_far.contains(code)) {
            m_far.insert(code, place);
        }
    }
    // -1 when the code has none.
    qint32 find(qint64 code) const
    {
        if (code >= 0 && code < kDirect)
            return size_t(code) < m_direct.size() ? m_direct[size_t(code)] : -1;
        return m_far.value(code, -1);
    }

private:
    static constexpr qint64 kDirect = 1 << 20;
    std::vector<qint32> m_direct;
    QHash<qint64, qint32> m_far;
};

// Texts kept once each (the trucks, places, materials and quarries a period
// names again and again), by their place among them. A text that is the
// one looked for just before (a truck's trips one after another) is found
// without hashing it. No text is kept null: a name the masters lack is the
// same empty text as a truck without a number, and that one is bound as a
// text when the trucks are put in order (a null one would sort last on a
// server, not first).
class Texts {
public:
    qint32 of(QStringView text)
    {
        if (m_lastAt >= 0 && text == m_texts.at(m_lastAt))
            return m_lastAt;
        auto it = m_at.find(text);
        if (it == m_at.end()) {
            m_texts << (text.isEmpty() ? QStringLiteral("") : text.toString());
            it = m_at.emplace(m_texts.back(), qint32(m_texts.size() - 1)).first;
        }
        return m_lastAt = it->second;
    }
    const QString& at(qint32 i) const { return m_texts.at(i); }
    qsizetype size() const { return m_texts.size(); }

private:
    // Found by a text's characters wherever they lie (a row's text read
    // without a copy of its own).
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept { return qHash(s); }
    };
    struct Same {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    QStringList m_texts;
    std::unordered_map<QString, qint32, Hash, Same> m_at;
    qint32 m_lastAt = -1;
};

// The text of a row's column: its characters where they are held, else the
// value made a text in `spare`.
QStringView textAt(const Connection::HeldValues& q, int i, QString& spare)
{
    if (q.isText(i))
        return q.text(i);
    spare = q.value(i).toString();
    return spare;
}

// The masters' names by code, each among the texts kept, read once: a trip
// finds its material's and quarry's name by the code alone. A null code, or
// one the master lacks, names nothing, as a join gives no name; a code the
// master holds twice is named by the first of its rows read.
bool readNames(Connection& cn, const QString& sql, Texts& texts, ByCode* names)
{
    return cn.forEachRow(sql, {}, [&](const QSqlQuery& q) {
        const QVariant code = q.value(0);
        if (!code.isNull() && names->find(code.toLongLong()) < 0)
            names->put(code.toLongLong(), texts.of(q.value(1).toString()));
        return true;
    });
}

// A trip as it is held until its party's turn: small, its texts by their
// place among the texts kept. Its slip number is kept in the trip when it
// is a few Latin-1 characters (as slip numbers are), else in one block of
// characters: a party's trips are written in their order, and that block,
// filled in the order read, would be read all over. Every field is
// written as the trip is read.
struct Trip {
    static constexpr int kSlipHere = 8;
    qint64 id;
    qint64 qty, rate, amount; // Decimal raws
    qint32 day;               // Julian day
    qint32 truck, place, material, quarry;
    char ratePer;  // 'B' brass, 'T' ton, 0 anything else
    bool slipHere; // the slip in `slip.here`, not in the block
    quint16 slipLength;
    union {
        char here[kSlipHere]; // Latin-1
        quint32 at;           // in the block
    } slip;
};

// A party's trips as read, in blocks that stay where they are as more come
// (a growing vector copies every trip again at each growth, in fresh pages
// each time), each block twice the one before up to a thousand trips; let
// go once the party's rows are made.
class HeldTrips {
public:
    Trip& add()
    {
        if (m_blocks.empty() || m_blocks.back().used == m_blocks.back().size) {
            const size_t size = m_blocks.empty() ? 16 : std::min<size_t>(m_blocks.back().size * 2, 1024);
            m_blocks.push_back({std::make_unique_for_overwrite<Trip[]>(size), size, 0});
        }
        Block& b = m_blocks.back();
        ++m_count;
        return b.trips[b.used++];
    }
    size_t count() const { return m_count; }
    template <class Each> void forEach(Each each) const
    {
        for (const Block& b : m_blocks)
            for (size_t i = 0; i < b.used; ++i)
                each(b.trips[i]);
    }
    void clear()
    {
        std::vector<Block>().swap(m_blocks);
        m_count = 0;
    }

private:
    struct Block {
        std::unique_ptr<Trip[]> trips;
        size_t size = 0, used = 0;
    };
    std::vector<Block> m_blocks;
    size_t m_count = 0;
};

// The trip's day from the driver's date (a server's date, a file's text),
// a text read once while it repeats: a period's trips come day by day.
class TripDays {
public:
    qint32 of(const Connection::HeldValues& q, int i)
    {
        if (!q.isText(i))
            return qint32(DateFromDb(q.value(i)).toJulianDay());
        const QStringView text = q.text(i);
        if (!m_known || text != m_text) {
            m_text = text.toString();
            m_known = true;
            m_day = qint32(DateFromDb(QVariant(m_text)).toJulianDay());
        }
        return m_day;
    }

private:
    QString m_text;
    bool m_known = false;
    qint32 m_day = 0;
};

// The Trunk No's order: the texts in the one order of texts of both engines
// (Dialect::textOrder), each once.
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
            QStringLiteral("SELECT column1 FROM (VALUES %1) AS v ORDER BY %2")
                .arg(QStringList(trucks.size(), QStringLiteral("(CAST(? AS VARCHAR(50)))")).join(QStringLiteral(", ")),
                     cn.dialect().textOrder(QStringLiteral("column1"))),
            values, take);
    }
    return cn.forEachRow(
        QStringLiteral("SELECT t FROM (SELECT DISTINCT COALESCE(trno, '') AS t FROM Carting WHERE date "
                       "BETWEEN ? AND ?) v ORDER BY %1")
            .arg(cn.dialect().textOrder(QStringLiteral("v.t"))),
        {DateToDb(run.from), DateToDb(run.to)}, take);
}

// A party's trip in its order: by the truck's rank (when by truck), the
// day, then the entry.
struct TripOrder {
    quint64 major = 0; // the truck's rank, then the day
    qint64 id = 0;
    const Trip* trip = nullptr;
    bool operator<(const TripOrder& o) const { return major != o.major ? major < o.major : id < o.id; }
};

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
        HeldTrips trips;
    };
    std::vector<Party> parties;
    ByCode partyAt;
    if (!cn.forEachRow(QStringLiteral("SELECT pcode, pname FROM pmast WHERE pcode IN (%1) ORDER BY %2, pcode")
                           .arg(marks, cn.dialect().textOrder(QStringLiteral("pname"))),
                       codes, [&](const QSqlQuery& q) {
                           const qint64 code = q.value(0).toLongLong();
                           if (partyAt.find(code) < 0) {
                               partyAt.put(code, qint32(parties.size()));
                               parties.push_back({code, q.value(1).toString(), {}});
                           }
                           return true;
                       }))
        return failed();
    // The texts the rows show, kept by the table for as long as it hands
    // rows over (the rows refer to them, Cell::kept).
    struct Kept {
        Texts texts;
        QString slips;
        std::vector<QString> truckCut, placeCut, materialCut;
    };
    const auto kept = std::make_shared<Kept>();
    out.keep(kept);
    Texts& texts = kept->texts;
    const qint32 noName = texts.of(QString());
    ByCode materials, quarries;
    if (!readNames(cn, QStringLiteral("SELECT icode, iname FROM imast"), texts, &materials)
        || !readNames(cn, QStringLiteral("SELECT mcode, mname FROM mmast"), texts, &quarries))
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
    // The party-wise statement shows the first characters of the texts
    // only: a slip is kept as far as it shows.
    const qsizetype slipShown = run.byTruck ? 0xffff : 6;
    QString& slips = kept->slips;
    // The rows are taken apart by a thread of their own while the next are
    // read: the trips, texts and days below are that thread's until the read
    // is done.
    TripDays days;
    QString spare;
    if (!cn.forEachRowBeside(trips.sql, trips.values, [&](const Connection::HeldValues& q) {
            const qint32 party = partyAt.find(q.value(1).toLongLong());
            const QVariant material = q.value(2);
            // A trip of a material the masters lack is left out, as a join leaves it.
            const qint32 materialName = material.isNull() ? -1 : materials.find(material.toLongLong());
            if (party < 0 || materialName < 0)
                return true;
            Trip& t = parties[size_t(party)].trips.add();
            t.id = q.value(0).toLongLong();
            t.material = materialName;
            const QVariant quarry = q.value(3);
            const qint32 quarryName = quarry.isNull() ? -1 : quarries.find(quarry.toLongLong());
            t.quarry = quarryName < 0 ? noName : quarryName;
            t.day = days.of(q, 4);
            t.truck = texts.of(textAt(q, 5, spare));
            const QStringView slip = textAt(q, 6, spare);
            const QStringView kept = slip.first(std::min(slip.size(), slipShown));
            t.slipLength = quint16(kept.size());
            t.slipHere = kept.size() <= Trip::kSlipHere
                         && std::all_of(kept.begin(), kept.end(), [](QChar c) { return c.unicode() <= 0xff; });
            if (t.slipHere) {
                for (qsizetype i = 0; i < kept.size(); ++i)
                    t.slip.here[i] = char(kept[i].unicode());
            } else {
                t.slip.at = quint32(slips.size());
                slips.append(kept);
            }
            t.place = texts.of(textAt(q, 7, spare));
            const QStringView ratePer = textAt(q, 8, spare);
            t.ratePer = ratePer == QLatin1String("B") ? 'B' : ratePer == QLatin1String("T") ? 'T' : 0;
            t.qty = Decimal::fromVariant(q.value(9)).raw();
            t.rate = Decimal::fromVariant(q.value(10)).raw();
            t.amount = Decimal::fromVariant(q.value(11)).raw();
            return true;
        }))
        return failed();

    // Each party's trips by truck (in the database's order of the texts),
    // then date and entry; or by date and entry.
    std::vector<int> rankOf(size_t(texts.size()), 0);
    if (run.byTruck) {
        QStringList trucks;
        std::vector<bool> seen(size_t(texts.size()), false);
        for (const Party& p : parties)
            p.trips.forEach([&](const Trip& t) {
                if (!seen[size_t(t.truck)]) {
                    seen[size_t(t.truck)] = true;
                    trucks << texts.at(t.truck);
                }
            });
        QHash<QString, int> truckRank;
        if (!trucks.isEmpty() && !orderOfTrucks(cn, run, trucks, &truckRank))
            return failed();
        for (qsizetype i = 0; i < texts.size(); ++i)
            rankOf[size_t(i)] = truckRank.value(texts.at(qint32(i)), 0);
    }
    // The texts as the party-wise statement cuts them, each cut once.
    std::vector<QString>& truckCut = kept->truckCut;
    std::vector<QString>& placeCut = kept->placeCut;
    std::vector<QString>& materialCut = kept->materialCut;
    if (!run.byTruck) {
        truckCut.reserve(size_t(texts.size()));
        placeCut.reserve(size_t(texts.size()));
        materialCut.reserve(size_t(texts.size()));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString& text = texts.at(qint32(i));
            truckCut.push_back(text.left(8));
            placeCut.push_back(text.left(10));
            materialCut.push_back(text.left(15));
        }
    }
    const auto shown = [&](const std::vector<QString>& cut, qint32 text) -> const QString& {
        return run.byTruck ? texts.at(text) : cut[size_t(text)];
    };

    const QColor red = colours::red(), blue = colours::blue();
    bool anyParty = false;
    std::vector<TripOrder> order;
    for (Party& p : parties) {
        if (p.trips.count() == 0)
            continue;
        order.clear();
        order.reserve(p.trips.count());
        p.trips.forEach([&](const Trip& t) {
            // The day's sign flipped: a day before the calendar's start stays before.
            const quint64 day = quint64(quint32(t.day) ^ 0x80000000u);
            const quint64 truck = run.byTruck ? quint64(quint32(rankOf[size_t(t.truck)])) : 0;
            order.push_back({truck << 32 | day, t.id, &t});
        });
        if (!std::is_sorted(order.begin(), order.end()))
            std::sort(order.begin(), order.end());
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
        for (const TripOrder& o : order) {
            const Trip& t = *o.trip;
            if (run.byTruck && (!anyTruck || t.truck != truck)) {
                closeTruck();
                anyTruck = true;
                truck = t.truck;
                truckSums = {};
                headingRow(out, blue, 4).cells[TQuarry] = Cell::of(QStringLiteral("Trunk No : ") + texts.at(t.truck));
            }
            const char ratePer = t.ratePer;
            const Decimal qty = Decimal::fromRaw(t.qty), amount = Decimal::fromRaw(t.amount);
            TripSums& group = run.byTruck ? truckSums : partySums;
            group.add(ratePer, qty, amount);
            if (run.byTruck)
                partySums.add(ratePer, qty, amount);
            ReportRow& r = out.detail(t.id);
            r.cells[TNo] = Cell::counter(group.trips); // as "###0" writes a count from 1
            r.cells[TDate] = Cell::date(QDate::fromJulianDay(t.day));
            r.cells[TQuarry] = Cell::kept(run.byTruck ? texts.at(t.quarry) : truckCut[size_t(t.truck)]);
            r.cells[TPlace] = Cell::kept(shown(placeCut, t.place));
            r.cells[TMaterial] = Cell::kept(shown(materialCut, t.material));
            r.cells[TSlip] = t.slipHere ? Cell::latin1(t.slip.here, t.slipLength)
                                        : Cell::kept(QString::fromRawData(slips.constData() + t.slip.at, t.slipLength));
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
        p.trips.clear(); // handed back as the rows go to the grid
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
QString partiesAndPlaces(const Dialect& d)
{
    return QStringLiteral(
               "WITH RECURSIVE s(k, p) AS (SELECT (SELECT MIN(c.pcode) FROM Carting c) - 1, CAST(NULL AS TEXT) "
               "UNION ALL SELECT CASE WHEN s.p IS NULL THEN (SELECT MIN(c.pcode) FROM Carting c WHERE c.pcode > s.k) "
               "ELSE s.k END, CASE WHEN s.p IS NULL THEN (SELECT MIN(c.place) FROM Carting c WHERE c.pcode = "
               "(SELECT MIN(x.pcode) FROM Carting x WHERE x.pcode > s.k)) "
               "ELSE (SELECT MIN(c.place) FROM Carting c WHERE c.pcode = s.k AND c.place > s.p) END "
               "FROM s WHERE s.k IS NOT NULL) "
               "SELECT a.pname, s.p AS place, s.k AS pcode FROM s JOIN pmast a ON a.pcode = s.k "
               "WHERE CASE WHEN s.p IS NULL THEN (SELECT MIN(c.date) FROM Carting c WHERE c.pcode = s.k AND c.place IS "
               "NULL "
               "AND c.date >= ?) ELSE (SELECT MIN(c.date) FROM Carting c WHERE c.pcode = s.k AND c.place = s.p "
               "AND c.date >= ?) END <= ? ORDER BY %1, s.p IS NULL, %2, s.k")
        .arg(d.textOrder(QStringLiteral("a.pname")), d.textOrder(QStringLiteral("s.p")));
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
    ControlDef parties = tickList(
        QStringLiteral("chkParty"), QStringLiteral("Select Party"), QStringLiteral("grdParty"),
        QStringLiteral("Party Name"), 2760, QStringLiteral("pcode"), [](const FillScope& s) {
            return SqlCond(partiesAndPlaces(s.dialect()), {DateToDb(s.from), DateToDb(s.from), DateToDb(s.to)});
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
