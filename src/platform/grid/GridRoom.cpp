#include "Grid.h"

#include <QHeaderView>
#include <QScrollBar>

void Grid::setRowsShown(int n)
{
    m_rowsShown = std::max(n, 0);
    const int rowsHeight = m_rowsShown * verticalHeader()->defaultSectionSize();
    const int heading = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int scrollBar = horizontalScrollBar()->sizeHint().height();
    setMinimumHeight(rowsHeight + heading + scrollBar + 2 * frameWidth());
}

int Grid::rowsRoom() const
{
    const int h = verticalHeader()->defaultSectionSize();
    return h > 0 ? viewport()->height() / h : 0;
}

int Grid::rowsShownWhole() const
{
    int whole = 0;
    const int bottom = viewport()->height();
    for (int i = 0; i < m_model->rowCount(); ++i) {
        if (isRowHidden(i))
            continue;
        const int y = rowViewportPosition(i);
        if (y < 0)
            continue;
        if (y + rowHeight(i) > bottom)
            break;
        ++whole;
    }
    return whole;
}

QList<int> Grid::colsOutside() const
{
    QList<int> out;
    const int width = viewport()->width();
    for (int c = 0; c < cols(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int left = horizontalHeader()->sectionPosition(c);
        if (left + columnWidth(c) > width)
            out << c;
    }
    return out;
}

int Grid::widthForCols() const
{
    int w = 0;
    for (int c = 0; c < cols(); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    return w + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}
