#pragma once
// The one renderer of report tables: it puts rows into a grid's model. Here,
// and only here, a row's kind becomes the grid's row marker ("Line" under
// subtotals, totals and rule lines, which the screen, the paper and the
// workbook draw as a rule; "Eject" on a page break), its key the row data
// that drill-down reads, and its colour, background and bold the cells'
// styles. Rows are appended without telling the view row by row; the view
// hears of them once the renderer is done.
#include "ReportTable.h"
#include "platform/grid/LongestRows.h"
#include "platform/grid/RowTexts.h"

#include <vector>

class GridModel;

namespace reports {

// A column's alignment code (GridAlign) as the grid aligns its texts.
Qt::Alignment columnAlignment(int code);

// The marker the grid keeps in column 0 of a row of this kind ("" none).
QString rowMarker(RowKind kind);

// A batch of rows with their texts made as the grid takes them (numbers
// and dates written, text cells viewed where they are): the first half of
// putting rows into a grid, done apart from the model (RenderThread makes a
// batch's texts on one thread while another puts the batch before).
struct PreparedBatch {
    RowBatch batch;
    int cols = 0;
    std::vector<RowText> texts; // cols a row
    std::vector<char> chars;    // the written cells, WriteRoom a cell
    QStringList owned;          // texts made for cells that write none
};

// Makes the texts of batches for a grid whose columns are `cols` until a
// batch brings columns made from the data (as GridRenderer takes them).
class BatchTexts {
public:
    explicit BatchTexts(int cols) : m_cols(cols) {}
    void prepare(PreparedBatch& p);

private:
    int m_cols;
    bool m_columnsSet = false;
};

class GridRenderer {
public:
    explicit GridRenderer(GridModel& model);
    ~GridRenderer();
    GridRenderer(const GridRenderer&) = delete;
    GridRenderer& operator=(const GridRenderer&) = delete;

    // Appends the rows the table holds; columns the table made from its data
    // replace the model's columns (before its first rows).
    void put(const ReportTable& table);
    // The same of rows taken from a table (ReportTable::take).
    void put(const RowBatch& batch);
    // The same of a batch whose texts are made (BatchTexts).
    void put(const PreparedBatch& prepared);
    // Hands every row of `table` here from now on, as it is made.
    void follow(ReportTable& table);
    // The longest texts of each column of the rows put in, found as they
    // went in (what GridModel::longestTexts finds of them, without a walk
    // over a year's rows again), a list a column.
    QList<QStringList> longestTexts() const;

private:
    void setColumns(const QList<Column>& madeColumns);
    void put(const QList<Column>& madeColumns, std::span<const ReportRow> rows,
             const QList<ReportTable::ColumnBox>& boxes);
    void row(const ReportRow& r);
    // The row into the grid with its texts made (cols() of them).
    void append(const ReportRow& r, std::span<const RowText> texts);
    // Sets the row's colours, bold, rule and marker on grid row g.
    void style(const ReportRow& r, int g);

    GridModel& m_model;
    bool m_columnsSet = false;
    // Rows styled lately and the grid rows that took their style: a row
    // styled as one of them takes that grid row's look (GridModel::copyLook),
    // so a year of rows styled alike holds one look, not one a row.
    struct Styled {
        ReportRow row; // its cells left empty
        int gridRow = -1;
    };
    std::vector<Styled> m_styled;
    size_t m_nextStyled = 0;
    // A row's texts on their way: numbers and dates written once, straight
    // into the grid's row, text cells read where they are.
    std::vector<RowText> m_texts;
    std::vector<char> m_chars;
    QStringList m_owned;
    LongestRows m_longest;
};

// A whole table into a model, after the model's rows.
void renderTable(const ReportTable& table, GridModel& model);

} // namespace reports
