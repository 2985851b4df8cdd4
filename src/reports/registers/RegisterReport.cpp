#include "RegisterReport.h"

#include "Connection.h"
#include "routines/Dates.h"

#include <QSqlError>
#include <QSqlQuery>

namespace reports {

namespace {

enum Col { ColSr, ColSlip, ColDate, ColPass, ColVehicle, ColParty, ColSite, ColItem, ColNet, ColPassTon, ColDiff, ColUnit };

QString ident(const Connection& cn, const QString& alias, const char* column)
{
    return alias + QLatin1Char('.') + cn.dialect().ident(QLatin1String(column));
}

// The book and period, the year when asked, the filters as chosen and the
// quantity option, all on one alias of RoyaltyPass.
SqlCond conditions(const Connection& cn, const QString& a, const RegisterBook& book, const ReportRun& run)
{
    const Dialect& d = cn.dialect();
    SqlCond c(QStringLiteral("%1 = ? AND %2 = ? AND %3 BETWEEN ? AND ?")
                  .arg(ident(cn, a, "YearId"), ident(cn, a, "dbc"), ident(cn, a, "Date")),
              {run.yearCode, book.dbc, DateToDb(run.from), DateToDb(run.to)});
    auto add = [&c](const QString& sql, const QVariant& v) {
        c.sql += QStringLiteral(" AND ") + sql;
        c.values << v;
    };
    if (const QString site = run.text(QStringLiteral("cmbPlace")); !site.isEmpty())
        add(d.ciEquals(ident(cn, a, "Place")), site);
    if (const qint64 party = run.key(QStringLiteral("cmbParty")))
        add(ident(cn, a, "PartyMid") + QStringLiteral(" = ?"), party);
    if (const qint64 plant = run.key(QStringLiteral("cmbMcode")))
        add(a + QLatin1Char('.') + book.siteColumn + QStringLiteral(" = ?"), plant);
    if (const qint64 item = run.key(QStringLiteral("cmbIcode")))
        add(ident(cn, a, "Imid") + QStringLiteral(" = ?"), item);
    if (const QString vehicle = run.text(QStringLiteral("cmbTrNo")); !vehicle.isEmpty())
        add(d.ciEquals(ident(cn, a, "VehicalNo")), vehicle);
    if (run.quantity == QuantityOption::PassQty)
        c.sql += QStringLiteral(" AND ") + d.numCast(ident(cn, a, "PassNo")) + QStringLiteral(" > 0");
    else if (run.quantity == QuantityOption::DiffQty)
        c.sql += QStringLiteral(" AND COALESCE(%1, 0) > 0").arg(ident(cn, a, "DifferenceTon"));
    return c;
}

QString cellText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QString tonsCell(const QVariant& v) { return v.isNull() ? QString() : tons(Decimal::fromVariant(v)); }

// Dates come in runs (the rows are in date order): each is formatted once.
class DateTexts {
public:
    const QString& text(const QVariant& v)
    {
        const QString raw = v.toString();
        if (raw != m_raw) {
            m_raw = raw;
            m_text = FormatDate(DateFromDb(v));
        }
        return m_text;
    }

private:
    QString m_raw, m_text;
};

// A summary row: the names, the record's three sums and the unit.
QStringList summaryCells(const QString& party, const QString& item, const TonSums& v, const QString& unit)
{
    QStringList cells;
    for (int c = 0; c <= ColUnit; ++c)
        cells << QString();
    cells[ColParty] = party;
    cells[ColItem] = item;
    cells[ColNet] = tons(v.net);
    cells[ColPassTon] = tons(v.pass);
    cells[ColDiff] = tons(v.diff);
    cells[ColUnit] = unit;
    return cells;
}

bool failed(const Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    return false;
}

bool dataRows(Connection& cn, const RegisterBook& book, const ReportRun& run, ReportRows& out, QString* error)
{
    const SqlCond where = conditions(cn, QStringLiteral("r"), book, run);
    const QString sql =
        QStringLiteral("SELECT r.Id, r.srno, r.Date, r.Place, i.Unit, p.Name AS Pname, i.Name AS Iname, r.PassNo, "
                       "r.VehicalNo, r.NetWeightTon, r.PassTon, r.DifferenceTon "
                       "FROM (RoyaltyPass r LEFT JOIN ItemMaster i ON i.Id = r.Imid) "
                       "LEFT JOIN PartyMaster p ON p.Id = r.PartyMid WHERE ")
            + where.sql + QStringLiteral(" ORDER BY r.Date, r.PassNo") + cn.dialect().nullsFirst();

    DateTexts dates;
    TonSums grand, day;
    qint64 rowNo = 0;
    QString currentDay;
    bool inDay = false;
    auto closeDay = [&] {
        if (!inDay || (day.net + day.pass + day.diff).isZero())
            return;
        out.total({ColParty, QStringLiteral("Total of Date ") + currentDay,
                   {{ColNet, tons(day.net)}, {ColPassTon, tons(day.pass)}, {ColDiff, tons(day.diff)}},
                   colours::blue()});
    };
    // A year's weighings: streamed, never held whole besides the rows made.
    const bool read = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        const QString& date = dates.text(q.value(2));
        if (book.dateWise && (!inDay || date != currentDay)) {
            closeDay();
            currentDay = date;
            inDay = true;
            day = {};
            rowNo = 0;
            out.header(ColParty, QStringLiteral("Date : ") + date, colours::red());
        }
        const QVariant net = q.value(9), pass = q.value(10), diff = q.value(11);
        const Decimal n = Decimal::fromVariant(net), p = Decimal::fromVariant(pass), d = Decimal::fromVariant(diff);
        grand.add(n, p, d);
        day.add(n, p, d);
        out.data({counter(++rowNo), cellText(q.value(1)), date, cellText(q.value(7)), cellText(q.value(8)),
                  cellText(q.value(5)), cellText(q.value(3)), cellText(q.value(6)), tonsCell(net), tonsCell(pass),
                  tonsCell(diff), cellText(q.value(4))},
                 q.value(0).toLongLong());
        return true;
    });
    if (!read)
        return failed(cn, error);
    if (book.dateWise)
        closeDay();
    if (!(grand.net + grand.pass).isZero())
        out.total({ColParty, QStringLiteral("Grand Total"),
                   {{ColNet, tons(grand.net)}, {ColPassTon, tons(grand.pass)}, {ColDiff, tons(grand.diff)}},
                   colours::red()});
    return true;
}

bool partySummary(Connection& cn, const RegisterBook& book, const ReportRun& run, ReportRows& out, QString* error)
{
    const SqlCond where = conditions(cn, QStringLiteral("c"), book, run);
    bool ok = false;
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT SUM(c.NetWeightTon), SUM(c.PassTon), SUM(c.DifferenceTon), a.Name, b.Name, b.Unit "
                       "FROM (RoyaltyPass c LEFT JOIN ItemMaster b ON b.Id = c.Imid) "
                       "LEFT JOIN PartyMaster a ON a.Id = c.PartyMid WHERE ")
            + where.sql
            + QStringLiteral(" GROUP BY a.Name, b.Name, b.Unit ORDER BY COALESCE(a.Name, ''), COALESCE(b.Name, '')"),
        where.values, &ok);
    if (!ok)
        return failed(cn, error);
    bool first = true;
    QString party;
    TonSums sums;
    auto closeParty = [&] {
        if (!first && !(sums.net + sums.pass).isZero())
            out.total({ColParty, QStringLiteral("Party Total"),
                       {{ColNet, tons(sums.net)}, {ColPassTon, tons(sums.pass)}, {ColDiff, tons(sums.diff)}},
                       colours::red(), true, ColParty, ColDiff});
    };
    while (q.next()) {
        const QString name = cellText(q.value(3));
        if (first) {
            out.title(ColParty, QStringLiteral("Party+Mterial Summary"));
        }
        if (first || name != party) {
            closeParty();
            party = name;
            sums = {};
            first = false;
        }
        TonSums row;
        row.add(Decimal::fromVariant(q.value(0)), Decimal::fromVariant(q.value(1)), Decimal::fromVariant(q.value(2)));
        sums.add(row.net, row.pass, row.diff);
        out.plain(summaryCells(name, cellText(q.value(4)), row, cellText(q.value(5))));
    }
    closeParty();
    return true;
}

bool materialSummary(Connection& cn, const RegisterBook& book, const ReportRun& run, ReportRows& out, QString* error)
{
    const SqlCond where = conditions(cn, QStringLiteral("c"), book, run);
    bool ok = false;
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT SUM(c.NetWeightTon), SUM(c.PassTon), SUM(c.DifferenceTon), b.Name, b.Unit "
                       "FROM RoyaltyPass c LEFT JOIN ItemMaster b ON b.Id = c.Imid WHERE ")
            + where.sql + QStringLiteral(" GROUP BY b.Name, b.Unit ORDER BY COALESCE(b.Name, '')"),
        where.values, &ok);
    if (!ok)
        return failed(cn, error);
    TonSums sums;
    bool any = false;
    while (q.next()) {
        if (!any)
            out.title(ColItem, QStringLiteral("Summary"));
        any = true;
        TonSums row;
        row.add(Decimal::fromVariant(q.value(0)), Decimal::fromVariant(q.value(1)), Decimal::fromVariant(q.value(2)));
        sums.add(row.net, row.pass, row.diff);
        out.plain(summaryCells(QString(), cellText(q.value(3)), row, cellText(q.value(4))));
    }
    if (any && !(sums.net + sums.pass).isZero())
        out.total({ColItem, QStringLiteral("Total"),
                   {{ColNet, tons(sums.net)}, {ColPassTon, tons(sums.pass)}, {ColDiff, tons(sums.diff)}},
                   colours::red(), true, ColItem, ColDiff});
    return true;
}

// A filter list of the weighings of the book in the period: the name of the
// key column's master (or the column itself), narrowed to a party when one
// is chosen.
std::function<SqlCond(const FillScope&)> listOf(const QString& dbc, const QString& select, const QString& partyColumn,
                                                const QString& order, bool noEmpty = false)
{
    return [=](const FillScope& s) {
        SqlCond q(select + QStringLiteral(" WHERE "), {});
        if (noEmpty)
            q.sql += QStringLiteral("c.Place <> '' AND ");
        q.sql += QStringLiteral("c.dbc = ? AND c.Date BETWEEN ? AND ?");
        q.values << dbc << DateToDb(s.from) << DateToDb(s.to);
        if (s.party != 0) {
            q.sql += QStringLiteral(" AND ") + partyColumn + QStringLiteral(" = ?");
            q.values << s.party;
        }
        q.sql += QStringLiteral(" ORDER BY ") + order;
        return q;
    };
}

} // namespace

QList<Column> registerColumns()
{
    const int L = GridAlign::LeftCentre, R = GridAlign::RightCentre;
    return {{QStringLiteral("Sr.\nNo."), 555, R},         {QStringLiteral("Slip\nNo"), 1110, L},
            {QStringLiteral("Date"), 870, L},             {QStringLiteral("PassNo"), 1275, L},
            {QStringLiteral("Vehicle No"), 1245, L},      {QStringLiteral("Party Name"), 1140, L},
            {QStringLiteral("Site\nName"), 930, L},       {QStringLiteral("Item\nName"), 1020, L},
            {QStringLiteral("Sales\nQuantity"), 750, R},  {QStringLiteral("Royalty\nQuantity"), 1230, R},
            {QStringLiteral("Differ.\nQuantity"), 855, R}, {QStringLiteral("Unit"), 780, R}};
}

QList<FilterSpec> registerFilters(const RegisterBook& book, const QString& plantLabel)
{
    const QString dbc = book.dbc;
    const bool inward = book.siteColumn == QLatin1String("MMid");
    QList<FilterSpec> f;
    FilterSpec party{QStringLiteral("cmbParty"), QStringLiteral("Party :"), {}, QStringLiteral("PartyMid"),
                     listOf(dbc,
                            QStringLiteral("SELECT DISTINCT a.Name, c.PartyMid FROM RoyaltyPass c "
                                           "LEFT JOIN PartyMaster a ON a.Id = c.PartyMid"),
                            QStringLiteral("c.PartyMid"), QStringLiteral("a.Name"))};
    FilterSpec item{QStringLiteral("cmbIcode"), QStringLiteral("Material :"), {}, QStringLiteral("Imid"),
                    listOf(dbc,
                           QStringLiteral("SELECT DISTINCT a.Name, c.Imid FROM RoyaltyPass c "
                                          "LEFT JOIN ItemMaster a ON a.Id = c.Imid"),
                           QStringLiteral("c.PartyMid"), QStringLiteral("a.Name")),
                    true};
    FilterSpec plant{QStringLiteral("cmbMcode"), plantLabel, QStringLiteral("lblMcode"), book.siteColumn,
                     listOf(dbc,
                            inward ? QStringLiteral("SELECT DISTINCT a.Name, c.MMid FROM RoyaltyPass c "
                                                    "LEFT JOIN MinesMaster a ON a.Id = c.MMid")
                                   : QStringLiteral("SELECT DISTINCT a.Name, c.PlantMid FROM RoyaltyPass c "
                                                    "LEFT JOIN PartyMaster a ON a.Id = c.PlantMid"),
                            QStringLiteral("c.PartyMid"), QStringLiteral("a.Name")),
                     true};
    plant.textColour = QColor(0, 0, 128);
    FilterSpec site{QStringLiteral("cmbPlace"), QStringLiteral("Site :"), {}, {},
                    listOf(dbc, QStringLiteral("SELECT DISTINCT c.Place FROM RoyaltyPass c"), QStringLiteral("c.PartyMid"),
                           QStringLiteral("c.Place"), true),
                    true};
    FilterSpec vehicle{QStringLiteral("cmbTrNo"), QStringLiteral("Vehicle No :"), {}, {},
                       listOf(dbc, QStringLiteral("SELECT DISTINCT c.VehicalNo FROM RoyaltyPass c"),
                              QStringLiteral("c.PartyMid"), QStringLiteral("c.VehicalNo")),
                       true, true};
    return {party, item, plant, site, vehicle};
}

bool buildRegister(const RegisterBook& book, const ReportRun& run, ReportRows& out, QString* error)
{
    Connection& cn = *run.cn;
    if (!dataRows(cn, book, run, out, error))
        return false;
    if (run.partySummary && !partySummary(cn, book, run, out, error))
        return false;
    if (run.materialSummary && !materialSummary(cn, book, run, out, error))
        return false;
    return true;
}

ReportDescription registerSpec(const QString& key, const RegisterBook& book, const QString& title, const QString& plantLabel,
                        const QColor& backColor)
{
    ReportDescription s;
    s.key = key;
    s.caption = QStringLiteral("Royalti Pass General Register");
    s.book = book.dbc;
    s.backColor = backColor;
    s.columns = registerColumns();
    s.filters = registerFilters(book, plantLabel);
    s.quantityOptions = true;
    s.quantityDefault = QuantityOption::PassQty;
    s.summaryBoxes = true;
    s.drillCode = book.dbc;
    s.headings = [title](const ReportRun& run) { return Headings{title + run.periodText(), {}}; };
    s.build = [book](const ReportRun& run, ReportRows& out, QString* error) {
        return buildRegister(book, run, out, error);
    };
    return s;
}

} // namespace reports
