/*
 * Ties the list, lookup and alignment window classes to the names they are registered under; a
 * further window of this kind needs both its include and its own line below.
 */
#include "ListWindows.h"

#include "core/WindowRegistry.h"
#include "frmGrid.h"
#include "frmHelp.h"
#include "frmNHelp.h"
#include "frmNHelp2.h"
#include "frmNHelpOffline.h"
#include "frmView.h"
#include "frmViewRoyal.h"

void registerListWindows()
{
    WindowRegistry::add<frmView>("frmView");
    WindowRegistry::add<frmViewRoyal>("frmViewRoyal");
    WindowRegistry::add<frmGrid>("frmGrid");
    WindowRegistry::add<frmNHelpOffline>("frmNHelpOffline");
    WindowRegistry::add<frmNHelp>("frmNHelp");
    WindowRegistry::add<frmNHelp2>("frmNHelp2");
    WindowRegistry::add<frmHelp>("frmHelp");
}
