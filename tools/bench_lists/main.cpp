// The challan window's record list (every challan of the year, newest
// serial first) opened as its View button opens it, on a year of each size
// made by the data generator (serials past 999999 at a million), on each
// engine, beside the bare read of its query (stepped through, every field
// read). Printed for each year:
//   first ms     - from the window's show to its first rows shown;
//   fill ms      - to its last row, and its ratio to the bare read;
//   cpu ratio    - the processor time the fill took (every thread of the
//                  program, the read's and the window's) over that of the
//                  bare read: what the fill costs whatever the machine's
//                  load, where the times depend on the processors free;
//   peak / raw   - the process's peak memory over what it held before,
//                  against the raw size of the rows read (their texts as
//                  UTF-8), and the ratio;
//   longest wait - the longest the window's event loop waited meanwhile (a
//                  20 ms timer of its thread: near 20 ms, it never stopped
//                  answering);
//   sort ms      - the whole list read, the party column chosen in
//                  "Index/Search by": until its rows are sorted by it;
//   sort wait    - the longest the window's event loop waited meanwhile;
// and the same list read whole on the window's thread before it shows (as
// it was read before it filled in batches) and sorted there (as it was
// sorted before its sort left the window's thread), for comparison. Times
// are the best of the runs, memory and waits the worst. The goals, at a
// million weighings and more (a smaller year's list is shown beside them):
// first rows within 0.3 s, the fill within 1.3 times the bare read, memory
// within twice the rows, no wait of 0.2 s or more while it reads or sorts
// (exit 1 when one is missed).
//
//   bench_lists [--sizes 100000,1000000] [--engines sqlite,postgresql] [--runs 3] [--keep DIR [--reuse]]
//               [--loaded N] [--server-wait S]
//
// --loaded N measures on a loaded machine: the program and the server (when
// it runs on this machine) held to two processors that N busy processes
// keep busy as well; the goals are then only that every row is listed (a
// read cut as if the server were dead fails the run), the times are shown.
// --server-wait sets the station's server wait (Server/ConnectTimeout) the
// lists read with (their watch looks at the server after half of it).
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server. --keep keeps the data folders (and their server databases)
// in DIR; --reuse measures the years a run with --keep left there.
#include "BenchCommon.h"
#include "BenchFolder.h"
#include "BusyCores.h"
#include "Watch.h"
#include "WindowBench.h"
#include "core/LoginState.h"
#include "core/entry/RecordList.h"
#include "masters/lists/ListWindows.h"
#include "masters/lists/frmView.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "weighbridge/challan/ChallanLookups.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// The processor time of every thread of the program so far (ms).
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Run {
    double firstMs = 1e300, fillMs = 1e300, cpuMs = 1e300, peakMb = 0, waitMs = 0;
    double sortMs = 1e300, sortWaitMs = 0;
    int rows = 0;
};

// The column the sort is measured by: the party's name (texts compared
// letter by letter, case ignored).
int partyColumn(const Grid* g)
{
    for (int c = 1; c < g->cols(); ++c)
        if (g->textMatrix(0, c).compare(QLatin1String("Party_Name"), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

RecordListRequest challanListRequest()
{
    RecordListRequest r;
    r.Qry = challan::challanList(CnYear().dialect(), challan::MasterJoin::server(), ls().YearCode);
    r.Cn = &CnYear();
    r.ReturnField = QStringLiteral("ID");
    return r;
}

// The list window opened on the year's challans and left to read them all.
bool openList(Run* best)
{
    const bench::PeakMemory peak;
    bench::LoopWatch watch;
    watch.start();
    QElapsedTimer t;
    t.start();
    const double cpu = cpuMs();
    double first = -1;
    {
        frmView w;
        w.setRecordList(challanListRequest());
        w.show();
        Grid* g = w.grid();
        while (w.reading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (first < 0 && g->rows() > g->fixedRows())
                first = t.nsecsElapsed() / 1e6;
        }
        if (first < 0)
            first = t.nsecsElapsed() / 1e6;
        watch.stop();
        best->rows = g->rows() - g->fixedRows();
        best->fillMs = std::min(best->fillMs, t.nsecsElapsed() / 1e6);
        best->cpuMs = std::min(best->cpuMs, cpuMs() - cpu);
        best->peakMb = std::max(best->peakMb, peak.grownMb());
        // The party column chosen, as the search-by list chooses it.
        auto* by = w.findChild<QComboBox*>(QStringLiteral("cmbSearchBy"));
        const int party = by ? by->findData(partyColumn(g)) : -1;
        if (party < 0)
            return false;
        bench::LoopWatch sortWatch;
        sortWatch.start();
        by->setCurrentIndex(party);
        while (w.sorting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sortWatch.stop();
        best->sortMs = std::min(best->sortMs, sortWatch.ms());
        best->sortWaitMs = std::max(best->sortWaitMs, sortWatch.longestWaitMs());
    }
    best->firstMs = std::min(best->firstMs, first);
    best->waitMs = std::max(best->waitMs, watch.longestWaitMs());
    return best->rows > 0;
}

// The list read whole on the window's thread before anything shows.
bool readWhole(Run* best)
{
    const bench::PeakMemory peak;
    bench::LoopWatch watch;
    watch.start();
    QElapsedTimer t;
    t.start();
    const double cpu = cpuMs();
    const RecordListRequest r = challanListRequest();
    Grid g;
    bool ok = false;
    QSqlQuery q = CnYear().query(r.Qry.sql, r.Qry.values, &ok);
    ok = ok && g.fill(q);
    g.autoSize();
    const double ms = t.nsecsElapsed() / 1e6;
    watch.stop();
    best->rows = g.rows() - g.fixedRows();
    best->fillMs = std::min(best->fillMs, ms);
    best->cpuMs = std::min(best->cpuMs, cpuMs() - cpu);
    best->firstMs = std::min(best->firstMs, ms);
    best->peakMb = std::max(best->peakMb, peak.grownMb());
    best->waitMs = std::max(best->waitMs, watch.longestWaitMs());
    bench::LoopWatch sortWatch;
    sortWatch.start();
    g.gridModel()->sortBy(partyColumn(&g), Qt::AscendingOrder, GridModel::SortMode::Generic);
    sortWatch.stop();
    best->sortMs = std::min(best->sortMs, sortWatch.ms());
    best->sortWaitMs = std::max(best->sortWaitMs, sortWatch.longestWaitMs());
    return ok;
}

// One year: in each run the bare read, the list as it reads now and as it
// read before, one after the other. False when something failed or a goal
// was missed.
bool measure(const QString& engine, int size, int runs, bool loaded)
{
    const RecordListRequest r = challanListRequest();
    bench::BareReading bare;
    bare.ms = 1e300;
    double bareCpu = 1e300;
    Run now, before;
    for (int i = 0; i < runs; ++i) {
        bench::BareReading once;
        const double cpu = cpuMs();
        const bool read = bench::readBare(CnYear(), {{r.Qry.sql, r.Qry.values}}, 1, &once);
        bareCpu = std::min(bareCpu, cpuMs() - cpu);
        if (!read) {
            std::fprintf(stderr, "%s: the bare read failed: %s\n", qPrintable(engine),
                         qPrintable(CnYear().errorText()));
            return false;
        }
        if (once.ms < bare.ms)
            bare = once;
        if (!openList(&now) || !readWhole(&before)) {
            std::fprintf(stderr, "%s: the list could not be read\n", qPrintable(engine));
            return false;
        }
    }
    if (!bench::rawSize(CnYear(), {{r.Qry.sql, r.Qry.values}}, &bare)) {
        std::fprintf(stderr, "%s: the bare read failed: %s\n", qPrintable(engine), qPrintable(CnYear().errorText()));
        return false;
    }
    const double rawMb = bare.rawBytes / 1048576.0;
    const auto line = [&](const char* how, const Run& x) {
        std::printf("  %-10s %9d %8lld %9.0f %9.1f %9.0f %6.2f %6.2f %8.1f %8.1f %6.2f %9.0f %9.0f %9.0f   %s\n",
                    qPrintable(engine), size, bare.rows, bare.ms, x.firstMs, x.fillMs, x.fillMs / bare.ms,
                    x.cpuMs / bareCpu, x.peakMb, rawMb, x.peakMb / rawMb, x.waitMs, x.sortMs, x.sortWaitMs, how);
    };
    line("in batches", now);
    line("whole, before", before);
    std::fflush(stdout);
    QStringList missed;
    if (now.rows != bare.rows || before.rows != bare.rows)
        missed << QStringLiteral("rows listed %1, read %2").arg(now.rows).arg(bare.rows);
    if (size >= 1000000 && !loaded) {
        if (now.firstMs > 300)
            missed << QStringLiteral("first rows after %1 ms").arg(now.firstMs, 0, 'f', 0);
        if (now.fillMs > 1.3 * bare.ms)
            missed << QStringLiteral("fill %1 times the bare read").arg(now.fillMs / bare.ms, 0, 'f', 2);
        if (now.peakMb > 2 * rawMb)
            missed << QStringLiteral("memory %1 times the rows").arg(now.peakMb / rawMb, 0, 'f', 2);
        if (now.waitMs >= 200)
            missed << QStringLiteral("a wait of %1 ms").arg(now.waitMs, 0, 'f', 0);
        if (now.sortWaitMs >= 200)
            missed << QStringLiteral("a wait of %1 ms while it sorts").arg(now.sortWaitMs, 0, 'f', 0);
    }
    for (const QString& m : missed)
        std::printf("  goal missed (%s, %d): %s\n", qPrintable(engine), size, qPrintable(m));
    return missed.isEmpty();
}

void describeOptions(QCommandLineParser& p)
{
    p.addHelpOption();
    p.addOption({QStringLiteral("sizes"), QStringLiteral("Weighings of each year (default 100000,1000000)."),
                 QStringLiteral("LIST"), QStringLiteral("100000,1000000")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each list (default 3)."), QStringLiteral("N"),
                 QStringLiteral("3")});
    p.addOption({QStringLiteral("loaded"),
                 QStringLiteral("N busy processes beside the program and the server, held to two processors."),
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("server-wait"), QStringLiteral("The station's server wait in seconds (5)."),
                 QStringLiteral("S")});
    bench::addYearOptions(p);
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWindowProcess();
    QApplication app(argc, argv);
    QCommandLineParser p;
    describeOptions(p);
    p.process(app);

    registerListWindows();
    Ui::ScriptedUi ui; // a message the list would show is answered, never shown
    QTemporaryDir temp;
    const bool keep = p.isSet(QStringLiteral("keep"));
    const QString base = keep ? p.value(QStringLiteral("keep")) : temp.path();
    QDir().mkpath(base);
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());
    QStringList pgDatabases;
    bool ok = true;
    const bool loaded = p.isSet(QStringLiteral("loaded"));
    std::unique_ptr<bench::BusyCores> busy;
    if (loaded) {
        busy = std::make_unique<bench::BusyCores>(std::max(0, p.value(QStringLiteral("loaded")).toInt()));
        if (!busy->ok()) {
            std::fprintf(stderr, "bench_lists: the two busy processors could not be had\n");
            return 2;
        }
        std::printf("loaded: the program on processors %s with %s busy processes\n", qPrintable(busy->cores()),
                    qPrintable(p.value(QStringLiteral("loaded"))));
    }
    std::printf("  %-10s %9s %8s %9s %9s %9s %6s %6s %8s %8s %6s %9s %9s %9s\n", "engine", "weighings", "rows",
                "bare ms", "first ms", "fill ms", "ratio", "cpu", "peak MB", "raw MB", "ratio", "wait ms", "sort ms",
                "sort wait");
    for (const QString& engine : p.value(QStringLiteral("engines")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool pg = engine == QLatin1String("postgresql");
        if ((!pg && engine != QLatin1String("sqlite")) || (pg && !bench::pgServerNamed()))
            continue;
        for (const QString& sizeText : p.value(QStringLiteral("sizes")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int size = std::max(1000, sizeText.toInt());
            const QString home = QDir(base).filePath(QStringLiteral("%1-%2").arg(engine).arg(size));
            // The company's database name holds 20 characters at most.
            const QString db =
                keep ? QStringLiteral("qobl%1").arg(size)
                     : QStringLiteral("qobl%1_%2").arg(QCoreApplication::applicationPid()).arg(size / 1000);
            const bool reuse =
                keep && p.isSet(QStringLiteral("reuse")) && QDir(home).exists(QStringLiteral("Server.ini"));
            if (pg && !reuse) {
                bench::dropPgDatabases({db});
                if (!keep)
                    pgDatabases << db;
            }
            QString error;
            if ((!reuse && !bench::makeDataFolder(engine, home, size, size >= 1000000 ? 400000 : 0, db))
                || !bench::loginToFolder(home, &error)) {
                std::fprintf(stderr, "%s: the year of %d could not be made: %s\n", qPrintable(engine), size,
                             qPrintable(error));
                ok = false;
                continue;
            }
            if (p.isSet(QStringLiteral("server-wait")))
                AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"),
                                             p.value(QStringLiteral("server-wait")).toInt());
            if (busy && pg)
                std::printf("  (the server %s on the same processors)\n",
                            busy->holdServer(CnYear()) ? "held" : "could not be held");
            ok = measure(engine, size, runs, loaded) && ok;
            if (!ui.messages().isEmpty())
                std::printf("  said: %s\n", qPrintable(ui.messages().join(QStringLiteral(" | "))));
            ui.clear();
            resetLoginState();
            if (!keep)
                QDir(home).removeRecursively();
        }
    }
    bench::dropPgDatabases(pgDatabases);
    return ok ? 0 : 1;
}
