// Measures the grid against the bare query: the time to fill a Grid with N
// rows from a query, and to open the record list window on them, each beside
// the time of stepping the same query and reading its values, as a ratio.
// Also the time of a search by prefix, scanning and halving.
//
// With --weighings M it also lists a year of M weighings as the challan
// window's record list does: the data generator fills a data folder, and the
// year's challans are read into a grid. Printed: the fill against the bare
// reading of the same rows, and the memory the grid keeps and the peak the
// fill reaches against the raw size of the texts shown (UTF-8 bytes), as
// ratios.
//
//   bench_grid [N] [--weighings M]   (default 100000 rows; best of three runs)
#include "BenchCommon.h"
#include "core/LoginState.h"
#include "masters/lists/frmView.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "shell/setup/DataIni.h"
#include "weighbridge/challan/ChallanLookups.h"

#include <QDir>
#include <QFile>
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
const char* kQuery = "SELECT Id, Name, City, Qty, Amount, Joined FROM tstBench ORDER BY Id";

double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}
// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak resident size afresh from the present one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The year's challans as the record list shows them, from a data folder the
// data generator fills.
int recordList(int weighings)
{
    QTemporaryDir dir;
    if (!bench::runDatagen(dir.path(), weighings, weighings >= 1000000 ? 400000 : 0)) {
        std::fprintf(stderr, "the data generator failed\n");
        return 1;
    }
    AppEnv::setHome(dir.path());
    SetServerValues(PeekDataIni());
    if (!OpenMain() || !LoadYearValues(CnMain().scalar(QStringLiteral("SELECT MAX(YearId) FROM tbYear")).toInt()) ||
        !OpenYear()) {
        std::fprintf(stderr, "cannot open the generated year\n");
        return 1;
    }
    Connection& cn = CnYear();
    const SqlCond list = challan::challanList(cn.dialect(), challan::MasterJoin::server(), ls().YearCode);

    long rows = 0;
    const double bare = bestOf(3, [&] {
        QSqlQuery q = cn.query(list.sql, list.values);
        const int cols = q.record().count();
        rows = 0;
        qsizetype touched = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < cols; ++c)
                touched += q.value(c).isValid();
        }
        if (touched < 0)
            std::puts("");
    });

    // The peak of one fill, from a clean start.
    malloc_trim(0);
    const long before = statusKb("VmRSS");
    resetPeak();
    auto grid = std::make_unique<Grid>();
    {
        QSqlQuery q = cn.query(list.sql, list.values);
        grid->fill(q);
    }
    const long peak = statusKb("VmHWM") - before;
    const long held = statusKb("VmRSS") - before;
    qint64 raw = 0;
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 0; c < grid->cols(); ++c)
            raw += grid->textMatrix(r, c).toUtf8().size();
    const double kept = double(grid->gridModel()->heldBytes());

    const double fill = bestOf(3, [&] {
        QSqlQuery q = cn.query(list.sql, list.values);
        grid->fill(q);
    });
    std::printf("record list of %d weighings: %ld challans, %d columns\n", weighings, rows, grid->cols());
    std::printf("bare query (step+read) %10.1f ms\n", bare);
    std::printf("Grid fill              %10.1f ms   ratio %.2f\n", fill, fill / bare);
    std::printf("raw texts (UTF-8)      %10.1f MB\n", raw / 1048576.0);
    std::printf("kept by the grid       %10.1f MB   ratio %.2f\n", kept / 1048576.0, kept / double(raw));
    std::printf("resident growth        %10.1f MB   ratio %.2f\n", held / 1024.0, held * 1024.0 / double(raw));
    std::printf("peak during the fill   %10.1f MB   ratio %.2f\n", peak / 1024.0, peak * 1024.0 / double(raw));
    grid.reset();
    resetLoginState();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--weighings")));
    if (at > 0)
        return recordList(std::max(1, args.value(at + 1, QStringLiteral("1000000")).toInt()));
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    QTemporaryDir dir;
    Connection cn;
    ConnectionParams p;
    p.database = dir.filePath(QStringLiteral("bench.db"));
    if (!cn.open(p)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(p.database));
        return 1;
    }
    cn.exec(QStringLiteral("CREATE TABLE tstBench (Id INTEGER PRIMARY KEY, Name VARCHAR(50), City VARCHAR(50), "
                           "Qty INTEGER, Amount NUMERIC(18,2), Joined VARCHAR(10))"));
    const bool filled = cn.exec(
        QStringLiteral("INSERT INTO tstBench (Id, Name, City, Qty, Amount, Joined) "
                       "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?) "
                       "SELECT i, printf('PARTY %06d', (i * 7919) % 1000003), "
                       "CASE i % 4 WHEN 0 THEN 'Rajkot' WHEN 1 THEN 'Morbi' WHEN 2 THEN 'Gondal' ELSE 'Jamnagar' END, "
                       "(i * 37) % 50000, ((i * 13) % 100000) / 100.0, "
                       "printf('%02d-%02d-2024', 1 + i % 28, 1 + i % 12) FROM s"),
        {n});
    if (!filled) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(cn.errorText()));
        return 1;
    }
    const QString sql = QString::fromLatin1(kQuery);

    const double bare = bestOf(3, [&] {
        QSqlQuery q = cn.query(sql);
        const int cols = q.record().count();
        qsizetype touched = 0;
        while (q.next())
            for (int c = 0; c < cols; ++c)
                touched += q.value(c).isValid();
        if (touched < 0)
            std::puts("");
    });

    Grid grid;
    const double fill = bestOf(3, [&] {
        QSqlQuery q = cn.query(sql);
        grid.fill(q);
    });

    const double open = bestOf(3, [&] {
        frmView w;
        w.Qry = SqlCond(sql);
        w.Cn = &cn;
        w.show();
        QCoreApplication::processEvents();
    });

    // Searches: the prefixes of a row near the end, scanning, then halving.
    const QString target = grid.textMatrix(grid.rows() - 2, 1);
    const int searches = 200;
    auto searchAll = [&] {
        for (int i = 0; i < searches; ++i)
            grid.findRow(target.left(7 + i % 5), 1);
    };
    const double scan = bestOf(3, searchAll) / searches;
    grid.gridModel()->sortBy(1, Qt::AscendingOrder, GridModel::SortMode::Text);
    const double halve = bestOf(3, searchAll) / searches;

    std::printf("rows                   %d\n", n);
    std::printf("bare query (step+read) %10.1f ms\n", bare);
    std::printf("Grid fill              %10.1f ms   ratio %.2f\n", fill, fill / bare);
    std::printf("record list open       %10.1f ms   ratio %.2f\n", open, open / bare);
    std::printf("find by prefix, scan   %10.3f ms\n", scan);
    std::printf("find by prefix, sorted %10.3f ms\n", halve);
    return 0;
}
