// The work a clerk starts that may hold a window for seconds, each driven
// in its window as the clerk drives it on a year kept by bench_windows
// (--keep DIR: DIR/sqlite or DIR/postgresql) or made by datagen: a year's
// register exported and printed, the bills and slips printed in a run, the
// workbooks of the returns and the e-invoice, the import of offline
// weighings, the copy of the masters at the login, Sales Bill Entry's
// Update, the year's Detail of the report windows that read the most
// (the Mines Stock Statement, the challan register, the horizontal sales
// summary), the exit question answered while a bill run works (the time to
// the end of a program of its own, and the boxes it showed), the year's
// record list of challans printed (to its print window) and exported (and
// an export cancelled), Get Billing Party Name over the year, and the lists
// the other bill runs read when their to-date is left; on PostgreSQL the
// waits on a silent server (a save, a list closed, a Detail cancelled with
// the whole server or its own process stopped). Each line gives the time
// the work took and the longest the window's event loop waited meanwhile (a
// timer ticks every 20 ms: a wait near 20 ms is a window that never stopped
// answering).
//
//   bench_waits --home DIR [--only NAME,...] [--skip NAME,...] [--older N]
//
// The engine is the one the folder's Server.ini names (PostgreSQL: the
// server QO_PG_HOST names when the folder was made). A folder without the
// older tables' year (datagen makes none) is given one of N rows by the
// shared generator (default 1000000), as bench_windows gives it.
#include "BenchCommon.h"
#include "BenchFolder.h"
#include "Cases.h"
#include "OlderYear.h"
#include "app/Registration.h"
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <QApplication>
#include <QCommandLineParser>

#include <QElapsedTimer>

#include <cstdio>

namespace {

// The older tables' year, made once: a folder that has one keeps it.
bool olderYear(int rows)
{
    Connection& cn = CnYear();
    bool ok = true;
    if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM mmast"), {}, &ok).toLongLong() > 0 || !ok)
        return ok;
    QElapsedTimer t;
    t.start();
    // Under a year code of its own: the older reports read the dates.
    bench::OlderYear year{QStringLiteral("older"), ls().FinYearFrom, ls().FinYearTo, rows, 1, true, {}};
    year.firstId = cn.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM royal"), {}, &ok).toInt() + 1;
    if (!ok || !bench::generateOlderYear(cn, year) || !cn.exec(QStringLiteral("ANALYZE royal"))) {
        std::fprintf(stderr, "bench_waits: the older year could not be made: %s\n", qPrintable(cn.errorText()));
        return false;
    }
    std::printf("(%d rows of the older table made in %.1f s)\n", rows, t.elapsed() / 1000.0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWindowProcess();
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("The data folder of the year."), QStringLiteral("DIR")});
    p.addOption(
        {QStringLiteral("only"), QStringLiteral("Only these cases (comma-separated)."), QStringLiteral("NAMES")});
    p.addOption(
        {QStringLiteral("skip"), QStringLiteral("Leave these cases out (comma-separated)."), QStringLiteral("NAMES")});
    p.addOption({QStringLiteral("older"), QStringLiteral("Rows of the older table's year, when the folder has none."),
                 QStringLiteral("N"), QStringLiteral("1000000")});
    p.addOption({QStringLiteral("exit-child"), QStringLiteral("The exit question's own program (the case runs it).")});
    p.process(app);
    if (!p.isSet(QStringLiteral("home"))) {
        std::fprintf(stderr, "bench_waits: --home DIR names the year's data folder\n");
        return 2;
    }
    RegisterAllWindows();
    QString error;
    if (!bench::loginToFolder(p.value(QStringLiteral("home")), &error)) {
        std::fprintf(stderr, "bench_waits: %s\n", qPrintable(error));
        return 2;
    }
    if (p.isSet(QStringLiteral("exit-child")))
        return bench::exitQuestionChild();
    if (!olderYear(p.value(QStringLiteral("older")).toInt()))
        return 2;
    const QStringList only = p.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList skip = p.value(QStringLiteral("skip")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int weighings = CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass")).toInt();
    std::printf("%s, %d weighings\n", CnYear().dialect().isPg() ? "PostgreSQL" : "SQLite", weighings);
    std::printf("  %-48s %10s %12s  %s\n", "work", "ms", "longest wait", "note");
    int failures = 0;
    for (const bench::WaitCase& c : bench::waitCases()) {
        if ((!only.isEmpty() && !only.contains(c.name)) || skip.contains(c.name))
            continue;
        QList<bench::WaitLine> lines;
        if (!c.run(&lines)) {
            std::fprintf(stderr, "bench_waits: %s failed\n", qPrintable(c.name));
            ++failures;
        }
        for (const bench::WaitLine& l : lines)
            std::printf("  %-48s %10.0f %12.0f  %s\n", qPrintable(l.work), l.ms, l.longestWaitMs, qPrintable(l.note));
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
