#pragma once
// The rows of one query, kept after the statement is finished: the shown
// record of an entry window (one row, read by a single-row query in key
// order) or a short list. Field names are found without regard to case, so
// "Name" finds PostgreSQL's "name". Not meant for whole tables.
#include "core/routines/SqlCond.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Connection;

class Recordset {
public:
    Recordset() = default;

    // Runs the query and keeps at most maxRows rows (all when negative). The
    // current row is the first. False when the query fails (errorText()).
    bool open(Connection& cn, const SqlCond& query, int maxRows = -1);
    // One row read already, as the query gives it (a row that a write
    // handed back); requery() runs the query.
    void hold(Connection& cn, const SqlCond& query, const QSqlRecord& row);
    // Runs the same query again.
    bool requery();
    void close();

    bool isOpen() const { return m_open; }
    // No current row: never opened, empty, or moved past the last row.
    bool eof() const { return !m_open || m_pos < 0 || m_pos >= int(m_rows.size()); }
    int count() const { return int(m_rows.size()); }
    int position() const { return m_pos; }
    bool moveFirst() { return move(0); }
    bool moveNext() { return move(m_pos + 1); }
    bool move(int row);

    int fieldCount() const { return m_fields.count(); }
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const; // -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Values of the current row; invalid when there is none or no such field.
    QVariant value(const QString& field) const;
    QVariant value(int column) const;
    // As text: Null gives "", dates ISO (see ValueText).
    QString text(const QString& field) const;
    QString text(int column) const;
    QSqlRecord record() const; // the current row with its values

    Connection* connection() const { return m_cn; }
    const SqlCond& query() const { return m_query; }
    QString errorText() const { return m_error; }

private:
    Connection* m_cn = nullptr;
    SqlCond m_query;
    int m_maxRows = -1;
    bool m_open = false;
    int m_pos = -1;
    QSqlRecord m_fields;
    std::vector<QVariantList> m_rows;
    QString m_error;
};
