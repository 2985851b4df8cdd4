#include "ServerHosts.h"

#include "ConnectionParts.h"

#include <condition_variable>
#include <cstring>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace platform {

bool ServerHost::socketFolder() const { return hostaddr.isEmpty() && (host.startsWith('/') || host.startsWith('@')); }

bool ServerHost::looked() const { return hostaddr.isEmpty() && !host.isEmpty() && !socketFolder(); }

namespace {

// The library's value of each setting not given: what its environment, the
// service file or its own build gives. `builtIn`: the built-in value of
// each, where it has one.
std::map<QByteArray, QByteArray> libraryValues(std::map<QByteArray, QByteArray>* builtIn)
{
    std::map<QByteArray, QByteArray> values;
    PQconninfoOption* options = PQconndefaults();
    for (const PQconninfoOption* o = options; o && o->keyword; ++o) {
        values[o->keyword] = o->val ? QByteArray(o->val) : QByteArray();
        if (o->compiled)
            (*builtIn)[o->keyword] = o->compiled;
    }
    PQconninfoFree(options);
    return values;
}

bool kindOf(const QByteArray& text, SessionKind* kind)
{
    static const std::pair<const char*, SessionKind> kKinds[] = {
        {"any", SessionKind::Any},
        {"read-write", SessionKind::ReadWrite},
        {"read-only", SessionKind::ReadOnly},
        {"primary", SessionKind::Primary},
        {"standby", SessionKind::Standby},
        {"prefer-standby", SessionKind::PreferStandby},
    };
    for (const auto& [name, k] : kKinds)
        if (text == name) {
            *kind = k;
            return true;
        }
    return false;
}

} // namespace

ServerHosts serverHosts(const ConnectPairs& given)
{
    std::map<QByteArray, QByteArray> builtIn;
    std::map<QByteArray, QByteArray> values = libraryValues(&builtIn);
    const bool balances = values.count("load_balance_hosts") > 0;
    for (const auto& [key, value] : given)
        if (!value.isEmpty())
            values[key] = value;
    ServerHosts out;
    const QByteArray hosts = values["host"], addresses = values["hostaddr"], ports = values["port"];
    const QList<QByteArray> hostList = hosts.split(','), addressList = addresses.split(','),
                            portList = ports.split(',');
    // As many hosts as addresses given, else as names given, else one (the
    // library's own).
    const qsizetype count = !addresses.isEmpty() ? addressList.size() : !hosts.isEmpty() ? hostList.size() : 1;
    if (!hosts.isEmpty() && hostList.size() != count) {
        out.problem =
            QStringLiteral("could not match %1 host names to %2 hostaddr values\n").arg(hostList.size()).arg(count);
        return out;
    }
    if (!ports.isEmpty() && portList.size() != 1 && portList.size() != count) {
        out.problem = QStringLiteral("could not match %1 port numbers to %2 hosts\n").arg(portList.size()).arg(count);
        return out;
    }
    for (qsizetype i = 0; i < count; ++i) {
        ServerHost h;
        h.host = hosts.isEmpty() ? QByteArray() : hostList[i];
        h.hostaddr = addresses.isEmpty() ? QByteArray() : addressList[i];
        h.port = ports.isEmpty() ? QByteArray() : portList[portList.size() == 1 ? 0 : i];
        // A host left empty is the library's own (the server of this
        // computer, at the library's socket folder), a port left empty too.
        if (h.port.isEmpty())
            h.port = builtIn["port"];
        out.hosts.push_back(h);
    }
    const QByteArray kind = values["target_session_attrs"];
    if (!kind.isEmpty() && !kindOf(kind, &out.kind)) {
        out.problem = QStringLiteral("invalid target_session_attrs value: \"%1\"\n").arg(QString::fromLocal8Bit(kind));
        return out;
    }
    out.shuffled = balances && values["load_balance_hosts"] == "random";
    return out;
}

ConnectPairs attemptValues(const ConnectPairs& given, const ServerHost& h, const QByteArray& address)
{
    ConnectPairs out;
    for (const auto& pair : given)
        if (pair.first != "host" && pair.first != "hostaddr" && pair.first != "port"
            && pair.first != "target_session_attrs")
            out.push_back(pair);
    // (An empty value is the library's own: a host given only by its
    // address keeps no name.)
    out.emplace_back("host", h.host);
    out.emplace_back("hostaddr", address);
    out.emplace_back("port", h.port);
    // The session's kind is looked at by the making, over the whole list.
    out.emplace_back("target_session_attrs", "any");
    return out;
}

namespace {

// One name's lookup, shared by its thread and the making that waits for it
// (which may have gone, stopped, when it ends).
struct NameLookup {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;              // under lock
    bool woken = false;             // under lock: stopped
    int code = 0;                   // under lock
    std::vector<std::string> found; // under lock

    void run(const std::string& name)
    {
        addrinfo hint{};
        hint.ai_family = AF_UNSPEC;
        hint.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        const int result = ::getaddrinfo(name.c_str(), nullptr, &hint, &list);
        std::vector<std::string> numeric;
        for (const addrinfo* a = result == 0 ? list : nullptr; a; a = a->ai_next) {
            char text[NI_MAXHOST];
            if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
                numeric.emplace_back(text);
        }
        if (list)
            ::freeaddrinfo(list);
        {
            const std::lock_guard<std::mutex> hold(lock);
            code = result;
            found = std::move(numeric);
            done = true;
        }
        changed.notify_all();
    }
    void wake()
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            woken = true;
        }
        changed.notify_all();
    }
};

} // namespace

Addresses lookUp(const QByteArray& name, MakingStop& stop)
{
    Addresses out;
    // An address written as a name is its own, found without a name server.
    addrinfo hint{};
    hint.ai_family = AF_UNSPEC;
    hint.ai_socktype = SOCK_STREAM;
    hint.ai_flags = AI_NUMERICHOST;
    addrinfo* numeric = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hint, &numeric) == 0) {
        ::freeaddrinfo(numeric);
        out.list.push_back(name);
        return out;
    }
    auto lookup = std::make_shared<NameLookup>();
    const std::string asked = name.toStdString();
    try {
        std::thread([lookup, asked] { lookup->run(asked); }).detach();
    } catch (const std::system_error&) {
        lookup->run(asked); // no thread to be had: looked up here, beyond the stop
    }
    stop.waitsOn([lookup] { lookup->wake(); });
    std::unique_lock<std::mutex> hold(lookup->lock);
    lookup->changed.wait(hold, [&] { return lookup->done || lookup->woken; });
    if (!lookup->done || stop.stopped()) {
        out.stopped = true;
        return out;
    }
    for (const std::string& address : lookup->found)
        out.list.emplace_back(address.c_str());
    if (out.list.empty())
        out.failure = QStringLiteral("could not translate host name \"%1\" to address: %2\n")
                          .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(::gai_strerror(lookup->code)));
    return out;
}

} // namespace platform
