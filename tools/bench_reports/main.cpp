// Measures the challan register (rptChlnRegDetail, with both summaries)
// filled over a whole year against the bare SQL reading the same rows: the
// register's data query, with the same conditions and order, stepped through
// and every field read. Best of three runs each, printed side by side as a
// ratio, at a tenth of the weighings and at all of them (growth with size),
// with the process's peak memory beside the raw size of the rows read.
//
//   bench_reports [N]            (default 1000000 weighings, generated here)
//   bench_reports --home DIR     (the year of a data folder made by datagen)
//
// Generated data: SQLite always; PostgreSQL as well when QO_PG_HOST
// (QO_PG_PORT, QO_PG_USER) name a server, as ./test.sh sets them.
#include "AppEnv.h"
#include "BenchCommon.h"
#include "Connection.h"
#include "DataIni.h"
#include "LoginState.h"
#include "grid/GridModel.h"
#include "registers/RegisterReport.h"
#include "framework/ReportRender.h"
#include "routines/Dates.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>

using namespace reports;

namespace {

const QString kYear = QStringLiteral("2425");
const QDate kFirst(2024, 4, 1), kLast(2025, 3, 31);
const RegisterBook kChallans{QStringLiteral("RCHL"), QStringLiteral("PlantMid"), false};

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
    if (!bench::createYearTables(c))
        return false;
    TransactionGuard tr(c);
    bool ok = tr.ok();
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
    const int days = int(kFirst.daysTo(kLast)) + 1;
    quint32 seed = 1;
    auto next = [&seed](quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    int serial[2] = {0, 0};
    for (int i = 1; ok && i <= n; ++i) {
        const bool inward = next(4) == 0;
        const QDate d = kFirst.addDays(qint64(i - 1) * days / n);
        const double tons = 8 + next(22000) / 1000.0;
        const bool pass = next(5) != 0;
        const double passTon = pass ? tons - (next(5) == 0 ? 0.5 : 0.0) : 0.0;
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
    return c.exec(QStringLiteral("ANALYZE"));
}

ReportRun yearRun(Connection& c, const QString& yearCode, const QDate& from, const QDate& to)
{
    ReportRun r;
    r.cn = &c;
    r.yearCode = yearCode;
    r.book = kChallans.dbc;
    r.from = from;
    r.to = to;
    r.options.insert(QStringLiteral("fraDiff"), int(QuantityOption::PassQty));
    r.options.insert(QStringLiteral("chkPSumm"), true);
    r.options.insert(QStringLiteral("chkISumm"), true);
    return r;
}

// The register's data query streamed, every field read; the bytes
// of the texts read are added to *bytes.
bool bare(Connection& c, const ReportRun& run, qint64* bytes, qint64* rows)
{
    const Dialect& d = c.dialect();
    qint64 b = 0, n = 0;
    const bool ok = c.forEachRow(
        QStringLiteral("SELECT r.Id, r.srno, r.Date, r.Place, i.Unit, p.Name AS Pname, i.Name AS Iname, r.PassNo, "
                       "r.VehicalNo, r.NetWeightTon, r.PassTon, r.DifferenceTon "
                       "FROM (RoyaltyPass r LEFT JOIN ItemMaster i ON i.Id = r.Imid) "
                       "LEFT JOIN PartyMaster p ON p.Id = r.PartyMid WHERE r.YearId = ? AND r.dbc = ? AND r.Date "
                       "BETWEEN ? AND ? AND ")
            + d.numCast(QStringLiteral("r.PassNo")) + QStringLiteral(" > 0 ORDER BY r.Date, r.PassNo") + d.nullsFirst(),
        {run.yearCode, run.book, DateToDb(run.from), DateToDb(run.to)}, [&](const QSqlQuery& q) {
            ++n;
            for (int f = 0; f < 12; ++f)
                b += q.value(f).toString().size();
            return true;
        });
    *bytes = b * qint64(sizeof(QChar));
    *rows = n;
    return ok;
}

bool report(const ReportRun& run, qint64* gridRows)
{
    GridModel m;
    m.setCols(int(registerColumns().size()));
    QString error;
    bool ok = false;
    {
        GridRenderer renderer(m);
        ReportTable out(m.cols());
        renderer.follow(out);
        ok = buildRegister(kChallans, run, out, &error);
        out.flush();
    }
    if (!ok)
        std::fprintf(stderr, "the register failed: %s\n", qPrintable(error));
    *gridRows = m.rows() - m.fixedRows();
    return ok;
}

bool measure(const QString& label, Connection& c, const QString& yearCode, const QDate& from, const QDate& to)
{
    bool ok = true;
    qint64 bytes = 0, rows = 0, gridRows = 0;
    // A tenth of the period first (a tenth of the weighings, spread evenly
    // over the year), then the whole year: the time grows with the rows.
    const qint64 span = from.daysTo(to);
    for (const QDate& end : {from.addDays(span / 10), to}) {
        const ReportRun run = yearRun(c, yearCode, from, end);
        const double sql = bench::bestOfThree([&] { return bare(c, run, &bytes, &rows); }, &ok);
        const double grid = bench::bestOfThree([&] { return report(run, &gridRows); }, &ok);
        if (!ok)
            return false;
        std::printf("%-10s %s to %s: %9lld rows read, %9lld grid rows\n", qPrintable(label), qPrintable(FormatDate(from)),
                    qPrintable(FormatDate(end)), rows, gridRows);
        std::printf("  bare SQL reading the rows %10.1f ms\n", sql);
        std::printf("  register filled            %10.1f ms   ratio %.2f\n", grid, grid / sql);
    }
    std::printf("  raw size of the rows read  %10.1f MB   peak memory of the process %.1f MB\n", bytes / 1048576.0,
                peakMb());
    return true;
}

int dataFolder(QCoreApplication& app)
{
    AppEnv::initHome(app.arguments());
    SetServerValues(PeekDataIni());
    if (!OpenMain()) {
        std::fprintf(stderr, "cannot open the main database\n");
        return 2;
    }
    const int yearId = CnMain().scalar(QStringLiteral("SELECT MAX(YearId) FROM tbYear")).toInt();
    if (!LoadYearValues(yearId) || !OpenYear()) {
        std::fprintf(stderr, "cannot open the year database\n");
        return 2;
    }
    const LoginState& s = ls();
    return measure(QStringLiteral("data folder"), CnYear(), s.YearCode, s.FinYearFrom, s.FinYearTo) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--home") == 0)
            return dataFolder(app);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    int failures = 0;
    {
        Connection c;
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("year.db"));
        QElapsedTimer t;
        t.start();
        if (!c.open(p) || !generate(c, n)) {
            ++failures;
        } else {
            std::printf("sqlite     %d weighings generated in %.1f s\n", n, t.elapsed() / 1000.0);
            if (!measure(QStringLiteral("sqlite"), c, kYear, kFirst, kLast))
                ++failures;
        }
    }
    if (!bench::onPgScratchDatabase(QStringLiteral("qo_bench_reports_"), [&](const QString& name) {
            Connection c;
            QElapsedTimer t;
            t.start();
            if (!c.open(bench::pgServerParams(name)) || !generate(c, n))
                return false;
            std::printf("postgresql %d weighings generated in %.1f s\n", n, t.elapsed() / 1000.0);
            return measure(QStringLiteral("postgresql"), c, kYear, kFirst, kLast);
        }))
        ++failures;
    return failures == 0 ? 0 : 1;
}
