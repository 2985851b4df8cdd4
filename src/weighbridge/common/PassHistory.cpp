/*
 * Finds the newest pass row of a truck and turns it into values for a new pass, along with the key
 * lookup in a local master. The master join supplies the table and column names for the query
 * text, the newest-row search runs it, and the result is unpacked by column position. A failed
 * read travels back separately from an empty result all the way.
 */
#include "PassHistory.h"

#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace passes {

MasterJoin MasterJoin::server()
{
    // Filled by position: table, key and name of the party, then of the item. All six are strings,
    // so a swapped pair would still compile and only show up in the query.
    return {QStringLiteral("PartyMaster"), QStringLiteral("Id"), QStringLiteral("Name"),
            QStringLiteral("ItemMaster"), QStringLiteral("Id"), QStringLiteral("Name")};
}

MasterJoin MasterJoin::local()
{
    return {QStringLiteral("PartyMaster"), QStringLiteral("Pcode"), QStringLiteral("Pname"),
            QStringLiteral("ItemMaster"), QStringLiteral("Icode"), QStringLiteral("Iname")};
}

// Tries the dated rows first and the undated ones only after that read succeeded without a row.
// With Ids 7 and 9 on the same newest date and Id 12 undated, the answer is Id 9.
std::optional<QVariantList> newestRow(Connection& cn, const QString& selectFrom, const SqlCond& where, bool* ok,
                                      const QString& dateCol, const QString& keyCol)
{
    *ok = true;
    const QString limit = cn.dialect().limit(1);
    const SqlCond dated = where && SqlCond(dateCol + QStringLiteral(" IS NOT NULL"));
    const SqlCond undated = where && SqlCond(dateCol + QStringLiteral(" IS NULL"));
    const SqlCond asks[] = {
        SqlCond(selectFrom + dated.where() + QStringLiteral(" ORDER BY %1 DESC, %2 DESC").arg(dateCol, keyCol) + limit,
                dated.values),
        SqlCond(selectFrom + undated.where() + QStringLiteral(" ORDER BY %1 DESC, %2 DESC").arg(dateCol, keyCol) + limit,
                undated.values),
    };
    for (const SqlCond& ask : asks) {
        std::optional<QVariantList> row;
        *ok = cn.forEachRow(ask.sql, ask.values, [&](const QSqlQuery& q) {
            QVariantList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i);
            row = std::move(v);
            return false;
        });
        // A failure ends the search here; going on could pass off an undated row as the newest.
        if (!*ok)
            return std::nullopt;
        if (row)
            return row;
    }
    return std::nullopt;
}

std::optional<int> localKeyOf(Connection& local, const QString& table, const QString& nameCol, const QString& keyCol,
                              const QString& name)
{
    // An empty optional means the read failed and is handed on as such, so that callers can tell
    // it from key 0.
    const std::optional<QString> key = LookupValue(local, table, keyCol, local.dialect().ciEquals(nameCol), {name});
    if (!key)
        return std::nullopt;
    return int(ValInt(*key));
}

std::optional<TruckHistory> lastPassOfTruck(Connection& cn, const QString& dbc, const MasterJoin& j,
                                            const QString& truck, bool* ok)
{
    // The truck is found through the index of its upper-cased number.
    const QString select =
        QStringLiteral("SELECT r.VhlType, r.TareWeight, r.DriverName, r.licNo, r.transname, p.%1 AS PartyNm, "
                       "i.%2 AS ItemNm, r.Place FROM RoyaltyPass r LEFT JOIN %3 p ON p.%4 = r.PartyMid "
                       "LEFT JOIN %5 i ON i.%6 = r.Imid")
            .arg(j.partyName, j.itemName, j.partyTable, j.partyKey, j.itemTable, j.itemKey);
    // Date and Id carry the r. prefix because the server masters have an Id column too, and a bare
    // name would be ambiguous in the join. The values follow the order of the question marks:
    // truck, then document code.
    const auto row = newestRow(cn, select,
                               SqlCond(cn.dialect().ciEquals(QStringLiteral("r.VehicalNo")) +
                                           QStringLiteral(" AND r.dbc = ?"),
                                       {truck.trimmed(), dbc}),
                               ok, QStringLiteral("r.Date"), QStringLiteral("r.Id"));
    if (!row)
        return std::nullopt;
    // The positions 0 to 7 follow the SELECT list above; a column added or moved there must be
    // moved here as well.
    const QVariantList& v = *row;
    TruckHistory h;
    h.vhlType = ValueText(v.at(0));
    h.tare = Decimal::fromVariant(v.at(1));
    h.driver = ValueText(v.at(2));
    h.licNo = ValueText(v.at(3));
    h.transName = ValueText(v.at(4));
    h.party = ValueText(v.at(5));
    h.material = ValueText(v.at(6));
    h.place = ValueText(v.at(7));
    return h;
}

} // namespace passes
