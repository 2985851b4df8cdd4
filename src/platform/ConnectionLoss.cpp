#include "ConnectionLoss.h"

#include "Connection.h"

#include <QDir>
#include <QMutex>
#include <QSqlError>

namespace platform {

namespace {
const QString kStartConnection = QStringLiteral("\r\nUse Start Connection to connect to the server again.");

QMutex g_handlerLock;
std::function<QString(const QString&)> g_damagedFileHandler;

QString damagedFileAdvice(const QString& path)
{
    std::function<QString(const QString&)> handler;
    {
        const QMutexLocker lock(&g_handlerLock);
        handler = g_damagedFileHandler;
    }
    const QString said = handler ? handler(path) : QString();
    return said.isEmpty() ? QStringLiteral("Restore it from a backup copy.") : said;
}
} // namespace

bool connectionLost(bool statusBad, const QString& sqlState, const QString& text)
{
    if (statusBad || sqlState.startsWith(QLatin1String("08")))
        return true;
    for (const char* code : {"57P01", "57P02", "57P03", "25P03", "57P05"})
        if (sqlState == QLatin1String(code))
            return true;
    for (const char* said :
         {"server closed the connection unexpectedly", "no connection to the server", "terminating connection",
          "connection to server was lost", "could not receive data", "could not send data"})
        if (text.contains(QLatin1String(said), Qt::CaseInsensitive))
            return true;
    return false;
}

QString lostMessage(const QString& sqlState)
{
    QString why = QStringLiteral("the server or the network between closed it");
    if (sqlState == QLatin1String("57P01") || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03"))
        why = QStringLiteral("the server was stopped or restarted");
    else if (sqlState == QLatin1String("25P03"))
        why = QStringLiteral("the server ended it, as this station had left a save unfinished for longer than the "
                             "server allows (Server/IdleInTransactionTimeout)");
    else if (sqlState == QLatin1String("57P05"))
        why = QStringLiteral("the server ended it after it had been left idle");
    return QStringLiteral("The connection to the server is lost: %1.").arg(why) + kStartConnection;
}

QString unansweredMessage(int waitSeconds)
{
    return QStringLiteral("The server did not answer within %1 seconds: the connection to it is closed.\r\n"
                          "Use Start Connection once the server answers again.")
        .arg(waitSeconds);
}

QString stoppedMessage(int waitedSeconds)
{
    return QStringLiteral("The server had not answered for %1 seconds and the wait was stopped: the connection to it "
                          "is closed, and what was not saved is not kept.\r\n"
                          "Use Start Connection once the server answers again, then try again.")
        .arg(waitedSeconds);
}

QString commitUnknownNote()
{
    return QStringLiteral("\r\nThe save was being completed when the connection ended: whether the server kept it is "
                          "not known. Look for it before you save it again.");
}

bool fileDamaged(const QString& sqliteCode)
{
    bool ok = false;
    const int code = sqliteCode.toInt(&ok) & 0xff;
    return ok && (code == 11 || code == 26); // SQLITE_CORRUPT, SQLITE_NOTADB
}

QString damagedFileMessage(const QString& path, const QString& damage)
{
    return QStringLiteral("The database file %1 cannot be used: it is damaged (%2).\r\n%3")
        .arg(QDir::toNativeSeparators(path), damage, damagedFileAdvice(path));
}

void setDamagedFileHandler(std::function<QString(const QString& path)> handler)
{
    const QMutexLocker lock(&g_handlerLock);
    g_damagedFileHandler = std::move(handler);
}

QString failedReadMessage(const Connection& cn, const QSqlError& e)
{
    if (!cn.dialect().isPg() && fileDamaged(e.nativeErrorCode())) {
        const QString damage = e.databaseText().trimmed();
        return damagedFileMessage(cn.params().database, damage.isEmpty() ? e.text().trimmed() : damage);
    }
    return e.text().trimmed();
}

} // namespace platform
