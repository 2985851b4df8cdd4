#pragma once
// What a backup copies and how: the program's databases, each copied
// consistently while the program keeps them open. An SQLite file is copied by
// SQLite's own online copy (VACUUM INTO); a database on the server is dumped
// table by table (ServerDump.h).
#include <QString>
#include <functional>
#include <vector>

class Connection;
class WorkStop;

namespace backup {

struct BackupSource {
    enum Kind { SqliteFile, ServerDatabase };
    Kind kind = SqliteFile;
    QString source;   // the file's path, or the database's name on the server
    QString fileName; // the name its copy bears after the date
};

// The main database first (the data file), then the year databases that
// tbYear names besides it, then the local files of the data folder (Master.db,
// Royalty.db, Main.db, SMS.db, OrvexConfig.ini) that are there. Each database
// once; a year database that no longer exists is left out. Nothing, with
// *error telling why, when the years or the server's databases could not be
// read (error empty otherwise).
std::vector<BackupSource> BackupSources(Connection& main, QString* error);

// The file begins as an SQLite database does (an empty file counts too).
bool IsSqliteFile(const QString& path);

// Fraction of one source's work done, 0..1000.
using StepProgress = std::function<void(int permille)>;

// Why a copy failed: the source's name and the reason, and whether the disk
// the copy was written to had no room left.
struct CopyError {
    QString text;
    bool diskFull = false;
};

// Writes the source's copy to target, which must not exist yet. The copy of
// a hand-over file has its waiting passwords emptied (schema::handedSecrets).
// False with the reason on failure (a partly written target is removed);
// a stop asked of the long work the copy runs in ends it so. What the copy
// of a server database leaves out is told in `leftOut` (ServerDump.h).
bool CopySource(const BackupSource& s, const QString& target, const StepProgress& progress, CopyError* error,
                WorkStop* stop = nullptr, QString* leftOut = nullptr);

// The SQLite file's consistent copy through a connection of its own.
bool CopySqliteDatabase(const QString& source, const QString& target, CopyError* error,
                        const StepProgress& progress = {}, WorkStop* stop = nullptr);

} // namespace backup
