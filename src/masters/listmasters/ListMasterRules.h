#pragma once
// The rules of the list masters, without windows: reading a list, the
// duplicate test of an entry, and the save that replaces the table's rows.
#include "core/entry/DbErrors.h"
#include "core/entry/ShownRecord.h"

#include <QStringList>

class Connection;
struct ListKind;

namespace listmaster {

// The entries of the list: a list by name (case ignored), the terms in the
// table's own order. A Null value is "". False when the query fails.
bool loadList(Connection& cn, const ListKind& kind, QStringList* out);

// The index of another entry (not `self`) that reads as the text
// (SameName: case, surrounding blanks and invisible marks aside); -1 when
// none. A blank text matches nothing.
int findDuplicate(const QStringList& entries, const QString& text, int self);

// The entries to store: the non-blank ones, as typed, in order.
QStringList entriesToStore(const QStringList& entries);

// The list as a record: the table's rows, compared by ShownRecord when the
// list is saved, which holds the table while it reads them again, so that
// two stations saving at one moment take turns and the second, finding the
// first's list, is refused (a new entry both typed is never stored twice).
RecordShape listShape(const ListKind& kind);

// Replaces the table's rows by the non-blank entries in one transaction.
// False with the error (the table keeps its old rows) when a step fails.
bool saveList(Connection& cn, const ListKind& kind, const QStringList& entries, entry::ErrNumDesc* error);

} // namespace listmaster
