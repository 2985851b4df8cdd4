#include "SessionBounds.h"

#include "AppEnv.h"


#include <algorithm>

namespace platform {

namespace {
int secondsSetting(const AppEnv::Registry& s, const char* key, int fallback)
{
    bool ok = false;
    const int v = s.value(QLatin1String(key)).toInt(&ok);
    return ok ? std::max(v, 0) : fallback;
}
} // namespace

SessionBounds SessionBounds::fromSettings()
{
    const auto s = AppEnv::registry();
    SessionBounds b;
    b.idleInTransactionSeconds = secondsSetting(*s, "Server/IdleInTransactionTimeout", b.idleInTransactionSeconds);
    b.keepAliveIdleSeconds = secondsSetting(*s, "Server/KeepAliveIdle", b.keepAliveIdleSeconds);
    b.keepAliveIntervalSeconds = secondsSetting(*s, "Server/KeepAliveInterval", b.keepAliveIntervalSeconds);
    b.keepAliveCount = secondsSetting(*s, "Server/KeepAliveCount", b.keepAliveCount);
    b.connectionCheckSeconds = secondsSetting(*s, "Server/ConnectionCheckInterval", b.connectionCheckSeconds);
    return b;
}

QString SessionBounds::clientOptions(int connectTimeoutSeconds) const
{
    // The client library probes by default, after the system's idle time;
    // each bound set replaces the system's.
    QString o = QStringLiteral("connect_timeout=%1;keepalives=1").arg(connectTimeoutSeconds);
    if (keepAliveIdleSeconds > 0)
        o += QStringLiteral(";keepalives_idle=%1").arg(keepAliveIdleSeconds);
    if (keepAliveIntervalSeconds > 0)
        o += QStringLiteral(";keepalives_interval=%1").arg(keepAliveIntervalSeconds);
    if (keepAliveCount > 0)
        o += QStringLiteral(";keepalives_count=%1").arg(keepAliveCount);
    return o;
}

QList<std::pair<QString, QString>> SessionBounds::serverSettings(int serverVersion) const
{
    // 0 is each setting's own "off" (the system's value for the probes).
    QList<std::pair<QString, QString>> out{
        {QStringLiteral("tcp_keepalives_idle"), QString::number(keepAliveIdleSeconds)},
        {QStringLiteral("tcp_keepalives_interval"), QString::number(keepAliveIntervalSeconds)},
        {QStringLiteral("tcp_keepalives_count"), QString::number(keepAliveCount)},
    };
    if (serverVersion >= 120000) {
        // What the server sends unacknowledged (rows to a station gone
        // without a word) is given up after the time the keep-alives take
        // to call a silent peer dead.
        const bool probes = keepAliveIdleSeconds > 0 && keepAliveIntervalSeconds > 0 && keepAliveCount > 0;
        const int seconds = probes ? keepAliveIdleSeconds + keepAliveIntervalSeconds * keepAliveCount : 0;
        out.append({QStringLiteral("tcp_user_timeout"), QString::number(seconds * 1000)});
    }
    if (serverVersion >= 90600)
        out.append(
            {QStringLiteral("idle_in_transaction_session_timeout"), QString::number(idleInTransactionSeconds * 1000)});
    if (serverVersion >= 140000)
        out.append(
            {QStringLiteral("client_connection_check_interval"), QString::number(connectionCheckSeconds * 1000)});
    return out;
}

QString SessionBounds::text(int connectTimeoutSeconds) const
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(connectTimeoutSeconds)
        .arg(idleInTransactionSeconds)
        .arg(keepAliveIdleSeconds)
        .arg(keepAliveIntervalSeconds)
        .arg(keepAliveCount)
        .arg(connectionCheckSeconds);
}

} // namespace platform
