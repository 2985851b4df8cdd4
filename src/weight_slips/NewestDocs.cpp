/*
 * Reads the documents a filter offers and turns them into grid rows. newestDocs and newestNumbers
 * run the same selection in the same order, so their results match position by position;
 * docListing then adds the party names through a lookup the caller supplies.
 */
#include "NewestDocs.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <algorithm>

namespace slips {

bool newestDocs(Connection& cn, const QString& table, const QString& numberColumn, const QString& partyColumn,
                const SlipFilter& filter, QList<NewestDoc>* out, QString* error)
{
    out->clear();
    cn.ensureOpen();
    const SqlCond c = filter.condition();
    // A year's documents: streamed into the list, not held twice.
    const bool ok = cn.forEachRow(QStringLiteral("SELECT %1, Date, %2 FROM %3%4 ORDER BY Date DESC, Id DESC")
                                      .arg(numberColumn, partyColumn, table, c.where()),
                                  c.values, [&](const QSqlQuery& q) {
                                      out->append({q.value(0).toString(), DateFromDb(q.value(1)), q.value(2)});
                                      return true;
                                  });
    if (!ok) {
        // The reading may break off after some rows were appended; the caller gets an empty list,
        // not a part of one.
        out->clear();
        if (error)
            *error = cn.errorText();
        return false;
    }
    // Reversing also turns Ids within a date: 8 and 7 of one day arrive in that order and end as
    // 7, 8.
    std::reverse(out->begin(), out->end());
    return true;
}

bool newestNumbers(Connection& cn, const QString& table, const QString& numberColumn, const SlipFilter& filter,
                   NumberList* out, QString* error)
{
    out->clear();
    cn.ensureOpen();
    const SqlCond c = filter.condition();
    // Keep this ORDER BY equal to the one in newestDocs, or the two lists no longer correspond.
    const bool ok = cn.forEachRow(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY Date DESC, Id DESC")
                                      .arg(numberColumn, table, c.where()),
                                  c.values, [&](const QSqlQuery& q) {
                                      out->append(q.value(0).toString());
                                      return true;
                                  });
    if (!ok) {
        out->clear();
        if (error)
            *error = cn.errorText();
        return false;
    }
    out->reverse();
    return true;
}

bool docListing(const QList<NewestDoc>& docs, const std::function<std::optional<QString>(const QVariant&)>& partyName,
                QList<SlipListing>* out)
{
    out->clear();
    // Names by the party's text, for this call. An empty name is kept as well, so a party without
    // a row is not looked up again for its next document.
    QHash<QString, QString> names;
    QList<SlipListing> rows;
    for (const NewestDoc& d : docs) {
        const QString key = d.party.toString();
        auto it = names.find(key);
        if (it == names.end()) {
            const std::optional<QString> name = partyName(d.party);
            // The rows are still in the local list here, so *out stays empty.
            if (!name)
                return false;
            it = names.insert(key, *name);
        }
        if (!it->isEmpty())
            rows.append({d.number, d.date, *it});
    }
    *out = std::move(rows);
    return true;
}

} // namespace slips
