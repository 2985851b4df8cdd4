#include "ChallanNumbering.h"

#include "Connection.h"
#include "entry/ClsEntry.h"
#include "routines/Numbers.h"

namespace challan {

QString ChallanNumbering::nextSerial(const QString& yearCode, bool* ok) const
{
    return ClsEntry().GetNextCode(QLatin1String(Table), QStringLiteral("srno"),
                                  SqlCond(QStringLiteral("dbc = ? AND YearId = ?"), {QLatin1String(Dbc), yearCode}),
                                  QString(), 6, QString(), &m_cn, ok);
}

QString ChallanNumbering::nextPassNo(int plantKey, const QString& challanType) const
{
    const Dialect& d = m_cn.dialect();
    const QVariant last = m_cn.scalar(QStringLiteral("SELECT PassNo FROM RoyaltyPass WHERE ") +
                                          d.ciEquals(QStringLiteral("challantype")) +
                                          QStringLiteral(" AND PlantMid = ? AND dbc = ? ORDER BY Id DESC") + d.limit(1),
                                      {challanType, plantKey, QLatin1String(Dbc)});
    if (!last.isValid())
        return {};
    return passAfter(last.toString());
}

QString ChallanNumbering::nextSspNo(const QString& sspRange) const
{
    const Dialect& d = m_cn.dialect();
    // Numbers compared as numbers, the longer text first among equals, so
    // that 999 and 1000 of one day give 1001.
    const QVariant last = m_cn.scalar(QStringLiteral("SELECT SSPNo FROM RoyaltyPass WHERE ") +
                                          d.ciEquals(QStringLiteral("SSPRANGE")) +
                                          QStringLiteral(" AND dbc = ? AND Date IS NOT NULL ORDER BY Date DESC, ") +
                                          d.numCast(QStringLiteral("SSPNo")) +
                                          QStringLiteral(" DESC, LENGTH(SSPNo) DESC") + d.limit(1),
                                      {sspRange, QLatin1String(Dbc)});
    if (!last.isValid())
        return {};
    return sspAfter(last.toString());
}

QString ChallanNumbering::passAfter(const QString& lastPassNo) { return QString::number(ValInt(lastPassNo) + 1); }

QString ChallanNumbering::sspAfter(const QString& lastSspNo)
{
    const QString old = lastSspNo.trimmed();
    if (old.isEmpty())
        return {};
    return QString::number(ValInt(old) + 1).rightJustified(old.size(), QLatin1Char('0'));
}

} // namespace challan
