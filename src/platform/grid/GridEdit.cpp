// The grid's in-place editing: editors, their keys and focus, the editing
// events, check boxes, and the rows an entry grid adds and removes.
#include "Grid.h"

#include "GridDelegate.h"
#include "platform/TypedText.h"
#include "platform/WindowHandlers.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

namespace {
// The cell text of a drop-down item "name\tcode".
QString itemName(const QString& item) { return item.section(QLatin1Char('\t'), 0, 0); }
} // namespace

void Grid::setEditable(bool on)
{
    if (on) {
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::AnyKeyPressed);
        setSelectionBehavior(QAbstractItemView::SelectItems);
    } else {
        // An edit under way is dropped, not stored.
        cancelEditing();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    }
}

void Grid::setColEditPattern(int c, const QString& pattern)
{
    // The whole text has to match: "[0-9]+" does not allow "12a". The pattern is read when an
    // editor is made, so one already open keeps its own.
    if (pattern.isEmpty())
        m_patterns.remove(c);
    else
        m_patterns.insert(c, QRegularExpression(QRegularExpression::anchoredPattern(pattern)));
}

void Grid::setColComboList(int c, const QStringList& items)
{
    if (items.isEmpty())
        m_comboLists.remove(c);
    else
        m_comboLists.insert(c, items);
}

void Grid::setAutoAddRow(bool on, int keyCol)
{
    m_autoAdd = on;
    m_autoAddKeyCol = keyCol;
}

// The persistent index follows the cell as rows come and go above it. A negative row during an
// edit means that the edited row is gone, which commitEdit checks.
int Grid::editRow() const { return m_editor ? m_model->gridRow(m_editIndex) : -1; }

int Grid::editCol() const { return m_editor ? m_editIndex.column() : -1; }

QString Grid::editText() const
{
    if (auto* le = qobject_cast<QLineEdit*>(m_editor))
        return le->text();
    // The name is taken from the item's data, as the shown text no longer has the tab that ends
    // it.
    if (auto* cb = qobject_cast<QComboBox*>(m_editor))
        return cb->currentIndex() < 0 ? QString() : itemName(cb->currentData().toString());
    return {};
}

void Grid::setEditText(const QString& t)
{
    if (auto* le = qobject_cast<QLineEdit*>(m_editor)) {
        le->setText(t);
    } else if (auto* cb = qobject_cast<QComboBox*>(m_editor)) {
        int found = -1;
        for (int i = 0; i < cb->count() && found < 0; ++i)
            if (itemName(cb->itemData(i).toString()) == t)
                found = i;
        // A name not in the list leaves nothing chosen, and editText is then empty. Setting the
        // index from code does not send activated, so the edit stays open.
        cb->setCurrentIndex(found);
    }
}

bool Grid::editCell(int r, int c)
{
    // No second edit starts over an open one; the answer is whether this very cell is being
    // edited.
    if (m_editor)
        return editRow() == r && editCol() == c;
    const QModelIndex i = m_model->cellIndex(r, c);
    if (!editable() || !i.isValid())
        return false;
    setCurrentIndex(i);
    QTableView::edit(i, QAbstractItemView::AllEditTriggers, nullptr);
    // A beforeEdit handler may have refused, so the state is asked, not assumed.
    return isEditing();
}

bool Grid::finishEditing() { return commitEdit(true); }

void Grid::cancelEditing()
{
    if (m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Forgotten before the base class closes it: closing moves the focus, and the calls this
    // brings must find no edit left to commit.
    if (editor == m_editor)
        m_editor = nullptr;
    QTableView::closeEditor(editor, hint);
}

// The way an edit reaches the model: validateEdit, close, store, afterEdit. False means that it
// was refused or is already being validated; true also comes back when there was nothing to
// commit. With refocus a refused editor gets the focus back.
bool Grid::commitEdit(bool refocus)
{
    if (!m_editor)
        return true;
    // A validateEdit handler may cause another commit, for instance by calling finishEditing; that
    // inner one is refused while the outer one decides.
    if (m_validating)
        return false;
    bool cancel = false;
    {
        const QScopedValueRollback guard(m_validating, true);
        emit validateEdit(editRow(), editCol(), cancel);
    }
    if (!m_editor)
        return !cancel; // a handler dropped the edit
    if (cancel) {
        if (refocus)
            m_editor->setFocus();
        return false;
    }
    // Read before closeEditor, after which editRow gives -1 and editText an empty text.
    const int r = editRow();
    const int c = editCol();
    const QString text = editText();
    closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    if (r < 0)
        return true; // its row went meanwhile
    // Stored once the editor is gone, so that an afterEdit handler finds the new text and may open
    // another edit.
    m_model->setText(r, c, text);
    emit afterEdit(r, c);
    return true;
}

// A move made by a validateEdit handler does not touch the edit, as the commit that asked the
// handler decides on it.
void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Moving the cursor off the edited cell ends the edit; a refused edit
    // is dropped, as the cursor has already gone.
    if (m_editor && current != QModelIndex(m_editIndex) && !m_validating && !commitEdit(false))
        cancelEditing();
    QTableView::currentChanged(current, previous);
}

QWidget* Grid::createCellEditor(QWidget* parent, const QModelIndex& index)
{
    const int r = m_model->gridRow(index);
    const int c = index.column();
    if (m_editor || !m_model->colEditable(c) || m_model->hasCheck(r, c))
        return nullptr;
    // A beforeEdit handler may remove rows or reload the grid; the persistent index tells
    // afterwards whether the cell still exists.
    const QPersistentModelIndex cell(index);
    bool cancel = false;
    emit beforeEdit(r, c, cancel);
    if (cancel || !cell.isValid())
        return nullptr;
    QWidget* w = nullptr;
    const QStringList items = m_comboLists.value(c);
    if (!items.isEmpty()) {
        auto* cb = new QComboBox(parent);
        // The tab is replaced for display only. The unchanged item goes along as data, where
        // editText, setEditText and loadEditor look for the name.
        for (const QString& item : items)
            cb->addItem(QString(item).replace(QLatin1Char('\t'), QLatin1String("   ")), item);
        // choosing an item ends the edit
        connect(cb, &QComboBox::activated, this, [this] { commitEdit(true); });
        w = cb;
    } else {
        auto* le = new QLineEdit(parent);
        le->setFrame(false);
        // The smaller of the grid's and the column's limit holds, and 0 is no limit: 20 and 8 give
        // 8.
        for (const int most : {m_editMaxLength, m_colMaxLength.value(c)})
            if (most > 0 && most < le->maxLength())
                le->setMaxLength(most);
        const auto pattern = m_patterns.constFind(c);
        if (pattern != m_patterns.constEnd())
            le->setValidator(new QRegularExpressionValidator(*pattern, le));
        if (m_codeCols.contains(c))
            keepsNoInvisibleMarks(le);
        w = le;
    }
    w->setObjectName(QStringLiteral("gridEditor"));
    // Set before returning, as loadEditor fills only the widget that m_editor names.
    m_editor = w;
    m_editIndex = cell;
    return w;
}

void Grid::loadEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor != m_editor)
        return;
    const QString text = m_model->text(m_model->gridRow(index), index.column());
    if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        le->setText(text);
    } else if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        int found = -1;
        for (int i = 0; i < cb->count() && found < 0; ++i)
            if (itemName(cb->itemData(i).toString()) == text)
                found = i;
        cb->setCurrentIndex(found);
    }
}

// True keeps the key from the editor. Enter and Tab are taken even when the edit is refused, so
// the editor stays open and the cursor stays put.
bool Grid::editorKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (commitEdit(true))
            emit returnPressed();
        return true;
    case Qt::Key_Escape:
        cancelEditing();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The edit has to end first: focusNextPrevChild moves from cell to cell only while no
        // editor is open.
        if (commitEdit(true))
            focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (qobject_cast<QComboBox*>(m_editor))
            return false; // the list's own choice
        if (commitEdit(true)) {
            // The key goes to the grid as a new event once the editor has closed, so the cursor
            // moves as it does without an edit.
            QKeyEvent move(QEvent::KeyPress, e->key(), e->modifiers());
            keyPressEvent(&move);
        }
        return true;
    }
    default: {
        bool handled = false;
        emit editorKeyDown(e->key(), e->modifiers(), e->text(), handled);
        return handled;
    }
    }
}

void Grid::editorFocusLost(Qt::FocusReason reason)
{
    // A popup opening, a switch to another window or a message shown by a validateEdit handler
    // does not end the edit.
    if (!m_editor || m_validating || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
        || !handlers::shown(this) || handlers::held(this))
        return;
    QWidget* now = QApplication::focusWidget();
    if (!now || owns(now) || now->window() != window())
        return;
    // The focus left the grid for another control: the edit ends, or is
    // dropped when refused.
    if (!commitEdit(false))
        cancelEditing();
}

bool Grid::focusNextPrevChild(bool next)
{
    // Tab on the grid, or in its editor once the edit has ended.
    if (m_tabCells && !m_editor && tabToCell(next))
        return true;
    return QTableView::focusNextPrevChild(next);
}

// Goes through the cells in reading order, passing over hidden columns. With three columns, Tab in
// the last cell of row 2 leads to column 0 of row 3. False at either end of the data rows lets the
// focus leave the grid; that check also ends the loop when all columns are hidden.
bool Grid::tabToCell(bool forward)
{
    int r = row();
    int c = col();
    if (!isDataRow(r))
        return false;
    do {
        c += forward ? 1 : -1;
        if (c >= cols()) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = cols() - 1;
            --r;
        }
        if (!isDataRow(r))
            return false;
    } while (isColumnHidden(c));
    setCurrentCell(r, c);
    return true;
}

// True comes back even when nothing is ticked, so that the delegate reports the click or key as
// taken.
bool Grid::toggleCheck(const QModelIndex& index)
{
    const int r = m_model->gridRow(index);
    const int c = index.column();
    if (!editable() || !m_model->hasCheck(r, c) || !m_model->colEditable(c))
        return true;
    bool cancel = false;
    emit beforeEdit(r, c, cancel);
    // Asked again, as the beforeEdit handler may have changed the cell.
    if (cancel || !m_model->hasCheck(r, c))
        return true;
    m_model->setCheckState(r, c, m_model->checkState(r, c) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit afterEdit(r, c);
    return true;
}

void Grid::removeRow(int r)
{
    if (!m_model->isDataRow(r))
        return;
    m_model->removeRowAt(r);
}

void Grid::dropEditTracking(int firstRow, int lastRow)
{
    // Without an edit this is -1, outside any range that starts at 0 or later.
    const int r = editRow();
    if (r >= firstRow && r <= lastRow)
        cancelEditing();
}

int Grid::appendEntryRow()
{
    const int r = m_model->addRow({});
    int c = 0;
    // The cursor goes to the first visible column that can be edited, or to column 0 when there is
    // none.
    while (c < cols() && (isColumnHidden(c) || !colEditable(c)))
        ++c;
    setCurrentCell(r, c < cols() ? c : 0);
    return r;
}

bool Grid::owns(const QWidget* w) const
{
    // Parents are followed across windows, so a drop-down list's popup is
    // the grid's too.
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void Grid::onFocusChanged(QWidget*, QWidget* now)
{
    // The focus a closing window hands on leaves no grid of it, nor does
    // the focus its controls hand on as its work holds them.
    if (!now || !handlers::shown(this) || handlers::held(this))
        return;
    if (owns(now)) {
        // Moves between the grid and its editor are no new entry, so gotFocus comes once until
        // lostFocus. Focus in another window leaves the flag set, and coming back from a dialog
        // tells nothing.
        if (m_focusInside)
            return;
        m_focusInside = true;
        emit gotFocus();
        // No data row yet: an entry grid gets one to type in.
        if (m_autoAdd && rows() <= fixedRows() && cols() > 0)
            appendEntryRow();
    } else if (m_focusInside && now->window() == window()) {
        m_focusInside = false;
        emit lostFocus();
    }
}
