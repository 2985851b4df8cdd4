/*
 * Turns the gathered values of one inward pass into column and value pairs and hands them to the
 * shared row writer, either as a new row or over a shown one. Both ways build the row through
 * inwardValues, so an insert and an edit fill the same columns in the same manner. keyOrLocal
 * serves the step before, while the window is still settling the keys the row will carry.
 */
#include "InwardSave.h"

#include "InwardRules.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "weighbridge/common/PassHistory.h"

namespace inward {

RowValues inwardValues(int id, const InwardRow& r)
{
    // Some columns are derived here: the serial fills srno and WeightID alike, and DifferenceTon
    // is net tons less pass tons. A load of 12.5 t on a pass of 12 t stores 0.5, and one of 11 t
    // stores -1.
    return {
        {QStringLiteral("Id"), id},
        {QStringLiteral("srno"), r.srno},
        {QStringLiteral("WeightID"), r.srno},
        {QStringLiteral("Date"), DateToDb(r.date)},
        {QStringLiteral("VehicalNo"), r.vehicalNo.trimmed()},
        {QStringLiteral("VmCid"), r.vmCid},
        {QStringLiteral("Placemid"), r.placeMid},
        {QStringLiteral("Place"), r.place.toUpper()},
        {QStringLiteral("VhlType"), r.vhlType},
        {QStringLiteral("PartyMid"), r.partyMid},
        {QStringLiteral("PlantMid"), r.partyMid}, // the party is the plant
        {QStringLiteral("PartyName"), r.partyName},
        {QStringLiteral("Imid"), r.imid},
        {QStringLiteral("ItemName"), r.itemName},
        {QStringLiteral("MMid"), r.mmid},
        {QStringLiteral("PassNo"), r.passNo.trimmed()},
        {QStringLiteral("challantype"), QStringLiteral("Online")},
        {QStringLiteral("GrossWeight"), r.gross.toVariant()},
        {QStringLiteral("TareWeight"), r.tare.toVariant()},
        {QStringLiteral("NetWeight"), r.net.toVariant()},
        {QStringLiteral("NetWeightTon"), r.netTon.toVariant()},
        {QStringLiteral("PassTon"), r.passTon.toVariant()},
        {QStringLiteral("DifferenceTon"), (r.netTon - r.passTon).toVariant()},
        {QStringLiteral("CashPmid"), 0},
        {QStringLiteral("VmIid"), 0},
        {QStringLiteral("AvakFromStock"), 0},
        {QStringLiteral("gwdate"), DateToDb(r.gwDate)},
        {QStringLiteral("Gwtime"), r.gwTime},
        {QStringLiteral("twDate"), DateToDb(r.twDate)},
        {QStringLiteral("twtime"), r.twTime},
        {QStringLiteral("totalkm"), r.totalKm.toVariant()},
        {QStringLiteral("DriverName"), r.driver.trimmed()},
        {QStringLiteral("licNo"), r.licNo.trimmed()},
        {QStringLiteral("transname"), r.transName.trimmed()},
        {QStringLiteral("DelAddress"), QString()},
        {QStringLiteral("DelDist"), r.delDist},
        {QStringLiteral("DelVillage"), r.delVillage},
        {QStringLiteral("DelTaluka"), r.delTaluka},
        {QStringLiteral("SSPRANGE"), r.sspRange},
        {QStringLiteral("SSPNo"), r.sspNo.trimmed()},
        {QStringLiteral("YearId"), r.yearId},
        {QStringLiteral("dbc"), QLatin1String(Dbc)},
        {QStringLiteral("IO"), QLatin1String(Direction)},
    };
}

InwardSaveOutcome insertInward(Connection& cn, InwardRow row)
{
    return passes::PassRowWriter(cn, QLatin1String(Dbc))
        .insert(row.yearId, [&](int id, const QString& srno) {
            // The writer supplies the serial, so the one from the window's box is replaced before
            // the columns are built; row is taken by value for that reason.
            row.srno = srno;
            return inwardValues(id, row);
        });
}

InwardSaveOutcome updateInward(Connection& cn, int id, const InwardRow& row)
{
    // No serial is drawn for an edit: the one in the row is stored as it stands.
    return passes::PassRowWriter(cn, QLatin1String(Dbc)).update(id, inwardValues(id, row), row.srno);
}

std::optional<int> keyOrLocal(int entryKey, Connection& local, const QString& table, const QString& nameCol,
                              const QString& keyCol, const QString& name)
{
    // A positive key is returned without a read, and the name is then not looked at.
    if (entryKey > 0)
        return entryKey;
    // The caller must keep 0 apart from nothing: Save stores a 0 but stops on nothing.
    return passes::localKeyOf(local, table, nameCol, keyCol, name.trimmed());
}

} // namespace inward
