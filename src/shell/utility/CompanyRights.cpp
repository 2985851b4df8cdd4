/*
 * Looks up the user's rights with the company code the login state holds at the time of the call,
 * and copies them onto a window as properties.
 */
#include "CompanyRights.h"

#include "core/LoginState.h"
#include "core/contracts/WindowRights.h"

#include <QObject>

UserRights CompanyUserRights(const QString& menuName, int menuIndex)
{
    return contracts::ApplyUserRights(menuName, menuIndex, ls().CompanyCode);
}

void ApplyCompanyUserRights(const QString& menuName, int menuIndex, QObject* window)
{
    if (!window)
        return;
    const UserRights r = CompanyUserRights(menuName, menuIndex);
    window->setProperty("CanAdd", r.CanAdd);
    window->setProperty("CanEdit", r.CanEdit);
    window->setProperty("CanDelete", r.CanDelete);
}
