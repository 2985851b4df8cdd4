#pragma once
// Numbers of the older bills: a series is the rows of one table under a
// condition whose numbers share a prefix and a suffix; the next number is
// the greatest number of the series plus one, zero-padded (as ClsEntry
// numbers any document). takeNumber is for writers: inside the caller's
// transaction it first waits for every other station writing rows of that
// table and keeps them waiting until the transaction ends, so two stations
// never take the same number.
#include "core/routines/SqlCond.h"

#include <QString>

class Connection;

namespace older {

struct NumberSeries {
    QString table;  // "Sale" or "CSAL"
    SqlCond filter; // the rows of the series
    QString prefix, suffix;
    int totalLength = 0; // prefix and digits of the first number
};

// Cash bills from passes: C00001/23-24 (Sale, dbc "SALE").
NumberSeries cashBillSeries(const QString& yearLabel);
// Bills per party and place: D00001/23-24 (Sale, dbc "SALE").
NumberSeries placeBillSeries(const QString& yearLabel);
// Bills per cash customer: T00001 or R00001 (Sale, dbc "SALE", invtype).
NumberSeries cashCustomerSeries(QChar letter);
// Carting bills typed in: 00001/2324 (CSAL).
NumberSeries cartingEntrySeries(const QString& yearCode);
// Carting bills generated from trips: T00001 or R00001 (CSAL, Ent "C", invtype).
NumberSeries cartingRunSeries(QChar letter);

// The next number as the series stands; "" with *ok false on a database error.
QString proposedNumber(Connection& cn, const NumberSeries& s, bool* ok = nullptr);
// In the caller's transaction: the next number once the other stations'
// rows of the table are in.
QString takeNumber(Connection& cn, const NumberSeries& s, bool* ok = nullptr);
// True when a row of the series other than exceptId carries the number: by
// its prefix, serial and year (C2/24-25 is C00002/24-25), blanks around it,
// letter case and invisible marks ignored.
bool numberTaken(Connection& cn, const NumberSeries& s, const QString& number, int exceptId, bool* ok = nullptr);
// A number typed for the series as it is stored: one of the series' form
// written as the series writes its numbers (C2/24-25 as C00002/24-25), any
// other without its invisible marks and the blanks around it.
QString typedNumber(const NumberSeries& s, const QString& typed);
// The characters a number of the series' table holds.
int numberLength(const NumberSeries& s);
// Waits, in the caller's transaction, for the other stations writing rows
// of the table (the queue takeNumber joins).
bool queueForNumbers(Connection& cn, const QString& table);

} // namespace older
