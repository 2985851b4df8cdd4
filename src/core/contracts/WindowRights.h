#pragma once
// The one reader of the logged-in user's rights in a window: the main
// window's menu, a master opened by another window for one new record, and a
// report row's drill-down all take their rights from here. The menu follows
// its own rule (ApplyUserRights: supervisor mode plays no part); every other
// opener the rule of a window that reads its own rights (rightsOfWindow).
#include "DrillDown.h"
#include "core/routines/Rights.h"

#include <QString>

namespace contracts {

// The add, edit and delete rights of the logged-in user for a menu entry's
// module: user 1 has every right; others those of their tbUserRights row when
// the module has Add, Edit and Delete nodes, else none (a user removed since
// the login none: ReadUserRightsRow).
// With a company code, only the rights rows written for that company count
// (the per-company user window's rows).
UserRights ApplyUserRights(const QString& menuName, int index, int companyCode = -1);

// The rights a menu entry opens its window with: the entry's module (recorded
// in tbModuleFormId under the window name given) and ApplyUserRights.
OpenRecordRequest rightsOfMenuEntry(const QString& menuName, int index, const QString& recordedWindow);

// The rights of a window opened by something other than the menu (a report
// row, the bill selection window, another entry window's button, a combo
// box's F3) and of the work other windows do in its name (a bill run's
// bills, a bill deleted from the bill selection window): LoadUserRights for
// the window's module, so every right for user 1 and in SuperSupervisorMode,
// else the user's rights row for the module, none without one. The module
// is that of the menu entry that opens the window with rights, found by the
// window's registry name or by the name its rights are recorded under (the
// carting tax master "frmTaxC" records them as "frmcTax"), else the module
// recorded for the window's name (GetModuleId with no menu).
OpenRecordRequest rightsOfWindow(const QString& windowName);

} // namespace contracts
