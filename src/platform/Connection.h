#pragma once
// Database connection over QtSql: the embedded SQLite default or a PostgreSQL
// server. Every value reaches the database as a bound parameter ('?' place
// holders); only table and column names from code constants are spliced.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "Dialect.h"

struct ConnectionParams {
    QString driver = QStringLiteral("QSQLITE"); // QSQLITE or QPSQL
    QString database;                            // file path (SQLite) or database name
    QString host;
    int port = 0;
    QString login;
    QString password;
    // SQLite: reads only; neither the file nor its journal files are written
    // or created (for looking at a file that may be damaged).
    bool readOnly = false;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open(const ConnectionParams& p);
    bool reopen();                 // opens again with the last parameters
    bool ensureOpen();             // opens when found closed
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const { return m_params; }
    const Dialect& dialect() const { return m_dialect; }
    Dialect::Engine engine() const { return m_dialect.engine(); }
    QSqlDatabase db() const;

    // Runs a statement; false on failure (error number and text kept).
    bool exec(const QString& sql, const QVariantList& values = {});
    // Runs a query; check ok() / lastError afterwards. Forward-only.
    QSqlQuery query(const QString& sql, const QVariantList& values = {}, bool* ok = nullptr);
    // First column of the first row; invalid QVariant when no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}, bool* ok = nullptr);
    // A statement prepared once and run many times with bound values (bulk
    // writes inside one transaction).
    QSqlQuery prepare(const QString& sql, bool* ok = nullptr);
    bool run(QSqlQuery& prepared, const QVariantList& values);
    // Rows affected by the last exec.
    int rowsAffected() const { return m_rowsAffected; }

    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    bool inTransaction() const { return m_transDepth > 0; }

    // Error of the last failing call: the engine's native code (SQLite result
    // code as text, PostgreSQL SQLSTATE) and the driver's description.
    QString errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    void clearError();

    // Column names of a table, as the engine reports them.
    QStringList columns(const QString& table);
    bool tableExists(const QString& table);

private:
    bool fail(const QSqlError& e);
    bool prepareBind(QSqlQuery& q, const QString& sql, const QVariantList& values);

    QString m_name;
    ConnectionParams m_params;
    Dialect m_dialect;
    QString m_errorCode;
    QString m_errorText;
    int m_rowsAffected = 0;
    int m_transDepth = 0;
};

// Rolls back unless commit() was called.
class TransactionGuard {
public:
    explicit TransactionGuard(Connection& c);
    ~TransactionGuard();
    bool ok() const { return m_begun; }
    bool commit();

private:
    Connection& m_c;
    bool m_begun = false;
    bool m_done = false;
};
