#pragma once
// Memo bills (Wsal, document code WSAL, with their iled lines) read as the
// memo layout prints them: the party from pmast, each line's material and
// unit from imast, the sale type's name from type, the terms. Every value is
// bound.
#include "BillEntry.h"
#include "MemoBill.h"

#include <QDate>
#include <QStringList>
#include <optional>

class Connection;

namespace invoices {

// The memos dated in the period, in number order.
QList<BillEntry> memoBillList(Connection& cn, const QDate& from, const QDate& to);
// The memo of that key with its lines; none when there is none or on a
// database error.
std::optional<MemoRecord> readMemoBill(Connection& cn, int id);

} // namespace invoices
