#include "SmallDisk.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace qotest {

namespace {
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
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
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
    std::vector<char*> args{const_cast<char*>("unshare"), const_cast<char*>("--user"),
                            const_cast<char*>("--map-root-user"), const_cast<char*>("--mount"),
                            const_cast<char*>("--")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("unshare", args.data());
}

} // namespace qotest
