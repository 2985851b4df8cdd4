#include "HorizontalSales.h"

#include "OlderSummaryParts.h"

#include "Connection.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"

#include <QSqlQuery>
#include <vector>

namespace reports {

namespace {

constexpr int kFirstMaterial = 5;

struct Trip {
    qint64 id = 0;
    qint64 number = 0; // 0: a row started by a later part of its pass
    QDate date;
    QString pass, truck, party;
    std::vector<std::pair<int, Decimal>> cells; // material column (from 0), quantity
    bool startedBySplit = false;

    void put(int col, const Decimal& v)
    {
        for (auto& [c, q] : cells)
            if (c == col) {
                q += v;
                return;
            }
        cells.emplace_back(col, v);
    }
};

// The material columns: one per short name, in the order of the lowest
// order number carrying it.
bool horizontalColumns(Connection& cn, const ReportRun& run, const SqlCond& where, bool everyMaterial,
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
    if (!horizontalColumns(cn, run, where, uplak, &names, error))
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
                        + where.sql + QStringLiteral(" AND COALESCE(p.Plant, 0) = 0 ORDER BY ") + order;
    std::vector<Trip> trips;
    QHash<QString, qsizetype> byPass; // pass number -> its trip
    QHash<int, QString> partyNames;   // one text per party
    std::vector<Decimal> totals(static_cast<size_t>(materials), Decimal());
    qint64 tripCount = 0;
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
            const auto at = byPass.constFind(pass);
            if (at != byPass.cend() && (!key.isNull() || trips[size_t(*at)].startedBySplit)) {
                Trip& t = trips[size_t(*at)];
                if (key.isNull()) // the pass itself, after one of its parts: the trip already counted
                    t.startedBySplit = false;
                if (material >= 0)
                    t.put(material, quantity);
                return true;
            }
        }
        Trip t;
        t.id = q.value(0).toLongLong();
        t.number = ++tripCount;
        t.date = DateFromDb(q.value(2));
        t.pass = pass;
        t.truck = q.value(3).toString();
        const int pcode = q.value(8).toInt();
        auto name = partyNames.constFind(pcode);
        if (name == partyNames.cend())
            name = partyNames.insert(pcode, q.value(1).toString());
        t.party = *name;
        t.startedBySplit = !key.isNull();
        if (material >= 0)
            t.put(material, quantity);
        if (!pass.isEmpty() && !byPass.contains(pass))
            byPass.insert(pass, qsizetype(trips.size()));
        trips.push_back(std::move(t));
        if (run.progress && trips.size() % 4096 == 0)
            run.progressAt(trips.back().date);
        return true;
    });
    if (!read)
        return oldersum::readFailed(cn, error);

    QList<Column> cols = horizontalSalesDef().columns;
    for (const QString& n : std::as_const(names))
        cols.append({n, 850, 6});
    if (rowTotal)
        cols.append({QStringLiteral("Total"), 850, 6});
    out.setMadeColumns(cols);
    if (trips.empty())
        return true;
    const size_t totalCol = size_t(kFirstMaterial + materials);
    for (const Trip& t : trips) {
        ReportRow& r = out.detail(t.id);
        r.cells[0] = Cell::counter(t.number);
        r.cells[1] = Cell::date(t.date);
        r.cells[2] = Cell::of(t.pass);
        r.cells[3] = Cell::of(t.truck);
        r.cells[4] = Cell::of(t.party);
        Decimal sum;
        for (const auto& [c, v] : t.cells) {
            r.cells[size_t(kFirstMaterial + c)] = Cell::tons(v);
            sum += v;
        }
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
