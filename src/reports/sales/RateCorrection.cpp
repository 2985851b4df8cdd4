#include "RateCorrection.h"

#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/Rights.h"
#include "platform/Connection.h"

#include <QSqlQuery>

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
    // A user removed since the login changes no rate.
    if (!ls().CanChangeRate || r.scope.party <= 0 || r.item <= 0 || !LoginUserStands(CnMain()))
        return res;
    if (r.monthlyOnly && !periodWithinMonth(r.scope.from, r.scope.to)) {
        res.message = monthlyRateMessage();
        return res;
    }
    SalesScope scope = r.scope;
    scope.item = r.item;
    const SqlCond where = salesCondition(m_cn.dialect(), scope, QStringLiteral("RoyaltyPass"));
    const bool pass = r.kind == RateKind::Pass;
    // A challan is billed once its bill's number is written into it; until
    // then it holds "-" (an inward pass nothing).
    const QString unbilled = QStringLiteral("COALESCE(TRIM(RoyaltyPass.InvoiceNo), '') IN ('', '-')");
    // Amounts are the tons times the rate, as a challan stores them.
    SqlCond update(pass ? QStringLiteral("UPDATE RoyaltyPass SET RatePerTon = ?, Amount = PassTon * ? WHERE ")
                        : QStringLiteral("UPDATE RoyaltyPass SET WRatePerTon = ?, WAmount = DifferenceTon * ? WHERE "),
                   {r.rate.toVariant(), r.rate.toVariant()});
    update.sql += where.sql + QStringLiteral(" AND ") + unbilled;
    update.values += where.values;
    const QString count = QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN ") + unbilled +
                          QStringLiteral(" THEN 1 ELSE 0 END) FROM RoyaltyPass WHERE ") + where.sql;

    TransactionGuard guard(m_cn);
    bool ok = guard.ok();
    QSqlQuery counted = ok ? m_cn.query(count, where.values, &ok) : QSqlQuery();
    if (!ok || !counted.next()) {
        res.message = m_cn.errorText();
        return res;
    }
    const qint64 rows = counted.value(0).toLongLong(), open = counted.value(1).toLongLong();
    counted.finish();
    if (open > 0 && !m_cn.exec(update.sql, update.values)) {
        res.message = m_cn.errorText();
        return res;
    }
    if (!guard.commit()) {
        res.message = m_cn.errorText();
        return res;
    }
    res.ok = open > 0;
    // Billed challans keep the rate of their bill: the user is told which
    // rows the typed rate did not reach.
    if (const qint64 billed = rows - open; billed > 0) {
        // The rate is written by now: a name that could not be read leaves
        // only the message without it.
        bool named = false;
        const QVariant found = m_cn.scalar(QStringLiteral("SELECT Name FROM ItemMaster WHERE Id = ?"), {r.item}, &named);
        const QString name = named ? found.toString() : QStringLiteral("the material");
        res.message = open > 0
            ? QStringLiteral("The rate is written into the %1 unbilled weighing(s) of %2. The %3 billed "
                             "challan(s) keep their bill's rate.").arg(open).arg(name).arg(billed)
            : QStringLiteral("The rate is not changed: the %1 challan(s) of %2 in this period are billed, and "
                             "billed challans keep their bill's rate.").arg(billed).arg(name);
    }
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
