#include "NextNumber.h"

#include "Numbers.h"
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <QAtomicInt>
#include <limits>

namespace {
QAtomicInt g_savepoint;

int sqliteCode(const Connection& cn)
{
    bool ok = false;
    const int code = cn.errorCode().toInt(&ok);
    return ok ? code : -1;
}

void keepError(const Connection& cn, NextNumberInsert& r)
{
    r.errorCode = cn.errorCode();
    r.errorText = cn.errorText();
}

} // namespace

// Queues the stations that number the same table, so that the one that waits
// reads the highest key after the other's commit instead of colliding with it
// again and again. PostgreSQL: a lock of the transaction named after the
// table. SQLite: the database's write lock, taken before the read (a write
// that changes nothing), so the read cannot be overtaken by another writer.
bool QueueForKeys(Connection& cn, const QString& table, const QString& keyCol)
{
    if (cn.dialect().isPg())
        return cn.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {KeysQueueName(table)});
    return cn.exec(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE 1 = 0").arg(table, keyCol));
}

QString KeysQueueName(const QString& table) { return QStringLiteral("qo_next_number:") + table.toLower(); }

int GetNextNumber(Connection& cn, const QString& table, const QString& field, bool* ok)
{
    bool good = false;
    const QVariant v = cn.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(field, table), {}, &good);
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    const qint64 highest = v.isNull() ? 0 : ValInt(v.toString());
    return int(qBound<qint64>(0, highest, qint64(std::numeric_limits<int>::max()) - 1) + 1);
}

int GetNextNumber(const QString& table, const QString& field, bool* ok)
{
    return GetNextNumber(CnYear(), table, field, ok);
}

bool IsUniqueViolation(const Connection& cn)
{
    if (cn.dialect().isPg())
        return cn.errorCode() == QLatin1String("23505");
    const int code = sqliteCode(cn);
    if (code == 2067 || code == 1555) // SQLITE_CONSTRAINT_UNIQUE, _PRIMARYKEY
        return true;
    return (code == 19 || code < 0) && cn.errorText().contains(QLatin1String("UNIQUE constraint failed"));
}

bool IsBusyError(const Connection& cn) { return cn.lastErrorIsBusy(); }

NextNumberInsert InsertWithNextNumber(Connection& cn, const QString& table, const QString& keyCol,
                                      const std::function<bool(int key)>& insert, int maxAttempts)
{
    NextNumberInsert r;
    const bool joined = cn.inTransaction();
    const QString sp = QStringLiteral("qo_next_%1").arg(g_savepoint.fetchAndAddRelaxed(1));
    while (r.attempts < qMax(1, maxAttempts)) {
        ++r.attempts;
        if (joined ? !cn.exec(QStringLiteral("SAVEPOINT ") + sp) : !cn.BeginTrans()) {
            keepError(cn, r);
            return r;
        }
        bool good = QueueForKeys(cn, table, keyCol);
        const int key = good ? GetNextNumber(cn, table, keyCol, &good) : 0;
        bool retry = false;
        if (good && insert(key)) {
            if (joined ? cn.exec(QStringLiteral("RELEASE SAVEPOINT ") + sp) : cn.CommitTrans()) {
                r.ok = true;
                r.key = key;
                r.errorCode.clear();
                r.errorText.clear();
                return r;
            }
            keepError(cn, r);
            retry = !joined && IsBusyError(cn);
        } else {
            keepError(cn, r);
            retry = IsUniqueViolation(cn) || (!joined && IsBusyError(cn));
        }
        if (!retry) {
            // The caller's transaction keeps the failed attempt for its own
            // rollback; the connection still holds the error.
            if (!joined)
                cn.RollbackTrans();
            return r;
        }
        if (joined) {
            cn.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
            cn.exec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        } else {
            cn.RollbackTrans();
        }
    }
    return r;
}
