#include "ChallanSave.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "Connection.h"
#include "routines/Dates.h"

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
    return passes::PassRowWriter(cn, QLatin1String(Dbc), challanColumns())
        .insert(row.yearId, [&](int id, const QString& srno) {
            row.srno = srno;
            return challanValues(id, row);
        });
}

std::optional<QString> storedInvoiceNo(Connection& cn, int id, bool* ok)
{
    bool good = false;
    const QVariant v = cn.scalar(QStringLiteral("SELECT InvoiceNo FROM RoyaltyPass WHERE dbc = ? AND Id = ?") +
                                     (cn.inTransaction() ? cn.dialect().forUpdate() : QString()),
                                 {QLatin1String(Dbc), id}, &good);
    if (ok)
        *ok = good;
    if (!good || !v.isValid())
        return std::nullopt;
    return v.toString();
}

SaveOutcome updateChallan(Connection& cn, int id, const ChallanRow& row, Billing billing)
{
    if (billing == Billing::None)
        return passes::PassRowWriter(cn, QLatin1String(Dbc), challanColumns()).update(id, challanValues(id, row), row.srno);
    SaveOutcome out;
    bool ok = false;
    const std::optional<QString> bill = storedInvoiceNo(cn, id, &ok);
    if (!ok)
        return out;
    if (!bill) {
        out.missing = true;
        return out;
    }
    if (isBilled(*bill)) {
        out.refusal = billedEditMessage();
        return out;
    }
    QStringList columns = challanColumns();
    QVariantList values = challanValues(id, row);
    const qsizetype billAt = columns.indexOf(QStringLiteral("InvoiceNo"));
    columns.removeAt(billAt);
    values.removeAt(billAt);
    return passes::PassRowWriter(cn, QLatin1String(Dbc), columns).update(id, values, row.srno);
}

} // namespace challan
