#include "ListReadFailure.h"

#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/grid/GridFeed.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <csignal>
#include <limits>
#include <sys/types.h>
#include <utility>

namespace qotest {

namespace {

// The station's server wait while the reads fail: a server that does not
// answer is given up after it.
constexpr int kWaitSeconds = 6;

// The process of the station's server that takes its new connections (the
// first line of its data folder's postmaster.pid); 0 when the station is on
// no server.
qint64 serverProcess()
{
    Connection& station = CnMain();
    if (!station.isOpen() || !station.dialect().isPg())
        return 0;
    const QString folder = station.scalar(QStringLiteral("SHOW data_directory")).toString();
    QFile pidFile(QDir(folder).filePath(QStringLiteral("postmaster.pid")));
    if (folder.isEmpty() || !pidFile.open(QIODevice::ReadOnly))
        return 0;
    return pidFile.readLine().trimmed().toLongLong();
}

} // namespace

void ListReadFailure::State::stopServer()
{
    for (qint64 pid : std::as_const(toStop)) {
        ::kill(pid_t(pid), SIGSTOP);
        stopped << pid;
    }
    toStop.clear();
    if (server > 0 && !serverStopped) {
        ::kill(pid_t(server), SIGSTOP);
        serverStopped = true;
    }
}

ListReadFailure::ListReadFailure(Start start) : m_state(std::make_shared<State>())
{
    m_state->held = start == Start::Held;
    m_state->server = serverProcess();
    // Held reads are held by the test: a driven window does not wait for them.
    if (m_state->held)
        GridFeed::holdReadsAfter(std::numeric_limits<qint64>::max());
    m_waitWas = AppEnv::registry()->value(QStringLiteral("Server/ConnectTimeout"), 0).toInt();
    AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
    GridFeed::setConnectionObserver([state = m_state](Connection& c) {
        std::unique_lock<std::mutex> hold(state->lock);
        if (!state->failing)
            return;
        if (c.dialect().isPg()) {
            hold.unlock();
            const qint64 pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            hold.lock();
            if (pid > 0)
                state->toStop << pid;
            if (!state->held)
                state->stopServer();
        } else {
            c.close(); // the file's connection refused
        }
        state->wake.wait(hold, [&] { return !state->held; });
    });
    m_serverBack.setInterval(20);
    QObject::connect(&m_serverBack, &QTimer::timeout, [state = m_state] {
        std::lock_guard<std::mutex> hold(state->lock);
        if (state->serverStopped && !state->held && GridFeed::readsUnderWay() == 0) {
            ::kill(pid_t(state->server), SIGCONT);
            state->serverStopped = false;
        }
    });
    m_serverBack.start();
}

ListReadFailure::~ListReadFailure() { back(); }

void ListReadFailure::letGo()
{
    GridFeed::holdReadsAfter(0);
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->held = false;
        m_state->stopServer();
    }
    m_state->wake.notify_all();
}

void ListReadFailure::back()
{
    m_serverBack.stop();
    GridFeed::setConnectionObserver({});
    QList<qint64> stopped;
    bool wasHeld = false;
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        if (!m_state->failing)
            return;
        m_state->failing = false;
        wasHeld = std::exchange(m_state->held, false);
        stopped = std::exchange(m_state->stopped, {});
        if (std::exchange(m_state->serverStopped, false))
            stopped << m_state->server;
    }
    m_state->wake.notify_all();
    if (wasHeld)
        GridFeed::holdReadsAfter(0);
    for (qint64 pid : std::as_const(stopped))
        ::kill(pid_t(pid), SIGCONT);
    if (m_waitWas > 0)
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), m_waitWas);
    else
        AppEnv::registry()->remove(QStringLiteral("Server/ConnectTimeout"));
}

void addListFailureRows(const char* action, bool serverOnly)
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("waiting");
    for (const auto& [name, engine] : engines()) {
        if (serverOnly && engine != Engine::PostgreSQL)
            continue;
        for (const bool waiting : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3")
                                         .arg(QLatin1String(name), QLatin1String(waiting ? "while" : "before"),
                                              QLatin1String(action))
                                     + QLatin1String(waiting ? " waits" : "")))
                << int(engine) << waiting;
    }
}

} // namespace qotest
