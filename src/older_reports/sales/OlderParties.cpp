/*
 * Reads all parties with their states into a hash once, so that a document's party is found
 * without another query. Until read has run, every key finds the empty party.
 */
#include "OlderParties.h"

#include "platform/Connection.h"

#include <QSqlQuery>

namespace older_reports {

bool OlderParties::read(Connection& cn)
{
    m_parties.clear();
    return cn.forEachRow(QStringLiteral("SELECT p.pcode, p.pname, p.GSTNo, p.actype, s.StateNo, s.Name FROM pmast p "
                                        "LEFT JOIN StateMast s ON s.Id = p.StateCode"),
                         {}, [&](const QSqlQuery& q) {
                             // A null code would become key 0 and pose as a real party.
                             if (!q.value(0).isNull())
                                 m_parties.insert(q.value(0).toLongLong(),
                                                  {q.value(1).toString(), q.value(2).toString(), q.value(4).toString(),
                                                   q.value(5).toString(), q.value(3).toInt()});
                             return true;
                         });
}

// The reference points into this object, so it must not be kept across another read.
const OlderParty& OlderParties::of(const QVariant& key) const
{
    if (key.isNull())
        return m_none;
    const auto it = m_parties.constFind(key.toLongLong());
    return it == m_parties.cend() ? m_none : *it;
}

} // namespace older_reports
