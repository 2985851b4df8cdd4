#pragma once
// A disk of a test's own that fills up: a small tmpfs mounted on a
// temporary folder, unmounted again at the end. Mounting needs root; a test
// program that uses it calls SmallDisk::runAsRoot first in its main, which
// starts the program again in a user and mount namespace of its own, where
// its user is root and its mounts are its own, when it is not root already
// (root's program takes a mount namespace of its own in place).
#include <QString>
#include <QTemporaryDir>

namespace qotest {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return m_mounted; }
    // Why there is no disk (for QSKIP).
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }

    // The disk mounted read-only (true), or for writing again.
    bool setReadOnly(bool readOnly);
    // What is left of the disk taken by a file of its own, so that the
    // next write finds it full; spare() removes that file again.
    bool fill();
    void spare();

    // The data folder moved onto this disk: its Master.db and Registry.ini
    // copied here, AppEnv's home made this folder and CnLocal opened again
    // on the copy (a year's SQLite file stays open where it was).
    bool holdDataFolder();

    // A file nobody may write, root included (the file system's immutable
    // flag, which needs root's own right to set), or writable again. False
    // with the reason where the flag cannot be set.
    static bool lockFile(const QString& file, bool locked, QString* error = nullptr);

    // In main, before anything else: for a user other than root, the
    // program again under unshare (its arguments kept); returns only where
    // that cannot be done, and the disks then cannot be made.
    static void runAsRoot(int argc, char** argv);

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

} // namespace qotest
