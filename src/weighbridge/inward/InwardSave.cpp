#include "InwardSave.h"

#include "Connection.h"
#include "InwardRules.h"
#include "common/PassHistory.h"
#include "routines/Dates.h"

namespace inward {

const QStringList& inwardColumns()
{
    static const QStringList cols = {
        QStringLiteral("Id"),         QStringLiteral("srno"),        QStringLiteral("WeightID"),
        QStringLiteral("Date"),       QStringLiteral("VehicalNo"),   QStringLiteral("VmCid"),
        QStringLiteral("Placemid"),   QStringLiteral("Place"),       QStringLiteral("VhlType"),
        QStringLiteral("PartyMid"),   QStringLiteral("PlantMid"),    QStringLiteral("PartyName"),
        QStringLiteral("Imid"),       QStringLiteral("ItemName"),    QStringLiteral("MMid"),
        QStringLiteral("PassNo"),     QStringLiteral("challantype"), QStringLiteral("GrossWeight"),
        QStringLiteral("TareWeight"), QStringLiteral("NetWeight"),   QStringLiteral("NetWeightTon"),
        QStringLiteral("PassTon"),    QStringLiteral("DifferenceTon"), QStringLiteral("CashPmid"),
        QStringLiteral("VmIid"),      QStringLiteral("AvakFromStock"), QStringLiteral("gwdate"),
        QStringLiteral("Gwtime"),     QStringLiteral("twDate"),      QStringLiteral("twtime"),
        QStringLiteral("totalkm"),    QStringLiteral("DriverName"),  QStringLiteral("licNo"),
        QStringLiteral("transname"),  QStringLiteral("DelAddress"),  QStringLiteral("DelDist"),
        QStringLiteral("DelVillage"), QStringLiteral("DelTaluka"),   QStringLiteral("SSPRANGE"),
        QStringLiteral("SSPNo"),      QStringLiteral("YearId"),      QStringLiteral("dbc"),
        QStringLiteral("IO"),
    };
    return cols;
}

QVariantList inwardValues(int id, const InwardRow& r)
{
    return {
        id,
        r.srno,
        r.srno, // WeightID
        DateToDb(r.date),
        r.vehicalNo.trimmed(),
        r.vmCid,
        r.placeMid,
        r.place.toUpper(),
        r.vhlType,
        r.partyMid,
        r.partyMid, // the party is the plant
        r.partyName,
        r.imid,
        r.itemName,
        r.mmid,
        r.passNo.trimmed(),
        QStringLiteral("Online"),
        r.gross.toVariant(),
        r.tare.toVariant(),
        r.net.toVariant(),
        r.netTon.toVariant(),
        r.passTon.toVariant(),
        (r.netTon - r.passTon).toVariant(),
        0,
        0,
        0,
        DateToDb(r.gwDate),
        r.gwTime,
        DateToDb(r.twDate),
        r.twTime,
        r.totalKm.toVariant(),
        r.driver.trimmed(),
        r.licNo.trimmed(),
        r.transName.trimmed(),
        QString(), // DelAddress
        r.delDist,
        r.delVillage,
        r.delTaluka,
        r.sspRange,
        r.sspNo.trimmed(),
        r.yearId,
        QLatin1String(Dbc),
        QLatin1String(Direction),
    };
}

InwardSaveOutcome insertInward(Connection& cn, InwardRow row)
{
    return passes::PassRowWriter(cn, QLatin1String(Dbc), inwardColumns())
        .insert(row.yearId, [&](int id, const QString& srno) {
            row.srno = srno;
            return inwardValues(id, row);
        });
}

InwardSaveOutcome updateInward(Connection& cn, int id, const InwardRow& row)
{
    return passes::PassRowWriter(cn, QLatin1String(Dbc), inwardColumns()).update(id, inwardValues(id, row), row.srno);
}

int keyOrLocal(int entryKey, Connection& local, const QString& table, const QString& nameCol, const QString& keyCol,
               const QString& name)
{
    return entryKey > 0 ? entryKey : passes::localKeyOf(local, table, nameCol, keyCol, name.trimmed());
}

} // namespace inward
