#include "StockBook.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"

#include <QSqlQuery>
#include <optional>

namespace statutory {

using namespace reports;

namespace {

// The tons of the rows that meet `cond` (empty: of every row).
QString sumWhen(const QString& cond)
{
    return cond.isEmpty() ? QStringLiteral("SUM(tqty)") : QStringLiteral("SUM(CASE WHEN %1 THEN tqty ELSE 0 END)").arg(cond);
}

} // namespace

StockBook royaltyRegisterBook(const Dialect& d)
{
    // A pass number above 0; PostgreSQL tests the text (numAboveZero), far
    // cheaper than reading the number, which then serves only the pass
    // columns.
    const QString production = QStringLiteral("dbc = 'PROD'"),
                  passed = d.isPg() ? d.numAboveZero(QStringLiteral("rpno")) : QStringLiteral("passno > 0");
    const QString pass = production + QStringLiteral(" AND ") + passed;
    const QString numbered = QStringLiteral("rpno NOT LIKE '%/%'");
    // Every day's figures are of production entries with a pass: the days'
    // query reads those alone, through the index on (dbc, Date) in the days'
    // order (read with the difference ton's rows, SQLite took the date index
    // and read every row of the period), each column's condition being then
    // what is left of it.
    return {QStringLiteral("dbc IN ('PROD', 'DROY')"),
            pass,
            pass + QStringLiteral(" AND LessStock = 0"),
            pass,
            pass + QStringLiteral(" AND ") + numbered,
            {production, passed, QStringLiteral("LessStock = 0"), QString(), numbered}};
}

StockBook returnSheetBook()
{
    return {QString(), QStringLiteral("dbc <> 'DROY'"), QStringLiteral("dbc = 'PROD'"), QStringLiteral("dbc = 'ROYL'"),
            QStringLiteral("dbc = 'ROYL' AND passno > 0 AND rpno NOT LIKE '%/%'")};
}

QString passCell(qint64 first, qint64 last, qint64 count)
{
    const QString n = QString::number(count);
    return QString::number(first) + QStringLiteral(" To ") + QString::number(last) + QLatin1Char('=')
           + QString(std::max<qsizetype>(0, 3 - n.size()), QLatin1Char(' ')) + n;
}

QString passNumberColumns(const QString& kind, const QString& number)
{
    return QStringLiteral("COUNT(CASE WHEN %1 THEN 1 END), MIN(CASE WHEN %1 THEN %2 END), MAX(CASE WHEN %1 THEN %2 END)")
        .arg(kind, number);
}

bool buildStockBook(Connection& cn, const StockBook& book, const StockRun& run, ReportTable& out, StockResult* result,
                    QString* error)
{
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    // The rows of the book: its own scope and the quarry.
    QString scope = book.scope;
    QVariantList scopeValues;
    if (run.quarry != 0) {
        scope += scope.isEmpty() ? QStringLiteral("Mcode = ?") : QStringLiteral(" AND Mcode = ?");
        scopeValues << run.quarry;
    }
    const QString where = scope.isEmpty() ? QString() : QStringLiteral(" AND ") + scope;
    auto values = [&](QVariantList dates) { return dates + scopeValues; };
    // The rows read, each with its pass number read as a number (passno),
    // which the book's conditions and the pass columns use. PostgreSQL
    // writes the reading into each of those places (cheap for a number
    // that begins with a digit) and may read the rows in parallel.
    const auto rows = [&](const QString& dates, const QString& within = {}) {
        return QStringLiteral("(SELECT Date, dbc, tqty, LessStock, rpno, %1 AS passno FROM royal WHERE %2%3%4) r")
            .arg(cn.dialect().numCast(QStringLiteral("rpno")), dates, where,
                 within.isEmpty() ? QString() : QStringLiteral(" AND ") + within);
    };

    // The stock moved before the period.
    bool ok = false;
    const QVariant before = cn.scalar(QStringLiteral("SELECT %1 - %2 - %3 FROM %4")
                                          .arg(sumWhen(book.produced), sumWhen(book.sold), sumWhen(QStringLiteral("dbc = 'DROY'")),
                                               rows(QStringLiteral("Date < ?"))),
                                      values({DateToDb(run.from)}), &ok);
    if (!ok)
        return failed();

    // One grouped query over the period's days, which also sums the
    // period's difference ton over every day, the days not listed included
    // (a period with no listed day, or a book whose days' query reads fewer
    // rows, reads it on its own).
    const bool diffApart = !book.days.rows.isEmpty();
    const bool readOnce = diffApart && cn.dialect().isPg();
    QString dayRows, dayPasses = book.days.passes.isEmpty() ? QStringLiteral("1 = 1") : book.days.passes;
    if (readOnce) {
        // PostgreSQL would write the number into each place that names it
        // (it pulls the inner select up): there it is read once a row, of
        // the rows whose number the day lists (Null for the others), by
        // numRead. A column of the clock keeps the inner select whole (a
        // select whose columns are not fixed is not pulled up) while the
        // rows are still read in parallel. The days' rows are read without
        // the book's own scope, which they lie within: with both, the
        // planner expects half the rows and reads them through an index.
        const QString quarry = run.quarry != 0 ? QStringLiteral(" AND Mcode = ?") : QString();
        dayRows = QStringLiteral("(SELECT Date, dbc, tqty, LessStock, rpno, CASE WHEN %1 THEN %2 END AS passno, "
                                 "clock_timestamp() AS readAt FROM royal WHERE Date BETWEEN ? AND ? AND %3%4) r")
                      .arg(dayPasses, cn.dialect().numRead(QStringLiteral("rpno")), book.days.rows, quarry);
        dayPasses = QStringLiteral("passno IS NOT NULL");
    } else {
        dayRows = rows(QStringLiteral("Date BETWEEN ? AND ?"), book.days.rows);
    }
    const SqlCond days(
        diffApart ? QStringLiteral("SELECT Date, %1, %2, %3, NULL AS diffton FROM %4%5 GROUP BY Date ORDER BY Date")
                        .arg(sumWhen(book.days.produced), sumWhen(book.days.sold),
                             passNumberColumns(dayPasses, QStringLiteral("passno")), dayRows,
                             book.days.kept.isEmpty() ? QString() : QStringLiteral(" WHERE ") + book.days.kept)
                  : QStringLiteral("SELECT * FROM (SELECT Date, %1, %2, %3, SUM(%4) OVER () AS diffton, "
                                   "COUNT(CASE WHEN %5 THEN 1 END) AS listed FROM %6 GROUP BY Date) d WHERE listed > 0 "
                                   "ORDER BY Date")
                        .arg(sumWhen(book.produced), sumWhen(book.sold),
                             passNumberColumns(book.passes, QStringLiteral("passno")),
                             sumWhen(QStringLiteral("dbc = 'DROY'")), book.listed, dayRows),
        values({DateToDb(run.from), DateToDb(run.to)}));
    std::optional<Decimal> diffOfDays;
    const auto periodDiff = [&]() -> std::optional<Decimal> {
        if (diffOfDays)
            return diffOfDays;
        bool read = false;
        // The difference ton's rows are few: read through the index on (dbc,
        // Date), the quarry tested on each (`+Mcode`; SQLite would otherwise
        // take the quarry's index and read every row of the quarry's period).
        QString diffWhere = book.scope.isEmpty() ? QString() : QStringLiteral(" AND ") + book.scope;
        if (run.quarry != 0)
            diffWhere += QStringLiteral(" AND +Mcode = ?");
        const QVariant v =
            cn.scalar(QStringLiteral("SELECT SUM(tqty) FROM royal WHERE dbc = 'DROY' AND Date BETWEEN ? AND ?") + diffWhere,
                      values({DateToDb(run.from), DateToDb(run.to)}), &read);
        return read ? std::optional<Decimal>(Decimal::fromVariant(v)) : std::nullopt;
    };
    bool diffFailed = false;

    StockResult res;
    qint64 passCount = 0;
    bool firstSet = false;
    LedgerDef def;
    def.signs = {1, -1};
    def.openingRow = false;
    def.movementCols = {2, 4};
    def.closingCol = 5;
    def.dayCells = [&](ReportRow& r, const QSqlQuery& q, int first) {
        r.cells[3] = Cell::tons(r.cells[1].value() + r.cells[2].value());
        const qint64 n = q.value(first).toLongLong();
        res.lastPass = n > 0 ? q.value(first + 2).toLongLong() : 0;
        if (n > 0) {
            r.cells[6] = Cell::of(passCell(q.value(first + 1).toLongLong(), res.lastPass, n));
            if (!firstSet) {
                res.firstPass = q.value(first + 1).toLongLong();
                firstSet = true;
            }
        }
        passCount += n;
        ++res.dayRows;
        if (!diffOfDays && !diffApart)
            diffOfDays = Decimal::fromVariant(q.value(first + 3));
    };
    def.totals = [&](ReportTable& t, const Sums& sums, const Decimal& closing, int dayCount) {
        const std::optional<Decimal> read = periodDiff();
        diffFailed = !read;
        const Decimal diff = read.value_or(Decimal());
        int rows = dayCount;
        Decimal sales = sums[1];
        if (!diff.isZero()) {
            ReportRow& r = t.add(RowKind::Detail);
            r.cells[0] = Cell::date(run.to);
            r.cells[1] = Cell::tons(closing);
            r.cells[2] = Cell::tons(Decimal());
            r.cells[3] = Cell::tons(closing);
            r.cells[4] = Cell::tons(diff);
            r.cells[5] = Cell::tons(closing - diff);
            r.cells[6] = Cell::of(QStringLiteral(" Differance Ton"));
            r.colour = colours::red();
            r.styles.push_back({4, {}, {}, true});
            sales += diff;
            ++rows;
        }
        if (rows >= 2 && (sums[0] + sales) > Decimal()) {
            ReportRow& r = t.total(0, QStringLiteral("Total"), colours::blue(), false);
            r.cells[2] = Cell::tons(sums[0]);
            r.cells[4] = Cell::tons(sales);
            r.cells[6] = Cell::of(Format(passCount, u"#####"));
        }
    };
    ReportRun ledgerRun;
    if (!DailyLedger(def).build(cn, run.openingStock + Decimal::fromVariant(before), days, ledgerRun, out, error))
        return false;
    if (diffFailed)
        return failed();
    if (result)
        *result = res;
    return true;
}

} // namespace statutory
