#pragma once
// A database server that stops answering without closing its connections:
// the tools' proxy (tools/common/DelayProxy.h) between the station and the
// tests' server, hanging when told to, altogether (nothing passed on either
// way, a new connection accepted and its start-up held) or once each
// connection's start-up has passed (a station logged in, then silence); or
// slowed, as over a slow network.
// Should the station itself hang with it, the proxy answers again after a
// minute, so that the test fails rather than waits out its time limit.
// Header only: a test that uses it links the tools' common library.
#include "DelayProxy.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qotest {

class HangingServer {
public:
    enum class Hang { No, Everything, AfterStartUp };

    HangingServer() : m_proxy(pgParams(QString()).host, pgParams(QString()).port)
    {
        m_ok = m_proxy.start();
        m_guard = std::thread([this] {
            // Every wait looks again at what it waits for, the end included:
            // a wake-up missed while the guard was not waiting is not waited
            // for again.
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_done) {
                if (m_hang == Hang::No) {
                    m_wake.wait(lock, [this] { return m_done || m_hang != Hang::No; });
                } else if (!m_wake.wait_for(lock, std::chrono::minutes(1),
                                            [this] { return m_done || m_hang == Hang::No; })) {
                    set(Hang::No);
                }
            }
        });
    }
    ~HangingServer()
    {
        hang(Hang::No);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_guard.join();
    }
    HangingServer(const HangingServer&) = delete;
    HangingServer& operator=(const HangingServer&) = delete;

    bool ok() const { return m_ok; }
    int port() const { return m_proxy.port(); }
    // Times the proxy has held what came on a connection.
    quint64 held() const { return m_proxy.held(); }
    // Still hanging: neither let go by the test nor by the guard.
    bool hanging()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hang != Hang::No;
    }
    void hang(Hang how)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            set(how);
        }
        m_wake.notify_all();
    }
    void hang(bool hanging) { hang(hanging ? Hang::Everything : Hang::No); }
    // The network to the station slowed: what the server sends reaches it
    // at most this fast (0: as it comes).
    void slowTo(qint64 bytesPerSecond) { m_proxy.setBytesPerSecond(bytesPerSecond); }

private:
    void set(Hang how) // under m_mutex
    {
        m_hang = how;
        m_proxy.setHanging(how == Hang::Everything);
        m_proxy.setHangingAfterStartUp(how == Hang::AfterStartUp);
    }

    bench::DelayProxy m_proxy;
    bool m_ok = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Hang m_hang = Hang::No;
    bool m_done = false;
    std::thread m_guard;
};

// The station reaches its server through the proxy (CnYear is CnMain), by
// that name or address of this computer.
inline bool throughProxy(const HangingServer& server, const QString& host = QStringLiteral("127.0.0.1"))
{
    ConnectionParams through = CnMain().params();
    through.host = host;
    through.port = server.port();
    return CnMain().open(through);
}

} // namespace qotest
