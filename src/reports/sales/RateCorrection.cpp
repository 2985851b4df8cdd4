#include "RateCorrection.h"

#include "Connection.h"
#include "LoginState.h"
#include "routines/Dates.h"

namespace reports {

bool periodWithinMonth(const QDate& from, const QDate& to)
{
    return from.isValid() && to.isValid() && from.year() == to.year() && from.month() == to.month();
}

QString monthlyRateMessage()
{
    return QStringLiteral("Only Monthly Rate Can Change...\nFromDate And ToDate Month And Year Not Same!!");
}

RateCorrectionResult RateCorrection::apply(const RateCorrectionRequest& r) const
{
    RateCorrectionResult res;
    if (!ls().CanChangeRate || r.scope.party <= 0 || r.item <= 0)
        return res;
    if (r.monthlyOnly && !periodWithinMonth(r.scope.from, r.scope.to)) {
        res.message = monthlyRateMessage();
        return res;
    }
    SalesScope scope = r.scope;
    scope.item = r.item;
    const SqlCond where = salesCondition(m_cn.dialect(), scope, QStringLiteral("RoyaltyPass"));
    const bool pass = r.kind == RateKind::Pass;
    // Amounts are the tons times the rate, as a challan stores them.
    SqlCond update(pass ? QStringLiteral("UPDATE RoyaltyPass SET RatePerTon = ?, Amount = PassTon * ? WHERE ")
                        : QStringLiteral("UPDATE RoyaltyPass SET WRatePerTon = ?, WAmount = DifferenceTon * ? WHERE "),
                   {r.rate.toVariant(), r.rate.toVariant()});
    update.sql += where.sql + QStringLiteral(" AND COALESCE(RoyaltyPass.InvoiceNo, '-') = '-'");
    update.values += where.values;

    TransactionGuard guard(m_cn);
    if (!guard.ok() || !m_cn.exec(update.sql, update.values)) {
        res.message = m_cn.errorText();
        return res;
    }
    if (!guard.commit()) {
        res.message = m_cn.errorText();
        return res;
    }
    res.ok = true;
    return res;
}

std::optional<Decimal> RateCorrection::agreedRate(qint64 party, qint64 item, const QString& unit, const QDate& day) const
{
    if (!day.isValid())
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT RateWithTax FROM RateMaster WHERE Pmid = ? AND ImId = ? AND ")
                        + m_cn.dialect().ciEquals(QStringLiteral("COALESCE(Unit, '')"))
                        + QStringLiteral(" AND Date <= ? ORDER BY Date DESC ") + m_cn.dialect().limit(1);
    bool ok = false;
    const QVariant v = m_cn.scalar(sql, {party, item, unit, DateToDb(LastDayOfMonth(day))}, &ok);
    if (!ok || !v.isValid())
        return std::nullopt;
    return Decimal::fromVariant(v);
}

} // namespace reports
