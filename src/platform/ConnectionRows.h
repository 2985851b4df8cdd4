#pragma once
// Rows of a connection's reads held in memory, behind the QSqlQuery a
// caller reads them through (see Connection: forEachRow and query).
#include "Connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariantList>

#include <deque>
#include <vector>

namespace connection_rows {

// The values of the query's current row.
QVariantList rowValues(const QSqlQuery& q, int columns);

// The row a row handler reads: the streamed query's own row, or a copy held
// in memory (once the handler has run another statement on the connection,
// or when the rows come in batches from the connection's helper thread).
class HeldRow : public QSqlResult {
public:
    HeldRow(const QSqlDriver* driver, const QSqlQuery& source, const QSqlRecord& fields);
    void follow();
    void hold(QVariantList row);
    // Reads the row's values from `values` (one for each field), which the
    // caller keeps until the next row is shown.
    void show(const QVariant* values);

protected:
    QVariant data(int i) override;
    bool isNull(int i) override;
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
    const QVariant* m_shown = nullptr;
    bool m_held = false;
};

// The whole result of a query, taken from the driver's: read like it
// (any row, in any order), with nothing left for the server to do when
// it goes (the driver's own result lets its prepared statement go on the
// server then).
class HeldResult : public QSqlResult {
public:
    // The result of `q`, which ran (or failed) just now.
    HeldResult(const QSqlDriver* driver, QSqlQuery& q);

protected:
    QVariant data(int i) override;
    bool isNull(int i) override { return data(i).isNull(); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override;
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(m_rows.size()) - 1); }
    int size() override { return isSelect() ? int(m_rows.size()) : -1; }
    int numRowsAffected() override { return m_affected; }
    QSqlRecord record() const override { return m_fields; }

private:
    QSqlRecord m_fields;
    std::vector<QVariantList> m_rows;
    int m_affected = -1;
};

} // namespace connection_rows

// A forEachRow read in progress on PostgreSQL.
struct Connection::OpenRead {
    QSqlQuery* query = nullptr;
    connection_rows::HeldRow* row = nullptr;
    int columns = 0;
    bool batched = false; // its rows come in batches from the helper thread
    bool settled = false; // the rest of its rows is in `rest`
    bool stopped = false; // the work's stop cut it short before its rest was taken in
    std::deque<QVariantList> rest;
    QSqlError error;
};
