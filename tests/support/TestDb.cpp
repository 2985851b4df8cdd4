/*
 * Builds a complete installation for a test and logs into it. TestDb makes a TestHome first,
 * writes the server settings there, runs the first-run setup, opens the databases and the stored
 * passwords' key, and fills in the login; any step that fails leaves its reason in m_error and
 * ends the work. The login state and the connections are global to the program, so a second
 * fixture alive at the same time would disturb the first.
 */
#include "TestDb.h"

#include "core/LoginState.h"
#include "core/sitekey/SiteKey.h"
#include "core/sitekey/SitePassword.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "shell/setup/Setup.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QSettings>
#include <QSqlQuery>

namespace qotest {
namespace {
QAtomicInt g_seq;
} // namespace

ConnectionParams pgParams(const QString& db)
{
    ConnectionParams p;
    p.driver = QStringLiteral("QPSQL");
    p.database = db;
    p.host = qEnvironmentVariable("QO_PG_HOST");
    p.port = qEnvironmentVariableIntValue("QO_PG_PORT");
    p.login = qEnvironmentVariable("QO_PG_USER");
    return p;
}

bool pgAvailable() { return !qEnvironmentVariable("QO_PG_HOST").isEmpty(); }

QStringList worksSessions(Connection& other, const QVariant& stationPid)
{
    QStringList pids;
    // A null stationPid would give an empty list, since in SQL a comparison with NULL is not true
    // for any row.
    other.forEachRow(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                    "AND backend_type = 'client backend' AND pid <> pg_backend_pid() "
                                    "AND pid <> ? ORDER BY pid"),
                     {stationPid}, [&](const QSqlQuery& q) {
                         pids << q.value(0).toString();
                         return true;
                     });
    return pids;
}

QList<std::pair<const char*, Engine>> engines()
{
    QList<std::pair<const char*, Engine>> e = {{"sqlite", Engine::SQLite}};
    if (pgAvailable())
        e.append({"postgresql", Engine::PostgreSQL});
    return e;
}

QString engineName(Engine e) { return e == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"); }

void addEngineWindowRows(const QStringList& windows)
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("window");
    // The engine travels as an int, which the test casts back to Engine. A window frmX gives the
    // rows sqlite/frmX and, with the cluster there, postgresql/frmX.
    for (const auto& [name, engine] : engines())
        for (const QString& w : windows)
            QTest::newRow(qPrintable(engineName(engine) + QLatin1Char('/') + w)) << int(engine) << w;
}

TestHome::TestHome()
{
    // What an earlier test left open is closed before the home moves. The home is then set before
    // the registry values, so that they are written to this folder.
    resetLoginState();
    AppEnv::setHome(m_dir.path());
    AppEnv::forceInternet(true);
    // Logins go on without the one-second pause a person sees.
    AppEnv::registry()->setValue(QStringLiteral("Login/WaitMs"), 0);
    // Many test programs share one server: a loaded machine may take more
    // than a station's few seconds to start a connection.
    AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 30);
}

TestHome::~TestHome()
{
    // m_dir is deleted only after this body has run, so the connections are closed and the home is
    // moved before the folder goes.
    resetLoginState();
    AppEnv::forceInternet(std::nullopt);
    // The folder goes with the fixture: settings a test writes before its
    // next fixture land in a folder of the test program's own, removed as
    // it ends, never in a folder made again after it was removed.
    static QTemporaryDir between;
    AppEnv::setHome(between.path());
}

QString TestHome::file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

TestDb::TestDb(Engine e, const SeedValues& seed) : m_engine(e), m_home(std::make_unique<TestHome>())
{
    // The process id keeps programs on one server apart and the counter keeps one program's
    // fixtures apart: process 4711 makes qo_t4711_0, then qo_t4711_1.
    m_dbName =
        !seed.database.isEmpty()
            ? seed.database
            : QStringLiteral("qo_t%1_%2").arg(QCoreApplication::applicationPid()).arg(g_seq.fetchAndAddRelaxed(1));
    if (e == Engine::PostgreSQL) {
        if (!pgAvailable()) {
            m_error = QStringLiteral("PostgreSQL is not available (QO_PG_HOST unset)");
            return;
        }
        // Connected to the postgres database, because a session cannot drop the database it is on.
        Connection admin;
        // An unquoted name is folded to lower case by PostgreSQL, so QuarryOffice is stored as
        // quarryoffice, and the lookup lowers the name to match. FORCE ends sessions still open on
        // it, which would otherwise block the drop.
        if (!seed.database.isEmpty() && admin.open(pgParams(QStringLiteral("postgres")))
            && admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = LOWER(?)"), {m_dbName}).isValid())
            admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_dbName));
        const ConnectionParams p = pgParams(m_dbName);
        AppEnv::writeServerSettings({p.driver, p.host, p.port, p.login, QString()});
    } else {
        AppEnv::writeServerSettings({QStringLiteral("QSQLITE"), QStringLiteral("127.0.0.1"), 1433, QString(), QString()});
    }
    SetupValues v;
    v.company = seed.company;
    v.finYear = seed.finYear;
    v.sitePassword = seed.sitePassword;
    v.user = seed.user;
    v.password = seed.password;
    v.database = m_dbName;
    v.startingMasters = seed.startingMasters;
    // RunSetup is handed m_error to put its reason in, so nothing is added here.
    if (!RunSetup(v, &m_error))
        return;
    SetServerValues(m_dbName);
    if (!OpenMain()) {
        m_error = QStringLiteral("cannot open the main database: ") + CnMain().errorText();
        return;
    }
    // The order counts: the values of year 1 and company 1 are loaded before the year's connection
    // is opened, and the first failure skips the rest.
    if (!LoadYearValues(1) || !LoadCompanyValues(1, seed.company) || !OpenYear() || !OpenLocal()) {
        m_error = QStringLiteral("cannot load the login values");
        return;
    }
    // As the login does: the stored passwords' key, made for the new site.
    const std::vector<SitePasswordRow> rows = ReadSitePasswords(CnMain());
    // The empty check has to come first, as rows.front() is used twice after it.
    if (rows.empty()
        || !sitekey::settle(CnMain(), CnLocal(), seed.sitePassword, rows.front(),
                            sitekey::find(CnMain(), CnLocal(), seed.sitePassword, rows.front()), false, &m_error)) {
        m_error = QStringLiteral("cannot open the stored passwords' key: ") + m_error;
        return;
    }
    ls().LoginUserId = 1;
    ls().LoginUserName = seed.user;
    // Reached only when every step above worked, so each early return leaves ok() false.
    m_ok = true;
}

TestDb::~TestDb()
{
    resetLoginState(); // closes every connection
    if (m_engine == Engine::PostgreSQL && pgAvailable()) {
        // This also runs after a constructor that stopped early, when the database may never have
        // been made, hence IF EXISTS. The connections are closed above, before the drop.
        Connection admin;
        if (admin.open(pgParams(QStringLiteral("postgres"))))
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dbName));
    }
}

Connection& TestDb::main() { return CnMain(); }

bool actAsUser(int userId, const QString& userName)
{
    Connection& m = CnMain();
    bool ok = false;
    QSqlQuery q =
        m.query(QStringLiteral("SELECT UserName, AccountKey FROM tbUserAccount WHERE UserId = ?"), {userId}, &ok);
    if (!ok)
        return false;
    const bool found = q.next();
    // The account is made before the login state is touched, so a failed insert leaves the former
    // user logged in.
    if (!found
        && !m.exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (?, ?, '')"),
                   {userId, userName}))
        return false;
    ls().LoginUserId = userId;
    // A stored name wins over the argument: with user 1 stored as admin, asking for user 1 as
    // clerk logs in admin.
    ls().LoginUserName = found ? q.value(0).toString() : userName;
    ls().LoginAccountKey = found ? q.value(1).toString() : QString();
    return true;
}
Connection& TestDb::local() { return CnLocal(); }

std::unique_ptr<Connection> TestDb::openSecond()
{
    auto c = std::make_unique<Connection>();
    c->open(GetConnectionParams(m_dbName));
    return c;
}

} // namespace qotest
