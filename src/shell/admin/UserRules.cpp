#include "UserRules.h"

#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/NextNumber.h"
#include "core/routines/SameNames.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QSqlQuery>
#include <QUuid>

namespace useradmin {

namespace {
// The users that the condition takes, in UserId order.
bool readUsers(Connection& cn, const QString& where, const QVariantList& values, QList<UserRecord>* out)
{
    out->clear();
    if (!cn.ensureOpen())
        return false;
    bool ok = false;
    QSqlQuery q =
        cn.query(QStringLiteral("SELECT UserId, UserName, FullName, Designation, BalDisp, ShowOpBal, ChlnEdit, "
                                "ChangeRate, ChangeWeight, UserDelPW, %1 FROM tbUserAccount%2 ORDER BY UserId")
                     .arg(cn.dialect().ident(QStringLiteral("Value")), where),
                 values, &ok);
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
} // namespace

bool loadUsers(Connection& cn, QList<UserRecord>* out) { return readUsers(cn, QString(), {}, out); }

bool loadUser(Connection& cn, int userId, UserRecord* out, bool* found)
{
    QList<UserRecord> one;
    const bool ok = readUsers(cn, QStringLiteral(" WHERE UserId = ?"), {userId}, &one);
    *found = ok && !one.isEmpty();
    if (*found)
        *out = one.first();
    return ok;
}

RecordShape userShape()
{
    return {QStringLiteral("tbUserAccount"),
            QStringLiteral("UserId"),
            {{QStringLiteral("tbUserRights"), QStringLiteral("UserId"), {}, {}}}};
}

QString nextUserCode(const QList<UserRecord>& users)
{
    if (users.isEmpty())
        return QStringLiteral("0001");
    const QString last = QString::number(users.last().userId);
    return QString::number(users.last().userId + 1).rightJustified(int(last.size()), QLatin1Char('0'));
}

namespace {
// Whether a user other than `except` has a name that reads as `name`
// (SameName: case, outer spaces and invisible marks aside).
bool userNamed(Connection& cn, const QString& name, int except, bool* ok)
{
    return FindSameName(cn, QStringLiteral("tbUserAccount"), QStringLiteral("UserName"), name,
                        SqlCond(QStringLiteral("UserId <> ?"), {except}), ok);
}
} // namespace

bool nameTaken(Connection& cn, const QString& name, bool* failed)
{
    bool ok = cn.ensureOpen();
    bool found = false;
    if (ok)
        found = userNamed(cn, name, 0, &ok);
    if (failed)
        *failed = !ok;
    return ok && found;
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

// A new account has a key of its own, which no later account shares: a
// station still logged in as a removed user is not taken for the next user
// given his code or name. (A database made before accounts had keys, which
// this server login may not give the column, gets the account without.)
bool insertUser(Connection& cn, const RowValues& cols, int userId)
{
    RowValues row{{QStringLiteral("UserId"), userId}};
    const QString key = QStringLiteral("AccountKey");
    if (cn.columns(QStringLiteral("tbUserAccount")).contains(key, Qt::CaseInsensitive))
        row.add(key, QUuid::createUuid().toString(QUuid::WithoutBraces));
    return RowWriter(cn, QStringLiteral("tbUserAccount")).insert(row.add(cols)).ok;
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

namespace {
// The user's row and his rights, inside the caller's transaction.
bool writeUser(Connection& cn, const UserSave& s, SaveOutcome* out)
{
    auto failed = [&] {
        out->error = entry::errNumFor(cn);
        return false;
    };
    const RowValues cols = userColumns(s);
    // A new name is looked for again in the save's own transaction, once the
    // station's turn for the users' keys has come: two stations giving one
    // name at the same moment cannot both pass the window's look.
    bool ok = QueueForKeys(cn, QStringLiteral("tbUserAccount"), QStringLiteral("UserId"));
    QString stored;
    if (ok && !s.adding)
        stored = cn.scalar(QStringLiteral("SELECT UserName FROM tbUserAccount WHERE UserId = ?"), {s.userId}, &ok)
                     .toString();
    if (ok && (s.adding || !SameName(stored, s.userName))) {
        const bool other = userNamed(cn, s.userName, s.adding ? 0 : s.userId, &ok);
        if (ok && other) {
            out->nameTaken = true;
            return false;
        }
    }
    if (!ok)
        return failed();
    if (s.adding) {
        const NextNumberInsert r = InsertWithNextNumber(cn, QStringLiteral("tbUserAccount"), QStringLiteral("UserId"),
                                                        [&](int key) { return insertUser(cn, cols, key); });
        if (!r.ok)
            return failed();
        out->userId = r.key;
    } else {
        out->userId = s.userId;
        if (!updateUser(cn, cols, s.userId, &out->userMissing))
            return out->userMissing ? false : failed();
    }
    if (s.withRights && !s.rights.write(cn, out->userId))
        return failed();
    return true;
}
} // namespace

SaveOutcome saveUser(Connection& cn, const UserSave& s, ShownRecord* shown)
{
    SaveOutcome out;
    if (!cn.ensureOpen()) {
        out.error = entry::errNumFor(cn);
        return out;
    }
    // An edit of the user shown: compared with him as he was shown.
    if (shown && !s.adding && shown->isTaken() && shown->key().toInt() == s.userId) {
        switch (shown->save(cn, [&](Connection& c) { return writeUser(c, s, &out); })) {
        case ShownRecord::Outcome::Saved: out.ok = true; break;
        case ShownRecord::Outcome::ChangedMeanwhile: out.changedMeanwhile = true; break;
        case ShownRecord::Outcome::DbError: out.error = entry::errNumFor(cn); break;
        case ShownRecord::Outcome::WriteFailed: break;
        }
        return out;
    }
    TransactionGuard tr(cn);
    // The user as saved is the one shown from now on (read before the
    // commit, so nothing another station saves after it slips in).
    if (!tr.ok() || !writeUser(cn, s, &out) || (shown && !shown->take(cn, out.userId)) || !tr.commit()) {
        if (out.error.desc.isEmpty() && !out.userMissing && !out.nameTaken)
            out.error = entry::errNumFor(cn);
        if (shown)
            shown->clear();
        return out;
    }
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
