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
    return SqlCond(QStringLiteral("Id <> ? AND ") + cn.dialect().numCast(QStringLiteral("srno")) +
                       QStringLiteral(" = ?"),
                   {shownId, ValInt(serial)});
}

SlipFilter slipDateFilter(const QString& yearCode, const QString& dbc, const QDate& date)
{
    return {.dbc = dbc, .yearId = yearCode, .from = date.addDays(-3), .to = date};
}

} // namespace passes
