#include "OutwardPassList.h"

#include "Connection.h"
#include "grid/GridModel.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"

#include <QSqlQuery>

namespace statutory {

bool buildOutwardPassList(Connection& cn, const OutwardPassRun& run, reports::ReportRows& out, QString* error)
{
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    const Dialect& d = cn.dialect();
    // The party's first rate row for the material.
    const QString partyRate = QStringLiteral("(SELECT r.Rate FROM PRRATE1 r WHERE r.PCODE = c.Pcode AND r.ICODE = c.Icode")
                              + d.limit(1) + QLatin1Char(')');
    const QString sql =
        QStringLiteral("SELECT c.Id, c.Date, a.pname, b.iname, c.rpno, c.trno, c.place, c.tqty, b.SALESRATE, "
                       "b.vattax, b.vattax1, ")
        + partyRate
        + QStringLiteral(" FROM (royal c JOIN pmast a ON a.pcode = c.Pcode) JOIN imast b ON b.icode = c.Icode "
                         "WHERE c.dbc = 'ROYL' AND ")
        + d.numCast(QStringLiteral("c.rpno")) + QStringLiteral(" > 0 AND c.Mcode = ? AND c.Date BETWEEN ? AND ? ORDER BY c.Date, ")
        + d.numCast(QStringLiteral("c.rpno")) + QStringLiteral(", c.rpno");
    const QVariantList values{run.quarry, DateToDb(run.from), DateToDb(run.to)};

    qint64 counter = 0;
    Decimal total;
    const bool read = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        const Decimal tons = Decimal::fromVariant(q.value(7));
        Decimal rate = Decimal::fromVariant(q.value(8));
        if (run.partyRate && !q.value(11).isNull()) {
            const Decimal tax = Decimal::fromVariant(q.value(9)) + Decimal::fromVariant(q.value(10));
            rate = Decimal::fromVariant(q.value(11)) * (Decimal::fromInt(1) + tax / Decimal::fromInt(100));
        }
        ++counter;
        out.data({Format(counter, u"###"), FormatDate(DateFromDb(q.value(1))), q.value(2).toString(),
                  QStringLiteral("Blacktrap"), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                  q.value(6).toString(), reports::tons(tons), FormatAmount(rate), QString()},
                 q.value(0).toLongLong());
        total += tons;
        return true;
    });
    if (!read)
        return failed();

    bool ok = false;
    const Decimal diff = Decimal::fromVariant(
        cn.scalar(QStringLiteral("SELECT SUM(tqty) FROM royal WHERE dbc = 'DROY' AND Mcode = ? AND Date BETWEEN ? AND ?"),
                  values, &ok));
    if (!ok)
        return failed();
    if (!diff.isZero()) {
        ++counter;
        const int r = out.plain({Format(counter, u"###"), FormatDate(run.to), QStringLiteral("Differance Ton"),
                                 QStringLiteral("Blacktrap"), QStringLiteral("Blacktrap"), QString(), QString(), QString(),
                                 reports::tons(diff)});
        out.colourRow(r, reports::colours::red());
        total += diff;
    }
    if (counter > 0) {
        const int r = out.total({3, QStringLiteral("Total "), {{8, reports::tons(total)}}, reports::colours::blue(), false});
        GridModel& m = out.model();
        m.setCellData(r, 1, QStringLiteral("LineFCol"));
        m.setCellData(r, 2, 0);
        m.setCellData(r, 3, out.cols() - 1);
    }
    return true;
}

} // namespace statutory
