#pragma once
// The one reader of the logged-in user's rights in a window: the main
// window's menu, a master opened by another window for one new record, and a
// report row's drill-down all take their rights from here.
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

// The rights of a window opened by something other than the menu: those of
// the menu entry that opens it with rights, found by the window's registry
// name or by the name its rights are recorded under (the carting tax master
// "frmTaxC" records them as "frmcTax"); a window no menu entry opens takes
// the module recorded for its name (GetModuleId with no menu) and
// LoadUserRights: every right for user 1 and in SuperSupervisorMode, none
// for another user when no module is recorded.
OpenRecordRequest rightsOfWindow(const QString& windowName);

} // namespace contracts
