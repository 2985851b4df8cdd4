#include "SummaryReports.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "reports/framework/FilterLists.h"
#include "reports/framework/ReportBuilders.h"

#include <QSqlQuery>

namespace reports {

namespace {

const QString kInward = QStringLiteral("ROYL");
const QString kOutward = QStringLiteral("RCHL");

bool readFailed(const Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    return false;
}

QString dayKey(const QVariant& v) { return DateFromDb(v).toString(Qt::ISODate); }
QString dayText(const QVariant& v) { return FormatDate(DateFromDb(v)); }

// The tons a summary of challans sums: pass tons, differences or net tons.
enum class Tons { Pass, Diff, Net };

ControlDef tonsFrame()
{
    ControlDef s;
    s.kind = ControlDef::Kind::Options;
    s.name = QStringLiteral("fraDiff");
    s.choices = {{QStringLiteral("optRp"), QStringLiteral("R.P Ton")},
                 {QStringLiteral("optDif"), QStringLiteral("Diff.Ton")},
                 {QStringLiteral("optNet"), QStringLiteral("Net Ton")}};
    s.initial = 0;
    s.supervisorOnly = true;
    return s;
}

Tons tonsOf(const ReportRun& run) { return Tons(std::clamp(run.choice(QStringLiteral("fraDiff")), 0, 2)); }

QString tonsColumn(Tons t, const QString& alias)
{
    switch (t) {
    case Tons::Pass: return alias + QStringLiteral(".PassTon");
    case Tons::Diff: return alias + QStringLiteral(".DifferenceTon");
    case Tons::Net: break;
    }
    return alias + QStringLiteral(".NetWeightTon");
}

// Only the challans that have the tons summed (none for net tons).
QString tonsCondition(Tons t, const QString& alias)
{
    return t == Tons::Net ? QString() : QStringLiteral(" AND COALESCE(%1, 0) > 0").arg(tonsColumn(t, alias));
}

// The book and the period on an alias of RoyaltyPass.
SqlCond bookAndPeriod(const QString& book, const ReportRun& run, const QString& alias)
{
    return SqlCond(QStringLiteral("%1.dbc = ? AND %1.Date BETWEEN ? AND ?").arg(alias),
                   {book, DateToDb(run.from), DateToDb(run.to)});
}

// Where a material's column stands: by the material's order number, then
// its key; a material without an order number as the engine sorts a null.
Pivot::Place materialPlace(const QVariant& orderNo, qint64 item)
{
    return {orderNo.isNull() ? std::nullopt : std::optional<qint64>(orderNo.toLongLong()), item};
}

// Reads the grouped cells, each record handed to `take`, then writes the
// table and its closing empty row.
bool writeCells(Connection& cn, const SqlCond& cells, Pivot& pivot, ReportTable& out, QString* error,
                const std::function<void(const QSqlQuery&)>& take)
{
    if (!cn.forEachRow(cells.sql, cells.values, [&take](const QSqlQuery& q) {
            take(q);
            return true;
        }))
        return readFailed(cn, error);
    pivot.write(out);
    out.add();
    return true;
}

// A party list of the period's passes: names with their keys.
// The entries of the period's inward passes (the window's book).
std::function<SqlCond(const FillScope&)> passList(const QString& master, const QString& keyColumn)
{
    return usedEntries({master, keyColumn});
}

ReportDescription summaryDef(const QString& key, const QString& caption, const QString& book, const Column& first,
                              const QString& title)
{
    ReportDescription s;
    s.key = key;
    s.caption = caption;
    s.book = book;
    s.columns = {first};
    s.headings = [title](const ReportRun& run) { return Headings{title + run.periodText(), {}}; };
    s.nameLabel = false;
    s.headingLabels = true; // the heading takes the grid's width, a point above its font
    s.fromLabel = QStringLiteral("From Date");
    s.toLabel = QStringLiteral("To Date");
    return s;
}

} // namespace

QString truckHeading(const QString& truck)
{
    if (truck.size() <= 4)
        return truck;
    return truck.left(truck.size() - 4) + QLatin1Char('\n') + truck.right(4);
}

bool buildDateVehiclePurchase(const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    const bool trips = run.choice(QStringLiteral("fraShow")) == 1;
    SqlCond where = bookAndPeriod(kInward, run, QStringLiteral("c"));
    if (const qint64 mine = run.key(QStringLiteral("cmbMcode"))) {
        where.sql += QStringLiteral(" AND c.MMid = ?");
        where.values << mine;
    }
    if (const qint64 party = run.key(QStringLiteral("cmbPcode"))) {
        where.sql += QStringLiteral(" AND c.PartyMid = ?");
        where.values << party;
    }
    const CellFormat format = trips ? CellFormat::Whole : CellFormat::Tons;
    // Every truck of the period gets a column, in the trucks' order: the
    // cells are read truck by truck (grouped through the index on the book
    // and the truck, the groups then put in the one order of texts), the
    // rows put in date order here.
    Pivot::Def def{QStringLiteral("Entry\nDate"), 1095, 950, format,
                   {{QStringLiteral("Total "), 950, format, 0, {}, colours::red()}},
                   QStringLiteral("Total "), colours::red(), true, 0};
    def.rowsByKey = true;
    Pivot pivot(def);
    // A truck's tons and passes of each date; a record without tons counts nowhere.
    const SqlCond cells(
        QStringLiteral("SELECT SUM(c.NetWeightTon), COUNT(*), c.Date, c.VehicalNo FROM RoyaltyPass c WHERE ")
            + where.sql
            + QStringLiteral(" GROUP BY c.VehicalNo, c.Date ORDER BY %1, c.Date")
                  .arg(cn.dialect().textOrder(QStringLiteral("c.VehicalNo"))),
        where.values);
    return writeCells(cn, cells, pivot, out, error, [&](const QSqlQuery& q) {
        const QString truck = q.value(3).toString();
        pivot.addColumn(truck, truckHeading(truck));
        const Decimal tons = Decimal::fromVariant(q.value(0));
        if (!tons.isZero())
            pivot.add(dayKey(q.value(2)), dayText(q.value(2)), truck, trips ? Decimal::fromVariant(q.value(1)) : tons);
    });
}

ReportDescription dateVehiclePurchaseDef()
{
    ReportDescription s = summaryDef(QStringLiteral("rptDateAndVhlWisePurc"), QStringLiteral("Date & Vehl. Wise Purc Report"),
                                      kInward, {QStringLiteral("Entry\nDate"), 1095},
                                      QStringLiteral("Date & Vehical Wise Inward Summary from "));
    FilterDef party{QStringLiteral("cmbPcode"), QStringLiteral("Party/Plant Name :"), {}, QStringLiteral("PartyMid"),
                     passList(QStringLiteral("PartyMaster"), QStringLiteral("PartyMid"))};
    FilterDef mine{QStringLiteral("cmbMcode"), QStringLiteral("Mines :"), QStringLiteral("lblMcode"), QStringLiteral("MMid"),
                    passList(QStringLiteral("MinesMaster"), QStringLiteral("MMid"))};
    mine.completes = false; // the mines box takes its text as typed
    s.filters = {party, mine};
    ControlDef show;
    show.kind = ControlDef::Kind::Options;
    show.name = QStringLiteral("fraShow");
    show.choices = {{QStringLiteral("optTon"), QStringLiteral("Print Ton")},
                    {QStringLiteral("optTrip"), QStringLiteral("Print Trips")},
                    {QStringLiteral("optBras"), QStringLiteral("Print Bras")}};
    show.hiddenChoices = {2}; // never shown, never chosen
    show.initial = 0;
    s.controls = {show};
    s.periodHeadingSizes = true;
    s.internetCheck = false;
    s.datesCheckedOnLeave = true;
    s.listsFollowPeriod = false;
    s.formatKey = true;
    s.designOnDetail = false;
    s.build = buildDateVehiclePurchase;
    return s;
}

bool buildDateItemSales(const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    const Tons tons = tonsOf(run);
    Pivot::Def def{QStringLiteral("Date"),
                   1095,
                   950,
                   CellFormat::Tons,
                   {{QStringLiteral("Total "), 950, CellFormat::Tons, 0, {}, colours::red(), true},
                    {QStringLiteral("Trips"), 600, CellFormat::Whole, 1, {}, colours::red(), true}},
                   QStringLiteral("Total "),
                   QColor(0, 0, 0),
                   false,
                   1};
    Pivot pivot(def);
    // A material has a column when a challan of it in the period has net
    // tons and the tons summed; the cells sum every challan of the date and
    // material. One pass over the period, the materials' names and order
    // looked up with the groups. Grouped by the material's key as a value
    // (+ 0), not as the column: SQLite would otherwise read the period
    // through the index on the material for its order, visiting the year's
    // rows once a material.
    SqlCond groups = bookAndPeriod(kOutward, run, QStringLiteral("c"));
    groups.sql = QStringLiteral("SELECT g.tons, g.trips, g.Date, g.Imid, g.earns, i.ShortName, i.OrderNo FROM (SELECT "
                                "SUM(%1) AS tons, COUNT(*) AS trips, c.Date, c.Imid + 0 AS Imid, MAX(CASE WHEN "
                                "c.NetWeightTon > 0%2 THEN 1 ELSE 0 END) AS earns FROM RoyaltyPass c WHERE ")
                     .arg(tonsColumn(tons, QStringLiteral("c")), tonsCondition(tons, QStringLiteral("c")))
                 + groups.sql
                 + QStringLiteral(" GROUP BY c.Date, c.Imid + 0) g LEFT JOIN ItemMaster i ON i.Id = g.Imid "
                                  "ORDER BY g.Date, g.Imid");
    return writeCells(cn, groups, pivot, out, error, [&](const QSqlQuery& q) {
        const qint64 item = q.value(3).toLongLong();
        const QString column = QString::number(item);
        if (q.value(4).toInt() != 0)
            pivot.placeColumn(column, q.value(5).toString(), materialPlace(q.value(6), item));
        const Decimal sum = Decimal::fromVariant(q.value(0));
        run.progressAt(DateFromDb(q.value(2)));
        if (!sum.isZero())
            pivot.add(dayKey(q.value(2)), dayText(q.value(2)), column, sum, {Decimal::fromVariant(q.value(1))});
    });
}

ReportDescription dateItemSalesDef()
{
    ReportDescription s = summaryDef(QStringLiteral("rptDateAndItemWiseSales"), QStringLiteral("Date & Item Wise Sales Report"),
                                      kOutward, {QStringLiteral("Date"), 1095},
                                      QStringLiteral("Date & Item Wise Sales Summary from "));
    s.controls = {tonsFrame()};
    s.controls.first().choiceBack = QColor(64, 64, 64);
    s.controls.first().choiceText = QColor(255, 255, 0);
    s.designOnDetail = false;
    s.directPrintFromFilledRow = true;
    s.build = buildDateItemSales;
    return s;
}

bool buildPartyItemSummary(const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    const Tons tons = tonsOf(run);
    Pivot::Def def{
        QStringLiteral("Party Name"),
        3000,
        950,
        CellFormat::Tons,
        {{QStringLiteral("Total Qty"), 950, CellFormat::Tons, 0, QColor(192, 255, 192), {}, true},
         {QStringLiteral("Sales Amount"), 1500, CellFormat::Money, 2, QColor(255, 224, 192), {}, true},
         {QStringLiteral("Toral Trips"), 900, CellFormat::Whole, 1, QColor(255, 192, 255), colours::red(), true}},
        QStringLiteral("Total "),
        colours::red(),
        false,
        2,
        1,
        colours::blue()};
    Pivot pivot(def);
    const QString amount = tons == Tons::Pass   ? QStringLiteral("c.Amount")
                           : tons == Tons::Diff ? QStringLiteral("c.WAmount")
                                                : QStringLiteral("COALESCE(c.Amount, 0) + COALESCE(c.WAmount, 0)");
    // A material has a column when a challan of it in the period has the
    // tons summed. A party's trips and amount of a material count every
    // challan of the two in the period, those without the tons summed as
    // well; a material whose tons sum to 0 for the party adds nothing. The
    // period summed by the keys first (as values: not in the order of an
    // index on them, see buildDateItemSales), then by the names: parties
    // that share a name are one row.
    const QString earns = tons == Tons::Net ? QStringLiteral("1")
                                            : QStringLiteral("MAX(CASE WHEN COALESCE(%1, 0) > 0 THEN 1 ELSE 0 END)")
                                                  .arg(tonsColumn(tons, QStringLiteral("c")));
    SqlCond cells = bookAndPeriod(kOutward, run, QStringLiteral("c"));
    cells.sql =
        QStringLiteral("SELECT SUM(g.tons), SUM(g.amount), SUM(g.trips), p.Name, g.Imid, MAX(g.earns), "
                       "MIN(i.ShortName), MIN(i.OrderNo) FROM ((SELECT c.PartyMid + 0 AS PartyMid, c.Imid + 0 AS "
                       "Imid, SUM(%1) AS tons, SUM(%2) AS amount, COUNT(*) AS trips, %3 AS earns FROM RoyaltyPass c "
                       "WHERE ")
            .arg(tonsColumn(tons, QStringLiteral("c")), amount, earns)
        + cells.sql
        + QStringLiteral(" GROUP BY c.PartyMid + 0, c.Imid + 0) g LEFT JOIN PartyMaster p ON p.Id = g.PartyMid) "
                         "LEFT JOIN ItemMaster i ON i.Id = g.Imid GROUP BY p.Name, i.Name, g.Imid, i.Unit "
                         "ORDER BY ")
        + cn.dialect().textOrder(QStringLiteral("p.Name")) + QStringLiteral(", ")
        + cn.dialect().textOrder(QStringLiteral("i.Name")) + QStringLiteral(", g.Imid, i.Unit");
    return writeCells(cn, cells, pivot, out, error, [&](const QSqlQuery& q) {
        const qint64 item = q.value(4).toLongLong();
        const QString column = QString::number(item);
        if (q.value(5).toInt() != 0)
            pivot.placeColumn(column, q.value(6).toString(), materialPlace(q.value(7), item));
        const Decimal sum = Decimal::fromVariant(q.value(0));
        if (!sum.isZero())
            pivot.add(q.value(3).toString(), q.value(3).toString(), column, sum,
                      {Decimal::fromVariant(q.value(2)), Decimal::fromVariant(q.value(1))});
    });
}

ReportDescription partyItemSummaryDef()
{
    ReportDescription s = summaryDef(QStringLiteral("rptPartyAndItemWiseSummary"), QStringLiteral("Party & Item Wise Summary"),
                                      kOutward, {QStringLiteral("Party Name"), 3000}, QStringLiteral("Party Sales Summary from "));
    s.controls = {tonsFrame()};
    s.designOnDetail = false;
    s.directPrintFromFilledRow = true;
    s.runFontFamily = QStringLiteral("Arial");
    s.runFontSize = 10;
    s.maximiseOnActivate = true;
    s.headingBorders = true;
    s.build = buildPartyItemSummary;
    return s;
}

} // namespace reports
