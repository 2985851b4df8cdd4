#include "ListWindows.h"

#include "WindowRegistry.h"
#include "frmGrid.h"
#include "frmHelp.h"
#include "frmNHelp.h"
#include "frmNHelp2.h"
#include "frmNHelpOffline.h"
#include "frmView.h"
#include "frmViewRoyal.h"

namespace {
template <class W>
void add(const char* name)
{
    WindowRegistry::registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new W(parent); });
}
} // namespace

void registerListWindows()
{
    add<frmView>("frmView");
    add<frmViewRoyal>("frmViewRoyal");
    add<frmGrid>("frmGrid");
    add<frmNHelpOffline>("frmNHelpOffline");
    add<frmNHelp>("frmNHelp");
    add<frmNHelp2>("frmNHelp2");
    add<frmHelp>("frmHelp");
}
