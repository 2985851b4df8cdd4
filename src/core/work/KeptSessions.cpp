#include "KeptSessions.h"

#include "platform/WorkStop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace work {

namespace {
constexpr std::size_t kKeptSets = 2;
constexpr qint64 kKeptForMs = 120000;
std::atomic<qint64> g_keptForMs{kKeptForMs};

// The program's advisory locks of a kept session (two keys: the program's
// class and the lock's own number): the mark it holds while kept, and the
// gate a work passes as it takes it.
constexpr int kLockClass = 0x514f; // the program's own
constexpr int kKeptMark = 1;
constexpr int kGate = 2;

QMutex g_keptLock;
std::vector<std::unique_ptr<WorkConnections>> g_kept;
bool g_keepNoMore = false; // the program ends: nothing is kept from now on
bool g_endRegistered = false;

qint64 steadyMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

bool sameParams(const ConnectionParams& a, const ConnectionParams& b)
{
    return a.driver == b.driver && a.database == b.database && a.host == b.host && a.port == b.port
           && a.login == b.login && a.password == b.password && a.readOnly == b.readOnly;
}

bool sameValues(const WorkConnections& set, const ConnectionParams& year, const ConnectionParams& main,
                bool oneDatabase, const QString& settings)
{
    return set.oneDatabase == oneDatabase && set.settings == settings && sameParams(set.year, year)
           && (oneDatabase || sameParams(set.main, main));
}

// The set's connections, one when the two databases are one.
std::vector<Connection*> connectionsOf(const WorkConnections& set)
{
    if (set.oneDatabase)
        return {set.yearCn.get()};
    return {set.yearCn.get(), set.mainCn.get()};
}

// A kept set closed on the calling thread. A kept session holds no
// statement to free: it ends without waiting for the server.
void closeKept(std::unique_ptr<WorkConnections> set)
{
    for (Connection* c : {set->yearCn.get(), set->mainCn.get()}) {
        c->takeToThisThread();
        c->close();
    }
}

// The sets kept too long, taken out of the kept ones.
std::vector<std::unique_ptr<WorkConnections>> takeStale()
{
    std::vector<std::unique_ptr<WorkConnections>> stale;
    const qint64 now = steadyMs();
    const qint64 keptFor = g_keptForMs.load();
    for (auto it = g_kept.begin(); it != g_kept.end();) {
        if (now - (*it)->keptAtMs >= keptFor) {
            stale.push_back(std::move(*it));
            it = g_kept.erase(it);
        } else {
            ++it;
        }
    }
    return stale;
}

// ---- the kept sets' clock, on the application's thread -----------------

QPointer<QTimer> g_clock;

void closeStale();

// The clock set for the first kept set's end (stopped while none is kept).
void setClock()
{
    qint64 due = -1;
    {
        const QMutexLocker lock(&g_keptLock);
        const qint64 now = steadyMs();
        for (const auto& set : g_kept) {
            const qint64 left = std::max<qint64>(0, set->keptAtMs + g_keptForMs.load() - now);
            due = due < 0 ? left : std::min(due, left);
        }
    }
    if (!g_clock) {
        g_clock = new QTimer(QCoreApplication::instance());
        g_clock->setSingleShot(true);
        QObject::connect(g_clock, &QTimer::timeout, g_clock, [] { closeStale(); });
    }
    if (due < 0)
        g_clock->stop();
    else
        g_clock->start(int(std::min<qint64>(due + 1, kKeptForMs)));
}

void closeStale()
{
    std::vector<std::unique_ptr<WorkConnections>> stale;
    {
        const QMutexLocker lock(&g_keptLock);
        stale = takeStale();
    }
    for (auto& set : stale)
        closeKept(std::move(set));
    setClock();
}

// From any thread: the clock set again on the application's thread (none
// without an application: the sets kept too long then end when another
// work begins or ends).
void setClockSoon()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { setClock(); }, Qt::QueuedConnection);
}

// ---- the kept mark ------------------------------------------------------

// The session marked as kept; false when the server refused. The statement
// is not kept: a kept session holds none.
bool mark(Connection& c)
{
    bool ok = false;
    QSqlQuery q = c.query(QStringLiteral("SELECT pg_try_advisory_lock_shared(?, ?)"), {kLockClass, kKeptMark}, &ok);
    return ok && q.next() && q.value(0).toBool();
}

// The gate passed and the session's mark let go: the session is a working
// one. False while a removal of the database holds the gate (or the session
// has ended).
bool unmark(Connection& c)
{
    // The gate is let go in the same statement: it is held only while the
    // mark goes. Both are let go whatever the first answers.
    return c.scalar(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock_shared(?, ?) THEN "
                                   "pg_advisory_unlock_shared(?, ?)::int + pg_advisory_unlock_shared(?, ?)::int END"),
                    {kLockClass, kGate, kLockClass, kKeptMark, kLockClass, kGate})
               .toInt()
           == 2;
}

} // namespace

std::unique_ptr<WorkConnections> takeKept(const ConnectionParams& year, const ConnectionParams& main, bool oneDatabase,
                                          const QString& settings, WorkStop& stop)
{
    std::unique_ptr<WorkConnections> found;
    std::vector<std::unique_ptr<WorkConnections>> stale;
    {
        const QMutexLocker lock(&g_keptLock);
        stale = takeStale();
        for (auto it = g_kept.rbegin(); it != g_kept.rend(); ++it) {
            if (sameValues(**it, year, main, oneDatabase, settings)) {
                found = std::move(*it);
                g_kept.erase(std::next(it).base());
                break;
            }
        }
    }
    for (auto& set : stale)
        closeKept(std::move(set));
    if (!found)
        return nullptr;
    // The work's stop knows the sessions before their first statement: a
    // server process that goes silent while its mark goes holds the work
    // no longer than any other statement of it.
    for (Connection* c : {found->yearCn.get(), found->mainCn.get()}) {
        c->takeToThisThread();
        c->setWorkStop(&stop);
    }
    bool sound = true;
    for (Connection* c : connectionsOf(*found))
        sound = sound && c->soundWhileIdle() && unmark(*c);
    if (sound)
        return found;
    // The server ended the session meanwhile, a removal of its database
    // holds the gate, or the work was stopped.
    closeKept(std::move(found));
    return nullptr;
}

void keepOrClose(std::unique_ptr<WorkConnections> set, WorkStop& stop, bool failed)
{
    bool keep = !failed && !stop.asked() && set->year.driver == QLatin1String("QPSQL");
    for (Connection* c : connectionsOf(*set)) {
        c->setStatementObserver({});
        // The statements it kept (a read not stepped to its end among them)
        // and what the work left in the session (its settings, locks,
        // cursors, tables of its own) go: the next work finds the session as
        // a new one. (A work that opened its connection again elsewhere
        // keeps nothing.) The work's stop still reaches the session
        // meanwhile.
        keep = keep && c->errorText().isEmpty() && c->isOpen()
               && sameParams(c->params(), c == set->yearCn.get() ? set->year : set->main)
               && c->sessionSettings() == set->settings;
        if (keep)
            c->letKeptStatementsGo();
        keep = keep && c->resetSession() && mark(*c) && c->soundWhileIdle();
    }
    if (keep) {
        for (Connection* c : {set->yearCn.get(), set->mainCn.get()})
            c->setWorkStop(nullptr);
        // A stop asked meanwhile may have sent a cancel request on its way:
        // the sessions are not kept (it would stop the next work's
        // statement). Asked from now on, it reaches them no more.
        keep = !stop.asked();
    }
    if (!keep) {
        // Closed while the work's stop still reaches them: a server process
        // that does not answer as their statements are let go holds the
        // work no longer than any statement of it.
        for (Connection* c : {set->yearCn.get(), set->mainCn.get()}) {
            c->close();
            c->setWorkStop(nullptr);
        }
        return;
    }
    set->yearCn->leaveThread();
    set->mainCn->leaveThread();
    set->keptAtMs = steadyMs();
    std::vector<std::unique_ptr<WorkConnections>> closing;
    {
        const QMutexLocker lock(&g_keptLock);
        closing = takeStale();
        if (g_keepNoMore) {
            closing.push_back(std::move(set));
        } else {
            g_kept.push_back(std::move(set));
            while (g_kept.size() > kKeptSets) {
                closing.push_back(std::move(g_kept.front()));
                g_kept.erase(g_kept.begin());
            }
        }
    }
    for (auto& old : closing)
        closeKept(std::move(old));
    setClockSoon();
}

void closeAllKept(bool forGood)
{
    std::vector<std::unique_ptr<WorkConnections>> all;
    {
        const QMutexLocker lock(&g_keptLock);
        g_keepNoMore = g_keepNoMore || forGood;
        all.swap(g_kept);
    }
    for (auto& set : all)
        closeKept(std::move(set));
}

void closeKeptAtTheEnd()
{
    if (g_endRegistered)
        return;
    g_endRegistered = true;
    qAddPostRoutine([] { closeAllKept(true); });
}

bool endKeptSessionsOn(Connection& there)
{
    // The gate held alone (a work passes it in a moment; one that waits
    // for the server longer than that holds the removal no longer than the
    // bound), then the marked sessions of this database and this login
    // ended; the gate goes with `there`'s session.
    if (!there.exec(QStringLiteral("SELECT set_config('lock_timeout', '2s', false)"))
        || !there.exec(QStringLiteral("SELECT pg_advisory_lock(?, ?)"), {kLockClass, kGate}))
        return false;
    return there.exec(
        QStringLiteral("SELECT COUNT(pg_terminate_backend(l.pid)) FROM pg_locks l "
                       "JOIN pg_stat_activity a ON a.pid = l.pid "
                       "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 "
                       "AND l.classid::bigint = ? AND l.objid::bigint = ? "
                       "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                       "AND a.usename = current_user AND l.pid <> pg_backend_pid()"),
        {kLockClass, kKeptMark});
}

void keepSetsFor(qint64 ms)
{
    g_keptForMs = ms > 0 ? ms : kKeptForMs;
    setClockSoon();
}

} // namespace work
