/*
 * Copies the rows of a query into memory and moves a current position over them. open() and hold()
 * remember the connection and the query, so requery() can run it again; close() drops the rows and
 * fields but keeps these two. Field names live in m_fields and values in m_rows, and record()
 * joins them again for the current row.
 */
#include "Recordset.h"

#include "core/routines/DataAccess.h"
#include "platform/Connection.h"

#include <QSqlQuery>

bool Recordset::open(Connection& cn, const SqlCond& query, int maxRows)
{
    close();
    m_cn = &cn;
    m_query = query;
    m_maxRows = maxRows;
    return requery();
}

void Recordset::hold(Connection& cn, const SqlCond& query, const QSqlRecord& row)
{
    close();
    m_cn = &cn;
    m_query = query;
    // A later requery() reads all the rows the query gives, not just this one.
    m_maxRows = -1;
    m_error.clear();
    m_fields = row;
    QVariantList values;
    values.reserve(row.count());
    for (int i = 0; i < row.count(); ++i) {
        values << row.value(i);
        m_fields.setValue(i, QVariant());
    }
    m_rows.push_back(std::move(values));
    m_open = true;
    m_pos = 0;
}

bool Recordset::requery()
{
    m_open = false;
    m_pos = -1;
    m_rows.clear();
    m_fields = QSqlRecord();
    m_error.clear();
    if (!m_cn)
        return false;
    const bool ok = m_cn->forEachRow(m_query.sql, m_query.values, [&](const QSqlQuery& q) {
        // With maxRows 1 the second row finds one kept already and stops the reading; 0 keeps
        // none.
        if (m_maxRows >= 0 && int(m_rows.size()) >= m_maxRows)
            return false;
        const int n = m_fields.count();
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        m_rows.push_back(std::move(row));
        return true;
    }, &m_fields);
    if (!ok) {
        m_error = m_cn->errorText();
        m_fields = QSqlRecord();
        return false;
    }
    m_open = true;
    // With no rows, 0 is already past the end, so eof() is true though the query succeeded.
    m_pos = 0;
    return true;
}

void Recordset::close()
{
    m_open = false;
    m_pos = -1;
    m_rows.clear();
    m_fields = QSqlRecord();
}

bool Recordset::move(int row)
{
    if (!m_open)
        return false;
    // The row count itself is allowed and means past the last row: with 3 rows move(9) stops at 3
    // and returns false, while move(-1) goes to 0.
    m_pos = qBound(0, row, int(m_rows.size()));
    return !eof();
}

QStringList Recordset::fieldNames() const
{
    QStringList out;
    for (int i = 0; i < m_fields.count(); ++i)
        out << m_fields.fieldName(i);
    return out;
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.count(); ++i)
        if (m_fields.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int column) const
{
    // Also catches the -1 that fieldIndex() gives for an unknown name.
    if (eof() || column < 0 || column >= m_fields.count())
        return {};
    return m_rows[size_t(m_pos)].at(column);
}

QVariant Recordset::value(const QString& field) const { return value(fieldIndex(field)); }

QString Recordset::text(int column) const { return ValueText(value(column)); }

QString Recordset::text(const QString& field) const { return ValueText(value(field)); }

QSqlRecord Recordset::record() const
{
    QSqlRecord r = m_fields;
    for (int i = 0; i < r.count(); ++i)
        r.setValue(i, value(i));
    return r;
}
