// How a server connection is made (PostgreSQL). The making goes through the
// hosts as the client library does (ServerHosts.h: a list of them, each
// name's addresses), each attempt a step at a time on a loop of the
// connection's own, so that it is the work's stop's and the wait window's
// Stop's at every step: a stop ends a name's lookup at once (the lookup left
// to end on its own thread), shuts whichever socket the attempt is on (it
// may go on to the same address without encryption) and ends it, whatever
// the server does meanwhile (the connection accepted and no start-up
// answered, a login never answered). Each attempt at an address is bounded
// by the station's server wait, as the client library's own time-out
// bounded it, and the next address, else the next host, is tried after it,
// as after a connection refused; a server that answered and refused this
// station (its login, its database) ends the making. A session of the
// wrong kind (target_session_attrs) sends the making on to the next host;
// with prefer-standby the hosts are gone through again for any session.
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
#include "ServerHosts.h"
#include "ServerWait.h"
#include "WorkStop.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <random>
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
    std::function<void()> end;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        end = m_end;
    }
    if (end)
        end();
}

void MakingStop::waitsOn(std::function<void()> end)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_end = end;
    }
    // A stop asked before it was known ends it now.
    if (m_stopped && end)
        end();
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

// The keywords and values given for the connection: the server's host,
// port, database and login, and the connect options as the driver is given
// them ("name=value;...").
ConnectPairs givenValues(const QSqlDatabase& d)
{
    ConnectPairs pairs;
    const auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            pairs.emplace_back(QByteArray(key), value.toLocal8Bit());
    };
    add("host", d.hostName());
    if (d.port() > 0)
        add("port", QString::number(d.port()));
    add("dbname", d.databaseName());
    add("user", d.userName());
    add("password", d.password());
    for (const QString& o : d.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        pairs.emplace_back(o.section(QLatin1Char('='), 0, 0).trimmed().toLocal8Bit(),
                           o.section(QLatin1Char('='), 1).trimmed().toLocal8Bit());
    return pairs;
}

PGconn* startWith(const ConnectPairs& pairs)
{
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : pairs) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectStartParams(keys.data(), values.data(), 0);
}

// A socket, known by the system's identity of it (a socket the client
// library makes anew may take the number of the one it closed).
struct MakingSocket {
    dev_t device = 0;
    ino_t node = 0;
    bool operator==(const MakingSocket&) const = default;
};

bool identify(int fd, MakingSocket* id)
{
    struct stat s {};
    if (fd < 0 || ::fstat(fd, &s) != 0)
        return false;
    *id = {s.st_dev, s.st_ino};
    return true;
}

// How an attempt at one address ended.
enum class Ended {
    Made,        // connected, with a session of the kind wanted
    Stopped,     // the making was stopped
    NextAddress, // not connected, or no answer within the wait: the host's next address, else the next host
    NextHost,    // a session not of the kind wanted: the next host
    Refused,     // the server refused it (the login, the database ...), or the connection broke: no other host
};

// One attempt at one address of a host. Its wait is counted from its start,
// whatever sockets it goes on to (the same address again without
// encryption, after the offer was refused), as the library's own time-out
// counts it.
class Attempt {
public:
    Attempt(const ServerHost& host, const QByteArray& address, int waitMs,
            const std::function<void(int socket)>& socketNow, const MakingStop& stop)
        : m_host(host), m_address(address), m_waitMs(waitMs), m_socketNow(socketNow), m_stop(stop)
    {
        m_clock.start();
    }
    ~Attempt()
    {
        if (m_c)
            PQfinish(m_c);
    }
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    Ended run(const ConnectPairs& given, SessionKind want);
    // The connection made, the caller's from now.
    PGconn* take() { return std::exchange(m_c, nullptr); }
    const QString& why() const { return m_why; }

private:
    enum class Waited { Ready, Over, Stopped, Failed };
    Waited waitFor(bool reading);
    Ended ended(Waited w) const;
    Ended kindFits(SessionKind want);
    Ended ask(const char* sql, QByteArray* value);
    // The attempt named as the library names it in its reasons.
    QString named() const;

    const ServerHost& m_host;
    const QByteArray m_address;
    const int m_waitMs;
    const std::function<void(int socket)>& m_socketNow;
    const MakingStop& m_stop;
    PGconn* m_c = nullptr;
    QElapsedTimer m_clock;
    MakingSocket m_on;
    bool m_onAny = false;
    QString m_why;
};

Ended Attempt::run(const ConnectPairs& given, SessionKind want)
{
    m_c = startWith(attemptValues(given, m_host, m_address));
    if (!m_c) {
        m_why = QStringLiteral("out of memory\n");
        return Ended::Refused;
    }
    // Just begun, the making waits as if it had last asked to write. Until
    // the socket is connected, a failure is the address's, and the next is
    // tried.
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    bool connecting = true;
    for (;;) {
        if (m_stop.stopped())
            return Ended::Stopped;
        if (PQstatus(m_c) == CONNECTION_BAD || polled == PGRES_POLLING_FAILED) {
            m_why = QString::fromLocal8Bit(PQerrorMessage(m_c));
            return connecting ? Ended::NextAddress : Ended::Refused;
        }
        if (polled == PGRES_POLLING_OK)
            return kindFits(want);
        const Waited w = waitFor(polled == PGRES_POLLING_READING);
        if (w != Waited::Ready)
            return ended(w);
        connecting = PQstatus(m_c) == CONNECTION_STARTED || PQstatus(m_c) == CONNECTION_NEEDED;
        polled = PQconnectPoll(m_c);
    }
}

Attempt::Waited Attempt::waitFor(bool reading)
{
    const int fd = PQsocket(m_c);
    MakingSocket now;
    if (!identify(fd, &now)) {
        m_why = QStringLiteral("no socket to the server\n");
        return Waited::Failed;
    }
    if (!m_onAny || !(now == m_on)) {
        // Another socket: told before anything goes out on it.
        m_onAny = true;
        m_on = now;
        m_socketNow(fd);
    }
    for (;;) {
        if (m_stop.stopped())
            return Waited::Stopped;
        const qint64 left = m_waitMs - m_clock.elapsed();
        if (left <= 0) {
            m_why = named() + QStringLiteral("timeout expired\n");
            return Waited::Over;
        }
        pollfd p{fd, short(reading ? POLLIN : POLLOUT), 0};
        const int n = ::poll(&p, 1, int(std::min<qint64>(left, INT_MAX)));
        if (n > 0)
            return Waited::Ready;
        if (n < 0 && errno != EINTR) {
            m_why = named() + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('\n');
            return Waited::Failed;
        }
    }
}

Ended Attempt::ended(Waited w) const
{
    switch (w) {
    case Waited::Stopped: return Ended::Stopped;
    case Waited::Over: return Ended::NextAddress;
    case Waited::Ready:
    case Waited::Failed: break;
    }
    return Ended::Refused;
}

// Whether the session is of the kind wanted: as the server told at its start
// (servers from version 14), else as it answers.
Ended Attempt::kindFits(SessionKind want)
{
    if (want == SessionKind::Any)
        return Ended::Made;
    const auto told = [this](const char* name) -> std::optional<bool> {
        const char* value = PQparameterStatus(m_c, name);
        return value ? std::optional<bool>(std::strcmp(value, "on") == 0) : std::nullopt;
    };
    std::optional<bool> standby = told("in_hot_standby");
    bool fits = false;
    const char* otherwise = nullptr;
    if (want == SessionKind::ReadWrite || want == SessionKind::ReadOnly) {
        const std::optional<bool> readOnlyDefault = told("default_transaction_read_only");
        bool readOnly = false;
        if (readOnlyDefault && standby) {
            readOnly = *readOnlyDefault || *standby;
        } else {
            QByteArray value;
            const Ended asked = ask("SHOW transaction_read_only", &value);
            if (asked != Ended::Made)
                return asked;
            readOnly = value.startsWith("on");
        }
        fits = want == SessionKind::ReadWrite ? !readOnly : readOnly;
        otherwise = want == SessionKind::ReadWrite ? "session is read-only" : "session is not read-only";
    } else {
        // (no standby before version 9.0)
        if (!standby && PQserverVersion(m_c) < 90000)
            standby = false;
        if (!standby) {
            QByteArray value;
            const Ended asked = ask("SELECT pg_catalog.pg_is_in_recovery()", &value);
            if (asked != Ended::Made)
                return asked;
            standby = value == "t";
        }
        fits = want == SessionKind::Primary ? !*standby : *standby;
        otherwise =
            want == SessionKind::Primary ? "server is in hot standby mode" : "server is not in hot standby mode";
    }
    if (fits)
        return Ended::Made;
    // (closed politely as the attempt goes)
    m_why = named() + QLatin1String(otherwise) + QLatin1Char('\n');
    return Ended::NextHost;
}

// One value asked of the session being made; a question that fails sends
// the making on to the next host.
Ended Attempt::ask(const char* sql, QByteArray* value)
{
    const QString failed = named() + QStringLiteral("\"%1\" failed\n").arg(QLatin1String(sql));
    if (!PQsendQuery(m_c, sql)) {
        m_why = failed;
        return Ended::NextHost;
    }
    bool answered = false;
    for (;;) {
        while (!PQisBusy(m_c)) {
            PGresult* r = PQgetResult(m_c);
            if (!r) {
                if (answered)
                    return Ended::Made;
                m_why = failed;
                return Ended::NextHost;
            }
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
                *value = PQgetvalue(r, 0, 0);
                answered = true;
            }
            PQclear(r);
        }
        const Waited w = waitFor(true);
        if (w != Waited::Ready)
            return ended(w);
        if (!PQconsumeInput(m_c)) {
            m_why = named() + QString::fromLocal8Bit(PQerrorMessage(m_c));
            return Ended::Refused;
        }
    }
}

QString Attempt::named() const
{
    const QString port = QString::fromLocal8Bit(m_host.port);
    if (m_host.socketFolder())
        return QStringLiteral("connection to server on socket \"%1/.s.PGSQL.%2\" failed: ")
            .arg(QString::fromLocal8Bit(m_host.host), port);
    if (m_host.host.isEmpty() && m_address.isEmpty())
        return QStringLiteral("connection to the server of this computer, port %1, failed: ").arg(port);
    const QString address = QString::fromLocal8Bit(m_address);
    const QString host = m_host.host.isEmpty() ? address : QString::fromLocal8Bit(m_host.host);
    if (host != address)
        return QStringLiteral("connection to server at \"%1\" (%2), port %3 failed: ").arg(host, address, port);
    return QStringLiteral("connection to server at \"%1\", port %2 failed: ").arg(host, port);
}

} // namespace

pg_conn* connectToServer(const QSqlDatabase& d, int waitMs, const std::function<void(int socket)>& socketNow,
                         MakingStop& stop, QString* said)
{
    const ConnectPairs given = givenValues(d);
    ServerHosts list = serverHosts(given);
    if (!list.problem.isEmpty()) {
        *said = list.problem;
        return nullptr;
    }
    std::mt19937 random(list.shuffled ? std::random_device{}() : 0);
    if (list.shuffled)
        std::shuffle(list.hosts.begin(), list.hosts.end(), random);
    // Each host's reason, once each (the settings' own faults are the same
    // at every host).
    QString reasons;
    const auto tell = [&](const QString& why) {
        if (!reasons.contains(why))
            reasons += why;
    };
    const std::vector<SessionKind> passes = list.kind == SessionKind::PreferStandby
                                                ? std::vector<SessionKind>{SessionKind::Standby, SessionKind::Any}
                                                : std::vector<SessionKind>{list.kind};
    for (const SessionKind want : passes) {
        for (const ServerHost& h : list.hosts) {
            std::vector<QByteArray> addresses{h.hostaddr}; // a socket folder, the library's own host: none
            if (h.looked()) {
                Addresses found = lookUp(h.host, stop);
                if (found.stopped) {
                    *said = QStringLiteral("stopped");
                    return nullptr;
                }
                if (found.list.empty()) {
                    tell(found.failure);
                    continue;
                }
                addresses = std::move(found.list);
                if (list.shuffled)
                    std::shuffle(addresses.begin(), addresses.end(), random);
            }
            for (const QByteArray& address : addresses) {
                Attempt attempt(h, address, waitMs, socketNow, stop);
                const Ended ended = attempt.run(given, want);
                if (ended == Ended::Made)
                    return attempt.take();
                if (ended == Ended::Stopped) {
                    *said = QStringLiteral("stopped");
                    return nullptr;
                }
                tell(attempt.why());
                if (ended == Ended::Refused) {
                    *said = reasons;
                    return nullptr;
                }
                if (ended == Ended::NextHost)
                    break;
            }
        }
    }
    *said = reasons;
    return nullptr;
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
            making->waitsOn(m_wait->shutter());
        },
        *making, said);
    if (!made)
        return false;
    // The driver's first statements, watched as any statement is.
    const ServerWait::Call watch(m_wait.get());
    const platform::HandToDriver hand(made);
    return d.open() && hand.taken();
}
