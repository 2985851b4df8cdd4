/*
 * Reads and writes one row of DefaultSetting, picked by dbc and Name. Reading gives the row as a
 * map from column name to value; writing updates it, and inserts it when there is nothing to
 * update. Both statements end in the same key condition, so the dbc has to be bound before the
 * name.
 */
#include "PrintSettingsRow.h"

#include "Connection.h"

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

// Gives nothing both when there is no row and when the query fails; only a failure sets *error.
std::optional<QVariantMap> PrintSettingsRow::read(QString* error) const
{
    m_cn.ensureOpen();
    bool ok = false;
    // If several rows share the key, the one with the lowest Id is read.
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT * FROM DefaultSetting") + kKey + QStringLiteral(" ORDER BY Id") +
                                 m_cn.dialect().limit(1),
                             {m_dbc, m_name}, &ok);
    if (!ok && error)
        *error = m_cn.errorText();
    if (!ok || !q.next())
        return std::nullopt;
    QVariantMap row;
    const QSqlRecord rec = q.record();
    // The keys are put in lower case, so callers must look columns up in lower case whatever the
    // table's spelling.
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toLower(), q.value(i));
    return row;
}

bool PrintSettingsRow::write(const QList<QPair<QString, QVariant>>& columns, QString* error) const
{
    m_cn.ensureOpen();
    const Dialect& d = m_cn.dialect();
    QStringList sets, names{QStringLiteral("dbc"), QStringLiteral("Name")}, marks{QStringLiteral("?"), QStringLiteral("?")};
    // The insert lists start with the two key columns, while the update binds its key last: for
    // one column the update binds value, dbc, name and the insert dbc, name, value.
    QVariantList values, inserted{m_dbc, m_name};
    for (const auto& [column, value] : columns) {
        sets << d.ident(column) + QStringLiteral(" = ?");
        values << value;
        names << d.ident(column);
        marks << QStringLiteral("?");
        inserted << value;
    }
    bool ok = sets.isEmpty() || m_cn.exec(QStringLiteral("UPDATE DefaultSetting SET ") + sets.join(QStringLiteral(", ")) +
                                              kKey,
                                          values + QVariantList{m_dbc, m_name});
    // Some databases report zero affected rows when the new values equal the old ones, so read()
    // checks for the row before an insert. With no columns given, this creates a row holding just
    // the key.
    if (ok && (sets.isEmpty() || m_cn.rowsAffected() == 0) && !read())
        ok = m_cn.exec(QStringLiteral("INSERT INTO DefaultSetting (%1) VALUES (%2)")
                           .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       inserted);
    if (!ok && error)
        *error = m_cn.errorText();
    return ok;
}

} // namespace slips
