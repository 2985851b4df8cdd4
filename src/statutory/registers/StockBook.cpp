#include "StockBook.h"

#include "Connection.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"

#include <QSqlQuery>

namespace statutory {

namespace {

QString sumOf(const QString& cond)
{
    return QStringLiteral("SUM(CASE WHEN %1 THEN tqty ELSE 0 END)").arg(cond);
}

QString where(const StockBook& book, const QString& dates, const StockRun& run, QVariantList& values)
{
    QString w = dates;
    if (!book.scope.isEmpty())
        w += QStringLiteral(" AND ") + book.scope;
    if (run.quarry != 0) {
        w += QStringLiteral(" AND Mcode = ?");
        values << run.quarry;
    }
    return w;
}

const QString kDiff = QStringLiteral("dbc = 'DROY'");

} // namespace

StockBook royaltyRegisterBook(const Dialect& d)
{
    const QString pass = QStringLiteral("dbc = 'PROD' AND %1 > 0").arg(d.numCast(QStringLiteral("rpno")));
    return {QStringLiteral("dbc IN ('PROD', 'DROY')"), pass, pass + QStringLiteral(" AND LessStock = 0"), pass,
            pass + QStringLiteral(" AND rpno NOT LIKE '%/%'")};
}

StockBook returnSheetBook(const Dialect& d)
{
    const QString pass = QStringLiteral("dbc = 'ROYL' AND %1 > 0 AND rpno NOT LIKE '%/%'").arg(d.numCast(QStringLiteral("rpno")));
    return {QString(), QStringLiteral("dbc <> 'DROY'"), QStringLiteral("dbc = 'PROD'"), QStringLiteral("dbc = 'ROYL'"),
            pass};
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
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    StockResult res;

    // The stock moved before the period.
    QVariantList values{DateToDb(run.from)};
    const QString before = QStringLiteral("SELECT %1, %2, %3 FROM royal WHERE ")
                               .arg(sumOf(book.produced), sumOf(book.sold), sumOf(kDiff))
                           + where(book, QStringLiteral("Date < ?"), run, values);
    bool ok = false;
    QSqlQuery q = cn.query(before, values, &ok);
    if (!ok)
        return failed();
    Decimal stock = run.openingStock;
    if (q.next())
        stock += Decimal::fromVariant(q.value(0)) - Decimal::fromVariant(q.value(1)) - Decimal::fromVariant(q.value(2));
    q = QSqlQuery();

    // One grouped query over the days of the period.
    const QString num = cn.dialect().numCast(QStringLiteral("rpno"));
    values = {DateToDb(run.from), DateToDb(run.to)};
    const QString days =
        QStringLiteral("SELECT Date, %1, %2, %3, COUNT(CASE WHEN %4 THEN 1 END), COUNT(CASE WHEN %5 THEN 1 END), "
                       "MIN(CASE WHEN %5 THEN %6 END), MAX(CASE WHEN %5 THEN %6 END) FROM royal WHERE ")
            .arg(sumOf(book.produced), sumOf(book.sold), sumOf(kDiff), book.listed, book.passes, num)
        + where(book, QStringLiteral("Date BETWEEN ? AND ?"), run, values) + QStringLiteral(" GROUP BY Date ORDER BY Date");

    Decimal production, sales, diff;
    qint64 passCount = 0;
    bool firstSet = false;
    const bool read = cn.forEachRow(days, values, [&](const QSqlQuery& r) {
        diff += Decimal::fromVariant(r.value(3));
        if (r.value(4).toLongLong() == 0)
            return true;
        const Decimal p = Decimal::fromVariant(r.value(1));
        const Decimal u = Decimal::fromVariant(r.value(2));
        const qint64 n = r.value(5).toLongLong();
        QString cell;
        res.lastPass = 0;
        if (n > 0) {
            const qint64 f = r.value(6).toLongLong();
            res.lastPass = r.value(7).toLongLong();
            cell = passCell(f, res.lastPass, n);
            if (!firstSet) {
                res.firstPass = f;
                firstSet = true;
            }
        }
        out.plain({FormatDate(DateFromDb(r.value(0))), reports::tons(stock), reports::tons(p), reports::tons(stock + p),
                   reports::tons(u), reports::tons(stock + p - u), cell});
        production += p;
        sales += u;
        passCount += n;
        stock += p - u;
        ++res.dayRows;
        return true;
    });
    if (!read)
        return failed();

    int rows = res.dayRows;
    if (!diff.isZero()) {
        const int r = out.plain({FormatDate(run.to), reports::tons(stock), reports::tons(Decimal()), reports::tons(stock),
                                 reports::tons(diff), reports::tons(stock - diff), QStringLiteral(" Differance Ton")});
        out.colourRow(r, reports::colours::red());
        out.model().setBold(r, 4, true);
        sales += diff;
        ++rows;
    }
    if (rows >= 2 && (production + sales) > Decimal())
        out.total({0, QStringLiteral("Total"),
                   {{2, reports::tons(production)}, {4, reports::tons(sales)}, {6, Format(passCount, u"#####")}},
                   reports::colours::blue(), false});
    if (result)
        *result = res;
    return true;
}

} // namespace statutory
