#include "PrintSettingsRow.h"

#include "Connection.h"
#include "RowWriter.h"

#include <QSqlRecord>
#include <QStringList>

namespace slips {

namespace {
const QString kKey = QStringLiteral(" WHERE dbc = ? AND Name = ?");
}

PrintSettingsRow::PrintSettingsRow(Connection& cn, QString dbc, QString name)
    : m_cn(cn), m_dbc(std::move(dbc)), m_name(std::move(name))
{
}

std::optional<QVariantMap> PrintSettingsRow::read(QString* error) const
{
    m_cn.ensureOpen();
    bool ok = false;
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT * FROM DefaultSetting") + kKey + QStringLiteral(" ORDER BY Id") +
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
    for (const auto& [column, value] : columns)
        row.add(column, value);
    const RowWriter writer(m_cn, QStringLiteral("DefaultSetting"));
    const RowWrite updated = writer.update(row, QStringLiteral("dbc = ? AND Name = ?"), {m_dbc, m_name});
    bool ok = updated.ok;
    if (ok && updated.rows == 0 && !read())
        ok = writer.insert(RowValues{{QStringLiteral("dbc"), m_dbc}, {QStringLiteral("Name"), m_name}}.add(row)).ok;
    if (!ok && error)
        *error = m_cn.errorText();
    return ok;
}

} // namespace slips
