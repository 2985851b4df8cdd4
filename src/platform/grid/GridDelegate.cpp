/*
 * Passes what the view asks about a cell on to the Grid, and draws lines over what Qt paints.
 * Opening a cell runs through createEditor and then setEditorData; from then on the editor's keys
 * and focus loss come in through eventFilter, while clicks and keys on a check box come through
 * editorEvent. No editing state is kept here: the Grid is asked each time which widget is its
 * editor. Painting goes in layers, first Qt's cell, then the column's box, the row's rule and the
 * lines of a "Line" row.
 */
#include "GridDelegate.h"

#include "Grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// Null from the Grid means that the edit is refused, and the view then opens no editor.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return m_grid->createCellEditor(parent, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    m_grid->loadEditor(editor, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const GridModel* m = m_grid->gridModel();
    const int r = m->gridRow(index);
    if (const QColor box = m->columnBox(index.column()); box.isValid()) {
        painter->save();
        painter->setPen(QPen(box, 1));
        // An outline one pixel wide reaches one pixel past its rectangle on the right and below;
        // unshrunk, it would run into the neighbouring cells.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    int ruleWidth = 1;
    if (const QColor rule = m->rowRule(r, &ruleWidth); rule.isValid()) {
        painter->save();
        painter->setPen(QPen(rule, ruleWidth));
        const QRect cell = option.rect;
        // A pen is centred on its line, so the line is raised by half its width to stay in the
        // cell: with width 3 and bottom 19, y is 18 and the rule covers 17 to 19.
        const int y = cell.bottom() - ruleWidth / 2;
        painter->drawLine(cell.left(), y, cell.right(), y);
        painter->restore();
    }
    if (m->cellData(r, 0).toString() != QLatin1String("Line"))
        return;
    // "LineFCol" in column 1 keeps the rules to the columns its two
    // neighbours number.
    if (m->cellData(r, 1).toString() == QLatin1String("LineFCol")
        && (index.column() < m->cellData(r, 2).toInt() || index.column() > m->cellData(r, 3).toInt()))
        return;
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    const QRect cell = option.rect;
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    // The rule under the row above (its cell is drawn before this one).
    if (r > m->fixedRows())
        painter->drawLine(cell.topLeft(), cell.topRight());
    painter->restore();
}

GridHeader::GridHeader(Grid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) { setSectionsClickable(true); }

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const QColor box = m_grid->gridModel()->columnBox(logicalIndex);
    if (!box.isValid())
        return;
    painter->save();
    painter->setPen(QPen(box, 1));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // For the Grid's own editor Qt's handling is passed by, as it would end the edit on Enter,
    // Tab, Escape or focus loss without the Grid's validation.
    if (watched != m_grid->editorWidget())
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return m_grid->editorKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
        m_grid->editorFocusLost(static_cast<QFocusEvent*>(event)->reason());
        // The editor still has to see its own focus loss, so the event is not taken.
        return false;
    default:
        return false;
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        QStyleOptionViewItem opt(option);
        // Where the indicator sits depends on the cell's contents, so the option is filled for
        // this index before the style is asked.
        initStyleOption(&opt, index);
        const QWidget* w = option.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !box.contains(me->position().toPoint()))
            return false;
        // The press and the double-click are taken so that only the release ticks.
        return event->type() != QEvent::MouseButtonRelease || m_grid->toggleCheck(index);
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        return m_grid->toggleCheck(index);
    }
    default:
        return false;
    }
}
