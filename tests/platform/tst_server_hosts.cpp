// Where a server connection is made, as the client library makes it. A
// host list goes on past a host that accepts and never answers (after the
// station's wait), that refuses, or whose socket folder has no server, to
// the next; a server that answered and refused this station ends it. A
// unix socket folder, a service file, the password file (its line chosen
// by the host's name, not by the address the name was found at), sslmode
// and the kind of session wanted are the client library's.
#include "Environment.h"
#include "OwnServer.h"
#include "TestDb.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using qotest::Environment;

namespace {

// The station's server wait in these tests.
constexpr int kWaitSeconds = 2;

// A server that takes connections (the system completes them) and never
// answers a byte.
class SilentListener {
public:
    SilentListener(const char* address, int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        ::inet_pton(AF_INET, address, &a.sin_addr);
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_fd, 8) == 0;
    }
    ~SilentListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    bool ok() const { return m_ok; }
    // A connection came (and waits, never taken).
    bool reached() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    int m_fd = -1;
    bool m_ok = false;
};

// The address of the server a session is on; "local" on a local socket.
QString serverAddress(Connection& c)
{
    return c.scalar(QStringLiteral("SELECT COALESCE(host(inet_server_addr()), 'local')")).toString();
}

// The folder of the tests' server's local socket.
QString socketFolder()
{
    Connection c;
    if (!c.open(qotest::pgParams(QStringLiteral("postgres"))))
        return {};
    return c.scalar(QStringLiteral("SHOW unix_socket_directories")).toString().section(QLatin1Char(','), 0, 0);
}

QString filled(QString text, const QMap<QString, QString>& values)
{
    for (auto v = values.cbegin(); v != values.cend(); ++v)
        text.replace(v.key(), v.value());
    return text;
}

} // namespace

class tst_ServerHosts : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster: a server connection's making");
    }

    // The tests' server at 127.0.0.1, behind a first host that fails.
    void hostListGoesOnPastAHostThatFails_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("accepts and never answers") << "127.0.0.2";
        QTest::newRow("refuses") << "127.0.0.3";
        QTest::newRow("socket folder without a server") << "<empty folder>";
    }
    void hostListGoesOnPastAHostThatFails()
    {
        QFETCH(QString, first);
        qotest::TestHome home;
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        ConnectionParams p = qotest::pgParams(QStringLiteral("postgres"));
        const SilentListener silent("127.0.0.2", p.port);
        QVERIFY(silent.ok());
        QTemporaryDir empty;
        p.host = filled(first, {{QStringLiteral("<empty folder>"), empty.path()}}) + QStringLiteral(",127.0.0.1");
        Connection c;
        QVERIFY2(c.open(p), qPrintable(c.errorText()));
        QCOMPARE(serverAddress(c), QStringLiteral("127.0.0.1"));
        if (first == QLatin1String("127.0.0.2"))
            QVERIFY2(silent.reached(), "the first host was not tried");
    }

    // The forms of a connection the client library takes, each made or
    // refused as the library makes or refuses it; a refusal told in the
    // program's words for its reason, never as a server not reached.
    void connectionForms_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<QString>("at"); // the session's server address; empty: none made
        QTest::addColumn<QString>("told"); // what the message of one not made says
        const QString local = QStringLiteral("local"), tcp = QStringLiteral("127.0.0.1");
        QTest::newRow("socket folder") << "<socket>" << QByteArrayList{} << local << QString();
        QTest::newRow("host list with a socket folder")
            << "127.0.0.3,<socket>" << QByteArrayList{} << local << QString();
        QTest::newRow("service file") << "" << QByteArrayList{"PGSERVICEFILE=<service file>", "PGSERVICE=quarry"}
                                      << tcp << QString();
        QTest::newRow("sslmode disable") << "127.0.0.1" << QByteArrayList{"PGSSLMODE=disable"} << tcp << QString();
        QTest::newRow("sslmode require, a server without")
            << "127.0.0.1" << QByteArrayList{"PGSSLMODE=require"} << QString()
            << "The database server (127.0.0.1, port <port>) offers no encrypted connection, and this station's "
               "settings require one.";
        QTest::newRow("read-write session")
            << "127.0.0.3,127.0.0.1" << QByteArrayList{"PGTARGETSESSIONATTRS=read-write"} << tcp << QString();
        QTest::newRow("primary") << "<socket>,127.0.0.1" << QByteArrayList{"PGTARGETSESSIONATTRS=primary"} << local
                                 << QString();
        // (no standby among the hosts: the first that answers)
        QTest::newRow("standby preferred")
            << "127.0.0.1,<socket>" << QByteArrayList{"PGTARGETSESSIONATTRS=prefer-standby"} << tcp << QString();
        QTest::newRow("standby only") << "127.0.0.1,<socket>" << QByteArrayList{"PGTARGETSESSIONATTRS=standby"}
                                      << QString()
                                      << "is not a standby server, and this station's settings ask for a standby";
        QTest::newRow("read-only only") << "127.0.0.1,<socket>" << QByteArrayList{"PGTARGETSESSIONATTRS=read-only"}
                                        << QString()
                                        << "takes saves, and this station's settings ask for a read-only server";
        QTest::newRow("unknown session kind")
            << "127.0.0.1" << QByteArrayList{"PGTARGETSESSIONATTRS=some"} << QString()
            << "This station's server settings ask for a kind of server the program does not know "
               "(target_session_attrs some).";
    }
    void connectionForms()
    {
        QFETCH(QString, host);
        QFETCH(QByteArrayList, environment);
        QFETCH(QString, at);
        QFETCH(QString, told);
        qotest::TestHome home;
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        ConnectionParams p = qotest::pgParams(QStringLiteral("postgres"));
        const QString socket = socketFolder();
        QVERIFY(!socket.isEmpty());
        // The service names the host and port; the station's settings none.
        const QString serviceFile = home.file(QStringLiteral("pg_service.conf"));
        QFile service(serviceFile);
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(QStringLiteral("[quarry]\nhost=127.0.0.3,127.0.0.1\nport=%1\n").arg(p.port).toUtf8());
        service.close();
        const QMap<QString, QString> values{{QStringLiteral("<socket>"), socket},
                                            {QStringLiteral("<service file>"), serviceFile}};
        QByteArrayList settings;
        for (const QByteArray& e : environment)
            settings << filled(QString::fromUtf8(e), values).toUtf8();
        const Environment set(settings);
        p.host = filled(host, values);
        if (p.host.isEmpty())
            p.port = 0;

        Connection c;
        const bool opened = c.open(p);
        QVERIFY2(opened == !at.isEmpty(), qPrintable(c.errorText()));
        if (opened) {
            QCOMPARE(serverAddress(c), at);
            return;
        }
        told.replace(QStringLiteral("<port>"), QString::number(qotest::pgParams(QStringLiteral("postgres")).port));
        QVERIFY2(c.errorText().contains(told), qPrintable(c.errorText()));
        QVERIFY2(!c.errorText().contains(QStringLiteral("cannot be reached"))
                     && !c.errorText().contains(QStringLiteral("failed:")),
                 qPrintable(c.errorText()));
    }

    // A host the service file names, the station's settings naming none:
    // the message of a refusal names it as the program names a host.
    void serviceFilesHostNamedInARefusal()
    {
        qotest::TestHome home;
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        ConnectionParams p = qotest::pgParams(QStringLiteral("postgres"));
        const QString serviceFile = home.file(QStringLiteral("pg_service.conf"));
        QFile service(serviceFile);
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(
            QStringLiteral("[quarry]\nhost=127.0.0.1\nport=%1\nuser=qo_no_such_clerk\n").arg(p.port).toUtf8());
        service.close();
        const Environment set({"PGSERVICEFILE=" + serviceFile.toLocal8Bit(), "PGSERVICE=quarry"});
        const int port = p.port;
        p.host.clear();
        p.port = 0;
        p.login.clear();
        Connection c;
        QVERIFY(!c.open(p));
        QVERIFY2(c.errorText().startsWith(
                     QStringLiteral("The database server (127.0.0.1, port %1) has no login named qo_no_such_clerk.\r\n")
                         .arg(port)),
                 qPrintable(c.errorText()));
    }

    // The password file's line is the host's, by its name (the address it
    // was found at is another line); a server that refused this station's
    // login ends the list there, as the client library ends it.
    void passwordFileTakenByTheHostsName()
    {
        if (!qotest::OwnServer::available())
            QSKIP("no PostgreSQL binaries");
        qotest::TestHome home;
        qotest::OwnServer server(QStringLiteral("scram-sha-256"));
        QVERIFY2(server.ok(), qPrintable(server.error()));
        ConnectionParams p = qotest::pgParams(QStringLiteral("postgres"));
        p.port = server.port();
        {
            // (the local socket is trusted)
            ConnectionParams local = p;
            local.host = server.socketFolder();
            Connection admin;
            QVERIFY2(admin.open(local), qPrintable(admin.errorText()));
            QVERIFY(admin.exec(QStringLiteral("ALTER ROLE qotest PASSWORD 'gravel-42'")));
        }
        const QString passwords = home.file(QStringLiteral("pgpass"));
        QFile file(passwords);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("127.0.0.1:%1:*:qotest:not-this-one\nlocalhost:%1:*:qotest:gravel-42\n")
                       .arg(p.port)
                       .toUtf8());
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        const Environment set({"PGPASSFILE=" + passwords.toLocal8Bit()});

        const struct {
            const char* hosts;
            bool made;
        } cases[] = {{"localhost", true}, {"127.0.0.1,localhost", false}};
        for (const auto& k : cases) {
            p.host = QLatin1String(k.hosts);
            Connection c;
            const bool opened = c.open(p);
            QVERIFY2(opened == k.made, qPrintable(QStringLiteral("%1: %2").arg(p.host, c.errorText())));
            if (!opened)
                QVERIFY2(c.errorText().startsWith(QStringLiteral("The database server (127.0.0.1, port %1) refused "
                                                                  "the login qotest: the password is wrong")
                                                       .arg(p.port)),
                         qPrintable(c.errorText()));
        }
    }
};

QTEST_MAIN(tst_ServerHosts)
#include "tst_server_hosts.moc"
