#include "Rights.h"

#include "DataAccess.h"
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <QUuid>

bool LoadUserRights(UserRights& rights, int moduleId)
{
    rights = UserRights();
    Connection& cn = CnMain();
    if (!cn.ensureOpen())
        return false;
    const LoginState& s = ls();
    if (s.LoginUserId == 1 || s.SuperSupervisorMode) {
        rights = {true, true, true};
        return true;
    }
    ReadUserRightsRow(cn, moduleId, &rights);
    return true;
}

namespace {
// The logged-in user's account, as a condition on tbUserAccount (with the
// prefix of its alias): his code and the key of the account he logged in
// with, which a rename or a new password keeps and a later account made
// with his code does not have.
// Without the key column (a database made before it) his code alone.
QString loginAccount(const QString& alias)
{
    if (!ls().AccountKeys)
        return QStringLiteral("%1UserId = ?").arg(alias);
    return QStringLiteral("%1UserId = ? AND COALESCE(%1AccountKey, '') = COALESCE(?, '')").arg(alias);
}
QVariantList loginAccountValues()
{
    if (!ls().AccountKeys)
        return {ls().LoginUserId};
    return {ls().LoginUserId, ls().LoginAccountKey};
}
} // namespace

QString AccountKeyAtLogin(Connection& cn, int userId, const QString& stored)
{
    if (!stored.isEmpty())
        return stored;
    // Two stations logging in with the account at once give it one key: the
    // second finds it given and reads it. On SQLite the key is given only
    // when the data file comes free within the statement's own short wait:
    // a login never waits on another station's save for it (a later login
    // gives it).
    const QString give =
        QStringLiteral("UPDATE tbUserAccount SET AccountKey = ? WHERE UserId = ? AND COALESCE(AccountKey, '') = ''");
    const QVariantList values{QUuid::createUuid().toString(QUuid::WithoutBraces), userId};
    if (cn.dialect().isPg()) {
        cn.exec(give, values);
    } else if (cn.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (!cn.exec(give, values) || !cn.exec(QStringLiteral("COMMIT")))
            cn.exec(QStringLiteral("ROLLBACK"));
    }
    bool ok = false;
    const QVariant key = cn.scalar(QStringLiteral("SELECT AccountKey FROM tbUserAccount WHERE UserId = ?"), {userId}, &ok);
    return ok && !key.isNull() ? key.toString() : QString();
}

bool ReadUserRightsRow(Connection& cn, int moduleId, UserRights* out, int companyCode)
{
    *out = UserRights();
    const Dialect& d = cn.dialect();
    QString sql =
        QStringLiteral("SELECT r.%1, r.%2, r.%3 FROM tbUserRights r JOIN tbUserAccount u ON u.UserId = r.UserId "
                       "WHERE %4 AND r.ModuleId = ?")
            .arg(d.ident(QStringLiteral("Add")), d.ident(QStringLiteral("Edit")), d.ident(QStringLiteral("Delete")),
                 loginAccount(QStringLiteral("u.")));
    QVariantList values = loginAccountValues();
    values << moduleId;
    if (companyCode >= 0) {
        sql += QStringLiteral(" AND r.CoCode = ?");
        values << companyCode;
    }
    bool ok = false;
    QSqlQuery q = cn.query(sql + d.limit(1), values, &ok);
    if (!ok || !q.next())
        return false;
    *out = {FlagValue(q.value(0)), FlagValue(q.value(1)), FlagValue(q.value(2))};
    return true;
}

bool LoginUserStands(Connection& cn)
{
    const LoginState& s = ls();
    if (s.LoginUserId == 1)
        return true;
    if (!cn.ensureOpen())
        return false;
    bool ok = false;
    const QVariant v = cn.scalar(QStringLiteral("SELECT UserId FROM tbUserAccount WHERE ") + loginAccount(QString()),
                                 loginAccountValues(), &ok);
    return ok && v.isValid();
}

// The window's row of tbModuleFormId made to name the module, written only
// when it is missing or says otherwise: an opening that changes nothing
// writes nothing (no transaction, no wait on the disk or another station's
// save).
static void recordWindowModule(Connection& cn, const QString& windowName, int moduleId)
{
    const QString match = cn.dialect().ciEquals(QStringLiteral("FormName"));
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT FormName, ModuleId FROM tbModuleFormId WHERE ") + match, {windowName},
                           &ok);
    if (!ok)
        return;
    bool found = false;
    bool differs = false;
    while (q.next()) {
        found = true;
        if (q.value(0).toString() != windowName || q.value(1).isNull() || q.value(1).toInt() != moduleId)
            differs = true;
    }
    q.finish();
    if (found && !differs)
        return;
    if (found)
        cn.exec(QStringLiteral("UPDATE tbModuleFormId SET FormName = ?, ModuleId = ? WHERE ") + match,
                {windowName, moduleId, windowName});
    else
        cn.exec(QStringLiteral("INSERT INTO tbModuleFormId (FormName, ModuleId) VALUES (?, ?)"),
                {windowName, moduleId});
}

int GetModuleId(const QString& menuName, int menuIndex, const QString& windowName)
{
    Connection& cn = CnMain();
    if (!cn.ensureOpen())
        return 0;
    const Dialect& d = cn.dialect();
    if (!menuName.isEmpty() || menuIndex > 0) {
        bool ok = false;
        const QVariant v = cn.scalar(QStringLiteral("SELECT ModuleId FROM tbModule WHERE %1 AND %2 = ?%3")
                                         .arg(d.ciEquals(QStringLiteral("Menu_Name")), d.ident(QStringLiteral("Index")),
                                              d.limit(1)),
                                     {menuName, menuIndex}, &ok);
        if (!ok || !v.isValid())
            return 0;
        const int moduleId = v.toInt();
        if (!windowName.isEmpty())
            recordWindowModule(cn, windowName, moduleId);
        return moduleId;
    }
    if (windowName.isEmpty())
        return 0;
    const QVariant v = cn.scalar(QStringLiteral("SELECT ModuleId FROM tbModuleFormId WHERE %1%2")
                                     .arg(d.ciEquals(QStringLiteral("FormName")), d.limit(1)),
                                 {windowName});
    return v.isValid() ? v.toInt() : 0;
}
