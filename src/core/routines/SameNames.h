#pragma once
// Names typed by a clerk against the names stored: a party, an item, a user,
// an entry of a list. A name is stored as typed, its joiners included (a
// Gujarati or Hindi keyboard puts them into names), but two names that read
// the same are one name: the invisible marks the typed-text cleaning drops
// (joiners, direction marks, zero-width spaces and the like), the blanks
// around it and letter case count for nothing, on the typed side and the
// stored side alike. "ક્‍ષ ટ્રેડર્સ" with its joiner, the same without
// it, and "ram traders" beside "RAM TRADERS" are each one name.
#include "core/routines/SqlCond.h"

#include <QString>
#include <QVariant>

class Connection;
class Dialect;

// Whether the two names read the same.
bool SameName(const QString& a, const QString& b);

// The rows whose `column` (an SQL expression) may read as `name`, on SQLite
// and PostgreSQL alike: the upper-cased text holds the name's letters in
// order (a letter that may be written in another case, or stands for
// another letter of its case, as any one character), and is as long as the
// name or holds an invisible mark or a blank at an end. It narrows the rows
// to the name's own and the marked ones alike; SameName decides. A blank
// name gives no row.
SqlCond SameNameCandidates(const Dialect& d, const QString& column, const QString& name);

// Whether a row of the table meeting `others` holds in `column` a name that
// reads as `name`: the candidates read and compared here (the scan of the
// column an equality by UPPER made before, no more rows read than the
// candidates). With keyColumn, *key receives that column of the row found.
// A blank name is found nowhere. *ok is false when the query failed.
bool FindSameName(Connection& cn, const QString& table, const QString& column, const QString& name,
                  const SqlCond& others, bool* ok, const QString& keyColumn = {}, QVariant* key = nullptr);
