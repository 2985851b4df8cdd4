#pragma once
// A user's add, edit and delete rights in an entry window, and the module of
// a window (tbModule, tbUserRights, tbModuleFormId of the main database).
#include <QString>

class Connection;

struct UserRights {
    bool CanAdd = false;
    bool CanEdit = false;
    bool CanDelete = false;
};

// The Add, Edit and Delete flags of the logged-in user's tbUserRights row
// for the module (only the rows of that company when one is given), read on
// cn. A row counts only while the account logged in with stands, renamed or
// given a new password or not: a user removed since reads no row, also when
// a later account carries his code or his name.
// False, and no right, when there is no such row or the query fails.
bool ReadUserRightsRow(Connection& cn, int moduleId, UserRights* out, int companyCode = -1);

// The key of the user's account at his login: `stored`, or, for an account
// that has none (made before accounts had keys, or by a station that writes
// none), one given now, so that from this login on a later account made
// with his code is told from his. "" when none can be given.
QString AccountKeyAtLogin(Connection& cn, int userId, const QString& stored);

// The account the user logged in with is still there, whatever its name now
// (user 1, who cannot be removed, always is). False when the account cannot
// be read.
bool LoginUserStands(Connection& cn);

// Rights of the logged-in user for the module: every right for user 1 and in
// SuperSupervisorMode; otherwise the Add, Edit and Delete flags of the
// user's tbUserRights row, none without a row or when it cannot be read.
// False (and no right) when the main database cannot be opened. CnMain stays
// open: the main and year databases share one connection.
bool LoadUserRights(UserRights& rights, int moduleId);

// For a window with public CanAdd, CanEdit and CanDelete members.
template <class Window>
bool LoadUserRights(Window& w, int moduleId)
{
    UserRights r;
    const bool ok = LoadUserRights(r, moduleId);
    w.CanAdd = r.CanAdd;
    w.CanEdit = r.CanEdit;
    w.CanDelete = r.CanDelete;
    return ok;
}

// The module of a menu entry (menu array name and index) or, with an empty
// menu name and index 0, the module recorded for the window name. A found
// menu module is recorded for the window in tbModuleFormId (one row per
// window name, compared without case). 0 when not found; failures give 0.
int GetModuleId(const QString& menuName, int menuIndex, const QString& windowName);
