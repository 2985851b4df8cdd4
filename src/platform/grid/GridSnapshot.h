#pragma once
// What a grid shows, taken at one moment and kept without the widget: the
// texts, the heading rows, hidden rows, the columns (width in twips, hidden,
// alignment code, merging), each cell's data (the row markers), colour and
// font flags, and the grid's font. Every output of a grid reads it: page
// composition, draft text, the grid's own print and the spreadsheet exports.
//
// Rows and columns are numbered as the grid numbers them: rows 0 to
// fixedRows - 1 are the heading rows (row 0 the column captions), then the
// data rows. Texts are shared with the grid, not copied; the cell extras are
// kept only for the cells that have any, so a snapshot costs little more
// than the list of its texts.
//
// Row markers the report windows put into a cell's data: "Line" in column 0
// (a total row with rules), "Eject" in column 0 (a page break), "LineFCol" in
// column 1 (the rules cover the columns from the number in column 2's data
// to the number in column 3's).
#include "GridAlign.h"
#include "GridModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <utility>
#include <vector>

class Grid;

struct GridSnapshot {
    struct Column {
        double width = 0; // twips, as shown
        bool hidden = false;
        int align = GridAlign::General;
        bool merge = false; // a cell repeating the text on its left is drawn once
        // The width the column was laid out with, before the screen widened
        // it to its heading and contents (twips; 0: the shown width).
        double designWidth = 0;
        // Every edge of the column's cells drawn in this colour (0x00BBGGRR).
        bool boxed = false;
        quint32 boxColor = 0;
        double designed() const { return designWidth > 0 ? designWidth : width; }
    };
    // What a cell carries besides its text.
    struct CellStyle {
        QString data;          // the cell's data: row markers and their column numbers
        quint32 foreColor = 0; // stored colour (0x00BBGGRR); 0: the grid's
        double fontSize = 0;   // points; 0: the grid's
        bool bold = false, italic = false, underline = false;

        bool isPlain() const;
    };
    struct Cell : CellStyle {
        QString text;
    };
    struct Row {
        QStringList texts;
        std::vector<std::pair<int, CellStyle>> styles; // by column, only the cells that have one
        bool hidden = false;
    };

    QList<Column> columns;
    QList<Row> rows;
    int fixedRows = 1;
    QString fontName = QStringLiteral("Tahoma");
    double fontSize = 8; // points
    bool fontBold = false;
    bool headingBold = false;      // the font of the heading rows as the grid shows them
    quint32 foreColor = 0;         // text and rules
    quint32 lineColor = 0x00C0C0C0; // grid lines

    GridSnapshot() = default;
    GridSnapshot(const GridSnapshot&) = default;
    GridSnapshot(GridSnapshot&&) noexcept = default;
    GridSnapshot& operator=(const GridSnapshot&) = default;
    GridSnapshot& operator=(GridSnapshot&&) noexcept = default;
    ~GridSnapshot();

    // Tests: told, on the thread that frees them, of the rows a snapshot
    // lets go of as it ends (the last copy holding them: a year's rows take
    // seconds to free), and of those a grid's model lets go of as it ends
    // (rowsFreed). Null takes it off.
    static void setRowsFreedObserver(std::function<void(int rows)> observer);
    static void rowsFreed(int rows);

    // The grid as it shows now.
    static GridSnapshot of(const Grid& grid);
    // The same taken in parts: `tell` hears the rows taken so far and the
    // grid's rows after each part (so that the window goes on between
    // them); when it answers false the snapshot ends there, with the rows
    // taken until then.
    static GridSnapshot of(const Grid& grid, const std::function<bool(int done, int total)>& tell);
    // The grid's columns, font and heading rows, without its data rows:
    // the data rows of a long list are copied out apart, in parts
    // (GridModel::copyRows), and added with addRows where they are used.
    static GridSnapshot headingsOf(const Grid& grid);

    int rowCount() const { return int(rows.size()); }
    int colCount() const { return int(columns.size()); }
    bool isDataRow(int r) const { return r >= fixedRows && r < rowCount(); }
    bool hiddenRow(int r) const { return r >= 0 && r < rowCount() && rows[r].hidden; }
    // Empty outside the grid.
    QString text(int r, int c) const;
    // A blank style for a cell without one or outside the grid.
    const CellStyle& style(int r, int c) const;
    QString data(int r, int c) const { return style(r, c).data; }
    Cell cell(int r, int c) const;
    // How a cell shows its text across: the column's alignment, the general
    // one putting numbers to the right (Qt::AlignLeft, AlignHCenter or AlignRight).
    Qt::Alignment shownAlignment(int r, int c) const;

    // Building one by hand (for outputs of rows that no grid shows).
    int addColumn(double width, int align = GridAlign::General);
    // A row with these texts, missing ones empty; its index.
    int addRow(const QStringList& texts = {});
    // Plain rows of the texts, colCount() a row, as GridModel::copyRows
    // copies them out.
    void addRows(const GridModel::PackedTexts& texts);
    void setText(int r, int c, const QString& text);
    // The cell's style to change, made when missing.
    CellStyle& styleAt(int r, int c);
};
