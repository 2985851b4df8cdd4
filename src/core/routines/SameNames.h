#pragma once
// Names typed by a clerk against the names stored: a party, an item, a user,
// an entry of a list. A name is stored as typed, its joiners included (a
// Gujarati or Hindi keyboard puts them into names), but two names that read
// the same are one name: the invisible marks the typed-text cleaning drops
// (joiners, direction marks, zero-width spaces and the like), the blanks
// around it and letter case count for nothing, on the typed side and the
// stored side alike; a letter written as one code point or as its letter
// and mark is one letter ("JOSÉ" with a precomposed É and with E and the
// accent apart, a Hindi nukta letter and its letter followed by the nukta),
// and every kind of space is a space (a no-break space pasted from a
// document). "ક્‍ષ ટ્રેડર્સ" with its joiner, the same without it, and
// "ram traders" beside "RAM TRADERS" are each one name. Names that differ
// in what a reader sees stay apart: a nukta letter and the bare letter,
// "RENÉ" and "RENE", one vowel sign and another, two scripts.
#include "core/routines/SqlCond.h"

#include <QString>
#include <QVariant>

class Connection;
class Dialect;

// Whether the two names read the same.
bool SameName(const QString& a, const QString& b);

// The rows whose `column` (an SQL expression) may read as `name`, on SQLite
// and PostgreSQL alike: the text holds, in order, a code point for each
// character of the name that no other code point hides (any code point
// reading as it: the letter in either case, the letter with an accent, any
// space; a text of ASCII characters alone is read by a plain LIKE), and is
// no longer than the name's reading or holds an invisible mark or a blank
// at an end. It narrows the rows to the name's own and the marked ones
// alike; SameName decides. A blank name gives no row.
SqlCond SameNameCandidates(const Dialect& d, const QString& column, const QString& name);

// Whether a row of the table meeting `others` holds in `column` a name that
// reads as `name`: the candidates read and compared here (the scan of the
// column an equality by UPPER made before, no more rows read than the
// candidates). With keyColumn, *key receives that column of the row found.
// A blank name is found nowhere. *ok is false when the query failed.
bool FindSameName(Connection& cn, const QString& table, const QString& column, const QString& name,
                  const SqlCond& others, bool* ok, const QString& keyColumn = {}, QVariant* key = nullptr);
