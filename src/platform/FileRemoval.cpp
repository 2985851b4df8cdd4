#include "FileRemoval.h"

#include "FileBusy.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace platform {

namespace {

// The file's journals, as SQLite names them beside it.
const char* const kJournals[] = {"-wal", "-shm", "-journal"};

bool busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// The file held alone: its exclusive lock taken (a file in write-ahead mode
// takes it at its first read in exclusive locking mode, the older mode as
// the transaction begins) and kept until the connection closes. Nothing
// is waited for: a connection holds the file for as long as it is open.
int holdAlone(sqlite3* h)
{
    // Closed without writing the journal's pages into the file it removed.
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int rc = sqlite3_exec(h, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return rc;
}

} // namespace

FileRemoval removeDataFile(const QString& path, QString* holder, QString* error)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = holdAlone(h);
    if (rc != SQLITE_OK) {
        const bool inUse = busy(rc) || busy(sqlite3_extended_errcode(h));
        if (inUse) {
            *holder = fileUsersHere(file);
            if (holder->isEmpty())
                *holder = fileHolder(file); // another station or another copy of the program
        } else {
            *error = QString::fromUtf8(h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
        }
        sqlite3_close(h);
        return inUse ? FileRemoval::InUse : FileRemoval::Failed;
    }
    // Held alone: the name goes first (should that fail, nothing is lost),
    // then what a connection that opened it meanwhile would find is emptied,
    // then its journals go.
    FileRemoval done = FileRemoval::Removed;
    QFile named(file);
    if (!named.remove()) {
        *error = named.errorString();
        done = FileRemoval::Failed;
    } else {
        sqlite3_file* f = nullptr;
        if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods)
            f->pMethods->xTruncate(f, 0);
        for (const char* journal : kJournals)
            QFile::remove(file + QLatin1String(journal));
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return done;
}

} // namespace platform
