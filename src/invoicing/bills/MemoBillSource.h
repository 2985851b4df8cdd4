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

// The memos dated in the period, in number order; none with *error set when
// they could not be read.
QList<BillEntry> memoBillList(Connection& cn, const QDate& from, const QDate& to, QString* error = nullptr);
// The memo of that key with its lines; none when there is none, and none
// with *error set when it could not be read whole.
std::optional<MemoRecord> readMemoBill(Connection& cn, int id, QString* error = nullptr);

} // namespace invoices
