/*
 * Generates a year of royal rows with their quarries, and on request the masters they refer to, in
 * one transaction. Each row is drawn from a seeded generator, written, and then reported to the
 * caller's beside(). Any failure, beside() returning false included, ends the loop before the
 * commit and is reported on stderr.
 */
#include "OlderYear.h"

#include "ReportFill.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <cstdio>

namespace bench {

namespace {

// Parties 201 to 203 are marked as plants, the codes the rows draw for PartyCode. OrderNo runs
// against the item code: item 1 gets 8, item 8 gets 1.
bool writeMasters(Connection& c)
{
    bool ok = true;
    QSqlQuery party = c.prepare(QStringLiteral("INSERT INTO pmast (pcode, pname, Ctname, actype, Plant) VALUES (?, ?, ?, 1, ?)"), &ok);
    for (int i = 1; ok && i <= 203; ++i)
        ok = c.run(party, {i, QStringLiteral("OLDER PARTY %1").arg(i), QStringLiteral("CITY %1").arg(i % 20), i > 200 ? 1 : 0});
    QSqlQuery item = c.prepare(QStringLiteral("INSERT INTO imast (icode, iname, SIname, OrderNo, spsmi) VALUES (?, ?, ?, ?, ?)"), &ok);
    for (int i = 1; ok && i <= 8; ++i)
        ok = c.run(item, {i, QStringLiteral("%1 MM").arg(i * 5), QStringLiteral("%1MM").arg(i * 5), 9 - i,
                          i <= 2 ? QStringLiteral("1") : QStringLiteral("0")});
    return ok;
}

} // namespace

bool generateOlderYear(Connection& c, const OlderYear& y)
{
    TransactionGuard tr(c);
    bool ok = tr.ok();
    QSqlQuery mine = c.prepare(QStringLiteral("INSERT INTO mmast (mcode, mname, opstk) VALUES (?, ?, 1000)"), &ok);
    for (int i = 1; ok && i <= 4; ++i)
        ok = c.run(mine, {i, QStringLiteral("QUARRY %1").arg(i)});
    ok = ok && (!y.masters || writeMasters(c));
    // These eight columns must stay in step with the six placeholders and the constants 10 and 2
    // put in at %2, and with the values appended in the loop.
    const QString returnCols = y.returns ? QStringLiteral(", PartyCode, ChlnType, DName, FromPass, toPass, chlno, Part1Qty, Fara")
                                         : QString();
    QSqlQuery royal = c.prepare(
        QStringLiteral("INSERT INTO royal (Id, dbc, Date, YearId, rpno, Mcode, Pcode, Icode, TrNo, tqty, Qty, uqty, "
                       "rateper, amount, INCUPL, OnlyCarting, LessStock%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?%2)")
            .arg(returnCols, y.returns ? QStringLiteral(", ?, ?, ?, ?, ?, ?, 10, 2") : QString()),
        &ok);
    const int days = int(y.first.daysTo(y.last)) + 1;
    Draw draw{y.seed};
    for (int i = 1; ok && i <= y.rows; ++i) {
        const QDate d = y.first.addDays(qint64(i - 1) * days / y.rows);
        const quint32 kind = draw.below(100);
        // With `returns`, kinds 97 and 98 turn from ROYL into WEST, leaving 37 in 100 outward
        // passes.
        const char* dbc = kind < 60 ? "PROD" : kind < 99 ? (y.returns && kind >= 97 ? "WEST" : "ROYL") : "DROY";
        // Row 8 drawn as a second part gets "7/2". Row 1 has no row before it, so it keeps its own
        // number, though its draw is still used up.
        const QString rpno = kind == 99                           ? QString()
                             : draw.below(50) == 0 && i > 1 ? QStringLiteral("%1/2").arg(i - 1)
                                                                  : QString::number(i);
        const double tons = 8 + draw.below(22000) / 1000.0;
        // The amount is drawn only for the one row in ten that has uplak, so the number of draws
        // differs from row to row.
        const double uplak = draw.below(10) == 0 ? 1 + draw.below(3000) / 1000.0 : 0.0;
        // The values follow the column list, skipping INCUPL, which is a constant 0. Qty is tqty
        // plus uqty: 10 tons with 1.5 uplak gives 11.5 and an amount of 750.
        QVariantList values{y.firstId + i - 1, QLatin1String(dbc), d, y.yearCode, rpno, 1 + draw.below(4), 1 + draw.below(203),
                            1 + draw.below(8), QStringLiteral("GJ09AB%1").arg(1000 + draw.below(300)), tons, tons + uplak,
                            uplak, draw.below(4) == 0 ? QStringLiteral("B") : QStringLiteral("T"), uplak * 500,
                            draw.below(20) == 0 ? 1 : 0, draw.below(10) == 0 ? 1 : 0};
        // These extra draws shift the sequence, so the same seed gives other rows from the second
        // on when `returns` is set.
        if (y.returns)
            values << 201 + draw.below(3) << (draw.below(2) ? QStringLiteral("O") : QStringLiteral("M"))
                   << QStringLiteral("DRIVER %1").arg(draw.below(50)) << rpno << rpno
                   << (rpno.isEmpty() ? QStringLiteral("C%1").arg(i) : QString());
        // beside() gets the loop's number, not the Id: with firstId 1001, the first row has Id
        // 1001 and is reported as 1.
        ok = c.run(royal, values) && (!y.beside || y.beside(i, d));
    }
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the older year: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return true;
}

} // namespace bench
