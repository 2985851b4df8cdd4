/*
 * Deletes one sales bill inside a transaction, after checking that it belongs to the given year.
 */
#include "SalesBillDelete.h"

#include "billing/sales/SaleBillStore.h"
#include "platform/Connection.h"

namespace invoices {

BillDeleteResult deleteSalesBill(Connection& cn, const QString& yearId, int billId)
{
    BillDeleteResult r;
    TransactionGuard tx(cn);
    // Starts as failed, so a transaction that did not begin, or a check that could not run, ends
    // with the connection's error.
    sales::BillChange change = sales::BillChange::failed();
    // A bill of another year is no bill of this list.
    bool ok = false;
    const bool ofYear = tx.ok() && cn.scalar(QStringLiteral("SELECT Id FROM Sale WHERE YearId = ? AND Id = ?"),
                                             {yearId, billId}, &ok)
                                       .isValid();
    if (ok && !ofYear)
        change = sales::GoneBillRefusal();
    else if (ok)
        change = sales::DeleteBill(cn, billId);
    // A change that is done but not committed is reported as an error.
    if (change.done() && tx.commit()) {
        r.deleted = true;
        return r;
    }
    r.message = change.refused() ? change.message : cn.errorText();
    r.title = change.refused() ? change.title : QStringLiteral("Error");
    return r;
}

} // namespace invoices
