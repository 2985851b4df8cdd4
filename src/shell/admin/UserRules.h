#pragma once
// The users of tbUserAccount as the user windows keep them: the list, the
// next user code, the taken-name check, and the save and delete of a user
// with his rights, each in one transaction.
//
// Passwords are stored as Argon2id hashes and never read back into a window:
// a save given no new password keeps the stored one. The delete password is
// kept the same way.
#include "RightsRules.h"
#include "core/entry/DbErrors.h"
#include "core/entry/ShownRecord.h"

#include <QList>
#include <QString>
#include <optional>

class Connection;

namespace useradmin {

// User 1 is the default user: every right, no rights page, cannot be deleted.
constexpr int kDefaultUser = 1;

struct UserRecord {
    int userId = 0;
    QString userName, fullName, designation;
    bool balDisp = false, showOpBal = false, chlnEdit = false, changeRate = false, changeWeight = false;
    QString delPwHash; // the stored delete password (a hash), "" when none
    double value = 0;
};

// Every user in UserId order.
bool loadUsers(Connection& cn, QList<UserRecord>* out);
// One user as stored now; *found is false when there is none of that id.
bool loadUser(Connection& cn, int userId, UserRecord* out, bool* found);

// A user as a window shows him, for its save to tell another station's save:
// his row with his rights rows.
RecordShape userShape();

// The next user code after the list's last user: the last id plus one at the
// width of that id (after 3 comes "4", after 9 "10"); "0001" for an empty list.
QString nextUserCode(const QList<UserRecord>& users);

// True when a user has a name that reads as that one (SameName: case,
// leading and trailing blanks and invisible marks aside). *failed tells a
// query failure apart.
bool nameTaken(Connection& cn, const QString& name, bool* failed = nullptr);

// The column set a window writes.
enum class UserFields {
    AllCompanies, // name, designation, full name, password, the five flags, delete password, ExpBill
    PerCompany,   // name, designation, full name, password, Value, BalDisp
};

struct UserSave {
    UserFields fields = UserFields::AllCompanies;
    bool adding = false;
    int userId = 0; // the user edited; when adding, the key is the highest plus one
    QString userName, fullName, designation;
    QString passwordHash;            // "" keeps the stored password (editing)
    std::optional<QString> delPwHash; // nullopt keeps the stored delete password
    bool balDisp = false, showOpBal = false, chlnEdit = false, changeRate = false, changeWeight = false;
    double value = 0;
    // The rights as the window holds them become the user's rights rows;
    // his former rows are deleted. Not for user 1.
    bool withRights = false;
    RightsDraft rights;
};

struct SaveOutcome {
    bool ok = false;
    int userId = 0;                // the key written
    bool userMissing = false;      // the edited user's row is gone (deleted elsewhere)
    bool changedMeanwhile = false; // another station saved the user since he was shown
    bool nameTaken = false;        // another user has the name (saved by another station meanwhile)
    entry::ErrNumDesc error;       // when a statement failed
};

// Writes the user and his rights in one transaction; nothing is written on
// failure. An edit of the user that `shown` holds is compared with it: what
// another station saved since is never written over (changedMeanwhile).
// Saved, `shown` (when given) holds the user as this save stored him.
SaveOutcome saveUser(Connection& cn, const UserSave& s, ShownRecord* shown = nullptr);

// Deletes the user and all his rights rows in one transaction.
bool deleteUser(Connection& cn, int userId, entry::ErrNumDesc* error);

// After a save: when the user is the one logged in, his name and flags in the
// login state follow the saved row.
void refreshLoginUser(int userId, const QString& userName);

} // namespace useradmin
