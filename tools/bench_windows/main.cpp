// Opens every window that reads a year (the report windows, and the areas
// listed in Areas.cpp) on a generated year, as the menu opens it, and
// prints per window: the open time, Detail for a month and for the year,
// each beside the bare SQL of the same work (the window's own statements
// read alone) and beside the plain SQL of its figures written apart from
// the window (every report window has one; the window's totals are checked
// against it for the month and for the year, and a window whose totals
// differ fails the run), the memory a year's Detail took and the bytes its
// grid holds, beside the raw size of the fields it read, and the machine's
// load as the window began and ended. Each ratio stands after the times it
// divides (Detail by the bare SQL, by the plain SQL); the cpu column is the
// year's Detail over its bare SQL in the processor time of every thread of
// the program (the work done, whatever the load and the threads). The
// targets: every window open within a second, a month's Detail within half
// a second, a year's within 1.2 times the plain SQL of its figures; each
// engine's run ends with the windows that miss them. --runs N measures
// every window N times on each engine and then prints each window's ratios
// run after run.
//
//   bench_windows [--weighings N] [--pg-weighings N] [--bills N] [--older N] [--engines sqlite,postgresql]
//                 [--only TEXT] [--runs N] [--keep DIR [--reuse]] [--dump DIR] [--cold] [--open]
//                 [--windows LIST]
//
// --reuse measures the year a run with --keep left in DIR (its server
// database too), as it is. --dump writes each report window's year into
// DIR as its grid shows it (<engine>-<window>.txt): two builds' files
// compared show a change that moved a figure. --cold empties the system's
// file cache before each window opens (it needs root; a server's own
// buffers stay), so that the open column is that of a window opened first
// thing in the morning; --open measures the openings alone (no Detail),
// and for every window the longest wait of the window's thread during its
// opening (the wait column), and the same with a disk writer beside it (a
// child writing and syncing a file in a loop beside the data: the wait+wr
// column); the target: no wait over 0.2 s, alone or with the writer.
// --windows names the windows every window's opening opens (all when not
// given), so that a run beside the writer can be held short.
// The lists column is when the lists a window reads while it answers were
// filled, from the beginning of its opening. With QO_BENCH_STALL_MS=N the
// window thread's stack is sampled while it has not turned to its events
// for N ms (StallSamples.cpp); with QO_BENCH_HEAP=fastbins the heap sets
// small blocks aside as the C library does by default (BenchCommon.h).
//
// The year is made by the data generator (N weighings, default 1,000,000),
// with sales bills as bench_reports makes them (N / 10 by default), and the
// older tables' year by the shared generator (--older rows, default
// 1,000,000). The memory column is the process's peak over what it held
// before the year's Detail; the raw column the bytes of the fields read. SQLite
// always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER) name a
// server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "BenchFolder.h"
#include "SalesBench.h"
#include "WindowBench.h"
#include "app/Registration.h"
#include "core/LoginState.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QString number(double v, const char* format = "%.1f")
{
    return v < 0 ? QString() : QString::asprintf(format, v);
}

double ratio(double ms, double of) { return ms >= 0 && of > 0 ? ms / of : -1; }

void print(const bench::WindowResult& r)
{
    const QString load = r.loadFrom < 0 ? QString() : number(r.loadFrom) + QLatin1Char('-') + number(r.loadTo);
    std::printf("  %-32s %8s %8s %8s %10s %9s %9s %6s %9s %6s %9s %9s %6s %9s %6s %9s %6s %6s %8s %8s %8s %9s  %s\n",
                qPrintable(r.window), qPrintable(number(r.openMs)), qPrintable(number(r.listsMs)),
                qPrintable(number(r.waitMs)), qPrintable(number(r.waitWriterMs)),
                qPrintable(number(r.monthMs)), qPrintable(number(r.monthBareMs)),
                qPrintable(number(ratio(r.monthMs, r.monthBareMs), "%.2f")), qPrintable(number(r.monthPlainMs)),
                qPrintable(number(ratio(r.monthMs, r.monthPlainMs), "%.2f")), qPrintable(number(r.yearMs)),
                qPrintable(number(r.yearBareMs)), qPrintable(number(ratio(r.yearMs, r.yearBareMs), "%.2f")),
                qPrintable(number(r.yearPlainMs)), qPrintable(number(ratio(r.yearMs, r.yearPlainMs), "%.2f")),
                qPrintable(number(r.yearEngineMs)), qPrintable(number(ratio(r.yearMs, r.yearEngineMs), "%.2f")),
                qPrintable(number(ratio(r.yearCpuMs, r.yearBareCpuMs), "%.2f")), qPrintable(number(r.yearPeakMb)),
                qPrintable(number(r.gridMb)), qPrintable(number(r.rawMb)), qPrintable(load), qPrintable(r.note));
    std::fflush(stdout);
}

// The windows that miss a target, said after the engine's lines.
struct Misses {
    QStringList open, month, year, wait;

    void take(const bench::WindowResult& r)
    {
        if (std::max(r.waitMs, r.waitWriterMs) > 200)
            wait << (r.waitWriterMs < 0 ? QStringLiteral("%1 (%2 ms)").arg(r.window).arg(r.waitMs, 0, 'f', 0)
                                        : QStringLiteral("%1 (%2 ms, %3 ms with the writer)")
                                              .arg(r.window)
                                              .arg(r.waitMs, 0, 'f', 0)
                                              .arg(r.waitWriterMs, 0, 'f', 0));
        if (r.openMs > 1000)
            open << QStringLiteral("%1 (%2 ms)").arg(r.window).arg(r.openMs, 0, 'f', 0);
        if (r.monthMs > 500)
            month << QStringLiteral("%1 (%2 ms)").arg(r.window).arg(r.monthMs, 0, 'f', 0);
        if (r.yearPlainMs > 0 && r.yearMs > 1.2 * r.yearPlainMs)
            year << QStringLiteral("%1 (%2)").arg(r.window).arg(r.yearMs / r.yearPlainMs, 0, 'f', 2);
    }
    void print(const QString& engine) const
    {
        const auto line = [&](const char* what, const QStringList& names) {
            std::printf("%s: %s: %s\n", qPrintable(engine), what,
                        names.isEmpty() ? "none" : qPrintable(names.join(QStringLiteral(", "))));
        };
        line("opened in over a second", open);
        line("the window's thread waited over 0.2 s as it opened, or from a press to the end of its work", wait);
        line("a month's Detail over half a second", month);
        line("the year's Detail over 1.2 times its plain SQL", year);
    }
};

// Each window's ratios run after run, said once every run has ended: the
// month and the year over the window's own statements read bare and over
// the plain SQL, with the load of each run.
void printRuns(const QString& engine, const QList<QList<bench::WindowResult>>& runs)
{
    QStringList order;
    QHash<QString, QList<bench::WindowResult>> byWindow;
    for (const QList<bench::WindowResult>& run : runs)
        for (const bench::WindowResult& r : run) {
            if (!byWindow.contains(r.window))
                order << r.window;
            byWindow[r.window] << r;
        }
    std::printf("%s: %lld runs, each window's ratios run after run\n  %-32s %-20s %-20s %-20s %-20s %-20s  %s\n",
                qPrintable(engine), qlonglong(runs.size()), "window", "month / bare", "month / plain", "year / bare",
                "year / plain", "year / engine", "load");
    for (const QString& window : order) {
        QStringList cols[6];
        for (const bench::WindowResult& r : byWindow.value(window)) {
            cols[0] << number(ratio(r.monthMs, r.monthBareMs), "%.2f");
            cols[1] << number(ratio(r.monthMs, r.monthPlainMs), "%.2f");
            cols[2] << number(ratio(r.yearMs, r.yearBareMs), "%.2f");
            cols[3] << number(ratio(r.yearMs, r.yearPlainMs), "%.2f");
            cols[4] << number(ratio(r.yearMs, r.yearEngineMs), "%.2f");
            cols[5] << (r.loadFrom < 0 ? QString() : number(r.loadFrom) + QLatin1Char('-') + number(r.loadTo));
        }
        std::printf("  %-32s %-20s %-20s %-20s %-20s %-20s  %s\n", qPrintable(window),
                    qPrintable(cols[0].join(QLatin1Char(' '))), qPrintable(cols[1].join(QLatin1Char(' '))),
                    qPrintable(cols[2].join(QLatin1Char(' '))), qPrintable(cols[3].join(QLatin1Char(' '))),
                    qPrintable(cols[4].join(QLatin1Char(' '))), qPrintable(cols[5].join(QStringLiteral(", "))));
    }
    std::fflush(stdout);
}

bool measureEngine(const QString& engine, const QString& only, int olderRows, const QString& dump, bool cold,
                   bool openOnly, int runs, const QString& writerFile, const QStringList& windows)
{
    const LoginState& s = ls();
    const bench::WindowContext cx{engine, s.FinYearFrom, s.FinYearTo, olderRows, only, dump, cold, openOnly,
                                  openOnly ? writerFile : QString(), windows};
    bool ok = bench::prepareYear(cx);
    QList<QList<bench::WindowResult>> all;
    for (int run = 1; run <= runs; ++run) {
        if (runs > 1)
            std::printf("%s: run %d of %d\n", qPrintable(engine), run, runs);
        Misses misses;
        QList<bench::WindowResult> lines;
        for (const bench::WindowArea& area : bench::windowAreas()) {
            std::printf("%s: %s\n  %-32s %8s %8s %8s %10s %9s %9s %6s %9s %6s %9s %9s %6s %9s %6s %9s %6s %6s %8s %8s %8s "
                        "%9s\n",
                        qPrintable(engine), qPrintable(area.name), "window", "open ms", "lists ms", "wait ms",
                        "wait+wr ms", "month ms",
                        "bare ms", "ratio", "plain ms", "ratio", "year ms", "bare ms", "ratio", "plain ms", "ratio",
                        "eng ms", "ratio", "cpu", "peak MB", "grid MB", "raw MB", "load");
            for (const bench::WindowCase& c : area.cases(cx)) {
                if (!only.isEmpty() && !c.name.contains(only, Qt::CaseInsensitive))
                    continue;
                QList<bench::WindowResult> made;
                if (!c.run(cx, &made)) {
                    std::fprintf(stderr, "%s: %s failed\n", qPrintable(engine), qPrintable(c.name));
                    ok = false;
                }
                for (const bench::WindowResult& r : made) {
                    print(r);
                    misses.take(r);
                }
                lines << made;
            }
        }
        misses.print(engine);
        all << lines;
    }
    if (runs > 1)
        printRuns(engine, all);
    return ok;
}

} // namespace

void startStallSamples();

int main(int argc, char** argv)
{
    bench::prepareWindowProcess();
    QApplication app(argc, argv);
    startStallSamples();
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("weighings"), QStringLiteral("Weighings of the year (default 1000000)."),
                 QStringLiteral("N"), QStringLiteral("1000000")});
    p.addOption({QStringLiteral("pg-weighings"), QStringLiteral("Weighings on PostgreSQL (default: as --weighings)."),
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("bills"), QStringLiteral("Sales bills (default weighings / 10)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("engines"), QStringLiteral("Engines (default sqlite, and postgresql when a server is named)."),
                 QStringLiteral("LIST"), QStringLiteral("sqlite,postgresql")});
    p.addOption({QStringLiteral("only"), QStringLiteral("Only the cases whose name holds TEXT."), QStringLiteral("TEXT")});
    p.addOption({QStringLiteral("windows"), QStringLiteral("Every window's opening: only the windows named (a comma list)."),
                 QStringLiteral("LIST")});
    p.addOption({QStringLiteral("older"), QStringLiteral("Rows of the older table's year (default 1000000)."),
                 QStringLiteral("N"), QStringLiteral("1000000")});
    p.addOption({QStringLiteral("keep"), QStringLiteral("Keep the data folders in DIR (made again each run)."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("reuse"), QStringLiteral("With --keep: measure the folders a run kept, as they are.")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("Measure every window N times on each engine (default 1)."),
                 QStringLiteral("N"), QStringLiteral("1")});
    p.addOption({QStringLiteral("dump"), QStringLiteral("Write each report window's year into DIR as its grid shows it."),
                 QStringLiteral("DIR")});
    p.addOption(
        {QStringLiteral("cold"), QStringLiteral("Empty the system's file cache before each window opens (as root).")});
    p.addOption({QStringLiteral("open"), QStringLiteral("The openings alone, each window's longest wait of its thread "
                                                        "alone and beside a disk writer: no Detail.")});
    p.process(app);
    const QString dump = p.value(QStringLiteral("dump"));
    if (!dump.isEmpty())
        QDir().mkpath(dump);

    RegisterAllWindows();
    // Messages a window would show are answered, never shown.
    Ui::ScriptedUi ui;
    QTemporaryDir temp;
    const QString base = p.isSet(QStringLiteral("keep")) ? p.value(QStringLiteral("keep")) : temp.path();
    QDir().mkpath(base);
    QStringList pgDatabases;
    int failures = 0;
    for (const QString& engine : p.value(QStringLiteral("engines")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool pg = engine == QLatin1String("postgresql");
        if (!pg && engine != QLatin1String("sqlite"))
            continue;
        if (pg && !bench::pgServerNamed())
            continue;
        int n = p.value(QStringLiteral("weighings")).toInt();
        if (pg && p.isSet(QStringLiteral("pg-weighings")))
            n = p.value(QStringLiteral("pg-weighings")).toInt();
        n = std::max(n, 1000);
        const int bills = p.isSet(QStringLiteral("bills")) ? p.value(QStringLiteral("bills")).toInt() : n / 10;
        const QString home = QDir(base).filePath(engine);
        // The company's database name holds 20 characters at most; a kept
        // folder keeps its server database too.
        const bool keep = p.isSet(QStringLiteral("keep"));
        const QString db =
            keep ? QStringLiteral("qobwkept") : QStringLiteral("qobw%1").arg(QCoreApplication::applicationPid());
        if (pg && !keep)
            pgDatabases << db;
        QElapsedTimer t;
        t.start();
        QString error;
        // The largest year runs past 999999: 3 in 4 weighings are challans.
        const bool reuse = keep && p.isSet(QStringLiteral("reuse")) && QDir(home).exists(QStringLiteral("Server.ini"));
        if (pg && keep && !reuse)
            bench::dropPgDatabases({db});
        if (reuse) {
            if (!bench::loginToFolder(home, &error)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(engine), qPrintable(error));
                ++failures;
                continue;
            }
        } else if (!bench::makeDataFolder(engine, home, n, n >= 1000000 ? 400000 : 0, db)
                   || !bench::loginToFolder(home, &error)
                   || !bench::generateSales(CnYear(), ls().YearCode, ls().FinYearFrom, ls().FinYearTo, std::max(1, bills))) {
            std::fprintf(stderr, "%s: the year could not be made: %s\n", qPrintable(engine), qPrintable(error));
            ++failures;
            continue;
        }
        if (reuse)
            std::printf("%s: the year kept in %s\n", qPrintable(engine), qPrintable(home));
        else
            std::printf("%s: %d weighings and %d sales bills made in %.1f s\n", qPrintable(engine), n, bills,
                        t.elapsed() / 1000.0);
        if (!measureEngine(engine, p.value(QStringLiteral("only")), p.value(QStringLiteral("older")).toInt(), dump,
                           p.isSet(QStringLiteral("cold")), p.isSet(QStringLiteral("open")),
                           std::max(1, p.value(QStringLiteral("runs")).toInt()),
                           QDir(base).filePath(QStringLiteral("disk-writer.bin")),
                           p.value(QStringLiteral("windows")).split(QLatin1Char(','), Qt::SkipEmptyParts)))
            ++failures;
        resetLoginState();
    }
    bench::dropPgDatabases(pgDatabases);
    return failures == 0 ? 0 : 1;
}
