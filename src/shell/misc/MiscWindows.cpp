/*
 * Adds four window classes to the WindowRegistry, each under a string equal to its own class name.
 */
#include "MiscWindows.h"

#include "Form1.h"
#include "core/WindowRegistry.h"
#include "frmDeskTop.h"
#include "frmRepairData.h"
#include "frmSplash.h"

void registerMiscCoreWindows()
{
    WindowRegistry::add<frmSplash>("frmSplash");
    WindowRegistry::add<frmRepairData>("frmRepairData");
    WindowRegistry::add<Form1>("Form1");
    WindowRegistry::add<frmDeskTop>("frmDeskTop");
}
