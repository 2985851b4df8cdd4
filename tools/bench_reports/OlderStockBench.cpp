#include "OlderStockBench.h"

#include "BenchCommon.h"
#include "OlderYear.h"
#include "ReportFill.h"
#include "core/routines/Dates.h"
#include "older_reports/stock/CartingSales.h"
#include "older_reports/stock/CartingStatements.h"
#include "older_reports/stock/MinesStock.h"
#include "platform/Connection.h"
#include "reports/framework/ReportTable.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace reports;

namespace bench {

namespace {

// Older sales bills take Ids after the bills of the current column set.
constexpr int kOlderBillIds = 50000000;

// The statement stepped through, every field read.
bool bare(Connection& c, const QString& sql, const QVariantList& values)
{
    return c.forEachRow(sql, values, [](const QSqlQuery& q) {
        const int n = q.record().count();
        for (int f = 0; f < n; ++f)
            (void)q.value(f);
        return true;
    });
}

void line(const char* what, double report, double sql, qint64 rows)
{
    std::printf("  %-28s %9.1f ms  bare SQL %9.1f ms  ratio %.2f  (%lld grid rows)\n", what, report, sql,
                report / std::max(sql, 0.001), rows);
    std::fflush(stdout);
}

} // namespace

bool generateOlderStock(Connection& c, const QString& yearCode, const QDate& from, const QDate& to, int rows)
{
    TransactionGuard tr(c);
    OlderYear year{yearCode, from, to, rows, 7, true, {}};
    bool ok = tr.ok() && generateOlderYear(c, year) && generateCartingYear(c, from, to, rows);
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the older rows: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return c.exec(QStringLiteral("ANALYZE"));
}

bool generateCartingYear(Connection& c, const QDate& from, const QDate& to, int rows)
{
    TransactionGuard tr(c);
    bool ok = tr.ok();
    QSqlQuery trip = c.prepare(QStringLiteral("INSERT INTO Carting (id, pcode, icode, mcode, date, trno, chlno, slipno, place, "
                                              "rateper, Qty, Rate, Amount, dbc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'CART')"),
                               &ok);
    QSqlQuery bill = c.prepare(QStringLiteral("INSERT INTO CSAL (Id, dbc, Invno, Date, Pcode, PCodeC, ccode, bamt, Amount) "
                                              "VALUES (?, 'CSAL', ?, ?, ?, 200, 0, ?, ?)"),
                               &ok);
    // GST 5 % bills: half state, half central tax in the second slot.
    QSqlQuery sale =
        c.prepare(QStringLiteral("INSERT INTO Sale (Id, dbc, Invno, Date, Pcode, PCodeC, St_a, bamt, oth_a, Amount, "
                                 "Type, VatOn, SGst_A, CGst_A, vaton2, vata2, avata2) VALUES (?, 'SALE', ?, ?, ?, "
                                 "200, 40, 1000, 10, 1050, 2, 1000, 25, 25, 1000, 25, 25)"),
                  &ok);
    QSqlQuery line = prepareSaleLine(c, &ok);
    const int days = int(from.daysTo(to)) + 1;
    Draw draw{11};
    auto next = [&draw](quint32 below) { return draw.below(below); };
    for (int i = 1; ok && i <= rows; ++i) {
        const QDate d = from.addDays(qint64(i - 1) * days / rows);
        const bool brass = next(2) == 0;
        const double qty = brass ? 1 + next(4000) / 1000.0 : 8 + next(22000) / 1000.0;
        const double rate = brass ? 1200 : 300;
        ok = c.run(trip, {i, 1 + next(200), 1 + next(8), 1 + next(4), d, QStringLiteral("GJ09AB%1").arg(1000 + next(300)),
                          QString::number(i), QString::number(i), QStringLiteral("SITE %1").arg(1 + next(50)),
                          brass ? QStringLiteral("B") : QStringLiteral("T"), qty, rate, qty * rate});
        if (ok && i % 10 == 0) {
            const int n = i / 10;
            const double amount = 1000 + next(100000) / 100.0;
            const QString invno = QStringLiteral("C%1/24-25").arg(n, 5, 10, QLatin1Char('0'));
            const int icode = 1 + n % 8;
            ok = c.run(bill,
                       {n, QStringLiteral("%1/2425").arg(n, 5, 10, QLatin1Char('0')), d, 1 + next(200), amount, amount})
                 && c.run(sale, {kOlderBillIds + n, invno, d, 1 + next(200)})
                 && writeSaleLine(c, line, kOlderBillIds + n, invno, d, 1, icode, 8 + n % 15,
                                  n % 4 ? QStringLiteral("T") : QStringLiteral("B"),
                                  icode <= 2 ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the carting rows: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return true;
}

QSqlQuery preparePurchaseBill(Connection& c, bool* ok)
{
    return c.prepare(
        QStringLiteral("INSERT INTO Purc (id, InvNo, Bill_No, Date, Dbc, PCode, Type, Amount, CGST_A, SGST_A, "
                       "IGST_A, CESS_A, vaton2, vatp2, vata2, avatp2, avata2, vaton4, vatp4, vata4, avatp4, "
                       "avata4) VALUES (?, ?, ?, ?, 'PURC', ?, 2, 3410, 205, 205, 0, 0, 1000, 2.5, 25, 2.5, "
                       "25, 2000, 9, 180, 9, 180)"),
        ok);
}

bool writePurchaseBill(Connection& c, QSqlQuery& q, int id, const QString& billNo, const QDate& day, int supplier)
{
    return c.run(q, {id, QString::number(id), billNo, day, supplier});
}

QSqlQuery prepareSaleLine(Connection& c, bool* ok)
{
    return c.prepare(QStringLiteral("INSERT INTO iled (MastId, dbc, Invno, Date, srno, Icode, Qty, rateper, spsmi) "
                                    "VALUES (?, 'SALE', ?, ?, ?, ?, ?, ?, ?)"),
                     ok);
}

bool writeSaleLine(Connection& c, QSqlQuery& q, int id, const QString& invno, const QDate& day, int srno, int icode,
                   double qty, const QString& rateper, const QString& spsmi)
{
    return c.run(q, {id, invno, day, srno, icode, qty, rateper, spsmi});
}

bool generateOlderPurchases(Connection& c, const QDate& from, const QDate& to, int bills)
{
    TransactionGuard tr(c);
    bool ok = tr.ok()
              && c.exec(QStringLiteral("UPDATE pmast SET GSTNo = '24AAACB' || CAST(pcode AS TEXT) || 'A1Z5' "
                                       "WHERE pcode BETWEEN 1 AND 200 AND COALESCE(GSTNo, '') = ''"));
    QSqlQuery purc = preparePurchaseBill(c, &ok);
    const int days = int(from.daysTo(to)) + 1;
    for (int i = 1; ok && i <= bills; ++i)
        ok = writePurchaseBill(c, purc, i, QStringLiteral("SB/%1").arg(i), from.addDays(qint64(i - 1) * days / bills),
                               1 + i % 200);
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the purchase bills: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return true;
}

bool measureOlderStock(const QString& label, Connection& c, const QDate& from, const QDate& to)
{
    bool ok = true;
    qint64 rows = 0;
    std::printf("%-10s older-schema reports %s to %s\n", qPrintable(label), qPrintable(FormatDate(from)),
                qPrintable(FormatDate(to)));
    const QVariantList period{DateToDb(from), DateToDb(to)};

    const QString num = c.dialect().numCast(QStringLiteral("rpno"));
    double sql = bestOfThree([&] {
        return bare(c, QStringLiteral("SELECT Date, SUM(tqty), COUNT(*), MIN(%1), MAX(%1) FROM royal WHERE dbc = 'PROD' "
                                      "AND Mcode = ? AND Date BETWEEN ? AND ? GROUP BY Date ORDER BY Date")
                           .arg(num),
                    QVariantList{1} + period);
    }, &ok);
    double report = bestOfThree([&] {
        return fillReport([&](ReportTable& out, QString* e) { return olderstock::buildMinesStock(c, 1, from, to, out, nullptr, e); },
                      12, &rows);
    }, &ok);
    line("mines stock statement", report, sql, rows);

    const olderstock::CartingSalesFilter all{from, to, 0, 0, 0, 1};
    sql = bestOfThree([&] {
        return bare(c, QStringLiteral("SELECT Id, Invno, Date, Pcode, Amount FROM CSAL WHERE Date BETWEEN ? AND ? "
                                      "ORDER BY Date, Invno"),
                    period);
    }, &ok);
    report = bestOfThree([&] {
        return fillReport([&](ReportTable& out, QString* e) { return olderstock::buildCartingSales(c, all, out, e); }, 5, &rows);
    }, &ok);
    line("carting sales report", report, sql, rows);

    sql = bestOfThree([&] {
        return bare(c, QStringLiteral("SELECT Date, SUM(St_a), SUM(bamt + oth_a), SUM(Amount) FROM Sale WHERE Date BETWEEN ? "
                                      "AND ? AND Pcode IS NOT NULL GROUP BY Date ORDER BY Date"),
                    period);
    }, &ok);
    report = bestOfThree([&] {
        return fillReport([&](ReportTable& out, QString* e) { return olderstock::buildSalesSummary(c, all, out, e); }, 4, &rows);
    }, &ok);
    line("sales summary by month", report, sql, rows);

    // Every party ticked.
    olderstock::CartingStatementRun run{from, to, {}, true};
    for (int p = 1; p <= 200; ++p)
        run.parties << p;
    sql = bestOfThree([&] {
        return bare(c, QStringLiteral("SELECT id, pcode, icode, mcode, date, trno, chlno, place, rateper, Qty, Rate, Amount "
                                      "FROM Carting WHERE date BETWEEN ? AND ? ORDER BY pcode, trno, date"),
                    period);
    }, &ok);
    for (const bool byTruck : {true, false}) {
        run.byTruck = byTruck;
        report = bestOfThree([&] {
            return fillReport([&](ReportTable& out, QString* e) { return olderstock::buildCartingStatement(c, run, out, e); }, 10,
                          &rows);
        }, &ok);
        line(byTruck ? "carting statement by truck" : "party-wise carting statement", report, sql, rows);
    }
    return ok;
}

} // namespace bench
