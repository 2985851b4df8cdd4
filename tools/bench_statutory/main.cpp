// Measures the quarry registers kept by the day over the older table `royal`
// (the royalty register, the return sheet's stock book, the Missing List)
// and the plant stock statement over RoyaltyPass, each filled over a whole
// year, against the bare grouped SQL that sums the same rows by day; and the
// J-Form registers of a month against the passes they list, read bare. Best
// of three runs each, printed side by side as a ratio.
//
//   bench_statutory [N]     (default 1000000 rows in each table, generated here)
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "OlderYear.h"
#include "ReportFill.h"
#include "core/routines/Dates.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "reports/framework/ReportTable.h"
#include "statutory/registers/JFormRegister.h"
#include "statutory/registers/PlantStock.h"
#include "statutory/registers/RoyaltyRegister.h"
#include "statutory/registers/StockBook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

using namespace statutory;

namespace {

const QString kYear = QStringLiteral("2425");
const QDate kFirst(2024, 4, 1), kLast(2025, 3, 31);

// A year of the older table (OlderYear.h), and a year of passes and
// challans of three plants.
bool generate(Connection& c, int n)
{
    if (!bench::createYearTables(c))
        return false;
    TransactionGuard tr(c);
    bool ok = tr.ok();
    QSqlQuery pass = c.prepare(QStringLiteral("INSERT INTO RoyaltyPass (Id, Date, PlantMid, PassNo, PassTon, YearId, dbc, IO) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               &ok);
    bench::Draw draw{7};
    bench::OlderYear year{kYear, kFirst, kLast, n};
    year.beside = [&](int i, const QDate& d) {
        const double tons = 8 + draw.below(22000) / 1000.0;
        const bool in = draw.below(3) == 0;
        return c.run(pass, {i, d, 201 + draw.below(3), QString::number(i), tons, kYear,
                            in ? QStringLiteral("ROYL") : QStringLiteral("RCHL"), in ? QStringLiteral("I") : QStringLiteral("O")});
    };
    ok = ok && bench::generateOlderYear(c, year);
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the year: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return c.exec(QStringLiteral("ANALYZE"));
}

// The bare grouped query: the rows' tons and pass numbers summed by day.
bool bareGrouped(Connection& c, const QString& table, const QString& tons, const QString& passNo, const QString& where,
                 const QVariantList& values)
{
    const QString num = c.dialect().numCast(passNo);
    return c.forEachRow(QStringLiteral("SELECT Date, SUM(%1), COUNT(*), MIN(%2), MAX(%2) FROM %3 WHERE Date BETWEEN ? AND ? "
                                       "AND %4 GROUP BY Date ORDER BY Date")
                            .arg(tons, num, table, where),
                        QVariantList{DateToDb(kFirst), DateToDb(kLast)} + values, [](const QSqlQuery& q) {
                            (void)q.value(1);
                            return true;
                        });
}

void line(const char* what, double report, double sql, qint64 rows)
{
    std::printf("  %-28s %9.1f ms  bare SQL %9.1f ms  ratio %.2f  (%lld rows)\n", what, report, sql, report / sql, rows);
}

bool measure(const QString& label, Connection& c)
{
    bool ok = true;
    qint64 rows = 0;
    std::printf("%s, one quarry and one plant over %s to %s\n", qPrintable(label), qPrintable(FormatDate(kFirst)),
                qPrintable(FormatDate(kLast)));
    const StockRun run{kFirst, kLast, 1, Decimal::fromInt(1000)};
    // each against the grouped query of the rows it reads
    for (const auto& [what, book, rowsRead] :
         {std::tuple{"royalty register", royaltyRegisterBook(c.dialect()), "dbc IN ('PROD', 'DROY') AND Mcode = ?"},
          std::tuple{"return sheet stock book", returnSheetBook(), "Mcode = ?"}}) {
        const double sql = bench::bestOfThree([&] { return bareGrouped(c, "royal", "tqty", "rpno", rowsRead, {1}); }, &ok);
        const double reg = bench::bestOfThree([&] {
            return bench::fillReport([&](reports::ReportTable& out, QString* e) { return buildStockBook(c, book, run, out, nullptr, e); }, 7,
                        &rows);
        }, &ok);
        if (!ok)
            return false;
        line(what, reg, sql, rows);
    }
    QList<qint64> missing;
    const double sql = bench::bestOfThree([&] { return bareGrouped(c, "royal", "tqty", "rpno", "dbc = 'PROD' AND Mcode = ?", {1}); }, &ok);
    const double miss = bench::bestOfThree([&] { return missingPasses(c, 1, 1, 1000000, &missing, nullptr); }, &ok);
    line("missing list 1 to 1000000", miss, sql, missing.size());

    reports::ReportRun pr;
    pr.cn = &c;
    pr.yearCode = kYear;
    pr.from = kFirst;
    pr.to = kLast;
    pr.keys.insert(QStringLiteral("cmbPcode"), 201);
    const double psql = bench::bestOfThree([&] { return bareGrouped(c, "RoyaltyPass", "PassTon", "PassNo", "YearId = ? AND PlantMid = ?", {kYear, 201}); }, &ok);
    const double plant = bench::bestOfThree([&] { return bench::fillReport([&](reports::ReportTable& out, QString* e) { return buildPlantStock(pr, out, e); }, 12, &rows); }, &ok);
    if (!ok)
        return false;
    line("plant stock statement", plant, psql, rows);

    // The J-Form registers list every pass of the year's last month: against
    // the same passes read bare.
    pr.from = QDate(2025, 3, 1);
    for (const auto& [what, book, filter, dbc] :
         {std::tuple{"J-Form inward register", JFormBook::Inward, "cmbMcode", "ROYL"},
          std::tuple{"J-Form outward register", JFormBook::Outward, "cmbPlant", "RCHL"}}) {
        reports::ReportRun jr = pr;
        jr.keys = {{QLatin1String(filter), book == JFormBook::Outward ? 201 : 0}};
        QString where = QStringLiteral("c.PassTon > 0 AND c.dbc = ? AND c.Date BETWEEN ? AND ?");
        QVariantList values{QLatin1String(dbc), DateToDb(jr.from), DateToDb(jr.to)};
        if (book == JFormBook::Outward) {
            where += QStringLiteral(" AND c.PlantMid = ?");
            values << 201;
        }
        const double jsql = bench::bestOfThree([&] {
            return c.forEachRow(QStringLiteral("SELECT c.Id, c.Date, a.Name, b.Name, c.PassNo, c.VehicalNo, c.PassTon, c.Place "
                                               "FROM (RoyaltyPass c LEFT JOIN PartyMaster a ON a.Id = c.PartyMid) "
                                               "LEFT JOIN ItemMaster b ON b.Id = c.Imid WHERE ")
                                    + where + QStringLiteral(" ORDER BY c.Date, c.PassNo"),
                                values, [](const QSqlQuery& q) {
                                    (void)q.value(6);
                                    return true;
                                });
        }, &ok);
        const double reg = bench::bestOfThree([&] {
            return bench::fillReport([&](reports::ReportTable& out, QString* e) { return buildJForm(book, jr, out, e); }, 9, &rows);
        }, &ok);
        if (!ok)
            return false;
        line(what, reg, jsql, rows);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    return bench::onEveryEngine(QStringLiteral("qo_bench_statutory_"), n, generate, measure) == 0 ? 0 : 1;
}
