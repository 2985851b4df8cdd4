// How a connection's statements are stopped from elsewhere: the work's stop
// (Connection::setWorkStop) and an SQLite statement's progress hook, which
// interrupt a statement on SQLite and refuse the next; on PostgreSQL the
// cancel request and the cut another thread sends the server
// (Connection::serverCancel, Connection::serverCut), which the work's stop
// holds for as long as the connection is open with it (while it is made,
// ConnectionMaking.cpp: its making's stop); a read the stop ends while its
// rows stream is cut short there and then (cutStoppedRead).
#include "Connection.h"

#include "DriverHandle.h"
#include "ServerWait.h"
#include "WorkStop.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

using platform::pgConnection;
using platform::sqliteHandle;

namespace {
// The cancel requests on their way: each is a connection of its own to the
// server, waiting for the server to take it, on a thread of its own (the
// caller, often the window's thread, goes on at once). A server that
// answers nothing holds them; past a few held, a further request is not
// sent (the watch of the connection ends its statement then).
std::atomic<int> g_cancelsOut{0};
constexpr int kCancelsOut = 8;

void sendCancel(const std::shared_ptr<PGcancel>& cancel)
{
    if (g_cancelsOut.fetch_add(1) >= kCancelsOut) {
        g_cancelsOut.fetch_sub(1);
        return;
    }
    try {
        std::thread([cancel] {
            char error[256];
            PQcancel(cancel.get(), error, int(sizeof error));
            g_cancelsOut.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        g_cancelsOut.fetch_sub(1); // no thread to be had: not sent
    }
}

} // namespace

void Connection::setWorkStop(WorkStop* stop)
{
    if (m_workStop && m_workStop != stop)
        m_workStop->forget(this);
    m_workStop = stop;
    reachWorkStop();
    takeProgressHook();
}

void Connection::reachWorkStop()
{
    if (m_workStop && m_dialect.isPg() && m_pg)
        m_workStop->reach(this, serverCancel(), serverCut());
}

bool Connection::workStopped() const { return m_workStop && m_workStop->asked(); }

void Connection::cutStoppedRead()
{
    // A server process waiting to write rows nobody reads takes no cancel
    // request there, and the driver would take in the rest of the rows as
    // the statement ends. A stopped work's statements are refused from here
    // and its session is not kept: nothing is lost with the connection.
    if (m_dialect.isPg() && m_wait)
        m_wait->shut();
}

bool Connection::stopAsked()
{
    if (!m_workStop || !m_workStop->asked())
        return false;
    m_errorCode = QStringLiteral("cancelled");
    m_errorText = QStringLiteral("The work was cancelled.");
    return true;
}

bool Connection::refuseStatement(const QVariantList& values) { return stopAsked() || refuseValues(values); }

void Connection::takeProgressHook()
{
    sqlite3* h = m_dialect.isPg() ? nullptr : sqliteHandle(db());
    if (!h)
        return;
    if (m_progress || m_workStop)
        sqlite3_progress_handler(h, 4000, progressTick, this);
    else
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
}

// The statement goes on while the work's stop is not asked and the
// progress hook, when there is one, answers true.
int Connection::progressTick(void* connection)
{
    Connection& c = *static_cast<Connection*>(connection);
    if (c.m_workStop && c.m_workStop->asked())
        return 1;
    return !c.m_progress || c.m_progress() ? 0 : 1;
}

bool Connection::setProgressHandler(std::function<bool()> tick)
{
    if (m_dialect.isPg() || !sqliteHandle(db()))
        return false;
    m_progress = std::move(tick);
    takeProgressHook();
    return true;
}

std::function<void()> Connection::serverCancel() const
{
    PGconn* c = m_dialect.isPg() ? pgConnection(db()) : nullptr;
    PGcancel* cancel = c ? PQgetCancel(c) : nullptr;
    if (!cancel)
        return {};
    const std::shared_ptr<PGcancel> held(cancel, PQfreeCancel);
    return [held] { sendCancel(held); };
}

std::function<void()> Connection::serverCut() const
{
    return m_wait && m_dialect.isPg() ? m_wait->shutter() : std::function<void()>();
}
