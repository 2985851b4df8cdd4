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
#include <atomic>
#include <functional>

struct RepairResult {
    bool ok = false;
    bool cancelled = false; // stopped on request; the copy is removed
    QString message;    // why it failed, or the log file's path when the source had problems
    QStringList problems; // what integrity_check found in the source
    QString keptAs;     // RepairDatabaseFile: where the damaged file now lies
};

// The steps of a repair, in their order.
enum class RepairStep { Check, Copy, CheckCopy };

// What a repair tells while it runs, and how it is stopped. A repair of a
// year's file takes minutes: it runs in a thread of its own.
struct RepairProgress {
    // Told from the repair's thread at each step's start and as it moves
    // on: the step and how far through it the repair is (0 to 100).
    std::function<void(RepairStep step, int percent)> report;
    // Set from any thread: the step running stops at once and the copy is
    // removed; the source is never written.
    const std::atomic_bool* cancel = nullptr;
};

// Source and destination must be different paths; the destination must not
// exist yet. False on any failure, with the reason.
RepairResult RepairDatabase(const QString& sourceFile, const QString& destinationFile,
                            const RepairProgress& progress = {});

// The name the repaired copy of a file is written under before it takes
// the file's place.
QString RepairedCopyName(const QString& file);

// The repaired copy `copy` (RepairDatabase's `r`, which passed) takes the
// file's place; the damaged file is kept as "<file>.damaged-<date and time>".
RepairResult ReplaceWithRepaired(const QString& file, const QString& copy, RepairResult r);

// Repairs a file in its place: the repaired copy is written beside it and,
// once it passes the check, takes the file's name; the damaged file (and its
// journal files) are kept as "<file>.damaged-<date and time>". On failure the
// file stays as it was.
RepairResult RepairDatabaseFile(const QString& file);
