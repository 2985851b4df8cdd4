#include "PartyItemRateSummary.h"

#include "core/routines/Dates.h"
#include "platform/Dialect.h"

namespace reports {

SqlCond partyItemRateQuery(const Dialect& d, const PartyItemRateFilter& f)
{
    // PostgreSQL sums the passes by their keys first and names them after:
    // grouped by the names themselves it sorted the whole year's passes on
    // disk (a year of 750,000 in 1.1 s against 0.5 s). SQLite reads the
    // passes once either way and is quicker grouping them by the names at
    // once (0.43 s against 0.77 s for 225,000). The lines are the same:
    // grouped by the names (two materials of one name and unit are one
    // line).
    const bool keysFirst = d.isPg();
    SqlCond c(keysFirst ? QStringLiteral("SELECT g.PartyMid, a.Name, b.Name, b.Unit, CAST(SUM(g.n) AS BIGINT), "
                                         "SUM(g.tons), g.RatePerTon, SUM(g.amount), SUM(g.diff), g.WRatePerTon, "
                                         "SUM(g.wamount) "
                                         "FROM (SELECT c.PartyMid, c.Imid, c.RatePerTon, c.WRatePerTon, COUNT(*) AS n, "
                                         "SUM(c.PassTon) AS tons, SUM(c.Amount) AS amount, SUM(c.DifferenceTon) AS diff, "
                                         "SUM(c.WAmount) AS wamount FROM RoyaltyPass c "
                                         "WHERE c.dbc = 'RCHL' AND c.Date BETWEEN ? AND ?")
                        : QStringLiteral("SELECT c.PartyMid, a.Name, b.Name, b.Unit, COUNT(*), SUM(c.PassTon), "
                                         "c.RatePerTon, SUM(c.Amount), SUM(c.DifferenceTon), c.WRatePerTon, "
                                         "SUM(c.WAmount) "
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
    // By party, material, unit and rates, the empties first, a Null rate
    // before a rate of 0.
    const auto order = [&d](const QString& a) {
        return QStringLiteral(
                   " ORDER BY %1, %2.PartyMid, %3, %4, COALESCE(%2.RatePerTon, 0), %2.RatePerTon IS NOT NULL, "
                   "COALESCE(%2.WRatePerTon, 0), %2.WRatePerTon IS NOT NULL")
            .arg(d.textOrder(QStringLiteral("a.Name")), a, d.textOrder(QStringLiteral("b.Name")),
                 d.textOrder(QStringLiteral("b.Unit")));
    };
    if (keysFirst)
        c.sql += QStringLiteral(" GROUP BY c.PartyMid, c.Imid, c.RatePerTon, c.WRatePerTon) g "
                                "LEFT JOIN ItemMaster b ON b.Id = g.Imid LEFT JOIN PartyMaster a ON a.Id = g.PartyMid "
                                "GROUP BY a.Name, g.PartyMid, b.Name, b.Unit, g.RatePerTon, g.WRatePerTon")
                 + order(QStringLiteral("g"));
    else
        c.sql += QStringLiteral(" GROUP BY a.Name, c.PartyMid, b.Name, b.Unit, c.RatePerTon, c.WRatePerTon")
                 + order(QStringLiteral("c"));
    return c;
}

} // namespace reports
