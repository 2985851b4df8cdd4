/*
 * Takes settled amounts off ledger lines in two passes under one transaction guard: the matching
 * bills rows are read into memory, then one update runs for each of them.
 */
#include "BillAdjustments.h"

#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "platform/Connection.h"

#include <vector>

bool ReverseBillAdjustments(const QString& condition, const QVariantList& values)
{
    Connection& cn = CnYear();
    const Dialect& d = cn.dialect();
    TransactionGuard tr(cn);
    if (!tr.ok())
        return false;
    struct Bill {
        QVariant dbc, billNo, amount, kasar;
    };
    // Copied out in full so that the query is gone at the end of this block, before gl_led is
    // written on the same connection.
    std::vector<Bill> bills;
    {
        bool ok = false;
        QSqlQuery q = cn.query(QStringLiteral("SELECT BDbc, billno, BILLaMT, kasar_a FROM bills") + WhereClause(condition),
                               values, &ok);
        if (!ok)
            return false;
        while (q.next())
            bills.push_back({q.value(0), q.value(1), q.value(2), q.value(3)});
    }
    // gl_led has no key of its own: the engine's row identity names the line.
    const QString row = d.isPg() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    // The inner select yields one row identity, so a single line changes even when several share
    // dbc and Invno. A bill without a ledger line updates nothing and is no failure.
    const QString sql = QStringLiteral("UPDATE gl_led SET pdamt = pdamt - ?, kasar_a = kasar_a - ? WHERE %1 = "
                                       "(SELECT %1 FROM gl_led WHERE %2 AND %3%4)")
                            .arg(row, d.ciEquals(QStringLiteral("dbc")), d.ciEquals(QStringLiteral("Invno")),
                                 d.limit(1));
    for (const Bill& b : bills)
        if (!cn.exec(sql, {b.amount, b.kasar, ValueText(b.dbc), ValueText(b.billNo)}))
            return false;
    return tr.commit();
}
