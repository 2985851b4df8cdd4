#include "Grid.h"

#include "GridDelegate.h"
#include "platform/DirectionMarks.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <utility>

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(this))
{
    // An edit open on rows about to go is closed before the view lets go of
    // its editor (these connections run before the view's own).
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { dropEditTracking(first + fixedRows(), last + fixedRows()); });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { cancelEditing(); });
    // Rows added below the shown ones leave the cells shown as they were
    // (doItemsLayout); any other change of the rows or columns shows anew.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int) {
        const int bottom = rowAt(viewport()->height() - 1);
        if (bottom >= 0 && first > bottom)
            m_rowsAddedBelow = true;
        else
            m_layoutAll = true;
    });
    const auto layoutAll = [this] { m_layoutAll = true; };
    connect(m_model, &QAbstractItemModel::modelReset, this, layoutAll);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, layoutAll);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, layoutAll);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, layoutAll);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, layoutAll);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, layoutAll);
    connect(m_model, &QAbstractItemModel::columnsMoved, this, layoutAll);
    setHorizontalHeader(new GridHeader(this));
    setModel(m_model);
    setItemDelegate(m_delegate);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &Grid::onFocusChanged);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    // One fixed height for every row: the view never measures rows one by one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// The application's focus watch ends with the grid: the widget's own end
// clears its focus, and the change told then must not reach a grid that is gone.
// An edit still open is dropped: its editor goes with the view's parts after
// this, and the focus it loses then is no edit ended (nor may it reach the
// grid through the delegate's watch).
Grid::~Grid()
{
    disconnect(m_focusWatch);
    if (m_editor)
        m_editor->removeEventFilter(m_delegate);
}

void Grid::doItemsLayout()
{
    // Only rows below the shown ones came: the scroll bar takes them in and
    // nothing shown is painted again (a year's list adds rows for seconds
    // while it reads, and painting a screen of cells costs more than
    // taking in thousands of rows).
    const bool below = std::exchange(m_rowsAddedBelow, false);
    if (below && !std::exchange(m_layoutAll, false)) {
        updateGeometries();
        return;
    }
    m_layoutAll = false;
    QTableView::doItemsLayout();
}

bool Grid::fill(QSqlQuery& q, QString* error)
{
    const bool ok = m_model->fill(q, error);
    for (int c = 0; c < cols(); ++c)
        setColumnHidden(c, false);
    return ok;
}

void Grid::setColMerge(int c, bool on)
{
    if (on && c >= 0)
        m_mergeCols.insert(c);
    else
        m_mergeCols.remove(c);
}

int Grid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? m_model->gridRow(i) : -1;
}

int Grid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void Grid::setCurrentCell(int r, int c)
{
    const QModelIndex i = m_model->cellIndex(r, c);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
}

int Grid::topRow() const
{
    const int r = rowAt(0);
    return r < 0 ? -1 : r + fixedRows();
}

void Grid::setTopRow(int r)
{
    int c = std::max(col(), 0);
    while (c < cols() && isColumnHidden(c))
        ++c;
    const QModelIndex i = m_model->cellIndex(r, c < cols() ? c : 0);
    if (i.isValid())
        scrollTo(i, QAbstractItemView::PositionAtTop);
}

double Grid::twipsPerPixel() const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int Grid::colWidthTwips(int c) const { return int(columnWidth(c) * twipsPerPixel() + 0.5); }

void Grid::setColWidthTwips(int c, int twips)
{
    m_designTwips.insert(c, twips);
    setColumnWidth(c, int(twips / twipsPerPixel() + 0.5));
}

int Grid::colDesignTwips(int c) const
{
    const auto it = m_designTwips.constFind(c);
    return it != m_designTwips.constEnd() ? *it : colWidthTwips(c);
}

QList<int> Grid::textsWidths(int c1, int c2, int headingExtra, int fromRow) const
{
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics boldFm(boldFont);
    const QFontMetrics headFm = horizontalHeader()->fontMetrics();
    // Bold cells are rare; measuring with the bold font keeps them whole.
    // The rows are read once for all the columns.
    const QList<QStringList> longest = m_longest && m_longest->size() == cols()
                                           ? m_longest->mid(c1, c2 - c1 + 1)
                                           : m_model->longestTexts(c1, c2, 5, true, fromRow);
    QList<int> widths;
    for (int c = c1; c <= c2; ++c) {
        int w = 0;
        // A heading of two lines is as wide as its longer line.
        for (int r = 0; r < fixedRows(); ++r)
            for (const QString& line : textMatrix(r, c).split(QLatin1Char('\n')))
                w = std::max(w, headFm.horizontalAdvance(line.trimmed()) + headingExtra);
        for (const QString& t : longest.value(c - c1))
            w = std::max(w, boldFm.horizontalAdvance(t));
        widths << w;
    }
    return widths;
}

Grid::LongestTexts::LongestTexts(Grid& grid, const QList<QStringList>& texts) : m_grid(grid), m_before(grid.m_longest)
{
    m_grid.m_longest = &texts;
}

Grid::LongestTexts::~LongestTexts() { m_grid.m_longest = m_before; }

void Grid::autoSize(int c1, int c2, int fromRow)
{
    if (c2 < 0 || c2 >= cols())
        c2 = cols() - 1;
    c1 = std::max(c1, 0);
    const int pad = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 10;
    const QList<int> widths = textsWidths(c1, c2, 10, fromRow);
    for (int c = c1; c <= c2; ++c) {
        const int w = std::max(widths.value(c - c1) + pad, fontMetrics().height());
        setColumnWidth(c, fromRow > 0 ? std::max(w, columnWidth(c)) : w);
    }
}

void Grid::widenToContents(int c1, int c2)
{
    if (c2 < 0 || c2 >= cols())
        c2 = cols() - 1;
    c1 = std::max(c1, 0);
    // A cell's text has a margin of the focus frame and a pixel on each side;
    // the grid line takes a pixel of the cell.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const QList<int> widths = textsWidths(c1, c2, 0);
    for (int c = c1; c <= c2; ++c)
        setColumnWidth(c, std::max(columnWidth(c), widths.value(c - c1) + margins));
}

void Grid::keyboardSearch(const QString& search)
{
    // A mark that shows nothing, typed among the characters, counts for nothing.
    const QString typed = WithoutInvisibleMarks(search);
    if (!m_autoSearch || typed.isEmpty() || rows() <= fixedRows())
        return;
    if (!m_typedTimer.isValid() || m_typedTimer.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_typed += typed;
    m_typedTimer.restart();
    const int c = std::max(col(), 0);
    const int from = row() < 0 ? fixedRows() : row();
    int found = m_model->findRowWrapping(m_typed, c, from);
    if (found < 0)
        found = m_model->findRowLoosely(m_typed, c, from); // a number typed without its zeros
    if (found < 0 && from > fixedRows())
        found = m_model->findRowLoosely(m_typed, c);
    if (found >= 0)
        setCurrentCell(found, c);
}

void Grid::keyPressEvent(QKeyEvent* e)
{
    if (m_editor) {
        // A key sent to the grid while its editor is open is the editor's.
        // One the editor leaves (F5, a key it has no use for) comes back up
        // to the grid and goes on to the window, never to the editor again.
        if (m_keyToEditor) {
            e->ignore();
            return;
        }
        const QScopedValueRollback handing(m_keyToEditor, true);
        QCoreApplication::sendEvent(m_editor, e);
        e->accept(); // it went up from the editor already
        return;
    }
    bool handled = false;
    emit keyDown(e->key(), e->modifiers(), handled);
    if (handled) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit returnPressed();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Down && m_autoAdd && row() >= fixedRows() && row() == rows() - 1
        && !textMatrix(row(), m_autoAddKeyCol).isEmpty()) {
        appendEntryRow();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void Grid::mousePressEvent(QMouseEvent* e)
{
    // A click on another cell ends the open edit first; a refused edit keeps
    // the cursor where it is.
    if (m_editor && indexAt(e->position().toPoint()) != QModelIndex(m_editIndex) && !commitEdit(true)) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid())
        emit cellDoubleClicked(m_model->gridRow(i), i.column());
}
