#pragma once
// A report's rows put into a grid model through the one renderer, as a
// report window fills its grid: what the benchmarks time against the bare
// SQL of the rows read.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace reports {
class ReportTable;
}

namespace bench {

// False (said on stderr) when the report fails; *rows the grid's data rows.
bool fillReport(const std::function<bool(reports::ReportTable& out, QString* error)>& build, int columns, qint64* rows);

// The benchmarks' generators draw their numbers from this, so a run of a
// seed always makes the same rows.
struct Draw {
    quint32 seed = 1;
    quint32 below(quint32 n)
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    }
};

} // namespace bench
