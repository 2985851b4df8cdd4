/*
 * Builds a throwaway PostgreSQL cluster for one test and points the QO_PG_* variables at it. The
 * constructor saves the old variables, finds the programs, a port and a folder, then runs initdb
 * and start(), and overwrites the variables only once the server is up. Every server command goes
 * through run(), which leaves the reason of a failure in m_error, while m_running tells start()
 * and stop() whether there is work to do. The destructor stops the server and restores the
 * variables before m_dir goes.
 */
#include "OwnServer.h"

#include "ChildProgram.h"
#include "OtherUser.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qotest {

namespace {

// The index ties each name to its saved value in m_env: 0 is the host, 1 the port, 2 the user.
const char* const kEnvNames[3] = {"QO_PG_HOST", "QO_PG_PORT", "QO_PG_USER"};

// The newest PostgreSQL installed, as ./test.sh takes it.
QString serverBinaries()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as plain text, "9" would come after "16"; by number 16 is last, so the walk from
    // the end meets it first.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    // A version folder without pg_ctl is passed over for the next older one.
    for (auto v = versions.crbegin(); v != versions.crend(); ++v)
        if (QFileInfo::exists(root.filePath(*v + QStringLiteral("/bin/pg_ctl"))))
            return root.filePath(*v + QStringLiteral("/bin"));
    return {};
}

// A port of 127.0.0.1 no one listens on at the moment.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    // The braces leave sin_port at 0, so bind lets the system choose a port and getsockname reads
    // back which. A failed step gives 0, which the constructor takes as no port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// The cluster's folder: one the postgres user can reach when the server
// runs as that user, wherever the system's temporary folder is set.
QString folderTemplate()
{
    QString base = QDir::tempPath();
    if (::geteuid() == 0) {
        const QString reached = tempFolderFor("postgres");
        if (!reached.isEmpty())
            base = reached;
    }
    return QDir(base).filePath(QStringLiteral("qo-pg-XXXXXX"));
}

} // namespace

bool OwnServer::available() { return !serverBinaries().isEmpty(); }

OwnServer::OwnServer(const QString& hostLogin) : m_dir(folderTemplate())
{
    // A null array marks a variable that was not set, so that the destructor unsets it instead of
    // leaving it empty.
    for (int i = 0; i < 3; ++i)
        m_env[i] = qEnvironmentVariableIsSet(kEnvNames[i]) ? qgetenv(kEnvNames[i]) : QByteArray();
    m_bin = serverBinaries();
    m_port = freePort();
    if (m_bin.isEmpty() || m_port == 0 || !m_dir.isValid()) {
        m_error = QStringLiteral("no PostgreSQL binaries, free port or temporary folder");
        return;
    }
    // The server refuses to run as root: the folder is the postgres user's then.
    if (::geteuid() == 0) {
        // initdb runs as postgres and could not write into a folder that still belongs to root.
        const passwd* pg = ::getpwnam("postgres");
        if (!pg || ::chown(QFile::encodeName(m_dir.path()).constData(), pg->pw_uid, pg->pw_gid) != 0) {
            m_error = QStringLiteral("the folder cannot be given to the postgres user");
            return;
        }
    }
    if (!run({m_bin + QStringLiteral("/initdb"), QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
              QStringLiteral("-U"), QStringLiteral("qotest"), QStringLiteral("--auth-local=trust"),
              QStringLiteral("--auth-host=") + hostLogin, QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("-N")})
        || !start())
        return;
    qputenv(kEnvNames[0], "127.0.0.1");
    qputenv(kEnvNames[1], QByteArray::number(m_port));
    qputenv(kEnvNames[2], "qotest");
    m_ok = true;
}

OwnServer::~OwnServer()
{
    // The server must end while its folder still exists: m_dir is destroyed after this body.
    stop();
    for (int i = 0; i < 3; ++i) {
        if (m_env[i].isNull())
            qunsetenv(kEnvNames[i]);
        else
            qputenv(kEnvNames[i], m_env[i]);
    }
}

bool OwnServer::start()
{
    if (m_running)
        return true;
    // With -w pg_ctl waits until the server is ready, so a caller can connect as soon as this
    // returns true.
    m_running = run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                     QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"),
                     QStringLiteral("-o"),
                     QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=50")
                         .arg(m_port)
                         .arg(m_dir.path()),
                     QStringLiteral("start")});
    return m_running;
}

bool OwnServer::stop()
{
    if (!m_running)
        return true;
    // A failed stop leaves m_running true, so a later call, or the destructor, tries again.
    m_running = !run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"),
                      m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("immediate"),
                      QStringLiteral("-w"), QStringLiteral("stop")});
    return !m_running;
}

bool OwnServer::run(const QStringList& command)
{
    QStringList args = command;
    QString program = args.takeFirst();
    if (::geteuid() == 0) {
        // The "--" keeps runuser from reading the program's own options as its own.
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args;
        program = QStringLiteral("runuser");
    }
    ChildOptions options(180000);
    options.workingDir = m_dir.path();
    const ChildRun run = runChild(program, args, options);
    if (run.ok())
        return true;
    // The message names the command asked for, not runuser.
    m_error = QStringLiteral("%1 failed: %2")
                  .arg(command.first(), run.started ? QString::fromLocal8Bit(run.errors) : run.why);
    return false;
}

} // namespace qotest
