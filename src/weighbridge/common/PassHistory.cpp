#include "PassHistory.h"

#include "Connection.h"
#include "routines/DataAccess.h"
#include "routines/Numbers.h"

namespace passes {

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

QString newestFirst(const QString& dateCol, const QString& keyCol)
{
    return QStringLiteral(" ORDER BY CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1 DESC, %2 DESC").arg(dateCol, keyCol);
}

int localKeyOf(Connection& local, const QString& table, const QString& nameCol, const QString& keyCol,
               const QString& name)
{
    return int(ValInt(LookupValue(local, table, keyCol, local.dialect().ciEquals(nameCol), {name})));
}

std::optional<TruckHistory> lastPassOfTruck(Connection& cn, const QString& dbc, const MasterJoin& j,
                                            const QString& truck)
{
    const Dialect& d = cn.dialect();
    const QString sql =
        QStringLiteral("SELECT r.VhlType, r.TareWeight, r.DriverName, r.licNo, r.transname, p.%1 AS PartyNm, "
                       "i.%2 AS ItemNm, r.Place FROM RoyaltyPass r LEFT JOIN %3 p ON p.%4 = r.PartyMid "
                       "LEFT JOIN %5 i ON i.%6 = r.Imid WHERE ")
            .arg(j.partyName, j.itemName, j.partyTable, j.partyKey, j.itemTable, j.itemKey) +
        d.ciEquals(QStringLiteral("r.VehicalNo")) + QStringLiteral(" AND r.dbc = ?") +
        newestFirst(QStringLiteral("r.Date"), QStringLiteral("r.Id")) + d.limit(1);
    bool ok = false;
    QSqlQuery q = cn.query(sql, {truck.trimmed(), dbc}, &ok);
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

} // namespace passes
