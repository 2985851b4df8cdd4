#include "GridInWork.h"

#include "core/work/LongWork.h"

#include <utility>

namespace report_output {

GridSnapshot snapshotInWork(const Grid& grid, work::Progress* progress)
{
    if (!progress)
        progress = work::Progress::current();
    if (!progress)
        return GridSnapshot::of(grid);
    return GridSnapshot::of(grid, [progress](int done, int total) {
        return progress->tell(QStringLiteral("Reading the grid"), done, total);
    });
}

SnapshotHere::~SnapshotHere()
{
    if (grid.rowCount() > 0)
        work::letGoApart(std::move(grid));
}

} // namespace report_output
