#pragma once
// A TCP proxy for measuring a client over a slower network: it listens on a
// local port, forwards every connection to the target server, holds each
// exchange the client starts (its first bytes after the server's answer) for
// a set delay before passing it on, and counts those exchanges, so a
// benchmark can tell the round trips a piece of work makes and what they
// cost at a given latency. It also plays a server that hangs: while told
// to, it passes nothing on either way and answers no new connection, its
// connections staying open; or one that hangs once a station is in: each
// connection's start-up passes, and nothing after it. A test can also hold
// one connection for good (as if its server process had stopped) and the
// connections made while it says so (as if the server's process that takes
// them had stopped), the rest going on. Plain sockets and a thread per
// direction; for tools and tests only.
#include <QString>

#include <atomic>
#include <memory>

namespace bench {

class DelayProxy {
public:
    DelayProxy(QString targetHost, int targetPort);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // Listens on 127.0.0.1 at that port (0: a free one). False with the
    // reason on stderr.
    bool start(int port = 0);
    int port() const { return m_port; }
    // The delay each exchange is held, in microseconds (0: none).
    void setDelayMicroseconds(int us) { m_delayUs->store(us); }
    // Exchanges begun by clients since the start.
    quint64 exchanges() const { return m_exchanges->load(); }
    // While true nothing is passed on, either way, on any connection, old or
    // new (a server that stops answering without closing a connection);
    // false passes on what was held and what follows.
    void setHanging(bool hanging) { m_hanging->store(hanging); }
    // While true each connection, old or new, passes its start-up (the
    // client's start-up packets and the server's answer to them: a new
    // connection is accepted and logged in) and then nothing the client
    // sends (the driver's first statement of a connection just made, the
    // next statement of one made before): a server that goes silent once it
    // has taken a station in. False passes on what was held.
    void setHangingAfterStartUp(bool hanging) { m_afterStartUp->store(hanging); }
    // What the server sends reaches the client at most this fast, in bytes
    // a second (0: as it comes): a slow network, under which a client that
    // takes the rest of a long result before it can go on shows.
    void setBytesPerSecond(qint64 rate) { m_rate->store(rate); }
    // While true a connection made (accepted) is held altogether, its
    // start-up too, until it is false again; connections made before pass.
    void setNewConnectionsHeld(bool held);
    // The connection whose own port towards the server is `serverSidePort`
    // (what the server sees as its client's port: inet_client_port()) is
    // held altogether while `held`. A connection held so, or held as new,
    // whose client goes away is closed, nothing held passed on.
    void holdConnectionAt(int serverSidePort, bool held);
    // Times the proxy has held what came on a connection since the start.
    quint64 held() const { return m_held->load(); }

    struct Holds;

private:
    QString m_host;
    int m_targetPort = 0;
    int m_port = 0;
    int m_listener = -1;
    // Shared with the connection threads, which may outlive the proxy.
    std::shared_ptr<std::atomic<int>> m_delayUs = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<quint64>> m_exchanges = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<bool>> m_hanging = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_afterStartUp = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<quint64>> m_held = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<qint64>> m_rate = std::make_shared<std::atomic<qint64>>(0);
    std::shared_ptr<Holds> m_holds;
};

} // namespace bench
