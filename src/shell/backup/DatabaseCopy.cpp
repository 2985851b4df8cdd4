#include "DatabaseCopy.h"

#include "ServerDump.h"
#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace backup {

namespace {

// A database name that names a file of the data folder and nothing else.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.startsWith(QLatin1Char('.'));
}

// Whether the server holds the database; nothing when it could not be asked.
std::optional<bool> serverHas(Connection& main, const QString& name)
{
    bool ok = false;
    const QVariant found = main.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                                       {GetConnectionParams(name).database}, &ok);
    if (!ok)
        return std::nullopt;
    return found.isValid();
}

class SourceList {
public:
    explicit SourceList(std::vector<BackupSource>* out) : m_out(out) {}

    void file(const QString& path)
    {
        const QFileInfo fi(path);
        const QString key = fi.absoluteFilePath();
        if (m_seen.contains(key) || !fi.isFile() || !IsSqliteFile(path))
            return;
        m_seen.insert(key);
        m_out->push_back({BackupSource::SqliteFile, key, fi.fileName()});
    }

    // The zip bears the database's name as the server keeps it (in lower
    // case), the name its restore makes and the program opens.
    void server(const QString& name)
    {
        const QString onServer = GetConnectionParams(name).database;
        const QString key = QStringLiteral("server:") + onServer;
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        m_out->push_back({BackupSource::ServerDatabase, name, onServer + QStringLiteral(".zip")});
    }

private:
    std::vector<BackupSource>* m_out;
    QSet<QString> m_seen;
};

// A failed statement of the connection to an SQLite file: SQLite tells a
// write that found no room on the disk by its own code.
CopyError sqliteError(const QString& source, const Connection& c)
{
    constexpr int kSqliteFull = 13;
    return {QFileInfo(source).fileName() + QStringLiteral(": ") + c.errorText(),
            (c.errorCode().toInt() & 0xff) == kSqliteFull};
}

// The copy of a hand-over file with its waiting passwords emptied: freed
// space is overwritten and the old pages are kept in memory only, so the
// value stays in no file. A failure removes the copy.
bool emptyHandedSecrets(const QString& source, const QString& copy, CopyError* error)
{
    const QString path = QFileInfo(source).absoluteFilePath();
    std::vector<const schema::HandedSecret*> secrets;
    for (const schema::HandedSecret& h : schema::handedSecrets())
        if (path == QFileInfo(AppEnv::path(QLatin1String(h.file))).absoluteFilePath())
            secrets.push_back(&h);
    if (secrets.empty())
        return true;
    bool ok = false;
    {
        Connection c;
        ConnectionParams p;
        p.driver = QStringLiteral("QSQLITE");
        p.database = copy;
        ok = c.open(p) && c.exec(QStringLiteral("PRAGMA secure_delete = ON"))
            && c.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        for (const schema::HandedSecret* h : secrets) {
            const QString table = QLatin1String(h->table);
            const std::optional<bool> there = ok ? c.hasTable(table) : std::nullopt;
            ok = there.has_value();
            if (ok && *there)
                ok = c.exec(QStringLiteral("UPDATE %1 SET %2 = '' WHERE COALESCE(%2, '') <> ''")
                                .arg(table, QLatin1String(h->col)));
        }
        if (!ok)
            *error = sqliteError(source, c);
    }
    if (!ok)
        QFile::remove(copy);
    return ok;
}

} // namespace

bool IsSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (f.size() == 0)
        return true;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

std::vector<BackupSource> BackupSources(Connection& main, QString* error)
{
    std::vector<BackupSource> out;
    // A backup that would leave out a year it could not look for is none.
    const auto unread = [&](const QString& what) {
        *error = QStringLiteral("%1 could not be read.\n%2").arg(what, main.errorText());
        out.clear();
        return out;
    };
    error->clear();
    SourceList list(&out);
    const bool server = main.engine() == Dialect::Engine::PostgreSQL;
    QStringList names{ls().MainDbName.trimmed()};
    QStringList years;
    if (!ColumnValues(main, QStringLiteral("tbYear"), QStringLiteral("DataBaseName"), QString(), {},
                      QStringLiteral("ORDER BY YearId"), &years))
        return unread(QStringLiteral("The list of years"));
    names += years;
    for (QString name : names) {
        name = name.trimmed();
        if (!plainName(name))
            continue;
        if (!server) {
            list.file(GetConnectionParams(name).database);
            continue;
        }
        const std::optional<bool> there = serverHas(main, name);
        if (!there)
            return unread(QStringLiteral("Whether the database %1 is on the server").arg(name));
        if (*there)
            list.server(name);
    }
    for (const char* local : {"Master.db", "Royalty.db", "Main.db", "SMS.db", "OrvexConfig.ini"})
        list.file(AppEnv::path(QLatin1String(local)));
    return out;
}

bool CopySqliteDatabase(const QString& source, const QString& target, CopyError* error, const StepProgress& progress,
                        WorkStop* stop)
{
    // How far the copy is: its size against the file's, told each time it
    // passes another thousandth. The connection's progress hook refers to
    // these and runs until its last statement: they are made before it.
    const double whole = double(std::max<qint64>(1, QFileInfo(source).size()));
    int told = -1;
    ConnectionParams p;
    p.driver = QStringLiteral("QSQLITE");
    p.database = source;
    Connection c;
    c.setWorkStop(stop);
    // SQLite writes the copy from one read transaction, so it is whole and
    // consistent while other connections go on writing.
    // The copy is readable by its owner only, as the database is.
    bool ok = c.open(p) && AppEnv::createPrivateFile(target);
    if (ok && progress)
        c.setProgressHandler([&progress, &target, whole, &told] {
            const int now = int(std::min(999.0, 1000.0 * double(QFileInfo(target).size()) / whole));
            if (now != told) {
                told = now;
                progress(now);
            }
            return true;
        });
    ok = ok && c.exec(QStringLiteral("VACUUM INTO ?"), {target});
    c.setProgressHandler({});
    if (!ok) {
        *error = sqliteError(source, c);
        c.close();
        // with the journal a failed write of SQLite's leaves beside it
        for (const char* end : {"", "-journal", "-wal"})
            QFile::remove(target + QLatin1String(end));
    }
    return ok;
}

bool CopySource(const BackupSource& s, const QString& target, const StepProgress& progress, CopyError* error,
                WorkStop* stop, QString* leftOut)
{
    if (s.kind == BackupSource::ServerDatabase)
        return DumpServerDatabase(GetConnectionParams(s.source), target, progress, error, stop, leftOut);
    const bool ok =
        CopySqliteDatabase(s.source, target, error, progress, stop) && emptyHandedSecrets(s.source, target, error);
    if (ok && progress)
        progress(1000);
    return ok;
}

} // namespace backup
