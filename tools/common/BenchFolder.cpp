/*
 * Builds a benchmark's data folder, logs in to it and drops the PostgreSQL databases made for it.
 * makeDataFolder() goes first: it writes the server settings under the new home and has the
 * generator fill the databases. loginToFolder() then reads settings back and opens the main
 * database, from which it learns which year to load. Both reset the login state and point AppEnv
 * at their folder, so the process works with one folder at a time.
 */
#include "BenchFolder.h"

#include "BenchCommon.h"
#include "core/LoginState.h"
#include "core/Upgrades.h"
#include "masters/local/SyncLocalMasters.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "shell/setup/DataIni.h"

#include <QDir>
#include <QSettings>

#include <cstdio>

namespace bench {

bool makeDataFolder(const QString& engine, const QString& home, int weighings, int firstSerial, const QString& database)
{
    // Whatever `home` held is deleted, so it must name a scratch folder.
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    resetLoginState();
    AppEnv::setHome(home);
    if (engine == QLatin1String("postgresql")) {
        const ConnectionParams a = pgServerParams(QStringLiteral("postgres"));
        AppEnv::writeServerSettings({a.driver, a.host, a.port, a.login, QString()});
    } else {
        AppEnv::writeServerSettings({QStringLiteral("QSQLITE"), QStringLiteral("127.0.0.1"), 1433, QString(), QString()});
    }
    // The generator's statements over a million rows (an index made, a
    // year's rows copied) take longer than a station waits for the server's
    // answer: it waits ten minutes, the folder's stations then the default.
    const bool pg = engine == QLatin1String("postgresql");
    if (pg)
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 600);
    // The result is kept rather than returned at once, so that the longer timeout is taken out of
    // the settings after a failure too.
    const bool made = runDatagen(home, weighings, firstSerial, database);
    if (pg)
        AppEnv::registry()->remove(QStringLiteral("Server/ConnectTimeout"));
    if (made)
        return true;
    std::fprintf(stderr, "%s: the data generator failed\n", qPrintable(engine));
    return false;
}

bool loginToFolder(const QString& home, QString* error)
{
    resetLoginState();
    AppEnv::setHome(home);
    AppEnv::forceInternet(true);
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), QDir(home).filePath(QStringLiteral("no-port")));
    SetServerValues(PeekDataIni());
    if (!OpenMain()) {
        *error = QStringLiteral("cannot open the main database: ") + CnMain().errorText();
        return false;
    }
    // On an empty tbYear, MAX gives NULL, which toInt() turns into 0.
    const int yearId = CnMain().scalar(QStringLiteral("SELECT MAX(YearId) FROM tbYear")).toInt();
    // The order counts: the year's and company's values are loaded before the year connection
    // opens, and the first failure skips the rest.
    if (!LoadYearValues(yearId) || !LoadCompanyValues(1, QString()) || !OpenYear() || !OpenLocal()) {
        *error = QStringLiteral("cannot load the login values");
        return false;
    }
    ls().LoginUserId = 1;
    SchemaUpgrade upgrade;
    UpgradeIndexes(upgrade, CnYear(), CnMain());
    return localcopy::CopyMasters(CnYear(), CnMain(), CnLocal(), {}, error);
}

void dropPgDatabases(const QStringList& databases)
{
    if (databases.isEmpty())
        return;
    Connection admin;
    // Connected to `postgres`, as PostgreSQL refuses to drop the database a session is in; FORCE
    // ends sessions still open on the others.
    if (admin.open(pgServerParams(QStringLiteral("postgres"))))
        for (const QString& db : databases)
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
}

} // namespace bench
