#include "InwardSave.h"

#include "Connection.h"
#include "InwardRules.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"
#include "routines/NextNumber.h"
#include "routines/Numbers.h"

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
    InwardSaveOutcome out;
    const QStringList& cols = inwardColumns();
    const QString sql = QStringLiteral("INSERT INTO RoyaltyPass (%1) VALUES (%2)")
                            .arg(cols.join(QStringLiteral(", ")),
                                 QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const InwardNumbering numbers(cn);
    const NextNumberInsert r = InsertWithNextNumber(cn, QLatin1String(Table), QLatin1String(Key), [&](int id) {
        bool ok = false;
        const QString serial = numbers.nextSerial(row.yearId, &ok);
        if (!ok)
            return false;
        row.srno = serial;
        return cn.exec(sql, inwardValues(id, row));
    });
    out.ok = r.ok;
    if (r.ok) {
        out.id = r.key;
        out.srno = row.srno;
    }
    return out;
}

InwardSaveOutcome updateInward(Connection& cn, int id, const InwardRow& row)
{
    InwardSaveOutcome out;
    bool ok = false;
    const QVariant there = cn.scalar(QStringLiteral("SELECT Id FROM RoyaltyPass WHERE dbc = ? AND Id = ?"),
                                     {QLatin1String(Dbc), id}, &ok);
    if (!ok)
        return out;
    if (!there.isValid()) {
        out.missing = true;
        return out;
    }
    const QStringList& cols = inwardColumns();
    QStringList sets;
    for (int i = 1; i < cols.size(); ++i)
        sets << cols.at(i) + QStringLiteral(" = ?");
    QVariantList values = inwardValues(id, row).mid(1);
    values << QLatin1String(Dbc) << id;
    out.ok = cn.exec(QStringLiteral("UPDATE RoyaltyPass SET ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE dbc = ? AND Id = ?"),
                     values);
    out.id = id;
    out.srno = row.srno;
    return out;
}

int keyOrLocal(int entryKey, Connection& local, const QString& table, const QString& nameCol, const QString& keyCol,
               const QString& name)
{
    if (entryKey > 0)
        return entryKey;
    const QString found = LookupValue(local, table, keyCol, local.dialect().ciEquals(nameCol), {name.trimmed()});
    return int(ValInt(found));
}

} // namespace inward
