#pragma once
// A stored sales bill read as the e-invoice mapper takes it: the Sale row,
// its party's PartyMaster row and its lines grouped by material, HSN code,
// unit, GST % and rate without tax (in the order the lines were written).
#include "EInvoiceMapper.h"

class Connection;

namespace einvoice {

// nullopt when the bill is not there, or when it cannot be read: then
// *error (when given) holds the database's message.
std::optional<BillSource> LoadSaleBillSource(Connection& cn, int saleId, QString* error = nullptr);

} // namespace einvoice
