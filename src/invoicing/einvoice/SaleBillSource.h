#pragma once
// A stored sales bill as the e-invoice mapper takes it: the bill as the one
// reader of sales bills gives it (bills/SalesBillReader.h), its lines grouped
// by material, HSN code, unit, GST % and rate without tax (in the order the
// lines were written).
#include "EInvoiceMapper.h"
#include "invoicing/bills/InvoiceRecord.h"

class Connection;

namespace einvoice {

// nullopt when the bill is not there, or when it cannot be read: then
// *error (when given) holds the database's message.
BillSource BillSourceOf(const invoices::InvoiceRecord& bill);

std::optional<BillSource> LoadSaleBillSource(Connection& cn, int saleId, QString* error = nullptr);

} // namespace einvoice
