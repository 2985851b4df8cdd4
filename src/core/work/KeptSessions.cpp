#include "KeptSessions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace work {

namespace {
constexpr std::size_t kKeptSets = 2;
constexpr qint64 kKeptForMs = 120000;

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
                bool oneDatabase)
{
    return set.oneDatabase == oneDatabase && sameParams(set.year, year) && (oneDatabase || sameParams(set.main, main));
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
    for (auto it = g_kept.begin(); it != g_kept.end();) {
        if (now - (*it)->keptAtMs > kKeptForMs) {
            stale.push_back(std::move(*it));
            it = g_kept.erase(it);
        } else {
            ++it;
        }
    }
    return stale;
}

} // namespace

std::unique_ptr<WorkConnections> takeKept(const ConnectionParams& year, const ConnectionParams& main, bool oneDatabase)
{
    std::unique_ptr<WorkConnections> found;
    std::vector<std::unique_ptr<WorkConnections>> stale;
    {
        const QMutexLocker lock(&g_keptLock);
        stale = takeStale();
        for (auto it = g_kept.rbegin(); it != g_kept.rend(); ++it) {
            if (sameValues(**it, year, main, oneDatabase)) {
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
    found->yearCn->takeToThisThread();
    found->mainCn->takeToThisThread();
    if (found->yearCn->soundWhileIdle() && (oneDatabase || found->mainCn->soundWhileIdle()))
        return found;
    closeKept(std::move(found)); // the server ended the session meanwhile
    return nullptr;
}

void keepOrClose(std::unique_ptr<WorkConnections> set, bool cancelled)
{
    bool keep = !cancelled && set->year.driver == QLatin1String("QPSQL");
    for (Connection* c : {set->yearCn.get(), set->mainCn.get()}) {
        if (c == set->mainCn.get() && set->oneDatabase)
            continue;
        c->setStatementObserver({});
        c->setWorkStop(nullptr);
        // The statements it kept (a read not stepped to its end among them)
        // and what the work left in the session (a table of its own) go.
        // (A work that opened its connection again elsewhere keeps nothing.)
        keep = keep && c->errorText().isEmpty() && c->isOpen()
               && sameParams(c->params(), c == set->yearCn.get() ? set->year : set->main);
        if (keep)
            c->letKeptStatementsGo();
        keep = keep && c->exec(QStringLiteral("DISCARD TEMP")) && c->soundWhileIdle();
    }
    if (!keep)
        return; // closed as the set goes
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

} // namespace work
