/*
 * Reads a list table's one column into strings, tests an entry against the others, and writes a
 * list back by emptying the table and inserting the entries again. Table and column names come
 * from the ListKind and are joined into the SQL as text, while the entries are bound as values.
 */
#include "ListMasterRules.h"

#include "ListKind.h"
#include "core/routines/DataAccess.h"
#include "core/routines/SameNames.h"
#include "platform/Connection.h"

namespace listmaster {

bool loadList(Connection& cn, const ListKind& kind, QStringList* out)
{
    const QString column = QString::fromLatin1(kind.column);
    const QString tail = kind.ordered ? QString() : QStringLiteral("ORDER BY ") + cn.dialect().caselessOrder(column);
    return ColumnValues(cn, QString::fromLatin1(kind.table), column, {}, {}, tail, out);
}

int findDuplicate(const QStringList& entries, const QString& text, int self)
{
    // Marks that show nothing make no other entry.
    if (SameName(text, QString()))
        return -1;
    // Skipping self keeps an entry from matching its own line: with entries A and B and self 1,
    // the text "a" gives 0 and "b" gives -1.
    for (int i = 0; i < entries.size(); ++i)
        if (i != self && SameName(entries[i], text))
            return i;
    return -1;
}

QStringList entriesToStore(const QStringList& entries)
{
    QStringList out;
    for (const QString& e : entries)
        if (!e.trimmed().isEmpty())
            out << e;
    return out;
}

RecordShape listShape(const ListKind& kind) { return {{}, {}, {{QString::fromLatin1(kind.table), {}, {}, {}}}}; }

bool saveList(Connection& cn, const ListKind& kind, const QStringList& entries, entry::ErrNumDesc* error)
{
    const QString table = QString::fromLatin1(kind.table);
    // The delete and the inserts share one transaction, so a failed insert does not leave the
    // table emptied.
    TransactionGuard tr(cn);
    bool ok = tr.ok() && cn.exec(QStringLiteral("DELETE FROM ") + table);
    QSqlQuery insert;
    if (ok)
        insert = cn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, QLatin1String(kind.column)), &ok);
    // A failed delete or prepare stops the loop before its first insert; with no entries to store,
    // the delete alone is committed.
    for (const QString& e : entriesToStore(entries)) {
        if (!ok)
            break;
        ok = cn.run(insert, {e});
    }
    if (ok)
        ok = tr.commit();
    if (!ok && error)
        *error = entry::errNumFor(cn); // before the guard rolls back
    return ok;
}

} // namespace listmaster
