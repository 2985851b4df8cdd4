#include "OlderSalesBench.h"

#include "BenchCommon.h"
#include "OlderStockBench.h"
#include "OlderYear.h"
#include "core/StartingMasters.h"
#include "core/routines/Dates.h"
#include "older_reports/sales/OlderSalesRegister.h"
#include "older_reports/sales/OlderSalesSummary.h"
#include "older_reports/sales/PurchaseGstRegister.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <functional>

using namespace older_reports;

namespace bench {

namespace {

const OlderYear kOlder;

// Beside every tenth royal row a sales bill of two lines (every third party
// without a GST number, one bill in forty of the cash account); a credit
// note every 200 rows, a purchase bill every 20.
bool generateOlder(Connection& c, int n)
{
    QString error;
    if (!createYearTables(c) || !WriteStartingMasters(c, QStringLiteral("BENCH STONE"), &error)) {
        std::fprintf(stderr, "cannot make the masters: %s\n", qPrintable(error));
        return false;
    }
    TransactionGuard tr(c);
    bool ok = tr.ok();
    QSqlQuery party = c.prepare(QStringLiteral("INSERT INTO pmast (pcode, pname, actype, GSTNo, StateCode) VALUES (?, ?, ?, ?, 12)"), &ok);
    for (int i = 1; ok && i <= 202; ++i)
        ok = c.run(party, {i, QStringLiteral("OLD PARTY %1").arg(i), i == 201 ? 10 : i == 202 ? 11 : 1,
                           i % 3 == 0 ? QString() : QStringLiteral("24AAACB%1A1Z5").arg(i, 4, 10, QLatin1Char('0'))});
    QSqlQuery item = c.prepare(QStringLiteral("INSERT INTO imast (icode, iname, spsmi) VALUES (?, ?, ?)"), &ok);
    for (int i = 1; ok && i <= 8; ++i)
        ok = c.run(item, {i, QStringLiteral("%1 MM").arg(i * 5), i % 2 ? QStringLiteral("1") : QStringLiteral("2")});
    QSqlQuery rate = c.prepare(QStringLiteral("INSERT INTO PRRATE1 (PCODE, ICODE, wrate, wbrate) VALUES (?, ?, 450, 1800)"), &ok);
    for (int p = 1; ok && p <= 200; p += 2)
        for (int i = 1; ok && i <= 8; ++i)
            ok = c.run(rate, {p, i});
    QString slotCols;
    for (int s = 1; s <= 5; ++s)
        slotCols += QStringLiteral(", vaton%1, vata%1, avata%1").arg(s);
    QSqlQuery bill = c.prepare(QStringLiteral("INSERT INTO Sale (Id, dbc, Invno, Date, FDate, tDate, Pcode, PCodeC, Type, RMK1, "
                                              "Rmk, VatOn, SGst_A, CGst_A, IGST_A, Amount, Round%1) VALUES (?, 'SALE', ?, ?, ?, ?, "
                                              "?, 202, 4, 'CUSTOMER', 'CUSTOMER', ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, 0, "
                                              "0, 0, 0, 0, 0)")
                                   .arg(slotCols),
                               &ok);
    QSqlQuery line = prepareSaleLine(c, &ok);
    QSqlQuery note = c.prepare(QStringLiteral("INSERT INTO crnt (id, type, invno, date, pcode, pcodec, vaton, amount, round, "
                                              "SGST_A, CGST_A, IGST_A, vaton3, vata3, avata3) VALUES (?, 4, ?, ?, ?, 202, 1000, "
                                              "1120, 0, 60, 60, 0, 1000, 60, 60)"),
                               &ok);
    QSqlQuery purc = preparePurchaseBill(c, &ok);
    int bills = 0;
    OlderYear year = kOlder;
    year.rows = n;
    year.beside = [&](int i, const QDate& d) {
        bool good = true;
        if (i % 10 == 0) {
            const int id = ++bills;
            const int p = id % 40 == 0 ? 201 : 1 + id % 200;
            const QString no = QString::number(id);
            good = c.run(bill, {id, no, d, d.addDays(-6), d, p, 10000, 600, 600, 11200, 10000, 600, 600})
                   && writeSaleLine(c, line, id, no, d, 1, 1 + id % 8, 10.0 + id % 7, QStringLiteral("T"),
                                    id % 2 ? QStringLiteral("1") : QStringLiteral("2"))
                   && writeSaleLine(c, line, id, no, d, 2, 1 + (id + 3) % 8, 2.0 + id % 3, QStringLiteral("B"),
                                    id % 2 ? QStringLiteral("2") : QStringLiteral("1"));
        }
        if (good && i % 200 == 0)
            good = c.run(note, {i / 200, QStringLiteral("CN%1").arg(i / 200), d, 1 + i % 200});
        if (good && i % 20 == 0)
            good = writePurchaseBill(c, purc, i / 20, QStringLiteral("SB/%1").arg(i), d, 1 + (i / 20) % 200);
        return good;
    };
    ok = ok && generateOlderYear(c, year);
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the older year: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return c.exec(QStringLiteral("ANALYZE"));
}

struct Statement {
    QString sql;
    QVariantList values;
};

// The report into a grid model, as the window fills it; its statements
// recorded when asked.
bool filled(Connection& c, int columns, const std::function<bool(reports::ReportTable&, QString*)>& build, qint64* rows,
            QList<Statement>* statements = nullptr)
{
    if (statements)
        c.setStatementObserver([statements](const QString& sql, const QVariantList& v) { *statements << Statement{sql, v}; });
    GridModel m;
    m.setCols(columns);
    QString error;
    bool ok = false;
    {
        reports::GridRenderer renderer(m);
        reports::ReportTable out(columns);
        renderer.follow(out);
        ok = build(out, &error);
        out.flush();
    }
    c.setStatementObserver({});
    if (!ok)
        std::fprintf(stderr, "the report failed: %s\n", qPrintable(error));
    *rows = m.rows() - m.fixedRows();
    return ok;
}

bool bare(Connection& c, const QList<Statement>& statements)
{
    bool ok = true;
    for (const Statement& s : statements)
        ok = ok && c.forEachRow(s.sql, s.values, [](const QSqlQuery& q) {
            const int fields = q.record().count();
            for (int f = 0; f < fields; ++f)
                (void)q.value(f);
            return true;
        });
    return ok;
}

bool measure(const QString& engine, Connection& c)
{
    std::printf("%-10s older sales reports %s to %s\n", qPrintable(engine), qPrintable(FormatDate(kOlder.first)),
                qPrintable(FormatDate(kOlder.last)));
    SalesRegisterFilter reg;
    reg.from = kOlder.first;
    reg.to = kOlder.last;
    reg.returnClass = ReturnClass::All;
    reg.returns = true;
    SalesRegisterExtra extra;
    const SalesSummaryFilter summary{kOlder.first, kOlder.last, 0, true};
    const PurchaseRegisterFilter purchase{kOlder.first, kOlder.last, 0, -1, ReturnClass::All};
    const QList<std::tuple<const char*, int, std::function<bool(reports::ReportTable&, QString*)>>> cases = {
        {"sales register and returns", 6, [&](reports::ReportTable& out, QString* e) { return buildSalesRegister(c, reg, out, &extra, e); }},
        {"sales summary with uplak", 8, [&](reports::ReportTable& out, QString* e) { return buildSalesSummary(c, summary, out, e); }},
        {"purchase GST register", 12, [&](reports::ReportTable& out, QString* e) { return buildPurchaseRegister(c, purchase, out, e); }},
    };
    bool ok = true;
    for (const auto& [name, columns, build] : cases) {
        QList<Statement> statements;
        qint64 rows = 0;
        ok = ok && filled(c, columns, build, &rows, &statements);
        const double sql = bestOfThree([&] { return bare(c, statements); }, &ok);
        const double grid = bestOfThree([&] { return filled(c, columns, build, &rows); }, &ok);
        if (!ok)
            return false;
        std::printf("  %-28s bare %9.1f ms   filled %9.1f ms   ratio %.2f   %lld grid rows, %lld statements\n", name, sql,
                    grid, grid / std::max(sql, 0.001), rows, qint64(statements.size()));
        std::fflush(stdout);
    }
    return true;
}

} // namespace

int measureOlderSales(int rows) { return onEveryEngine(QStringLiteral("qo_bench_older_sales_"), rows, generateOlder, measure); }

} // namespace bench
