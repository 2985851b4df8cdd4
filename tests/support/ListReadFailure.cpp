/*
 * Makes the list reads of GridFeed fail by way of its connection observer, which is handed the
 * connection of a read. On PostgreSQL the observer opens that connection again through a proxy
 * that then stops passing it on; on a file it closes it. The observer, the timer, letGo() and
 * back() work on one shared State under its lock. The constructor starts the failing, letGo()
 * sends held reads on into it, and back(), also run by the destructor, undoes it.
 */
#include "ListReadFailure.h"

#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/grid/GridFeed.h"

#include "DelayProxy.h"

#include <QTest>

#include <limits>
#include <utility>

namespace qotest {

namespace {

// The station's server wait while the reads fail: a server that does not
// answer is given up after it.
constexpr int kWaitSeconds = 6;

// A proxy to the station's server, listening; none when the station is on
// no server.
std::shared_ptr<bench::DelayProxy> proxyToServer()
{
    Connection& station = CnMain();
    if (!station.isOpen() || !station.dialect().isPg())
        return {};
    auto proxy = std::make_shared<bench::DelayProxy>(station.params().host, station.params().port);
    if (!proxy->start()) {
        qWarning("the failing reads' proxy could not start: the reads will not fail");
        return {};
    }
    return proxy;
}

} // namespace

// Moves the ports from toStop to stopped, which back() later goes through to release them. New
// connections are held at the first call alone; serverStopped remembers it until the timer or
// back() lets them pass.
void ListReadFailure::State::stopServer()
{
    if (!proxy)
        return;
    for (int port : std::as_const(toStop)) {
        proxy->holdConnectionAt(port, true);
        stopped << port;
    }
    toStop.clear();
    if (!serverStopped) {
        proxy->setNewConnectionsHeld(true);
        serverStopped = true;
    }
}

ListReadFailure::ListReadFailure(Start start) : m_state(std::make_shared<State>())
{
    // The state is filled before the observer is installed, since a read's thread may run the
    // observer from then on.
    m_state->held = start == Start::Held;
    m_state->proxy = proxyToServer();
    // Held reads are held by the test: a driven window does not wait for them.
    if (m_state->held)
        GridFeed::holdReadsAfter(std::numeric_limits<qint64>::max());
    // 0 stands for a setting that was not there: back() then removes the value instead of writing
    // 0.
    m_waitWas = AppEnv::registry()->value(QStringLiteral("Server/ConnectTimeout"), 0).toInt();
    AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
    GridFeed::setConnectionObserver([state = m_state](Connection& c) {
        std::unique_lock<std::mutex> hold(state->lock);
        if (!state->failing)
            return;
        if (c.dialect().isPg()) {
            const std::shared_ptr<bench::DelayProxy> proxy = state->proxy;
            // Opening and asking for the port can take a while, and letGo(), back() and the timer
            // need the lock meanwhile.
            hold.unlock();
            // Made again through the proxy, which tells the connection by
            // its port towards the server.
            ConnectionParams through = c.params();
            through.host = QStringLiteral("127.0.0.1");
            through.port = proxy ? proxy->port() : through.port;
            // 0 means there is no connection to hold; the port is asked for only once the open has
            // succeeded.
            const int port = proxy && c.open(through)
                                 ? c.scalar(QStringLiteral("SELECT inet_client_port()")).toInt()
                                 : 0;
            hold.lock();
            if (port > 0)
                state->toStop << port;
            // A held read leaves its port in toStop and letGo() stops it; otherwise the connection
            // is stopped here, before the read uses it.
            if (!state->held)
                state->stopServer();
        } else {
            c.close(); // the file's connection refused
        }
        // Passes straight through when the reads are not held; otherwise the lock is given up
        // while waiting for letGo() or back().
        state->wake.wait(hold, [&] { return !state->held; });
    });
    m_serverBack.setInterval(20);
    QObject::connect(&m_serverBack, &QTimer::timeout, [state = m_state] {
        std::lock_guard<std::mutex> hold(state->lock);
        // serverStopped is set only where there is a proxy, so the pointer needs no check here.
        if (state->serverStopped && !state->held && GridFeed::readsUnderWay() == 0) {
            state->proxy->setNewConnectionsHeld(false);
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
        // Stopped under the same lock that clears held, so a woken read finds its connection
        // already held by the proxy.
        m_state->stopServer();
    }
    m_state->wake.notify_all();
}

void ListReadFailure::back()
{
    m_serverBack.stop();
    GridFeed::setConnectionObserver({});
    bool wasHeld = false;
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        // A second call ends here, so the destructor after an explicit back() leaves the setting
        // alone.
        if (!m_state->failing)
            return;
        m_state->failing = false;
        wasHeld = std::exchange(m_state->held, false);
        const QList<int> stopped = std::exchange(m_state->stopped, {});
        if (m_state->proxy) {
            for (int port : stopped)
                m_state->proxy->holdConnectionAt(port, false);
            m_state->proxy->setNewConnectionsHeld(false);
        }
        m_state->serverStopped = false;
    }
    m_state->wake.notify_all();
    if (wasHeld)
        GridFeed::holdReadsAfter(0);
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
        // With the action "Save" the two rows of an engine end in "before Save" and "while Save
        // waits".
        for (const bool waiting : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3")
                                         .arg(QLatin1String(name), QLatin1String(waiting ? "while" : "before"),
                                              QLatin1String(action))
                                     + QLatin1String(waiting ? " waits" : "")))
                << int(engine) << waiting;
    }
}

} // namespace qotest
