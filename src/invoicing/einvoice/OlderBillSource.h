#pragma once
// A bill of the older column set of Sale (document code "SALE") read for the
// e-invoice spreadsheet: its figures, its party (pmast with its StateMast
// row), and each iled line with its material (imast) and own tax rates.
#include "EInvoiceMapper.h"

class Connection;

namespace einvoice {

// The latest older-set bill of that number; none when there is none, or on
// a database error (*error set).
std::optional<BillSource> ReadOlderBill(Connection& cn, const QString& invoiceNo, QString* error = nullptr);

} // namespace einvoice
