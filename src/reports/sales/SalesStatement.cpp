/*
 * Reads one party's weighings from RoyaltyPass, either row by row or summed by material and rate.
 * Both readers take their WHERE from salesCondition and hand results to a callback. Rows of the
 * statement go out as they are read, while summary lines are first collected, then given an agreed
 * rate where theirs is missing, then handed on. A failed query returns false with the connection's
 * error text.
 */
#include "SalesStatement.h"

#include "RateCorrection.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace reports {

namespace {


} // namespace

bool readStatement(Connection& cn, const SalesScope& s, const std::function<void(const StatementRow&)>& row,
                   QString* error)
{
    const SqlCond where = salesCondition(cn.dialect(), s, QStringLiteral("r"));
    // The columns are read by position below, so a change to this list must also shift the q.value
    // indexes and the 3, 7, 1 passed on, which are Date, PassNo and Id as in the ORDER BY.
    const QString sql = QStringLiteral("SELECT r.dbc, r.Id, r.srno, r.Date, r.Place, i.Unit, i.Name, r.PassNo, "
                                       "r.VehicalNo, r.PassTon, r.DifferenceTon, r.RatePerTon, r.Amount, r.WRatePerTon, "
                                       "r.WAmount, r.Imid FROM RoyaltyPass r LEFT JOIN ItemMaster i ON i.Id = r.Imid WHERE ")
                        + where.sql + QStringLiteral(" ORDER BY r.Date, r.PassNo, r.Id");
    // A day's challans in the numbers' order of their passes.
    const bool ok = cn.forEachRowByNumberBeside(sql, where.values, {3, 7, 1}, [&](const Connection::HeldValues& q) {
        StatementRow r;
        r.dbc = textOf(q.value(0)).trimmed();
        r.id = q.value(1).toLongLong();
        r.srNo = textOf(q.value(2));
        r.date = DateFromDb(q.value(3));
        r.place = textOf(q.value(4));
        r.unit = textOf(q.value(5));
        r.item = textOf(q.value(6));
        r.passNo = textOf(q.value(7));
        r.vehicle = textOf(q.value(8));
        r.passTon = q.value(9);
        r.diffTon = q.value(10);
        r.rate = q.value(11);
        r.amount = q.value(12);
        r.diffRate = q.value(13);
        r.diffAmount = q.value(14);
        r.itemId = q.value(15).toLongLong();
        row(r);
        return true;
    });
    if (!ok && error)
        *error = cn.errorText();
    return ok;
}

bool readSummary(Connection& cn, const SalesScope& s, SummaryRates rates,
                 const std::function<void(const SummaryLine&)>& line, QString* error)
{
    const SqlCond where = salesCondition(cn.dialect(), s, QStringLiteral("r"));
    // A Null rate and a rate of 0 are one line: both are a missing rate.
    const QString rate = QStringLiteral("COALESCE(r.RatePerTon, 0)"), diffRate = QStringLiteral("COALESCE(r.WRatePerTon, 0)");
    QString groups;
    // Weighings of one material at rates 100/0 and 100/20 make two lines under Both, but one under
    // OfOption with PassQty, where only RatePerTon groups.
    if (rates == SummaryRates::Both)
        groups = rate + QStringLiteral(", ") + diffRate;
    else
        groups = s.quantity == QuantityOption::DiffQty ? diffRate : rate;
    // A rate left out of the grouping is selected as a literal 0, because a plain column must be
    // grouped to stand beside the sums. It keeps its place, so the indexes below hold for every
    // choice.
    const QString sql =
        QStringLiteral("SELECT SUM(r.PassTon), SUM(r.Amount), SUM(r.DifferenceTon), SUM(r.WAmount), "
                       "COUNT(*), %1, %2, i.Unit, i.Name, r.Imid "
                       "FROM RoyaltyPass r LEFT JOIN ItemMaster i ON i.Id = r.Imid WHERE ")
            .arg(rates == SummaryRates::Both || s.quantity != QuantityOption::DiffQty ? rate : QStringLiteral("0"),
                 rates == SummaryRates::Both || s.quantity == QuantityOption::DiffQty ? diffRate : QStringLiteral("0"))
        + where.sql + QStringLiteral(" GROUP BY r.Imid, i.Name, i.Unit, ") + groups + QStringLiteral(" ORDER BY ")
        + cn.dialect().textOrder(QStringLiteral("i.Name")) + QStringLiteral(", r.Imid, ") + groups;
    // The lines are few (materials times rates): read whole, then the agreed
    // rates looked up for the lines without one.
    QList<SummaryLine> lines;
    const bool ok = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        SummaryLine l;
        l.qty = Decimal::fromVariant(q.value(0));
        l.amount = Decimal::fromVariant(q.value(1));
        l.diffQty = Decimal::fromVariant(q.value(2));
        l.diffAmount = Decimal::fromVariant(q.value(3));
        l.trips = q.value(4).toLongLong();
        l.rate = Decimal::fromVariant(q.value(5));
        l.diffRate = Decimal::fromVariant(q.value(6));
        l.unit = textOf(q.value(7));
        l.item = textOf(q.value(8));
        l.itemId = q.value(9).toLongLong();
        lines << l;
        return true;
    });
    // No line has reached the callback yet, so a failed summary query hands out nothing.
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    const RateCorrection rc(cn);
    for (SummaryLine& l : lines) {
        // For OfOption with DiffQty the query put 0 in l.rate, so testing that would look up an
        // agreed rate for every line; the difference rate decides instead. Under Both the pass
        // rate decides, whatever the quantity option.
        const bool diffLine = rates == SummaryRates::OfOption && s.quantity == QuantityOption::DiffQty;
        if ((diffLine ? l.diffRate : l.rate) <= Decimal(0))
            l.agreedRate = rc.agreedRate(s.party, l.itemId, l.unit, s.from);
        line(l);
    }
    return true;
}

} // namespace reports
