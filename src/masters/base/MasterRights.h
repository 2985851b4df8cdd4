#pragma once
// The rights of the logged-in user in a master window that was not given
// them by the main window's menu: a master opened for on-line add from
// another window, or for a drill-down.
#include "core/routines/Rights.h"

#include <QString>

struct WindowRights {
    int moduleId = 0;
    UserRights rights;
};

// The rights of the menu entry that opens the window (found by the window's
// registry name, or the name its rights are recorded under); a window no
// menu entry opens takes the module recorded for its name (GetModuleId with
// no menu) and that module's rights.
WindowRights RightsOfWindow(const QString& windowName);
