#pragma once
// What a grid shows (GridSnapshot), taken inside a long work that runs on
// the window's thread (work::LongWork::runHere) before the work prints,
// previews or writes it: a part at a time, the step told and the window
// answering between the parts, so that a year's register holds no window
// while it is read. Cancel ends the taking (Progress::cancelled tells it).
#include "core/work/LongWork.h"
#include "platform/grid/GridSnapshot.h"

class Grid;

namespace work {
class Progress;
}

namespace report_output {

// `progress` null: the work running on this thread (work::Progress::current),
// or taken at once when there is none.
GridSnapshot snapshotInWork(const Grid& grid, work::Progress* progress = nullptr);

// A snapshot taken on the window's thread (snapshotInWork inside runHere)
// and let go, as this ends, on a thread of its own (work::letGoApart): a
// year's rows take seconds to free, which no window waits for.
// Whether the grids read inside runHere came through: at the program's end
// nothing is told; a Cancel is told as the export's.
bool readHereCameThrough(work::LongWork::Outcome outcome);

struct SnapshotHere {
    GridSnapshot grid;

    SnapshotHere() = default;
    SnapshotHere(const SnapshotHere&) = delete;
    SnapshotHere& operator=(const SnapshotHere&) = delete;
    ~SnapshotHere();
};

} // namespace report_output
