#include "OlderYear.h"

#include "Connection.h"

#include <QSqlQuery>

namespace bench {

bool generateOlderPasses(Connection& c, const OlderYear& y, int n, const std::function<bool(int, const QDate&)>& row)
{
    bool ok = true;
    QSqlQuery mine = c.prepare(QStringLiteral("INSERT INTO mmast (mcode, mname, opstk) VALUES (?, ?, 1000)"), &ok);
    for (int i = 1; ok && i <= 4; ++i)
        ok = c.run(mine, {i, QStringLiteral("QUARRY %1").arg(i)});
    QSqlQuery royal = c.prepare(QStringLiteral("INSERT INTO royal (Id, dbc, Date, YearId, rpno, Mcode, Pcode, Icode, tqty, "
                                               "LessStock, uqty, rateper, amount, INCUPL, OnlyCarting) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                                &ok);
    const int days = int(y.first.daysTo(y.last)) + 1;
    quint32 seed = 1;
    auto next = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int i = 1; ok && i <= n; ++i) {
        const QDate d = y.first.addDays(qint64(i - 1) * days / n);
        const quint32 kind = next(100);
        const char* dbc = kind < 60 ? "PROD" : kind < 99 ? "ROYL" : "DROY";
        const QString rpno = kind == 99 ? QString() : next(50) == 0 ? QStringLiteral("%1/1").arg(i) : QString::number(i);
        const double tons = 8 + next(22000) / 1000.0;
        const bool uplak = i % 20 == 0;
        ok = c.run(royal, {i, QLatin1String(dbc), d, y.yearCode, rpno, 1 + next(4), uplak ? int(1 + next(200)) : 1,
                           1 + int(i % 8), tons, next(10) == 0 ? 1 : 0, uplak ? tons : 0.0,
                           i % 3 == 0 ? QStringLiteral("B") : QStringLiteral("T"), uplak ? tons * 500 : 0.0})
             && (!row || row(i, d));
    }
    return ok;
}

} // namespace bench
