/*
 * Turns the declared table lists into SQL and runs it on a connection. tables picks the list of a
 * database, createStatements builds the statements of one table from it, and create runs them for
 * the whole list inside one transaction. On a table that is already there, create adds missing
 * columns and indexes but does not alter the columns or the primary key it finds.
 */
#include "Schema.h"

#include "Connection.h"

#include <QStringList>

namespace schema {

// Declared in the per-database files.
const std::vector<Table>& mainTables();
const std::vector<Table>& yearTables();
const std::vector<Table>& localTables();
const std::vector<Table>& royaltyTables();
const std::vector<Table>& handTables();

const std::vector<Table>& tables(Db db)
{
    switch (db) {
    case Db::Main: return mainTables();
    case Db::Year: return yearTables();
    case Db::Local: return localTables();
    case Db::Royalty: return royaltyTables();
    case Db::Hand: return handTables();
    }
    return mainTables();
}

// The result points into the declared list, so the caller does not own it; nullptr when no table
// has that name.
const Table* find(Db db, const QString& name)
{
    for (const Table& t : tables(db))
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

static QString colDef(const Dialect& d, const Col& c)
{
    QString s = d.ident(QLatin1String(c.name)) + QLatin1Char(' ') + d.typeName(c.type, c.len);
    // The default goes into the SQL as written, so a text default must bring its own quotes.
    if (c.def)
        s += QStringLiteral(" DEFAULT ") + QLatin1String(c.def);
    if (c.notNull)
        s += QStringLiteral(" NOT NULL");
    return s;
}

// The name is built from the table and its columns alone. Whether the index is unique does not
// show in it, so under IF NOT EXISTS an index already held by that name stays as it is.
static QString indexName(const Table& t, const Index& ix)
{
    QString n = QStringLiteral("ix_") + QLatin1String(t.name);
    for (const char* c : ix.cols)
        n += QLatin1Char('_') + QLatin1String(c);
    return n.toLower();
}

// The CREATE TABLE statement must stay first and the indexes after it: create() runs the first
// entry on its own and the rest from position 1.
QStringList createStatements(const Dialect& d, const Table& t)
{
    QStringList cols;
    for (const Col& c : t.cols)
        cols << colDef(d, c);
    if (!t.primaryKey.empty()) {
        QStringList pk;
        for (const char* k : t.primaryKey)
            pk << d.ident(QLatin1String(k));
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(pk.join(QStringLiteral(", ")));
    }
    QStringList out;
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
               .arg(d.ident(QLatin1String(t.name)), cols.join(QStringLiteral(", ")));
    for (const Index& ix : t.indexes) {
        QStringList ic;
        for (const char* c : ix.cols)
            ic << d.ident(QLatin1String(c));
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), indexName(t, ix),
                        d.ident(QLatin1String(t.name)), ic.join(QStringLiteral(", ")));
    }
    return out;
}

bool create(Connection& c, Db db, QString* error)
{
    const Dialect& d = c.dialect();
    TransactionGuard tr(c);
    for (const Table& t : tables(db)) {
        // Has to be asked before the CREATE TABLE runs, since afterwards the table exists either
        // way.
        const bool existed = c.tableExists(QLatin1String(t.name));
        const QStringList stmts = createStatements(d, t);
        // The table first, then any column an older version lacked, then indexes.
        if (!c.exec(stmts.first())) {
            if (error)
                *error = c.errorText();
            return false;
        }
        if (existed) {
            const QStringList have = c.columns(QLatin1String(t.name));
            for (const Col& col : t.cols) {
                if (have.contains(QLatin1String(col.name), Qt::CaseInsensitive))
                    continue;
                Col added = col;
                // Rows already in the table have no value for the new column, and a NOT NULL
                // column without a default would be refused. The added column therefore accepts
                // NULL, even where a newly made table does not.
                added.notNull = false;
                if (!c.exec(QStringLiteral("ALTER TABLE %1 ADD %2").arg(d.ident(QLatin1String(t.name)), colDef(d, added)))) {
                    if (error)
                        *error = c.errorText();
                    return false;
                }
            }
        }
        // An index may name a column added just above, so it can only be made now.
        for (int i = 1; i < stmts.size(); ++i) {
            if (!c.exec(stmts.at(i))) {
                if (error)
                    *error = c.errorText();
                return false;
            }
        }
    }
    if (!tr.commit()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    return true;
}

} // namespace schema
