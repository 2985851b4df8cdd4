/*
 * Streams a quarry's passes day by day into numbered rows, working out each rate from values that
 * came with the row, and then asks a second query for the period's difference tons. One counter
 * and one running total pass through both parts, so the difference row takes the next serial
 * number and its tons enter the final total. A failure of either query returns false with the
 * connection's message, and rows added before it remain in the table.
 */
#include "OutwardPassList.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"

#include <QSqlQuery>

namespace statutory {

bool buildOutwardPassList(Connection& cn, const OutwardPassRun& run, reports::ReportTable& out, QString* error)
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
    // Both joins are inner, so a pass is listed only when its party and its material are found in
    // their masters.
    const QString sql =
        QStringLiteral("SELECT c.Id, c.Date, a.pname, b.iname, c.rpno, c.trno, c.place, c.tqty, b.SALESRATE, "
                       "b.vattax, b.vattax1, ")
        + partyRate
        + QStringLiteral(" FROM (royal c JOIN pmast a ON a.pcode = c.Pcode) JOIN imast b ON b.icode = c.Icode "
                         "WHERE c.dbc = 'ROYL' AND ")
        + d.numAboveZero(QStringLiteral("c.rpno"))
        + QStringLiteral(" AND c.Mcode = ? AND c.Date BETWEEN ? AND ? ORDER BY c.Date, c.Id");
    // The difference query below takes the same three values, so its placeholders must stay in
    // this order: quarry, first day, last day.
    const QVariantList values{run.quarry, DateToDb(run.from), DateToDb(run.to)};

    qint64 counter = 0;
    Decimal total;
    // A day's passes in the numbers' order (those of one number as entered).
    const bool read = cn.forEachRowByNumberBeside(sql, values, {1, 4, 0}, [&](const Connection::HeldValues& q) {
        const Decimal tons = Decimal::fromVariant(q.value(7));
        Decimal rate = Decimal::fromVariant(q.value(8));
        // A party without a rate row keeps the material's sales rate. Otherwise the two tax
        // percentages are added together and put on the party's rate: 200 with 2.5 and 2.5 becomes
        // 200 * 1.05 = 210.
        if (run.partyRate && !q.value(11).isNull()) {
            const Decimal tax = Decimal::fromVariant(q.value(9)) + Decimal::fromVariant(q.value(10));
            rate = Decimal::fromVariant(q.value(11)) * (Decimal::fromInt(1) + tax / Decimal::fromInt(100));
        }
        ++counter;
        reports::ReportRow& r = out.detail(q.value(0).toLongLong());
        r.cells = {reports::Cell::of(Format(counter, u"###")), reports::Cell::date(DateFromDb(q.value(1))),
                   reports::textCell(q.value(2)), reports::Cell::of(QStringLiteral("Blacktrap")), reports::textCell(q.value(3)),
                   reports::textCell(q.value(4)), reports::textCell(q.value(5)), reports::textCell(q.value(6)),
                   reports::Cell::tons(tons), reports::Cell::money(rate), {}};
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
    // SUM over no rows is NULL and the adjustment row is wanted only for a real difference; a
    // negative one is listed too and lowers the total.
    if (!diff.isZero()) {
        ++counter;
        reports::ReportRow& r = out.add();
        r.cells = {reports::Cell::of(Format(counter, u"###")), reports::Cell::date(run.to),
                   reports::Cell::of(QStringLiteral("Differance Ton")), reports::Cell::of(QStringLiteral("Blacktrap")),
                   reports::Cell::of(QStringLiteral("Blacktrap")), {}, {}, {}, reports::Cell::tons(diff), {}, {}};
        r.colour = reports::colours::red();
        total += diff;
    }
    // The counter includes the difference row, so a period with a difference but no passes still
    // gets its total.
    if (counter > 0)
        out.total(3, QStringLiteral("Total "), reports::colours::blue(), false).cells[8] = reports::Cell::tons(total);
    return true;
}

} // namespace statutory
