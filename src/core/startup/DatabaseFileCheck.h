#pragma once
// A look at an SQLite database file before the program uses it, without
// writing to it or creating anything beside it.
#include <QString>
#include <QStringList>

// "" when the file can be used (or is not there), else what is wrong with it,
// in words that follow "it" ("is empty", "is cut short: ...").
QString DatabaseFileProblem(const QString& path, const QStringList& requiredTables);
