#include "DatabaseFileCheck.h"

#include "platform/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {
quint32 bigEndian32(const QByteArray& b, int at)
{
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
        | quint32(uchar(b[at + 3]));
}

// The file's 100-byte header: its beginning, page size and page count.
QString headerProblem(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(f.errorString());
    const qint64 size = f.size();
    if (size == 0)
        return QStringLiteral("is empty");
    const QByteArray h = f.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (h.size() < 100 || !h.startsWith(magic))
        return QStringLiteral("is not a database file (its beginning is damaged)");
    qint64 pageSize = (qint64(uchar(h[16])) << 8) | uchar(h[17]);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("is not a database file (its beginning is damaged)");
    // Pages written since the last checkpoint live in the journal.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return {};
    const quint32 pages = bigEndian32(h, 28);
    const bool countValid = pages > 0 && bigEndian32(h, 24) == bigEndian32(h, 92);
    if (size % pageSize != 0 || (countValid && size < qint64(pages) * pageSize))
        return QStringLiteral("is cut short (%1 bytes where %2 belong)")
            .arg(size)
            .arg(countValid ? qint64(pages) * pageSize : (size / pageSize + 1) * pageSize);
    return {};
}
// The file opened for reading only: "" or what is wrong.
QString openReadOnly(Connection& c, const QString& path)
{
    ConnectionParams p;
    p.database = path;
    p.readOnly = true;
    return c.open(p) ? QString() : QStringLiteral("cannot be opened (%1)").arg(c.errorText());
}

// Reads the file through once from start to end. The check then finds its
// pages in the system's cache: it visits them in the order of the trees,
// which from a disk costs many times a reading in file order.
void readThrough(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray block(1 << 20, Qt::Uninitialized);
    while (f.read(block.data(), block.size()) > 0) {
    }
}
} // namespace

QString DatabaseFileProblem(const QString& path, const QStringList& requiredTables)
{
    if (!QFileInfo(path).isFile())
        return {};
    const QString header = headerProblem(path);
    if (!header.isEmpty())
        return header;

    Connection c;
    if (const QString problem = openReadOnly(c, path); !problem.isEmpty())
        return problem;
    // What the engine said of a read that failed (the connection's own
    // message of a damaged file would tell its next step a second time).
    const auto cannotBeRead = [&c](const QSqlQuery& q) {
        const QString said = q.lastError().databaseText().trimmed();
        return QStringLiteral("cannot be read (%1)").arg(said.isEmpty() ? c.errorText() : said);
    };
    bool ok = false;
    QSqlQuery q = c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &ok);
    if (!ok)
        return cannotBeRead(q);
    QSet<QString> tables;
    while (q.next())
        tables.insert(q.value(0).toString().toLower());
    q.finish();
    for (const QString& t : requiredTables) {
        if (!tables.contains(t.toLower()))
            return QStringLiteral("lacks the table %1").arg(t);
        // The table's first page is read; its name is one of the code's own.
        const QSqlQuery first = c.query(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(t), {}, &ok);
        if (!ok)
            return cannotBeRead(first);
    }
    return {};
}

QString DatabaseFileDamage(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    Connection c;
    if (const QString problem = openReadOnly(c, path); !problem.isEmpty())
        return problem;
    readThrough(path);
    bool ok = false;
    QSqlQuery q = c.query(QStringLiteral("PRAGMA quick_check(3)"), {}, &ok);
    QStringList found;
    while (ok && q.next())
        found += q.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!ok)
        found << c.errorText();
    else if (q.lastError().isValid())
        found << q.lastError().databaseText();
    found.removeIf([](const QString& line) { return line.startsWith(QLatin1String("*** in database")); });
    if (found == QStringList{QStringLiteral("ok")})
        return {};
    if (found.isEmpty())
        found << QStringLiteral("the check gave no answer");
    return QStringLiteral("is damaged inside (%1)").arg(found.mid(0, 3).join(QStringLiteral("; ")));
}
