#include "PassRowWriter.h"

#include "Connection.h"
#include "PassNumbering.h"
#include "routines/NextNumber.h"

namespace passes {

PassSaveOutcome PassRowWriter::insert(const QString& yearId, const Values& values) const
{
    PassSaveOutcome out;
    const QString sql = QStringLiteral("INSERT INTO RoyaltyPass (%1) VALUES (%2)")
                            .arg(m_columns.join(QStringLiteral(", ")),
                                 QStringList(m_columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const PassNumbering numbers(m_cn, m_dbc);
    QString srno;
    const NextNumberInsert r = InsertWithNextNumber(m_cn, QLatin1String(Table), QStringLiteral("Id"), [&](int id) {
        bool ok = false;
        srno = numbers.nextSerial(yearId, &ok);
        return ok && m_cn.exec(sql, values(id, srno));
    });
    out.ok = r.ok;
    if (r.ok) {
        out.id = r.key;
        out.srno = srno;
    }
    return out;
}

PassSaveOutcome PassRowWriter::update(int id, const QVariantList& values, const QString& srno) const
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
    QStringList sets;
    for (int i = 1; i < m_columns.size(); ++i)
        sets << m_columns.at(i) + QStringLiteral(" = ?");
    QVariantList bound = values.mid(1);
    bound << m_dbc << id;
    out.ok = m_cn.exec(QStringLiteral("UPDATE RoyaltyPass SET ") + sets.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE dbc = ? AND Id = ?"),
                       bound);
    out.id = id;
    out.srno = srno;
    return out;
}

} // namespace passes
