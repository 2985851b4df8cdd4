#pragma once
// The tax invoice of a GST sales bill: the head of the first page (company
// heading, "TAX INVOICE", QR picture, e-invoice block and copy label, party
// and bill blocks, column heads), the line table with page breaks that carry
// the running totals, the totals block, the material summary with the
// remarks and the amount in words, and the terms with the signatory line.
// Both invoice forms are this one layout; the selection window's differences
// are options (InvoiceForm).
//
// Drawn from the job's current page on; further pages are taken from the
// job. The bill is not ended here: the run that draws several bills opens the
// next bill's page or ends the job.
#include "InvoiceOptions.h"
#include "InvoiceRecord.h"

namespace report_output {
struct PageJob;
}

namespace invoices {

// False when the output failed (a page could not be opened).
bool drawTaxInvoice(report_output::PageJob& job, const InvoiceRecord& bill, const InvoiceOptions& options);

} // namespace invoices
