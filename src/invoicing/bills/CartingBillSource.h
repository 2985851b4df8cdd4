#pragma once
// Carting bills (CSAL with their ciled lines) read as the carting bill layout
// prints them: the party from pmast with its state, the tax type from
// GstTypeC, the terms. Every value is bound.
#include "BillEntry.h"
#include "CartingBill.h"

#include <QDate>
#include <QStringList>
#include <optional>

class Connection;

namespace invoices {

// The carting bills dated in the period, in date and number order; none
// with *error set when they could not be read.
QList<BillEntry> cartingBillList(Connection& cn, const QDate& from, const QDate& to, QString* error = nullptr);
// The carting bill of that key; none when there is none, and none with
// *error set when it could not be read whole.
std::optional<CartingBillRecord> readCartingBill(Connection& cn, int id, QString* error = nullptr);

} // namespace invoices
