// How a server connection is made (PostgreSQL). The client library makes it
// a step at a time on a loop of the connection's own, so that it is the
// work's stop's and the wait window's Stop's from its socket's first byte:
// a stop shuts whichever socket the making is on (it may try several
// addresses, or again without encryption) and ends it, whatever the server
// does meanwhile (the connection accepted and no start-up answered, a login
// never answered). Each attempt is bounded by the station's server wait, as
// the client library's own time-out bounded it.
//
// The driver then takes the connection made in place of one of its own. Its
// open asks the client library to connect (PQconnectdb) and then runs its
// own first statements (the client's encoding, the form of dates and binary
// values, the server's version); the program defines PQconnectdb itself, and
// every program exports it (CMakeLists.txt: --export-dynamic-symbol), so the
// driver's call comes here: it answers the connection made for it on the
// calling thread, and any other call goes on to the client library's. The
// driver's first statements so run on a socket the stop reaches, watched as
// any statement is (ServerWait).
#include "Connection.h"

#include "ConnectionParts.h"
#include "ServerCalls.h"
#include "ServerWait.h"
#include "WorkStop.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {
// A connection made on this thread for the driver's open that runs on it.
thread_local PGconn* t_forDriver = nullptr;

using ConnectCall = PGconn* (*)(const char* conninfo);

// The client library's own PQconnectdb.
ConnectCall libraryConnect()
{
    static const auto call = reinterpret_cast<ConnectCall>(::dlsym(RTLD_NEXT, "PQconnectdb"));
    return call;
}
} // namespace

// The driver's call to connect: the connection made for it on this thread,
// else the client library's own making.
extern "C" PGconn* PQconnectdb(const char* conninfo)
{
    if (PGconn* made = std::exchange(t_forDriver, nullptr))
        return made;
    const ConnectCall library = libraryConnect();
    return library ? library(conninfo) : nullptr;
}

namespace platform {

void MakingStop::stop()
{
    m_stopped = true;
    std::function<void()> shut;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        shut = m_shut;
    }
    if (shut)
        shut();
}

void MakingStop::socketIs(std::function<void()> shut)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_shut = shut;
    }
    // A stop asked before the socket was known shuts it now.
    if (m_stopped && shut)
        shut();
}

HandToDriver::HandToDriver(pg_conn* made) { t_forDriver = made; }

HandToDriver::~HandToDriver()
{
    if (PGconn* left = std::exchange(t_forDriver, nullptr))
        PQfinish(left);
}

bool HandToDriver::taken() const { return t_forDriver == nullptr; }

bool driverTakesMadeConnections()
{
    // The call the driver's library finds is the program's own.
    static const bool ours = ::dlsym(RTLD_DEFAULT, "PQconnectdb") == reinterpret_cast<void*>(&PQconnectdb);
    return ours;
}

namespace {
// The keywords and values of a connection, held for the client library.
class ConnectValues {
public:
    void add(const char* key, const QString& value)
    {
        if (!value.isEmpty())
            m_pairs.emplace_back(QByteArray(key), value.toLocal8Bit());
    }
    // The connect options as the driver is given them ("name=value;...").
    void addOptions(const QString& options)
    {
        for (const QString& o : options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            m_pairs.emplace_back(o.section(QLatin1Char('='), 0, 0).trimmed().toLocal8Bit(),
                                 o.section(QLatin1Char('='), 1).trimmed().toLocal8Bit());
    }
    PGconn* start()
    {
        std::vector<const char*> keys, values;
        for (const auto& [key, value] : m_pairs) {
            keys.push_back(key.constData());
            values.push_back(value.constData());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        return PQconnectStartParams(keys.data(), values.data(), 0);
    }

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_pairs;
};

// A socket, known by the system's identity of it (a socket the client
// library makes anew may take the number of the one it closed).
struct SocketIdentity {
    dev_t device = 0;
    ino_t node = 0;
    bool operator==(const SocketIdentity&) const = default;
};

bool identify(int fd, SocketIdentity* id)
{
    struct stat s {};
    if (fd < 0 || ::fstat(fd, &s) != 0)
        return false;
    *id = {s.st_dev, s.st_ino};
    return true;
}

PGconn* notMade(PGconn* c, const QString& why, QString* said)
{
    *said = why;
    PQfinish(c);
    return nullptr;
}
} // namespace

pg_conn* connectToServer(const QSqlDatabase& d, int waitMs, const std::function<void(int socket)>& socketNow,
                         const MakingStop& stop, QString* said)
{
    ConnectValues v;
    v.add("host", d.hostName());
    if (d.port() > 0)
        v.add("port", QString::number(d.port()));
    v.add("dbname", d.databaseName());
    v.add("user", d.userName());
    v.add("password", d.password());
    v.addOptions(d.connectOptions());
    PGconn* c = v.start();
    if (!c) {
        *said = QStringLiteral("out of memory");
        return nullptr;
    }
    // Just begun, the making waits as if it had last asked to write.
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    SocketIdentity on;
    bool onAny = false;
    QElapsedTimer attempt;
    attempt.start();
    for (;;) {
        if (PQstatus(c) == CONNECTION_BAD || polled == PGRES_POLLING_FAILED)
            return notMade(c, QString::fromLocal8Bit(PQerrorMessage(c)), said);
        const int fd = PQsocket(c);
        SocketIdentity now;
        if (!identify(fd, &now))
            return notMade(c, QStringLiteral("no socket to the server"), said);
        if (!onAny || !(now == on)) {
            // Another address, or the same again without encryption: a new
            // attempt, told before anything goes out on it.
            onAny = true;
            on = now;
            socketNow(fd);
            attempt.restart();
        }
        if (stop.stopped())
            return notMade(c, QStringLiteral("stopped"), said);
        if (polled == PGRES_POLLING_OK)
            return c;
        const qint64 left = waitMs - attempt.elapsed();
        if (left <= 0)
            return notMade(c, QStringLiteral("timeout expired"), said);
        pollfd p{fd, short(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int n = ::poll(&p, 1, int(std::min<qint64>(left, INT_MAX)));
        if (n < 0 && errno != EINTR)
            return notMade(c, QString::fromLocal8Bit(std::strerror(errno)), said);
        if (n > 0)
            polled = PQconnectPoll(c);
    }
}

} // namespace platform

using platform::ServerWait;

bool Connection::openOnServer(QSqlDatabase& d, int waitMs, QString* said)
{
    if (!platform::driverTakesMadeConnections()) {
        // A program linked without its own connect call: the driver makes
        // the connection itself, beyond the stop until it has opened.
        static std::once_flag told;
        std::call_once(told, [] {
            qWarning("Connection: the program does not export PQconnectdb; a server connection being made is "
                     "outside its work's stop");
        });
        return d.open();
    }
    const std::shared_ptr<platform::MakingStop> making = m_making;
    if (m_workStop) {
        // Cancel as well as a cut ends the making: the session has nothing
        // to keep yet.
        const auto stop = [making] { making->stop(); };
        m_workStop->reach(this, stop, stop);
        if (m_workStop->asked())
            making->stop();
    }
    PGconn* made = platform::connectToServer(
        d, waitMs,
        [&](int socket) {
            m_wait->watch(socket, waitMs);
            making->socketIs(m_wait->shutter());
        },
        *making, said);
    if (!made)
        return false;
    // The driver's first statements, watched as any statement is.
    const ServerWait::Call watch(m_wait.get());
    const platform::HandToDriver hand(made);
    return d.open() && hand.taken();
}
