#include "FilterLists.h"

#include "core/routines/Dates.h"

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
                          "WHERE f.%1 = s.k AND f.dbc = s.b AND f.Date <= ?) ORDER BY %8, m.%5")
        .arg(u.usedBy, u.weighings, order, u.nameColumn, u.masterKey, u.keyAs.isEmpty() ? u.usedBy : u.keyAs, u.master,
             Dialect(Dialect::Engine::PostgreSQL).textOrder(QStringLiteral("m.") + u.nameColumn));
}

} // namespace

std::function<SqlCond(const FillScope&)> usedEntries(const UsedEntries& u)
{
    // One book: each master row probed on the weighings' index of its key.
    // Every book: the books stepped through on the index that leads with the
    // document code, and each master row probed once per book until one
    // uses it. The entries by name (an unnamed one first), then by key.
    const QString from =
        u.ofBook
            ? QStringLiteral("SELECT m.%1, m.%2 AS %3 FROM %4 m WHERE EXISTS (SELECT 1 FROM %5 w WHERE w.dbc = ? AND ")
            : QStringLiteral("WITH RECURSIVE b(v) AS (SELECT MIN(dbc) FROM %5 UNION ALL SELECT (SELECT MIN(x.dbc) "
                             "FROM %5 x WHERE x.dbc > b.v) FROM b WHERE b.v IS NOT NULL) SELECT m.%1, "
                             "m.%2 AS %3 FROM %4 m WHERE EXISTS (SELECT 1 FROM b CROSS JOIN %5 w WHERE b.v IS NOT "
                             "NULL AND w.dbc = b.v AND ");
    const QString head = from.arg(u.nameColumn, u.masterKey, u.keyAs.isEmpty() ? u.usedBy : u.keyAs, u.master, u.weighings)
                         + QStringLiteral("w.%1 = m.%2 AND w.Date BETWEEN ? AND ?").arg(u.usedBy, u.masterKey);
    const QString narrowed = QStringLiteral(" AND w.%1 = ?").arg(u.partyColumn);
    const QString name = QStringLiteral("m.") + u.nameColumn, key = QStringLiteral("m.") + u.masterKey;
    const QString stepped = u.ofBook ? QString() : steppedEntries(u);
    const bool ofBook = u.ofBook;
    return [head, narrowed, name, key, stepped, ofBook](const FillScope& s) {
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
        q.sql += QStringLiteral(") ORDER BY %1, %2").arg(s.dialect().textOrder(name), key);
        return q;
    };
}

namespace {

// The texts of a column stepped through the index on (lead, column, Date):
// from one text to the next, each probed for the period, listed in the
// order of Dialect::textOrder. The values bound: the lead's three times,
// then the period.
QString steppedTexts(const Dialect& d, const QString& column, const QString& lead, bool skipEmpty,
                     const QString& weighings)
{
    const QString first = skipEmpty ? QStringLiteral(" AND w.%1 > ''").arg(column) : QString();
    return QStringLiteral("WITH RECURSIVE t(v) AS (SELECT MIN(w.%1) FROM %2 w WHERE w.%3 = ?%4 UNION ALL "
                          "SELECT (SELECT MIN(w.%1) FROM %2 w WHERE w.%3 = ? AND w.%1 > t.v) FROM t "
                          "WHERE t.v IS NOT NULL) "
                          "SELECT t.v AS %1 FROM t WHERE t.v IS NOT NULL AND EXISTS (SELECT 1 FROM %2 w WHERE w.%3 = ? "
                          "AND w.%1 = t.v AND w.Date BETWEEN ? AND ?) ORDER BY %5")
        .arg(column, weighings, lead, first, d.textOrder(QStringLiteral("t.v")));
}

// The texts of a column among the weighings of a condition (its values
// bound: the condition's), each once, in the order of steppedTexts.
QString textsWhere(const Dialect& d, const QString& column, const QString& weighings, const QString& condition,
                   bool skipEmpty)
{
    return QStringLiteral("SELECT w.%1 FROM %2 w WHERE %3%4 GROUP BY w.%1 ORDER BY %5")
        .arg(column, weighings, condition, skipEmpty ? QStringLiteral(" AND w.%1 <> ''").arg(column) : QString(),
             d.textOrder(QStringLiteral("w.") + column));
}

} // namespace

std::function<SqlCond(const FillScope&)> usedTexts(const QString& column, bool skipEmpty, const QString& weighings,
                                                   const QString& partyColumn)
{
    const QString partyCondition = QStringLiteral("w.%1 = ? AND w.dbc = ? AND w.Date BETWEEN ? AND ?").arg(partyColumn);
    return [=](const FillScope& s) {
        const Dialect d = s.dialect();
        if (s.party != 0)
            return SqlCond(textsWhere(d, column, weighings, partyCondition, skipEmpty),
                           {s.party, s.book, DateToDb(s.from), DateToDb(s.to)});
        return SqlCond(steppedTexts(d, column, QStringLiteral("dbc"), skipEmpty, weighings),
                       {s.book, s.book, s.book, DateToDb(s.from), DateToDb(s.to)});
    };
}

std::function<SqlCond(const FillScope&)> yearTexts(const QString& column, bool skipEmpty, const QString& weighings)
{
    const QString partyCondition = QStringLiteral("w.PartyMid = ? AND w.YearId = ? AND w.Date BETWEEN ? AND ?");
    return [=](const FillScope& s) {
        const Dialect d = s.dialect();
        if (s.party != 0)
            return SqlCond(textsWhere(d, column, weighings, partyCondition, skipEmpty),
                           {s.party, s.yearCode, DateToDb(s.from), DateToDb(s.to)});
        return SqlCond(steppedTexts(d, column, QStringLiteral("YearId"), skipEmpty, weighings),
                       {s.yearCode, s.yearCode, s.yearCode, DateToDb(s.from), DateToDb(s.to)});
    };
}

} // namespace reports
