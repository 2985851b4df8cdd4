#include "AppEnv.h"

#include "KeptAnswer.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QNetworkInterface>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

static void initDefaultsResourceGlobal() { Q_INIT_RESOURCE(defaults); }

namespace AppEnv {
namespace {
QString g_home;
std::optional<bool> g_forced;

// The settings as read from the file, for every thread. Opening a QSettings
// looks the file up and reads it (on a busy disk, tens of milliseconds with
// the names' cache cold), so it is done at the first read and at a write.
struct ReadSettings {
    QMutex mutex; // the fields below
    QString file; // "" until read
    QHash<QString, QVariant> values; // keyed as QSettings lists them
};
ReadSettings g_read;
QMutex g_fileMutex; // the file read or written by one thread at a time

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
    // What the program writes, here and elsewhere, is its owner's alone.
    PrivateFiles::ownerOnlyFromNowOn();
    g_home = QDir(dir).absolutePath();
    {
        // The settings are read again from the folder taken (the same
        // folder too: it may hold another file now).
        const QMutexLocker lock(&g_read.mutex);
        g_read.file.clear();
        g_read.values.clear();
    }
    if (!QFileInfo::exists(g_home) && QDir().mkpath(g_home))
        QFile::setPermissions(g_home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

namespace {
// A settings file written by hand before the program took it up (Server.ini
// holds the server's password, Registry.ini the serial settings' access
// code) is made readable by its owner only. QSettings writes a file anew
// with the permissions of the one it replaces, so this comes before it
// reads or writes.
void keepPrivate(const QString& file)
{
    const QFileInfo fi(file);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    if (fi.isFile() && (fi.permissions() & others))
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}
} // namespace

ServerSettings serverSettings()
{
    initDefaultsResource();
    QSettings defaults(QStringLiteral(":/defaults/Server.ini"), QSettings::IniFormat);
    const QString file = path(QStringLiteral("Server.ini"));
    keepPrivate(file);
    QSettings s(file, QSettings::IniFormat);
    auto get = [&](const char* key) {
        const QString k = QStringLiteral("Server/") + QLatin1String(key);
        return s.contains(k) ? s.value(k).toString() : defaults.value(k).toString();
    };
    ServerSettings r;
    r.driver = get("driver").trimmed().toUpper();
    if (r.driver.isEmpty())
        r.driver = QStringLiteral("QSQLITE");
    r.host = get("host");
    r.port = get("port").toInt();
    r.login = get("login");
    r.password = get("password");
    r.database = get("database").trimmed();
    return r;
}

bool ServerSettings::driverKnown() const
{
    return driver == QLatin1String("QSQLITE") || driver == QLatin1String("QPSQL");
}

QString serverSettingsProblem()
{
    const ServerSettings s = serverSettings();
    if (!s.driverKnown())
        return QStringLiteral("%1 names the database driver \"%2\", which Quarry Office does not know. "
                              "Write driver=QSQLITE (database files in the data folder) or driver=QPSQL "
                              "(a PostgreSQL server).")
            .arg(QDir::toNativeSeparators(path(QStringLiteral("Server.ini"))), s.driver);
    return {};
}

bool createPrivateFile(const QString& filePath)
{
    const QByteArray native = QFile::encodeName(filePath);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}
void writeServerSettings(const ServerSettings& v)
{
    keepPrivate(path(QStringLiteral("Server.ini")));
    QSettings s(path(QStringLiteral("Server.ini")), QSettings::IniFormat);
    s.setValue(QStringLiteral("Server/driver"), v.driver);
    s.setValue(QStringLiteral("Server/host"), v.host);
    s.setValue(QStringLiteral("Server/port"), v.port);
    s.setValue(QStringLiteral("Server/login"), v.login);
    s.setValue(QStringLiteral("Server/password"), v.password);
    if (v.database.isEmpty())
        s.remove(QStringLiteral("Server/database"));
    else
        s.setValue(QStringLiteral("Server/database"), v.database);
    s.sync();
    QFile::setPermissions(path(QStringLiteral("Server.ini")), QFile::ReadOwner | QFile::WriteOwner);
}

namespace {
QString registryFile() { return path(QStringLiteral("Registry.ini")); }

// "/A//B/" is "A/B", as QSettings takes it.
QString normalKey(QAnyStringView key)
{
    const QString given = key.toString();
    QString out;
    out.reserve(given.size());
    for (const QChar c : given) {
        if (c == QLatin1Char('/') && (out.isEmpty() || out.endsWith(QLatin1Char('/'))))
            continue;
        out += c;
    }
    if (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

QHash<QString, QVariant> valuesOf(const QSettings& s)
{
    QHash<QString, QVariant> out;
    for (const QString& key : s.allKeys())
        out.insert(key, s.value(key));
    return out;
}

void keepRead(const QString& file, QHash<QString, QVariant> values)
{
    const QMutexLocker lock(&g_read.mutex);
    g_read.file = file;
    g_read.values = std::move(values);
}

// Calls `look` on the values read from the file (read first, when it is
// not yet or the data folder has changed).
template <typename Look>
auto lookAtRead(Look look)
{
    const QString file = registryFile();
    {
        const QMutexLocker lock(&g_read.mutex);
        if (g_read.file == file)
            return look(g_read.values);
    }
    {
        const QMutexLocker fileLock(&g_fileMutex);
        bool read = false;
        {
            const QMutexLocker lock(&g_read.mutex);
            read = g_read.file == file;
        }
        if (!read) {
            keepPrivate(file);
            const QSettings s(file, QSettings::IniFormat);
            keepRead(file, valuesOf(s));
        }
    }
    const QMutexLocker lock(&g_read.mutex);
    return look(g_read.values);
}
} // namespace

QVariant Registry::value(QAnyStringView key, const QVariant& defaultValue) const
{
    const QString k = normalKey(key);
    return lookAtRead([&](const QHash<QString, QVariant>& values) { return values.value(k, defaultValue); });
}

bool Registry::contains(QAnyStringView key) const
{
    const QString k = normalKey(key);
    return lookAtRead([&](const QHash<QString, QVariant>& values) { return values.contains(k); });
}

bool Registry::holdsGroup(QAnyStringView group) const
{
    const QString g = normalKey(group);
    const QString prefix = g + QLatin1Char('/');
    return lookAtRead([&](const QHash<QString, QVariant>& values) {
        if (g.isEmpty())
            return !values.isEmpty();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().startsWith(prefix))
                return true;
        return false;
    });
}

bool Registry::write(const QList<std::pair<QString, QVariant>>& values)
{
    const QMutexLocker fileLock(&g_fileMutex);
    const QString file = registryFile();
    // (A file of the clerk's own that others could read is made his alone
    // first.) A file the clerk may not write is not touched.
    keepPrivate(file);
    if (const QFileInfo fi(file); fi.exists() && !fi.isWritable())
        return false;
    QSettings s(file, QSettings::IniFormat);
    QList<std::pair<QString, QVariant>> before;
    for (const auto& [key, value] : values) {
        before.append({key, s.contains(key) ? s.value(key) : QVariant()});
        if (value.isValid())
            s.setValue(key, value);
        else
            s.remove(key);
    }
    s.sync();
    if (s.status() == QSettings::NoError) {
        // What the file holds now, a change made to it by hand since it was
        // read included.
        keepRead(file, valuesOf(s));
        return true;
    }
    // Not kept (no room left, the file or folder not writable): the values
    // are set back in the settings' shared cache too, which the next
    // QSettings of the file would read as kept.
    for (const auto& [key, value] : before) {
        if (value.isValid())
            s.setValue(key, value);
        else
            s.remove(key);
    }
    return false;
}

Registry* registry()
{
    static Registry r;
    return &r;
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

// Whether the machine is online now: the setting, then the interfaces and
// the default route.
static bool askInternet()
{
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

// The answer is found once and kept for a few seconds: a check before every
// Detail or every tick of a timer costs nothing; a forced answer counts at
// once.
bool internetConnected()
{
    if (g_forced)
        return *g_forced;
    static KeptAnswer answer(askInternet, 3000);
    return answer.value();
}

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

static bool processRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

SingleInstance::Result SingleInstance::acquire(QString* reason)
{
    const QString file = path(QStringLiteral("quarryoffice.lock"));
    m_lock = std::make_unique<QLockFile>(file);
    m_lock->setStaleLockTime(0);
    // A run that ends removes its lock; one left behind is taken over here.
    m_takenOver = QFileInfo::exists(file);
    if (m_lock->tryLock(0))
        return Result::Acquired;
    QString why;
    if (m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        const bool here = m_lock->getLockInfo(&pid, &host, &app)
            && (host.isEmpty() || host == QSysInfo::machineHostName());
        if (here && processRunning(pid))
            return Result::Running;
        // The lock of a run that has ended is taken over.
        if (here && m_lock->removeStaleLockFile() && m_lock->tryLock(0))
            return Result::Acquired;
        why = probeWritable();
        if (why.isEmpty())
            why = QStringLiteral("the lock file of an earlier run cannot be removed");
    } else {
        why = probeWritable();
        if (why.isEmpty())
            why = QStringLiteral("the lock file cannot be written");
    }
    if (reason)
        *reason = why;
    return Result::CannotWrite;
}

QString probeWritable()
{
    const QByteArray file = QFile::encodeName(path(QStringLiteral("quarryoffice.probe")));
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Large enough that a folder with no room left says so.
    const QByteArray block(64 * 1024, '\0');
    QString problem;
    errno = 0;
    if (::write(fd, block.constData(), size_t(block.size())) != block.size() || ::fsync(fd) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno == 0 ? EIO : errno));
    ::close(fd);
    ::unlink(file.constData());
    return problem;
}

} // namespace AppEnv
