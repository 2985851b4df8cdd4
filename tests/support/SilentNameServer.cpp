/*
 * Makes host name lookups in the test program hang on demand. enter() binds a UDP socket, writes a
 * resolv.conf naming its address and an extended copy of the hosts file, and bind-mounts both over
 * the ones in /etc. After that know() rewrites the hosts copy and asked() watches the socket for
 * questions. All of them share the one static Names object, whose destructor takes the mounts and
 * files away when the program ends.
 */
#include "SilentNameServer.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qotest {

namespace {

struct Names {
    bool ok = false;
    QString why = QStringLiteral("not made (SilentNameServer::enter was not called first)");
    QByteArray folder;
    QByteArray hosts; // the machine's hosts file, as it was
    QStringList known;
    int socket = -1;

    ~Names()
    {
        if (ok) {
            // (in the program's own namespace: the machine's files never changed)
            ::umount2("/etc/resolv.conf", MNT_DETACH);
            ::umount2("/etc/hosts", MNT_DETACH);
        }
        // Still empty when enter() never ran or stopped before mkdtemp, and then there is nothing
        // to delete.
        if (folder.isEmpty())
            return;
        // rmdir takes only an empty folder, so both files go first.
        QFile::remove(QString::fromLocal8Bit(folder + "/resolv.conf"));
        QFile::remove(QString::fromLocal8Bit(folder + "/hosts"));
        ::rmdir(folder.constData());
    }
};

Names& names()
{
    static Names n;
    return n;
}

QString failed(const char* what)
{
    // Reads errno, so it has to be called before anything else can change it after the failure.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeFile(const QByteArray& path, const QByteArray& text)
{
    // Written over in place: the file mounted over the machine's stays the same file.
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

bool writeHosts()
{
    Names& n = names();
    // Each rewrite starts from the saved original, which is how a name that know() takes back
    // disappears.
    QByteArray text = n.hosts;
    // Without this, a last line lacking its newline would run into the first added name.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    for (const QString& name : n.known)
        text += "127.0.0.1 " + name.toLocal8Bit() + '\n';
    return writeFile(n.folder + "/hosts", text);
}

// A UDP socket on port 53 of a loopback address no one else holds.
int silentSocket(QByteArray* address)
{
    for (int last = 1; last < 255; ++last) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(53);
        const QByteArray text = "127.53.0." + QByteArray::number(last);
        ::inet_pton(AF_INET, text.constData(), &a.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            *address = text;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

} // namespace

void SilentNameServer::enter()
{
    Names& n = names();
    if (n.ok)
        return;
    if (::geteuid() != 0) {
        n.why = QStringLiteral("a name server of the test's own needs root (a mount namespace, port 53)");
        return;
    }
    QFile machineHosts(QStringLiteral("/etc/hosts"));
    if (machineHosts.open(QIODevice::ReadOnly))
        n.hosts = machineHosts.readAll();
    QByteArray address;
    n.socket = silentSocket(&address);
    if (n.socket < 0) {
        n.why = failed("no loopback address with a free port 53");
        return;
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/qo-names-XXXXXX";
    if (!::mkdtemp(folder)) {
        n.why = failed("mkdtemp");
        return;
    }
    n.folder = folder;
    // One attempt of 30 seconds makes a lookup wait a single timeout, with no second try. Names
    // given to know() before enter() are already in the list and go into this first hosts file.
    if (!writeFile(n.folder + "/resolv.conf", "nameserver " + address + "\noptions timeout:30 attempts:1\n")
        || !writeHosts()) {
        n.why = QStringLiteral("the resolver's files could not be written in %1").arg(QString::fromLocal8Bit(folder));
        return;
    }
    // The program's own mounts, none of them passed back to the machine's.
    if (::unshare(CLONE_NEWNS) != 0) {
        n.why = failed("unshare");
        return;
    }
    // A new namespace starts with the sharing of the mounts it was copied from. Without marking
    // them all private first, the two bind mounts below could spread back to the machine.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        n.why = failed("mount --make-rprivate /");
        return;
    }
    if (::mount(QByteArray(n.folder + "/resolv.conf").constData(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0
        || ::mount(QByteArray(n.folder + "/hosts").constData(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0) {
        n.why = failed("mount --bind over /etc/resolv.conf and /etc/hosts");
        return;
    }
    // Set only once both mounts hold, since the destructor unmounts and know() rewrites the file
    // on the strength of it.
    n.ok = true;
    n.why.clear();
}

bool SilentNameServer::available() { return names().ok; }

QString SilentNameServer::whyNot() { return names().why; }

void SilentNameServer::know(const QString& name, bool known)
{
    Names& n = names();
    // Removing the name first keeps it from being listed twice when it is made known again.
    n.known.removeAll(name);
    if (known)
        n.known.append(name);
    // Until the mounts are made the name is only remembered, and enter() writes it out.
    if (n.ok)
        writeHosts();
}

bool SilentNameServer::asked(int withinMs)
{
    const int fd = names().socket;
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    // Zero means the time ran out and a negative value an error; both count as not asked.
    if (::poll(&p, 1, withinMs) <= 0)
        return false;
    // The questions of one lookup (one for each kind of address) come
    // together: all taken as one.
    char packet[512];
    // The inner loop empties the queue and ends when recv finds nothing. The second round takes
    // what came during the first pause: an IPv6 question 10 ms after the IPv4 one is still part of
    // the same lookup.
    for (int round = 0; round < 2; ++round) {
        while (::recv(fd, packet, sizeof packet, 0) >= 0) {
        }
        ::usleep(50000);
    }
    return true;
}

} // namespace qotest
