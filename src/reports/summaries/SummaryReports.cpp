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

// The materials of the period's challans that get a column, in their order.
bool materialColumns(Connection& cn, const ReportRun& run, const QString& extra, Pivot& pivot, QString* error)
{
    SqlCond q = bookAndPeriod(kOutward, run, QStringLiteral("r"));
    q.sql = QStringLiteral("SELECT DISTINCT i.ShortName, i.OrderNo, r.Imid FROM RoyaltyPass r "
                           "LEFT JOIN ItemMaster i ON i.Id = r.Imid WHERE ")
            + q.sql + extra + QStringLiteral(" ORDER BY i.OrderNo");
    const bool ok = cn.forEachRow(q.sql, q.values, [&pivot](const QSqlQuery& r) {
        pivot.addColumn(QString::number(r.value(2).toLongLong()), r.value(0).toString());
        return true;
    });
    return ok || readFailed(cn, error);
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
    Pivot pivot({QStringLiteral("Entry\nDate"), 1095, 950, format,
                 {{QStringLiteral("Total "), 950, format, 0, {}, colours::red()}},
                 QStringLiteral("Total "), colours::red(), true, 0});
    const bool columns = cn.forEachRow(
        QStringLiteral("SELECT DISTINCT c.VehicalNo FROM RoyaltyPass c WHERE ") + where.sql
            + QStringLiteral(" ORDER BY c.VehicalNo"),
        where.values, [&pivot](const QSqlQuery& q) {
            const QString truck = q.value(0).toString();
            pivot.addColumn(truck, truckHeading(truck));
            return true;
        });
    if (!columns)
        return readFailed(cn, error);
    // A truck's tons and passes of each date; a record without tons counts nowhere.
    const SqlCond cells(QStringLiteral("SELECT SUM(c.NetWeightTon), COUNT(*), c.Date, c.VehicalNo FROM RoyaltyPass c WHERE ")
                            + where.sql + QStringLiteral(" GROUP BY c.Date, c.VehicalNo ORDER BY c.Date, c.VehicalNo"),
                        where.values);
    return writeCells(cn, cells, pivot, out, error, [&](const QSqlQuery& q) {
        const Decimal tons = Decimal::fromVariant(q.value(0));
        run.progressAt(DateFromDb(q.value(2)));
        if (!tons.isZero())
            pivot.add(dayKey(q.value(2)), dayText(q.value(2)), q.value(3).toString(),
                      trips ? Decimal::fromVariant(q.value(1)) : tons);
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
    Pivot pivot({QStringLiteral("Date"), 1095, 950, CellFormat::Tons,
                 {{QStringLiteral("Total "), 950, CellFormat::Tons, 0, {}, colours::red(), true},
                  {QStringLiteral("Trips"), 600, CellFormat::Whole, 1, {}, colours::red(), true}},
                 QStringLiteral("Total "), QColor(0, 0, 0), false, 1});
    if (!materialColumns(cn, run, QStringLiteral(" AND r.NetWeightTon > 0") + tonsCondition(tons, QStringLiteral("r")),
                         pivot, error))
        return false;
    SqlCond cells = bookAndPeriod(kOutward, run, QStringLiteral("c"));
    cells.sql = QStringLiteral("SELECT SUM(%1), COUNT(*), c.Date, c.Imid FROM RoyaltyPass c WHERE ")
                    .arg(tonsColumn(tons, QStringLiteral("c")))
                + cells.sql + QStringLiteral(" GROUP BY c.Date, c.Imid ORDER BY c.Date, c.Imid");
    return writeCells(cn, cells, pivot, out, error, [&](const QSqlQuery& q) {
        const Decimal sum = Decimal::fromVariant(q.value(0));
        run.progressAt(DateFromDb(q.value(2)));
        if (!sum.isZero())
            pivot.add(dayKey(q.value(2)), dayText(q.value(2)), QString::number(q.value(3).toLongLong()), sum,
                      {Decimal::fromVariant(q.value(1))});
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
    Pivot pivot({QStringLiteral("Party Name"), 3000, 950, CellFormat::Tons,
                 {{QStringLiteral("Total Qty"), 950, CellFormat::Tons, 0, QColor(192, 255, 192), {}, true},
                  {QStringLiteral("Sales Amount"), 1500, CellFormat::Money, 2, QColor(255, 224, 192), {}, true},
                  {QStringLiteral("Toral Trips"), 900, CellFormat::Whole, 1, QColor(255, 192, 255), colours::red(), true}},
                 QStringLiteral("Total "), colours::red(), false, 2, 1, colours::blue()});
    if (!materialColumns(cn, run, tonsCondition(tons, QStringLiteral("r")), pivot, error))
        return false;
    const QString amount = tons == Tons::Pass   ? QStringLiteral("c.Amount")
                           : tons == Tons::Diff ? QStringLiteral("c.WAmount")
                                                : QStringLiteral("COALESCE(c.Amount, 0) + COALESCE(c.WAmount, 0)");
    // A party's trips and amount of a material count every challan of the
    // two in the period, those without the tons summed as well; a material
    // whose tons sum to 0 for the party adds nothing.
    SqlCond cells = bookAndPeriod(kOutward, run, QStringLiteral("c"));
    cells.sql = QStringLiteral("SELECT SUM(%1), SUM(%2), COUNT(*), p.Name, c.Imid FROM (RoyaltyPass c "
                               "LEFT JOIN PartyMaster p ON p.Id = c.PartyMid) LEFT JOIN ItemMaster i ON i.Id = c.Imid WHERE ")
                    .arg(tonsColumn(tons, QStringLiteral("c")), amount)
                + cells.sql + QStringLiteral(" GROUP BY p.Name, i.Name, c.Imid, i.Unit ORDER BY COALESCE(p.Name, ''), COALESCE(i.Name, '')");
    return writeCells(cn, cells, pivot, out, error, [&](const QSqlQuery& q) {
        const Decimal sum = Decimal::fromVariant(q.value(0));
        if (!sum.isZero())
            pivot.add(q.value(3).toString(), q.value(3).toString(), QString::number(q.value(4).toLongLong()), sum,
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
