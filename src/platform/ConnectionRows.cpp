/*
 * Puts rows held in memory behind a QSqlQuery. HeldRow stands for one row at a time, always at
 * position 0, and reads it from the source query, its own copy or the caller's array. HeldResult
 * instead copies the whole result while it is built, so later reads need no driver query.
 */
#include "ConnectionRows.h"

#include <QSqlError>

namespace connection_rows {

QVariantList rowValues(const QSqlQuery& q, int columns)
{
    QVariantList out;
    out.reserve(columns);
    for (int i = 0; i < columns; ++i)
        out << q.value(i);
    return out;
}

HeldRow::HeldRow(const QSqlDriver* driver, const QSqlQuery& source, const QSqlRecord& fields)
    : QSqlResult(driver), m_source(source), m_fields(fields)
{
    setForwardOnly(true);
    setSelect(true);
    setActive(true);
}

// Position 0 makes the QSqlQuery on top count as standing on a valid row.
void HeldRow::follow()
{
    m_held = false;
    setAt(0);
}

void HeldRow::hold(QVariantList row)
{
    m_row = std::move(row);
    // data() prefers m_shown to m_row, so a pointer left from show() would hide this row.
    m_shown = nullptr;
    m_held = true;
    setAt(0);
}

void HeldRow::show(const QVariant* values)
{
    m_shown = values;
    m_held = true;
    setAt(0);
}

QVariant HeldRow::data(int i)
{
    if (!m_held)
        return m_source.value(i);
    if (m_shown)
        return i >= 0 && i < m_fields.count() ? m_shown[i] : QVariant();
    return i >= 0 && i < m_row.size() ? m_row.at(i) : QVariant();
}

bool HeldRow::isNull(int i) { return m_held ? data(i).isNull() : m_source.isNull(i); }

HeldResult::HeldResult(const QSqlDriver* driver, QSqlQuery& q) : QSqlResult(driver)
{
    setQuery(q.lastQuery());
    if (q.lastError().isValid())
        setLastError(q.lastError());
    if (!q.isActive()) {
        setActive(false);
        return;
    }
    setSelect(q.isSelect());
    m_affected = q.numRowsAffected();
    if (q.isSelect()) {
        m_fields = q.record();
        const int columns = m_fields.count();
        // Drivers that cannot tell the size answer -1, which as size_t would ask for a huge
        // reserve.
        if (q.size() > 0)
            m_rows.reserve(size_t(q.size()));
        while (q.next())
            m_rows.push_back(rowValues(q, columns));
    }
    setActive(true);
}

QVariant HeldResult::data(int i)
{
    const int row = at();
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const QVariantList& values = m_rows[size_t(row)];
    return i >= 0 && i < values.size() ? values.at(i) : QVariant();
}

bool HeldResult::fetch(int i)
{
    // On an empty result fetchLast() asks for row -1, refused here.
    if (i < 0 || i >= int(m_rows.size()))
        return false;
    setAt(i);
    return true;
}

} // namespace connection_rows
