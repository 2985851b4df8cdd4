#include "PassNumbering.h"

#include "Connection.h"
#include "entry/ClsEntry.h"
#include "routines/Numbers.h"

namespace passes {

QString PassNumbering::nextSerial(const QString& yearCode, bool* ok) const
{
    return ClsEntry().GetNextCode(QLatin1String(Table), QStringLiteral("srno"), yearFilter(m_dbc, yearCode), QString(),
                                  6, QString(), &m_cn, ok);
}

QString PassNumbering::nextPassNo(const SqlCond& of) const
{
    const QVariant last = m_cn.scalar(QStringLiteral("SELECT PassNo FROM RoyaltyPass WHERE ") + of.sql +
                                          QStringLiteral(" AND dbc = ? ORDER BY Id DESC") + m_cn.dialect().limit(1),
                                      of.values + QVariantList{m_dbc});
    if (!last.isValid())
        return {};
    return passAfter(last.toString());
}

QString PassNumbering::nextSspNo(const QString& sspRange) const
{
    const Dialect& d = m_cn.dialect();
    // The newest date of the range, through the index of the upper-cased
    // range in date order; within that date the numbers are compared as
    // numbers, the longer text first among equals, so that 999 and 1000 of
    // one day give 1001.
    const QString range = d.ciEquals(QStringLiteral("SSPRANGE")) + QStringLiteral(" AND dbc = ?");
    const QVariant last = m_cn.scalar(
        QStringLiteral("SELECT SSPNo FROM RoyaltyPass WHERE %1 AND Date = (SELECT Date FROM RoyaltyPass WHERE %1 "
                       "AND Date IS NOT NULL ORDER BY Date DESC%2) ORDER BY %3 DESC, LENGTH(SSPNo) DESC%2")
            .arg(range, d.limit(1), d.numCast(QStringLiteral("SSPNo"))),
        {sspRange, m_dbc, sspRange, m_dbc});
    if (!last.isValid())
        return {};
    return sspAfter(last.toString());
}

QString PassNumbering::passAfter(const QString& lastPassNo) { return QString::number(ValInt(lastPassNo) + 1); }

QString PassNumbering::sspAfter(const QString& lastSspNo)
{
    const QString old = lastSspNo.trimmed();
    if (old.isEmpty())
        return {};
    return QString::number(ValInt(old) + 1).rightJustified(old.size(), QLatin1Char('0'));
}

} // namespace passes
