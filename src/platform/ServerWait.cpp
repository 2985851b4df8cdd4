#include "ServerWait.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Waits for one of `events` on the socket until the deadline; false on the
// deadline or an error.
bool waitFor(int fd, short events, qint64 deadline, qint64 (*now)())
{
    for (;;) {
        const qint64 left = deadline - now();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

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

qint64 ServerWait::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ServerWait::watch(int socket, int waitMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_socket = socket;
        m_waitMs = std::max(waitMs, 2);
        m_cut = false;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

void ServerWait::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_socket = -1;
}

void ServerWait::begin()
{
    m_since.store(nowMs());
    m_depth.fetch_add(1);
    if (m_idle.load()) {
        // The thread sleeps until a statement goes out: woken under the lock,
        // so that the wake comes after it has gone to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }
}

void ServerWait::end() { m_depth.fetch_sub(1); }

void ServerWait::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (m_socket < 0 || m_depth.load() == 0) {
            m_idle.store(true);
            if (m_socket < 0 || m_depth.load() == 0)
                m_wake.wait(lock);
            m_idle.store(false);
            continue;
        }
        const qint64 half = m_waitMs / 2;
        const qint64 since = m_since.load();
        const qint64 due = since + half;
        const qint64 now = nowMs();
        if (now < due) {
            m_wake.wait_for(lock, std::chrono::milliseconds(due - now));
            continue;
        }
        // Half the wait without an answer: does the server answer at all?
        const int socket = m_socket;
        lock.unlock();
        const bool answers = serverAnswers(socket, int(half));
        lock.lock();
        // Answered meanwhile, another statement out, or the connection gone.
        if (m_socket != socket || m_depth.load() == 0 || m_since.load() != since)
            continue;
        if (answers) {
            m_since.store(nowMs()); // a slow statement on a server that runs
            continue;
        }
        // Marked before the socket is shut: the call that fails on it then
        // finds the cut, whichever thread it runs on.
        m_cut = true;
        ::shutdown(socket, SHUT_RDWR);
        m_socket = -1;
    }
}

bool ServerWait::serverAnswers(int socket, int withinMs)
{
    const qint64 deadline = nowMs() + std::max(withinMs, 1);
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    const int fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), length) == 0 || errno == EINPROGRESS) {
        int error = 0;
        socklen_t size = sizeof error;
        if (waitFor(fd, POLLOUT, deadline, nowMs) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0
            && error == 0) {
            // The request to talk encrypted, the first thing a client may
            // send: the server answers it with one byte (or closes).
            const quint32 request[2] = {htonl(8), htonl(80877103)};
            if (::send(fd, request, sizeof request, MSG_NOSIGNAL) == ssize_t(sizeof request)
                && waitFor(fd, POLLIN, deadline, nowMs)) {
                char reply = 0;
                answered = ::recv(fd, &reply, 1, 0) >= 0;
            }
        }
    }
    ::close(fd);
    return answered;
}

} // namespace platform
