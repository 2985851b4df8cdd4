#pragma once
// Numbers of the bills written into the older tables (Sale, CSAL). A number
// is one bill's within its table: no two bills of the table's document code
// carry it, whatever series or kind of bill took it first (a typed carting
// bill, a cash bill, a bill of another run), as the carting entry checks
// when it saves. So the number a window proposes skips the numbers taken, a
// typed first number that is taken refuses the run, and every later bill of
// a run counts on from the one before it, skipping the numbers taken: a run
// never reads its series again while its own bills still wait in its write
// batch. Inside a run the table's other writers wait behind it, so what the
// run reads of the table once stays true until it commits.
#include "billing/run/BillRun.h"
#include "core/older/OlderNumbers.h"

#include <QString>

class Connection;

namespace billrun {

// True when a bill of the table (its document code) other than exceptId
// carries the number: by its prefix, serial and year (C2/24-25 is
// C00002/24-25), blanks around it, letter case and invisible marks ignored.
bool NumberInBook(Connection& cn, const QString& table, const QString& number, int exceptId = 0,
                  bool* ok = nullptr);

// The next number of the series as it stands, the numbers taken skipped;
// "" with *ok false on a database error.
QString ProposedNumber(Connection& cn, const older::NumberSeries& series, bool* ok = nullptr);

// Numbers a run of one series: the first bill takes a typed number when it
// is free (a taken one refuses the run, as, withBook, one whose serial is
// too long for its book), written as the series writes its numbers; a
// proposed one gives way to the next free number of the series as it stands
// once the other stations' bills are in; every later bill takes the next
// free number after the one before it (after the series' own next when the
// typed number is not of the series' form), serials of any length counted
// and compared digit by digit. With withBook, BillBookNo goes with each
// number.
Numbering SeriesNumbering(const older::NumberSeries& series, const QString& firstNumber, bool numberProposed,
                          bool withBook);

// The bill book of a number: the digits after its first character divided
// by 100, whole part, plus one (1 to 99 book 1, 100 to 199 book 2); the
// greatest a column of whole numbers holds beyond it.
int BillBookOf(const QString& number);

// The message of a typed number another bill carries.
QString NumberTakenMessage();

} // namespace billrun
