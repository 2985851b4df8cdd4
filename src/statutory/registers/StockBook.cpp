#include "StockBook.h"

#include "Connection.h"
#include "grid/GridModel.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"

namespace statutory {

StockBook royaltyRegisterBook(const Dialect& d)
{
    const QString pass = QStringLiteral("dbc = 'PROD' AND %1 > 0").arg(d.numCast(QStringLiteral("rpno")));
    LedgerSpec l{QStringLiteral("royal"), QStringLiteral("tqty"), QStringLiteral("rpno"), pass,
                 pass + QStringLiteral(" AND LessStock = 0"), pass, QStringLiteral("dbc = 'DROY'"),
                 {pass + QStringLiteral(" AND rpno NOT LIKE '%/%'")}};
    return {l, QStringLiteral("dbc IN ('PROD', 'DROY')")};
}

StockBook returnSheetBook(const Dialect& d)
{
    LedgerSpec l{QStringLiteral("royal"), QStringLiteral("tqty"), QStringLiteral("rpno"), QStringLiteral("dbc <> 'DROY'"),
                 QStringLiteral("dbc = 'PROD'"), QStringLiteral("dbc = 'ROYL'"), QStringLiteral("dbc = 'DROY'"),
                 {QStringLiteral("dbc = 'ROYL' AND %1 > 0 AND rpno NOT LIKE '%/%'").arg(d.numCast(QStringLiteral("rpno")))}};
    return {l, QString()};
}

QString passCell(qint64 first, qint64 last, qint64 count)
{
    const QString n = QString::number(count);
    return QString::number(first) + QStringLiteral(" To ") + QString::number(last) + QLatin1Char('=')
           + QString(std::max<qsizetype>(0, 3 - n.size()), QLatin1Char(' ')) + n;
}

bool buildStockBook(Connection& cn, const StockBook& book, const StockRun& run, reports::ReportRows& out,
                    StockResult* result, QString* error)
{
    LedgerRun lr{run.from, run.to, SqlCond(book.scope), run.openingStock};
    if (run.quarry != 0) {
        lr.scope.sql += lr.scope.sql.isEmpty() ? QStringLiteral("Mcode = ?") : QStringLiteral(" AND Mcode = ?");
        lr.scope.values << run.quarry;
    }
    StockResult res;
    qint64 passCount = 0;
    bool firstSet = false;
    LedgerTotals t;
    const bool ok = runLedger(cn, book.ledger, lr, [&](const LedgerDay& d) {
        const PassRange& p = d.passes.first();
        res.lastPass = p.count > 0 ? p.last : 0;
        if (p.count > 0 && !firstSet) {
            res.firstPass = p.first;
            firstSet = true;
        }
        passCount += p.count;
        out.plain({FormatDate(d.date), reports::tons(d.opening), reports::tons(d.in), reports::tons(d.opening + d.in),
                   reports::tons(d.out), reports::tons(d.closing()),
                   p.count > 0 ? passCell(p.first, p.last, p.count) : QString()});
        ++res.dayRows;
    }, &t, error);
    if (!ok)
        return false;

    int rows = res.dayRows;
    Decimal sales = t.out;
    if (!t.writtenOff.isZero()) {
        const Decimal s = t.closing;
        const int r = out.plain({FormatDate(run.to), reports::tons(s), reports::tons(Decimal()), reports::tons(s),
                                 reports::tons(t.writtenOff), reports::tons(s - t.writtenOff),
                                 QStringLiteral(" Differance Ton")});
        out.colourRow(r, reports::colours::red());
        out.model().setBold(r, 4, true);
        sales += t.writtenOff;
        ++rows;
    }
    if (rows >= 2 && (t.in + sales) > Decimal())
        out.total({0, QStringLiteral("Total"),
                   {{2, reports::tons(t.in)}, {4, reports::tons(sales)}, {6, Format(passCount, u"#####")}},
                   reports::colours::blue(), false});
    if (result)
        *result = res;
    return true;
}

} // namespace statutory
