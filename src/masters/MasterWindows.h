#pragma once
// Registers the master windows (frmPMast, frmIMast, frmStateMast, frmTax,
// frmTaxC, frmVatTax) with the window registry, and gives the login its step
// that refreshes the local copy of the masters. The program calls this once
// at start-up.
void registerMasterWindows();
