/*
 * Turns the values gathered by the window into a RoyaltyPass row and writes it through
 * PassRowWriter, as a new row or over a stored one. Both ways build the row in challanValues, so
 * the columns are named in one place. A guarded edit first reads the stored bill number and stops
 * if the challan is billed. The caller owns the transaction and learns the result from the
 * SaveOutcome.
 */
#include "ChallanSave.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace challan {

RowValues challanValues(int id, const ChallanRow& r)
{
    // The serial goes into both srno and WeightID, so the two stay equal. The difference tons are
    // worked out here (net 12.5 less pass 10 stores 2.5), but the amounts are stored as given, so
    // the caller must have computed them. The columns with a fixed 0 are set to 0 again by an
    // edit.
    return {
        {QStringLiteral("Id"), id},
        {QStringLiteral("srno"), r.srno},
        {QStringLiteral("Date"), DateToDb(r.date)},
        {QStringLiteral("VehicalNo"), r.vehicalNo.trimmed()},
        {QStringLiteral("VmCid"), r.vmCid},
        {QStringLiteral("Placemid"), r.placeMid},
        {QStringLiteral("MMid"), 0},
        {QStringLiteral("PartyMid"), r.partyMid},
        {QStringLiteral("PartyName"), r.partyName},
        {QStringLiteral("PlantMid"), r.plantMid},
        {QStringLiteral("Imid"), r.imid},
        {QStringLiteral("ItemName"), r.itemName},
        {QStringLiteral("PassNo"), r.passNo.trimmed()},
        {QStringLiteral("challantype"), r.challanType},
        {QStringLiteral("GrossWeight"), r.gross.toVariant()},
        {QStringLiteral("TareWeight"), r.tare.toVariant()},
        {QStringLiteral("NetWeight"), r.net.toVariant()},
        {QStringLiteral("NetWeightTon"), r.netTon.toVariant()},
        {QStringLiteral("PassTon"), r.passTon.toVariant()},
        {QStringLiteral("DifferenceTon"), differenceTons(r.netTon, r.passTon).toVariant()},
        {QStringLiteral("CashPmid"), 0},
        {QStringLiteral("gwdate"), DateToDb(r.gwDate)},
        {QStringLiteral("Gwtime"), r.gwTime},
        {QStringLiteral("twDate"), DateToDb(r.twDate)},
        {QStringLiteral("twtime"), r.twTime},
        {QStringLiteral("InvoiceNo"), r.invoiceNo},
        {QStringLiteral("RatePerTon"), r.rate.toVariant()},
        {QStringLiteral("Amount"), r.amount.toVariant()},
        {QStringLiteral("WRatePerTon"), r.diffRate.toVariant()},
        {QStringLiteral("WAmount"), r.diffAmount.toVariant()},
        {QStringLiteral("DriverName"), r.driver.trimmed()},
        {QStringLiteral("licNo"), r.licNo.trimmed()},
        {QStringLiteral("transname"), r.transName.trimmed()},
        {QStringLiteral("VhlType"), r.vhlType.trimmed()},
        {QStringLiteral("DelAddress"), r.delAddress},
        {QStringLiteral("DelDist"), r.delDist},
        {QStringLiteral("DelVillage"), r.delVillage},
        {QStringLiteral("DelTaluka"), r.delTaluka},
        {QStringLiteral("SSPRANGE"), r.sspRange},
        {QStringLiteral("SSPNo"), r.sspNo.trimmed()},
        {QStringLiteral("Place"), placeToStore(r.place)},
        {QStringLiteral("totalkm"), r.totalKm.toVariant()},
        {QStringLiteral("VmIid"), 0},
        {QStringLiteral("AvakFromStock"), 0},
        {QStringLiteral("WeightID"), r.srno},
        {QStringLiteral("YearId"), r.yearId},
        {QStringLiteral("dbc"), QLatin1String(Dbc)},
        {QStringLiteral("IO"), QStringLiteral("O")},
    };
}

const QStringList& challanColumns()
{
    // The names are taken from a row built of default values, so this list cannot drift from what
    // a save writes. Built once, on the first call.
    static const QStringList cols = challanValues(0, ChallanRow()).columns();
    return cols;
}

SaveOutcome insertChallan(Connection& cn, ChallanRow row, const RowValues& also)
{
    // The row is built inside the callback because the key and serial are known only there, and
    // may change when the writer has to try again.
    return passes::PassRowWriter(cn, QLatin1String(Dbc))
        .insert(row.yearId, [&](int id, const QString& srno) {
            // Set before challanValues runs, which copies it into two columns. The row is this
            // function's own copy, so the caller's serial is untouched.
            row.srno = srno;
            return challanValues(id, row).add(also);
        });
}

std::optional<QString> storedInvoiceNo(Connection& cn, int id, bool* ok)
{
    bool good = false;
    // The lock is asked for only inside a transaction, as it would not outlast the statement
    // otherwise.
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
    // No bill number is read here, and InvoiceNo is written with the rest of the row.
    if (billing == Billing::None)
        return passes::PassRowWriter(cn, QLatin1String(Dbc)).update(id, challanValues(id, row), row.srno);
    SaveOutcome out;
    bool ok = false;
    // Must run before the update and in the same transaction, or a bill made in between would go
    // unnoticed.
    const std::optional<QString> bill = storedInvoiceNo(cn, id, &ok);
    // Tested before the empty result below, so that a failed read is not reported as a missing
    // challan.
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
    // The window puts "-" into invoiceNo at every save, so the column is left out to keep the
    // stored value.
    return passes::PassRowWriter(cn, QLatin1String(Dbc))
        .update(id, challanValues(id, row).without(QStringLiteral("InvoiceNo")), row.srno);
}

} // namespace challan
