#pragma once
// A stored sales bill read as the e-invoice mapper takes it: the Sale row,
// its party's PartyMaster row and its lines grouped by material, HSN code,
// unit, GST % and rate without tax (in the order the lines were written).
#include "EInvoiceMapper.h"

class Connection;

namespace einvoice {

// nullopt when the bill is not there (or cannot be read: the connection
// holds the error).
std::optional<BillSource> LoadSaleBillSource(Connection& cn, int saleId);

} // namespace einvoice
