// What a long work's server session kept for the next work saves, and what
// making it new again as it is kept costs (PostgreSQL, the server QO_PG_HOST
// names). A year of N passes (RoyaltyPass, 300 a day over a year) on a
// scratch database; a work reads a month of them with their masters' names
// in a register's order, as a register's Detail does. The work runs R times
// one after another in a window's long work, each timed from its start to
// what follows it (`then`, on the window's thread):
//   kept   on the session kept from the work before (made new as it was
//          kept: reset whole, its bounds given again, marked as kept)
//   new    on a new session every time (the kept one let go before it)
// Then, on one session that has run the month, the making new alone: the
// statements it kept let go, then DISCARD ALL with the bounds and the
// driver's settings given again (Connection::resetSession), against
// DISCARD TEMP alone (what a session was given before). Medians and ranges,
// with the machine's load (/proc/loadavg) before and after.
//
//   bench_kept [--passes N] [--runs R]     (default 300000 and 30)
#include "BenchCommon.h"
#include "core/LoginState.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QDate kFirst(2024, 4, 1);

QString load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}

bool fill(Connection& cn, int passes)
{
    if (!bench::createYearTables(cn))
        return false;
    TransactionGuard tr(cn);
    return tr.ok()
           && cn.exec(QStringLiteral("INSERT INTO PartyMaster (Id, Name) SELECT g, 'PARTY ' || g "
                                     "FROM generate_series(1, 200) g"))
           && cn.exec(QStringLiteral("INSERT INTO ItemMaster (Id, Name) SELECT g, 'ITEM ' || g "
                                     "FROM generate_series(1, 12) g"))
           && cn.exec(QStringLiteral(
                          "INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, PartyMid, Imid, PassNo, NetWeight, "
                          "NetWeightTon, PassTon, DifferenceTon, YearId, dbc) "
                          "SELECT g, g::text, ?::date + (g % 365), 'GJ01AB' || (g % 5000), 1 + g % 200, 1 + g % 12, "
                          "g::text, 20000 + g % 9000, 20 + (g % 9000) / 1000.0, 20, (g % 9000) / 1000.0, '2425', "
                          "'RCHL' FROM generate_series(1, ?) g"),
                      {kFirst, passes})
           && tr.commit() && cn.exec(QStringLiteral("ANALYZE"));
}

// A month's register, as a Detail reads it.
bool readMonth(Connection& cn, int month, qint64* rows)
{
    const QDate from = kFirst.addMonths(month % 12);
    *rows = 0;
    return cn.forEachRow(
        QStringLiteral("SELECT r.Date, r.srno, r.PassNo, r.VehicalNo, p.Name, i.Name, r.NetWeightTon, r.PassTon, "
                       "r.DifferenceTon FROM RoyaltyPass r LEFT JOIN PartyMaster p ON p.Id = r.PartyMid "
                       "LEFT JOIN ItemMaster i ON i.Id = r.Imid WHERE r.dbc = ? AND r.Date BETWEEN ? AND ? "
                       "ORDER BY r.Date, r.srno"),
        {QStringLiteral("RCHL"), from, from.addMonths(1).addDays(-1)}, [rows](const QSqlQuery&) {
            ++*rows;
            return true;
        });
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? Spread{} : Spread{v[v.size() / 2], v.front(), v.back()};
}

// R works one after another, each a month's read; `fresh`: a new session for
// each. The milliseconds of each from its start to its `then`.
std::optional<std::vector<double>> works(int runs, bool fresh)
{
    QWidget window;
    work::LongWork lw(&window);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (fresh)
            work::LongWork::letKeptSessionsGo();
        auto rows = std::make_shared<qint64>(0);
        auto ok = std::make_shared<bool>(false);
        std::optional<work::LongWork::Outcome> outcome;
        QElapsedTimer t;
        t.start();
        lw.start([rows, ok, i](work::Progress&) { *ok = readMonth(CnYear(), i, rows.get()); },
                 [&](work::LongWork::Outcome o) { outcome = o; });
        while (!outcome)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (*outcome != work::LongWork::Outcome::Done || !*ok || *rows == 0) {
            std::fprintf(stderr, "the work failed: %s\n", qPrintable(lw.error().desc));
            return std::nullopt;
        }
    }
    work::LongWork::letKeptSessionsGo();
    return ms;
}

// The making new of one session, R times: `whole` as the sessions are made
// new now, else DISCARD TEMP alone. Each time after a month's read, whose
// statements the session keeps.
std::optional<std::vector<double>> makingNew(const ConnectionParams& p, int runs, bool whole)
{
    Connection cn;
    if (!cn.open(p))
        return std::nullopt;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        qint64 rows = 0;
        if (!readMonth(cn, i, &rows))
            return std::nullopt;
        QElapsedTimer t;
        t.start();
        bool ok = true;
        if (whole) {
            cn.letKeptStatementsGo();
            ok = cn.resetSession();
        } else {
            ok = cn.exec(QStringLiteral("DISCARD TEMP"));
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!ok) {
            std::fprintf(stderr, "the reset failed: %s\n", qPrintable(cn.errorText()));
            return std::nullopt;
        }
    }
    return ms;
}

void print(const char* what, const std::vector<double>& ms)
{
    const Spread s = spread(ms);
    std::printf("  %-44s median %7.2f ms  (%.2f to %.2f)\n", what, s.median, s.low, s.high);
}

} // namespace

int main(int argc, char** argv)
{
    bench::quietWindowNotes();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("passes"), QStringLiteral("Passes of the year (300000)."), QStringLiteral("N"),
                      QStringLiteral("300000")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Works of each kind (30)."), QStringLiteral("R"),
                      QStringLiteral("30")});
    parser.process(app);
    // A data folder of the run's own (the station's settings: the defaults).
    QTemporaryDir home;
    AppEnv::setHome(home.path());
    const int passes = std::max(1000, parser.value(QStringLiteral("passes")).toInt());
    const int runs = std::max(3, parser.value(QStringLiteral("runs")).toInt());
    if (!bench::pgServerNamed()) {
        std::fprintf(stderr, "bench_kept: no PostgreSQL server named (QO_PG_HOST)\n");
        return 2;
    }
    const bool ok = bench::onPgScratchDatabase(QStringLiteral("qo_bench_kept_"), [&](const QString& name) {
        const ConnectionParams p = bench::pgServerParams(name);
        auto cn = std::make_shared<Connection>();
        QElapsedTimer t;
        t.start();
        if (!cn->open(p) || !fill(*cn, passes)) {
            std::fprintf(stderr, "bench_kept: cannot fill the year: %s\n", qPrintable(cn->errorText()));
            return false;
        }
        std::printf("%d passes made in %.1f s; load %s\n", passes, t.elapsed() / 1000.0, qPrintable(load()));
        ls().CnMain = ls().CnYear = cn;
        const auto kept = works(runs, false);
        const auto fresh = works(runs, true);
        // On a thread of its own, as a work's connection runs its calls.
        const auto onAThread = [&](bool whole) {
            std::optional<std::vector<double>> ms;
            QThread* thread = QThread::create([&] { ms = makingNew(p, runs, whole); });
            thread->start();
            thread->wait();
            delete thread;
            return ms;
        };
        const auto whole = onAThread(true);
        const auto temp = onAThread(false);
        ls().CnMain.reset();
        ls().CnYear.reset();
        if (!kept || !fresh || !whole || !temp)
            return false;
        std::printf("a month's read in a long work, %d of each (start to what follows it):\n", runs);
        print("on the session kept from the work before", *kept);
        print("on a new session", *fresh);
        std::printf("making a session new as it is kept:\n");
        print("its statements let go, then resetSession", *whole);
        print("DISCARD TEMP alone", *temp);
        std::printf("load after: %s\n", qPrintable(load()));
        return true;
    });
    return ok ? 0 : 1;
}
