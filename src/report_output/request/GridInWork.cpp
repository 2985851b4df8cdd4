/*
 * Takes a grid's snapshot while telling its progress to the long work around it, turns that work's
 * outcome into a go-ahead or a stop, and gives up a used snapshot apart from its holder.
 */
#include "GridInWork.h"

#include "core/contracts/GridOutput.h"
#include "core/work/LongWork.h"
#include "platform/Ui.h"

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

bool readHereCameThrough(work::LongWork::Outcome outcome)
{
    if (outcome == work::LongWork::Outcome::Cancelled)
        Ui::MsgBox(contracts::exportCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Cancelled"));
    return outcome != work::LongWork::Outcome::Ended && outcome != work::LongWork::Outcome::Cancelled;
}

SnapshotHere::~SnapshotHere()
{
    // An empty snapshot has nothing slow to free, so it simply goes with the member.
    if (grid.rowCount() > 0)
        work::letGoApart(std::move(grid));
}

} // namespace report_output
