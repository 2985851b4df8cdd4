#include "ChallanSave.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "Connection.h"
#include "routines/Dates.h"
#include "routines/NextNumber.h"

namespace challan {

const QStringList& challanColumns()
{
    static const QStringList cols = {
        QStringLiteral("Id"),          QStringLiteral("srno"),        QStringLiteral("Date"),
        QStringLiteral("VehicalNo"),   QStringLiteral("VmCid"),       QStringLiteral("Placemid"),
        QStringLiteral("MMid"),        QStringLiteral("PartyMid"),    QStringLiteral("PartyName"),
        QStringLiteral("PlantMid"),    QStringLiteral("Imid"),        QStringLiteral("ItemName"),
        QStringLiteral("PassNo"),      QStringLiteral("challantype"), QStringLiteral("GrossWeight"),
        QStringLiteral("TareWeight"),  QStringLiteral("NetWeight"),   QStringLiteral("NetWeightTon"),
        QStringLiteral("PassTon"),     QStringLiteral("DifferenceTon"), QStringLiteral("CashPmid"),
        QStringLiteral("gwdate"),      QStringLiteral("Gwtime"),      QStringLiteral("twDate"),
        QStringLiteral("twtime"),      QStringLiteral("InvoiceNo"),   QStringLiteral("RatePerTon"),
        QStringLiteral("Amount"),      QStringLiteral("WRatePerTon"), QStringLiteral("WAmount"),
        QStringLiteral("DriverName"),  QStringLiteral("licNo"),       QStringLiteral("transname"),
        QStringLiteral("VhlType"),     QStringLiteral("DelAddress"),  QStringLiteral("DelDist"),
        QStringLiteral("DelVillage"),  QStringLiteral("DelTaluka"),   QStringLiteral("SSPRANGE"),
        QStringLiteral("SSPNo"),       QStringLiteral("Place"),       QStringLiteral("totalkm"),
        QStringLiteral("VmIid"),       QStringLiteral("AvakFromStock"), QStringLiteral("WeightID"),
        QStringLiteral("YearId"),      QStringLiteral("dbc"),         QStringLiteral("IO"),
    };
    return cols;
}

QVariantList challanValues(int id, const ChallanRow& r)
{
    return {
        id,
        r.srno,
        DateToDb(r.date),
        r.vehicalNo.trimmed(),
        r.vmCid,
        r.placeMid,
        0,
        r.partyMid,
        r.partyName,
        r.plantMid,
        r.imid,
        r.itemName,
        r.passNo.trimmed(),
        r.challanType,
        r.gross.toVariant(),
        r.tare.toVariant(),
        r.net.toVariant(),
        r.netTon.toVariant(),
        r.passTon.toVariant(),
        differenceTons(r.netTon, r.passTon).toVariant(),
        0,
        DateToDb(r.gwDate),
        r.gwTime,
        DateToDb(r.twDate),
        r.twTime,
        r.invoiceNo,
        r.rate.toVariant(),
        r.amount.toVariant(),
        r.diffRate.toVariant(),
        r.diffAmount.toVariant(),
        r.driver.trimmed(),
        r.licNo.trimmed(),
        r.transName.trimmed(),
        r.vhlType.trimmed(),
        r.delAddress,
        r.delDist,
        r.delVillage,
        r.delTaluka,
        r.sspRange,
        r.sspNo.trimmed(),
        placeToStore(r.place),
        r.totalKm.toVariant(),
        0,
        0,
        r.srno, // WeightID
        r.yearId,
        QLatin1String(Dbc),
        QStringLiteral("O"),
    };
}

SaveOutcome insertChallan(Connection& cn, ChallanRow row)
{
    SaveOutcome out;
    const QStringList& cols = challanColumns();
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO RoyaltyPass (%1) VALUES (%2)")
                            .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const ChallanNumbering numbers(cn);
    const NextNumberInsert r = InsertWithNextNumber(cn, QLatin1String(Table), QStringLiteral("Id"), [&](int id) {
        bool ok = false;
        const QString serial = numbers.nextSerial(row.yearId, &ok);
        if (!ok)
            return false;
        row.srno = serial;
        return cn.exec(sql, challanValues(id, row));
    });
    out.ok = r.ok;
    if (r.ok) {
        out.id = r.key;
        out.srno = row.srno;
    }
    return out;
}

SaveOutcome updateChallan(Connection& cn, int id, const ChallanRow& row)
{
    SaveOutcome out;
    bool ok = false;
    const QVariant there = cn.scalar(QStringLiteral("SELECT Id FROM RoyaltyPass WHERE dbc = ? AND Id = ?"),
                                     {QLatin1String(Dbc), id}, &ok);
    if (!ok)
        return out;
    if (!there.isValid()) {
        out.missing = true;
        return out;
    }
    const QStringList& cols = challanColumns();
    QStringList sets;
    for (int i = 1; i < cols.size(); ++i)
        sets << cols.at(i) + QStringLiteral(" = ?");
    QVariantList values = challanValues(id, row).mid(1);
    values << QLatin1String(Dbc) << id;
    out.ok = cn.exec(QStringLiteral("UPDATE RoyaltyPass SET ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE dbc = ? AND Id = ?"),
                     values);
    out.id = id;
    out.srno = row.srno;
    return out;
}

} // namespace challan
