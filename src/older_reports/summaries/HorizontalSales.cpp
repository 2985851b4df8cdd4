/*
 * Builds a grid with one row per trip and one column per material short name, for a period and
 * optionally one party. Three reads come in turn: the short names that become columns, the
 * material and party masters, then the pass rows. Each pass row either joins a trip already held
 * in horizontal::Trips or starts a new one, and its quantity is added to the column totals at the
 * same moment. Only when the whole read is done are the trips drained into the grid, because a
 * late part may still change an early trip.
 */
#include "HorizontalSales.h"

#include "HorizontalTrips.h"
#include "OlderSummaryParts.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"

#include <QSqlQuery>
#include <vector>

namespace reports {

namespace {

// The number of fixed columns in horizontalSalesDef, from "Sr.No" to "Party Name". Material c
// stands in cell 5 + c, so a fixed column added or taken away there must change this too.
constexpr int kFirstMaterial = 5;

// The material columns: one per short name, in the order of the lowest
// order number carrying it.
bool horizontalColumns(Connection& cn, const SqlCond& where, bool everyMaterial,
                       QStringList* names, QString* error)
{
    // Null and empty short names fall into one group, so they share one column. Unless
    // everyMaterial is set, a material counts here only through rows with a pass number written.
    const QString sql =
        QStringLiteral("SELECT COALESCE(i.SIname, ''), MIN(i.OrderNo) FROM royal r "
                       "JOIN imast i ON i.icode = r.Icode WHERE ")
        + where.sql + (everyMaterial ? QString() : QStringLiteral(" AND COALESCE(r.rpno, '') <> ''"))
        + QStringLiteral(" GROUP BY COALESCE(i.SIname, '') ORDER BY MIN(i.OrderNo)%1, %2")
              .arg(cn.dialect().nullsFirst(), cn.dialect().textOrder(QStringLiteral("COALESCE(i.SIname, '')")));
    // Columns are appended in the order read, and that position is the column number used from
    // here on. The right side of the || runs only when the read did not succeed.
    return cn.forEachRow(sql, where.values, [names](const QSqlQuery& q) {
        names->append(q.value(0).toString());
        return true;
    }) || oldersum::readFailed(cn, error);
}

} // namespace

// "101/2" gives "101", and so does "101/2/3", as the first slash decides. A number without a slash
// gives a null string, and the caller tells the two cases apart by isNull, so that null must be
// kept.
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
    // A key of 0 adds no condition, so the rows of every party are taken.
    if (const qint64 party = run.key(QStringLiteral("cmbParty")))
        where = where && SqlCond(QStringLiteral("r.Pcode = ?"), {party});

    QStringList names;
    if (!horizontalColumns(cn, where, uplak, &names, error))
        return false;
    QHash<QString, int> columnOf;
    for (int i = 0; i < names.size(); ++i)
        columnOf.insert(names[i], i);
    const int materials = int(names.size());
    // The rows carry their material's and party's codes; the column and the
    // name are looked up here, from the masters, not read with every row. A
    // material the master lacks takes the column of the empty short name.
    QHash<qint64, int> columnOfMaterial;
    // Is -1 when no column has the empty short name. A row whose material has no column still
    // makes its trip, but fills no material cell and adds to no total.
    const int unknownMaterial = columnOf.value(QString(), -1);
    QHash<qint64, QString> partyNames;
    const bool masters =
        cn.forEachRow(QStringLiteral("SELECT icode, COALESCE(SIname, '') FROM imast"), {},
                      [&](const QSqlQuery& q) {
                          // Materials of the master that have no column in this period are entered
                          // as -1, which tells them apart from codes the master does not hold at
                          // all.
                          columnOfMaterial.insert(q.value(0).toLongLong(), columnOf.value(q.value(1).toString(), -1));
                          return true;
                      })
        && cn.forEachRow(QStringLiteral("SELECT pcode, pname FROM pmast"), {}, [&](const QSqlQuery& q) {
               partyNames.insert(q.value(0).toLongLong(), q.value(1).toString());
               return true;
           });
    if (!masters)
        return oldersum::readFailed(cn, error);

    // Trips by date (with the whole quantity: by pass number), then as entered.
    const QString order = uplak ? cn.dialect().numCast(QStringLiteral("r.rpno")) + QStringLiteral(", r.Date, r.Id")
                                : QStringLiteral("r.Date, r.Id");
    // r.Qty goes last so that the places of the other seven values are the same with and without
    // it; the reader below takes the values by position.
    const QString sql = QStringLiteral("SELECT r.Id, r.Pcode, r.Date, r.TrNo, r.rpno, r.Icode, r.tqty")
                        + (uplak ? QStringLiteral(", r.Qty") : QString())
                        + QStringLiteral(" FROM royal r JOIN pmast p ON p.pcode = r.Pcode WHERE ")
                        // The plant test written plainly: PostgreSQL takes
                        // COALESCE(p.Plant, 0) = 0 for one party in 200 and
                        // probes the period's rows once per party.
                        + where.sql + QStringLiteral(" AND (p.Plant = 0 OR p.Plant IS NULL) ORDER BY ") + order;
    // The trips hold each day as a distance from this first day, so it must be the start of the
    // period being read.
    horizontal::Trips trips(run.from);
    std::vector<Decimal> totals(static_cast<size_t>(materials), Decimal());
    DateRun day;
    const bool read = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        Decimal quantity = Decimal::fromVariant(q.value(6));
        if (uplak) {
            const Decimal whole = Decimal::fromVariant(q.value(7));
            // The whole quantity replaces tqty only when it is above zero: with tqty 12 and Qty 15
            // the row counts 15, with Qty 0 it stays 12.
            if (whole > Decimal())
                quantity = whole;
        }
        // A row without quantity is dropped before its pass is looked up, so it neither gets a
        // trip nor ties its pass number to one.
        if (quantity.isZero())
            return true;
        const QString rpno = q.value(4).toString().trimmed();
        const auto col = columnOfMaterial.constFind(q.value(5).toLongLong());
        const int material = col == columnOfMaterial.cend() ? unknownMaterial : *col;
        // Added before the row is matched to a trip, so rows that join an earlier trip are in the
        // column total as well.
        if (material >= 0)
            totals[size_t(material)] += quantity;
        const QString key = splitPassKey(rpno);
        const QString pass = key.isNull() ? rpno : key;
        // A part of a pass, or the pass of a row a part started: one trip.
        // A pass met again without a part between is a trip of its own.
        if (!pass.isEmpty()) {
            // trips.size() is the place the next add will give out. The pass is tied to that place
            // before the trip exists, so whenever isNew is true the code must go on to trips.add
            // below.
            const auto [at, isNew] = trips.tripFor(pass, trips.size());
            // Take the rows "101/1" with 5, "101" with 3, "101" with 2 and "101/2" with 4. The
            // first starts a trip and marks it; the second joins it and clears the mark; the third
            // finds no mark and becomes a trip of its own; the fourth, being a part, joins the
            // first trip again, which ends at 12.
            if (!isNew && (!key.isNull() || trips.startedBySplit(at))) {
                if (key.isNull()) // the pass itself, after one of its parts: the trip already counted
                    trips.setStartedBySplit(at, false);
                if (material >= 0)
                    trips.put(at, material, quantity);
                return true;
            }
        }
        day.read(q.value(2));
        const qint64 pcode = q.value(1).toLongLong();
        const qint32 at =
            trips.add(q.value(0).toLongLong(), day.date(), pcode, partyNames.value(pcode), q.value(3).toString(), pass);
        // The mark lets the pass's own row, if it comes later, join this trip once instead of
        // starting another.
        if (!key.isNull())
            trips.setStartedBySplit(at, true);
        if (material >= 0)
            trips.put(at, material, quantity);
        // Counts trips, not rows: a row that joined an earlier trip has returned before this.
        if (run.progress && trips.size() % 4096 == 0)
            run.progressAt(day.date());
        return true;
    });
    if (!read)
        return oldersum::readFailed(cn, error);
    // Taken now because drain sets the size back to 0, and the total row needs the count
    // afterwards.
    const qint64 tripCount = trips.size();

    QList<Column> cols = horizontalSalesDef().columns;
    for (const QString& n : std::as_const(names))
        cols.append({n, 850, 6});
    if (rowTotal)
        cols.append({QStringLiteral("Total"), 850, 6});
    // Set before the empty case returns, so a period without trips still shows its headings.
    out.setMadeColumns(cols);
    if (tripCount == 0)
        return true;
    // The cell after the last material: with 3 materials it is 8. The cell exists only when the
    // row total was asked for, so each use is guarded by rowTotal.
    const size_t totalCol = size_t(kFirstMaterial + materials);
    // The rows go to the grid as the trips are let go, so that the trips
    // and the grid's rows are never both held whole.
    trips.forgetPasses();
    qint64 number = 0;
    // The trip is let go with its block after this call, so everything the grid needs is written
    // into the cells here and no reference to it is kept.
    trips.drain([&](qint32 at, const horizontal::Trip& t) {
        ReportRow& r = out.detail(t.id);
        r.cells[0] = Cell::counter(++number);
        r.cells[1] = Cell::date(trips.day(t));
        r.cells[2] = Cell::of(trips.pass(t));
        r.cells[3] = Cell::of(trips.truck(t));
        r.cells[4] = Cell::of(trips.party(t));
        Decimal sum;
        // A trip can carry several materials when the parts of its pass differ, so the row total
        // is summed over all of them.
        trips.eachMaterial(at, t, [&](int c, const Decimal& v) {
            r.cells[size_t(kFirstMaterial + c)] = Cell::tons(v);
            sum += v;
        });
        if (rowTotal)
            r.cells[totalCol] = Cell::tons(sum);
    });
    ReportRow& total = out.total(0, Format(tripCount, u"####") + QStringLiteral("  Trips"), colours::red(), false);
    total.cells[2] = Cell::of(QStringLiteral("Total : "));
    Decimal all;
    for (int c = 0; c < materials; ++c) {
        const Decimal v = totals[size_t(c)];
        // A column's total is shown only above zero, while the overall sum takes it whatever its
        // sign.
        if (v > Decimal())
            total.cells[size_t(kFirstMaterial + c)] = Cell::tons(v);
        all += v;
    }
    if (rowTotal)
        total.cells[totalCol] = Cell::tons(all);
    // The last index is taken from the column list itself, so the box takes in the "Total" column
    // when there is one.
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
    FilterDef party{
        QStringLiteral("cmbParty"), QStringLiteral("Which Party "), {}, oldersum::partyKey(), [](const FillScope& f) {
            // Offers only parties with rows in the chosen period, so the list depends on both
            // dates.
            return SqlCond(QStringLiteral("SELECT a.pname, c.Pcode AS pcode FROM royal c JOIN pmast a ON "
                                          "a.pcode = c.Pcode WHERE c.Date BETWEEN ? AND ? GROUP BY a.pname, "
                                          "c.Pcode ORDER BY %1, c.Pcode")
                               .arg(f.dialect().textOrder(QStringLiteral("a.pname"))),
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
    // Its columns are the period's materials: no saved column design heads them.
    s.designOnDetail = false;
    s.entriesFilter = QStringLiteral("cmbParty");
    s.headings = [](const ReportRun& run) { return Headings{QStringLiteral("Sales Statement from ") + run.periodText(), {}}; };
    // An empty box passes, as it means every party. A text that chose no party is stopped here,
    // before anything is read.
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
