#include "ListMasterWindows.h"

#include "ListMasters.h"
#include "WindowRegistry.h"
#include "grouphelp/frmGrhelp.h"

namespace {
template <class W>
void add(const char* name)
{
    WindowRegistry::registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new W(parent); });
}
} // namespace

void registerListMasterWindows()
{
    add<frmDistMast>("frmDistMast");
    add<frmTalukaMast>("frmTalukaMast");
    add<frmDcAppMast>("frmDcAppMast");
    add<frmSSPMast>("frmSSPMast");
    add<frmTerms>("frmTerms");
    add<frmGrhelp>("frmGrhelp");
}
