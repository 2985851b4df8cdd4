#pragma once
// The compact and repair of a local database file. The local files are
// SQLite: the copy is written with VACUUM INTO (which rebuilds every table
// and index compactly) after PRAGMA integrity_check has looked at the source;
// the copy must pass the same check. The problems the source check lists go
// into a log file beside the copy ("<destination>.log").
#include <QString>
#include <QStringList>

struct RepairResult {
    bool ok = false;
    QString message;    // why it failed, or the log file's path when the source had problems
    QStringList problems; // what integrity_check found in the source
};

// Source and destination must be different paths; the destination must not
// exist yet. False on any failure, with the reason.
RepairResult RepairDatabase(const QString& sourceFile, const QString& destinationFile);
