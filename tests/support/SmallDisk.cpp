/*
 * Gives a test a tmpfs of limited size on a temporary folder, which it can fill, free, or turn
 * read-only. holdDataFolder() goes further and moves the program's data files and home onto it,
 * while lockFile() works on a file anywhere and needs no mount. runAsRoot() belongs before all of
 * these, as it settles the namespace and the rights under which the mounts are made.
 */
#include "SmallDisk.h"

#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace qotest {

namespace {
// Set in the environment of the restarted program, where runAsRoot() then returns at once because
// the namespaces are already made.
const char* const kAgain = "QO_SMALLDISK_NAMESPACE";
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData())
                == 0;
    if (!m_mounted)
        m_error = QStringLiteral("cannot mount a small file system: ") + QString::fromLocal8Bit(std::strerror(errno));
}

SmallDisk::~SmallDisk()
{
    spare();
    // Unmounted here, before m_dir's own destructor removes the folder. MNT_DETACH takes the mount
    // away even while a file on it is open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallDisk::setReadOnly(bool readOnly)
{
    const QByteArray where = QFile::encodeName(m_dir.path());
    // A remount sets the flags anew, so nosuid and nodev are repeated to keep them, and leaving
    // out MS_RDONLY makes the disk writable. The kernel refuses the read-only turn while a file
    // there is open for writing.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return m_mounted && ::mount(nullptr, where.constData(), nullptr, flags, nullptr) == 0;
}

namespace {
QString fillerOf(const QString& disk) { return disk + QStringLiteral("/filler"); }
} // namespace

bool SmallDisk::fill()
{
    QFile f(fillerOf(m_dir.path()));
    // Unbuffered, so that each write's result is the disk's own answer. Append lets a second
    // fill() add to the filler instead of starting it over.
    if (!m_mounted || !f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // Big pieces first, then smaller ones down to a byte: no room left.
    const QByteArray zeros(1 << 20, '\0');
    // Each size is repeated until a write falls short, then halved: 1 MiB, 512 KiB and so on to 1
    // byte, after which 1 / 2 gives 0 and ends the loop.
    for (qint64 piece = zeros.size(); piece > 0; piece /= 2)
        while (f.write(zeros.constData(), piece) == piece) {
        }
    f.close();
    return true;
}

void SmallDisk::spare() { QFile::remove(fillerOf(m_dir.path())); }

bool SmallDisk::holdDataFolder()
{
    if (!m_mounted)
        return false;
    // Closed so that Master.db is not copied while this connection has it open. If a copy fails,
    // the connection stays closed and the home is unchanged.
    CnLocal().close();
    for (const QString& name : {QStringLiteral("Master.db"), QStringLiteral("Registry.ini")}) {
        const QString from = AppEnv::path(name);
        // A file missing from the old home is passed over. QFile::copy does not overwrite, so a
        // name already on the disk makes this fail.
        if (QFileInfo::exists(from) && !QFile::copy(from, QDir(m_dir.path()).filePath(name)))
            return false;
    }
    AppEnv::setHome(m_dir.path());
    return OpenLocal();
}

bool SmallDisk::lockFile(const QString& file, bool locked, QString* error)
{
    // Read-only is enough for the flag calls, and a file already immutable could not be opened for
    // writing.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The flags are read first and only this bit is changed, so the file's others survive:
        // 0x80000 becomes 0x80010 when locked.
        flags = locked ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // The reason is taken before close(), which may change errno.
    if (!ok && error)
        *error = QStringLiteral("cannot set the immutable flag of %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno)));
    if (fd >= 0)
        ::close(fd);
    return ok;
}

void SmallDisk::runAsRoot(int argc, char** argv)
{
    if (std::getenv(kAgain))
        return;
    if (::geteuid() == 0) {
        // Root mounts in a mount namespace of the program's own too, so that
        // a test that dies leaves no disk mounted on the machine. (Before any
        // thread starts; where that is refused, the disks are the machine's.)
        if (::unshare(CLONE_NEWNS) == 0)
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        return;
    }
    // Where user namespaces are not allowed the program runs on as it is.
    if (std::system("unshare --user --map-root-user --mount true >/dev/null 2>&1") != 0)
        return;
    ::setenv(kAgain, "1", 1);
    // The lone "--" ends unshare's own options, so a test argument such as -v reaches the program
    // and is not read by unshare.
    std::vector<char*> args{const_cast<char*>("unshare"), const_cast<char*>("--user"),
                            const_cast<char*>("--map-root-user"), const_cast<char*>("--mount"),
                            const_cast<char*>("--")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("unshare", args.data());
}

} // namespace qotest
