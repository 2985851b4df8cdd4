/*
 * Builds two reports over older bills: the carting sales register, with its bills grouped by
 * month, and a sales summary with one row per month. Both take their period, party and sales
 * account conditions from one helper and rely on rows arriving in date order, since a month is
 * closed as soon as a date of another month appears. Running sums are written out at each change
 * of month and once more after the last row. The end of the file describes the carting report's
 * window: its columns, filters, checks and the call to its builder.
 */
#include "CartingSales.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportTable.h"

#include <QLocale>
#include <QSqlQuery>

namespace olderstock {

using namespace reports;

namespace {

// The positions of the register's cells, in the order of the columns in cartingSalesDef.
enum BillCol { BNo, BDate, BParty, BPlace, BAmount, BColumns };

// Returns false so that a builder can report the failure and leave in one statement. The caller
// may pass no error string.
bool failedOn(const Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    return false;
}

// Numbers the months without a break across years: December 2023 gives 24288 and January 2024
// gives 24289. A real date never gives 0, so the builders use 0 for "no month yet".
int monthOf(const QDate& d) { return d.year() * 12 + d.month(); }

// The conditions both reports share on the alias of their bill table.
SqlCond billsOf(const QString& alias, const CartingSalesFilter& f)
{
    SqlCond c(QStringLiteral("%1.Date BETWEEN ? AND ?").arg(alias), {DateToDb(f.from), DateToDb(f.to)});
    // Each condition adds its value along with its question mark. The values are bound by
    // position, so the two must stay in step.
    if (f.party != 0) {
        c.sql += QStringLiteral(" AND %1.Pcode = ?").arg(alias);
        c.values << f.party;
    }
    if (f.salesAccount != 0) {
        c.sql += QStringLiteral(" AND %1.PCodeC = ?").arg(alias);
        c.values << f.salesAccount;
    }
    return c;
}

} // namespace

QString monthLabel(const QDate& d)
{
    // The month name is English whatever the machine's locale.
    return QLocale(QLocale::English).monthName(d.month(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(d.year());
}

bool buildCartingSales(Connection& cn, const CartingSalesFilter& f, ReportTable& out, QString* error)
{
    SqlCond where = billsOf(QStringLiteral("s"), f);
    // A bill without a company code counts as the own company's. With own company 3, choosing 3
    // takes the bills coded 3, 0 or null, while choosing 5 takes only those coded 5. The values
    // follow the question marks: the chosen company twice, then the own one.
    if (f.company != 0) {
        where.sql += QStringLiteral(" AND (s.ccode = ? OR (COALESCE(s.ccode, 0) = 0 AND ? = ?))");
        where.values << f.company << f.company << f.ownCompany;
    }
    // The bills carry their party's code, named from the parties read once
    // (a bill of a party the parties lack is left out, as a join leaves
    // it). By day and key: each day's bills are handed on in the numbers'
    // order (those of one number as entered), so the index on the date
    // gives them without a sort.
    KeyedNames parties;
    if (!parties.read(cn, QStringLiteral("SELECT pcode, pname, Ctname FROM pmast"), 2))
        return failedOn(cn, error);
    parties.keptBy(out);
    const QString sql = QStringLiteral("SELECT s.Id, s.Invno, s.Date, s.Pcode, s.Amount FROM CSAL s WHERE ") + where.sql
                        + QStringLiteral(" ORDER BY s.Date, s.Id");
    int month = 0;
    QString label;
    Decimal monthSum, grand;
    // Reads label and monthSum as they stand, so it must run before they are set for the next
    // month. Only the closing month's row has the kind Total; the earlier ones are headings
    // between the bills.
    auto monthTotal = [&](bool last) {
        ReportRow& t = out.total(BParty, QStringLiteral("Monthly total of ") + label, colours::blue(), last, 0, -1,
                                 last ? RowKind::Total : RowKind::Heading);
        t.cells[BAmount] = Cell::money(monthSum);
    };
    // A day's bills in the numbers' order.
    const bool ok = cn.forEachRowByNumberBeside(sql, where.values, {2, 1, 0}, [&](const Connection::HeldValues& q) {
        const QVariant party = q.value(3);
        // Tested before the change of month, so a month whose bills all lack a known party gets
        // neither heading nor total, and their amounts enter no sum.
        if (!parties.has(party))
            return true;
        const QDate d = DateFromDb(q.value(2));
        // Bills of 100 on 31 January and of 50 and 70 in February give the January heading, its
        // bill and a total of 100, then the February heading, its two bills and, after the loop,
        // 120. The grand total is 220.
        if (month == 0 || monthOf(d) != month) {
            if (month != 0)
                monthTotal(false);
            month = monthOf(d);
            label = monthLabel(d);
            monthSum = Decimal();
            out.heading(BParty, QStringLiteral("MONTH : ") + label, colours::blue());
        }
        const Decimal amount = Decimal::fromVariant(q.value(4));
        ReportRow& r = out.detail(q.value(0).toLongLong());
        r.cells[BNo] = textCell(q.value(1));
        r.cells[BDate] = Cell::date(d);
        r.cells[BParty] = parties.cell(party);
        r.cells[BPlace] = parties.cell(party, 1);
        r.cells[BAmount] = Cell::money(amount);
        monthSum += amount;
        grand += amount;
        return true;
    });
    if (!ok)
        return failedOn(cn, error);
    // The last month has no following bill to close it, so it is closed here. If no bill was
    // listed, the table stays empty and the build still succeeds.
    if (month != 0) {
        monthTotal(true);
        out.total(BParty, QStringLiteral("Grand Total"), colours::red()).cells[BAmount] = Cell::money(grand);
    }
    return true;
}

bool buildSalesSummary(Connection& cn, const CartingSalesFilter& f, ReportTable& out, QString* error)
{
    // Summed by day here, by month below: the months are the same on both engines.
    const SqlCond where = billsOf(QStringLiteral("s"), f);
    // The sums treat null parts as zero, so one missing part does not drop the rest of a bill's
    // amount. The join leaves out bills whose party is not in the master.
    const QString sql = QStringLiteral("SELECT s.Date, SUM(COALESCE(s.St_a, 0)), SUM(COALESCE(s.bamt, 0) + COALESCE(s.oth_a, 0)), "
                                       "SUM(COALESCE(s.Amount, 0)) FROM Sale s JOIN pmast p ON p.pcode = s.Pcode WHERE ")
                        + where.sql + QStringLiteral(" GROUP BY s.Date ORDER BY s.Date");
    int month = 0;
    QString label;
    Decimal sums[3], grand[3];
    // Cell 0 holds the month, so sum i goes into cell i + 1, in the order of salesSummaryColumns.
    auto monthRow = [&] {
        ReportRow& r = out.add();
        r.cells[0] = Cell::of(label);
        for (int i = 0; i < 3; ++i)
            r.cells[size_t(i + 1)] = Cell::money(sums[i]);
    };
    const bool ok = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        const QDate d = DateFromDb(q.value(0));
        // The finished month is written while label and sums are still its own. Only then are the
        // sums cleared and, below, the label changed. The first row skips this step, as there is
        // no month to write yet.
        if (month != 0 && monthOf(d) != month) {
            monthRow();
            for (Decimal& s : sums)
                s = Decimal();
        }
        if (monthOf(d) != month) {
            month = monthOf(d);
            label = monthLabel(d);
        }
        for (int i = 0; i < 3; ++i) {
            const Decimal v = Decimal::fromVariant(q.value(i + 1));
            sums[i] += v;
            grand[i] += v;
        }
        return true;
    });
    if (!ok)
        return failedOn(cn, error);
    // The last month's row, also when there was no bill (no month then).
    monthRow();
    // Without bills this row shows zeros beneath a month row with an empty label.
    ReportRow& g = out.total(0, QStringLiteral("Grand Total"), colours::red(), false);
    for (int i = 0; i < 3; ++i)
        g.cells[size_t(i + 1)] = Cell::money(grand[i]);
    return true;
}

QList<Column> salesSummaryColumns()
{
    return {{QStringLiteral("Month"), 1335, GridAlign::LeftCentre},
            {QStringLiteral("Sale Tax 4%"), 1065, GridAlign::RightCentre},
            {QStringLiteral("Sale Amt 4%"), 1200, GridAlign::RightCentre},
            {QStringLiteral("Bill Amount"), 1305, GridAlign::RightCentre}};
}

namespace {

// Makes a party list for a filter box, used for both the party and the sales account. The code
// after the name in the sort gives parties of the same name a fixed order.
FilterDef nameList(const char* name, const QString& label)
{
    FilterDef f;
    f.name = QLatin1String(name);
    f.label = label;
    f.keyColumn = QStringLiteral("pcode");
    f.fill = [](const FillScope& s) {
        return SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast ORDER BY %1, pcode")
                           .arg(s.dialect().textOrder(QStringLiteral("pname"))));
    };
    return f;
}

} // namespace

ReportDescription cartingSalesDef()
{
    ReportDescription d;
    d.key = QStringLiteral("rptCartingSalesRep");
    d.caption = QStringLiteral("Carting Sales Report");
    d.columns = {{QStringLiteral("Bill No"), 1005, GridAlign::LeftCentre},
                 {QStringLiteral("Date"), 1125, GridAlign::LeftCentre},
                 {QStringLiteral("Party Name"), 3000, GridAlign::LeftCentre},
                 {QStringLiteral("Place"), 1425, GridAlign::LeftCentre},
                 {QStringLiteral("Bill Amount"), 1395, GridAlign::RightCentre}};
    // Stops the build when a column is added to the enum alone. It does not count the list above,
    // which must be extended by hand.
    static_assert(BColumns == 5);
    FilterDef company;
    company.name = QStringLiteral("cmbCompany");
    company.label = QStringLiteral("Company");
    company.keyColumn = QStringLiteral("ccode"); // filled by the window from the main database
    // The names given here are the ones the check, the heading and the builder look the choices up
    // by, so a renamed filter must be changed in all of them.
    d.filters = {nameList("cmbParty", QStringLiteral("Party")), nameList("cmbSales", QStringLiteral("Sales A/C.")), company};
    d.internetCheck = false;
    d.sizeColumns = false;
    d.keepsPeriod = false;
    d.formatKey = true;
    d.drillCode = QStringLiteral("CSAL");
    d.keyPrint = {QStringLiteral("Sales Register"), 1200, 1000};
    // Refuses a run when a box holds text but no entry of its list was chosen, so a mistyped name
    // is not taken for a choice. An empty box passes. The party is checked first, and only one
    // refusal is given at a time.
    d.refuse = [](const ReportRun& r) -> std::optional<ReportDescription::Refusal> {
        const QString party = QStringLiteral("cmbParty"), sales = QStringLiteral("cmbSales");
        if (!r.text(party).isEmpty() && !r.chose(party))
            return ReportDescription::Refusal{QStringLiteral("Select valid party"), Ui::Icon::Exclamation,
                                              QStringLiteral("Validation"), party};
        if (!r.text(sales).isEmpty() && !r.chose(sales))
            return ReportDescription::Refusal{QStringLiteral("Select valid Sales A/C"), Ui::Icon::Exclamation,
                                              QStringLiteral("Validation"), sales};
        return std::nullopt;
    };
    // The heading names the company only when its box has text.
    d.headings = [](const ReportRun& r) {
        const QString company = r.text(QStringLiteral("cmbCompany"));
        return Headings{QStringLiteral("Carting Sales Register ")
                            + (company.isEmpty() ? QString() : QStringLiteral(" of ") + company) + QStringLiteral(" from ")
                            + r.periodText(),
                        {}};
    };
    d.build = [](const ReportRun& r, ReportTable& out, QString* error) {
        // Filled by position, so the order must follow the fields of CartingSalesFilter. Party,
        // sales account and company are all passed as int, and the compiler would not notice two
        // of them swapped.
        CartingSalesFilter f{r.from,
                             r.to,
                             int(r.key(QStringLiteral("cmbParty"))),
                             int(r.key(QStringLiteral("cmbSales"))),
                             int(r.key(QStringLiteral("cmbCompany"))),
                             r.companyCode};
        return buildCartingSales(*r.cn, f, out, error);
    };
    return d;
}

} // namespace olderstock
