#include "HorizontalSales.h"

#include "OlderSummaryParts.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <deque>
#include <optional>
#include <vector>

namespace reports {

namespace {

constexpr int kFirstMaterial = 5;

// A trip as the year's rows make it, held small: a year holds a million of
// them until its last part has come. Texts are kept once (party, truck) or
// in one block (pass numbers); a trip of more than one material keeps the
// others in a list beside.
struct Trip {
    qint64 id = 0;
    qint64 quantity = 0;   // of its first material (a Decimal's raw value)
    qint32 day = 0;        // Julian day
    qint32 party = 0;      // index of its party's name
    qint32 truck = 0;      // index of its truck's number
    qint32 passAt = 0;     // where its pass number begins in the block
    qint32 more = -1;      // its next material in the list beside
    quint8 passLength = 0;
    qint8 material = -1;   // its first material column (from 0); -1 none yet
    bool startedBySplit = false;
};

struct MoreMaterial {
    qint64 quantity = 0;
    qint32 next = -1;
    qint8 material = 0;
};

class Trips {
public:
    // A deque: a year of trips grows without being copied at each growth.
    std::deque<Trip> trips;

    void put(Trip& t, int material, const Decimal& v)
    {
        if (t.material < 0 || t.material == material) {
            t.material = qint8(material);
            t.quantity += v.raw();
            return;
        }
        qint32* link = &t.more;
        while (*link >= 0) {
            MoreMaterial& m = m_more[size_t(*link)];
            if (m.material == material) {
                m.quantity += v.raw();
                return;
            }
            link = &m.next;
        }
        *link = qint32(m_more.size());
        m_more.push_back({v.raw(), -1, qint8(material)});
    }
    // Each material of the trip with its quantity.
    template <class F> void eachMaterial(const Trip& t, F f) const
    {
        if (t.material >= 0)
            f(int(t.material), Decimal::fromRaw(t.quantity));
        for (qint32 at = t.more; at >= 0; at = m_more[size_t(at)].next)
            f(int(m_more[size_t(at)].material), Decimal::fromRaw(m_more[size_t(at)].quantity));
    }

    // A truck number kept once: its index.
    qint32 truck(const QString& text)
    {
        const auto at = m_truckIndex.constFind(text);
        if (at != m_truckIndex.cend())
            return *at;
        trucks.append(text);
        return *m_truckIndex.insert(text, qint32(trucks.size() - 1));
    }
    QStringList trucks;
    // The parties' names, one each, by their code.
    QHash<int, qint32> partyByCode;
    QStringList parties;

    void setPass(Trip& t, const QString& pass)
    {
        const QByteArray bytes = pass.toUtf8().left(255);
        t.passAt = qint32(m_passes.size());
        t.passLength = quint8(bytes.size());
        m_passes.append(bytes);
    }
    QString pass(const Trip& t) const { return QString::fromUtf8(m_passes.constData() + t.passAt, t.passLength); }

    // The trip of a pass number: a number written plainly is held as a
    // number, any other text as itself.
    std::optional<qint32> tripOf(const QString& pass) const
    {
        qint64 n = 0;
        if (plainNumber(pass, &n)) {
            const auto at = m_byNumber.constFind(n);
            return at == m_byNumber.cend() ? std::nullopt : std::optional<qint32>(*at);
        }
        const auto at = m_byText.constFind(pass);
        return at == m_byText.cend() ? std::nullopt : std::optional<qint32>(*at);
    }
    // The look-ups of the passes, once every row is read.
    void forgetPasses()
    {
        m_byNumber = {};
        m_byText = {};
        m_truckIndex = {};
    }
    void setTripOf(const QString& pass, qint32 trip)
    {
        qint64 n = 0;
        if (plainNumber(pass, &n))
            m_byNumber.insert(n, trip);
        else
            m_byText.insert(pass, trip);
    }

private:
    static bool plainNumber(const QString& pass, qint64* n)
    {
        if (pass.isEmpty() || pass.size() > 18 || pass.at(0) == QLatin1Char('0'))
            return false;
        for (const QChar c : pass)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        *n = pass.toLongLong();
        return true;
    }
    std::vector<MoreMaterial> m_more;
    QHash<QString, qint32> m_truckIndex;
    QByteArray m_passes;
    QHash<qint64, qint32> m_byNumber;
    QHash<QString, qint32> m_byText;
};

// The material columns: one per short name, in the order of the lowest
// order number carrying it.
bool horizontalColumns(Connection& cn, const SqlCond& where, bool everyMaterial,
                       QStringList* names, QString* error)
{
    const QString sql = QStringLiteral("SELECT COALESCE(i.SIname, ''), MIN(i.OrderNo) FROM royal r "
                                       "JOIN imast i ON i.icode = r.Icode WHERE ")
                        + where.sql + (everyMaterial ? QString() : QStringLiteral(" AND COALESCE(r.rpno, '') <> ''"))
                        + QStringLiteral(" GROUP BY COALESCE(i.SIname, '') ORDER BY MIN(i.OrderNo), COALESCE(i.SIname, '')");
    return cn.forEachRow(sql, where.values, [names](const QSqlQuery& q) {
        names->append(q.value(0).toString());
        return true;
    }) || oldersum::readFailed(cn, error);
}

} // namespace

QString splitPassKey(const QString& rpno)
{
    const qsizetype at = rpno.indexOf(QLatin1Char('/'));
    return at < 0 ? QString() : rpno.left(at);
}

bool buildHorizontalSales(const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    const bool uplak = run.flag(QStringLiteral("chkUplak"));
    const bool rowTotal = run.flag(QStringLiteral("chkRowTotal"));
    SqlCond where = oldersum::periodOf(run, QStringLiteral("r"));
    if (const qint64 party = run.key(QStringLiteral("cmbParty")))
        where = where && SqlCond(QStringLiteral("r.Pcode = ?"), {party});

    QStringList names;
    if (!horizontalColumns(cn, where, uplak, &names, error))
        return false;
    QHash<QString, int> columnOf;
    for (int i = 0; i < names.size(); ++i)
        columnOf.insert(names[i], i);
    const int materials = int(names.size());

    // Trips by date (with the whole quantity: by pass number), then as entered.
    const QString order = uplak ? cn.dialect().numCast(QStringLiteral("r.rpno")) + QStringLiteral(", r.Date, r.Id")
                                : QStringLiteral("r.Date, r.Id");
    const QString sql = QStringLiteral("SELECT r.Id, p.pname, r.Date, r.TrNo, r.rpno, r.Qty, r.tqty, i.SIname, r.Pcode "
                                       "FROM (royal r JOIN pmast p ON p.pcode = r.Pcode) "
                                       "LEFT JOIN imast i ON i.icode = r.Icode WHERE ")
                        // The plant test written plainly: PostgreSQL takes
                        // COALESCE(p.Plant, 0) = 0 for one party in 200 and
                        // probes the period's rows once per party.
                        + where.sql + QStringLiteral(" AND (p.Plant = 0 OR p.Plant IS NULL) ORDER BY ") + order;
    Trips held;
    std::deque<Trip>& trips = held.trips;
    std::vector<Decimal> totals(static_cast<size_t>(materials), Decimal());
    const bool read = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        Decimal quantity = Decimal::fromVariant(q.value(6));
        if (uplak) {
            const Decimal whole = Decimal::fromVariant(q.value(5));
            if (whole > Decimal())
                quantity = whole;
        }
        if (quantity.isZero())
            return true;
        const QString rpno = q.value(4).toString().trimmed();
        const auto col = columnOf.constFind(q.value(7).toString());
        const int material = col == columnOf.cend() ? -1 : *col;
        if (material >= 0)
            totals[size_t(material)] += quantity;
        const QString key = splitPassKey(rpno);
        const QString pass = key.isNull() ? rpno : key;
        // A part of a pass, or the pass of a row a part started: one trip.
        if (!pass.isEmpty()) {
            const std::optional<qint32> at = held.tripOf(pass);
            if (at && (!key.isNull() || trips[size_t(*at)].startedBySplit)) {
                Trip& t = trips[size_t(*at)];
                if (key.isNull()) // the pass itself, after one of its parts: the trip already counted
                    t.startedBySplit = false;
                if (material >= 0)
                    held.put(t, material, quantity);
                return true;
            }
        }
        Trip t;
        t.id = q.value(0).toLongLong();
        const QDate day = DateFromDb(q.value(2));
        t.day = qint32(day.toJulianDay());
        held.setPass(t, pass);
        t.truck = held.truck(q.value(3).toString());
        const int pcode = q.value(8).toInt();
        auto party = held.partyByCode.constFind(pcode);
        if (party == held.partyByCode.cend()) {
            held.parties.append(q.value(1).toString());
            party = held.partyByCode.insert(pcode, qint32(held.parties.size() - 1));
        }
        t.party = *party;
        t.startedBySplit = !key.isNull();
        if (material >= 0)
            held.put(t, material, quantity);
        if (!pass.isEmpty() && !held.tripOf(pass))
            held.setTripOf(pass, qint32(trips.size()));
        trips.push_back(t);
        if (run.progress && trips.size() % 4096 == 0)
            run.progressAt(day);
        return true;
    });
    if (!read)
        return oldersum::readFailed(cn, error);
    const qint64 tripCount = qint64(trips.size());

    QList<Column> cols = horizontalSalesDef().columns;
    for (const QString& n : std::as_const(names))
        cols.append({n, 850, 6});
    if (rowTotal)
        cols.append({QStringLiteral("Total"), 850, 6});
    out.setMadeColumns(cols);
    if (trips.empty())
        return true;
    const size_t totalCol = size_t(kFirstMaterial + materials);
    // The rows go to the grid as the trips are let go, so that the trips
    // and the grid's rows are never both held whole.
    held.forgetPasses();
    qint64 number = 0;
    for (; !trips.empty(); trips.pop_front()) {
        const Trip& t = trips.front();
        ReportRow& r = out.detail(t.id);
        r.cells[0] = Cell::counter(++number);
        r.cells[1] = Cell::date(QDate::fromJulianDay(t.day));
        r.cells[2] = Cell::of(held.pass(t));
        r.cells[3] = Cell::of(held.trucks.at(t.truck));
        r.cells[4] = Cell::of(held.parties.at(t.party));
        Decimal sum;
        held.eachMaterial(t, [&](int c, const Decimal& v) {
            r.cells[size_t(kFirstMaterial + c)] = Cell::tons(v);
            sum += v;
        });
        if (rowTotal)
            r.cells[totalCol] = Cell::tons(sum);
    }
    ReportRow& total = out.total(0, Format(tripCount, u"####") + QStringLiteral("  Trips"), colours::red(), false);
    total.cells[2] = Cell::of(QStringLiteral("Total : "));
    Decimal all;
    for (int c = 0; c < materials; ++c) {
        const Decimal v = totals[size_t(c)];
        if (v > Decimal())
            total.cells[size_t(kFirstMaterial + c)] = Cell::tons(v);
        all += v;
    }
    if (rowTotal)
        total.cells[totalCol] = Cell::tons(all);
    out.boxColumns(kFirstMaterial, int(cols.size()) - 1, QColor(0, 0, 0));
    return true;
}

ReportDescription horizontalSalesDef()
{
    ReportDescription s;
    s.key = QStringLiteral("rptSalesItemHori");
    s.caption = QStringLiteral("Sales Date & Item Wise  Horizontal Report");
    s.book = QStringLiteral("ROYL");
    s.columns = {{QStringLiteral("Sr.No"), 495, GridAlign::LeftCentre},
                 {QStringLiteral("Date"), 900, GridAlign::General},
                 {QStringLiteral("R.P. No"), 750, GridAlign::RightCentre},
                 {QStringLiteral("Truck No"), 795, GridAlign::LeftCentre},
                 {QStringLiteral("Party Name"), 2805, GridAlign::General}};
    FilterDef party{QStringLiteral("cmbParty"), QStringLiteral("Which Party "), {}, oldersum::partyKey(),
                     [](const FillScope& f) {
                         return SqlCond(QStringLiteral("SELECT DISTINCT a.pname, c.Pcode AS pcode FROM royal c "
                                                       "JOIN pmast a ON a.pcode = c.Pcode WHERE c.Date BETWEEN ? AND ? "
                                                       "ORDER BY a.pname"),
                                        {DateToDb(f.from), DateToDb(f.to)});
                     }};
    party.runsOnChoice = true;
    s.filters = {party};
    ControlDef uplak = checkBox(QStringLiteral("chkUplak"), QStringLiteral("Including Uplak"), false);
    uplak.supervisorOnly = true;
    ControlDef carting = checkBox(QStringLiteral("chkTrdCrting"), QStringLiteral("Including Only Carting Ton Also"), false);
    carting.businessType = QStringLiteral("B");
    s.controls = {checkBox(QStringLiteral("chkRowTotal"), QStringLiteral("Print Row Total "), false), uplak, carting};
    s.internetCheck = false;
    s.entriesFilter = QStringLiteral("cmbParty");
    s.headings = [](const ReportRun& run) { return Headings{QStringLiteral("Sales Statement from ") + run.periodText(), {}}; };
    s.refuse = [](const ReportRun& run) -> std::optional<ReportDescription::Refusal> {
        if (run.text(QStringLiteral("cmbParty")).isEmpty() || run.chose(QStringLiteral("cmbParty")))
            return std::nullopt;
        return ReportDescription::Refusal{QStringLiteral("Select valid party"), Ui::Icon::Exclamation,
                                          QStringLiteral("Validation"), QStringLiteral("cmbParty")};
    };
    s.build = buildHorizontalSales;
    return s;
}

} // namespace reports
