#include "MasterWindows.h"

#include "WindowRegistry.h"
#include "local/SyncLocalMasters.h"
#include "login/frmLogin.h"
#include "material/frmIMast.h"
#include "party/frmPMast.h"
#include "state/frmStateMast.h"
#include "tax/TaxTypeWindow.h"
#include "tax/frmVatTax.h"

namespace {
template <class W>
void add(const char* name)
{
    WindowRegistry::registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new W(parent); });
}
} // namespace

void registerMasterWindows()
{
    add<frmPMast>("frmPMast");
    add<frmIMast>("frmIMast");
    add<frmStateMast>("frmStateMast");
    add<frmTax>("frmTax");
    add<frmTaxC>("frmTaxC");
    add<frmVatTax>("frmVatTax");
    frmLogin::setSyncLocalMasters(&SyncLocalMasters);
}
