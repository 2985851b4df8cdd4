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

// Whether the two names read the same.
bool SameName(const QString& a, const QString& b);

// A LIKE pattern ('\' escapes) that the upper-cased text of every stored
// name reading as `name` matches, on SQLite and PostgreSQL alike: a letter
// that may be written in another case, or stands for another letter of its
// case, matches any one character, and anything may come between and around
// them (the marks). It narrows the rows; SameName decides.
QString SameNameLikePattern(const QString& name);

// Whether a row of the table meeting `others` holds in `column` a name that
// reads as `name`. The table's rows are narrowed in the database by
// SameNameLikePattern (a scan of the column as an equality by UPPER was) and
// the few left are read and compared here. With keyColumn, *key receives
// that column of the row found. A blank name is found nowhere. *ok is false
// when the query failed.
bool FindSameName(Connection& cn, const QString& table, const QString& column, const QString& name,
                  const SqlCond& others, bool* ok, const QString& keyColumn = {}, QVariant* key = nullptr);
