#include "MasterWindows.h"

#include "WindowRegistry.h"
#include "material/frmIMast.h"
#include "party/frmPMast.h"
#include "state/frmStateMast.h"
#include "tax/TaxTypeWindow.h"
#include "tax/frmVatTax.h"

void registerMasterWindows()
{
    WindowRegistry::add<frmPMast>("frmPMast");
    WindowRegistry::add<frmIMast>("frmIMast");
    WindowRegistry::add<frmStateMast>("frmStateMast");
    WindowRegistry::add<frmTax>("frmTax");
    WindowRegistry::add<frmTaxC>("frmTaxC");
    WindowRegistry::add<frmVatTax>("frmVatTax");
}
