#include "OlderYear.h"

#include "Connection.h"

#include <QSqlQuery>
#include <cstdio>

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

bool generateOlderYear(Connection& c, int n, const QDate& first, const QDate& last, const QString& yearCode)
{
    TransactionGuard tr(c);
    bool ok = tr.ok();
    QSqlQuery mine = c.prepare(QStringLiteral("INSERT INTO mmast (mcode, mname, opstk) VALUES (?, ?, 1000)"), &ok);
    for (int i = 1; ok && i <= 4; ++i)
        ok = c.run(mine, {i, QStringLiteral("QUARRY %1").arg(i)});
    QSqlQuery party = c.prepare(QStringLiteral("INSERT INTO pmast (pcode, pname, actype, Plant) VALUES (?, ?, 1, ?)"), &ok);
    for (int i = 1; ok && i <= 203; ++i)
        ok = c.run(party, {i, QStringLiteral("OLDER PARTY %1").arg(i), i > 200 ? 1 : 0});
    QSqlQuery item = c.prepare(QStringLiteral("INSERT INTO imast (icode, iname, SIname, OrderNo, spsmi) VALUES (?, ?, ?, ?, ?)"), &ok);
    for (int i = 1; ok && i <= 8; ++i)
        ok = c.run(item, {i, QStringLiteral("%1 MM").arg(i * 5), QStringLiteral("%1MM").arg(i * 5), 9 - i,
                          i <= 2 ? QStringLiteral("1") : QStringLiteral("0")});
    QSqlQuery royal = c.prepare(
        QStringLiteral("INSERT INTO royal (Id, dbc, Date, YearId, rpno, Mcode, Pcode, Icode, TrNo, tqty, Qty, uqty, "
                       "rateper, OnlyCarting, LessStock) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        &ok);
    const int days = int(first.daysTo(last)) + 1;
    quint32 seed = 1;
    auto next = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int i = 1; ok && i <= n; ++i) {
        const QDate d = first.addDays(qint64(i - 1) * days / n);
        const quint32 kind = next(100);
        const char* dbc = kind < 60 ? "PROD" : kind < 99 ? "ROYL" : "DROY";
        const QString rpno = kind == 99 ? QString() : next(50) == 0 && i > 1 ? QStringLiteral("%1/2").arg(i - 1) : QString::number(i);
        const double tons = 8 + next(22000) / 1000.0;
        const double uplak = next(10) == 0 ? 1 + next(3000) / 1000.0 : 0.0;
        ok = c.run(royal, {i, QLatin1String(dbc), d, yearCode, rpno, 1 + next(4), 1 + next(203), 1 + next(8),
                           QStringLiteral("GJ09AB%1").arg(1000 + next(300)), tons, tons + uplak, uplak,
                           next(4) == 0 ? QStringLiteral("B") : QStringLiteral("T"), next(20) == 0 ? 1 : 0,
                           next(10) == 0 ? 1 : 0});
    }
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the older year: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return c.exec(QStringLiteral("ANALYZE"));
}

} // namespace bench
