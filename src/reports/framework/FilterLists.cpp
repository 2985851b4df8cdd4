#include "FilterLists.h"

#include "routines/Dates.h"

namespace reports {

namespace {

// Every book's entries on a server: the weighings' index on (key, dbc, Date)
// stepped from one key and book to the next, and each probed once for its
// first date in the period; a seek or two per key and book, whatever the
// period holds. Each step is ordered as the index is, so that the server
// reads that index and nothing else (a plain probe of the period lets it
// hash every weighing of the period instead). The values bound: the period.
QString steppedEntries(const UsedEntries& u)
{
    const QString order = QStringLiteral("ORDER BY x.%1, x.dbc, x.Date LIMIT 1").arg(u.usedBy);
    return QStringLiteral("WITH RECURSIVE s(k, b) AS (SELECT f.%1, f.dbc FROM (SELECT x.%1, x.dbc FROM %2 x WHERE x.%1 "
                          "IS NOT NULL AND x.dbc IS NOT NULL %3) f UNION ALL SELECT n.%1, n.dbc FROM s CROSS JOIN "
                          "LATERAL (SELECT x.%1, x.dbc FROM %2 x WHERE (x.%1, x.dbc) > (s.k, s.b) %3) n) "
                          "SELECT m.%4, m.%5 AS %6 FROM %7 m WHERE m.%5 IN (SELECT s.k FROM s CROSS JOIN LATERAL "
                          "(SELECT x.%1, x.dbc, x.Date FROM %2 x WHERE (x.%1, x.dbc, x.Date) >= (s.k, s.b, ?) %3) f "
                          "WHERE f.%1 = s.k AND f.dbc = s.b AND f.Date <= ?) ORDER BY m.%4, m.%5")
        .arg(u.usedBy, u.weighings, order, u.nameColumn, u.masterKey, u.keyAs.isEmpty() ? u.usedBy : u.keyAs, u.master);
}

} // namespace

std::function<SqlCond(const FillScope&)> usedEntries(const UsedEntries& u)
{
    // One book: each master row probed on the weighings' index of its key.
    // Every book: the books stepped through on the index that leads with the
    // document code, and each master row probed once per book.
    const QString from =
        u.ofBook ? QStringLiteral("SELECT m.%1, m.%2 AS %3 FROM %4 m WHERE EXISTS (SELECT 1 FROM %5 w WHERE w.dbc = ? AND ")
                 : QStringLiteral("WITH RECURSIVE b(v) AS (SELECT MIN(dbc) FROM %5 UNION ALL SELECT (SELECT MIN(x.dbc) "
                                  "FROM %5 x WHERE x.dbc > b.v) FROM b WHERE b.v IS NOT NULL) SELECT DISTINCT m.%1, "
                                  "m.%2 AS %3 FROM %4 m CROSS JOIN b WHERE b.v IS NOT NULL AND EXISTS (SELECT 1 FROM %5 "
                                  "w WHERE w.dbc = b.v AND ");
    const QString head = from.arg(u.nameColumn, u.masterKey, u.keyAs.isEmpty() ? u.usedBy : u.keyAs, u.master, u.weighings)
                         + QStringLiteral("w.%1 = m.%2 AND w.Date BETWEEN ? AND ?").arg(u.usedBy, u.masterKey);
    const QString narrowed = QStringLiteral(" AND w.%1 = ?").arg(u.partyColumn);
    const QString tail = QStringLiteral(") ORDER BY m.%1").arg(u.nameColumn);
    const QString stepped = u.ofBook ? QString() : steppedEntries(u);
    const bool ofBook = u.ofBook;
    return [head, narrowed, tail, stepped, ofBook](const FillScope& s) {
        if (s.server && !stepped.isEmpty() && s.party == 0)
            return SqlCond(stepped, {DateToDb(s.from), DateToDb(s.to)});
        SqlCond q(head, {});
        if (ofBook)
            q.values << s.book;
        q.values << DateToDb(s.from) << DateToDb(s.to);
        if (s.party != 0) {
            q.sql += narrowed;
            q.values << s.party;
        }
        q.sql += tail;
        return q;
    };
}

namespace {

// The texts of a column stepped through the index on (lead, column, Date):
// from one text to the next, each probed for the period. The values bound:
// the lead's three times, then the period.
QString steppedTexts(const QString& column, const QString& lead, bool skipEmpty, const QString& weighings)
{
    const QString first = skipEmpty ? QStringLiteral(" AND w.%1 > ''").arg(column) : QString();
    return QStringLiteral("WITH RECURSIVE t(v) AS (SELECT MIN(w.%1) FROM %2 w WHERE w.%3 = ?%4 UNION ALL "
                          "SELECT (SELECT MIN(w.%1) FROM %2 w WHERE w.%3 = ? AND w.%1 > t.v) FROM t "
                          "WHERE t.v IS NOT NULL) "
                          "SELECT t.v AS %1 FROM t WHERE t.v IS NOT NULL AND EXISTS (SELECT 1 FROM %2 w WHERE w.%3 = ? "
                          "AND w.%1 = t.v AND w.Date BETWEEN ? AND ?) ORDER BY t.v")
        .arg(column, weighings, lead, first);
}

} // namespace

std::function<SqlCond(const FillScope&)> usedTexts(const QString& column, bool skipEmpty, const QString& weighings,
                                                   const QString& partyColumn)
{
    const QString stepped = steppedTexts(column, QStringLiteral("dbc"), skipEmpty, weighings);
    const QString narrowed = QStringLiteral("SELECT DISTINCT w.%1 FROM %2 w WHERE w.%3 = ? AND w.dbc = ? AND w.Date BETWEEN "
                                            "? AND ?%4 ORDER BY w.%1")
                                 .arg(column, weighings, partyColumn,
                                      skipEmpty ? QStringLiteral(" AND w.%1 <> ''").arg(column) : QString());
    return [stepped, narrowed](const FillScope& s) {
        if (s.party != 0)
            return SqlCond(narrowed, {s.party, s.book, DateToDb(s.from), DateToDb(s.to)});
        return SqlCond(stepped, {s.book, s.book, s.book, DateToDb(s.from), DateToDb(s.to)});
    };
}

std::function<SqlCond(const FillScope&)> yearTexts(const QString& column, bool skipEmpty, const QString& weighings)
{
    const QString stepped = steppedTexts(column, QStringLiteral("YearId"), skipEmpty, weighings);
    const QString narrowed = QStringLiteral("SELECT DISTINCT w.%1 FROM %2 w WHERE w.PartyMid = ? AND w.YearId = ? AND "
                                            "w.Date BETWEEN ? AND ?%3 ORDER BY w.%1")
                                 .arg(column, weighings,
                                      skipEmpty ? QStringLiteral(" AND w.%1 <> ''").arg(column) : QString());
    return [stepped, narrowed](const FillScope& s) {
        if (s.party != 0)
            return SqlCond(narrowed, {s.party, s.yearCode, DateToDb(s.from), DateToDb(s.to)});
        return SqlCond(stepped, {s.yearCode, s.yearCode, s.yearCode, DateToDb(s.from), DateToDb(s.to)});
    };
}

} // namespace reports
