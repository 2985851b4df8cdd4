#include "PassFilters.h"

#include "Connection.h"
#include "routines/Numbers.h"

namespace passes {

SqlCond yearFilter(const QString& dbc, const QString& yearCode)
{
    return SqlCond(QStringLiteral("dbc = ? AND YearId = ?"), {dbc, yearCode});
}

SqlCond sameSerialElsewhere(const Connection& cn, int shownId, const QString& serial)
{
    Q_UNUSED(cn)
    return SqlCond(QStringLiteral("Id <> ?"), {shownId}) &&
           storedNumberIn(QStringLiteral("srno"), ValInt(serial), {serial.trimmed()});
}

QString slipDateFilter(const QString& yearCode, const QString& dbc, const QDate& date, bool lowerYearColumn)
{
    QString year;
    for (QChar c : yearCode)
        if (c.isDigit())
            year += c;
    const QString from = date.addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = date.toString(QStringLiteral("yyyy-MM-dd"));
    return (lowerYearColumn ? QStringLiteral("yearid='") : QStringLiteral("Yearid='")) + year +
           QStringLiteral("' And dbc='") + dbc + QStringLiteral("' And date between ('") + from +
           QStringLiteral("') and ('") + to + QStringLiteral("')");
}

} // namespace passes
