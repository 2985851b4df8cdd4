#include "PassRowWriter.h"

#include "Connection.h"
#include "PassNumbering.h"
#include "routines/NextNumber.h"

namespace passes {

PassSaveOutcome PassRowWriter::insert(const QString& yearId, const Values& values) const
{
    PassSaveOutcome out;
    const PassNumbering numbers(m_cn, m_dbc);
    const RowWriter writer(m_cn, QLatin1String(Table));
    QString srno;
    const NextNumberInsert r = InsertWithNextNumber(m_cn, QLatin1String(Table), QStringLiteral("Id"), [&](int id) {
        bool ok = false;
        srno = numbers.nextSerial(yearId, &ok);
        return ok && writer.insert(values(id, srno)).ok;
    });
    out.ok = r.ok;
    if (r.ok) {
        out.id = r.key;
        out.srno = srno;
    }
    return out;
}

PassSaveOutcome PassRowWriter::update(int id, const RowValues& row, const QString& srno) const
{
    PassSaveOutcome out;
    bool ok = false;
    const QVariant there =
        m_cn.scalar(QStringLiteral("SELECT Id FROM RoyaltyPass WHERE dbc = ? AND Id = ?"), {m_dbc, id}, &ok);
    if (!ok)
        return out;
    if (!there.isValid()) {
        out.missing = true;
        return out;
    }
    out.ok = RowWriter(m_cn, QLatin1String(Table))
                 .update(row.without(QStringLiteral("Id")), QStringLiteral("dbc = ? AND Id = ?"), {m_dbc, id})
                 .ok;
    out.id = id;
    out.srno = srno;
    return out;
}

} // namespace passes
