#include "GridTicks.h"

#include "Grid.h"

#include <QHeaderView>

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
