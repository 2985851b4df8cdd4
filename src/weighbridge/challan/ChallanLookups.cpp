#include "ChallanLookups.h"

#include "Connection.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"

namespace challan {

std::optional<TruckHistory> lastChallanOfTruck(Connection& cn, const MasterJoin& join, const QString& truck)
{
    return passes::lastPassOfTruck(cn, QLatin1String("RCHL"), join, truck);
}

std::optional<PartyHistory> lastChallanOfParty(Connection& cn, int partyKey)
{
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Place, DelAddress, DelVillage, DelDist, DelTaluka FROM RoyaltyPass "
                                          "WHERE PartyMid = ? AND dbc = ?") +
                               passes::newestFirst() + cn.dialect().limit(1),
                           {partyKey, QStringLiteral("RCHL")}, &ok);
    if (!ok || !q.next())
        return std::nullopt;
    return PartyHistory{ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2)), ValueText(q.value(3)),
                        ValueText(q.value(4))};
}

std::optional<Rates> ratesFromWeighings(Connection& cn, int partyKey, int itemKey)
{
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT RatePerTon, WRatePerTon FROM RoyaltyPass "
                                          "WHERE PartyMid = ? AND Imid = ? AND RatePerTon > 0") +
                               passes::newestFirst() + cn.dialect().limit(1),
                           {partyKey, itemKey}, &ok);
    if (!ok || !q.next())
        return std::nullopt;
    return Rates{Decimal::fromVariant(q.value(0)), Decimal::fromVariant(q.value(1))};
}

std::optional<Rates> ratesFromRateMaster(Connection& cn, int partyKey, int itemKey, const QDate& challanDate)
{
    // A party and material have few rate rows: the month is matched here,
    // the same way on both engines.
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Date, RateWithTax, RateWithoutTax FROM RateMaster "
                                          "WHERE Pmid = ? AND ImId = ? "
                                          "ORDER BY CASE WHEN Date IS NULL THEN 1 ELSE 0 END, Date DESC"),
                           {partyKey, itemKey}, &ok);
    if (!ok)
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
