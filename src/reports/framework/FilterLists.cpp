#include "FilterLists.h"

#include "routines/Dates.h"

namespace reports {

std::function<SqlCond(const FillScope&)> usedEntries(const UsedEntries& u)
{
    const QString head = QStringLiteral("SELECT m.%1, m.%2 AS %3 FROM %4 m WHERE EXISTS (SELECT 1 FROM %5 w WHERE w.%6 = m.%2 "
                                        "AND %7w.Date BETWEEN ? AND ?")
                             .arg(u.nameColumn, u.masterKey, u.keyAs.isEmpty() ? u.usedBy : u.keyAs, u.master, u.weighings,
                                  u.usedBy, u.ofBook ? QStringLiteral("w.dbc = ? AND ") : QString());
    const QString narrowed = QStringLiteral(" AND w.%1 = ?").arg(u.partyColumn);
    const QString tail = QStringLiteral(") ORDER BY m.%1").arg(u.nameColumn);
    const bool ofBook = u.ofBook;
    return [head, narrowed, tail, ofBook](const FillScope& s) {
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

} // namespace reports
