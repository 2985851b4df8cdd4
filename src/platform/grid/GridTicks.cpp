#include "GridTicks.h"

#include "Grid.h"
#include "GridFeed.h"

#include <QHeaderView>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

void useGridTicks(Grid* grid)
{
    grid->setEditable(true);
    for (int c = 1; c < grid->cols(); ++c)
        grid->setColEditable(c, false);
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [grid](int column) {
        if (column != 0 || grid->rows() <= grid->fixedRows())
            return;
        GridModel* m = grid->gridModel();
        const Qt::CheckState to =
            m->checkState(grid->fixedRows(), 0) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            m->setCheckState(r, 0, to);
    });
}

void tickComingRows(Grid* grid, GridFeed* feed)
{
    // The tick the rows still to come take, once the heading was clicked.
    auto coming = std::make_shared<std::optional<Qt::CheckState>>();
    // A read that failed leaves that tick to the list's next read, which
    // brings the rows the failed one did not.
    auto carried = std::make_shared<bool>(false);
    // After useGridTicks's own handler: the first row shows the new tick.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, feed,
                     [grid, feed, coming, carried](int column) {
                         if (column != 0 || grid->rows() <= grid->fixedRows())
                             return;
                         *carried = false;
                         if (feed->running())
                             *coming = grid->gridModel()->checkState(grid->fixedRows(), 0);
                         else
                             coming->reset();
                     });
    QObject::connect(feed, &GridFeed::rowsAdded, grid, [grid, coming, carried](int first, int last) {
        if (first <= grid->fixedRows() && !std::exchange(*carried, false))
            coming->reset(); // a read begun anew: nothing clicked yet
        if (*coming)
            grid->gridModel()->setCheckStates(0, first, std::vector<Qt::CheckState>(size_t(last - first + 1), **coming));
    });
    QObject::connect(feed, &GridFeed::ended, grid, [coming, carried](bool ok) {
        *carried = !ok && coming->has_value();
        if (!*carried)
            coming->reset();
    });
}

void addGridTick(Grid* grid, int row)
{
    grid->gridModel()->setCheckState(row, 0, Qt::Unchecked);
}

QList<int> tickedGridRows(const Grid* grid)
{
    QList<int> rows;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (grid->gridModel()->checkState(r, 0) == Qt::Checked)
            rows << r;
    return rows;
}
