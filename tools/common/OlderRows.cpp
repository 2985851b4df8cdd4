/*
 * Fills mmast and then royal with rows that come out the same for the same arguments, as the draws
 * start from a fixed seed. One `ok` runs through both loops and ends them at the first failed
 * statement.
 */
#include "OlderRows.h"

#include "Connection.h"
#include "ReportFill.h"

#include <QSqlQuery>

namespace bench {

bool fillRoyal(Connection& c, int n, const QString& yearCode, const QDate& first, const QDate& last)
{
    bool ok = true;
    QSqlQuery mine = c.prepare(QStringLiteral("INSERT INTO mmast (mcode, mname, opstk) VALUES (?, ?, 1000)"), &ok);
    for (int i = 1; ok && i <= 4; ++i)
        ok = c.run(mine, {i, QStringLiteral("QUARRY %1").arg(i)});
    QSqlQuery royal = c.prepare(QStringLiteral("INSERT INTO royal (Id, dbc, Date, YearId, rpno, Mcode, Pcode, Icode, tqty, "
                                               "LessStock) VALUES (?, ?, ?, ?, ?, ?, 1, 1, ?, ?)"),
                                &ok);
    const int days = int(first.daysTo(last)) + 1;
    Draw draw{7};
    auto next = [&draw](quint32 below) { return draw.below(below); };
    for (int i = 1; ok && i <= n; ++i) {
        // With 365 days and n = 730, row 1 falls on day 0 and row 730 on 729 * 365 / 730 = 364,
        // the last day. The product is taken in 64 bits so that many rows cannot overflow it.
        const QDate d = first.addDays(qint64(i - 1) * days / n);
        const quint32 kind = next(100);
        const char* dbc = kind < 60 ? "PROD" : kind < 99 ? "ROYL" : "DROY";
        const QString rpno = kind == 99 ? QString() : next(50) == 0 ? QStringLiteral("%1/1").arg(i) : QString::number(i);
        const double tons = 8 + next(22000) / 1000.0;
        // A braced list is evaluated left to right, which keeps the order of the draws fixed.
        ok = c.run(royal, {i, QLatin1String(dbc), d, yearCode, rpno, 1 + next(4), tons, next(10) == 0 ? 1 : 0});
    }
    return ok;
}

} // namespace bench
