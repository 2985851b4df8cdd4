// The rows that stand in the way of a unique index: the keys more than one
// row holds, found as the index compares them, and told in the clerk's words.
#include "Schema.h"

#include "platform/Connection.h"

#include <QSqlQuery>

namespace schema {

namespace {

// At most this many keys are named; the rest are counted.
constexpr int kNamedKeys = 8;

} // namespace

const Index* findIndex(const Dialect& d, const QString& name, const Table** table)
{
    // The lists a login brings up to date on the site's databases; the
    // station's own files are never a server's.
    for (const Db db : {Db::Main, Db::Year})
        for (const Table& t : tables(db))
            for (const Index& ix : t.indexes)
                if (name.compare(indexName(d, t, ix), Qt::CaseInsensitive) == 0) {
                    *table = &t;
                    return &ix;
                }
    return nullptr;
}

bool findDuplicates(Connection& c, const QString& sqlTable, const QStringList& keys, const QString& where,
                    Duplicates* out, QString* error)
{
    out->keys.clear();
    out->count = 0;
    QStringList compared;
    for (const QString& k : keys)
        compared << QStringLiteral("(%1) IS NOT NULL").arg(k);
    if (!where.isEmpty())
        compared << QLatin1Char('(') + where + QLatin1Char(')');
    const QString list = keys.join(QStringLiteral(", "));
    QStringList order;
    for (int i = 1; i <= keys.size(); ++i)
        order << QString::number(i);
    const int n = int(keys.size());
    const bool ok = c.forEachRow(
        QStringLiteral("SELECT %1, COUNT(*), COUNT(*) OVER () FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 "
                       "ORDER BY %4")
                .arg(list, sqlTable, compared.join(QStringLiteral(" AND ")), order.join(QStringLiteral(", ")))
            + c.dialect().limit(kNamedKeys),
        {}, [&](const QSqlQuery& q) {
            Duplicates::Key key;
            for (int i = 0; i < n; ++i)
                key.values << q.value(i).toString();
            key.rows = q.value(n).toLongLong();
            out->count = q.value(n + 1).toLongLong();
            out->keys.push_back(key);
            return true;
        });
    if (!ok && error)
        *error = c.errorText();
    return ok;
}

bool findDuplicates(Connection& c, const Table& t, const Index& ix, Duplicates* out, QString* error)
{
    const Dialect& d = c.dialect();
    QStringList keys;
    out->table = QLatin1String(t.name);
    out->columns.clear();
    for (const Key& k : ix.cols) {
        keys << keyExpression(d, k);
        out->columns << QLatin1String(k.col);
    }
    return findDuplicates(c, d.ident(QLatin1String(t.name)), keys, ix.where ? QLatin1String(ix.where) : QString(), out,
                          error);
}

QString duplicatesText(const Duplicates& d, bool aLoginMakesIt)
{
    if (d.keys.empty())
        return {};
    QString text =
        QStringLiteral("more than one row of %1 holds the same %2:").arg(d.table, d.columns.join(QStringLiteral(", ")));
    for (const Duplicates::Key& k : d.keys)
        text += QStringLiteral("\r\n  %1 (%2 rows)").arg(k.values.join(QStringLiteral(", "))).arg(k.rows);
    if (d.count > qint64(d.keys.size()))
        text += QStringLiteral("\r\n  and %1 more").arg(d.count - qint64(d.keys.size()));
    if (!aLoginMakesIt)
        return text;
    return text
           + QStringLiteral("\r\n  Once no two rows hold the same %1, a login makes the index.")
                 .arg(d.columns.join(QStringLiteral(", ")));
}

} // namespace schema
