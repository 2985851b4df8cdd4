/*
 * Checks the names first and writes second, so a taken name leaves the table untouched. A refusal
 * returns with ok still false; nameTaken or vanished then tells the caller why, and with neither
 * set the database failed.
 */
#include "MasterRows.h"

#include "core/routines/NextNumber.h"
#include "core/routines/SameNames.h"
#include "platform/Connection.h"

namespace masters {

MasterRowWrite writeMasterRow(Connection& cn, const MasterRow& r)
{
    MasterRowWrite out;
    const Dialect& d = cn.dialect();
    const QString table = d.ident(r.table);
    const QString keyCol = d.ident(r.keyField);
    const RowWriter writer(cn, r.table);
    if (!r.names.isEmpty()) {
        // The other stations saving into the table have ended their saves:
        // what is read now holds their rows.
        if (!QueueForKeys(cn, table, keyCol))
            return out;
        // The row's own name must not count against it: editing key 7 searches the rows whose key
        // is not 7, while a new row has no key yet and uses 0.
        const SqlCond others(keyCol + QStringLiteral(" <> ?"), {r.adding ? 0 : r.key});
        for (int i = 0; i < r.names.size(); ++i) {
            bool ok = false;
            const bool found = FindSameName(cn, r.table, r.names[i].column, r.names[i].name, others, &ok);
            if (!ok)
                return out;
            if (found) {
                out.nameTaken = i;
                return out;
            }
        }
    }
    if (r.adding) {
        const NextNumberInsert n = InsertWithNextNumber(cn, table, keyCol, [&](int k) {
            return writer.insert(RowValues{{r.keyField, k}}.add(r.row)).ok;
        });
        out.ok = n.ok;
        out.key = n.key;
        return out;
    }
    const RowWrite w = writer.update(r.row, keyCol + QStringLiteral(" = ?"), {r.key});
    // An update that ran without error but touched no row means the key is gone.
    out.vanished = w.ok && w.rows == 0;
    out.ok = w.ok && !out.vanished;
    out.key = r.key;
    return out;
}

} // namespace masters
