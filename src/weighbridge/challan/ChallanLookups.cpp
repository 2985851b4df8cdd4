#include "ChallanLookups.h"

#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace challan {

std::optional<TruckHistory> lastChallanOfTruck(Connection& cn, const MasterJoin& join, const QString& truck, bool* ok)
{
    return passes::lastPassOfTruck(cn, QLatin1String("RCHL"), join, truck, ok);
}

SqlCond challanList(const Dialect& d, const MasterJoin& j, const QString& yearCode)
{
    return SqlCond(QStringLiteral("SELECT r.Id, r.srno AS SerialNo, r.PassNo AS ChallanNo, r.SSPNo, "
                                  "r.Date AS EntryDate, r.VehicalNo, p.%1 AS Party_Name, i.%2 AS Item_Name, "
                                  "r.NetWeightTon FROM RoyaltyPass r LEFT JOIN %3 p ON p.%4 = r.PartyMid "
                                  "LEFT JOIN %5 i ON i.%6 = r.Imid WHERE r.dbc = ? AND r.YearId = ? "
                                  "ORDER BY %7")
                       .arg(j.partyName, j.itemName, j.partyTable, j.partyKey, j.itemTable, j.itemKey,
                            d.serialOrder(QStringLiteral("r.srno"), true)),
                   {QStringLiteral("RCHL"), yearCode});
}

std::optional<PartyHistory> lastChallanOfParty(Connection& cn, int partyKey, bool* ok)
{
    const auto v = passes::newestRow(
        cn, QStringLiteral("SELECT Place, DelAddress, DelVillage, DelDist, DelTaluka FROM RoyaltyPass"),
        SqlCond(QStringLiteral("PartyMid = ? AND dbc = ?"), {partyKey, QStringLiteral("RCHL")}), ok);
    if (!v)
        return std::nullopt;
    return PartyHistory{ValueText(v->at(0)), ValueText(v->at(1)), ValueText(v->at(2)), ValueText(v->at(3)),
                        ValueText(v->at(4))};
}

std::optional<Rates> ratesFromWeighings(Connection& cn, int partyKey, int itemKey, bool* ok)
{
    // "RatePerTon > 0" word for word: the index of rated rows has that condition.
    const auto v = passes::newestRow(cn, QStringLiteral("SELECT RatePerTon, WRatePerTon FROM RoyaltyPass"),
                                     SqlCond(QStringLiteral("PartyMid = ? AND Imid = ? AND RatePerTon > 0"),
                                             {partyKey, itemKey}),
                                     ok);
    if (!v)
        return std::nullopt;
    return Rates{Decimal::fromVariant(v->at(0)), Decimal::fromVariant(v->at(1))};
}

std::optional<Rates> ratesFromRateMaster(Connection& cn, int partyKey, int itemKey, const QDate& challanDate,
                                         bool* ok)
{
    // A party and material have few rate rows: the month is matched here,
    // the same way on both engines. The table has no key of its own and its
    // rows come from outside: rows of one date are taken by their rates, the
    // higher first, so that both engines pick the same row.
    QSqlQuery q = cn.query(QStringLiteral("SELECT Date, RateWithTax, RateWithoutTax FROM RateMaster "
                                          "WHERE Pmid = ? AND ImId = ? "
                                          "ORDER BY CASE WHEN Date IS NULL THEN 1 ELSE 0 END, Date DESC, "
                                          "COALESCE(RateWithTax, 0) DESC, COALESCE(RateWithoutTax, 0) DESC"),
                           {partyKey, itemKey}, ok);
    if (!*ok)
        return std::nullopt;
    std::optional<Rates> newest;
    while (q.next()) {
        const Rates r{Decimal::fromVariant(q.value(1)), Decimal::fromVariant(q.value(2))};
        if (!newest)
            newest = r;
        const QDate d = DateFromDb(q.value(0));
        if (d.isValid() && challanDate.isValid() && d.month() == challanDate.month())
            return r;
    }
    return newest;
}

} // namespace challan
