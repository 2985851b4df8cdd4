// Measures the grid against the bare query: the time to fill a Grid with N
// rows from a query, and to open the record list window on them, each beside
// the time of stepping the same query and reading its values, as a ratio.
// Also the time of a search by prefix, scanning and halving.
//
//   bench_grid [N]          (default 100000 rows; best of three runs)
#include "Connection.h"
#include "grid/Grid.h"
#include "lists/frmView.h"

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
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    grid.sortRows(1, Qt::AscendingOrder, GridModel::SortMode::Text);
    const double halve = bestOf(3, searchAll) / searches;

    std::printf("rows                   %d\n", n);
    std::printf("bare query (step+read) %10.1f ms\n", bare);
    std::printf("Grid fill              %10.1f ms   ratio %.2f\n", fill, fill / bare);
    std::printf("record list open       %10.1f ms   ratio %.2f\n", open, open / bare);
    std::printf("find by prefix, scan   %10.3f ms\n", scan);
    std::printf("find by prefix, sorted %10.3f ms\n", halve);
    return 0;
}
