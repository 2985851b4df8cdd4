/*
 * Checks a typed password against the stored hash, writes a new hash and counts failures;
 * checkOldPassword does not count, so its caller has to call addFailedAttempt itself.
 */
#include "PasswordRules.h"

#include "core/routines/DataAccess.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"

#include <QSqlQuery>

namespace changepw {

namespace {
int g_failed = 0;
} // namespace

int failedAttempts() { return g_failed; }
int addFailedAttempt() { return ++g_failed; }
void resetAttempts() { g_failed = 0; }

OldCheck checkOldPassword(Connection& cn, const QString& userName, const QString& typedOld, int* userId)
{
    if (!cn.ensureOpen())
        return OldCheck::Failed;
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT UserId, Password FROM tbUserAccount WHERE ")
                               + cn.dialect().ciEquals(QStringLiteral("UserName")) + cn.dialect().limit(1),
                           {userName}, &ok);
    if (!ok)
        return OldCheck::Failed;
    if (!q.next())
        return OldCheck::NoUser;
    *userId = q.value(0).toInt();
    // The id is already set here, so Wrong hands it back as well as Right; NoUser and Failed leave
    // the caller's value as it was.
    return Secrets::verifyPassword(ValueText(q.value(1)), typedOld) ? OldCheck::Right : OldCheck::Wrong;
}

bool storePassword(Connection& cn, int userId, const QString& newPassword, entry::ErrNumDesc* error)
{
    const QString hash = Secrets::hashPassword(newPassword);
    // An empty hash stops the save, so it can never replace the stored password.
    bool ok = cn.ensureOpen() && !hash.isEmpty();
    if (ok) {
        TransactionGuard tr(cn);
        // A user id without a row changes 0 rows, and the commit is then not reached.
        ok = tr.ok() && cn.exec(QStringLiteral("UPDATE tbUserAccount SET Password = ? WHERE UserId = ?"), {hash, userId})
             && cn.rowsAffected() == 1 && tr.commit();
    }
    if (!ok && error)
        *error = entry::errNumFor(cn);
    return ok;
}

} // namespace changepw
