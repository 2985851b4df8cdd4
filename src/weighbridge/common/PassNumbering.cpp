#include "PassNumbering.h"

#include "Connection.h"
#include "entry/ClsEntry.h"
#include "routines/Numbers.h"

#include <QSqlQuery>
#include <optional>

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
    // The newest date of the range, then that date's numbers in numeric
    // order, both through the index of (range, document code, date, number);
    // among equal numbers the longer text, so that 999 and 1000 of one day
    // give 1001 and 0999 gives 1000. The rows are read a few at a time.
    const QString range = d.ciEquals(QStringLiteral("SSPRANGE")) + QStringLiteral(" AND dbc = ?");
    const QString number = d.numCast(QStringLiteral("SSPNo"));
    for (int page = 8;; page *= 8) {
        const QString sql =
            QStringLiteral("SELECT SSPNo, %3 FROM RoyaltyPass WHERE %1 AND Date = (SELECT Date FROM RoyaltyPass "
                           "WHERE %1 AND Date IS NOT NULL ORDER BY Date DESC%2) ORDER BY %3 DESC%4")
                .arg(range, d.limit(1), number, d.limit(page));
        std::optional<qint64> top;
        QString best;
        bool below = false;
        int rows = 0;
        const bool ok = m_cn.forEachRow(sql, {sspRange, m_dbc, sspRange, m_dbc}, [&](const QSqlQuery& q) {
            ++rows;
            const qint64 n = q.value(1).toLongLong();
            if (!top)
                top = n;
            if (n != *top) {
                below = true;
                return false;
            }
            const QString text = q.value(0).toString();
            if (best.isNull() || text.size() > best.size())
                best = text;
            return true;
        });
        if (!ok || !top)
            return {};
        if (below || rows < page)
            return sspAfter(best);
    }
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
