/*
 * Builds a grid of materials down and months across, for one quarry or one party. Both reports run
 * through buildMonthly, which reads sums by material and day, folds them into months in memory and
 * then writes the rows with their totals. The quarry report ends with a line on its pass numbers,
 * gathered from the same read when the quarry has a key and read separately otherwise. The two
 * definitions share monthlyDef in the same way and add their own filter and checks.
 */
#include "MonthlySummary.h"

#include "OlderSummaryParts.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QLocale>
#include <QSqlQuery>
#include <map>
#include <optional>

namespace reports {

namespace {

// Decides which filter and column narrow the rows, and whether the pass number line is written.
enum class MonthlyOf { Quarry, Party };

// The numbers are the positions of the choices in quantityChoice, so the two must be changed
// together. Position 0, like anything else unlisted, gives tqty.
QString monthlyQuantity(const ReportRun& run)
{
    switch (run.choice(QStringLiteral("fraQty"))) {
    case 1: return QStringLiteral("c.Qty");
    case 2: return QStringLiteral("c.uqty");
    default: break;
    }
    return QStringLiteral("c.tqty");
}

QString monthHeading(const QDate& month, bool withYear)
{
    // The C locale gives English month names whatever the machine's own language is.
    const QString name = QLocale::c().standaloneMonthName(month.month(), QLocale::LongFormat);
    return withYear ? name + QLatin1Char(' ') + QString::number(month.year()) : name;
}

// The quarry's pass numbers of the period compared as numbers: the first,
// the last and how many.
struct PassRange {
    // Both stay unset until a group with passes arrives, so "none" is not mistaken for pass number
    // 0.
    std::optional<qint64> first, last;
    qint64 count = 0;

    // Widens the range by one group. A day with passes 101 to 150, 40 of them, then a day with 151
    // to 180, 30 of them, give 101 to 180 and a count of 70; the count is of passes found, not
    // last minus first.
    void take(const QVariant& low, const QVariant& high, qint64 passes)
    {
        // A group without passes has null for low and high. Taken further, these would read as 0
        // and become the first pass.
        if (passes <= 0)
            return;
        count += passes;
        if (!first || low.toLongLong() < *first)
            first = low.toLongLong();
        if (!last || high.toLongLong() > *last)
            last = high.toLongLong();
    }
};

// A pass-numbered royalty pass (a pass number written), on an alias.
QString hasPass(const QString& alias) { return QStringLiteral("COALESCE(%1.rpno, '') <> ''").arg(alias); }

// The pass range read alone: for a quarry the box names by no key, whose
// passes the summary's own read does not take.
bool readPassRange(Connection& cn, const ReportRun& run, qint64 quarry, PassRange* range, QString* error)
{
    const QString num = cn.dialect().numCast(QStringLiteral("c.rpno"));
    SqlCond where = SqlCond(QStringLiteral("c.dbc = 'ROYL' AND c.Mcode = ?"), {quarry}) && oldersum::periodOf(run, QStringLiteral("c"));
    const QString sql = QStringLiteral("SELECT MIN(%1), MAX(%1), COUNT(*) FROM royal c WHERE ").arg(num) + where.sql
                        + QStringLiteral(" AND ") + hasPass(QStringLiteral("c")) + oldersum::salesOnly(run, QStringLiteral("c"));
    // An aggregate without GROUP BY gives exactly one row, even when nothing matches; the count is
    // then 0 and the range stays unset.
    if (!cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
            range->take(q.value(0), q.value(1), q.value(2).toLongLong());
            return false;
        }))
        return oldersum::readFailed(cn, error);
    return true;
}

// "From Pass No <first> To <last>=<count>".
void passRangeLine(const PassRange& range, ReportTable& out)
{
    // With no passes found, both ends are left blank in the line.
    const QString first = range.first ? QString::number(*range.first) : QString();
    const QString last = range.last ? QString::number(*range.last) : QString();
    out.add();
    out.add().cells[0] = Cell::of(QStringLiteral("From Pass No ") + first + QStringLiteral(" To ") + last + QLatin1Char('=')
                                  + Format(range.count, u"####"));
}

bool buildMonthly(const ReportRun& run, ReportTable& out, QString* error, MonthlyOf of)
{
    Connection& cn = *run.cn;
    const QList<QDate> months = periodMonths(run.from, run.to);
    // From the thirteenth month on, month names repeat, so the year is needed to tell the columns
    // apart.
    const bool withYear = months.size() > 12;
    QList<Column> cols{{QStringLiteral("Particulars"), 3000, GridAlign::LeftCentre}};
    for (const QDate& m : months)
        cols.append({monthHeading(m, withYear), 900, GridAlign::RightCentre});
    cols.append({QStringLiteral("Total"), 900, GridAlign::RightCentre});
    // Done before any return, so the headings stand even when there is nothing to show. Cell 0 is
    // the name, months start at cell 1 and the total follows the last month.
    out.setMadeColumns(cols);
    if (months.isEmpty())
        return true;
    const QString filter = of == MonthlyOf::Quarry ? QStringLiteral("cmbMcode") : QStringLiteral("cmbPcode");
    const qint64 id = run.key(filter);

    SqlCond where = SqlCond(QStringLiteral("c.dbc = 'ROYL'")) && oldersum::periodOf(run, QStringLiteral("c"));
    // A key of 0 adds no condition, so the sums then cover every quarry or every party.
    if (id != 0)
        where = where && SqlCond(of == MonthlyOf::Quarry ? QStringLiteral("c.Mcode = ?") : QStringLiteral("c.Pcode = ?"), {id});
    // By day, summed into months here: the same on both engines.
    // Summed by the material's code, then named (materials sharing a name
    // are one row; a code the materials lack adds to no row). A quarry's
    // pass range is taken from the same read: each day's first and last
    // pass number and how many (each read as numCast reads it, a text of
    // digits alone without the patterns).
    const bool rangeAlong = of == MonthlyOf::Quarry && id != 0;
    const QString num = cn.dialect().numRead(QStringLiteral("c.rpno"));
    const QString passes = rangeAlong ? QStringLiteral(", MIN(CASE WHEN %1 THEN %2 END) AS firstPass, MAX(CASE WHEN %1 THEN "
                                                       "%2 END) AS lastPass, COUNT(CASE WHEN %1 THEN 1 END) AS passes")
                                            .arg(hasPass(QStringLiteral("c")), num)
                                      : QString();
    // The sums are made before the material master is joined. The join is a left one so that
    // groups with an unknown material code still arrive: their passes belong in the range though
    // their quantity gets no row.
    const QString sql =
        QStringLiteral(
            "SELECT b.iname, g.Date, g.quantity, b.icode%1 FROM (SELECT c.Icode, c.Date, SUM(%2) AS quantity%3 "
            "FROM royal c WHERE ")
            .arg(rangeAlong ? QStringLiteral(", g.firstPass, g.lastPass, g.passes") : QString(), monthlyQuantity(run),
                 passes)
        + where.sql + oldersum::salesOnly(run, QStringLiteral("c"))
        + QStringLiteral(
              " GROUP BY c.Icode, c.Date) g LEFT JOIN imast b ON b.icode = g.Icode ORDER BY %1, g.Icode, g.Date")
              .arg(cn.dialect().textOrder(QStringLiteral("b.iname")));
    // A material's sum of each month, and whether the month had passes.
    struct Months {
        // Both lists have one entry per month of the period, in column order.
        std::vector<Decimal> sums;
        std::vector<bool> had;
    };
    std::map<QString, Months> byMaterial;
    // Keeps the names in the order the database sorted them; the map sorts by its own comparison
    // and serves only for finding a name.
    QStringList order;
    PassRange range;
    const QDate firstMonth = months.first();
    if (!cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
            // Must come before the test for an unknown material, or the passes of such groups
            // would be missing from the range and the count. Values 4 to 6 are in the query only
            // when rangeAlong is set.
            if (rangeAlong)
                range.take(q.value(4), q.value(5), q.value(6).toLongLong());
            // The joined code is null only when the master has no such material.
            if (q.value(3).isNull())
                return true;
            const QString name = q.value(0).toString();
            auto it = byMaterial.find(name);
            // Codes sharing a name meet here and add to the same months, so the name gets a single
            // row.
            if (it == byMaterial.end()) {
                it = byMaterial.emplace(name, Months{std::vector<Decimal>(size_t(months.size())),
                                                     std::vector<bool>(size_t(months.size()))}).first;
                order << name;
            }
            const QDate day = DateFromDb(q.value(1));
            // Counts months from the first column across year ends. For a period starting in
            // November, a day in the following February gives 12 + 2 - 11 = 3, the fourth month
            // column.
            const int at = (day.year() - firstMonth.year()) * 12 + day.month() - firstMonth.month();
            if (at >= 0 && at < months.size()) {
                it->second.sums[size_t(at)] += Decimal::fromVariant(q.value(2));
                it->second.had[size_t(at)] = true;
            }
            return true;
        }))
        return oldersum::readFailed(cn, error);
    // Without a named material the report ends with its headings alone: no total row and no pass
    // number line.
    if (order.isEmpty())
        return true;
    const size_t n = size_t(months.size());
    std::vector<Decimal> sums(n);
    Decimal grand;
    for (const QString& name : std::as_const(order)) {
        ReportRow& r = out.add();
        r.cells[0] = Cell::of(name);
        Decimal rowTotal;
        const Months& values = byMaterial[name];
        for (size_t m = 0; m < n; ++m) {
            // A month without rows stays blank, which differs from the dash below for a month that
            // had rows but whose sum is not above zero.
            if (!values.had[m])
                continue;
            const Decimal v = values.sums[m];
            // Only sums above zero are added on. Months of 10, 0 and 5 show 10, a dash and 5 with
            // a total of 15, so each total is the sum of the figures shown.
            if (v > Decimal()) {
                r.cells[m + 1] = Cell::money(v);
                rowTotal += v;
                sums[m] += v;
            } else {
                r.cells[m + 1] = Cell::of(QStringLiteral("     -"));
            }
        }
        r.cells[n + 1] = Cell::money(rowTotal);
        // The grand total is built from the row totals, and these add the same values as the month
        // sums, so the bottom right cell agrees both ways.
        grand += rowTotal;
    }
    ReportRow& t = out.total(0, QStringLiteral("Total "), QColor(0, 0, 0), false);
    for (size_t m = 0; m < n; ++m)
        t.cells[m + 1] = Cell::money(sums[m]);
    t.cells[n + 1] = Cell::money(grand);
    if (of != MonthlyOf::Quarry)
        return true;
    // Reached with rangeAlong false only when the quarry's key is 0; the range is then read on its
    // own with that key.
    if (!rangeAlong && !readPassRange(cn, run, id, &range, error))
        return false;
    passRangeLine(range, out);
    return true;
}

// The order of the choices is what monthlyQuantity switches on: the first reads tqty, the second
// Qty, the third uqty.
ControlDef quantityChoice()
{
    ControlDef s;
    s.kind = ControlDef::Kind::Options;
    s.name = QStringLiteral("fraQty");
    s.choices = {{QStringLiteral("optRoyal"), QStringLiteral("Royalti Pass Sales")},
                 {QStringLiteral("optWithUplack"), QStringLiteral("With Uplack")},
                 {QStringLiteral("optUplack"), QStringLiteral("Only Uplack")}};
    s.initial = 0;
    s.supervisorOnly = true;
    return s;
}

ReportDescription monthlyDef(const QString& key, const QString& caption, const QString& title, FilterDef filter)
{
    ReportDescription s;
    s.key = key;
    s.caption = caption;
    s.book = QStringLiteral("ROYL");
    // Only a first shape: buildMonthly replaces these columns with the period's months between the
    // two.
    s.columns = {{QStringLiteral("Particulars"), 3000, GridAlign::LeftCentre}, {QStringLiteral("Total"), 900, GridAlign::RightCentre}};
    filter.firstChosen = true;
    s.filters = {filter};
    s.controls = {quantityChoice()};
    s.internetCheck = false;
    s.gridKeys = false;
    // Its columns are the period's months: a saved design would head them
    // with another period's; Grid Format alone applies it.
    s.designOnDetail = false;
    // The title is captured by value, because the function is called after monthlyDef has
    // returned.
    s.headings = [title](const ReportRun& run) { return Headings{title + FormatDate(run.from) + QStringLiteral(" to ") + FormatDate(run.to), {}}; };
    return s;
}

} // namespace

QList<QDate> periodMonths(const QDate& from, const QDate& to)
{
    QList<QDate> out;
    if (!from.isValid() || !to.isValid())
        return out;
    // Starts at the first of the month, so a period from the 20th of January to the 5th of March
    // gives January, February and March. Stepping from the 20th would miss March.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        out << m;
    return out;
}

bool buildMonthlyItemSummary(const ReportRun& run, ReportTable& out, QString* error)
{
    return buildMonthly(run, out, error, MonthlyOf::Quarry);
}

bool buildPartyMonthlyItemSummary(const ReportRun& run, ReportTable& out, QString* error)
{
    return buildMonthly(run, out, error, MonthlyOf::Party);
}

ReportDescription monthlyItemSummaryDef()
{
    FilterDef quarry{QStringLiteral("cmbMcode"), QStringLiteral("Quarry"), {}, QStringLiteral("mcode"), [](const FillScope&) {
                         return SqlCond(QStringLiteral("SELECT mname, mcode FROM mmast ORDER BY mcode"));
                     }};
    ReportDescription s = monthlyDef(QStringLiteral("rptMonthlyItemSummary"), QStringLiteral("Monthly Material Summary"),
                                     QStringLiteral("Monthly Material Summary From "), quarry);
    s.sizeColumns = false;
    // Needs some text in the box, but there is no refusal for a text without a key; buildMonthly
    // has its own path for that case.
    s.accepts = [](const ReportRun& run) { return !run.text(QStringLiteral("cmbMcode")).isEmpty(); };
    s.build = buildMonthlyItemSummary;
    return s;
}

ReportDescription partyMonthlyItemSummaryDef()
{
    FilterDef party{
        QStringLiteral("cmbPcode"), QStringLiteral("Party"), {}, QStringLiteral("pcode"), [](const FillScope& f) {
            return SqlCond(
                QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype IN (1, 3, 10, 2) ORDER BY %1, pcode")
                    .arg(f.dialect().textOrder(QStringLiteral("pname"))));
        }};
    ReportDescription s = monthlyDef(QStringLiteral("rptPMonthlyItemSummary"), QStringLiteral("Party Wise Monthly Sales Summary"),
                                     QStringLiteral("Monthly Material Summary (Party Wise) From "), party);
    s.accepts = [](const ReportRun& run) { return !run.text(QStringLiteral("cmbPcode")).isEmpty(); };
    // Stricter than the quarry report: the text must have chosen a party, otherwise the message is
    // shown and the box named.
    s.refuse = [](const ReportRun& run) -> std::optional<ReportDescription::Refusal> {
        if (run.chose(QStringLiteral("cmbPcode")))
            return std::nullopt;
        return ReportDescription::Refusal{QStringLiteral("Select valid Party Name"), Ui::Icon::Information,
                                          QStringLiteral("Invalid Party Name"), QStringLiteral("cmbPcode")};
    };
    s.build = buildPartyMonthlyItemSummary;
    return s;
}

} // namespace reports
