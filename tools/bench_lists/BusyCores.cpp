/*
 * Holds this process to two of its processors, loads them with forked children that spin, and can
 * move a local PostgreSQL server there too. The constructor picks the pair and fills m_two, the
 * mask that the children and holdServer use as well. holdServer does nothing without m_ok, so the
 * pair and the children must stand first. The destructor ends the children, then gives the saved
 * masks back to the server's processes and to the program's threads.
 */
#include "BusyCores.h"

#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

// Every thread of this process on those processors.
void holdThreads(const cpu_set_t& set)
{
    // sched_setaffinity acts on one thread, so each id under /proc/self/task is set; a thread
    // started later inherits its creator's mask.
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : tasks)
        sched_setaffinity(pid_t(t.toInt()), sizeof set, &set);
}

// The parent of a process, -1 when it is not known.
pid_t parentOf(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // "pid (name) state ppid ...": the name may hold spaces.
    const qsizetype close = stat.lastIndexOf(')');
    // Past ") " the state is at 0 and the parent at 1: "12 (a b) S 7 ..." gives "S", "7", so the
    // parent is 7.
    const QList<QByteArray> rest = stat.mid(close + 2).split(' ');
    return rest.size() > 1 ? pid_t(rest.at(1).toInt()) : -1;
}

} // namespace

BusyCores::BusyCores(int busy)
{
    CPU_ZERO(&m_two);
    if (sched_getaffinity(0, sizeof m_before, &m_before) != 0)
        return;
    // Counts down and prepends: of processors 0 to 3 it takes 2 and 3, in rising order.
    for (int c = CPU_SETSIZE - 1; c >= 0 && m_chosen.size() < 2; --c)
        if (CPU_ISSET(c, &m_before))
            m_chosen.prepend(c);
    if (m_chosen.size() < 2)
        return;
    for (int c : m_chosen)
        CPU_SET(c, &m_two);
    holdThreads(m_two);
    for (int i = 0; i < busy; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            sched_setaffinity(0, sizeof m_two, &m_two);
            std::atomic<unsigned long> spins{0};
            for (;;)
                spins.fetch_add(1, std::memory_order_relaxed);
        }
        if (child > 0)
            m_spinners << child;
    }
    // A failed fork leaves the count short and ok() false; the destructor still ends the children
    // that did start.
    m_ok = m_spinners.size() == busy;
}

BusyCores::~BusyCores()
{
    for (pid_t p : std::as_const(m_spinners)) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
    }
    for (const auto& [pid, before] : std::as_const(m_moved))
        sched_setaffinity(pid, sizeof before, &before);
    if (!m_chosen.isEmpty())
        holdThreads(m_before);
}

QString BusyCores::cores() const
{
    QStringList names;
    for (int c : m_chosen)
        names << QString::number(c);
    return names.join(QLatin1Char(','));
}

bool BusyCores::holdServer(Connection& cn)
{
    if (!m_ok || !cn.dialect().isPg())
        return false;
    const pid_t backend = pid_t(cn.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
    const pid_t server = backend > 0 ? parentOf(backend) : -1;
    if (server <= 1)
        return false;
    // The server's first process (which starts the others) and every process
    // it started so far.
    QList<pid_t> processes{server};
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(e.toInt(&number));
        if (number && parentOf(pid) == server)
            processes << pid;
    }
    bool moved = false;
    for (pid_t pid : std::as_const(processes)) {
        cpu_set_t before;
        if (sched_getaffinity(pid, sizeof before, &before) != 0 || sched_setaffinity(pid, sizeof m_two, &m_two) != 0)
            continue;
        m_moved.append({pid, before});
        moved = moved || pid == server;
    }
    // Processes forked later inherit the first process's mask, so the answer hangs on that one,
    // even if others were skipped.
    return moved;
}

} // namespace bench
