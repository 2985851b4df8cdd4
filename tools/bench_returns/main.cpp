// Measures the monthly returns and the quarry registers over a year of the
// older royal table against the bare grouped SQL over the same rows: Form
// F-2 of a plant, Form J of a quarry and Form H of all mines for the last
// month of the year (their opening stock reads every earlier row; the bare
// SQL groups the same rows by document code with the pass numbers' value),
// the Form G2 and inward registers of a quarry for that month (the rows
// read, and grouped by vehicle). Best of three runs each, with the ratio.
//
//   bench_returns [N]   (default 1000000 rows of royal, generated here by the
//                        benchmarks' shared generator)
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "OlderYear.h"
#include "core/routines/Dates.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"
#include "reports/framework/ReportTable.h"
#include "statutory/forms/ReturnFigures.h"
#include "statutory/quarrybooks/QuarryBooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace statutory;

namespace {

const QDate kFirst(2024, 4, 1), kLast(2025, 3, 31);
const Period kMarch{QDate(2025, 3, 1), kLast};
const int kPlant = 201; // the plant whose Form F-2 is measured

// The shared year of older rows (OlderYear.h) with the returns' columns;
// the parties (the plants 201 to 203 with an opening stock), the trucks of
// the inward register's owners, and quarry 1 joined by quarry 2 as Form J
// reads them.
bool generate(Connection& c, int n)
{
    if (!bench::createYearTables(c))
        return false;
    TransactionGuard tr(c);
    bool ok = tr.ok();
    QSqlQuery party = c.prepare(QStringLiteral("INSERT INTO pmast (pcode, pname, Plant, Opstk) VALUES (?, ?, ?, 500)"), &ok);
    for (int i = 1; ok && i <= 203; ++i)
        ok = c.run(party, {i, QStringLiteral("PARTY %1").arg(i), i > 200 ? 1 : 0});
    QSqlQuery truck = c.prepare(QStringLiteral("INSERT INTO tmastinw (trno, pcode) VALUES (?, ?)"), &ok);
    for (int i = 0; ok && i < 300; ++i)
        ok = c.run(truck, {QStringLiteral("GJ09AB%1").arg(1000 + i), 1 + i % 200});
    bench::OlderYear year{QStringLiteral("2425"), kFirst, kLast, n};
    year.returns = true;
    ok = ok && bench::generateOlderYear(c, year) && c.exec(QStringLiteral("UPDATE mmast SET Mcode1 = 2 WHERE mcode = 1"));
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the year: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return c.exec(QStringLiteral("ANALYZE"));
}

double best(const std::function<bool()>& work, bool* ok)
{
    double ms = 1e300;
    for (int i = 0; i < 3 && *ok; ++i) {
        QElapsedTimer t;
        t.start();
        *ok = work();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

// The bare SQL: the query stepped through and every field read.
bool bare(Connection& c, const QString& sql, const QVariantList& values)
{
    return c.forEachRow(sql, values, [](const QSqlQuery& q) {
        for (int f = 0; f < q.record().count(); ++f)
            (void)q.value(f).toString();
        return true;
    });
}

bool registerRows(Connection& c, const reports::ReportDescription& d, const QString& mine)
{
    GridModel m;
    m.setCols(int(d.columns.size()));
    reports::ReportRun run;
    run.cn = &c;
    run.from = kMarch.from;
    run.to = kMarch.to;
    run.texts.insert(QStringLiteral("cmbMcode"), mine);
    QString error;
    reports::ReportTable out(int(d.columns.size()));
    reports::GridRenderer grid(m);
    grid.follow(out);
    const bool ok = d.build(run, out, &error);
    out.flush();
    return ok;
}

bool measure(const QString& label, Connection& c)
{
    bool ok = true;
    const QVariant from = DateToDb(kMarch.from), to = DateToDb(kMarch.to);
    const auto line = [&](const char* what, double mine, double sql) {
        std::printf("%-10s %-34s %9.1f ms   bare grouped SQL %9.1f ms   ratio %.2f\n", qPrintable(label), what, mine,
                    sql, mine / sql);
    };
    // The pass numbers' values are part of the work: the bare SQL reads them too.
    const QString pn = c.dialect().numCast(QStringLiteral("rpno"));
    const auto plant = older::party(c, kPlant);
    const auto quarry = older::mine(c, 1);
    if (!plant || !quarry)
        return false;
    F2Figures f2;
    FormJFigures j;
    FormHFigures h;
    line("Form F-2 (opening and March)", best([&] { return loadF2(c, *plant, kMarch, &f2, nullptr); }, &ok),
         best([&] {
             return bare(c, QStringLiteral("SELECT dbc, ChlnType, COUNT(*), SUM(CASE WHEN %1 <> 0 THEN tqty END) FROM "
                                           "royal WHERE PartyCode = ? AND Date <= ? GROUP BY dbc, ChlnType")
                                .arg(pn),
                         {kPlant, to});
         }, &ok));
    line("Form J (opening and March)", best([&] { return loadFormJ(c, *quarry, kMarch, &j, nullptr); }, &ok),
         best([&] {
             return bare(c, QStringLiteral("SELECT dbc, COUNT(*), SUM(CASE WHEN %1 > 0 THEN tqty END) FROM royal "
                                           "WHERE Mcode = ? AND Date <= ? GROUP BY dbc")
                                .arg(pn),
                         {1, to});
         }, &ok));
    line("Form H (opening and March)", best([&] { return loadFormH(c, kMarch, &h, nullptr); }, &ok),
         best([&] {
             return bare(c, QStringLiteral("SELECT Mcode, dbc, COUNT(*), SUM(tqty) FROM royal WHERE Date <= ? "
                                           "GROUP BY Mcode, dbc"),
                         {to});
         }, &ok));
    const auto g2 = formG2Description(false);
    line("Form G2 register (March)", best([&] { return registerRows(c, g2, QStringLiteral("QUARRY 1")); }, &ok),
         best([&] {
             return bare(c, QStringLiteral("SELECT Id, Date, FromPass, toPass, Part1Qty, Fara, tqty FROM royal WHERE "
                                           "dbc = 'PROD' AND Mcode = ? AND Date BETWEEN ? AND ? ORDER BY Date, Id"),
                         {1, from, to});
         }, &ok));
    const auto avak = avakDescription();
    QList<AvakSummaryLine> lines;
    line("inward register and summary", best([&] {
             return registerRows(c, avak, QStringLiteral("QUARRY 1")) &&
                    avakSummary(c, {kMarch.from, kMarch.to, QStringLiteral("QUARRY 1"), {}, false, Decimal(10)}, &lines,
                                nullptr);
         }, &ok),
         best([&] {
             // The register's rows with their names, then the vehicles grouped.
             return bare(c, QStringLiteral("SELECT c.Id, c.Date, c.rpno, c.TrNo, a.pname, c.tqty, m.mname FROM royal c "
                                           "LEFT JOIN pmast a ON a.pcode = c.Pcode LEFT JOIN mmast m ON m.mcode = "
                                           "c.Mcode WHERE c.dbc = 'PROD' AND c.Mcode = ? AND c.Date BETWEEN ? AND ? "
                                           "ORDER BY c.Date, c.Id"),
                         {1, from, to}) &&
                    bare(c, QStringLiteral("SELECT TrNo, COUNT(*), SUM(tqty) FROM royal WHERE dbc = 'PROD' AND Mcode = ? "
                                           "AND Date BETWEEN ? AND ? GROUP BY TrNo"),
                         {1, from, to});
         }, &ok));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    int failures = 0;
    {
        Connection c;
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("year.db"));
        if (!c.open(p) || !generate(c, n) || !measure(QStringLiteral("sqlite"), c))
            ++failures;
    }
    if (!bench::onPgScratchDatabase(QStringLiteral("qo_bench_returns_"), [&](const QString& name) {
            Connection c;
            return c.open(bench::pgServerParams(name)) && generate(c, n) && measure(QStringLiteral("postgresql"), c);
        }))
        ++failures;
    return failures == 0 ? 0 : 1;
}
