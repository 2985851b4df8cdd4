/*
 * Ties each master window class to the text name it is looked up by in the window registry. The
 * call touches nothing else and opens no window.
 */
#include "MasterWindows.h"

#include "core/WindowRegistry.h"
#include "masters/material/frmIMast.h"
#include "masters/party/frmPMast.h"
#include "masters/state/frmStateMast.h"
#include "masters/tax/TaxTypeWindow.h"
#include "masters/tax/frmVatTax.h"

void registerMasterWindows()
{
    WindowRegistry::add<frmPMast>("frmPMast");
    WindowRegistry::add<frmIMast>("frmIMast");
    WindowRegistry::add<frmStateMast>("frmStateMast");
    WindowRegistry::add<frmTax>("frmTax");
    WindowRegistry::add<frmTaxC>("frmTaxC");
    WindowRegistry::add<frmVatTax>("frmVatTax");
}
