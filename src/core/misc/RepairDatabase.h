#pragma once
// The compact and repair of a local database file. The local files are
// SQLite: the copy is written with VACUUM INTO (which rebuilds every table
// and index compactly) after PRAGMA integrity_check has looked at the source;
// when a damaged page stops that copy, the tables' rows are copied one by one
// and the indexes made anew from them (a damaged index is repaired; a table
// whose rows cannot all be read is not, and nothing is lost unsaid). The copy
// must pass the same check. The problems the source check lists go
// into a log file beside the copy ("<destination>.log").
#include <QString>
#include <QStringList>

struct RepairResult {
    bool ok = false;
    QString message;    // why it failed, or the log file's path when the source had problems
    QStringList problems; // what integrity_check found in the source
    QString keptAs;     // RepairDatabaseFile: where the damaged file now lies
};

// Source and destination must be different paths; the destination must not
// exist yet. False on any failure, with the reason.
RepairResult RepairDatabase(const QString& sourceFile, const QString& destinationFile);

// Repairs a file in its place: the repaired copy is written beside it and,
// once it passes the check, takes the file's name; the damaged file (and its
// journal files) are kept as "<file>.damaged-<date and time>". On failure the
// file stays as it was.
RepairResult RepairDatabaseFile(const QString& file);
