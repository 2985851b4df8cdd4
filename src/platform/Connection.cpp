// The connection's life (open, close), its errors and transactions, and the
// hand-off of its server calls; its statements and reads are in
// ConnectionStatements.cpp, how they are stopped from elsewhere (a work's
// stop, a cancel request, a cut) in ConnectionStop.cpp, its hand-over from
// one thread to another (a session kept between works) in
// ConnectionHandOver.cpp, and SQLite's write lock of the data file (taken,
// waited for, told to FileBusy) in ConnectionFile.cpp.
#include "Connection.h"
#include "SettingWrites.h"

#include "AppEnv.h"
#include "ConnectionLoss.h"
#include "ConnectionParts.h"
#include "ConnectionRows.h"
#include "DriverHandle.h"
#include "FileBusy.h"
#include "ServerCalls.h"
#include "ServerWait.h"
#include "SessionBounds.h"
#include "TypedNumber.h"
#include "WorkStop.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <libpq-fe.h>
#include <sqlite3.h>

using platform::CallEnd;
using platform::kBusyMs;
using platform::onWindowThread;
using platform::pgConnection;
using platform::ServerDoing;
using platform::ServerWait;
using platform::sqliteHandle;

// The PostgreSQL driver's connection of an open database; null without one.
PGconn* platform::pgConnection(const QSqlDatabase& d)
{
    if (!d.isOpen() || !d.driver())
        return nullptr;
    const QVariant v = d.driver()->handle();
    // The driver names the type by its typedef or by the struct behind it.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

sqlite3* platform::sqliteHandle(const QSqlDatabase& d)
{
    if (!d.isOpen() || !d.driver())
        return nullptr;
    const QVariant v = d.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool platform::onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits("QApplication") && QThread::currentThread() == app->thread();
}

namespace {
QAtomicInt g_counter;

// Dialect::numberKey on SQLite: the numbers' order of a text.
void numberOrderFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const QByteArray key = typednumber::OrderOfUtf8(QByteArrayView(text, sqlite3_value_bytes(values[0])));
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

bool isControlCharacter(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7f; }

} // namespace

int Connection::serverWaitSeconds() { return platform::stationWaitSeconds(); }

QString Connection::sessionSettingsNow() { return platform::SessionBounds::fromSettings().text(serverWaitSeconds()); }

Connection::Connection()
    : m_name(QStringLiteral("qo_conn_%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    platform::forgetSettingWrites(this);
    closeNow();
    m_calls.reset();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::db() const { return QSqlDatabase::database(m_name, false); }

void Connection::setDamagedFileHandler(std::function<QString(const QString& path)> handler)
{
    platform::setDamagedFileHandler(std::move(handler));
}

bool Connection::open(const ConnectionParams& p)
{
    if (refuseWhileWaiting())
        return false;
    closeNow();
    clearError();
    if (stopAsked())
        return false; // the work this connection was to serve has been stopped
    m_params = p;
    m_transDepth = 0;
    m_file.clear();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase d = QSqlDatabase::addDatabase(p.driver, m_name);
    m_dialect = Dialect(p.driver == QLatin1String("QPSQL") ? Dialect::Engine::PostgreSQL
                                                          : Dialect::Engine::SQLite);
    d.setDatabaseName(p.database);
    const bool sqlite = p.driver == QLatin1String("QSQLITE");
    const QString fileUri =
        sqlite ? QUrl::fromLocalFile(QFileInfo(p.database).absoluteFilePath()).toString(QUrl::FullyEncoded) : QString();
    // A file that must be there already is opened for writing without being made.
    const bool existingFile = sqlite && p.existing && !p.readOnly && !p.database.startsWith(QLatin1String("file:"))
                              && p.database != QLatin1String(":memory:");
    if (sqlite && p.readOnly) {
        // Without a journal to replay the file can be read as it lies.
        const QFileInfo wal(p.database + QStringLiteral("-wal"));
        const bool asItLies = !wal.exists() || wal.size() == 0;
        d.setDatabaseName(fileUri + (asItLies ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro")));
    } else if (existingFile) {
        d.setDatabaseName(fileUri + QStringLiteral("?mode=rw"));
    }
    if (!p.host.isEmpty())
        d.setHostName(p.host);
    if (p.port > 0)
        d.setPort(p.port);
    if (!p.login.isEmpty())
        d.setUserName(p.login);
    if (!p.password.isEmpty())
        d.setPassword(p.password);
    const platform::SessionBounds bounds = platform::SessionBounds::fromSettings();
    m_sessionSettings = bounds.text(serverWaitSeconds());
    if (sqlite && p.readOnly) {
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else if (existingFile) {
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_URI"));
    } else if (sqlite) {
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        // A new database file is readable by its owner only (SQLite gives
        // its journal files the same permissions).
        if (!p.database.isEmpty() && p.database != QLatin1String(":memory:")
            && !p.database.startsWith(QLatin1String("file:")))
            AppEnv::createPrivateFile(p.database);
    } else {
        // How long a station waits for the server before it calls it down
        // (the offline question follows); a setting, 5 seconds unless set.
        // The client probes a silent server with keep-alives.
        d.setConnectOptions(bounds.clientOptions(serverWaitSeconds()));
    }
    m_stopped = m_lost = m_closeAfterCall = m_committing = false;
    m_cutTold = false;
    const int waitMs = serverWaitSeconds() * 1000;
    if (m_dialect.isPg()) {
        // The same wait for the answer to every statement, the driver's
        // first among them; the socket watched from its first byte.
        if (!m_wait)
            m_wait = std::make_unique<platform::ServerWait>();
        m_making = std::make_shared<platform::MakingStop>();
    }
    QString said; // why a server connection was not made
    bool refused = false;
    const bool opened = openDriver(d, waitMs, &said, &refused);
    if (refused)
        return failBusy();
    // Stopped or cut while the driver ran its first statements: it goes on
    // past some that fail, and may answer that it has opened.
    const bool made =
        opened && !(m_dialect.isPg() && (m_stopped || m_making->stopped() || m_wait->cut() || !pgConnection(d)));
    if (!made) {
        const bool cut = m_dialect.isPg() && m_wait->cut();
        closeNow();
        if (m_stopped)
            return openStopped();
        if (stopAsked())
            return false; // the work this connection was to serve was stopped while it was made
        if (!m_dialect.isPg()) {
            fail(d.lastError());
            if (existingFile && !QFileInfo::exists(p.database))
                m_errorText = platform::missingDatabaseMessage(p, platform::missingFileMessage(p.database), m_workStop);
            return false;
        }
        // No connection made: why, in the program's words, with the next step.
        m_errorCode = platform::notConnectedCode();
        if (said.isEmpty() && !cut)
            said = d.lastError().databaseText();
        m_errorText = platform::notConnectedMessage(said, p.host, p.port, serverWaitSeconds());
        if (p.existing && platform::databaseMissing(said))
            m_errorText = platform::missingDatabaseMessage(p, m_errorText, m_workStop);
        return false;
    }
    if (m_dialect.isPg()) {
        PGconn* pg = pgConnection(d);
        m_pg = pg;
        if (!m_notices)
            m_notices = std::make_unique<platform::SessionEndNotices>();
        m_notices->listen(pg);
        // A connection the driver made itself is watched from here.
        if (!platform::driverTakesMadeConnections())
            m_wait->watch(PQsocket(pg), waitMs);
        m_handsOff = onWindowThread();
        if (m_closeAfterCall) {
            // The connection was closed while it was made.
            closeNow();
            return failClosed();
        }
        // The work's stop reaches the session's statements from here (a cut
        // asked meanwhile shuts it now); a stop asked while it was made ends
        // it here.
        reachWorkStop();
        if (m_workStop && m_workStop->asked()) {
            closeNow();
            stopAsked();
            return false;
        }
        if (!setSessionBounds(bounds)) {
            const QString code = m_errorCode, text = m_errorText;
            closeNow();
            m_errorCode = code;
            m_errorText = text;
            return false;
        }
    }
    if (sqlite && !p.database.startsWith(QLatin1String("file:")) && p.database != QLatin1String(":memory:"))
        platform::fileOpened(QFileInfo(p.database).absoluteFilePath(), this, m_writerName);
    if (sqlite3* h = sqlite ? sqliteHandle(d) : nullptr)
        sqlite3_create_function_v2(h, Dialect::kNumberOrderFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   numberOrderFunction, nullptr, nullptr, nullptr);
    if (m_dialect.engine() == Dialect::Engine::SQLite && !p.readOnly) {
        // Another writer's lock is waited for here (busyTick), not in the
        // driver's timeout: the wait ends at once when it is no longer wanted.
        m_file = QFileInfo(p.database).absoluteFilePath();
        m_busyLimitMs = kBusyMs;
        if (sqlite3* h = sqliteHandle(d))
            sqlite3_busy_handler(h, &Connection::busyTick, this);
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    if (m_workStop)
        takeProgressHook();
    return true;
}

bool Connection::openDriver(QSqlDatabase& d, int waitMs, QString* said, bool* refused)
{
    if (!m_dialect.isPg())
        return d.open();
    if (!onWindowThread())
        return openOnServer(d, waitMs, said);
    // The window's thread: the connection is made on the helper thread, with
    // the wait window past the station's wait. Stop ends the making at once,
    // whatever step it is at (or the driver's first statements).
    if (!m_calls)
        m_calls = std::make_unique<platform::ServerCalls>();
    QElapsedTimer waited;
    waited.start();
    bool opened = false;
    const std::shared_ptr<platform::MakingStop> making = m_making;
    const CallEnd end = m_calls->run([&] { opened = openOnServer(d, waitMs, said); }, waitMs, ServerDoing::Connecting,
                                     [&] {
                                         m_stopped = true;
                                         m_stoppedAfterMs = waited.elapsed();
                                         making->stop();
                                     });
    *refused = end == CallEnd::Refused; // another call of this connection is out (open() refuses before)
    return opened;
}

bool Connection::openStopped()
{
    if (!m_stopped)
        return false;
    m_errorCode = QStringLiteral("08006");
    m_errorText = platform::stoppedMessage(int(m_stoppedAfterMs / 1000));
    m_stopped = false; // a connection not made: open() may be tried again
    return false;
}

namespace {
// The settings the driver gives a session as it connects (its encoding, the
// form of dates and binary values, the time zone): read as the session
// opens, so that a session made new again (Connection::resetSession) has
// them as it had.
constexpr const char* kDriverSettings[] = {"client_encoding", "DateStyle", "bytea_output", "TimeZone"};
} // namespace

bool Connection::setSessionBounds(const platform::SessionBounds& bounds)
{
    const auto settings = bounds.serverSettings(m_pg ? PQserverVersion(static_cast<PGconn*>(m_pg)) : 0);
    QStringList parts;
    QVariantList values;
    for (const auto& [name, value] : settings) {
        parts << QStringLiteral("set_config(?, ?, false)");
        values << name << value;
    }
    for (const char* name : kDriverSettings) {
        parts << QStringLiteral("current_setting(?)");
        values << QString::fromLatin1(name);
    }
    QList<std::pair<QString, QString>> driver;
    const bool ok = runSessionSettings(QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")), values,
                                       [&](const QSqlQuery& q) {
                                           int i = int(settings.size());
                                           for (const char* name : kDriverSettings)
                                               driver.append({QString::fromLatin1(name), q.value(i++).toString()});
                                       });
    m_sessionValues = driver + settings;
    return ok;
}

bool Connection::runSessionSettings(const QString& sql, const QVariantList& values,
                                    const std::function<void(const QSqlQuery& row)>& read)
{
    auto q = std::make_unique<QSqlQuery>(db());
    bool ok = false;
    QSqlError error;
    if (!onServer(ServerDoing::Reading, [&] {
            ok = q->prepare(sql);
            for (const QVariant& v : values)
                q->addBindValue(v);
            ok = ok && q->exec();
            if (!ok)
                error = q->lastError();
            else if (read && q->next())
                read(*q);
            q.reset(); // its statement let go on the server's side
        }))
        return false;
    return ok || fail(error);
}

bool Connection::reopen()
{
    if (m_params.database.isEmpty())
        return false;
    return open(m_params);
}

bool Connection::ensureOpen() { return isOpen() || reopen(); }

void Connection::close()
{
    if (m_inCall > 0 || (waitingOnServer() && onWindowThread())) {
        // Asked by an event while a call of this connection waits on the
        // server (or its caller still uses its statement): closed for every
        // call now, and closed once the call and its caller are done.
        m_closeAfterCall = true;
        return;
    }
    closeNow();
}

Connection::InCall::InCall(Connection& c) : m_c(c) { ++m_c.m_inCall; }

Connection::InCall::~InCall()
{
    if (--m_c.m_inCall == 0 && m_c.m_closeAfterCall && !m_c.waitingOnServer())
        m_c.closeNow();
}

void Connection::closeNow()
{
    if (waitingOnServer() && onWindowThread()) {
        // A call of this connection is out, the window's thread waiting on
        // it: closed for every call now, and closed once it is done.
        m_closeAfterCall = true;
        return;
    }
    fileWriteEnds();
    platform::fileClosed(this);
    if (m_progress)
        setProgressHandler({});
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase d = QSqlDatabase::database(m_name, false);
        if (d.isOpen() && !m_dialect.isPg() && m_transDepth == 0 && m_committed) {
            m_kept.clear();
            m_schemaProbe.reset();
            // Keeps the planner's statistics of the tables this connection
            // searched: a file never analysed plans a year's reports badly.
            // Bounded, and usually nothing to do; only where this station
            // has written (a connection that only looked writes nothing).
            // It writes to the file, only when the file is free at once (it
            // waits for no other writer): a long work's connection is named
            // as the file's writer meanwhile.
            m_busyLimitMs = 0;
            fileWriteBegins();
            QSqlQuery q(d);
            q.exec(QStringLiteral("PRAGMA analysis_limit=400"));
            q.exec(QStringLiteral("PRAGMA optimize"));
            q.finish();
            fileWriteEnds();
            m_busyLimitMs = kBusyMs;
        }
        // The kept statements are let go on the server's side too.
        if (!onServer(ServerDoing::Closing, [&] {
                m_letGo.clear();
                m_kept.clear();
                m_schemaProbe.reset();
                if (d.isOpen())
                    d.close();
            })) {
            m_closeAfterCall = true; // a call is out: closed once it is done
            return;
        }
    } else {
        m_letGo.clear();
        m_kept.clear();
        m_schemaProbe.reset();
    }
    // Watched until here: a server silent while its statements are let go
    // is cut as under any call.
    if (m_wait)
        m_wait->stop();
    m_schemaCheckedIn = 0;
    m_keptSchema = -1;
    m_pg = nullptr;
    m_transDepth = 0;
    m_committed = false;
    m_closeAfterCall = false;
    if (m_workStop)
        m_workStop->forget(this);
}

bool Connection::waitingOnServer() const { return m_calls && m_calls->waiting(); }

bool Connection::refuseWhileWaiting()
{
    if (!waitingOnServer() || !onWindowThread())
        return false;
    failBusy();
    return true;
}

bool Connection::failBusy()
{
    m_errorCode = QStringLiteral("busy");
    m_errorText = m_dialect.isPg()
                      ? QStringLiteral("The connection to the server is still waiting for the answer to the work "
                                       "before: nothing was done.\r\nTry again once the server has answered.")
                      : QStringLiteral("The save before is still waiting for the data file: nothing was done.\r\n"
                                       "Try again once it has been saved or stopped.");
    return false;
}

ServerDoing Connection::doingFor(const QString& sql) const
{
    if (inTransaction())
        return ServerDoing::Saving;
    const QStringView t = QStringView(sql).trimmed();
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP"})
        if (t.startsWith(QLatin1String(w), Qt::CaseInsensitive))
            return ServerDoing::Saving;
    return ServerDoing::Reading;
}

bool Connection::handsOffHere() const { return m_handsOff && m_dialect.isPg() && onWindowThread(); }

bool Connection::onServer(ServerDoing doing, const std::function<void()>& call)
{
    // The statements let go before are freed first, unless a read streams
    // its rows (a statement run meanwhile would end it); the next call
    // after the read frees them.
    bool freeLetGo = true;
    for (const OpenRead* r : m_reads)
        freeLetGo = freeLetGo && r->settled;
    if (!handsOffHere()) {
        // The window's thread waiting on a call of this connection (a save
        // waiting for the data file's lock, on the helper thread): nothing
        // reaches the driver (the public calls refuse before).
        if (refuseWhileWaiting())
            return false;
        const ServerWait::Call watch(m_wait.get());
        if (freeLetGo)
            m_letGo.clear();
        call();
        return true;
    }
    if (!m_calls)
        m_calls = std::make_unique<platform::ServerCalls>();
    const std::function<void()> watched = [&] {
        const ServerWait::Call watch(m_wait.get());
        if (freeLetGo)
            m_letGo.clear();
        call();
    };
    QElapsedTimer waited;
    waited.start();
    // A call refused meanwhile keeps its error to itself.
    const QString code = m_errorCode;
    const QString text = m_errorText;
    const CallEnd end = m_calls->run(watched, m_wait ? m_wait->waitMs() : serverWaitSeconds() * 1000, doing, [&] {
        // The server's side rolls back what the session held once it
        // finds the connection closed. Only the connection's own socket is
        // shut (the watch's duplicate of it).
        m_stopped = true;
        m_stoppedAfterMs = waited.elapsed();
        if (m_wait)
            m_wait->shut();
    });
    // A call is out (the public calls refuse before): nothing reached the driver.
    if (end == CallEnd::Refused)
        return failBusy();
    // Stopped, the call fails as on a lost server, which the caller tells.
    m_errorCode = code;
    m_errorText = text;
    return true;
}

qint64 Connection::pagesRead() const
{
    sqlite3* h = m_dialect.isPg() ? nullptr : sqliteHandle(db());
    int now = 0, highest = 0;
    if (!h || sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &now, &highest, 0) != SQLITE_OK)
        return 0;
    return now;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen()
           && !(m_wait && m_wait->cut()) && !m_stopped && !m_lost && !m_closeAfterCall;
}

QString Connection::closedText() const
{
    if (!m_dialect.isPg())
        return QStringLiteral("The connection is not open");
    // The server back, the station connects again through the main window's
    // Start Connection, which the message names.
    return QStringLiteral("The connection is not open\r\nUse Start Connection to connect to the server again.");
}

bool Connection::failClosed()
{
    m_errorCode = QStringLiteral("closed");
    m_errorText = closedText();
    return false;
}

void Connection::clearError()
{
    m_errorCode.clear();
    m_errorText.clear();
}

bool Connection::fail(const QSqlError& e)
{
    const QString commitNote = m_committing ? platform::commitUnknownNote() : QString();
    if (!m_cutTold && (m_stopped || (m_wait && m_wait->cut()))) {
        // The statement the wait or Stop ended: a lost server, with the reason.
        m_cutTold = true;
        m_errorCode = QStringLiteral("08006");
        m_errorText = (m_stopped ? platform::stoppedMessage(int(m_stoppedAfterMs / 1000))
                                 : platform::unansweredMessage(m_wait->waitMs() / 1000))
                      + commitNote;
        return false;
    }
    m_errorCode = e.nativeErrorCode();
    m_errorText = e.text().trimmed();
    if (m_errorText.isEmpty())
        m_errorText = QStringLiteral("Unknown database error");
    if (m_dialect.isPg()) {
        const bool bad = m_pg && PQstatus(static_cast<PGconn*>(m_pg)) == CONNECTION_BAD;
        if (!m_lost && platform::connectionLost(bad, m_errorCode, m_errorText)) {
            // Closed for every later call, which says how to connect again.
            m_lost = true;
            m_cutTold = true;
            if (m_wait)
                m_wait->stop(); // its socket let go here too, should the client library have closed its own
            const QString reason =
                platform::endedBy(m_errorCode, m_errorText, m_notices ? m_notices->reason() : QString());
            m_errorCode = QStringLiteral("08006");
            m_errorText = platform::lostMessage(reason, m_committing);
        }
    } else if (lastErrorIsBusy()) {
        m_errorText = platform::fileBusyMessage(platform::fileHolder(m_file));
    } else if (platform::fileDamaged(m_errorCode)) {
        const QString damage = e.databaseText().trimmed();
        m_errorText = platform::damagedFileMessage(m_params.database, damage.isEmpty() ? m_errorText : damage);
    } else if (const platform::FileRefusal refusal = platform::fileRefusal(m_errorCode, e.databaseText(), m_params.database);
               refusal != platform::FileRefusal::None) {
        m_errorText = platform::refusedWriteMessage(m_params.database, refusal);
    }
    return false;
}

QString Connection::refusedValueMessage(const QVariantList& values)
{
    for (const QVariant& v : values) {
        if (v.typeId() != QMetaType::QString)
            continue;
        const QString t = v.toString();
        for (QChar c : t) {
            if (!isControlCharacter(c.unicode()))
                continue;
            const QString name = c.unicode() == 0 ? QStringLiteral("NUL") : QStringLiteral("code %1").arg(c.unicode());
            QString shown;
            for (QChar k : t)
                shown += isControlCharacter(k.unicode()) ? QChar(u'?') : k;
            return QStringLiteral("The value \"%1\" holds a control character (%2) that cannot be saved.\r\n"
                                  "Please type the value again without it.")
                .arg(shown.left(60), name);
        }
    }
    return {};
}

bool Connection::refuseValues(const QVariantList& values)
{
    const QString message = refusedValueMessage(values);
    if (message.isEmpty())
        return false;
    m_errorCode = QStringLiteral("control");
    m_errorText = message;
    return true;
}

bool Connection::BeginTrans()
{
    const InCall in(*this);
    if (refuseWhileWaiting())
        return false;
    clearError();
    if (m_transDepth > 0) {
        ++m_transDepth; // nested: joins the outer transaction
        return true;
    }
    if (stopAsked() || !settleReads())
        return false;
    QSqlDatabase d = db();
    if (!isOpen())
        return failClosed();
    if (m_dialect.engine() == Dialect::Engine::SQLite) {
        if (!beginOnFile())
            return false;
        fileWriteBegins();
    } else {
        bool begun = false;
        QSqlError error;
        if (!onServer(ServerDoing::Saving, [&] {
                begun = d.transaction();
                if (!begun)
                    error = d.lastError();
            }))
            return false;
        if (!begun)
            return fail(error);
    }
    m_transDepth = 1;
    ++m_transSerial;
    return true;
}

bool Connection::CommitTrans()
{
    const InCall in(*this);
    if (refuseWhileWaiting() || m_transDepth <= 0)
        return false;
    if (m_transDepth > 1) {
        --m_transDepth;
        return true;
    }
    if (!settleReads())
        return false;
    QSqlDatabase d = db();
    if (m_workStop && !m_workStop->commitStarts()) {
        stopAsked();
        // Refused (a call is out), the transaction stands, for a rollback after.
        if (!onServer(ServerDoing::Saving, [&] { d.rollback(); }))
            return false;
        m_transDepth = 0;
        fileWriteEnds();
        return false;
    }
    bool committed = false, ran = true;
    QSqlError error;
    if (isOpen()) {
        m_committing = true;
        ran = onServer(ServerDoing::Saving, [&] {
            committed = d.commit();
            if (!committed) {
                error = d.lastError();
                d.rollback();
            }
        });
        if (ran && !committed)
            fail(error);
        m_committing = false;
    } else {
        failClosed();
    }
    // Refused (a call is out), nothing was committed and the transaction
    // stands, for a rollback or a commit after.
    if (ran) {
        m_transDepth = 0;
        fileWriteEnds();
    }
    m_committed = m_committed || committed;
    if (m_workStop)
        m_workStop->commitEnded();
    return committed;
}

bool Connection::RollbackTrans()
{
    const InCall in(*this);
    if (refuseWhileWaiting() || m_transDepth <= 0)
        return false;
    // A rollback anywhere undoes the whole outer transaction.
    if (!settleReads())
        return false;
    if (!isOpen()) {
        m_transDepth = 0;
        fileWriteEnds();
        return false; // a connection cut or lost: the server has rolled it back
    }
    QSqlDatabase d = db();
    bool done = false;
    // Refused (a call is out), the transaction stands, for a rollback after.
    if (!onServer(ServerDoing::Saving, [&] { done = d.rollback(); }))
        return false;
    m_transDepth = 0;
    fileWriteEnds();
    return done;
}

QStringList Connection::columns(const QString& table, bool* ok)
{
    // The catalogue read as a statement is, so that a read that fails says
    // so (the driver's own record of a table reads a failure as no columns).
    const QString sql = m_dialect.isPg()
        ? QStringLiteral("SELECT a.attname FROM pg_catalog.pg_attribute a "
                         "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                         "WHERE c.relname = ? AND pg_catalog.pg_table_is_visible(c.oid) "
                         "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum")
        : QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    QStringList out;
    const bool read = forEachRow(sql, {m_dialect.isPg() ? table.toLower() : table}, [&](const QSqlQuery& q) {
        out << q.value(0).toString();
        return true;
    });
    if (ok)
        *ok = read;
    return read ? out : QStringList();
}

std::optional<bool> Connection::named(bool view, const QString& name)
{
    // The catalogue read as a statement is, so that a read that fails says
    // so (the driver's own table list reads a failure as no tables at all).
    QString sql;
    QVariantList values;
    if (m_dialect.isPg()) {
        sql = QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class c WHERE c.relkind IN (%1) "
                             "AND lower(c.relname) = lower(?) AND pg_catalog.pg_table_is_visible(c.oid)")
                  .arg(view ? QStringLiteral("'v', 'm'") : QStringLiteral("'r', 'p', 'f'"));
        values = {name};
    } else {
        const QString type = view ? QStringLiteral("view") : QStringLiteral("table");
        sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT name FROM sqlite_master WHERE type = ? "
                             "UNION ALL SELECT name FROM sqlite_temp_master WHERE type = ?) "
                             "WHERE name = ? COLLATE NOCASE");
        values = {type, type, name};
    }
    bool ok = false;
    const QVariant n = scalar(sql, values, &ok);
    if (!ok)
        return std::nullopt;
    return n.toLongLong() > 0;
}

std::optional<bool> Connection::hasTable(const QString& table) { return named(false, table); }

std::optional<bool> Connection::hasView(const QString& view) { return named(true, view); }

TransactionGuard::TransactionGuard(Connection& c) : m_c(c) { m_begun = m_c.BeginTrans(); }

TransactionGuard::~TransactionGuard()
{
    if (m_begun && !m_done)
        m_c.RollbackTrans();
}

bool TransactionGuard::commit()
{
    if (!m_begun || m_done)
        return false;
    m_done = true;
    return m_c.CommitTrans();
}
