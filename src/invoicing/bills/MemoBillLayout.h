#pragma once
// The memo bill: the title ("TAX" or "RETAIL" INVOICE, debit or cash memo),
// the copy label and company heading, the party and bill block, the material
// lines on one page, the totals with the VAT and additional VAT, and the
// footer with the amount in words and the terms. Drawn on the job's current
// page; the bill is not ended here.
#include "InvoiceOptions.h"
#include "MemoBill.h"

namespace report_output {
struct PageJob;
}

namespace invoices {

// The memo's title.
QString memoTitle(const MemoRecord& memo);

// False when the output failed.
bool drawMemoBill(report_output::PageJob& job, const MemoRecord& memo, const InvoiceOptions& options);

} // namespace invoices
