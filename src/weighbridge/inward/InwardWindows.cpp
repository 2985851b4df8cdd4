/*
 * Enters the window class under a name, then ties ROYL to that name.
 */
#include "InwardWindows.h"

#include "core/WindowRegistry.h"
#include "frmNewProduction.h"

void registerInwardWindows()
{
    WindowRegistry::add<frmNewProduction>("frmNewProduction");
    WindowRegistry::registerDocument(QStringLiteral("ROYL"), QStringLiteral("frmNewProduction"));
}
