// Opens every window that reads a year (the report windows, and the areas
// listed in Areas.cpp) on a generated year, as the menu opens it, and
// prints per window: the open time, Detail for a month and for the year,
// the bare SQL of the same work, the plain SQL of the year's figures
// written apart from the window (every report window has one; the window's
// totals are checked against it, and a window whose totals differ fails
// the run), the memory a year's Detail took and the bytes its grid holds,
// beside the raw size of the fields it read. Each ratio stands after the
// times it divides (the year's Detail by the bare SQL, by the plain SQL).
// The targets: every window open within a second, a month's Detail within
// half a second, a year's within 1.2 times the plain SQL of its figures;
// each engine ends with the windows that miss them.
//
//   bench_windows [--weighings N] [--pg-weighings N] [--bills N] [--older N] [--engines sqlite,postgresql]
//                 [--only TEXT] [--keep DIR [--reuse]] [--dump DIR] [--cold] [--open]
//
// --reuse measures the year a run with --keep left in DIR (its server
// database too), as it is. --dump writes each report window's year into
// DIR as its grid shows it (<engine>-<window>.txt): two builds' files
// compared show a change that moved a figure. --cold empties the system's
// file cache before each window opens (it needs root; a server's own
// buffers stay), so that the open column is that of a window opened first
// thing in the morning; --open measures the openings alone (no Detail).
// The lists column is when the lists a window reads while it answers were
// filled, from the beginning of its opening.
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

#include <cstdio>

namespace {

QString number(double v, const char* format = "%.1f")
{
    return v < 0 ? QString() : QString::asprintf(format, v);
}

void print(const bench::WindowResult& r)
{
    const double monthRatio = r.monthBareMs > 0 ? r.monthMs / r.monthBareMs : -1;
    const double yearRatio = r.yearBareMs > 0 ? r.yearMs / r.yearBareMs : -1;
    const double plainRatio = r.yearPlainMs > 0 ? r.yearMs / r.yearPlainMs : -1;
    std::printf("  %-32s %8s %8s %9s %9s %6s %9s %9s %6s %9s %6s %8s %8s %8s  %s\n", qPrintable(r.window),
                qPrintable(number(r.openMs)), qPrintable(number(r.listsMs)), qPrintable(number(r.monthMs)),
                qPrintable(number(r.monthBareMs)), qPrintable(number(monthRatio, "%.2f")), qPrintable(number(r.yearMs)),
                qPrintable(number(r.yearBareMs)), qPrintable(number(yearRatio, "%.2f")),
                qPrintable(number(r.yearPlainMs)), qPrintable(number(plainRatio, "%.2f")),
                qPrintable(number(r.yearPeakMb)), qPrintable(number(r.gridMb)), qPrintable(number(r.rawMb)),
                qPrintable(r.note));
    std::fflush(stdout);
}

// The windows that miss a target, said after the engine's lines.
struct Misses {
    QStringList open, month, year;

    void take(const bench::WindowResult& r)
    {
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
        line("a month's Detail over half a second", month);
        line("the year's Detail over 1.2 times its plain SQL", year);
    }
};

bool measureEngine(const QString& engine, const QString& only, int olderRows, const QString& dump, bool cold,
                   bool openOnly)
{
    const LoginState& s = ls();
    const bench::WindowContext cx{engine, s.FinYearFrom, s.FinYearTo, olderRows, only, dump, cold, openOnly};
    bool ok = bench::prepareYear(cx);
    Misses misses;
    for (const bench::WindowArea& area : bench::windowAreas()) {
        std::printf("%s: %s\n  %-32s %8s %8s %9s %9s %6s %9s %9s %6s %9s %6s %8s %8s %8s\n", qPrintable(engine),
                    qPrintable(area.name), "window", "open ms", "lists ms", "month ms", "bare ms", "ratio", "year ms",
                    "bare ms", "ratio", "plain ms", "ratio", "peak MB", "grid MB", "raw MB");
        for (const bench::WindowCase& c : area.cases(cx)) {
            if (!only.isEmpty() && !c.name.contains(only, Qt::CaseInsensitive))
                continue;
            QList<bench::WindowResult> lines;
            if (!c.run(cx, &lines)) {
                std::fprintf(stderr, "%s: %s failed\n", qPrintable(engine), qPrintable(c.name));
                ok = false;
            }
            for (const bench::WindowResult& r : lines) {
                print(r);
                misses.take(r);
            }
        }
    }
    misses.print(engine);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWindowProcess();
    QApplication app(argc, argv);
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
    p.addOption({QStringLiteral("older"), QStringLiteral("Rows of the older table's year (default 1000000)."),
                 QStringLiteral("N"), QStringLiteral("1000000")});
    p.addOption({QStringLiteral("keep"), QStringLiteral("Keep the data folders in DIR (made again each run)."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("reuse"), QStringLiteral("With --keep: measure the folders a run kept, as they are.")});
    p.addOption({QStringLiteral("dump"), QStringLiteral("Write each report window's year into DIR as its grid shows it."),
                 QStringLiteral("DIR")});
    p.addOption(
        {QStringLiteral("cold"), QStringLiteral("Empty the system's file cache before each window opens (as root).")});
    p.addOption({QStringLiteral("open"), QStringLiteral("The openings alone: no Detail.")});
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
                           p.isSet(QStringLiteral("cold")), p.isSet(QStringLiteral("open"))))
            ++failures;
        resetLoginState();
    }
    bench::dropPgDatabases(pgDatabases);
    return failures == 0 ? 0 : 1;
}
