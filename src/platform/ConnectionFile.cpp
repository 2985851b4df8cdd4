// SQLite: the data file's write lock. A transaction takes it as it begins
// (BEGIN IMMEDIATE); while another writer holds it, a statement waits here
// (busyTick) until the work's stop is asked or its time is up, and on the
// window's thread the wait is handed to the helper thread with the wait
// window past the station's wait. While held it is told to FileBusy, which
// names the writer to a save of the program that waits for the file.
#include "Connection.h"

#include "ConnectionParts.h"
#include "DriverHandle.h"
#include "FileBusy.h"
#include "ServerCalls.h"
#include "WorkStop.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>
#include <chrono>
#include <sqlite3.h>

using platform::kBusyMs;
using platform::onWindowThread;
using platform::ServerDoing;
using platform::sqliteHandle;

namespace {
// SQLite's result code (primary or extended) of a database another writer
// holds: SQLITE_BUSY, SQLITE_LOCKED.
bool busyCode(const QString& code)
{
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok && ((n & 0xff) == 5 || (n & 0xff) == 6);
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A short pause before another try for the write lock: the stations that
// wait for it do not all try at once.
void pauseBeforeTryingAgain() { QThread::msleep(5 + QRandomGenerator::global()->bounded(20)); }

} // namespace

bool Connection::lastErrorIsBusy() const { return !m_dialect.isPg() && busyCode(m_errorCode); }

int Connection::busyTick(void* connection, int count)
{
    Connection& c = *static_cast<Connection*>(connection);
    const qint64 now = steadyMs();
    if (count == 0)
        c.m_busySince = now;
    if (c.m_busyStop.load() || (c.m_workStop && c.m_workStop->asked()))
        return 0;
    const int limit = c.m_busyLimitMs.load();
    if (limit >= 0 && now - c.m_busySince >= limit)
        return 0;
    // Soon at first (most writers hold the file for a few milliseconds),
    // then every 50 ms: a wait no longer wanted ends within that.
    static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};
    QThread::msleep(count < int(std::size(kPauses)) ? kPauses[count] : 50);
    return 1;
}

bool Connection::beginOnFile()
{
    // Take the write lock at once: a save reads "highest plus one" and then
    // writes, and another station must not slip in between. Stations on
    // one file queue for the lock. On the window's thread a first try waits
    // for nothing; the wait is handed off below. Elsewhere (long work) a try
    // waits for kBusyMs, and tries are made for up to a minute before the
    // save is refused.
    // Another save of this connection waiting for the file (the window's
    // thread handles events meanwhile): nothing of its wait is touched.
    if (refuseWhileWaiting())
        return false;
    const bool window = onWindowThread();
    m_busyLimitMs = window ? 0 : kBusyMs;
    QElapsedTimer waited;
    waited.start();
    QSqlQuery q(db());
    const QString begin = QStringLiteral("BEGIN IMMEDIATE");
    for (;;) {
        const bool begun = q.exec(begin);
        m_busyLimitMs = kBusyMs;
        if (begun)
            return true;
        fail(q.lastError());
        if (!lastErrorIsBusy() || stopAsked())
            return false;
        if (window)
            break;
        if (waited.elapsed() > 60000)
            return false;
        pauseBeforeTryingAgain();
        clearError();
    }
    // The window's thread waits with the program's events going on once the
    // station's wait has passed, for as long as the file stays busy or until
    // Stop.
    clearError();
    if (!m_calls)
        m_calls = std::make_unique<platform::ServerCalls>();
    m_busyStop = false;
    m_busyLimitMs = -1;
    bool begun = false;
    QSqlError error;
    const QString file = m_file;
    QString holder; // as the wait window told it when Stop was pressed
    const platform::CallEnd end = m_calls->run(
        [&] {
            for (;;) {
                begun = q.exec(begin);
                if (begun)
                    return;
                error = q.lastError();
                if (!busyCode(error.nativeErrorCode()) || m_busyStop.load())
                    return;
                pauseBeforeTryingAgain();
            }
        },
        std::max<int>(0, serverWaitSeconds() * 1000 - int(waited.elapsed())), ServerDoing::SavingToFile,
        [&] {
            holder = platform::fileHolder(file);
            m_busyStop = true;
        },
        {[file] { return platform::fileHolder(file); }, {}});
    if (end == platform::CallEnd::Refused)
        return failBusy(); // another call of this connection is out: nothing begun
    m_busyLimitMs = kBusyMs;
    if (end == platform::CallEnd::Stopped) {
        // Stop wins over a lock that came as it was pressed: nothing is saved.
        if (begun)
            q.exec(QStringLiteral("ROLLBACK"));
        m_errorCode = QStringLiteral("stopped");
        m_errorText = platform::fileWaitStoppedMessage(holder);
        return false;
    }
    return begun || fail(error);
}

bool Connection::changesAlone(const QString& sql) const
{
    if (m_dialect.isPg() || m_transDepth > 0 || m_file.isEmpty() || !onWindowThread())
        return false;
    const QStringView t = QStringView(sql).trimmed();
    bool change = false;
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
        change = change || t.startsWith(QLatin1String(w), Qt::CaseInsensitive);
    if (!change)
        return false;
    // A transaction the caller began with a statement of its own (BEGIN)
    // holds the file already: the change is part of it.
    sqlite3* h = sqliteHandle(QSqlDatabase::database(m_name, false));
    return !h || sqlite3_get_autocommit(h) != 0;
}

bool Connection::inItsOwnTransaction(const std::function<bool()>& change)
{
    if (!BeginTrans())
        return false;
    if (change())
        return CommitTrans();
    const QString code = m_errorCode, text = m_errorText;
    RollbackTrans();
    m_errorCode = code;
    m_errorText = text;
    return false;
}

void Connection::setWriterName(const QString& name)
{
    m_writerName = name;
    platform::fileUserNamed(this, name);
}

void Connection::fileWriteBegins()
{
    if (m_writerName.isEmpty() || m_fileHeld)
        return;
    m_fileHeld = true;
    platform::fileWriteBegins(m_file, this, m_writerName);
}

void Connection::fileWriteEnds()
{
    if (!m_fileHeld)
        return;
    m_fileHeld = false;
    platform::fileWriteEnds(this);
}
