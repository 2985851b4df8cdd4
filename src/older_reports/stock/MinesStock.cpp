/*
 * Builds the mines stock statement from the production entries of one quarry and holds the lookups
 * around it. minesStockDef ties the parts together: its refuse step turns away a name that
 * quarryCode cannot resolve, and its build step resolves the name again and hands the code to
 * buildMinesStock, which adds a row for each day and leaves the grand totals in the shared
 * MinesStockTotals. passRange reads through the same condition as the statement, so the pass
 * numbers it finds belong to the same entries.
 */
#include "MinesStock.h"

#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/ReportTable.h"

#include <QSqlQuery>

namespace olderstock {

using namespace reports;

namespace {

// The values are positions in a row's cells and have to follow the order of d.columns in
// minesStockDef; a column moved in one place alone would put figures under the wrong caption. The
// rows fill positions 0 to 9, while MColumns is set by hand to the full width.
enum MinesCol { MDate, MOpening, MProduction, MStock, MPasses, MCount, MBook, MParty, MSales, MClosing, MColumns = 12 };

const QString kNil = QStringLiteral("Nil");

QColor purple() { return QColor(192, 0, 192); }

// A quarry's production entries of a period, on the alias.
SqlCond productionOf(const QString& alias, int mcode, const QDate& from, const QDate& to)
{
    // The values stand in the order of the question marks: quarry, first day, last day. BETWEEN
    // takes in both end days.
    return SqlCond(QStringLiteral("%1.dbc = 'PROD' AND %1.Mcode = ? AND %1.Date BETWEEN ? AND ?").arg(alias),
                   {mcode, DateToDb(from), DateToDb(to)});
}

QString range(const QString& first, const QString& last) { return first + QStringLiteral(" To ") + last; }

} // namespace

// Differs from formPassBook at whole hundreds alone: 205 gives 3 in both, but 200 gives 3 here and
// 2 there.
qint64 gridPassBook(qint64 passNo) { return passNo / 100 + 1; }

// A whole hundred closes its book instead of opening the next: 100 / 100 is book 1, while 101 /
// 100 + 1 is book 2.
qint64 formPassBook(qint64 passNo) { return passNo % 100 == 0 ? passNo / 100 : passNo / 100 + 1; }

std::optional<int> quarryCode(Connection& cn, const QString& name)
{
    // The trim serves this test alone; the lookup gets the name as it was passed in. A blank name
    // and an unknown one both give no code, so the refuse step answers them alike.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const auto m = older::mineNamed(cn, name);
    if (!m)
        return std::nullopt;
    return m->mcode;
}

// Rows already added to out stay there when the read fails part way, so the caller has to go by
// the return value to tell a whole statement from a broken one.
bool buildMinesStock(Connection& cn, int mcode, const QDate& from, const QDate& to, ReportTable& out,
                     MinesStockTotals* totals, QString* error)
{
    // One pass over the period's entries: each entry's pass number read
    // once, the entries of a day numbered in the order that makes the
    // first the day's (by pass number, no pass as 0, then party), and the
    // day's sums taken with that first entry's party, whose name is looked
    // up once a day. The number read as numCast reads it, a text of digits
    // alone without the patterns (numRead).
    const QString pass = QStringLiteral("COALESCE(%1, 0)").arg(cn.dialect().numRead(QStringLiteral("r.rpno")));
    const SqlCond entries = productionOf(QStringLiteral("r"), mcode, from, to);
    // From the inside out, the selects work out the pass number, rank the day's entries, sum by
    // day and look up the name. With passes 0, 205 and 310 on one day, passes is 2, firstPass 205
    // and lastPass 310, but the party is that of the entry without a pass, which ranks first.
    // passes counts entries, so a number entered twice counts twice. The left join keeps a day
    // whose party has no pmast row.
    const QString sql =
        QStringLiteral("SELECT d.Date, d.tons, d.passes, d.firstPass, d.lastPass, p.pname FROM ("
                       "SELECT e.Date, SUM(e.tqty) AS tons, SUM(CASE WHEN e.pass > 0 THEN 1 ELSE 0 END) AS passes, "
                       "MIN(CASE WHEN e.pass > 0 THEN e.pass END) AS firstPass, "
                       "MAX(CASE WHEN e.pass > 0 THEN e.pass END) AS lastPass, "
                       "MAX(CASE WHEN e.place = 1 THEN e.Pcode END) AS party FROM ("
                       "SELECT n.Date, n.tqty, n.pass, n.Pcode, "
                       "ROW_NUMBER() OVER (PARTITION BY n.Date ORDER BY n.pass, n.Pcode) AS place FROM ("
                       "SELECT r.Date, r.tqty, r.Pcode, %1 AS pass FROM royal r WHERE ")
            .arg(pass)
        + entries.sql
        + QStringLiteral(") n) e GROUP BY e.Date) d LEFT JOIN pmast p ON p.pcode = d.party ORDER BY d.Date");
    const QVariantList& values = entries.values;
    MinesStockTotals t;
    t.mcode = mcode;
    int days = 0;
    const bool ok = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        const QDate day = DateFromDb(q.value(0));
        const Decimal tons = Decimal::fromVariant(q.value(1));
        const qint64 count = q.value(2).toLongLong();
        // Both columns are NULL on a day without passes and read as 0 here, so count decides below
        // whether a range is written.
        const qint64 first = q.value(3).toLongLong(), last = q.value(4).toLongLong();
        ReportRow& row = out.add();
        row.cells[MDate] = Cell::date(day);
        row.cells[MOpening] = Cell::of(kNil);
        row.cells[MProduction] = Cell::tons(tons);
        row.cells[MStock] = Cell::tons(tons);
        if (count > 0)
            row.cells[MPasses] = Cell::of(range(QString::number(first), QString::number(last)));
        row.cells[MCount] = Cell::of(QString::number(count));
        // For passes 205 to 310 this gives "3 To 4".
        row.cells[MBook] = Cell::of(range(QString::number(gridPassBook(first)), QString::number(gridPassBook(last))));
        row.cells[MParty] = Cell::of(q.value(5).toString());
        row.cells[MSales] = Cell::tons(tons);
        row.cells[MClosing] = Cell::of(kNil);
        t.tons += tons;
        t.passes += count;
        ++days;
        return true;
    });
    // Handed over before the outcome is looked at, so after a failed read the totals hold the days
    // read up to then and not those of an earlier run.
    if (totals)
        *totals = t;
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    // For a single day a total would just repeat the row above it.
    if (days >= 2 && t.tons > Decimal()) {
        ReportRow& row = out.total(MDate, QStringLiteral("Total"), purple(), false);
        row.cells[MProduction] = Cell::tons(t.tons);
        row.cells[MStock] = Cell::tons(t.tons);
        row.cells[MSales] = Cell::tons(t.tons);
        row.cells[MCount] = Cell::of(Format(t.passes, u"######"));
    }
    return true;
}

std::optional<std::pair<qint64, qint64>> passRange(Connection& cn, int mcode, const QDate& from, const QDate& to,
                                                   bool* ok)
{
    const QString pass = cn.dialect().numCast(QStringLiteral("r.rpno"));
    const SqlCond where = productionOf(QStringLiteral("r"), mcode, from, to);
    // arg puts the same cast into both places of this text, so numbers compare by value, 99 before
    // 100, and not as text. COALESCE turns a missing number into 0, which the test then drops.
    const QString sql = QStringLiteral("SELECT MIN(%1), MAX(%1) FROM royal r WHERE ").arg(pass) + where.sql
                        + QStringLiteral(" AND COALESCE(%1, 0) > 0").arg(pass);
    std::optional<std::pair<qint64, qint64>> found;
    const bool good = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        // MIN and MAX without GROUP BY give one row even when no entry matches, with NULL in it;
        // found then stays empty.
        if (!q.value(0).isNull())
            found = std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()};
        return false;
    });
    // An empty result can mean no passes or a failed read, and this flag is what tells them apart.
    if (ok)
        *ok = good;
    return found;
}

// The build step holds its own share of totals, so the figures last as long as the description
// does. A null pointer is allowed; buildMinesStock then leaves the totals out.
ReportDescription minesStockDef(std::shared_ptr<MinesStockTotals> totals)
{
    ReportDescription d;
    d.key = QStringLiteral("rptMinesStockStatement");
    d.caption = QStringLiteral("Mines Stock Statement");
    const int right = GridAlign::RightCentre;
    d.columns = {{QStringLiteral("Date"), 1100, GridAlign::General},
                 {QStringLiteral("Opening\nStock\n(Ton)"), 900, right},
                 {QStringLiteral("Production\n(Ton)"), 1100, right},
                 {QStringLiteral("Total\nStock\n(Ton)"), 1000, right},
                 {QStringLiteral("Royalti Pass No\nFrom Pass\nTo Pass"), 1600, right},
                 {QStringLiteral("Total\nPass\nUsed"), 700, right},
                 {QStringLiteral("Book\nNo"), 900, right},
                 {QStringLiteral("Party Name"), 2400, right},
                 {QStringLiteral("Total\nSales\n(Ton)"), 1000, right},
                 {QStringLiteral("Closing\nStock\n(Ton)"), 900, right},
                 {QStringLiteral("Total\nSales\n(Ton)"), 900, right},
                 {QStringLiteral("Closing\nStock\n(Ton)"), 900, right}};
    static_assert(MColumns == 12);
    FilterDef quarry;
    quarry.name = QStringLiteral("cmbMcode");
    quarry.label = QStringLiteral("Mines Name :");
    quarry.keyColumn = QStringLiteral("mcode");
    quarry.emptyNote = QStringLiteral("Empty Quarry Name not Allowed !!!");
    quarry.emptyNoteTitle = QStringLiteral("Enter Quarry Name");
    quarry.fill = [](const FillScope& f) {
        return SqlCond(QStringLiteral("SELECT mname, mcode FROM mmast ORDER BY %1, mcode")
                           .arg(f.dialect().textOrder(QStringLiteral("mname"))));
    };
    quarry.firstChosenOnOpening = true;
    d.filters = {quarry};
    d.internetCheck = false;
    d.periodHeadingSizes = true;
    d.keyPrint = {QStringLiteral("Date,Party and Material Wise Summary"), 10, 10};
    d.refuse = [](const ReportRun& r) -> std::optional<ReportDescription::Refusal> {
        // The same lookup as in the build step, so a name that passes here is the one the
        // statement is read for.
        if (quarryCode(*r.cn, r.text(QStringLiteral("cmbMcode"))))
            return std::nullopt;
        return ReportDescription::Refusal{QStringLiteral("Select valid Mines"), Ui::Icon::Exclamation,
                                          QStringLiteral("Validation"), QStringLiteral("cmbMcode")};
    };
    d.headings = [](const ReportRun& r) {
        return Headings{QStringLiteral("Stock Statement of ") + r.text(QStringLiteral("cmbMcode")) + QStringLiteral(" From ")
                            + FormatDate(r.from) + QStringLiteral(" To ") + FormatDate(r.to),
                        {}};
    };
    d.build = [totals](const ReportRun& r, ReportTable& out, QString* error) {
        // The fallback to 0 matters when the name no longer resolves by the time the rows are
        // read.
        const int mcode = quarryCode(*r.cn, r.text(QStringLiteral("cmbMcode"))).value_or(0);
        return buildMinesStock(*r.cn, mcode, r.from, r.to, out, totals.get(), error);
    };
    return d;
}

} // namespace olderstock
