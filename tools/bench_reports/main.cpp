// Measures every built report over a month and over a whole year against
// the bare reading of the same statements: each report's statements are
// recorded as it runs, then run alone, stepped through and every field read.
// Best of a few runs each, printed side by side as a ratio, with the bytes
// the filled grid holds beside the raw size of the fields read, and the
// process's peak memory.
//
//   bench_reports [N] [--db FILE]  (default 1000000 weighings, generated here;
//                                   FILE keeps the SQLite year for the next run)
//   bench_reports --home DIR       (the year of a data folder made by datagen; its
//                                   sales reports too when it holds sales bills;
//                                   --sales: those alone)
//   bench_reports [N] --older      (only the reports over the older bills)
//
// Generated data: SQLite always; PostgreSQL as well when QO_PG_HOST
// (QO_PG_PORT, QO_PG_USER) name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "OlderSalesBench.h"
#include "OlderStockBench.h"
#include "OlderSummariesBench.h"
#include "OlderYear.h"
#include "SalesBench.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"
#include "reports/registers/RegisterReport.h"
#include "reports/statements/StatementReport.h"
#include "reports/summaries/SummaryReports.h"
#include "shell/setup/DataIni.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>

using namespace reports;

namespace {

// Written to every generated weighing's YearId and passed to every report run, so the two have to
// match for the reports to find rows.
const QString kYear = QStringLiteral("2425");
const QDate kFirst(2024, 4, 1), kLast(2025, 3, 31);
// Selects the outward rows of generate(): those with dbc RCHL, whose PlantMid is 201 to 203.
const RegisterBook kChallans{QStringLiteral("RCHL"), QStringLiteral("PlantMid"), false};

// On Linux ru_maxrss is in kilobytes, hence the division by 1024. It is a high-water mark that
// never falls, so a later call still includes the peak of everything run before it.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// The weighings of a year as datagen makes them: three in four challans,
// 200 parties, 8 materials, 50 sites, 300 trucks, one in five with no pass.
bool generate(Connection& c, int n)
{
    QString error;
    if (!schema::create(c, schema::Db::Year, &error)) {
        std::fprintf(stderr, "cannot create the tables: %s\n", qPrintable(error));
        return false;
    }
    // One transaction holds the masters and all weighings, so that a million inserts do not each
    // pay for a commit. ok runs through every step: after the first failure the loops stop and the
    // commit is not tried.
    TransactionGuard tr(c);
    bool ok = tr.ok();
    // Ids 1 to 200 are ordinary parties and 201 to 203 are plants; the draws for PartyMid and
    // PlantMid below rely on this split.
    QSqlQuery party = c.prepare(QStringLiteral("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (?, ?, ?)"), &ok);
    for (int i = 1; ok && i <= 203; ++i)
        ok = c.run(party, {i, QStringLiteral("PARTY %1 CONSTRUCTION").arg(i), i > 200 ? 1 : 0});
    QSqlQuery item = c.prepare(QStringLiteral("INSERT INTO ItemMaster (Id, Name, Unit) VALUES (?, ?, 'TON')"), &ok);
    for (int i = 1; ok && i <= 8; ++i)
        ok = c.run(item, {i, QStringLiteral("%1 MM").arg(i * 5)});
    QSqlQuery w = c.prepare(
        QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, PartyMid, PlantMid, MMid, Imid, PassNo, "
                       "NetWeight, NetWeightTon, PassTon, DifferenceTon, Place, YearId, dbc, IO, InvoiceNo) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '-')"),
        &ok);
    // daysTo leaves out the last day: 364 between the two dates, plus one, gives 365.
    const int days = int(kFirst.daysTo(kLast)) + 1;
    // The fixed seed gives the same rows on every run and on both engines, so their times can be
    // compared. Adding, removing or reordering a draw changes every row after it.
    quint32 seed = 1;
    // Unsigned overflow wraps, which the generator needs. The low bits of such a sequence repeat
    // quickly, so the lowest eight are dropped before the remainder is taken; the result lies
    // between 0 and below - 1.
    auto next = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    // Indexed by inward: outward and inward weighings count separately, each from 000001. Six is a
    // minimum width, so the serial after 999999 simply has seven digits.
    int serial[2] = {0, 0};
    for (int i = 1; ok && i <= n; ++i) {
        const bool inward = next(4) == 0;
        // Spreads the rows evenly, dates rising with Id. With n = 1000000 the first row gets
        // offset 0 and the last 999999 * 365 / 1000000 = 364, which is 31 March. The product is
        // taken in 64 bits because an int would overflow at about 5.9 million rows.
        const QDate d = kFirst.addDays(qint64(i - 1) * days / n);
        const double tons = 8 + next(22000) / 1000.0;
        const bool pass = next(5) != 0;
        // One pass in five is half a ton short: 20.5 tons weighed gives 20.0 on the pass and a
        // difference of 0.5. With no pass the whole weight is the difference.
        const double passTon = pass ? tons - (next(5) == 0 ? 0.5 : 0.0) : 0.0;
        // The braces evaluate left to right, which keeps the order of the draws fixed. An inward
        // row has MMid 1 to 10 and PlantMid 0, an outward row a plant and MMid 0. A missing pass
        // is stored as the text 0, not as null.
        ok = c.run(w, {i, QStringLiteral("%1").arg(++serial[inward], 6, 10, QLatin1Char('0')), d,
                       QStringLiteral("GJ09AB%1").arg(1000 + next(300)), 1 + next(200), inward ? 0 : 201 + next(3),
                       inward ? 1 + next(10) : 0, 1 + next(8),
                       pass ? QVariant(QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))) : QVariant(QStringLiteral("0")),
                       tons * 1000, tons, passTon, tons - passTon, QStringLiteral("SITE %1").arg(1 + next(50)), kYear,
                       inward ? QStringLiteral("ROYL") : QStringLiteral("RCHL"), inward ? QStringLiteral("I") : QStringLiteral("O")});
    }
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the year: %s\n", qPrintable(c.errorText()));
        return false;
    }
    // Run once the rows are in, so that the planner knows the table sizes; otherwise the times
    // could reflect plans chosen without statistics.
    return c.exec(QStringLiteral("ANALYZE"));
}

struct Case {
    QString name;
    ReportDescription desc;
    QHash<QString, QVariant> options;
};

QList<Case> cases()
{
    const QHash<QString, QVariant> summaries{{QStringLiteral("fraDiff"), int(QuantityOption::PassQty)},
                                             {QStringLiteral("chkPSumm"), true},
                                             {QStringLiteral("chkISumm"), true}};
    // A copy, so that the two registers differ in this flag and their definition but read the same
    // rows.
    RegisterBook dateWise = kChallans;
    dateWise.dateWise = true;
    return {
        {QStringLiteral("challan register"), registerDef(QStringLiteral("rptChlnRegDetail"), kChallans, {}, {}, {}), summaries},
        {QStringLiteral("date-wise register"), registerDef(QStringLiteral("rptRpGeneralRegister"), dateWise, {}, {}, {}),
         summaries},
        {QStringLiteral("statement"), statementDef(QStringLiteral("rptWeightBridgeStatement"), {false}), {}},
        {QStringLiteral("date x truck"), dateVehiclePurchaseDef(), {{QStringLiteral("fraShow"), 0}}},
        {QStringLiteral("date x material"), dateItemSalesDef(), {{QStringLiteral("fraDiff"), 2}}},
        {QStringLiteral("party x material"), partyItemSummaryDef(), {{QStringLiteral("fraDiff"), 0}}},
    };
}

// The book comes from the description itself, so run and report cannot disagree about it. The run
// keeps only a pointer to the connection and must not outlive it.
ReportRun runOf(Connection& c, const Case& k, const QString& yearCode, const QDate& from, const QDate& to)
{
    ReportRun r;
    r.cn = &c;
    r.yearCode = yearCode;
    r.book = k.desc.book;
    r.from = from;
    r.to = to;
    r.options = k.options;
    return r;
}

// The bound values are kept with the text because bare() has to replay exactly what the report
// asked for.
struct Statement {
    QString sql;
    QVariantList values;
};

// The statements stepped through, every field read; the bytes of the
// texts read are added to *bytes.
bool bare(Connection& c, const QList<Statement>& statements, qint64* bytes, qint64* rows)
{
    // Counted locally and assigned at the end, so repeated timed passes overwrite the caller's
    // figures instead of adding to them.
    qint64 b = 0, n = 0;
    bool ok = true;
    for (const Statement& s : statements)
        ok = ok && c.forEachRow(s.sql, s.values, [&](const QSqlQuery& q) {
            ++n;
            const int fields = q.record().count();
            // Turning each value into text forces it to be really read. Sizes are in UTF-16 units,
            // doubled to bytes afterwards: a serial of six digits counts as 12 bytes.
            for (int f = 0; f < fields; ++f)
                b += q.value(f).toString().size();
            return true;
        });
    *bytes = b * qint64(sizeof(QChar));
    *rows = n;
    return ok;
}

// The report filled into a grid model as the window fills it; the
// statements it ran are recorded when asked.
bool report(Connection& c, const Case& k, const ReportRun& run, qint64* gridRows, qint64* held,
            QList<Statement>* statements = nullptr)
{
    // Only the recording run passes a list; the timed runs leave it null and so do not pay for the
    // copying.
    if (statements)
        c.setStatementObserver([statements](const QString& sql, const QVariantList& values) { *statements << Statement{sql, values}; });
    GridModel m;
    // The columns must be set first, since the table below takes its width from m.cols().
    m.setCols(int(k.desc.columns.size()));
    QString error;
    bool ok = false;
    {
        // The renderer is attached before the build so that it follows the table from the first
        // row, and the flush comes after it so that the last rows reach the grid. The block ends
        // both objects before the grid is counted.
        GridRenderer renderer(m);
        ReportTable out(m.cols());
        renderer.follow(out);
        ok = k.desc.build(run, out, &error);
        out.flush();
    }
    // Cleared on failure too. A leftover observer would still point at the caller's list, which
    // bare() walks through while running statements on this same connection.
    c.setStatementObserver({});
    if (!ok)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(k.name), qPrintable(error));
    *gridRows = m.rows() - m.fixedRows();
    *held = qint64(m.heldBytes());
    return ok;
}

// The minimum is taken because other load on the machine can only lengthen a run. If *ok is
// already false nothing runs and 1e300 comes back, so callers must check ok before using the time.
double best(int times, const std::function<bool()>& work, bool* ok)
{
    double ms = 1e300;
    for (int i = 0; i < times && *ok; ++i) {
        QElapsedTimer t;
        t.start();
        *ok = work();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

bool measure(const QString& label, Connection& c, const QString& yearCode, const QDate& from, const QDate& to)
{
    bool ok = true;
    std::printf("%s, %s to %s\n", qPrintable(label), qPrintable(FormatDate(from)), qPrintable(FormatDate(to)));
    std::printf("  %-18s %-6s %9s %9s %10s %10s %6s %9s %9s %6s\n", "report", "range", "read", "grid", "bare ms",
                "report ms", "ratio", "raw MB", "grid MB", "ratio");
    for (const Case& k : cases()) {
        // A month (the first screen of a window), then the whole year.
        for (const QDate& end : {from.addMonths(1).addDays(-1), to}) {
            // The first range ends a month on, less a day: from 1 April that is 30 April.
            const bool year = end == to;
            const ReportRun run = runOf(c, k, yearCode, from, end);
            QList<Statement> statements;
            qint64 bytes = 0, rows = 0, gridRows = 0, held = 0;
            // This untimed run collects the statements and also warms the caches, so neither timed
            // side starts cold. If it fails, both best() calls below do nothing and the single
            // check after them catches it.
            ok = report(c, k, run, &gridRows, &held, &statements);
            const int times = year ? 2 : 3;
            const double sql = best(times, [&] { return bare(c, statements, &bytes, &rows); }, &ok);
            const double grid = best(times, [&] { return report(c, k, run, &gridRows, &held); }, &ok);
            if (!ok)
                return false;
            // Ratios are report over bare: 150 ms against 100 ms prints 1.50. The memory ratio
            // prints 0 when no text was read, avoiding a division by zero.
            std::printf("  %-18s %-6s %9lld %9lld %10.1f %10.1f %6.2f %9.1f %9.1f %6.2f   %lld statements\n",
                        qPrintable(k.name), year ? "year" : "month", rows, gridRows, sql, grid, grid / sql,
                        bytes / 1048576.0, held / 1048576.0, bytes > 0 ? double(held) / double(bytes) : 0.0,
                        qint64(statements.size()));
            // A year's measurement can take long; flushing shows each line as soon as it is ready,
            // even when the output is redirected.
            std::fflush(stdout);
        }
    }
    std::printf("  peak memory of the process %.1f MB\n", peakMb());
    return true;
}

int dataFolder(QCoreApplication& app)
{
    // The order matters: the home folder, then the server settings read from it, then the main
    // database, whose tbYear names the year to load, and last the year database.
    AppEnv::initHome(app.arguments());
    SetServerValues(PeekDataIni());
    if (!OpenMain()) {
        std::fprintf(stderr, "cannot open the main database\n");
        return 2;
    }
    // The highest YearId is measured. With no years MAX is null and toInt makes it 0.
    const int yearId = CnMain().scalar(QStringLiteral("SELECT MAX(YearId) FROM tbYear")).toInt();
    if (!LoadYearValues(yearId) || !OpenYear()) {
        std::fprintf(stderr, "cannot open the year database\n");
        return 2;
    }
    // Read after LoadYearValues, which supplies the year code and dates used below.
    const LoginState& s = ls();
    // The sales reports too, where the folder holds sales bills.
    const bool sales = CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt() > 0;
    const QString label = QStringLiteral("data folder");
    const bool salesOnly = app.arguments().contains(QStringLiteral("--sales"));
    // --sales skips the first half and a folder without bills skips the second; with both, nothing
    // is measured and the result is 0.
    const bool ok = (salesOnly || measure(label, CnYear(), s.YearCode, s.FinYearFrom, s.FinYearTo))
                    && (!sales || bench::measureSales(label, CnYear(), s.YearCode, s.FinYearFrom, s.FinYearTo));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 1000000;
    QString keep;
    bool olderOnly = false;
    // --home returns at once, leaving dataFolder() to read the remaining arguments from app. A
    // plain number sets n, which is kept at 1 or more.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0)
            return dataFolder(app);
        if (std::strcmp(argv[i], "--older") == 0)
            olderOnly = true;
        else if (std::strcmp(argv[i], "--db") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else
            n = std::max(1, atoi(argv[i]));
    }
    if (olderOnly)
        return bench::measureOlderSales(n) == 0 ? 0 : 1;
    // Declared before the connections, so they are closed by the time the folder is deleted at the
    // end of main.
    QTemporaryDir dir;
    int failures = 0;
    {
        Connection c;
        ConnectionParams p;
        p.database = keep.isEmpty() ? dir.filePath(QStringLiteral("year.db")) : keep;
        // Must be settled before open(), because opening a SQLite path creates the file and it
        // would then always seem to exist.
        const bool made = !keep.isEmpty() && QFileInfo::exists(keep);
        QElapsedTimer t;
        t.start();
        if (!c.open(p) || (!made && !generate(c, n))) {
            ++failures;
        } else {
            if (!made)
                std::printf("sqlite     %d weighings generated in %.1f s\n", n, t.elapsed() / 1000.0);
            // Each generator runs just before the measurement that needs its rows, so the
            // weighings are measured before bills are added. A kept file skips all generators and
            // relies on the rows of its first run. One bill is made per ten weighings, at least
            // one. The first failure ends the chain and counts once.
            if (!measure(QStringLiteral("sqlite"), c, kYear, kFirst, kLast)
                || (!made && !bench::generateSales(c, kYear, kFirst, kLast, std::max(1, n / 10)))
                || !bench::measureSales(QStringLiteral("sqlite"), c, kYear, kFirst, kLast)
                || (!made && !bench::generateOlderStock(c, kYear, kFirst, kLast, n))
                || !bench::measureOlderStock(QStringLiteral("sqlite"), c, kFirst, kLast))
                ++failures;
        }
    }
    // The connection lives inside the callback, so it is closed before control returns to the
    // helper that owns the scratch database.
    if (!bench::onPgScratchDatabase(QStringLiteral("qo_bench_reports_"), [&](const QString& name) {
            Connection c;
            QElapsedTimer t;
            t.start();
            if (!c.open(bench::pgServerParams(name)) || !generate(c, n))
                return false;
            std::printf("postgresql %d weighings generated in %.1f s\n", n, t.elapsed() / 1000.0);
            return measure(QStringLiteral("postgresql"), c, kYear, kFirst, kLast)
                   && bench::generateSales(c, kYear, kFirst, kLast, std::max(1, n / 10))
                   && bench::measureSales(QStringLiteral("postgresql"), c, kYear, kFirst, kLast)
                   && bench::generateOlderStock(c, kYear, kFirst, kLast, n)
                   && bench::measureOlderStock(QStringLiteral("postgresql"), c, kFirst, kLast);
        }))
        ++failures;
    // The reports over the older bills, on their own year of older rows.
    failures += bench::measureOlderSales(n);
    // The older summaries, on a year of older rows and masters of their own.
    {
        // Always a fresh file in the temporary folder, even with --db, so these tables never mix
        // with a kept year.
        Connection c;
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("older_summaries.db"));
        if (!c.open(p) || !bench::createYearTables(c) || !bench::generateOlderYear(c, {kYear, kFirst, kLast, n, 1, true, {}})
            || !c.exec(QStringLiteral("ANALYZE")) || !bench::measureOlderSummaries(QStringLiteral("sqlite"), c, kYear, kFirst, kLast))
            ++failures;
    }
    if (!bench::onPgScratchDatabase(QStringLiteral("qo_bench_older_summaries_"), [&](const QString& name) {
            Connection c;
            return c.open(bench::pgServerParams(name)) && bench::createYearTables(c)
                   && bench::generateOlderYear(c, {kYear, kFirst, kLast, n, 1, true, {}}) && c.exec(QStringLiteral("ANALYZE"))
                   && bench::measureOlderSummaries(QStringLiteral("postgresql"), c, kYear, kFirst, kLast);
        }))
        ++failures;
    // The count of failures is reduced to 0 or 1, since an exit status cannot carry every number.
    return failures == 0 ? 0 : 1;
}
