// Changes of the schema of a database in use: what the database holds is
// read from its catalogue first, and only what is missing is changed, each
// change waiting for the other stations a few seconds at most.
#include "Schema.h"

#include "platform/Connection.h"

#include <algorithm>

namespace schema {

namespace {

// How long a change of the schema waits for a lock another station holds.
const QString kChangeLockWait = QStringLiteral("5s");

QString lowered(const char* name) { return QString::fromLatin1(name).toLower(); }

// PostgreSQL: the program's tables are made in the session's first schema.
const QString kPgSchema = QStringLiteral("(SELECT oid FROM pg_namespace WHERE nspname = current_schema())");

bool heldOffBy(const Connection& c, const QString& code)
{
    // A lock not had within lock_timeout, or the server's choice of this
    // statement to end a deadlock: the other station's work goes on.
    if (c.dialect().isPg())
        return code == QLatin1String("55P03") || code == QLatin1String("40P01");
    return c.lastErrorIsBusy();
}

} // namespace

bool readCatalogue(Connection& c, Catalogue* out, QString* error)
{
    *out = Catalogue();
    const bool pg = c.dialect().isPg();
    const QString tables = pg ? QStringLiteral("SELECT lower(relname) FROM pg_class WHERE relkind IN ('r', 'p') "
                                               "AND relnamespace = %1")
                                    .arg(kPgSchema)
                              : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'");
    const QString indexes = pg ? QStringLiteral("SELECT lower(c.relname), i.indisvalid FROM pg_index i "
                                                "JOIN pg_class c ON c.oid = i.indexrelid WHERE c.relnamespace = %1")
                                     .arg(kPgSchema)
                               : QStringLiteral("SELECT lower(name), 1 FROM sqlite_master WHERE type = 'index'");
    const bool ok = c.forEachRow(tables, {},
                                 [&](const QSqlQuery& q) {
                                     out->tables.insert(q.value(0).toString());
                                     return true;
                                 })
                    && c.forEachRow(indexes, {}, [&](const QSqlQuery& q) {
                           const QVariant valid = q.value(1);
                           out->indexes.insert(q.value(0).toString(),
                                               valid.typeId() == QMetaType::Bool ? valid.toBool() : valid.toInt() != 0);
                           return true;
                       });
    if (!ok && error)
        *error = c.errorText();
    return ok;
}

std::vector<IndexChange> indexChanges(const Dialect& d, Db db, const Catalogue& held)
{
    const QString dropIndex = d.isPg() ? QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1")
                                       : QStringLiteral("DROP INDEX IF EXISTS %1");
    std::vector<IndexChange> out;
    for (const Table& t : tables(db)) {
        if (!held.tables.contains(lowered(t.name)))
            continue;
        const auto declared = [&](const QString& name) {
            return std::any_of(t.indexes.cbegin(), t.indexes.cend(),
                               [&](const Index& ix) { return indexName(d, t, ix) == name; });
        };
        for (const char* old : t.replacedIndexes)
            if (held.indexes.contains(lowered(old)) && !declared(lowered(old)))
                out.push_back(
                    {&t, QLatin1String(old), IndexChange::Kind::Drop, nullptr, {dropIndex.arg(QLatin1String(old))}});
        for (const Index& ix : t.indexes) {
            const QString name = indexName(d, t, ix);
            const auto found = held.indexes.constFind(name);
            if (found == held.indexes.cend())
                out.push_back({&t, name, IndexChange::Kind::Make, &ix, {indexStatement(d, t, ix, true)}});
            else if (!found.value())
                out.push_back(
                    {&t, name, IndexChange::Kind::Remake, &ix, {dropIndex.arg(name), indexStatement(d, t, ix, true)}});
        }
    }
    return out;
}

ChangeEnd runChange(Connection& c, const QList<Statement>& statements, bool inTransaction, QString* error)
{
    const bool pg = c.dialect().isPg();
    QString code, text;
    auto failed = [&] {
        code = c.errorCode();
        text = c.errorText();
        return false;
    };
    auto runAll = [&] {
        for (const Statement& s : statements)
            if (!c.exec(s.sql, s.values))
                return failed();
        return true;
    };
    bool done = false;
    if (inTransaction) {
        // (Within a caller's transaction the bound ends with the change.)
        TransactionGuard tr(c);
        done = (tr.ok() || failed())
               && (!pg || c.exec(QStringLiteral("SET LOCAL lock_timeout = '%1'").arg(kChangeLockWait)) || failed())
               && runAll() && (!pg || c.exec(QStringLiteral("SET LOCAL lock_timeout TO DEFAULT")) || failed())
               && (tr.commit() || failed());
    } else {
        const bool bounded =
            !pg || c.exec(QStringLiteral("SET lock_timeout = '%1'").arg(kChangeLockWait)) || failed();
        done = bounded && runAll();
        if (pg && bounded)
            c.exec(QStringLiteral("RESET lock_timeout"));
    }
    if (done)
        return ChangeEnd::Made;
    if (error)
        *error = text;
    return heldOffBy(c, code) ? ChangeEnd::HeldOff : ChangeEnd::Failed;
}

ChangeEnd runIndexChange(Connection& c, const IndexChange& change, QString* error)
{
    QList<Statement> statements;
    for (const QString& sql : change.statements)
        statements.append({sql});
    const ChangeEnd end = runChange(c, statements, false, error);
    if (end == ChangeEnd::Made || change.kind == IndexChange::Kind::Drop || !c.dialect().isPg())
        return end;
    // What the failed build left: the index, unfinished (one made whole
    // meanwhile by another station stays, and so does one another station
    // is building now: its build may yet make it whole).
    const QVariant unfinished =
        c.scalar(QStringLiteral("SELECT 1 FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid "
                                "WHERE x.relname = ? AND x.relnamespace = %1 AND NOT i.indisvalid AND NOT EXISTS "
                                "(SELECT 1 FROM pg_stat_progress_create_index p WHERE p.index_relid = i.indexrelid)")
                     .arg(kPgSchema),
                 {change.index.toLower()});
    if (unfinished.isValid())
        runChange(c, {{QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(change.index)}}, false);
    return end;
}

bool upgradeIndexes(Connection& c, Db db, QString* error)
{
    Catalogue held;
    if (!readCatalogue(c, &held, error))
        return false;
    for (const IndexChange& change : indexChanges(c.dialect(), db, held))
        if (runIndexChange(c, change, error) != ChangeEnd::Made)
            return false;
    return true;
}

} // namespace schema
