#include "SalesBillDelete.h"

#include "Connection.h"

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
    if (!tx.ok())
        return failed();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT InvoiceNo, IRN, AckNo FROM Sale WHERE YearId = ? AND Id = ?") +
                               cn.dialect().forUpdate(),
                           {yearId, billId}, &ok);
    if (!ok)
        return failed();
    if (!q.next()) {
        r.deleted = false;
        r.message = QStringLiteral("Some one has Delete this Record or this Record is in Use or may be Some Problem");
        r.title = QStringLiteral("Error");
        return r;
    }
    const QString number = q.value(0).toString();
    if (!q.value(1).toString().trimmed().isEmpty()) {
        r.message = uploadedBillText(q.value(2).toString());
        r.title = QStringLiteral("E-Invoice");
        return r;
    }
    q.finish();
    if (!cn.exec(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = '-' WHERE YearId = ? AND InvoiceNo = ?"),
                 {yearId, number}) ||
        !cn.exec(QStringLiteral("DELETE FROM SaleIled WHERE SaleId = ?"), {billId}) ||
        !cn.exec(QStringLiteral("DELETE FROM Sale WHERE YearId = ? AND Id = ?"), {yearId, billId}) || !tx.commit())
        return failed();
    r.deleted = true;
    return r;
}

} // namespace invoices
