#include "CoreWindows.h"

#include "WindowRegistry.h"
#include "frmSoftwarePassWardChange.h"

void registerCoreWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("frmSoftwarePassWardChange"),
                                   [](QWidget* parent) -> QWidget* { return new frmSoftwarePassWardChange(parent); });
}
