#pragma once
// The program's grid: a table view over a GridModel. Rows and columns are
// numbered as the grid numbers them (row 0 is the heading row while
// fixedRows() is 1); the heading rows stay in place as the column headers.
#include <QElapsedTimer>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>

#include "GridModel.h"

class GridDelegate;
class QSqlQuery;

class Grid : public QTableView {
    Q_OBJECT

public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    GridModel* gridModel() const { return m_model; }

    // Shape and texts (see GridModel)
    int rows() const { return m_model->rows(); }
    int cols() const { return m_model->cols(); }
    int fixedRows() const { return m_model->fixedRows(); }
    void setRows(int n) { m_model->setRows(n); }
    void setCols(int n) { m_model->setCols(n); }
    void setFixedRows(int n) { m_model->setFixedRows(n); }
    QString textMatrix(int r, int c) const { return m_model->text(r, c); }
    void setTextMatrix(int r, int c, const QString& t) { m_model->setText(r, c, t); }
    bool isDataRow(int r) const { return m_model->isDataRow(r); }

    // Fills the grid from an executed query (see GridModel::fill); every
    // column shown again.
    bool fill(QSqlQuery& q, QString* error = nullptr);

    // The current cell; row() is -1 when there is none.
    int row() const;
    int col() const;
    void setCurrentCell(int r, int c);
    int topRow() const;
    void setTopRow(int r);

    // Columns. Widths in pixels, or in twips for layouts stored in twips.
    int colWidth(int c) const { return columnWidth(c); }
    void setColWidth(int c, int px) { setColumnWidth(c, px); }
    int colWidthTwips(int c) const;
    // Setting a width in twips lays the column out as designed: the width
    // is kept as the column's design, which widening for the screen
    // (autoSize, widenToContents, setColWidth, the user's drag) leaves alone.
    void setColWidthTwips(int c, int twips);
    // The column's designed width in twips; the shown width when no design was set.
    int colDesignTwips(int c) const;
    bool colHidden(int c) const { return isColumnHidden(c); }
    void setColHidden(int c, bool hidden) { setColumnHidden(c, hidden); }
    // A merging column: in printed pages a cell that repeats the text of the
    // cell on its left is drawn once, over both (the screen shows both).
    bool colMerge(int c) const { return m_mergeCols.contains(c); }
    void setColMerge(int c, bool on);
    // Sizes the columns from c1 to c2 (-1: the last) to their contents and
    // headings. Measures the longest texts of each column, not every cell.
    // With fromRow, only the rows from there on are measured and a column
    // only grows (rows added to a list sized before).
    void autoSize(int c1 = 0, int c2 = -1, int fromRow = 0);
    // The same, but only a column narrower than its contents changes: it
    // grows to them; the others keep their widths.
    void widenToContents(int c1 = 0, int c2 = -1);
    // While one lives, the sizing above takes each column's longest texts
    // from here instead of reading the rows: the texts (five a column, of
    // the data rows, as GridModel::longestTexts gives them) found where the
    // rows were made, on a thread of their own. Texts for other than every
    // column are not taken.
    class LongestTexts {
    public:
        LongestTexts(Grid& grid, const QList<QStringList>& texts);
        ~LongestTexts();
        LongestTexts(const LongestTexts&) = delete;
        LongestTexts& operator=(const LongestTexts&) = delete;

    private:
        Grid& m_grid;
        const QList<QStringList>* m_before;
    };
    double twipsPerPixel() const;

    int findRow(const QString& prefix, int c, int from = -1) const { return m_model->findRow(prefix, c, from); }
    int findRowLoosely(const QString& typed, int c, int from = -1) const
    {
        return m_model->findRowLoosely(typed, c, from);
    }

    // Typing in the grid moves to the next row, from the current one, whose
    // cell in the current column begins with the characters typed together.
    void setAutoSearch(bool on) { m_autoSearch = on; }
    bool autoSearch() const { return m_autoSearch; }

    bool saveCsv(const QString& path, QString* error = nullptr, const QSet<int>& blankCols = {}) const
    {
        return m_model->saveCsv(path, error, blankCols);
    }
    bool loadCsv(const QString& path, QString* error = nullptr) { return m_model->loadCsv(path, error); }

    void copyRowsFrom(const GridModel& other, const QSet<int>& blankCols = {})
    {
        m_model->copyFrom(other, blankCols);
    }

    // Lays the rows out again; rows added below the shown ones only move the
    // scroll bar (the cells shown are not painted again).
    void doItemsLayout() override;

    // ---- room ----------------------------------------------------------------
    // The grid asks its layout for the height that shows n data rows under
    // its headings, a horizontal scroll bar's room included; the window's
    // further room goes to it when its layout stretches it. With `wanted`
    // rows (more than n) the grid asks for their height when the window has
    // it (its size hint), and takes the height of n rows where the screen is
    // short (its least height).
    void setRowsShown(int n, int wanted = 0);
    QSize sizeHint() const override;
    int rowsShownAsked() const { return m_rowsShown; }
    // The width that shows every shown column whole beside a vertical
    // scroll bar.
    int widthForCols() const;
    // The data rows shown whole at the grid's present size (those the grid
    // has, up to what its viewport holds).
    int rowsShownWhole() const;
    // The rows the viewport holds whole, whether or not the grid has them.
    int rowsRoom() const;
    // The shown columns that lie partly or wholly outside the viewport when
    // it is scrolled to its left edge.
    QList<int> colsOutside() const;

    // ---- rows --------------------------------------------------------------
    // Appends a row (missing cells empty); its index.
    int addRow(const QStringList& cells = {}) { return m_model->addRow(cells); }
    // Removes a row; an edit open on it is dropped.
    void removeRow(int r);
    // Appends an empty row and puts the cursor on its first editable column;
    // the new row's index.
    int appendEntryRow();
    // With auto add on, the grid appends an empty row (appendEntryRow) when
    // it takes the focus without data rows, and when Down is pressed on the
    // last row while that row's cell in keyCol is not empty.
    void setAutoAddRow(bool on, int keyCol = 0);
    bool autoAddRow() const { return m_autoAdd; }

    // ---- in-place editing ---------------------------------------------------
    // An editable grid opens an editor on its current cell when a character
    // is typed, on F2 and on a double-click; the cursor then moves cell by
    // cell. In the editor Enter ends the edit, Up and Down end it and move,
    // Tab ends it and moves to the next control, Escape drops it; a click on
    // another cell ends it first. An edit ends only when no validateEdit
    // handler refuses it; a refused edit keeps its editor, except when the
    // focus leaves the grid, which drops it. Check-box cells of an editable
    // column are ticked by a click on the box or the space bar, with
    // beforeEdit and afterEdit around the change.
    void setEditable(bool on);
    bool editable() const { return editTriggers() != QAbstractItemView::NoEditTriggers; }
    // With Tab moving between cells, Tab and Shift+Tab (in the editor: once
    // the edit has ended) move to the next or previous shown cell, row by row, and
    // leave the grid for the next or previous control only past its last or
    // first data cell. Off: Tab leaves the grid at once.
    void setTabMovesCells(bool on) { m_tabCells = on; }
    bool tabMovesCells() const { return m_tabCells; }
    // Columns are editable unless set otherwise (see GridModel).
    bool colEditable(int c) const { return m_model->colEditable(c); }
    void setColEditable(int c, bool on) { m_model->setColEditable(c, on); }
    // Most characters an editor takes (0: no limit). Read when an editor
    // opens, so a beforeEdit handler may set it for the edit it allows.
    int editMaxLength() const { return m_editMaxLength; }
    void setEditMaxLength(int n) { m_editMaxLength = std::max(n, 0); }
    // Most characters an editor of the column takes, beside the grid's own
    // maximum (the smaller counts; 0: none of its own).
    void setColEditMaxLength(int c, int n) { m_colMaxLength.insert(c, std::max(n, 0)); }
    // The column holds document numbers or codes: what its editor is typed
    // or pasted keeps no invisible mark (platform/TypedText.h).
    void setColEditCode(int c) { m_codeCols.insert(c); }
    // The texts a column's editor accepts, as one regular expression over the
    // whole text ("\\d{0,3}": up to three digits); empty: any text.
    void setColEditPattern(int c, const QString& pattern);
    // A drop-down list for a column's cells. An item "name\tcode" shows both
    // parts in the list and puts the name into the cell; an item " " lets a
    // cell be cleared.
    void setColComboList(int c, const QStringList& items);
    QStringList colComboList(int c) const { return m_comboLists.value(c); }

    bool isEditing() const { return !m_editor.isNull(); }
    int editRow() const;
    int editCol() const;
    QWidget* editorWidget() const { return m_editor; }
    // The text in the open editor (for a drop-down cell: the chosen name).
    QString editText() const;
    void setEditText(const QString& t);
    // Opens an editor on a cell of an editable grid; false when the column
    // is not editable, the cell is a check box or a beforeEdit handler
    // refused.
    bool editCell(int r, int c);
    // Ends the open edit as Enter does; false when it was refused (the
    // editor stays). True when no edit is open.
    bool finishEditing();
    // Drops the open edit: the cell keeps its text.
    void cancelEditing();

signals:
    // Enter or Return on the grid (also when it ends an edit), and a
    // double-click on a data cell (grid numbering).
    void returnPressed();
    void cellDoubleClicked(int row, int col);

    // Editing events; connect them directly (the flags are written back).
    // beforeEdit: an editor is about to open on the cell, or its check box to
    // change; cancel keeps the cell as it is.
    void beforeEdit(int row, int col, bool& cancel);
    // validateEdit: the edit is about to be stored (editText() holds the new
    // text); cancel refuses it and keeps the editor open.
    void validateEdit(int row, int col, bool& cancel);
    // afterEdit: the new text or check state is in the cell.
    void afterEdit(int row, int col);
    // A key pressed on the grid (not in an editor), before the grid acts on
    // it; handled stops the grid's own handling.
    void keyDown(int key, Qt::KeyboardModifiers modifiers, bool& handled);
    // A key pressed in the open editor that the grid does not take itself
    // (Enter, Escape, Tab, Up and Down are its own), before the editor sees
    // it, text being what the key types; handled keeps it from the editor.
    // The key that opens an editor by typing comes here too.
    void editorKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool& handled);
    // The focus came to the grid (its editor included) from another control
    // of its window, or left it for another control of its window; a message
    // box or another window taking the focus meanwhile does not count.
    void gotFocus();
    void lostFocus();

protected:
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Per column c1..c2: the widest of its headings (each plus
    // headingExtra) and of its longest texts (of the rows from fromRow on).
    QList<int> textsWidths(int c1, int c2, int headingExtra, int fromRow = 0) const;
    friend class GridDelegate;
    // The delegate's side of editing.
    QWidget* createCellEditor(QWidget* parent, const QModelIndex& index);
    void loadEditor(QWidget* editor, const QModelIndex& index) const;
    bool editorKey(QKeyEvent* e);
    void editorFocusLost(Qt::FocusReason reason);
    bool toggleCheck(const QModelIndex& index);

    // Validates and stores the open edit; a refused edit gets the focus
    // back when refocus is set.
    bool commitEdit(bool refocus);
    bool owns(const QWidget* w) const;
    void onFocusChanged(QWidget* old, QWidget* now);
    void dropEditTracking(int firstRow, int lastRow);

    GridModel* m_model;
    GridDelegate* m_delegate;
    const QList<QStringList>* m_longest = nullptr; // LongestTexts
    int m_rowsShown = 0;
    QMetaObject::Connection m_focusWatch; // the application's focus changes
    int m_rowsWanted = 0;
    int heightForRows(int n) const;
    bool m_autoSearch = false;
    QString m_typed;
    QElapsedTimer m_typedTimer;

    // Moves the cursor to the next or previous shown data cell; false at the
    // end of the grid.
    bool tabToCell(bool forward);

    bool m_tabCells = false;
    QSet<int> m_mergeCols;
    QHash<int, int> m_designTwips;
    bool m_autoAdd = false;
    int m_autoAddKeyCol = 0;
    int m_editMaxLength = 0;
    QHash<int, int> m_colMaxLength;
    QSet<int> m_codeCols;
    QHash<int, QRegularExpression> m_patterns;
    QHash<int, QStringList> m_comboLists;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    bool m_validating = false;
    bool m_keyToEditor = false; // a key is being handed to the editor
    bool m_focusInside = false;
    bool m_rowsAddedBelow = false; // rows came below the shown ones since the last layout
    bool m_layoutAll = false;      // anything else changed since the last layout
};
