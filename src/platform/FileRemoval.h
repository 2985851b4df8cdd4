#pragma once
// An SQLite data file removed for good (a year's own file, as Remove Year
// removes it), only while no connection has it open: one of this program
// (another window's, a long work's) or of another copy of the program on
// the files. The file is held alone (SQLite's exclusive lock) through its
// removal, so none opens it meanwhile: a connection that opened it just
// before finds it emptied, never a file whose saves are lost.
//
// A connection holds the file from its first read to its end (the
// program's connections read it as they open), so an open one is always
// found. Another program that keeps the file without reading it, in the
// older journal mode, holds no lock between its reads and cannot be.
#include <QString>

namespace platform {

enum class FileRemoval {
    Removed, // the file and every journal beside it (-wal, -shm, -journal)
    InUse,   // nothing removed: a connection has it open
    Failed,  // nothing removed: the file could not be opened or removed
};

// `holder`: who has it open, in the clerk's words (FileBusy), for InUse;
// `error` for Failed.
FileRemoval removeDataFile(const QString& path, QString* holder, QString* error);

} // namespace platform
