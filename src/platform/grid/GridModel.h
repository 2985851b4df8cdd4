#pragma once
// The rows of a Grid, held compactly: one block of texts per row (RowTexts;
// an appended row's texts that its columns repeat kept once, in RowWords),
// the record keys and the check box states in an array each (RowColumn), and
// the rarely used cell extras (data, colours, bold) kept apart, by row, only
// for the rows that have them. Rows are numbered as the grid numbers them: the
// heading rows (fixedRows) first, then the data rows. The Qt model shows the
// data rows; the heading rows become the column headers.
#include "RowColumn.h"
#include "RowTexts.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

class QSqlQuery;

class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class SortMode {
        Generic, // numbers by value (dates, dd-MM-yyyy, by day) before texts, texts alphabetically (case ignored)
        Text,    // every cell as text, case ignored
        Numeric  // every cell by its number value (0 when it is none)
    };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // Shape. Rows include the heading rows.
    int rows() const { return int(m_rows.size()); }
    int cols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int dataRows() const { return rows() - m_fixedRows; }
    bool isDataRow(int r) const { return r >= m_fixedRows && r < rows(); }
    void setRows(int n);
    void setCols(int n);
    void setFixedRows(int n);
    // Cuts the grid back to its heading rows.
    void clearData();

    // Texts
    QString text(int r, int c) const;
    void setText(int r, int c, const QString& t);
    QStringList rowTexts(int r) const;
    // Appends a row (missing cells empty, extra cells dropped); its index.
    int addRow(const QStringList& cells);
    void insertRowAt(int r, const QStringList& cells);
    void removeRowAt(int r);

    // Appending many rows at once: between beginAppend() and endAppend()
    // addRow and the cell setters tell the views nothing; endAppend() tells
    // them once. Calls nest; only the outermost pair counts.
    void beginAppend();
    void endAppend();
    // Appends a row of texts taken over as they are (missing cells empty);
    // its index. The cheapest way to add a row while appending.
    int appendRow(QStringList&& cells);
    // The same from views of the texts (a RowScratch's), which are copied.
    int appendRow(std::span<const RowText> cells);

    // Row data: a whole number a row carries besides its texts (a report
    // row's record key). hasRowData is false for a row that was never given one.
    bool hasRowData(int r) const;
    qint64 rowData(int r) const;
    void setRowData(int r, qint64 value);
    void clearRowData(int r);

    // Fills the grid in one pass from an executed query: one heading row with
    // the field names (the grid gets one fixed row), one row per record, a
    // null value as "". False with the driver's message when stepping fails.
    bool fill(QSqlQuery& q, QString* error = nullptr);
    // The same in parts, for rows read elsewhere (GridFeed): the grid made
    // anew with one heading row of these texts and no data row, then rows
    // appended at its end, cols() texts a row, copied from the views; the
    // views are told of the rows added (not a reset: the current cell, the
    // selection and the scroll position stay).
    void startRows(const QStringList& headings);
    // Texts one after the other: their characters, and where each ends.
    struct PackedTexts {
        std::vector<char16_t> chars;
        std::vector<qsizetype> ends;
        void add(const QString& t);
        void add(const RowText& t);
        size_t count() const { return ends.size(); }
        // The text at i, as a view of these characters.
        RowText at(size_t i) const;
        void clear();
    };
    // Appends the rows of each part in turn, cols() texts a row, the views
    // told once of them all.
    void appendRows(std::span<const PackedTexts* const> parts);
    // A field's value as the grid shows it (fill): "" for null, dates
    // dd-MM-yyyy on both engines. Safe on any thread.
    static QString cellText(const QVariant& v);

    // Cell extras. A colour that is not valid means "none".
    QVariant cellData(int r, int c) const;
    void setCellData(int r, int c, const QVariant& v);
    QColor foreColor(int r, int c) const;
    void setForeColor(int r, int c, const QColor& color);
    QColor backColor(int r, int c) const;
    void setBackColor(int r, int c, const QColor& color);
    bool bold(int r, int c) const;
    void setBold(int r, int c, bool on);
    bool italic(int r, int c) const;
    void setItalic(int r, int c, bool on);
    bool underline(int r, int c) const;
    void setUnderline(int r, int c, bool on);
    // A cell's own font size in points; 0: the grid's font size.
    double fontSize(int r, int c) const;
    void setFontSize(int r, int c, double points);
    // Row-wide settings; a cell's own setting wins.
    void setRowForeColor(int r, const QColor& color);
    void setRowBackColor(int r, const QColor& color);
    void setRowBold(int r, bool on);
    // A rule under the row across every column, in a colour and a width in
    // pixels; an invalid colour: none.
    void setRowRule(int r, const QColor& color, int width = 1);
    QColor rowRule(int r, int* width = nullptr) const;
    // Row `to` takes every extra of row `from` (colours, fonts, cell data,
    // rule) in place of its own, as if each were set on it again; the two
    // share them until either changes. Cheap: a long report styles its first
    // row of a kind and gives the rest of that kind the same look.
    void copyLook(int from, int to);
    // Whether the row has any of the extras above (colours, fonts, cell
    // data, a rule); a row without one shows plain texts only.
    bool hasLook(int r) const { return lookOf(r) != nullptr; }
    // Check-box cells: a cell shows a check box once it has a state.
    bool hasCheck(int r, int c) const;
    Qt::CheckState checkState(int r, int c) const;
    void setCheckState(int r, int c, Qt::CheckState s);
    // The same for rows first..first + size - 1 of a column, the views told once.
    void setCheckStates(int c, int first, std::span<const Qt::CheckState> states);
    void removeCheck(int r, int c);

    // Columns. No alignment set is the general one: numbers right, texts left.
    Qt::Alignment alignment(int c) const;
    void setAlignment(int c, Qt::Alignment a);
    // Columns are editable unless set otherwise; a column that is not keeps
    // its texts and its check boxes as they are (the grid opens no editor on
    // it and ignores clicks on its boxes).
    bool colEditable(int c) const;
    void setColEditable(int c, bool on);

    // Background of every other data row (none by default).
    void setAlternateBackColor(const QColor& color);
    QColor alternateBackColor() const { return m_altBack; }

    // Columns first..last boxed: every edge of their cells drawn in the
    // colour. clearData() takes the boxes away. Invalid: the column has none.
    void boxColumns(int first, int last, const QColor& color);
    QColor columnBox(int c) const;

    // Sorts the data rows by one column. Stable: equal keys keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void sortBy(int column, Qt::SortOrder order, SortMode mode);
    // The column the rows are known to be in text order by (case ignored), or
    // -1; a later change of that column or of the rows forgets it.
    int textSortedColumn() const { return m_sortedCol; }
    // sortBy in three steps, so that the order of a long list is found away
    // from the window's thread (GridSort): the texts of the column's data
    // rows from..to-1 (counted from the first data row) copied out; the
    // order of such texts, on any thread (false when `stop` turned true
    // first); the rows put in that order, the current cell and the
    // selection kept with their rows.
    struct RowOrder {
        std::vector<int> order; // order[i]: the row that goes to place i
        std::vector<int> place; // place[r]: the place row r goes to
        bool anyNumber = false; // a key read as a number: not the text order
    };
    void copyColumn(int column, int from, int to, PackedTexts* out) const;
    // The texts of data rows from..to-1 (counted from the first data row),
    // cols() a row, copied out the same way (no string is made for a cell:
    // a year's list is copied in a few large blocks); the cells of the
    // columns in blankCols are copied empty.
    void copyRows(int from, int to, PackedTexts* out, const QSet<int>& blankCols = {}) const;
    static bool sortOrder(std::span<const RowText> texts, Qt::SortOrder order, SortMode mode, RowOrder* out,
                          const std::atomic_bool* stop = nullptr);
    void applyOrder(int column, Qt::SortOrder order, const RowOrder& rows);
    // Counts the changes of the rows and their texts (not of their looks):
    // an order found for the rows as they were fits them only while it stays.
    quint64 changes() const { return m_changes; }

    // The first row from `from` (default: the first data row) whose cell in
    // the column begins with the prefix, case ignored; -1 when none. When the
    // rows are in text order by that column and the search starts at the top,
    // this is a binary search; otherwise one pass over the row texts.
    int findRow(const QString& prefix, int column, int from = -1) const;
    // The same, going on from the top when nothing is found below `from`.
    int findRowWrapping(const QString& prefix, int column, int from) const;
    // The first row from `from` whose cell begins with the typed text read
    // loosely, where findRow finds none: the invisible marks of either count
    // for nothing, and a typed document number finds the cell of the same
    // series, serial and year ("C2/2" finds C00002/24-25). One pass.
    int findRowLoosely(const QString& typed, int column, int from = -1) const;

    // Comma-separated text of every row (heading rows too), fields quoted when
    // they hold a comma, a quote or a line break. A text that a spreadsheet
    // would run as a formula (beginning with =, +, -, @, a tab or a carriage
    // return, and not a signed number) is written after a quote ('), which
    // loading takes off again. Cells of the columns in
    // blankCols are written empty in the data rows. `tell` hears the rows
    // written so far and the rows in all, every few thousand rows; when it
    // answers false the writing stops and the file at path stays as it was.
    bool saveCsv(const QString& path, QString* error = nullptr, const QSet<int>& blankCols = {},
                 const std::function<bool(int done, int total)>& tell = {}) const;
    // Replaces the rows by those of a comma-separated file; the fixed rows
    // setting stays.
    bool loadCsv(const QString& path, QString* error = nullptr);
    static QString csvLine(const QStringList& fields);
    // One cell's text as written, and back.
    static QString csvText(const QString& cell);
    static QString cellFromCsv(const QString& field);

    // Takes the texts, heading rows and column alignments of another model;
    // cells of the columns in blankCols are left empty in the data rows.
    void copyFrom(const GridModel& other, const QSet<int>& blankCols = {});
    // Takes the columns, the heading rows (texts and looks) and the column
    // settings of another model, with no data rows: a model to fill apart
    // (on a thread of its own) and then trade with the one shown.
    void copyShape(const GridModel& other);
    // Trades every row, look, record key, check box and column setting with
    // `other`; the views of each hear of it as of a reset (the columns keep
    // their widths while their count stays). Cheap: nothing is copied.
    void swapContents(GridModel& other);

    // Bytes the rows hold (texts and row records), for the benchmarks.
    size_t heldBytes() const;

    // The k longest texts of a column's rows (heading rows too), longest first.
    QStringList longestTexts(int column, int k, bool dataOnly = false) const;
    // The same for columns first..last, the rows read once; with fromRow,
    // only the rows from there on.
    QList<QStringList> longestTexts(int first, int last, int k, bool dataOnly, int fromRow = 0) const;
    static QList<QStringList> parseCsv(const QString& text);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Model index of a grid cell (invalid for heading rows) and back.
    QModelIndex cellIndex(int r, int c) const;
    int gridRow(const QModelIndex& index) const { return index.isValid() ? index.row() + m_fixedRows : -1; }

private:
    struct CellExtra {
        QVariant data;
        QColor fore, back;
        signed char bold = -1;  // -1 unset, 0 off, 1 on
        signed char italic = -1, underline = -1;
        float fontSize = 0;     // 0 unset
    };
    static constexpr qint64 kNoRowData = std::numeric_limits<qint64>::min();
    struct RowExtra {
        CellExtra row;                           // row-wide settings
        std::vector<std::pair<int, CellExtra>> cells; // by column, few per row
        QColor rule;                             // the rule under the row (invalid: none)
        int ruleWidth = 1;
        const CellExtra* cell(int c) const;
        CellExtra& cell(int c);
    };

    bool valid(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < m_cols; }
    CellExtra* extraFor(int r, int c, bool create);
    const CellExtra* extraFor(int r, int c) const;
    // The cell's extras when isSet says they hold the setting, else the row's.
    const CellExtra* styleOf(int r, int c, bool (*isSet)(const CellExtra&)) const;
    template <class F>
    void changeExtra(int r, int c, int role, F change)
    {
        if (CellExtra* e = extraFor(r, c, true)) {
            change(*e);
            cellChanged(r, c, {role});
        }
    }
    // Tells the views of a changed cell (c -1: the whole row); nothing while
    // appending. The roles are a list only when told.
    void cellChanged(int r, int c, std::initializer_list<int> roles = {});
    void rowsChangedShape();
    // The rows, or the texts of a column (-1: any), changed: the text order
    // known by it is forgotten, and the change counted (changes()).
    void forgetSort(int column = -1);
    int scanRows(const QString& prefix, int column, int from, int to) const;
    // Appends a row made (appendRow).
    int appendMade(RowTexts&& row);
    // The model made anew with one heading row of these texts (fill,
    // startRows); the caller tells the views.
    void resetTo(const QString* headings, int cols);
    // Lets the pool and the words go once only heading rows are left
    // (copied out of the pool, written out in full).
    void releasePool();
    // The row's look, or none.
    const RowExtra* lookOf(int r) const;
    // The row's look to change: its own (copied when other rows share it,
    // made when it has none).
    RowExtra& ownLook(int r);
    // Rows from..to-1 let go of their looks (before they go themselves).
    void dropLooks(int from, int to);
    // Every look gone (the rows are made anew).
    void forgetLooks();
    // The cell's check box state, -1 when it has none.
    signed char check(int r, int c) const;
    // Calls f with every array of values by row (keys, check boxes).
    template <class F>
    void eachRowColumn(F f)
    {
        f(m_keys);
        f(m_lookOf);
        for (Checks& c : m_checks)
            f(c);
    }

    // The blocks of the appended rows (appendRow, fill), let go when the
    // data rows go; declared before the rows, which it outlives.
    RowPool m_pool;
    // The texts the appended rows' columns repeat, kept once; let go with
    // the pool.
    RowWords m_words;
    // A deque: a year of rows grows without copying them all at every growth.
    std::deque<RowTexts> m_rows;
    // The looks rows have, each held once; a look no row uses is free for
    // the next one made.
    std::vector<RowExtra> m_looks;
    std::vector<int> m_lookUses; // rows using each look
    std::vector<int> m_freeLooks;
    // The rows' looks by row (-1: none); they move with their rows when rows
    // are inserted, removed or sorted.
    RowColumn<qint32, -1> m_lookOf;
    // The rows' record keys beside m_rows; empty while no row has one. A
    // year of keyed rows costs 8 bytes a row this way.
    RowColumn<qint64, kNoRowData> m_keys;
    // The check box states by column (-1: no box, else a Qt::CheckState);
    // a column's array stays empty until one of its cells has a box.
    using Checks = RowColumn<signed char, -1>;
    std::vector<Checks> m_checks;
    int m_cols = 0;
    int m_fixedRows = 1;
    std::vector<Qt::Alignment> m_align;
    std::vector<unsigned char> m_readOnly; // by column: 1 when not editable
    QColor m_altBack;
    std::vector<QColor> m_boxes; // by column
    int m_sortedCol = -1;
    quint64 m_changes = 0;
    int m_appending = 0;
    Qt::SortOrder m_sortedOrder = Qt::AscendingOrder;
};
