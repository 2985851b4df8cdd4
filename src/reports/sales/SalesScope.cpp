/*
 * Builds the WHERE text for RoyaltyPass and, beside it, the values for its question marks. Values
 * bind by position, so each optional filter appends its mark and its value together, after the
 * four fixed ones.
 */
#include "SalesScope.h"

#include "core/routines/Dates.h"
#include "platform/Dialect.h"

namespace reports {

SqlCond salesCondition(const Dialect& d, const SalesScope& s, const QString& a)
{
    const QString p = a + QLatin1Char('.');
    SqlCond c(QStringLiteral("%1YearId = ? AND %1PartyMid = ? AND %1Date BETWEEN ? AND ?").arg(p),
              {s.yearCode, s.party, DateToDb(s.from), DateToDb(s.to)});
    if (!s.place.isEmpty()) {
        c.sql += QStringLiteral(" AND ") + d.ciEquals(p + QStringLiteral("Place"));
        c.values << s.place;
    }
    // The -1 that salesScopeOf sets for an unknown material name is non-zero, so it still filters.
    if (s.item) {
        c.sql += QStringLiteral(" AND %1Imid = ?").arg(p);
        c.values << s.item;
    }
    if (s.quantity == QuantityOption::PassQty)
        c.sql += QStringLiteral(" AND COALESCE(%1PassTon, 0) > 0").arg(p);
    else if (s.quantity == QuantityOption::DiffQty)
        c.sql += QStringLiteral(" AND COALESCE(%1DifferenceTon, 0) > 0").arg(p);
    return c;
}

} // namespace reports
