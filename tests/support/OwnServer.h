#pragma once
// A PostgreSQL cluster of a test's own (the binaries ./test.sh uses, in a
// temporary folder, run as the postgres user when the tests run as root),
// which the test stops as a server is stopped at once (pg_ctl's immediate
// shutdown: the sessions told and closed, new connections refused) and
// starts again on the same port. While it lives, QO_PG_HOST, QO_PG_PORT and
// QO_PG_USER name it, so TestDb and pgParams make their databases there.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qotest {

class OwnServer {
public:
    // The server's programs are installed.
    static bool available();
    // `hostLogin`: how a login over the network is checked (pg_hba.conf's
    // method: "trust", "scram-sha-256" ...); one on the local socket is
    // trusted.
    explicit OwnServer(const QString& hostLogin = QStringLiteral("trust"));
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // Made and running; error() tells why not.
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    // The folder of its local socket.
    QString socketFolder() const { return m_dir.path(); }

    bool stop();
    bool start();

private:
    bool run(const QStringList& command);

    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    bool m_ok = false;
    bool m_running = false;
    QString m_error;
    QByteArray m_env[3];
};

} // namespace qotest
