#pragma once
// The rights of the logged-in user in the logged-in company for a menu entry.
#include <QString>

#include "core/routines/Rights.h"

class QObject;

// Every right for user 1; otherwise, when the menu entry's module has Add,
// Edit and Delete nodes, the flags of the user's tbUserRights row for the
// module and the company (none without a row); no right when the module is
// not found, the module has no such nodes or the database cannot be read.
UserRights CompanyUserRights(const QString& menuName, int menuIndex);

// Sets the window's CanAdd, CanEdit and CanDelete properties from it.
void ApplyCompanyUserRights(const QString& menuName, int menuIndex, QObject* window);
