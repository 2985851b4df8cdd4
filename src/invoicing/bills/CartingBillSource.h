#pragma once
// Carting bills (CSAL with their ciled lines) read as the carting bill layout
// prints them: the party from pmast with its state, the tax type from
// GstTypeC, the terms. Every value is bound.
#include "CartingBill.h"

#include <QDate>
#include <QStringList>
#include <optional>

class Connection;

namespace invoices {

// The numbers of the carting bills dated in the period, in date and number
// order.
QStringList cartingBillNumbers(Connection& cn, const QDate& from, const QDate& to);
// The carting bill of that number (the latest of several); none when there
// is none or on a database error (*error set).
std::optional<CartingBillRecord> readCartingBill(Connection& cn, const QString& invno, QString* error = nullptr);

} // namespace invoices
