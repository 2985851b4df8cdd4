#include "Connection.h"

#include "AppEnv.h"
#include "ServerWait.h"
#include "WorkStop.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QUrl>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <deque>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>

using platform::ServerWait;

namespace {
QAtomicInt g_counter;

// Statements that change the schema: the kept statements are prepared again
// after them.
bool changesSchema(QStringView sql)
{
    const QStringView t = sql.trimmed();
    for (const char* w : {"CREATE", "ALTER", "DROP"})
        if (t.startsWith(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether a statement is kept prepared: queries and the writes of rows
// (SELECT, WITH, INSERT, UPDATE, DELETE). Transaction, cursor, session and
// schema statements run once each. A statement without values is kept only
// when no quote, place holder or second statement can be in its text.
bool keepable(QStringView sql, bool hasValues)
{
    const QStringView t = sql.trimmed();
    bool row = false;
    for (const char* w : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"})
        row = row || (t.startsWith(QLatin1String(w), Qt::CaseInsensitive) && t.size() > qsizetype(qstrlen(w)) &&
                      !t.at(qsizetype(qstrlen(w))).isLetterOrNumber());
    if (!row)
        return false;
    if (hasValues)
        return true;
    return !t.contains(QLatin1Char('\'')) && !t.contains(QLatin1Char('?')) && !t.contains(QLatin1Char(';'));
}

// A statement whose columns follow the table's ("SELECT *"): after another
// station adds a column, SQLite prepares it again with more columns than the
// driver made room for, so on SQLite such a statement is not kept. A '*' not
// closed by ')' (as in COUNT(*)) counts.
bool takesEveryColumn(QStringView sql)
{
    for (qsizetype i = sql.indexOf(u'*'); i >= 0; i = sql.indexOf(u'*', i + 1)) {
        qsizetype k = i + 1;
        while (k < sql.size() && sql.at(k).isSpace())
            ++k;
        if (k >= sql.size() || sql.at(k) != u')')
            return true;
    }
    return false;
}

// Two values the driver binds alike: numbers, texts and dates of the same
// type, equal, and both null or neither (a null text is bound as NULL, an
// empty one as ''). Other types are bound again.
bool sameBinding(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::QString: {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double: // bit for bit: -0.0 is not 0.0
        return std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::QDate: return a == b;
    default: return false;
    }
}

// The seconds a station waits for the database server (Server/ConnectTimeout,
// 5 unless set): for its connection and for the answer to each statement.
int serverWaitSeconds()
{
    const int wait = AppEnv::registry()->value(QStringLiteral("Server/ConnectTimeout"), 5).toInt();
    return wait > 0 ? wait : 5;
}

// The PostgreSQL driver's connection of an open database; null without one.
PGconn* pgConnection(const QSqlDatabase& d)
{
    if (!d.isOpen() || !d.driver())
        return nullptr;
    const QVariant v = d.driver()->handle();
    // The driver names the type by its typedef or by the struct behind it.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

// The statement with its '?' place holders numbered as the server numbers
// its parameters ($1, $2 ...); a '?' inside quotes or a comment is text.
QByteArray serverPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == u'\'' || ch == u'"') {
            const qsizetype end = sql.indexOf(ch, i + 1); // a doubled quote reads as two quoted parts
            const qsizetype last = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, last - i + 1);
            i = last;
        } else if (ch == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype last = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, last - i + 1);
            i = last;
        } else if (ch == u'?') {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += ch;
        }
    }
    return out.toUtf8();
}

// A bound value as the server reads a parameter's text; null for NULL.
std::optional<QByteArray> parameterText(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::Float:
    case QMetaType::Double: return QByteArray::number(v.toDouble(), 'g', 17);
    default: return v.toString().toUtf8();
    }
}

// The socket of an open connection of the PostgreSQL driver; -1 without one.
int serverSocket(const QSqlDatabase& d)
{
    PGconn* c = pgConnection(d);
    return c ? PQsocket(c) : -1;
}

bool isControl(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7f; }

QVariantList rowValues(const QSqlQuery& q, int columns)
{
    QVariantList out;
    out.reserve(columns);
    for (int i = 0; i < columns; ++i)
        out << q.value(i);
    return out;
}
} // namespace

namespace connection_rows {
// The row a row handler reads: the streamed query's own row, or a copy held
// in memory once the handler has run another statement on the connection
// (the copy stays as it is while the rest of the rows is taken in).
class HeldRow : public QSqlResult {
public:
    HeldRow(const QSqlDriver* driver, const QSqlQuery& source, const QSqlRecord& fields)
        : QSqlResult(driver), m_source(source), m_fields(fields)
    {
        setForwardOnly(true);
        setSelect(true);
        setActive(true);
    }
    void follow()
    {
        m_held = false;
        setAt(0);
    }
    void hold(QVariantList row)
    {
        m_row = std::move(row);
        m_held = true;
        setAt(0);
    }

protected:
    QVariant data(int i) override
    {
        if (!m_held)
            return m_source.value(i);
        return i >= 0 && i < m_row.size() ? m_row.at(i) : QVariant();
    }
    bool isNull(int i) override { return m_held ? data(i).isNull() : m_source.isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override { return i == 0 && at() == 0; }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(0); }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return m_fields; }

private:
    const QSqlQuery& m_source;
    QSqlRecord m_fields;
    QVariantList m_row;
    bool m_held = false;
};
} // namespace connection_rows

using connection_rows::HeldRow;

// A forEachRow read in progress on PostgreSQL.
struct Connection::OpenRead {
    QSqlQuery* query = nullptr;
    HeldRow* row = nullptr;
    int columns = 0;
    bool settled = false; // the rest of its rows is in `rest`
    std::deque<QVariantList> rest;
    QSqlError error;
};

Connection::Connection()
    : m_name(QStringLiteral("qo_conn_%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::db() const { return QSqlDatabase::database(m_name, false); }

bool Connection::open(const ConnectionParams& p)
{
    close();
    clearError();
    m_params = p;
    m_transDepth = 0;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase d = QSqlDatabase::addDatabase(p.driver, m_name);
    m_dialect = Dialect(p.driver == QLatin1String("QPSQL") ? Dialect::Engine::PostgreSQL
                                                          : Dialect::Engine::SQLite);
    d.setDatabaseName(p.database);
    const bool sqlite = p.driver == QLatin1String("QSQLITE");
    if (sqlite && p.readOnly) {
        // Without a journal to replay the file can be read as it lies.
        const QFileInfo wal(p.database + QStringLiteral("-wal"));
        const bool asItLies = !wal.exists() || wal.size() == 0;
        d.setDatabaseName(QUrl::fromLocalFile(QFileInfo(p.database).absoluteFilePath()).toString(QUrl::FullyEncoded)
                          + (asItLies ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro")));
    }
    if (!p.host.isEmpty())
        d.setHostName(p.host);
    if (p.port > 0)
        d.setPort(p.port);
    if (!p.login.isEmpty())
        d.setUserName(p.login);
    if (!p.password.isEmpty())
        d.setPassword(p.password);
    if (sqlite && p.readOnly) {
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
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
        d.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(serverWaitSeconds()));
    }
    if (!d.open())
        return fail(d.lastError());
    if (m_dialect.isPg()) {
        // The same wait for the answer to every statement.
        if (!m_wait)
            m_wait = std::make_unique<platform::ServerWait>();
        m_wait->watch(serverSocket(d), serverWaitSeconds() * 1000);
        m_cutTold = false;
    }
    if (m_dialect.engine() == Dialect::Engine::SQLite && !p.readOnly) {
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    if (m_workStop)
        takeProgressHook();
    return true;
}

bool Connection::reopen()
{
    if (m_params.database.isEmpty())
        return false;
    return open(m_params);
}

bool Connection::ensureOpen() { return isOpen() || reopen(); }

void Connection::dropKept()
{
    // A statement in use (a row handler that runs another query) finishes
    // first; it is let go by its runner.
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->second.busy)
            ++it;
        else
            it = m_kept.erase(it);
    }
    m_schemaCheckedIn = 0; // read again before the next statement that takes every column
}

bool Connection::checkKeptSchema()
{
    if (m_schemaCheckedIn == m_transSerial)
        return m_keptSchema >= 0;
    if (!m_schemaProbe) {
        m_schemaProbe = std::make_unique<QSqlQuery>(db());
        m_schemaProbe->setForwardOnly(true);
        m_schemaProbe->prepare(QStringLiteral("PRAGMA schema_version"));
    }
    qint64 version = -1;
    if (m_schemaProbe->exec() && m_schemaProbe->next())
        version = m_schemaProbe->value(0).toLongLong();
    m_schemaProbe->finish();
    if (version < 0 || version != m_keptSchema) {
        // Another station changed the schema: the statements are prepared
        // again, after a read that makes this connection take the new one.
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (!it->second.busy && it->second.schema >= 0)
                it = m_kept.erase(it);
            else
                ++it;
        }
        QSqlQuery probe(db());
        probe.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE 0"));
        m_keptSchema = version;
    }
    m_schemaCheckedIn = m_transSerial;
    return m_keptSchema >= 0;
}

void Connection::close()
{
    if (m_progress)
        setProgressHandler({});
    m_kept.clear();
    m_schemaProbe.reset();
    m_schemaCheckedIn = 0;
    m_keptSchema = -1;
    if (m_wait)
        m_wait->stop();
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase d = QSqlDatabase::database(m_name, false);
        if (d.isOpen() && !m_dialect.isPg() && m_transDepth == 0 && m_committed) {
            // Keeps the planner's statistics of the tables this connection
            // searched: a file never analysed plans a year's reports badly.
            // Bounded, and usually nothing to do; only where this station
            // has written (a connection that only looked writes nothing).
            QSqlQuery q(d);
            q.exec(QStringLiteral("PRAGMA analysis_limit=400"));
            q.exec(QStringLiteral("PRAGMA optimize"));
            q.finish();
        }
        if (d.isOpen())
            d.close();
    }
    m_transDepth = 0;
    m_committed = false;
}

namespace {
// The SQLite handle under an open connection of the Qt driver.
sqlite3* sqliteHandle(const QSqlDatabase& d)
{
    if (!d.isOpen() || !d.driver())
        return nullptr;
    const QVariant v = d.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

} // namespace

void Connection::takeProgressHook()
{
    sqlite3* h = m_dialect.isPg() ? nullptr : sqliteHandle(db());
    if (!h)
        return;
    if (m_progress || m_workStop)
        sqlite3_progress_handler(h, 4000, progressTick, this);
    else
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
}

// The statement goes on while the work's stop is not asked and the
// progress hook, when there is one, answers true.
int Connection::progressTick(void* connection)
{
    Connection& c = *static_cast<Connection*>(connection);
    if (c.m_workStop && c.m_workStop->asked())
        return 1;
    return !c.m_progress || c.m_progress() ? 0 : 1;
}

bool Connection::setProgressHandler(std::function<bool()> tick)
{
    if (m_dialect.isPg() || !sqliteHandle(db()))
        return false;
    m_progress = std::move(tick);
    takeProgressHook();
    return true;
}

bool Connection::openCursor(const QString& name, const QString& sql, const QVariantList& values)
{
    settleReads();
    clearError();
    PGconn* c = m_dialect.isPg() ? pgConnection(db()) : nullptr;
    if (!c || !isOpen())
        return failClosed();
    if (refuseStatement(values))
        return false;
    if (m_observer)
        m_observer(sql, values);
    std::vector<std::optional<QByteArray>> texts;
    std::vector<const char*> parameters;
    texts.reserve(size_t(values.size()));
    for (const QVariant& v : values) {
        texts.push_back(parameterText(v));
        parameters.push_back(texts.back() ? texts.back()->constData() : nullptr);
    }
    const QByteArray declare = "DECLARE " + name.toLatin1() + " NO SCROLL CURSOR FOR " + serverPlaceholders(sql);
    ServerWait::Call call(m_wait.get());
    PGresult* r = PQexecParams(c, declare.constData(), int(parameters.size()), nullptr, parameters.data(), nullptr,
                               nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) {
        m_errorCode = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        m_errorText = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }
    PQclear(r);
    return ok;
}

std::function<void()> Connection::serverCancel() const
{
    PGconn* c = m_dialect.isPg() ? pgConnection(db()) : nullptr;
    PGcancel* cancel = c ? PQgetCancel(c) : nullptr;
    if (!cancel)
        return {};
    const std::shared_ptr<PGcancel> held(cancel, PQfreeCancel);
    return [held] {
        char error[256];
        PQcancel(held.get(), error, int(sizeof error));
    };
}

void Connection::setWorkStop(WorkStop* stop)
{
    m_workStop = stop;
    takeProgressHook();
}

bool Connection::stopAsked()
{
    if (!m_workStop || !m_workStop->asked())
        return false;
    m_errorCode = QStringLiteral("cancelled");
    m_errorText = QStringLiteral("The work was cancelled.");
    return true;
}

bool Connection::refuseStatement(const QVariantList& values) { return stopAsked() || refuseValues(values); }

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
           && !(m_wait && m_wait->cut());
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
    if (m_wait && m_wait->cut() && !m_cutTold) {
        // The statement the wait stopped: a lost server, with the reason.
        m_cutTold = true;
        m_errorCode = QStringLiteral("08006");
        m_errorText = QStringLiteral("The server did not answer within %1 seconds: the connection to it is closed.\r\n"
                                     "Use Start Connection once the server answers again.")
                          .arg(m_wait->waitMs() / 1000);
        return false;
    }
    m_errorCode = e.nativeErrorCode();
    m_errorText = e.text().trimmed();
    if (m_errorText.isEmpty())
        m_errorText = QStringLiteral("Unknown database error");
    return false;
}

QString Connection::refusedValueMessage(const QVariantList& values)
{
    for (const QVariant& v : values) {
        if (v.typeId() != QMetaType::QString)
            continue;
        const QString t = v.toString();
        for (QChar c : t) {
            if (!isControl(c.unicode()))
                continue;
            const QString name = c.unicode() == 0 ? QStringLiteral("NUL") : QStringLiteral("code %1").arg(c.unicode());
            QString shown;
            for (QChar k : t)
                shown += isControl(k.unicode()) ? QChar(u'?') : k;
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

bool Connection::lastErrorIsBusy() const
{
    if (m_dialect.isPg())
        return false;
    bool ok = false;
    const int code = m_errorCode.toInt(&ok);
    return ok && ((code & 0xff) == 5 || (code & 0xff) == 6); // SQLITE_BUSY, SQLITE_LOCKED
}

void Connection::freshSchemaFor(const QString& sql)
{
    // SQLite prepares with the schema this connection read last; when another
    // station has since added a column, the statement is prepared again while
    // it runs, with more columns than the driver made room for. A statement
    // that reads a table first makes the connection read the schema anew.
    if (!m_dialect.isPg() && m_transDepth == 0 && takesEveryColumn(sql)) {
        QSqlQuery probe(db());
        probe.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE 0"));
    }
}

bool Connection::prepareBind(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (!isOpen())
        return failClosed();
    if (refuseStatement(values))
        return false;
    if (m_observer)
        m_observer(sql, values);
    freshSchemaFor(sql);
    if (values.isEmpty())
        return true;
    if (!q.prepare(sql))
        return fail(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    return true;
}

void Connection::settleReads()
{
    if (!m_dialect.isPg())
        return;
    for (OpenRead* r : m_reads) {
        if (r->settled)
            continue;
        r->settled = true;
        if (r->query->isValid())
            r->row->hold(rowValues(*r->query, r->columns));
        ServerWait::Call call(m_wait.get());
        while (r->query->next()) {
            r->rest.push_back(rowValues(*r->query, r->columns));
            if (m_wait)
                m_wait->heard();
        }
        r->error = r->query->lastError();
    }
}

bool Connection::runKept(const QString& sql, const QVariantList& values, const std::function<void(QSqlQuery&)>& use)
{
    settleReads();
    clearError();
    // The server's answer awaited, its rows read by `use` included.
    ServerWait::Call call(m_wait.get());
    m_rowsAffected = 0;
    // On SQLite a statement that takes every column of a table is kept
    // inside a transaction only: BEGIN IMMEDIATE holds off every other
    // station's change of the schema until it ends, and the schema version
    // read once a transaction tells whether it changed since the statement
    // was prepared (a save's insert returning the row it wrote stays
    // prepared from one save to the next).
    const bool everyColumn = !m_dialect.isPg() && takesEveryColumn(sql);
    const bool keep = keepable(sql, !values.isEmpty()) && m_keptLimit > 0;
    if (!keep || (everyColumn && (m_transDepth == 0 || !isOpen() || !checkKeptSchema()))) {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!prepareBind(q, sql, values))
            return false;
        const bool ok = values.isEmpty() ? q.exec(sql) : q.exec();
        if (!ok)
            return fail(q.lastError());
        use(q);
        if (changesSchema(sql))
            dropKept();
        return true;
    }
    if (!isOpen())
        return failClosed();
    if (refuseStatement(values))
        return false;
    if (m_observer)
        m_observer(sql, values);

    auto it = m_kept.find(sql);
    if (everyColumn && it != m_kept.end() && it->second.schema != m_keptSchema && !it->second.busy) {
        m_kept.erase(it);
        it = m_kept.end();
    }
    std::unique_ptr<QSqlQuery> own; // a statement of this run only
    QSqlQuery* q = nullptr;
    const bool reused = it != m_kept.end() && !it->second.busy && (!everyColumn || it->second.schema == m_keptSchema);
    if (reused) {
        q = it->second.query.get();
        ++m_reuses;
    } else {
        auto fresh = std::make_unique<QSqlQuery>(db());
        fresh->setForwardOnly(true);
        if (!fresh->prepare(sql))
            return fail(fresh->lastError());
        if (it != m_kept.end()) {
            own = std::move(fresh); // the kept one is busy: the same text runs inside its row handler
            q = own.get();
        } else {
            if (m_kept.size() >= size_t(m_keptLimit)) {
                auto oldest = m_kept.end();
                for (auto k = m_kept.begin(); k != m_kept.end(); ++k)
                    if (!k->second.busy && (oldest == m_kept.end() || k->second.lastUse < oldest->second.lastUse))
                        oldest = k;
                if (oldest != m_kept.end())
                    m_kept.erase(oldest);
            }
            it = m_kept.emplace(sql, Kept{std::move(fresh), 0, false, everyColumn ? m_keptSchema : -1}).first;
            q = it->second.query.get();
        }
    }
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values.at(i));
    // PostgreSQL refuses a kept statement that takes every column of a table
    // another station has changed since ("cached plan must not change result
    // type"), and inside a transaction the refusal would spoil the whole
    // transaction. Its first run in a transaction goes behind a savepoint
    // (one round trip more; the transaction's end lets it go); once it has
    // run, the lock it took holds such a change off until the transaction
    // ends.
    const bool guarded = reused && m_dialect.isPg() && inTransaction() && takesEveryColumn(sql)
                         && it->second.ranIn != m_transSerial;
    if (guarded && !plainStatement(QStringLiteral("SAVEPOINT qo_kept")))
        return false;
    if (!own)
        it->second.busy = true;
    const bool ok = q->exec();
    if (ok) {
        m_rowsAffected = q->numRowsAffected();
        use(*q);
    } else {
        fail(q->lastError());
    }
    const bool changedTable = !ok && reused && m_dialect.isPg() && m_errorCode == QLatin1String("0A000");
    // Back at the savepoint before the refused statement is let go (its
    // freeing is refused too while the transaction stands spoilt).
    bool settled = true;
    if (guarded && changedTable) {
        const QString code = m_errorCode;
        const QString text = m_errorText;
        settled = plainStatement(QStringLiteral("ROLLBACK TO SAVEPOINT qo_kept"));
        if (settled) {
            m_errorCode = code;
            m_errorText = text;
        }
    }
    // Finished, so that it holds no read lock or result rows between runs.
    q->finish();
    if (!own) {
        it = m_kept.find(sql); // the row handler may have changed the cache
        if (it != m_kept.end()) {
            it->second.busy = false;
            it->second.lastUse = ++m_useCounter;
            it->second.ranIn = m_transSerial;
            if (!ok)
                m_kept.erase(it); // prepared again next time
        }
    }
    if (!settled)
        return false;
    // Refused for a changed table, the statement is prepared again at once.
    if (changedTable && (guarded || !inTransaction()))
        return runKept(sql, values, use);
    return ok;
}

bool Connection::plainStatement(const QString& sql)
{
    ServerWait::Call call(m_wait.get());
    QSqlQuery q(db());
    return q.exec(sql) || fail(q.lastError());
}

bool Connection::exec(const QString& sql, const QVariantList& values)
{
    return runKept(sql, values, [](QSqlQuery&) {});
}

bool Connection::forEachRow(const QString& sql, const QVariantList& values,
                            const std::function<bool(const QSqlQuery&)>& row, QSqlRecord* fields)
{
    bool readOk = true;
    const bool ok = runKept(sql, values, [&](QSqlQuery& q) {
        const QSqlRecord columns = q.record();
        if (fields)
            *fields = columns;
        if (!m_dialect.isPg()) {
            while (q.next())
                if (!row(q))
                    return;
            if (q.lastError().isValid())
                readOk = fail(q.lastError());
            return;
        }
        // The handler reads the streamed row until it runs another statement:
        // settleReads then holds that row and takes the rest in.
        auto* held = new HeldRow(db().driver(), q, columns);
        const QSqlQuery heldQuery(held);
        OpenRead read;
        read.query = &q;
        read.row = held;
        read.columns = columns.count();
        m_reads.push_back(&read);
        for (;;) {
            if (!read.settled) {
                if (!q.next())
                    break;
                if (m_wait)
                    m_wait->heard();
                held->follow();
            } else {
                if (read.rest.empty())
                    break;
                held->hold(std::move(read.rest.front()));
                read.rest.pop_front();
            }
            if (!row(heldQuery))
                break;
        }
        m_reads.erase(std::find(m_reads.begin(), m_reads.end(), &read));
        const QSqlError error = read.settled ? read.error : q.lastError();
        if (error.isValid())
            readOk = fail(error);
    });
    return ok && readOk;
}

QSqlQuery Connection::query(const QString& sql, const QVariantList& values, bool* okOut)
{
    settleReads();
    clearError();
    QSqlQuery q(db());
    // SQLite steps through the rows as they are read; PostgreSQL hands over
    // the whole result, which another statement then cannot cut short.
    q.setForwardOnly(!m_dialect.isPg());
    ServerWait::Call call(m_wait.get());
    bool ok = prepareBind(q, sql, values);
    if (ok) {
        ok = values.isEmpty() ? q.exec(sql) : q.exec();
        if (!ok)
            fail(q.lastError());
    }
    if (okOut)
        *okOut = ok;
    return q;
}

QSqlQuery Connection::prepare(const QString& sql, bool* okOut)
{
    settleReads();
    clearError();
    QSqlQuery q(db());
    bool ok = false;
    ServerWait::Call call(m_wait.get());
    if (!isOpen())
        failClosed();
    else if (!(ok = q.prepare(sql)))
        fail(q.lastError());
    if (okOut)
        *okOut = ok;
    return q;
}

bool Connection::beforeRun(const QSqlQuery& q, const QVariantList& values)
{
    settleReads();
    clearError();
    if (refuseStatement(values))
        return false;
    if (m_observer)
        m_observer(q.lastQuery(), values);
    return true;
}

bool Connection::execPrepared(QSqlQuery& q)
{
    ServerWait::Call call(m_wait.get());
    if (!q.exec())
        return fail(q.lastError());
    m_rowsAffected = q.numRowsAffected();
    return true;
}

bool Connection::run(QSqlQuery& q, const QVariantList& values)
{
    if (!beforeRun(q, values))
        return false;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return execPrepared(q);
}

bool Connection::runChanged(QSqlQuery& q, const QVariantList& values, const QVariantList& last)
{
    if (!beforeRun(q, values))
        return false;
    const bool all = last.size() != values.size();
    const bool dateAsText = !m_dialect.isPg();
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        if (!all && sameBinding(last.at(i), v))
            continue;
        if (dateAsText && v.typeId() == QMetaType::QDate && v.toDate().isValid())
            q.bindValue(i, v.toDate().toString(Qt::ISODate));
        else
            q.bindValue(i, v);
    }
    return execPrepared(q);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values, bool* okOut)
{
    QVariant v;
    const bool ok = runKept(sql, values, [&](QSqlQuery& q) {
        if (q.next())
            v = q.value(0);
    });
    if (okOut)
        *okOut = ok;
    return ok ? v : QVariant();
}

bool Connection::BeginTrans()
{
    clearError();
    if (m_transDepth > 0) {
        ++m_transDepth; // nested: joins the outer transaction
        return true;
    }
    if (stopAsked())
        return false;
    settleReads();
    QSqlDatabase d = db();
    if (!isOpen())
        return failClosed();
    ServerWait::Call call(m_wait.get());
    if (m_dialect.engine() == Dialect::Engine::SQLite) {
        // Take the write lock at once: a save reads "highest plus one" and then
        // writes, and another station must not slip in between. Stations on
        // one file queue for the lock; one that waited out the busy timeout
        // asks again, for up to a minute, before the save is refused.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QSqlQuery q(d);
            if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
                break;
            fail(q.lastError());
            if (!lastErrorIsBusy() || waited.elapsed() > 60000 || stopAsked())
                return false;
            QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
            clearError();
        }
    } else if (!d.transaction()) {
        return fail(d.lastError());
    }
    m_transDepth = 1;
    ++m_transSerial;
    return true;
}

bool Connection::CommitTrans()
{
    if (m_transDepth <= 0)
        return false;
    if (m_transDepth > 1) {
        --m_transDepth;
        return true;
    }
    settleReads();
    QSqlDatabase d = db();
    if (m_workStop && !m_workStop->commitStarts()) {
        stopAsked();
        d.rollback();
        m_transDepth = 0;
        return false;
    }
    ServerWait::Call call(m_wait.get());
    const bool committed = d.commit();
    if (!committed) {
        fail(d.lastError());
        d.rollback();
    }
    m_transDepth = 0;
    m_committed = m_committed || committed;
    if (m_workStop)
        m_workStop->commitEnded();
    return committed;
}

bool Connection::RollbackTrans()
{
    if (m_transDepth <= 0)
        return false;
    // A rollback anywhere undoes the whole outer transaction.
    settleReads();
    m_transDepth = 0;
    QSqlDatabase d = db();
    ServerWait::Call call(m_wait.get());
    return d.rollback();
}

QStringList Connection::columns(const QString& table)
{
    settleReads();
    QStringList out;
    ServerWait::Call call(m_wait.get());
    const QSqlRecord r = db().record(m_dialect.isPg() ? table.toLower() : table);
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return out;
}

bool Connection::tableExists(const QString& table)
{
    settleReads();
    ServerWait::Call call(m_wait.get());
    const QStringList t = db().tables(QSql::Tables);
    for (const QString& n : t)
        if (n.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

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
