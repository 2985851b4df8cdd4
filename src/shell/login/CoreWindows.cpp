/*
 * Puts a factory under a name, so that the login can create the site-password window without
 * including its class.
 */
#include "CoreWindows.h"

#include "core/WindowRegistry.h"
#include "frmSoftwarePassWardChange.h"

void registerCoreWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("frmSoftwarePassWardChange"),
                                   [](QWidget* parent) -> QWidget* { return new frmSoftwarePassWardChange(parent); });
}
