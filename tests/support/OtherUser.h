#pragma once
// What a test runs as another user of the computer (the clerk's side of a
// test as "nobody", a PostgreSQL cluster as "postgres") put where that user
// can reach it, wherever the checkout and the build lie: a checkout in a
// private home folder or in a folder of mktemp -d is its owner's alone.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace qotest {

// Whether the user can reach the path by its permissions: search on every
// folder above it, and on the path itself the rights asked (any of "rwx").
// The owner's, the group's or the others' bits count, as the user is the
// owner, in the group or neither. A path not there is not reached. why
// names the first folder or file that stops the user.
bool userReaches(const QByteArray& user, const QString& path, const char* rights = "r", QString* why = nullptr);

// A folder for temporary folders the user can reach: the system's
// temporary folder (TMPDIR) when it can, else /tmp, else /var/tmp. Empty
// when the user can reach none of them.
QString tempFolderFor(const QByteArray& user);

// This test program run again as the user, from a copy the user can reach.
struct AsUserRun {
    bool ran = false; // started and ended by itself
    QString cannot;   // why it could not be run there (the test skips with it); empty when it could
    int exitCode = -1;
    QByteArray output; // what it wrote, standard error included
};

// Copies the test program into folder/bin (and a shared library it has
// loaded that the user cannot reach into folder/lib, found through
// LD_LIBRARY_PATH), then runs the copy there as the user through runuser,
// with the environment given, and waits up to the time given. The folder
// must be one the user can reach (under tempFolderFor). Run as root only.
AsUserRun runThisProgramAs(const QByteArray& user, const QString& folder, const QProcessEnvironment& env, int waitMs);

} // namespace qotest
