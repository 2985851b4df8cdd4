#include "Connection.h"

#include "AppEnv.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QUrl>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace {
QAtomicInt g_counter;
}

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
        d.setConnectOptions(QStringLiteral("connect_timeout=5"));
    }
    if (!d.open())
        return fail(d.lastError());
    if (m_dialect.engine() == Dialect::Engine::SQLite && !p.readOnly) {
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    return true;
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
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase d = QSqlDatabase::database(m_name, false);
        if (d.isOpen())
            d.close();
    }
    m_transDepth = 0;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void Connection::clearError()
{
    m_errorCode.clear();
    m_errorText.clear();
}

bool Connection::fail(const QSqlError& e)
{
    m_errorCode = e.nativeErrorCode();
    m_errorText = e.text().trimmed();
    if (m_errorText.isEmpty())
        m_errorText = QStringLiteral("Unknown database error");
    return false;
}

bool Connection::prepareBind(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (!isOpen()) {
        m_errorCode = QStringLiteral("closed");
        m_errorText = QStringLiteral("The connection is not open");
        return false;
    }
    if (values.isEmpty())
        return true;
    if (!q.prepare(sql))
        return fail(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    return true;
}

bool Connection::exec(const QString& sql, const QVariantList& values)
{
    clearError();
    m_rowsAffected = 0;
    QSqlQuery q(db());
    if (!prepareBind(q, sql, values))
        return false;
    const bool ok = values.isEmpty() ? q.exec(sql) : q.exec();
    if (!ok)
        return fail(q.lastError());
    m_rowsAffected = q.numRowsAffected();
    return true;
}

QSqlQuery Connection::query(const QString& sql, const QVariantList& values, bool* okOut)
{
    clearError();
    QSqlQuery q(db());
    q.setForwardOnly(true);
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
    clearError();
    QSqlQuery q(db());
    bool ok = false;
    if (!isOpen()) {
        m_errorCode = QStringLiteral("closed");
        m_errorText = QStringLiteral("The connection is not open");
    } else if (!(ok = q.prepare(sql))) {
        fail(q.lastError());
    }
    if (okOut)
        *okOut = ok;
    return q;
}

bool Connection::run(QSqlQuery& q, const QVariantList& values)
{
    clearError();
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        return fail(q.lastError());
    m_rowsAffected = q.numRowsAffected();
    return true;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values, bool* okOut)
{
    bool ok = false;
    QSqlQuery q = query(sql, values, &ok);
    if (okOut)
        *okOut = ok;
    if (ok && q.next())
        return q.value(0);
    return {};
}

bool Connection::BeginTrans()
{
    clearError();
    if (m_transDepth > 0) {
        ++m_transDepth; // nested: joins the outer transaction
        return true;
    }
    QSqlDatabase d = db();
    if (!d.isOpen())
        return fail(QSqlError(QStringLiteral("The connection is not open"), {}, QSqlError::ConnectionError, QStringLiteral("closed")));
    if (m_dialect.engine() == Dialect::Engine::SQLite) {
        // Take the write lock at once: a save reads "highest plus one" and then
        // writes, and another station must not slip in between.
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return fail(q.lastError());
    } else if (!d.transaction()) {
        return fail(d.lastError());
    }
    m_transDepth = 1;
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
    QSqlDatabase d = db();
    if (!d.commit()) {
        fail(d.lastError());
        d.rollback();
        m_transDepth = 0;
        return false;
    }
    m_transDepth = 0;
    return true;
}

bool Connection::RollbackTrans()
{
    if (m_transDepth <= 0)
        return false;
    // A rollback anywhere undoes the whole outer transaction.
    m_transDepth = 0;
    QSqlDatabase d = db();
    return d.rollback();
}

QStringList Connection::columns(const QString& table)
{
    QStringList out;
    const QSqlRecord r = db().record(m_dialect.isPg() ? table.toLower() : table);
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return out;
}

bool Connection::tableExists(const QString& table)
{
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
