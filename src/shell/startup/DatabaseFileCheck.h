#pragma once
// A look at an SQLite database file before the program uses it, without
// writing to it or creating anything beside it.
#include <QString>
#include <QStringList>

// "" when the file can be used (or is not there), else what is wrong with it,
// in words that follow "it" ("is empty", "is cut short: ...").
QString DatabaseFileProblem(const QString& path, const QStringList& requiredTables);

// What SQLite's quick check finds when it reads every page of the file (the
// trees of every table and index, the free pages): "" when nothing, else words
// that follow "it" ("is damaged inside (...)"). The file is only read; a
// year of a million weighings takes seconds (see StartUpCheck.h).
QString DatabaseFileDamage(const QString& path);
