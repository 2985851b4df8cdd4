/*
 * Saves and deletes carting bills while keeping four things in step: the bill row, its lines, its
 * ledger posting, and the bill number carried by the Carting trips. A save of an existing bill
 * takes the old posting and lines out, moves the trips, then writes and posts the new state.
 * Nothing here begins, commits or rolls back a transaction. A result other than Done can come
 * after some steps were already written, so the caller has to roll back.
 */
#include "CartingBillStore.h"

#include "billing/ledger/clsLedgerPosting.h"
#include "core/older/OlderNumbers.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace olderbills {

namespace {

// Callers pass their error text even when it may be empty: the ledger steps fill it, the other
// steps leave the reason on the connection.
CartingChange dbError(Connection& cn, const QString& message = QString())
{
    return {CartingChange::DbError, message.isEmpty() ? cn.errorText() : message, QString()};
}

// The bill's ledger lines out of the balances and gone.
bool unpost(Connection& cn, int id, QString* error)
{
    // The balances are reversed first because the reversal reads the very lines that are deleted
    // next.
    const SqlCond ofBill(QStringLiteral("dbc = 'CSAL' AND mastid = ?"), {id});
    if (!clsLedgerPosting().ReversePost(ofBill, error, &cn))
        return false;
    if (!cn.exec(QStringLiteral("DELETE FROM gl_led WHERE ") + ofBill.sql, ofBill.values)) {
        *error = cn.errorText();
        return false;
    }
    return true;
}

// The trips a bill takes in: those of its party and, when it has one, of
// its period (a generated bill's trips are those of its party in its period).
SqlCond takesIn(Connection& cn, const older::CartingBill& bill)
{
    SqlCond which(QStringLiteral("pcode = ?"), {bill.pcode});
    // Both dates must be valid; with one missing, the party alone decides.
    if (bill.fDate.isValid() && bill.tDate.isValid())
        which = which && SqlCond(cn.dialect().ident(QStringLiteral("date")) + QStringLiteral(" BETWEEN ? AND ?"),
                                 {DateToDb(bill.fDate), DateToDb(bill.tDate)});
    return which;
}

// The trips a bill carries: those it takes in that carry its number.
SqlCond tripsOf(Connection& cn, const older::CartingBill& bill)
{
    return SqlCond(QStringLiteral("BILLNO = ?"), {bill.invno.trimmed()}) && takesIn(cn, bill);
}

// A deleted bill's trips are left without a number, to be billed again.
bool freeTrips(Connection& cn, const older::CartingBill& bill)
{
    // An empty number would match the party's trips that are not billed at all, so there is
    // nothing to free.
    if (bill.invno.trimmed().isEmpty())
        return true;
    const SqlCond which = tripsOf(cn, bill);
    return cn.exec(QStringLiteral("UPDATE Carting SET BILLNO = ''") + which.where(), which.values);
}

// The trips the stored bill carried follow the rewritten one: those of
// another party or outside its period now are freed (counted in *freed),
// the others take its number.
bool moveTrips(Connection& cn, const older::CartingBill& stored, const older::CartingBill& bill, int* freed)
{
    *freed = 0;
    if (stored.invno.trimmed().isEmpty())
        return true;
    // Built from the stored bill, since the trips still carry the old number, party and period;
    // the new bill only decides which of them stay.
    const SqlCond carried = tripsOf(cn, stored);
    const SqlCond stays = takesIn(cn, bill);
    // If the period shrinks from 1-30 April to 1-15 April, a trip of 20 April leaves and one of 10
    // April stays.
    const SqlCond leaves = carried && SqlCond(QStringLiteral("NOT (") + stays.sql + QLatin1Char(')'), stays.values);
    // The leaving trips lose their number first. The renumbering below selects by the old number,
    // so it then reaches only those that stay.
    if (!cn.exec(QStringLiteral("UPDATE Carting SET BILLNO = ''") + leaves.where(), leaves.values))
        return false;
    *freed = cn.rowsAffected();
    if (stored.invno.trimmed() == bill.invno.trimmed())
        return true;
    return cn.exec(QStringLiteral("UPDATE Carting SET BILLNO = ?") + carried.where(),
                   QVariantList{bill.invno.trimmed()} + carried.values);
}

} // namespace

QString CartingNumberTakenMessage()
{
    return QStringLiteral("This Invoice No Already Exists. Enter Some Other value for Invoice No");
}

QString CartingGoneMessage()
{
    return QStringLiteral("Some one has Delete this Record or this Record is in Use or may be Some Problem");
}

QString CartingTripsFreedMessage(int trips)
{
    return trips == 1 ? QStringLiteral("1 carting trip of this bill is of another party or outside its period now: it "
                                       "no longer carries the bill's number and is free to be billed again.")
                      : QStringLiteral("%1 carting trips of this bill are of another party or outside its period now: "
                                       "they no longer carry the bill's number and are free to be billed again.")
                            .arg(trips);
}

CartingChange SaveCartingBill(Connection& cn, older::CartingBill& bill, QList<older::CartingLine> lines)
{
    // The queue is joined before the number is checked; a check made earlier could be out of date
    // by the time the bill is written.
    if (!older::queueForNumbers(cn, QStringLiteral("CSAL")))
        return dbError(cn);
    bool ok = false;
    const bool taken = older::numberTaken(cn, older::cartingEntrySeries(QString()), bill.invno, bill.id, &ok);
    if (!ok)
        return dbError(cn);
    if (taken) {
        CartingChange c{CartingChange::Refused, CartingNumberTakenMessage(), QStringLiteral("Stop !!!")};
        // Lets the caller tell this refusal from the others without comparing texts.
        c.numberTaken = true;
        return c;
    }
    bill.dbc = QStringLiteral("CSAL");
    QString error;
    int freed = 0;
    // An id of 0 marks a new bill. The lines and the posting below use bill.id, so the insert has
    // to fill it in.
    if (bill.id == 0) {
        if (!older::insertCartingBill(cn, bill))
            return dbError(cn);
    } else {
        bool read = false;
        // Read before the update overwrites it: moving the trips needs the old number, party and
        // period.
        const std::optional<older::CartingBill> stored = older::cartingBill(cn, bill.id, &read);
        if (!read)
            return dbError(cn);
        if (!stored)
            return {CartingChange::Refused, CartingGoneMessage(), QStringLiteral("Error")};
        // The type of invoice is the generation's; the entry keeps it.
        bill.invType = stored->invType;
        bool found = false;
        if (!older::updateCartingBill(cn, bill, &found))
            return dbError(cn);
        if (!found)
            return {CartingChange::Refused, CartingGoneMessage(), QStringLiteral("Error")};
        if (!unpost(cn, bill.id, &error) || !older::deleteCartingLines(cn, bill.id)
            || !moveTrips(cn, *stored, bill, &freed))
            return dbError(cn, error);
    }
    // The key fields are taken from the bill, whatever the caller put in them, so the lines cannot
    // disagree with their bill.
    for (older::CartingLine& l : lines) {
        l.mastId = bill.id;
        l.dbc = QStringLiteral("CSAL");
        l.invno = bill.invno.trimmed();
        l.date = bill.date;
        l.pcode = bill.pcode;
        if (!older::insertCartingLine(cn, l))
            return dbError(cn);
    }
    // Comes last because the posting reads the bill back from its table and must find the new
    // values there.
    if (!clsLedgerPosting().LedgerPosting(QStringLiteral("CSAL"), QStringLiteral("CSAL"), bill.id, true, &cn, &error))
        return dbError(cn, error);
    CartingChange done{CartingChange::Done, QString(), QString()};
    done.tripsFreed = freed;
    return done;
}

CartingChange DeleteCartingBill(Connection& cn, int id)
{
    QString error;
    if (!older::queueForNumbers(cn, QStringLiteral("CSAL")))
        return dbError(cn);
    // Read while the row still exists, as its number, party and period select the trips to free.
    bool read = false;
    const std::optional<older::CartingBill> bill = older::cartingBill(cn, id, &read);
    if (!read)
        return dbError(cn);
    if (!bill)
        return {CartingChange::Refused, CartingGoneMessage(), QStringLiteral("Error")};
    // The trips it billed are free to be billed again.
    if (!unpost(cn, id, &error) || !older::deleteCartingLines(cn, id) || !freeTrips(cn, *bill))
        return dbError(cn, error);
    bool found = false;
    if (!older::deleteCartingBill(cn, id, &found))
        return dbError(cn);
    if (!found)
        return {CartingChange::Refused, CartingGoneMessage(), QStringLiteral("Error")};
    return {CartingChange::Done, QString(), QString()};
}

} // namespace olderbills
