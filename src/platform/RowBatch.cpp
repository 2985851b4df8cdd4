/*
 * Gathers rows as one flat list of values and writes them with multi-row INSERTs. Adding a row
 * appends its values and, once a statement's worth is held, flushes; the caller flushes the
 * remainder at the end. The column list gives the flat values their meaning, so the values held,
 * the rows per statement and the prepared statements all belong to the current column set.
 */
#include "RowBatch.h"

#include "Connection.h"

#include <algorithm>

namespace {

// Bound values per statement: below the smallest limit of the engines.
constexpr int kMaxBinds = 900;

QString placeholders(int n)
{
    return QStringLiteral("(") + QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

RowBatch::RowBatch(Connection& cn, QString table, const QStringList& columns) : m_cn(cn), m_table(std::move(table))
{
    useColumns(columns);
}

void RowBatch::useColumns(const QStringList& columns)
{
    m_columns = columns;
    // With 7 columns this gives 128 rows, 896 values; above 900 columns the division gives 0 and
    // is raised to one row. The inner max keeps an empty column list from dividing by zero.
    m_perStatement = std::max(1, kMaxBinds / int(std::max<qsizetype>(1, m_columns.size())));
    m_prepared.clear();
    m_pending.reserve(m_perStatement * m_columns.size());
}

bool RowBatch::add(std::initializer_list<const RowValues*> parts)
{
    if (!sameColumns(parts)) {
        // The values held carry no column names, so they must be written while m_columns still
        // describes them.
        if (!flush())
            return false;
        QStringList columns;
        for (const RowValues* part : parts)
            for (const auto& [column, value] : part->pairs())
                columns << column;
        useColumns(columns);
    }
    for (const RowValues* part : parts)
        for (const auto& [column, value] : part->pairs())
            m_pending << value;
    return held();
}

bool RowBatch::add(const QVariantList& values)
{
    // The list must hold one value for each column: flush cuts rows by count alone.
    m_pending << values;
    return held();
}

// A statement's worth of rows held is written.
bool RowBatch::held()
{
    return int(m_pending.size()) < m_perStatement * int(m_columns.size()) || flush();
}

bool RowBatch::flush()
{
    const int cols = int(m_columns.size());
    if (cols == 0)
        return m_pending.isEmpty();
    while (!m_pending.isEmpty()) {
        const int rows = std::min<int>(int(m_pending.size()) / cols, m_perStatement);
        Prepared* p = statement(rows);
        if (!p)
            return false;
        QVariantList values;
        if (rows * cols == int(m_pending.size())) {
            values.swap(m_pending);
        } else {
            values = m_pending.mid(0, rows * cols);
            m_pending.remove(0, rows * cols);
        }
        // These rows have already left m_pending, so after a failure a later flush does not write
        // them again.
        if (!m_cn.runChanged(p->query, values, p->last)) {
            p->last.clear(); // bound anew next time
            return false;
        }
        // The values run with are kept; the list they replace takes the next
        // rows (no list is allocated per statement).
        p->last.swap(values);
        if (m_pending.isEmpty()) {
            values.clear();
            m_pending.swap(values);
        }
    }
    return true;
}

bool RowBatch::sameColumns(std::initializer_list<const RowValues*> parts) const
{
    qsizetype at = 0;
    for (const RowValues* part : parts)
        for (const auto& [column, value] : part->pairs())
            if (at >= m_columns.size() || m_columns[at++] != column)
                return false;
    // A row that matches but ends early is another column set too. Order and letter case count in
    // the comparison.
    return at == m_columns.size();
}

RowBatch::Prepared* RowBatch::statement(int rows)
{
    auto it = m_prepared.find(rows);
    if (it != m_prepared.end())
        return &it->second;
    QStringList cols;
    for (const QString& c : m_columns)
        cols << m_cn.dialect().ident(c);
    QStringList values(rows, placeholders(int(m_columns.size())));
    bool ok = false;
    QSqlQuery q = m_cn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                   .arg(m_cn.dialect().ident(m_table), cols.join(QStringLiteral(", ")),
                                        values.join(QStringLiteral(", "))),
                               &ok);
    if (!ok)
        return nullptr;
    // A std::map keeps its entries in place as others are added, so the pointer holds until
    // useColumns clears the map.
    return &m_prepared.emplace(rows, Prepared{std::move(q), {}}).first->second;
}
