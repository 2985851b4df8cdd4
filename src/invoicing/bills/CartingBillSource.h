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

// A carting bill as the print lists offer it: its number, and its key,
// by which it is read (two bills may carry one number).
struct CartingBillEntry {
    int id = 0;
    QString number;
};

// The carting bills dated in the period, in date and number order.
QList<CartingBillEntry> cartingBillList(Connection& cn, const QDate& from, const QDate& to);
// The carting bill of that key; none when there is none or on a database
// error (*error set).
std::optional<CartingBillRecord> readCartingBill(Connection& cn, int id, QString* error = nullptr);

} // namespace invoices
