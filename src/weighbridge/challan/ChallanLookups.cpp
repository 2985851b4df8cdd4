#include "ChallanLookups.h"

#include "Connection.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"

namespace challan {

namespace {
// Newest first; a row without a date last on both engines.
const char* const NewestFirst = " ORDER BY CASE WHEN Date IS NULL THEN 1 ELSE 0 END, Date DESC, Id DESC";
} // namespace

MasterJoin MasterJoin::server()
{
    return {QStringLiteral("PartyMaster"), QStringLiteral("Id"), QStringLiteral("Name"),
            QStringLiteral("ItemMaster"), QStringLiteral("Id"), QStringLiteral("Name")};
}

MasterJoin MasterJoin::local()
{
    return {QStringLiteral("PartyMaster"), QStringLiteral("Pcode"), QStringLiteral("Pname"),
            QStringLiteral("ItemMaster"), QStringLiteral("Icode"), QStringLiteral("Iname")};
}

std::optional<TruckHistory> lastChallanOfTruck(Connection& cn, const MasterJoin& j, const QString& truck)
{
    const Dialect& d = cn.dialect();
    const QString sql =
        QStringLiteral("SELECT r.VhlType, r.TareWeight, r.DriverName, r.licNo, r.transname, p.%1 AS PartyNm, "
                       "i.%2 AS ItemNm, r.Place FROM RoyaltyPass r LEFT JOIN %3 p ON p.%4 = r.PartyMid "
                       "LEFT JOIN %5 i ON i.%6 = r.Imid WHERE ")
            .arg(j.partyName, j.itemName, j.partyTable, j.partyKey, j.itemTable, j.itemKey) +
        d.ciEquals(QStringLiteral("r.VehicalNo")) +
        QStringLiteral(" AND r.dbc = ? ORDER BY CASE WHEN r.Date IS NULL THEN 1 ELSE 0 END, r.Date DESC, r.Id DESC") +
        d.limit(1);
    bool ok = false;
    QSqlQuery q = cn.query(sql, {truck.trimmed(), QStringLiteral("RCHL")}, &ok);
    if (!ok || !q.next())
        return std::nullopt;
    TruckHistory h;
    h.vhlType = ValueText(q.value(0));
    h.tare = Decimal::fromVariant(q.value(1));
    h.driver = ValueText(q.value(2));
    h.licNo = ValueText(q.value(3));
    h.transName = ValueText(q.value(4));
    h.party = ValueText(q.value(5));
    h.material = ValueText(q.value(6));
    h.place = ValueText(q.value(7));
    return h;
}

std::optional<PartyHistory> lastChallanOfParty(Connection& cn, int partyKey)
{
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Place, DelAddress, DelVillage, DelDist, DelTaluka FROM RoyaltyPass "
                                          "WHERE PartyMid = ? AND dbc = ?") +
                               QLatin1String(NewestFirst) + cn.dialect().limit(1),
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
                               QLatin1String(NewestFirst) + cn.dialect().limit(1),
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
