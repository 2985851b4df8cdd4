/*
 * Keeps a row as ordered pairs and turns it into a parameterised INSERT or UPDATE. Column names go
 * into the SQL text and values into the bind list, both taken from the same pairs, so each
 * placeholder meets its own value. The writer runs the statement on the caller's connection, which
 * must outlive it, and reports the affected rows or, for a generated key, the key the database
 * returned.
 */
#include "RowWriter.h"

#include "Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

RowValues& RowValues::add(const QString& column, const QVariant& value)
{
    // Checked in debug builds only; elsewhere a repeated column is appended a second time, and
    // lookups find the first.
    Q_ASSERT_X(!contains(column), "RowValues::add", qPrintable(column));
    m_pairs.append({column, value});
    return *this;
}

RowValues& RowValues::add(const RowValues& other)
{
    const qsizetype needed = m_pairs.size() + other.m_pairs.size();
    // Growing at least twofold keeps repeated merges from reallocating each time: capacity 10 with
    // 12 needed becomes 20.
    if (m_pairs.capacity() < needed)
        m_pairs.reserve(std::max(needed, 2 * m_pairs.capacity()));
    for (const auto& [column, value] : other.m_pairs)
        add(column, value);
    return *this;
}

RowValues& RowValues::set(const QString& column, const QVariant& value)
{
    // Matched without case: setting "name" where "Name" exists changes the value but keeps the old
    // spelling and position.
    const int at = indexOf(column);
    if (at < 0)
        m_pairs.append({column, value});
    else
        m_pairs[at].second = value;
    return *this;
}

RowValues RowValues::without(const QString& column) const
{
    RowValues out = *this;
    const int at = indexOf(column);
    if (at >= 0)
        out.m_pairs.removeAt(at);
    return out;
}

QVariant RowValues::value(const QString& column) const
{
    const int at = indexOf(column);
    // An invalid QVariant also comes back for a column stored with one; contains() tells the two
    // apart.
    return at < 0 ? QVariant() : m_pairs.at(at).second;
}

QStringList RowValues::columns() const
{
    QStringList out;
    out.reserve(m_pairs.size());
    for (const auto& p : m_pairs)
        out << p.first;
    return out;
}

QVariantList RowValues::values() const
{
    QVariantList out;
    out.reserve(m_pairs.size());
    for (const auto& p : m_pairs)
        out << p.second;
    return out;
}

int RowValues::indexOf(const QString& column) const
{
    for (int i = 0; i < m_pairs.size(); ++i)
        if (m_pairs.at(i).first.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString RowWriter::insertSql(const Dialect& d, const QString& table, const QStringList& columns)
{
    QStringList names;
    names.reserve(columns.size());
    for (const QString& c : columns)
        names << d.ident(c);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(d.ident(table), names.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

QString RowWriter::updateSql(const Dialect& d, const QString& table, const QStringList& columns,
                             const QString& where)
{
    QStringList sets;
    sets.reserve(columns.size());
    for (const QString& c : columns)
        sets << d.ident(c) + QStringLiteral(" = ?");
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(d.ident(table), sets.join(QStringLiteral(", ")));
    // With a blank condition the statement has no WHERE and updates every row of the table.
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

RowWrite RowWriter::insert(const RowValues& row) const
{
    Q_ASSERT_X(!row.isEmpty(), "RowWriter::insert", qPrintable(m_table));
    RowWrite w;
    w.ok = m_cn.exec(insertSql(m_cn.dialect(), m_table, row.columns()), row.values());
    // The count is asked for only after success, so a failed write reports 0 rows.
    w.rows = w.ok ? m_cn.rowsAffected() : 0;
    return w;
}

// The key's value is the subselect, so only the row's own values are bound. A greatest key of 41
// gives 42; an empty table has no maximum, and COALESCE makes the first key 1.
int RowWriter::insertNextKey(const QString& keyColumn, const RowValues& row, bool* ok, QSqlRecord* stored) const
{
    const Dialect& d = m_cn.dialect();
    const QString table = d.ident(m_table);
    const QString key = d.ident(keyColumn);
    QStringList names{key};
    for (const QString& c : row.columns())
        names << d.ident(c);
    // Both engines read the greatest key in the statement, skip a row that
    // meets a unique key (PostgreSQL waits for a writer of that key to end
    // first) and return the key of the row written (or the whole row).
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ((SELECT COALESCE(MAX(%3), 0) + 1 FROM %1), %4) "
                                       "ON CONFLICT DO NOTHING RETURNING %5")
                            .arg(table, names.join(QStringLiteral(", ")), key,
                                 QStringList(row.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                                 stored ? QStringLiteral("*") : key);
    if (stored)
        *stored = QSqlRecord();
    // Stays invalid when no row comes back, which is how a skipped insert is told from a written
    // one: the result is then 0 with *ok true.
    QVariant written;
    const bool good = m_cn.forEachRow(sql, row.values(), [&](const QSqlQuery& q) {
        if (stored) {
            *stored = q.record();
            written = stored->value(keyColumn);
        } else {
            written = q.value(0);
        }
        return false;
    });
    if (ok)
        *ok = good;
    if (!good || !written.isValid()) {
        if (stored)
            *stored = QSqlRecord();
        return 0;
    }
    return written.toInt();
}

RowWrite RowWriter::update(const RowValues& row, const QString& where, const QVariantList& whereValues) const
{
    RowWrite w;
    // Without columns the text would end at SET, which is not valid SQL, so nothing is sent.
    if (row.isEmpty()) {
        w.ok = true;
        return w;
    }
    // Placeholders bind by position and SET comes before WHERE: two columns with "Id = ?" bind
    // three values, the id last.
    w.ok = m_cn.exec(updateSql(m_cn.dialect(), m_table, row.columns(), where), row.values() + whereValues);
    w.rows = w.ok ? m_cn.rowsAffected() : 0;
    return w;
}
