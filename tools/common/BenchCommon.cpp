#include "BenchCommon.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace bench {

bool pgServerNamed() { return !qEnvironmentVariableIsEmpty("QO_PG_HOST"); }

ConnectionParams pgServerParams(const QString& database)
{
    ConnectionParams p;
    p.driver = QStringLiteral("QPSQL");
    p.database = database;
    p.host = qEnvironmentVariable("QO_PG_HOST");
    p.port = qEnvironmentVariableIntValue("QO_PG_PORT");
    p.login = qEnvironmentVariable("QO_PG_USER");
    return p;
}

bool onPgScratchDatabase(const QString& prefix, const std::function<bool(const QString& database)>& work)
{
    if (!pgServerNamed())
        return true;
    const QString name = prefix + QString::number(QCoreApplication::applicationPid());
    Connection admin;
    if (!admin.open(pgServerParams(QStringLiteral("postgres"))) ||
        !admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        std::fprintf(stderr, "postgresql: cannot create the database: %s\n", qPrintable(admin.errorText()));
        return false;
    }
    const bool ok = work(name);
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    return ok;
}

bool runDatagen(const QString& home, int weighings, int firstSerial, const QString& database)
{
    QStringList args{QStringLiteral("--home"), home, QStringLiteral("--weighings"), QString::number(weighings),
                     QStringLiteral("--first-serial"), QString::number(firstSerial)};
    if (!database.isEmpty())
        args << QStringLiteral("--database") << database;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/datagen"), args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace bench
