#include "DelayProxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace bench {

// The connections a test holds: those made while new ones are held (each
// hold has its own number, 0 while none), and those held by their port.
struct DelayProxy::Holds {
    std::atomic<quint64> newHeld{0};
    quint64 lastHold = 0; // under lock
    std::atomic<bool> anyPort{false};
    std::mutex lock;
    std::set<int> ports;

    bool portHeld(int port)
    {
        if (!anyPort.load())
            return false;
        std::lock_guard<std::mutex> hold(lock);
        return ports.count(port) > 0;
    }
};

namespace {

bool sendAll(int fd, const char* data, ssize_t n)
{
    while (n > 0) {
        const ssize_t sent = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        n -= sent;
    }
    return true;
}

void noDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int connectTo(const QString& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd >= 0)
        noDelay(fd);
    return fd;
}

// Waits the delay; a busy wait for its last part, as a sleep of half a
// millisecond may take several.
void hold(int us)
{
    if (us <= 0)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    if (us > 200)
        std::this_thread::sleep_for(std::chrono::microseconds(us - 150));
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

// The client's start-up packets (a request to talk encrypted, then the
// start-up message), followed through what it sends: each is its length
// (four bytes, itself counted) and a code, the start-up message's its
// protocol's version (3.0).
class StartUp {
public:
    bool done() const { return m_done; }
    // Of the `n` bytes the client sent next, how many belong to its start-up.
    ssize_t take(const char* bytes, ssize_t n)
    {
        ssize_t i = 0;
        while (!m_done && i < n) {
            if (m_left > 0) {
                const ssize_t part = std::min<ssize_t>(m_left, n - i);
                m_left -= part;
                i += part;
                m_done = m_left == 0 && m_startUp;
                continue;
            }
            m_head[m_got++] = static_cast<unsigned char>(bytes[i++]);
            if (m_got < int(sizeof m_head))
                continue;
            m_got = 0;
            const quint32 length = word(0), code = word(4);
            m_startUp = (code >> 16) == 3;
            m_left = length > sizeof m_head ? ssize_t(length - sizeof m_head) : 0;
            m_done = (m_left == 0 && m_startUp) || length < sizeof m_head;
        }
        return i;
    }

private:
    quint32 word(int at) const
    {
        return quint32(m_head[at]) << 24 | quint32(m_head[at + 1]) << 16 | quint32(m_head[at + 2]) << 8
               | quint32(m_head[at + 3]);
    }
    unsigned char m_head[8] = {};
    int m_got = 0;
    ssize_t m_left = 0;
    bool m_startUp = false;
    bool m_done = false;
};

struct Link {
    int client = -1, server = -1;
    std::atomic<bool> answered{true}; // the server spoke since the client last did
    std::atomic<int> open{2};
    std::atomic<bool> closing{false};
    std::atomic<bool> reset{false};
    std::shared_ptr<std::atomic<int>> delayUs;
    std::shared_ptr<std::atomic<quint64>> exchanges;
    std::shared_ptr<std::atomic<bool>> hanging;
    std::shared_ptr<std::atomic<bool>> afterStartUp;
    std::shared_ptr<std::atomic<quint64>> held;
    std::shared_ptr<std::atomic<qint64>> rate;
    std::shared_ptr<DelayProxy::Holds> holds;
    quint64 acceptedInHold = 0; // the hold of new connections it was made in
    int serverSidePort = -1;
    StartUp startUp; // the client's side's own

    // Held by the test itself: made while new connections are held, or by
    // its port.
    bool heldByTest() const
    {
        return (acceptedInHold != 0 && holds->newHeld.load() == acceptedInHold) || holds->portHeld(serverSidePort);
    }
    // The client has closed its side or reset the connection.
    bool clientGone() const
    {
        pollfd p{client, POLLRDHUP, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

    // What came is held while the proxy hangs (or until the link closes);
    // hanging after the start-up, what the client sends after it. False
    // when a connection the test held lost its client meanwhile: nothing
    // held is passed on.
    bool holdWhileHanging(bool fromClientAfterStartUp) const
    {
        const auto hangs = [&] {
            return hanging->load() || (fromClientAfterStartUp && afterStartUp->load()) || heldByTest();
        };
        if (!hangs() || closing.load())
            return true;
        ++*held;
        while (hangs() && !closing.load()) {
            if (heldByTest() && clientGone())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // One way has ended; `byReset`: one side reset the connection, which
    // is passed on to the other (as a network does: the server finds a
    // station that reset its connection gone at once).
    void done(bool byReset)
    {
        if (byReset)
            reset = true;
        closing = true;
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        if (--open == 0) {
            if (reset) {
                const linger now{1, 0};
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &now, sizeof now);
                ::setsockopt(server, SOL_SOCKET, SO_LINGER, &now, sizeof now);
            }
            ::close(client);
            ::close(server);
            delete this;
        }
    }
};

// A call on a socket failed as its peer reset the connection.
bool wasReset() { return errno == ECONNRESET; }

void clientToServer(Link* l)
{
    char buf[65536];
    bool reset = false;
    for (;;) {
        const ssize_t n = ::recv(l->client, buf, sizeof buf, 0);
        if (n <= 0) {
            reset = n < 0 && wasReset();
            break;
        }
        // The start-up passes unless the proxy hangs altogether; what
        // follows it in the same bytes is held as the rest.
        const ssize_t startUp = l->startUp.take(buf, n);
        if (!l->holdWhileHanging(false)) {
            reset = true;
            break;
        }
        if (l->answered.exchange(false)) {
            ++*l->exchanges;
            hold(l->delayUs->load());
        }
        bool sent = startUp == 0 || sendAll(l->server, buf, startUp);
        if (sent && startUp < n) {
            if (!l->holdWhileHanging(true)) {
                reset = true;
                break;
            }
            sent = sendAll(l->server, buf + startUp, n - startUp);
        }
        if (!sent) {
            reset = wasReset();
            break;
        }
    }
    l->done(reset);
}

void serverToClient(Link* l)
{
    char buf[65536];
    bool reset = false;
    for (;;) {
        const ssize_t n = ::recv(l->server, buf, sizeof buf, 0);
        if (n <= 0) {
            reset = n < 0 && wasReset();
            break;
        }
        if (!l->holdWhileHanging(false)) {
            reset = true;
            break;
        }
        l->answered = true;
        if (!sendAll(l->client, buf, n)) {
            reset = wasReset();
            break;
        }
        // Paced: the next bytes go once these would have passed.
        if (const qint64 rate = l->rate->load(); rate > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(qint64(n) * 1000000 / rate));
    }
    l->done(reset);
}

} // namespace

DelayProxy::DelayProxy(QString targetHost, int targetPort)
    : m_host(std::move(targetHost)), m_targetPort(targetPort), m_holds(std::make_shared<Holds>())
{
}

void DelayProxy::setNewConnectionsHeld(bool held)
{
    std::lock_guard<std::mutex> hold(m_holds->lock);
    if (!held)
        m_holds->newHeld = 0;
    else if (m_holds->newHeld.load() == 0)
        m_holds->newHeld = ++m_holds->lastHold;
}

void DelayProxy::holdConnectionAt(int serverSidePort, bool held)
{
    std::lock_guard<std::mutex> hold(m_holds->lock);
    if (held)
        m_holds->ports.insert(serverSidePort);
    else
        m_holds->ports.erase(serverSidePort);
    m_holds->anyPort = !m_holds->ports.empty();
}

DelayProxy::~DelayProxy()
{
    if (m_listener >= 0) {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
    }
}

bool DelayProxy::start(int port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    socklen_t len = sizeof a;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listener, 64) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        std::fprintf(stderr, "delay proxy: cannot listen on port %d: %s\n", port, std::strerror(errno));
        return false;
    }
    m_port = ntohs(a.sin_port);
    std::thread([listener = m_listener, host = m_host, target = m_targetPort, delay = m_delayUs, count = m_exchanges,
                 hanging = m_hanging, afterStartUp = m_afterStartUp, held = m_held, rate = m_rate, holds = m_holds] {
        for (;;) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            // Held from here, should new connections be held now.
            const quint64 acceptedInHold = holds->newHeld.load();
            noDelay(client);
            const int server = connectTo(host, target);
            if (server < 0) {
                ::close(client);
                continue;
            }
            auto* l = new Link;
            l->client = client;
            l->server = server;
            l->delayUs = delay;
            l->exchanges = count;
            l->hanging = hanging;
            l->afterStartUp = afterStartUp;
            l->held = held;
            l->rate = rate;
            l->holds = holds;
            l->acceptedInHold = acceptedInHold;
            sockaddr_storage own{};
            socklen_t ownLength = sizeof own;
            if (::getsockname(server, reinterpret_cast<sockaddr*>(&own), &ownLength) == 0)
                l->serverSidePort = own.ss_family == AF_INET6
                                        ? ntohs(reinterpret_cast<const sockaddr_in6*>(&own)->sin6_port)
                                        : ntohs(reinterpret_cast<const sockaddr_in*>(&own)->sin_port);
            std::thread(clientToServer, l).detach();
            std::thread(serverToClient, l).detach();
        }
    }).detach();
    return true;
}

} // namespace bench
