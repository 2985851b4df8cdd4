/*
 * Builds SQL from a spec of table, column and condition texts and runs it twice: one scalar gives
 * the stock moved before the period, one grouped query gives the period's days. The running stock
 * starts from the book's opening plus that scalar and passes from day to day, each closing being
 * the next opening. Days go to the caller one at a time, while the totals are written once at the
 * end and only on success.
 */
#include "DayLedger.h"

#include "Connection.h"
#include "routines/Dates.h"

#include <QSqlQuery>

namespace statutory {

namespace {

// An empty condition gives a constant 0 rather than no column, so the positions read from the row
// stay fixed.
QString sumWhen(const QString& cond, const QString& tons)
{
    if (cond.isEmpty())
        return QStringLiteral("0");
    return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(cond, tons);
}

// The brackets keep an OR inside the scope from escaping the date condition.
QString scoped(const QString& dates, const SqlCond& scope)
{
    return scope.isEmpty() ? dates : dates + QStringLiteral(" AND (") + scope.sql + QLatin1Char(')');
}

} // namespace

bool runLedger(Connection& cn, const LedgerSpec& spec, const LedgerRun& run,
               const std::function<void(const LedgerDay&)>& day, LedgerTotals* totals, QString* error)
{
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    const QString table = cn.dialect().ident(spec.table);

    // The stock moved before the period.
    QVariantList values{DateToDb(run.from)};
    // The scope's values follow the date because its text follows the date's in the SQL.
    values += run.scope.values;
    bool ok = false;
    const QVariant before = cn.scalar(QStringLiteral("SELECT %1 - %2 - %3 FROM %4 WHERE ")
                                              .arg(sumWhen(spec.in, spec.tons), sumWhen(spec.out, spec.tons),
                                                   sumWhen(spec.writtenOff, spec.tons), table)
                                          + scoped(QStringLiteral("Date < ?"), run.scope),
                                      values, &ok);
    if (!ok)
        return failed();
    Decimal stock = run.openingStock + Decimal::fromVariant(before);

    // One grouped query over the period's days.
    const QString num = cn.dialect().numCast(spec.passNo);
    // Without an ELSE the CASE is NULL, which COUNT skips. Columns 0 to 4 are fixed; kind k then
    // takes three from 5 + 3k, so the second kind sits at 8, 9 and 10.
    QString columns = QStringLiteral("Date, %1, %2, %3, COUNT(CASE WHEN %4 THEN 1 END)")
                          .arg(sumWhen(spec.in, spec.tons), sumWhen(spec.out, spec.tons),
                               sumWhen(spec.writtenOff, spec.tons), spec.listed);
    for (const QString& kind : spec.passKinds)
        columns += QStringLiteral(", COUNT(CASE WHEN %1 THEN 1 END), MIN(CASE WHEN %1 THEN %2 END), "
                                  "MAX(CASE WHEN %1 THEN %2 END)")
                       .arg(kind, num);
    values = {DateToDb(run.from), DateToDb(run.to)};
    values += run.scope.values;
    const QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                        + scoped(QStringLiteral("Date BETWEEN ? AND ?"), run.scope)
                        + QStringLiteral(" GROUP BY Date ORDER BY Date");

    LedgerTotals t;
    const bool read = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        // Added before the listed test, so that a day passed over below still counts in the
        // write-off.
        t.writtenOff += Decimal::fromVariant(q.value(3));
        if (q.value(4).toLongLong() == 0)
            return true;
        LedgerDay d;
        d.date = DateFromDb(q.value(0));
        d.opening = stock;
        d.in = Decimal::fromVariant(q.value(1));
        d.out = Decimal::fromVariant(q.value(2));
        for (int k = 0; k < spec.passKinds.size(); ++k)
            d.passes.push_back(
                {q.value(5 + 3 * k).toLongLong(), q.value(6 + 3 * k).toLongLong(), q.value(7 + 3 * k).toLongLong()});
        t.in += d.in;
        t.out += d.out;
        ++t.days;
        // With an opening of 100, 30 in and 50 out, the next listed day opens at 80.
        stock = d.closing();
        day(d);
        return true;
    });
    if (!read)
        return failed();
    t.closing = stock;
    if (totals)
        *totals = t;
    return true;
}

} // namespace statutory
