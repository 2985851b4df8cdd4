#pragma once
// The carting bill: "CARTING INVOICE" with the company heading, the copy
// label, the party and bill block, the line table (trips, quantity, unit,
// rate, amount) with page turns that carry the trips, tons, Q.M. and amount
// totals, the tax summary by rate, the totals with the taxes, and the footer
// with the amount in words, the remark and the terms. Drawn from the job's
// current page on; the bill is not ended here.
#include "CartingBill.h"
#include "InvoiceOptions.h"

namespace report_output {
struct PageJob;
}

namespace invoices {

// False when the output failed (a page could not be opened).
bool drawCartingBill(report_output::PageJob& job, const CartingBillRecord& bill, const InvoiceOptions& options);

} // namespace invoices
