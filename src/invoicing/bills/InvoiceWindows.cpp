/*
 * Binds each invoice window class, from two namespaces, to the name string under which the
 * registry is given it.
 */
#include "InvoiceWindows.h"

#include "core/WindowRegistry.h"
#include "frmBillPrinting.h"
#include "frmBillPrintingSelect.h"
#include "invoicing/einvoice/frmEInvoice.h"

void registerInvoiceWindows()
{
    WindowRegistry::add<invoices::frmBillPrinting>("frmBillPrinting");
    WindowRegistry::add<invoices::frmBillPrintingSelect>("frmBillPrintingSelect");
    WindowRegistry::add<einvoice::frmEInvoice>("frmEInvoice");
}
