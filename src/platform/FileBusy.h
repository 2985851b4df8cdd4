#pragma once
// An SQLite data file another writer holds. Stations (and the program's own
// long work, on threads of its own) take the file's write lock in turn, one
// save at a time; a save that finds it held waits for its turn. What the
// clerk is told of such a wait, in the program's words: who holds the file,
// where the program knows it (its own long work, named by its window:
// Connection::setWriterName), else another station or another copy of the
// program; and the next step when the save does not go through.
#include <QString>
#include <QStringList>

namespace platform {

// A connection of this program took a file's write lock for the work of
// that name, and let it go again.
void fileWriteBegins(const QString& file, const void* connection, const QString& work);
void fileWriteEnds(const void* connection);

// A connection of this program holds the file's write lock for its work.
bool heldByThisProgram(const QString& file);

// A connection of this program opened a file (named by its work, as
// above, or not), and closed it again.
void fileOpened(const QString& file, const void* connection, const QString& work);
void fileUserNamed(const void* connection, const QString& work);
void fileClosed(const void* connection);
// Who of this program has the file open, in the clerk's words ("the
// window "Bill Generation" of this program", "a window of this program"),
// "" when none.
QString fileUsersHere(const QString& file);

// Who holds the file, in the clerk's words: "the window "Bill Generation"
// of this program", else "another station or another copy of Quarry Office".
QString fileHolder(const QString& file);
// The works of these windows of this program, in the same words.
QString worksOf(const QStringList& windows);

// The save was refused: the file stayed busy for longer than a save waits
// for it on its own.
QString fileBusyMessage(const QString& holder);
// The clerk pressed Stop while the save waited for the file.
QString fileWaitStoppedMessage(const QString& holder);

} // namespace platform
