#include "CartingBillStore.h"

#include "billing/ledger/clsLedgerPosting.h"
#include "core/older/OlderNumbers.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace olderbills {

namespace {

CartingChange dbError(Connection& cn, const QString& message = QString())
{
    return {CartingChange::DbError, message.isEmpty() ? cn.errorText() : message, QString()};
}

// The bill's ledger lines out of the balances and gone.
bool unpost(Connection& cn, int id, QString* error)
{
    const SqlCond ofBill(QStringLiteral("dbc = 'CSAL' AND mastid = ?"), {id});
    if (!clsLedgerPosting().ReversePost(ofBill, error, &cn))
        return false;
    if (!cn.exec(QStringLiteral("DELETE FROM gl_led WHERE ") + ofBill.sql, ofBill.values)) {
        *error = cn.errorText();
        return false;
    }
    return true;
}

// The trips a generated bill covers carry its number: those of its party
// and period (its party's only, when it has no period). A deleted bill's
// trips are left without a number, to be billed again.
bool freeTrips(Connection& cn, const older::CartingBill& bill)
{
    if (bill.invno.trimmed().isEmpty())
        return true;
    SqlCond which(QStringLiteral("BILLNO = ? AND pcode = ?"), {bill.invno.trimmed(), bill.pcode});
    if (bill.fDate.isValid() && bill.tDate.isValid())
        which = which && SqlCond(cn.dialect().ident(QStringLiteral("date")) + QStringLiteral(" BETWEEN ? AND ?"),
                                 {DateToDb(bill.fDate), DateToDb(bill.tDate)});
    return cn.exec(QStringLiteral("UPDATE Carting SET BILLNO = ''") + which.where(), which.values);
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

CartingChange SaveCartingBill(Connection& cn, older::CartingBill& bill, QList<older::CartingLine> lines)
{
    if (!older::queueForNumbers(cn, QStringLiteral("CSAL")))
        return dbError(cn);
    bool ok = false;
    const bool taken = older::numberTaken(cn, older::cartingEntrySeries(QString()), bill.invno, bill.id, &ok);
    if (!ok)
        return dbError(cn);
    if (taken) {
        CartingChange c{CartingChange::Refused, CartingNumberTakenMessage(), QStringLiteral("Stop !!!")};
        c.numberTaken = true;
        return c;
    }
    bill.dbc = QStringLiteral("CSAL");
    QString error;
    if (bill.id == 0) {
        if (!older::insertCartingBill(cn, bill))
            return dbError(cn);
    } else {
        bool found = false;
        if (!older::updateCartingBill(cn, bill, &found))
            return dbError(cn);
        if (!found)
            return {CartingChange::Refused, CartingGoneMessage(), QStringLiteral("Error")};
        if (!unpost(cn, bill.id, &error) || !older::deleteCartingLines(cn, bill.id))
            return dbError(cn, error);
    }
    for (older::CartingLine& l : lines) {
        l.mastId = bill.id;
        l.dbc = QStringLiteral("CSAL");
        l.invno = bill.invno.trimmed();
        l.date = bill.date;
        l.pcode = bill.pcode;
        if (!older::insertCartingLine(cn, l))
            return dbError(cn);
    }
    if (!clsLedgerPosting().LedgerPosting(QStringLiteral("CSAL"), QStringLiteral("CSAL"), bill.id, true, &cn, &error))
        return dbError(cn, error);
    return {CartingChange::Done, QString(), QString()};
}

CartingChange DeleteCartingBill(Connection& cn, int id)
{
    QString error;
    if (!older::queueForNumbers(cn, QStringLiteral("CSAL")))
        return dbError(cn);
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
