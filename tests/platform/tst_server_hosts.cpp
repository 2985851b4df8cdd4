// Where a server connection is made, as the client library makes it. A
// host list goes on past a host that accepts and never answers (after the
// station's wait), that refuses, or whose socket folder has no server, to
// the next; a server that answered and refused this station ends it. A
// unix socket folder, a service file, the password file (its line chosen
// by the host's name, not by the address the name was found at), sslmode
// and the kind of session wanted are the client library's.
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

namespace {

// The station's server wait in these tests.
constexpr int kWaitSeconds = 2;

// Environment variables ("NAME=value") set for a scope, put back after it.
class Environment {
public:
    explicit Environment(const QByteArrayList& settings)
    {
        for (const QByteArray& s : settings) {
            const qsizetype is = s.indexOf('=');
            const QByteArray name = s.left(is);
            m_before.append(
                {name, qEnvironmentVariableIsSet(name.constData()) ? qgetenv(name.constData()) : QByteArray()});
            qputenv(name.constData(), s.mid(is + 1));
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_before) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    QList<std::pair<QByteArray, QByteArray>> m_before;
};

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
    // refused as the library makes or refuses it.
    void connectionForms_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<QString>("at"); // the session's server address; empty: none made
        const QString local = QStringLiteral("local"), tcp = QStringLiteral("127.0.0.1");
        QTest::newRow("socket folder") << "<socket>" << QByteArrayList{} << local;
        QTest::newRow("host list with a socket folder") << "127.0.0.3,<socket>" << QByteArrayList{} << local;
        QTest::newRow("service file") << "" << QByteArrayList{"PGSERVICEFILE=<service file>", "PGSERVICE=quarry"}
                                      << tcp;
        QTest::newRow("sslmode disable") << "127.0.0.1" << QByteArrayList{"PGSSLMODE=disable"} << tcp;
        QTest::newRow("sslmode require, a server without")
            << "127.0.0.1" << QByteArrayList{"PGSSLMODE=require"} << QString();
        QTest::newRow("read-write session")
            << "127.0.0.3,127.0.0.1" << QByteArrayList{"PGTARGETSESSIONATTRS=read-write"} << tcp;
        QTest::newRow("primary") << "<socket>,127.0.0.1" << QByteArrayList{"PGTARGETSESSIONATTRS=primary"} << local;
        // (no standby among the hosts: the first that answers)
        QTest::newRow("standby preferred")
            << "127.0.0.1,<socket>" << QByteArrayList{"PGTARGETSESSIONATTRS=prefer-standby"} << tcp;
        QTest::newRow("standby only") << "127.0.0.1,<socket>" << QByteArrayList{"PGTARGETSESSIONATTRS=standby"}
                                      << QString();
        QTest::newRow("read-only only") << "127.0.0.1,<socket>" << QByteArrayList{"PGTARGETSESSIONATTRS=read-only"}
                                        << QString();
        QTest::newRow("unknown session kind")
            << "127.0.0.1" << QByteArrayList{"PGTARGETSESSIONATTRS=some"} << QString();
    }
    void connectionForms()
    {
        QFETCH(QString, host);
        QFETCH(QByteArrayList, environment);
        QFETCH(QString, at);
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
        if (opened)
            QCOMPARE(serverAddress(c), at);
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
                QVERIFY2(c.errorText().contains(QStringLiteral("password authentication failed")),
                         qPrintable(c.errorText()));
        }
    }
};

QTEST_MAIN(tst_ServerHosts)
#include "tst_server_hosts.moc"
