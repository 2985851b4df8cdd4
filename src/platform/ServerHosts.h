#pragma once
// Where a server connection may be made, read as the client library reads
// it: the values given (Server.ini's host, port, login ...) over the
// library's own (its environment variables, the service PGSERVICE names in
// the service file, its built-in values). A host is a name, an address or
// the folder of the server's local socket; a list of them ("a,b", with one
// port for all or one each, and addresses beside the names in hostaddr) is
// tried in its order, or in a random one where the library knows
// load_balance_hosts and it is "random"; a name is tried at each of its
// addresses in turn. target_session_attrs tells which of the hosts' sessions
// will do.
//
// A name is looked up on a thread of its own, which the making leaves
// behind when it is stopped: a lookup whose name server never answers ends
// with the stop, not at the system's own time-outs. Each attempt is then
// made at one address (hostaddr), the host's name kept beside it (host) for
// what the library matches by the name: the password file's lines, the
// server certificate's name.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace platform {

class MakingStop;

// Keywords and values of the client library's connection settings.
using ConnectPairs = std::vector<std::pair<QByteArray, QByteArray>>;

// The sessions a host's connection must have to be kept
// (target_session_attrs): PreferStandby takes a standby where one of the
// hosts is, else any.
enum class SessionKind { Any, ReadWrite, ReadOnly, Primary, Standby, PreferStandby };

struct ServerHost {
    QByteArray host;     // as given: a name, an address or a socket folder; empty: hostaddr's, else the library's own
    QByteArray hostaddr; // the address given beside it, else empty
    QByteArray port;     // empty: the library's own
    // The host is to be looked up (a name, or an address written as one).
    bool looked() const;
    bool socketFolder() const;
};

struct ServerHosts {
    std::vector<ServerHost> hosts;
    SessionKind kind = SessionKind::Any;
    bool shuffled = false; // load_balance_hosts=random
    QString problem;       // settings that do not fit together, in the library's words
};

// The hosts of a connection given those values.
ServerHosts serverHosts(const ConnectPairs& given);

// The values of one attempt at one address of `h`: those given, with the
// host's own (host, hostaddr, port) and any session (the making looks at
// the session's kind itself, over the whole list).
ConnectPairs attemptValues(const ConnectPairs& given, const ServerHost& h, const QByteArray& address);

// The addresses of a host name (numeric, in the system's order; an address
// written as a name is its own). The wait for them ends as soon as `stop`
// is stopped; `failure` says why there are none, in the library's words.
struct Addresses {
    std::vector<QByteArray> list;
    QString failure;
    bool stopped = false;
};
Addresses lookUp(const QByteArray& name, MakingStop& stop);

} // namespace platform
