#pragma once
// Test fixtures: a temporary data folder, a fresh database on SQLite or on the
// throwaway PostgreSQL cluster that ./test.sh starts, set up as a new
// installation would be (company 1, year 1 "2024-2025", user 1, site password;
// the starting GST rates, states and plant only when asked), and opened in the
// login state as CnMain = CnYear, with Master.db as CnLocal and the stored
// passwords' key open as after a first login.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>

class Connection;
struct ConnectionParams;

namespace qotest {

enum class Engine { SQLite, PostgreSQL };

// True when ./test.sh's cluster is there (QO_PG_HOST is set).
bool pgAvailable();
// The engines a test's rows run on, each with its row name: SQLite, and
// PostgreSQL when the cluster is there.
QList<std::pair<const char*, Engine>> engines();
// A database of that cluster, by its name on the server.
ConnectionParams pgParams(const QString& db);
QString engineName(Engine e);
// The rows of a test over windows on each engine: the columns `engine`
// (int) and `window` (QString), a row "engine/window" for each.
void addEngineWindowRows(const QStringList& windows);

// A temporary data folder: AppEnv's home, the login state reset, logins
// without their pause (Login/WaitMs 0).
class TestHome {
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

struct SeedValues {
    QString company = QStringLiteral("Test Stone Crusher");
    QString finYear = QStringLiteral("2024-2025");
    QString sitePassword = QStringLiteral("site1");
    QString user = QStringLiteral("admin");
    QString password = QStringLiteral("secret");
    bool startingMasters = false; // the setup's GST rates, states and plant
    // The main database's name as the site gives it ("QuarryOffice"); empty:
    // a name of the test's own. A database of that name on the tests' server
    // is dropped first: a test that names one holds it alone (a CTest
    // resource lock, where several programs name the same).
    QString database = {};
};

class TestDb {
public:
    // Builds the databases through the first-run setup and opens them in the
    // login state (year values loaded). ok() tells whether it worked.
    explicit TestDb(Engine e = Engine::SQLite, const SeedValues& seed = SeedValues());
    ~TestDb();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    Engine engine() const { return m_engine; }
    QString dbName() const { return m_dbName; }
    const TestHome& home() const { return *m_home; }

    Connection& main();  // CnMain of the login state
    Connection& local(); // CnLocal
    // A second, independent connection to the same database (another station).
    std::unique_ptr<Connection> openSecond();

private:
    Engine m_engine;
    std::unique_ptr<TestHome> m_home;
    QString m_dbName;
    bool m_ok = false;
    QString m_error;
};

// PostgreSQL: the server sessions on the database `other` is open on, but
// `other`'s own and the station's (its process id): the sessions of the
// station's long works, kept or working. Their process ids, in order.
QStringList worksSessions(Connection& other, const QVariant& stationPid);

// The login state as a login by that user leaves it: his code, his name and
// his account's key as his account holds them, the account made on the main
// database (with no password and no key) when there is none of that code.
bool actAsUser(int userId, const QString& userName = QStringLiteral("clerk"));

} // namespace qotest

// In a data function: adds the column "engine" and one row per engine
// ("sqlite", and "postgresql" when the cluster is there).
#define QO_ENGINE_DATA()                                                              \
    do {                                                                              \
        QTest::addColumn<int>("engine");                                              \
        QTest::newRow("sqlite") << int(qotest::Engine::SQLite);                       \
        if (qotest::pgAvailable())                                                    \
            QTest::newRow("postgresql") << int(qotest::Engine::PostgreSQL);           \
    } while (0)

// In the test function: a TestDb named `db` on the row's engine.
#define QO_ENGINE_DB(db)                                                              \
    QFETCH(int, engine);                                                              \
    qotest::TestDb db(static_cast<qotest::Engine>(engine));                           \
    QVERIFY2(db.ok(), qPrintable(db.error()))
