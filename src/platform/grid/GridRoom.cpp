#include "Grid.h"

#include <QHeaderView>
#include <QScrollBar>

int Grid::heightForRows(int n) const
{
    const int rowsHeight = n * verticalHeader()->defaultSectionSize();
    const int heading = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int scrollBar = horizontalScrollBar()->sizeHint().height();
    return rowsHeight + heading + scrollBar + 2 * frameWidth();
}

void Grid::setRowsShown(int n, int wanted)
{
    m_rowsShown = std::max(n, 0);
    m_rowsWanted = std::max(wanted, 0);
    setMinimumHeight(heightForRows(m_rowsShown));
    updateGeometry();
}

QSize Grid::sizeHint() const
{
    QSize s = QTableView::sizeHint();
    if (m_rowsWanted > m_rowsShown)
        s.setHeight(std::max(s.height(), heightForRows(m_rowsWanted)));
    return s;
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
