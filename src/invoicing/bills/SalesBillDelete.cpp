#include "SalesBillDelete.h"

#include "Connection.h"
#include "sales/SaleBillStore.h"

#include <QSqlQuery>

namespace invoices {

QString uploadedBillText(const QString& ackNo)
{
    return QStringLiteral("Can't edit, this Bill is uploaded with Ack No : ") + ackNo;
}

BillDeleteResult deleteSalesBill(Connection& cn, const QString& yearId, int billId)
{
    BillDeleteResult r;
    const auto failed = [&] {
        r.message = cn.errorText();
        r.title = QStringLiteral("Error");
        return r;
    };
    TransactionGuard tx(cn);
    if (!tx.ok() || !sales::QueueForBills(cn))
        return failed();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT IRN, AckNo FROM Sale WHERE YearId = ? AND Id = ?") +
                               cn.dialect().forUpdate(),
                           {yearId, billId}, &ok);
    if (!ok)
        return failed();
    const auto gone = [&] {
        r.message = QStringLiteral("Some one has Delete this Record or this Record is in Use or may be Some Problem");
        r.title = QStringLiteral("Error");
        return r;
    };
    if (!q.next())
        return gone();
    if (!q.value(0).toString().trimmed().isEmpty()) {
        r.message = uploadedBillText(q.value(1).toString());
        r.title = QStringLiteral("E-Invoice");
        return r;
    }
    q.finish();
    bool missing = false;
    if (!sales::DeleteBill(cn, billId, &missing))
        return missing ? gone() : failed();
    if (!tx.commit())
        return failed();
    r.deleted = true;
    return r;
}

} // namespace invoices
