#include "BenchCommon.h"

#include <QCoreApplication>
#include <QProcess>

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
