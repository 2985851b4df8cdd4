/*
 * Turns key text into a bindable value and builds the one-row query, sorted by key, for a table's
 * newest record.
 */
#include "EntryKeys.h"

#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <cmath>

namespace entry {

QVariant keyValue(const QString& text, bool isDate)
{
    if (isDate)
        return DateToDb(ParseDate(text.trimmed()));
    const double v = Val(text);
    // Below 9.0e15, under 2^53, a double holds whole numbers exactly, so the cast loses nothing:
    // 12 binds as an integer, 12.5 as a double.
    if (std::trunc(v) == v && std::fabs(v) < 9.0e15)
        return QVariant(qlonglong(v));
    return QVariant(v);
}

Connection& connOrYear(Connection* cn) { return cn ? *cn : CnYear(); }

QString orderTop1(const Connection& cn, const QString& keyField, bool descending)
{
    return QStringLiteral(" ORDER BY ") + keyField + (descending ? QStringLiteral(" DESC") : QString()) +
           cn.dialect().limit(1);
}

SqlCond newestRecord(const Connection& cn, const QString& tbl, const QString& keyField, const SqlCond& fltr)
{
    const Dialect& d = cn.dialect();
    // orderTop1 inserts the key name as given, so it is quoted here; the only values bound are the
    // filter's.
    return SqlCond(QStringLiteral("SELECT * FROM ") + d.ident(tbl) + fltr.where() +
                       orderTop1(cn, d.ident(keyField), true),
                   fltr.values);
}

} // namespace entry
