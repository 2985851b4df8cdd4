/*
 * Passes each numbering question on to the shared PassNumbering built for RCHL; only the pass
 * number adds a condition of its own.
 */
#include "ChallanNumbering.h"

#include "platform/Connection.h"

namespace challan {

QString ChallanNumbering::nextSerial(const QString& yearCode, bool* ok) const
{
    return m_numbers.nextSerial(yearCode, ok);
}

QString ChallanNumbering::nextPassNo(int plantKey, const QString& challanType, bool* ok) const
{
    // The values follow the order of the placeholders: challan type first, plant key second.
    return m_numbers.nextPassNo(SqlCond(m_cn.dialect().ciEquals(QStringLiteral("challantype")) +
                                            QStringLiteral(" AND PlantMid = ?"),
                                        {challanType, plantKey}),
                                ok);
}

QString ChallanNumbering::nextSspNo(const QString& sspRange, bool* ok) const
{
    return m_numbers.nextSspNo(sspRange, ok);
}

} // namespace challan
