/*
 * Reads and writes one DefaultSetting row, picked by dbc and one key column, over a connection it
 * does not own. Reading and updating use the same two bound values, so both reach the same key.
 * Writing tries an update first and inserts once neither the update nor a read finds the row. The
 * write at window close packs copies of the key into a job that builds its own object on the
 * connection handed to it.
 */
#include "PrintSettingsRow.h"

#include "platform/Connection.h"
#include "platform/RowWriter.h"
#include "platform/SettingWrites.h"

#include <QSqlRecord>
#include <QStringList>

#include <memory>

namespace report_output {

PrintSettingsRow::PrintSettingsRow(Connection& cn, QString dbc, QString name, QString keyColumn)
    : m_cn(cn), m_dbc(std::move(dbc)), m_name(std::move(name)), m_keyColumn(std::move(keyColumn))
{
    // Only the two key columns of the table's indexes are ever spliced in.
    if (m_keyColumn != QLatin1String("PrintingName"))
        m_keyColumn = QStringLiteral("Name");
}

QString PrintSettingsRow::keyCondition() const
{
    return QStringLiteral(" WHERE dbc = ? AND %1 = ?").arg(m_keyColumn);
}

std::optional<QVariantMap> PrintSettingsRow::read(QString* error) const
{
    m_cn.ensureOpen();
    bool ok = false;
    // Should a key have several rows, the lowest Id is the one read, while the update in write has
    // no such limit and reaches them all.
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT * FROM DefaultSetting") + keyCondition() + QStringLiteral(" ORDER BY Id") +
                                 m_cn.dialect().limit(1),
                             {m_dbc, m_name}, &ok);
    if (!ok && error)
        *error = m_cn.errorText();
    if (!ok || !q.next())
        return std::nullopt;
    QVariantMap row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toLower(), q.value(i));
    return row;
}

bool PrintSettingsRow::write(const QList<QPair<QString, QVariant>>& columns, QString* error) const
{
    m_cn.ensureOpen();
    RowValues row;
    for (const auto& [column, value] : columns) {
        // The key columns hold the key already.
        if (column.compare(m_keyColumn, Qt::CaseInsensitive) == 0
            || column.compare(QLatin1String("dbc"), Qt::CaseInsensitive) == 0)
            continue;
        row.add(column, value);
    }
    const RowWriter writer(m_cn, QStringLiteral("DefaultSetting"));
    bool ok = true;
    bool updatedOne = false;
    if (row.size() > 0) {
        const RowWrite updated = writer.update(row, QStringLiteral("dbc = ? AND %1 = ?").arg(m_keyColumn), {m_dbc, m_name});
        ok = updated.ok;
        updatedOne = updated.rows > 0;
    }
    // A count of zero need not mean a missing row, as some databases count only rows whose values
    // changed, so a read decides before the insert. With no columns to set, the update is skipped
    // and a missing row is still added with its key alone.
    if (ok && !updatedOne && !read())
        ok = writer.insert(RowValues{{QStringLiteral("dbc"), m_dbc}, {m_keyColumn, m_name}}.add(row)).ok;
    if (!ok && error)
        *error = m_cn.errorText();
    return ok;
}

bool PrintSettingsRow::writeAsWindowCloses(const QList<QPair<QString, QVariant>>& columns, QString* error) const
{
    // The job may run after this call has returned, so it shares the message text and captures
    // copies, not this object.
    auto why = std::make_shared<QString>();
    const bool written = platform::writeSetting(
        m_cn, [dbc = m_dbc, name = m_name, keyColumn = m_keyColumn, columns, why](Connection& cn) {
            return PrintSettingsRow(cn, dbc, name, keyColumn).write(columns, why.get());
        });
    if (!written && error)
        *error = *why;
    return written;
}

} // namespace report_output
