#include "AppEnv.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QTextStream>

static void initDefaultsResourceGlobal() { Q_INIT_RESOURCE(defaults); }

namespace AppEnv {
namespace {
QString g_home;
std::optional<bool> g_forced;

void initDefaultsResource()
{
    static bool done = false;
    if (!done) {
        initDefaultsResourceGlobal();
        done = true;
    }
}
} // namespace

void setHome(const QString& dir)
{
    g_home = QDir(dir).absolutePath();
    QDir().mkpath(g_home);
}

void initHome(const QStringList& args)
{
    const int i = args.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < args.size()) {
        setHome(args.at(i + 1));
        return;
    }
    const QString env = qEnvironmentVariable("QUARRY_OFFICE_HOME");
    if (!env.isEmpty()) {
        setHome(env);
        return;
    }
    setHome(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString home()
{
    if (g_home.isEmpty())
        initHome({});
    return g_home;
}

QString path(const QString& fileName) { return QDir(home()).filePath(fileName); }

ServerSettings serverSettings()
{
    initDefaultsResource();
    QSettings defaults(QStringLiteral(":/defaults/Server.ini"), QSettings::IniFormat);
    QSettings s(path(QStringLiteral("Server.ini")), QSettings::IniFormat);
    auto get = [&](const char* key) {
        const QString k = QStringLiteral("Server/") + QLatin1String(key);
        return s.contains(k) ? s.value(k).toString() : defaults.value(k).toString();
    };
    ServerSettings r;
    r.driver = get("driver").trimmed().toUpper();
    if (r.driver != QLatin1String("QPSQL"))
        r.driver = QStringLiteral("QSQLITE");
    r.host = get("host");
    r.port = get("port").toInt();
    r.login = get("login");
    r.password = get("password");
    return r;
}

void writeServerSettings(const ServerSettings& v)
{
    QSettings s(path(QStringLiteral("Server.ini")), QSettings::IniFormat);
    s.setValue(QStringLiteral("Server/driver"), v.driver);
    s.setValue(QStringLiteral("Server/host"), v.host);
    s.setValue(QStringLiteral("Server/port"), v.port);
    s.setValue(QStringLiteral("Server/login"), v.login);
    s.setValue(QStringLiteral("Server/password"), v.password);
    s.sync();
    QFile::setPermissions(path(QStringLiteral("Server.ini")), QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<QSettings> registry()
{
    return std::make_unique<QSettings>(path(QStringLiteral("Registry.ini")), QSettings::IniFormat);
}

void forceInternet(std::optional<bool> v) { g_forced = v; }

static bool hasDefaultRoute()
{
    QFile f(QStringLiteral("/proc/net/route"));
    if (!f.open(QIODevice::ReadOnly))
        return true; // cannot tell: trust the interfaces
    QTextStream in(&f);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (parts.size() > 1 && parts.at(1) == QLatin1String("00000000") && parts.at(0) != QLatin1String("lo"))
            return true;
    }
    return false;
}

bool internetConnected()
{
    if (g_forced)
        return *g_forced;
    const QString force = registry()->value(QStringLiteral("Internet/Force")).toString().toLower();
    if (force == QLatin1String("online"))
        return true;
    if (force == QLatin1String("offline"))
        return false;
    bool up = false;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning)
            && !(f & QNetworkInterface::IsLoopBack)) {
            up = true;
            break;
        }
    }
    return up && hasDefaultRoute();
}

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(path(QStringLiteral("quarryoffice.lock")));
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

} // namespace AppEnv
