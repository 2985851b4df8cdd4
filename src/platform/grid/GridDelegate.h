#pragma once
// The grid's item delegate: hands the opening of editors, the editor's keys
// and focus, and the ticking of check boxes to the Grid, which runs its
// editing events around them; draws the rules of a total row (the "Line"
// row marker) above and under it, as the printed page does.
#include <QHeaderView>
#include <QStyledItemDelegate>

class Grid;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(Grid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The grid stores an edit itself once it is validated.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    Grid* m_grid;
};

// The grid's column captions: a boxed column (GridModel::boxColumns) is boxed
// in its caption too, as on the printed page.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(Grid* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    Grid* m_grid;
};
