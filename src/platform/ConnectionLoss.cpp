#include "ConnectionLoss.h"

#include "Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSqlError>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace platform {

namespace {
const QString kStartConnection = QStringLiteral("\r\nUse Start Connection to connect to the server again.");

QMutex g_handlerLock;
std::function<QString(const QString&)> g_damagedFileHandler;
std::function<QString(const ConnectionParams&, WorkStop*)> g_missingDatabaseHandler;

QString damagedFileAdvice(const QString& path)
{
    std::function<QString(const QString&)> handler;
    {
        const QMutexLocker lock(&g_handlerLock);
        handler = g_damagedFileHandler;
    }
    const QString said = handler ? handler(path) : QString();
    return said.isEmpty() ? QStringLiteral("Restore it from a backup copy, %1.").arg(putBackAlone(path)) : said;
}

// Why a server ends a session, by its code and its message (the server's
// own words, which a transaction's begin and commit keep without the code).
struct Ending {
    const char* code;
    const char* serverSays;
    const char* why;
};
const Ending kEndings[] = {
    {"25P03", "idle-in-transaction timeout",
     "the server ended it, as this station had left a save unfinished for longer than the server allows "
     "(Server/IdleInTransactionTimeout): nothing of that save was kept"},
    {"25P04", "due to transaction timeout",
     "the server ended it, as a save took longer than the server allows: nothing of that save was kept"},
    {"57P05", "idle-session timeout",
     "the server ended it after it had been left idle for longer than the server allows"},
    {"57P01", "administrator command",
     "the server was stopped or restarted, or its administrator ended this station's session"},
    {"57P01", "immediate shutdown", nullptr},
    {"57P02", "crash of another server process", "the server restarted after one of its processes failed"},
    {"57P03", nullptr, "the server was stopped or restarted"},
};

const Ending* endingOf(const QString& code)
{
    for (const Ending& e : kEndings)
        if (e.why && code == QLatin1String(e.code))
            return &e;
    return nullptr;
}
} // namespace

bool connectionLost(bool statusBad, const QString& sqlState, const QString& text)
{
    if (statusBad || sqlState.startsWith(QLatin1String("08")) || endingOf(sqlState))
        return true;
    for (const char* said :
         {"server closed the connection unexpectedly", "no connection to the server", "terminating connection",
          "connection to server was lost", "could not receive data", "could not send data", "Connection refused",
          "could not connect to server", "Unable to connect"})
        if (text.contains(QLatin1String(said), Qt::CaseInsensitive))
            return true;
    return false;
}

QString endedBy(const QString& sqlState, const QString& text, const QString& noticed)
{
    if (endingOf(sqlState))
        return sqlState;
    if (endingOf(noticed))
        return noticed;
    for (const Ending& e : kEndings)
        if (e.serverSays && text.contains(QLatin1String(e.serverSays), Qt::CaseInsensitive))
            return QLatin1String(e.code);
    return {};
}

QString lostMessage(const QString& reason, bool committing)
{
    const Ending* e = endingOf(reason);
    const QString why = e ? QLatin1String(e->why) : QStringLiteral("the server or the network between closed it");
    // A session the server ended for an unfinished save: that save was undone.
    const bool undone = reason.startsWith(QLatin1String("25P0"));
    return QStringLiteral("The connection to the server is lost: %1.").arg(why) + kStartConnection
           + (committing && !undone ? commitUnknownNote() : QString());
}

QString notConnectedCode() { return QStringLiteral("08001"); }

QString notConnectedMessage(const QString& said, const QString& host, int port)
{
    const QString server = host.isEmpty()
        ? QStringLiteral("The database server of this computer")
        : QStringLiteral("The database server (%1, port %2)").arg(host).arg(port > 0 ? port : 5432);
    const auto says = [&](std::initializer_list<const char*> texts) {
        for (const char* t : texts)
            if (said.contains(QLatin1String(t), Qt::CaseInsensitive))
                return true;
        return false;
    };
    const QString tryAgain = QStringLiteral("\r\nTry again once the server answers.");
    if (says({"the database system is", "not yet accepting connections", "not accepting connections"}))
        return server + QStringLiteral(" is starting or stopping and takes no connection now.") + tryAgain;
    if (says({"too many clients", "connection slots are reserved", "too many connections"}))
        return server + QStringLiteral(" takes no more connections now: as many as it allows are open.")
               + QStringLiteral("\r\nTry again in a while; should it go on, ask the server's administrator.");
    // The server answered and refused this station: its login, its database.
    const qsizetype fatal = said.indexOf(QLatin1String("FATAL:"));
    if (fatal >= 0) {
        QString reason = said.mid(fatal + 6).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        return server + QStringLiteral(" refused this station's connection (%1).").arg(reason)
               + QStringLiteral("\r\nCheck the server's settings of this station (Server.ini), or ask the server's "
                                "administrator.");
    }
    // Refused, no answer within the wait, no route, a name not known.
    return server + QStringLiteral(" cannot be reached: it is stopped, or the network to it is down.") + tryAgain;
}

bool databaseMissing(const QString& said)
{
    static const QRegularExpression missing(QStringLiteral("FATAL:\\s+database \".*\" does not exist"));
    return missing.match(said).hasMatch();
}

QString missingDatabaseMessage(const ConnectionParams& p, const QString& otherwise, WorkStop* stop)
{
    std::function<QString(const ConnectionParams&, WorkStop*)> handler;
    {
        const QMutexLocker lock(&g_handlerLock);
        handler = g_missingDatabaseHandler;
    }
    const QString said = handler ? handler(p, stop) : QString();
    return said.isEmpty() ? otherwise : said;
}

QString missingFileMessage(const QString& path)
{
    return QStringLiteral("The database file %1 is not there: it was moved or removed.\r\nPut it back in the data "
                          "folder, or restore it from a backup copy.")
        .arg(QDir::toNativeSeparators(path));
}

void setMissingDatabaseHandler(std::function<QString(const ConnectionParams& p, WorkStop* stop)> handler)
{
    const QMutexLocker lock(&g_handlerLock);
    g_missingDatabaseHandler = std::move(handler);
}

struct SessionEndNotices::Heard {
    mutable QMutex lock;
    QString reason;
    PQnoticeReceiver before = nullptr;

    static void receive(void* self, const PGresult* notice)
    {
        auto* heard = static_cast<Heard*>(self);
        const char* code = PQresultErrorField(notice, PG_DIAG_SQLSTATE);
        const QString reason =
            endedBy(QString::fromLatin1(code ? code : ""), QString::fromUtf8(PQresultErrorMessage(notice)));
        if (!reason.isEmpty()) {
            const QMutexLocker hold(&heard->lock);
            heard->reason = reason;
        }
        if (heard->before)
            heard->before(nullptr, notice);
    }
};

SessionEndNotices::SessionEndNotices() : m_heard(std::make_unique<Heard>()) {}

SessionEndNotices::~SessionEndNotices() = default;

void SessionEndNotices::listen(void* pgConnection)
{
    {
        const QMutexLocker hold(&m_heard->lock);
        m_heard->reason.clear();
    }
    auto* c = static_cast<PGconn*>(pgConnection);
    if (!c)
        return;
    // The receiver before is the client library's own (the driver sets a
    // notice processor, which that receiver calls), and takes no argument.
    PQnoticeReceiver before = PQsetNoticeReceiver(c, &Heard::receive, m_heard.get());
    if (before != &Heard::receive)
        m_heard->before = before;
}

QString SessionEndNotices::reason() const
{
    const QMutexLocker hold(&m_heard->lock);
    return m_heard->reason;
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

QString putBackAlone(const QString& path)
{
    return QStringLiteral(
               "with nothing beside it of the file it replaces (%1-journal, %1-wal and %1-shm removed first)")
        .arg(QFileInfo(path).fileName());
}

void setDamagedFileHandler(std::function<QString(const QString& path)> handler)
{
    const QMutexLocker lock(&g_handlerLock);
    g_damagedFileHandler = std::move(handler);
}

namespace {
// The file there, but its disk read-only or its folder closed to new files
// (a file in WAL mode opens with its -shm and -wal beside it).
bool besideClosed(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    const QStorageInfo disk(file.absolutePath());
    return (disk.isValid() && disk.isReadOnly()) || !QFileInfo(file.absolutePath()).isWritable();
}
} // namespace

FileRefusal fileRefusal(const QString& sqliteCode, const QString& engineText, const QString& path)
{
    bool ok = false;
    const int code = sqliteCode.toInt(&ok) & 0xff;
    if (ok && code == SQLITE_READONLY)
        return FileRefusal::ReadOnly;
    if (ok && code == SQLITE_CANTOPEN && besideClosed(path))
        return FileRefusal::Unopened;
    if (ok && code == SQLITE_FULL)
        return FileRefusal::Full;
    // A transaction's commit keeps the engine's text alone.
    const QString text = engineText.trimmed();
    if (text.startsWith(QLatin1String(sqlite3_errstr(SQLITE_READONLY))))
        return FileRefusal::ReadOnly;
    if (text.startsWith(QLatin1String(sqlite3_errstr(SQLITE_FULL))))
        return FileRefusal::Full;
    return FileRefusal::None;
}

QString refusedWriteMessage(const QString& path, FileRefusal refusal)
{
    if (refusal == FileRefusal::None)
        return {};
    // Where the file truly is (a link followed), and the disk under it.
    const QFileInfo given(path);
    const QString real = given.canonicalFilePath().isEmpty() ? given.absoluteFilePath() : given.canonicalFilePath();
    const QFileInfo file(real);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QStorageInfo disk(file.absolutePath());
    const QString mountedAt = disk.isValid() ? QDir::toNativeSeparators(disk.rootPath()) : folder;
    const QString named = QStringLiteral("The file %1 in the folder %2 cannot be %3: ")
                              .arg(file.fileName(), folder,
                                   refusal == FileRefusal::Unopened ? QStringLiteral("opened") : QStringLiteral("written"));
    if (refusal == FileRefusal::Full) {
        const qint64 freeKb = disk.isValid() ? std::max<qint64>(0, disk.bytesAvailable()) / 1024 : 0;
        return named
               + QStringLiteral("the disk that holds it (%1) is full, %2 KB free.\r\n"
                                "Free some space on that disk, then try again.")
                     .arg(mountedAt)
                     .arg(freeKb);
    }
    QString why;
    if (disk.isValid() && disk.isReadOnly())
        why = QStringLiteral("the disk that holds it (%1) is mounted read-only.").arg(mountedAt);
    else if (file.exists() && !file.isWritable())
        why = QStringLiteral("the file is read-only.");
    else if (!QFileInfo(file.absolutePath()).isWritable())
        why = QStringLiteral("its folder is read-only, and the file is used with files of its own beside it.");
    else
        why = QStringLiteral("the file, its folder or its disk is read-only.");
    return named + why
           + QStringLiteral("\r\nLet this computer's user write the file, its folder and its disk, then try again.");
}

QString failedReadMessage(const Connection& cn, const QSqlError& e)
{
    if (cn.dialect().isPg())
        return e.text().trimmed();
    if (fileDamaged(e.nativeErrorCode())) {
        const QString damage = e.databaseText().trimmed();
        return damagedFileMessage(cn.params().database, damage.isEmpty() ? e.text().trimmed() : damage);
    }
    if (const FileRefusal refusal = fileRefusal(e.nativeErrorCode(), e.databaseText(), cn.params().database);
        refusal != FileRefusal::None)
        return refusedWriteMessage(cn.params().database, refusal);
    return e.text().trimmed();
}

} // namespace platform
