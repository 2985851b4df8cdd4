#pragma once
// The key of the shown record, as the entry machinery binds it: lblID holds
// it as text, a number unless the window keeps a date key.
#include "core/routines/SqlCond.h"

#include <QString>
#include <QVariant>

class Connection;
class EntryWindow;

namespace entry {

// The value to bind for a key text: a date for a date key ("dd-MM-yyyy" or
// ISO), otherwise the text's numeric value (a whole number as an integer).
QVariant keyValue(const QString& text, bool isDate);

// The connection argument: the one given, or CnYear.
Connection& connOrYear(Connection* cn);

// " ORDER BY key" or " ORDER BY key DESC" with the dialect's limit of one row.
QString orderTop1(const Connection& cn, const QString& keyField, bool descending);

// The newest record of a table under a condition (greatest key): what a
// window shows when it opens and after an add. An index on the condition's
// columns followed by the key serves it (RoyaltyPass: dbc, YearId, Id).
SqlCond newestRecord(const Connection& cn, const QString& tbl, const QString& keyField, const SqlCond& fltr);

} // namespace entry
