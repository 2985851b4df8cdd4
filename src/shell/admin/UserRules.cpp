#include "UserRules.h"

#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QSqlQuery>

namespace useradmin {

bool loadUsers(Connection& cn, QList<UserRecord>* out)
{
    out->clear();
    if (!cn.ensureOpen())
        return false;
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT UserId, UserName, FullName, Designation, BalDisp, ShowOpBal, ChlnEdit, "
                                          "ChangeRate, ChangeWeight, UserDelPW, %1 FROM tbUserAccount ORDER BY UserId")
                               .arg(cn.dialect().ident(QStringLiteral("Value"))),
                           {}, &ok);
    while (ok && q.next()) {
        UserRecord u;
        u.userId = q.value(0).toInt();
        u.userName = ValueText(q.value(1));
        u.fullName = ValueText(q.value(2));
        u.designation = ValueText(q.value(3));
        u.balDisp = FlagValue(q.value(4));
        u.showOpBal = FlagValue(q.value(5));
        u.chlnEdit = FlagValue(q.value(6));
        u.changeRate = FlagValue(q.value(7));
        u.changeWeight = FlagValue(q.value(8));
        u.delPwHash = ValueText(q.value(9));
        u.value = q.value(10).toDouble();
        out->append(u);
    }
    return ok;
}

QString nextUserCode(const QList<UserRecord>& users)
{
    if (users.isEmpty())
        return QStringLiteral("0001");
    const QString last = QString::number(users.last().userId);
    return QString::number(users.last().userId + 1).rightJustified(int(last.size()), QLatin1Char('0'));
}

bool nameTaken(Connection& cn, const QString& name, bool* failed)
{
    bool ok = cn.ensureOpen();
    QVariant found;
    if (ok)
        found = cn.scalar(QStringLiteral("SELECT UserId FROM tbUserAccount WHERE ")
                              + cn.dialect().ciEquals(QStringLiteral("TRIM(UserName)"), QStringLiteral("TRIM(?)")),
                          {name}, &ok);
    if (failed)
        *failed = !ok;
    return ok && found.isValid();
}

namespace {
RowValues userColumns(const UserSave& s)
{
    RowValues cols{{QStringLiteral("UserName"), s.userName},
                   {QStringLiteral("Designation"), s.designation},
                   {QStringLiteral("FullName"), s.fullName}};
    if (!s.passwordHash.isEmpty())
        cols.add(QStringLiteral("Password"), s.passwordHash);
    if (s.fields == UserFields::PerCompany) {
        cols.add(QStringLiteral("Value"), s.value);
        cols.add(QStringLiteral("BalDisp"), int(s.balDisp));
        return cols;
    }
    cols.add(QStringLiteral("BalDisp"), int(s.balDisp));
    cols.add(QStringLiteral("ShowOpBal"), int(s.showOpBal));
    cols.add(QStringLiteral("ChlnEdit"), int(s.chlnEdit));
    cols.add(QStringLiteral("ChangeRate"), int(s.changeRate));
    if (s.delPwHash)
        cols.add(QStringLiteral("UserDelPW"), *s.delPwHash);
    cols.add(QStringLiteral("ChangeWeight"), int(s.changeWeight));
    cols.add(QStringLiteral("ExpBill"), 0);
    return cols;
}

bool insertUser(Connection& cn, const RowValues& cols, int userId)
{
    return RowWriter(cn, QStringLiteral("tbUserAccount")).insert(RowValues{{QStringLiteral("UserId"), userId}}.add(cols)).ok;
}

bool updateUser(Connection& cn, const RowValues& cols, int userId, bool* missing)
{
    const RowWrite w = RowWriter(cn, QStringLiteral("tbUserAccount")).update(cols, QStringLiteral("UserId = ?"), {userId});
    if (!w)
        return false;
    *missing = w.rows == 0;
    return !*missing;
}
} // namespace

SaveOutcome saveUser(Connection& cn, const UserSave& s)
{
    SaveOutcome out;
    auto failed = [&] {
        out.error = entry::errNumFor(cn);
        return out;
    };
    if (!cn.ensureOpen())
        return failed();
    TransactionGuard tr(cn);
    if (!tr.ok())
        return failed();
    if (s.withRights && !storeInScratch(cn, s.tree, s.treeCoCode))
        return failed();
    const RowValues cols = userColumns(s);
    if (s.adding) {
        const NextNumberInsert r = InsertWithNextNumber(cn, QStringLiteral("tbUserAccount"), QStringLiteral("UserId"),
                                                        [&](int key) { return insertUser(cn, cols, key); });
        if (!r.ok)
            return failed();
        out.userId = r.key;
    } else {
        out.userId = s.userId;
        if (!updateUser(cn, cols, s.userId, &out.userMissing))
            return out.userMissing ? out : failed();
    }
    if (s.withRights) {
        // His former rows go (of every company); the scratch rows become his.
        if (!cn.exec(QStringLiteral("DELETE FROM tbUserRights WHERE UserId = ?"), {out.userId})
            || !cn.exec(QStringLiteral("UPDATE tbUserRights SET UserId = ? WHERE UserId = ?"),
                        {out.userId, kScratchUser}))
            return failed();
    }
    if (!tr.commit())
        return failed();
    out.ok = true;
    return out;
}

bool deleteUser(Connection& cn, int userId, entry::ErrNumDesc* error)
{
    bool ok = cn.ensureOpen();
    if (ok) {
        TransactionGuard tr(cn);
        ok = tr.ok() && cn.exec(QStringLiteral("DELETE FROM tbUserAccount WHERE UserId = ?"), {userId})
             && cn.exec(QStringLiteral("DELETE FROM tbUserRights WHERE UserId = ?"), {userId}) && tr.commit();
    }
    if (!ok && error)
        *error = entry::errNumFor(cn);
    return ok;
}

void refreshLoginUser(int userId, const QString& userName)
{
    LoginState& s = ls();
    if (s.LoginUserId != userId || userId == 0)
        return;
    s.LoginUserName = userName;
    LoadUserValues(userName);
}

} // namespace useradmin
