#include "PartyItemRateSummary.h"

#include "core/routines/Dates.h"
#include "platform/Dialect.h"

namespace reports {

SqlCond partyItemRateQuery(const Dialect& d, const PartyItemRateFilter& f)
{
    SqlCond c(QStringLiteral("SELECT c.PartyMid, a.Name, b.Name, b.Unit, COUNT(*), SUM(c.PassTon), c.RatePerTon, "
                             "SUM(c.Amount), SUM(c.DifferenceTon), c.WRatePerTon, SUM(c.WAmount) "
                             "FROM (RoyaltyPass c LEFT JOIN ItemMaster b ON b.Id = c.Imid) "
                             "LEFT JOIN PartyMaster a ON a.Id = c.PartyMid "
                             "WHERE c.dbc = 'RCHL' AND c.Date BETWEEN ? AND ?"),
              {DateToDb(f.from), DateToDb(f.to)});
    if (f.party > 0) {
        c.sql += QStringLiteral(" AND c.PartyMid = ?");
        c.values << f.party;
    }
    if (f.item > 0) {
        c.sql += QStringLiteral(" AND c.Imid = ?");
        c.values << f.item;
    }
    if (!f.place.isEmpty()) {
        c.sql += QStringLiteral(" AND ") + d.ciEquals(QStringLiteral("c.Place"));
        c.values << f.place;
    }
    c.sql += QStringLiteral(" GROUP BY a.Name, c.PartyMid, b.Name, b.Unit, c.RatePerTon, c.WRatePerTon "
                            "ORDER BY a.Name, c.PartyMid, b.Name, b.Unit, COALESCE(c.RatePerTon, 0), COALESCE(c.WRatePerTon, 0)");
    return c;
}

} // namespace reports
