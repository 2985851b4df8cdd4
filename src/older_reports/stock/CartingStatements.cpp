#include "CartingStatements.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportTable.h"

#include <QSqlQuery>

namespace olderstock {

using namespace reports;

namespace {

enum TripCol { TNo, TDate, TQuarry, TPlace, TMaterial, TSlip, TBrass, TTon, TRate, TAmount, TColumns };

struct TripSums {
    qint64 trips = 0;
    Decimal brass, tons, amount;
    void add(const QString& ratePer, const Decimal& qty, const Decimal& amt)
    {
        ++trips;
        if (ratePer == QLatin1String("B"))
            brass += qty;
        else if (ratePer == QLatin1String("T"))
            tons += qty;
        amount += amt;
    }
};

void sumRow(ReportTable& out, const TripSums& s, const QColor& colour, RowKind kind)
{
    ReportRow& r = out.add(kind);
    r.colour = colour;
    r.cells[TNo] = Cell::of(Format(s.trips, u"####"));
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

} // namespace

bool buildCartingStatement(Connection& cn, const CartingStatementRun& run, ReportTable& out, QString* error)
{
    const QList<qint64> parties = once(run.parties);
    if (parties.isEmpty())
        return true;
    QStringList marks;
    QVariantList values{DateToDb(run.from), DateToDb(run.to)};
    for (qint64 p : parties) {
        marks << QStringLiteral("?");
        values << p;
    }
    // The parties in the list's order (by name), then trucks, then dates.
    const QString sql =
        QStringLiteral("SELECT r.id, i.iname, m.mname, p.pname, r.pcode, r.date, COALESCE(r.trno, ''), r.chlno, r.place, "
                       "r.rateper, r.Qty, r.Rate, r.Amount FROM Carting r JOIN pmast p ON p.pcode = r.pcode "
                       "JOIN imast i ON i.icode = r.icode LEFT JOIN mmast m ON m.mcode = r.mcode "
                       "WHERE r.date BETWEEN ? AND ? AND r.pcode IN (%1) ORDER BY p.pname, r.pcode, %2r.date, r.id")
            .arg(marks.join(QStringLiteral(", ")), run.byTruck ? QStringLiteral("COALESCE(r.trno, ''), ") : QString());
    const QColor red = colours::red(), blue = colours::blue();
    bool anyParty = false, anyTruck = false;
    qint64 party = 0;
    QString truck;
    TripSums partySums, truckSums;
    auto closeTruck = [&] {
        if (anyTruck && (truckSums.brass != Decimal() || truckSums.tons != Decimal()))
            sumRow(out, truckSums, blue, RowKind::Subtotal);
        anyTruck = false;
    };
    auto closeParty = [&] {
        closeTruck();
        // The party's total is ruled and printed; the next party starts a new page.
        if (anyParty)
            sumRow(out, partySums, red, RowKind::Total);
        anyParty = false;
    };
    const bool ok = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        const qint64 code = q.value(4).toLongLong();
        const QString trno = q.value(6).toString();
        if (!anyParty || code != party) {
            const bool next = anyParty;
            closeParty();
            if (next)
                out.add(RowKind::Eject);
            anyParty = true;
            party = code;
            partySums = {};
            ReportRow& h = headingRow(out, red, 1);
            const int at = run.byTruck ? 1 : 2;
            h.cells[size_t(at)] = Cell::of(QStringLiteral("Party  :"));
            h.cells[size_t(at + 1)] = textCell(q.value(3));
        }
        if (run.byTruck && (!anyTruck || trno != truck)) {
            closeTruck();
            anyTruck = true;
            truck = trno;
            truckSums = {};
            headingRow(out, blue, 4).cells[TQuarry] = Cell::of(QStringLiteral("Trunk No : ") + trno);
        }
        const QString ratePer = q.value(9).toString();
        const Decimal qty = Decimal::fromVariant(q.value(10));
        const Decimal amount = Decimal::fromVariant(q.value(12));
        TripSums& group = run.byTruck ? truckSums : partySums;
        group.add(ratePer, qty, amount);
        if (run.byTruck)
            partySums.add(ratePer, qty, amount);
        const auto cut = [&](int field, int length) {
            const QString t = q.value(field).toString();
            return Cell::of(run.byTruck ? t : t.left(length));
        };
        ReportRow& r = out.detail(q.value(0).toLongLong());
        r.cells[TNo] = Cell::of(Format(group.trips, u"###0"));
        r.cells[TDate] = Cell::date(DateFromDb(q.value(5)));
        r.cells[TQuarry] = run.byTruck ? textCell(q.value(2)) : Cell::of(trno.left(8));
        r.cells[TPlace] = cut(8, 10);
        r.cells[TMaterial] = cut(1, 15);
        r.cells[TSlip] = cut(7, 6);
        if (ratePer == QLatin1String("B"))
            r.cells[TBrass] = Cell::tons(qty);
        else if (ratePer == QLatin1String("T"))
            r.cells[TTon] = Cell::tons(qty);
        r.cells[TRate] = Cell::money(Decimal::fromVariant(q.value(11)));
        r.cells[TAmount] = Cell::money(amount);
        return true;
    });
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    closeParty();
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
