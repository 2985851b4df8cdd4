#pragma once
// A user's add, edit and delete rights in an entry window, and the module of
// a window (tbModule, tbUserRights, tbModuleFormId of the main database).
#include <QString>

struct UserRights {
    bool CanAdd = false;
    bool CanEdit = false;
    bool CanDelete = false;
};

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
