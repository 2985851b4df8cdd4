#include "DelayProxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace bench {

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

struct Link {
    int client = -1, server = -1;
    std::atomic<bool> answered{true}; // the server spoke since the client last did
    std::atomic<int> open{2};
    std::atomic<bool> closing{false};
    std::shared_ptr<std::atomic<int>> delayUs;
    std::shared_ptr<std::atomic<quint64>> exchanges;
    std::shared_ptr<std::atomic<bool>> hanging;

    // What came is held while the proxy hangs (or until the link closes).
    void holdWhileHanging() const
    {
        while (hanging->load() && !closing.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void done()
    {
        closing = true;
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        if (--open == 0) {
            ::close(client);
            ::close(server);
            delete this;
        }
    }
};

void clientToServer(Link* l)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(l->client, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        l->holdWhileHanging();
        if (l->answered.exchange(false)) {
            ++*l->exchanges;
            hold(l->delayUs->load());
        }
        if (!sendAll(l->server, buf, n))
            break;
    }
    l->done();
}

void serverToClient(Link* l)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(l->server, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        l->holdWhileHanging();
        l->answered = true;
        if (!sendAll(l->client, buf, n))
            break;
    }
    l->done();
}

} // namespace

DelayProxy::DelayProxy(QString targetHost, int targetPort) : m_host(std::move(targetHost)), m_targetPort(targetPort) {}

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
                 hanging = m_hanging] {
        for (;;) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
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
            std::thread(clientToServer, l).detach();
            std::thread(serverToClient, l).detach();
        }
    }).detach();
    return true;
}

} // namespace bench
