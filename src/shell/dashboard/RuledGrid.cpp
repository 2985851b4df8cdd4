/*
 * Paints the rules over the finished grid, working out their places from the cells at each paint,
 * so they follow scrolling and column widths.
 */
#include "RuledGrid.h"

#include <QPainter>

void RuledGrid::setRules(std::vector<desktop::GridRule> rules)
{
    m_rules = std::move(rules);
    viewport()->update();
}

void RuledGrid::paintEvent(QPaintEvent* e)
{
    // The cells are painted first; otherwise their backgrounds would cover the lines.
    Grid::paintEvent(e);
    if (m_rules.empty())
        return;
    QPainter p(viewport());
    p.setPen(QPen(Qt::black, 1));
    for (const desktop::GridRule& r : m_rules) {
        const QModelIndex first = gridModel()->cellIndex(r.row, r.firstCol);
        const QModelIndex last = gridModel()->cellIndex(r.row, r.lastCol);
        // A rule whose row or column is not in the model is skipped.
        if (!first.isValid() || !last.isValid())
            continue;
        const QRect a = visualRect(first);
        const QRect b = visualRect(last);
        const int left = a.left();
        const int right = b.right();
        if (r.above)
            p.drawLine(left, a.top(), right, a.top());
        if (r.below)
            p.drawLine(left, a.bottom(), right, a.bottom());
    }
}
