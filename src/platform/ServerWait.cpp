#include "ServerWait.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

// The watched connection's socket, as a descriptor of the watch's own.
struct ServerWait::Socket {
    explicit Socket(int from) : fd(::fcntl(from, F_DUPFD_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    // The connection is reset: its calls fail at once, and the server's
    // process finds it gone at once too, even while it waits to write rows
    // nobody reads (it takes no cancel there). A connection that cannot be
    // reset so (a local socket) is shut both ways. The descriptor stays
    // open, so that its number is never given to another socket while the
    // client library still holds it.
    void shut() const
    {
        sockaddr none{};
        none.sa_family = AF_UNSPEC;
        ::connect(fd, &none, sizeof none);
        ::shutdown(fd, SHUT_RDWR);
    }
    const int fd;
};

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// 1 when one of `events` (or an error) comes on the socket within `ms`, 0
// when none came, -1 on a failure. An interrupted wait starts again: it may
// only wait longer.
int pollFor(int fd, short events, int ms)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, ms);
        if (n >= 0)
            return n > 0 ? 1 : 0;
        if (errno != EINTR)
            return -1;
    }
}

// A new connection to the address of a connection's socket: accepted, then
// the request to talk encrypted (the first thing a client may send), which a
// server answers with one byte or by closing.
class ConnectionLook : public ServerWait::Look {
public:
    explicit ConnectionLook(int socket)
    {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            return;
        m_fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&peer), length) == 0)
            m_state = State::Connected;
        else if (errno == EINPROGRESS)
            m_state = State::Connecting;
    }
    ~ConnectionLook() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ConnectionLook(const ConnectionLook&) = delete;
    ConnectionLook& operator=(const ConnectionLook&) = delete;

    Step next(int ms) override
    {
        switch (m_state) {
        case State::Failed: return Step::Failed;
        case State::Connecting: {
            const int n = pollFor(m_fd, POLLOUT, ms);
            if (n <= 0)
                return n == 0 ? Step::Waited : Step::Failed;
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return fail();
            m_state = State::Connected;
            return ask();
        }
        case State::Connected: return ask();
        case State::Asked: {
            const int n = pollFor(m_fd, POLLIN, ms);
            if (n <= 0)
                return n == 0 ? Step::Waited : Step::Failed;
            char reply = 0;
            return ::recv(m_fd, &reply, 1, 0) >= 0 ? Step::Answered : fail();
        }
        }
        return Step::Failed;
    }

private:
    enum class State { Failed, Connecting, Connected, Asked };
    Step fail()
    {
        m_state = State::Failed;
        return Step::Failed;
    }
    Step ask()
    {
        const quint32 request[2] = {htonl(8), htonl(80877103)};
        if (::send(m_fd, request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request))
            return fail();
        m_state = State::Asked;
        return Step::Accepted;
    }

    int m_fd = -1;
    State m_state = State::Failed;
};

} // namespace

ServerWait::ServerWait() : m_world{steadyMs, serverAnswers} {}

ServerWait::ServerWait(World world) : m_world(std::move(world)), m_byHand(true) {}

ServerWait::~ServerWait()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

qint64 ServerWait::now() const { return m_world.now(); }

void ServerWait::watch(int socket, int waitMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_own.reset();
        if (socket >= 0) {
            auto own = std::make_shared<Socket>(socket);
            if (own->fd >= 0)
                m_own = std::move(own);
        }
        m_waitMs = std::max(waitMs, 2);
        m_cut = false;
        if (!m_thread.joinable() && !m_byHand)
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

void ServerWait::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_own.reset();
}

void ServerWait::shut()
{
    std::shared_ptr<Socket> own;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        own = m_own;
    }
    if (own)
        own->shut();
}

std::function<void()> ServerWait::shutter() const
{
    // Held weakly: the socket goes with its connection, whoever holds this.
    std::lock_guard<std::mutex> lock(m_mutex);
    return [own = std::weak_ptr<Socket>(m_own)] {
        if (const std::shared_ptr<Socket> socket = own.lock())
            socket->shut();
    };
}

void ServerWait::begin()
{
    m_since.store(now());
    m_words.fetch_add(1);
    m_depth.fetch_add(1);
    if (m_idle.load()) {
        // The thread sleeps until a statement goes out: woken under the lock,
        // so that the wake comes after it has gone to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }
}

void ServerWait::end() { m_depth.fetch_sub(1); }

void ServerWait::heard()
{
    m_since.store(now());
    m_words.fetch_add(1);
}

qint64 ServerWait::turn()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return turn(lock);
}

qint64 ServerWait::turn(std::unique_lock<std::mutex>& lock)
{
    if (!m_own || m_cut.load() || m_depth.load() <= 0)
        return -1;
    const qint64 half = m_waitMs / 2;
    const quint64 words = m_words.load();
    const qint64 since = m_since.load();
    const qint64 due = since + half - now();
    if (due > 0)
        return due;
    // Half the wait without an answer: does the server answer at all?
    const std::shared_ptr<Socket> own = m_own;
    lock.unlock();
    const bool answers = m_world.looks(own->fd, int(half));
    lock.lock();
    // Answered meanwhile, held by its caller, another statement out, or the
    // connection gone: the watch looks afresh.
    if (m_own != own || m_depth.load() <= 0 || m_words.load() != words)
        return 0;
    if (answers) {
        m_since.store(now()); // a slow statement on a server that runs
        return half;
    }
    // Marked before the socket is shut: the call that fails on it then
    // finds the cut, whichever thread it runs on.
    m_cut = true;
    own->shut();
    return -1;
}

void ServerWait::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        const qint64 next = turn(lock);
        if (m_quit)
            break;
        if (next < 0) {
            m_idle.store(true);
            if (!m_own || m_cut.load() || m_depth.load() <= 0)
                m_wake.wait(lock);
            m_idle.store(false);
        } else if (next > 0) {
            m_wake.wait_for(lock, std::chrono::milliseconds(next));
        }
    }
}

bool ServerWait::answers(Look& look, int withinMs)
{
    const int ms = std::max(withinMs, 1);
    for (;;) {
        switch (look.next(ms)) {
        case Look::Step::Accepted: continue; // the answer has its whole time
        case Look::Step::Answered: return true;
        case Look::Step::Waited:
        case Look::Step::Failed: return false;
        }
    }
}

bool ServerWait::serverAnswers(int socket, int withinMs)
{
    ConnectionLook look(socket);
    return answers(look, withinMs);
}

} // namespace platform
