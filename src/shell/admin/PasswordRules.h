#pragma once
// The change of the logged-in user's own password: the old password checked
// against the stored hash, the new one stored as a hash, and the count of
// failed attempts that lasts for the whole run of the program.
#include "core/entry/DbErrors.h"

#include <QString>

class Connection;

namespace changepw {

// Failed attempts so far in this run; closing the window does not reset them.
int failedAttempts();
// One more failed attempt; the count now.
int addFailedAttempt();
void resetAttempts(); // tests

// More failed attempts than this end the program.
constexpr int kAllowedAttempts = 3;

enum class OldCheck {
    Right,    // the typed old password is the stored one
    NoUser,   // no tbUserAccount row of that name
    Wrong,    // the typed old password is not the stored one
    Failed,   // the query failed (the connection keeps the error)
};
// Checks the typed old password of the user (name compared without regard to
// case); *userId is his key when found.
OldCheck checkOldPassword(Connection& cn, const QString& userName, const QString& typedOld, int* userId);

// Stores the hash of the new password on the user's row.
bool storePassword(Connection& cn, int userId, const QString& newPassword, entry::ErrNumDesc* error);

} // namespace changepw
