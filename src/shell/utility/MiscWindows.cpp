/*
 * Enters four window classes in WindowRegistry, each under its own class name as text, so they can
 * be known by name.
 */
#include "MiscWindows.h"

#include "core/WindowRegistry.h"
#include "shell/dashboard/frmDeskTop.h"
#include "shell/message/Form1.h"
#include "shell/repair/frmRepairData.h"
#include "shell/splash/frmSplash.h"

void registerMiscCoreWindows()
{
    WindowRegistry::add<frmSplash>("frmSplash");
    WindowRegistry::add<frmRepairData>("frmRepairData");
    WindowRegistry::add<Form1>("Form1");
    WindowRegistry::add<frmDeskTop>("frmDeskTop");
}
