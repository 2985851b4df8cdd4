#pragma once
// A look at an SQLite database file before the program uses it, without
// writing to it or creating anything beside it.
#include <QDateTime>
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

// The write-ahead journals (<file>-wal) of the folder that belong to no file
// beside them: SQLite marks a file as one that keeps such a journal before
// it writes any, so a journal with pages in it beside a file not so marked
// (a copy put back from a backup, while the file it replaced left its
// journal behind at a run that did not end) is another file's, and SQLite
// would play it into this one. Each is set aside as
// "<file>-wal.stale-<yyyyMMdd-HHmmss>" and its index (<file>-shm) removed;
// a pair (the file, the name set aside) for each. Only while no other copy
// of the program runs on the folder.
QList<std::pair<QString, QString>> SetAsideForeignJournals(const QString& folder, const QDateTime& now);
