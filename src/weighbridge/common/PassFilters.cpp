#include "PassFilters.h"

#include <QRegularExpression>

#include "core/routines/Numbers.h"
#include "platform/Connection.h"

namespace passes {

SqlCond yearFilter(const QString& dbc, const QString& yearCode)
{
    return SqlCond(QStringLiteral("dbc = ? AND YearId = ?"), {dbc, yearCode});
}

SqlCond sameSerialElsewhere(const Connection& cn, int shownId, const QString& serial)
{
    const QString typed = serial.trimmed();
    const qint64 number = ValInt(serial);
    SqlCond same = storedNumberIn(QStringLiteral("srno"), number, {typed});
    // A serial of digits alone is stored only in forms of its number: the
    // numeric index then serves the check as well as the text one.
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]{1,18}$"));
    if (digitsOnly.match(typed).hasMatch())
        same = SqlCond(cn.dialect().numCast(QStringLiteral("srno")) + QStringLiteral(" = ?"), {number}) && same;
    return SqlCond(QStringLiteral("Id <> ?"), {shownId}) && same;
}

SlipFilter slipDateFilter(const QString& yearCode, const QString& dbc, const QDate& date)
{
    return {.dbc = dbc, .yearId = yearCode, .from = date.addDays(-3), .to = date};
}

} // namespace passes
