/*
 * Puts report rows into a grid's model, texts first, then key and look. Rows of a table or a plain
 * batch have their texts made here one at a time, while a prepared batch brings them from
 * BatchTexts; both ways meet in append(). Made columns are set before the first row is appended,
 * and column boxes follow the rows. The model is in append mode from the renderer's construction
 * to its destruction, so the renderer has to be destroyed before the append ends.
 */
#include "ReportRender.h"

#include "platform/grid/GridModel.h"

#include <algorithm>

namespace reports {

namespace {

// Whether the row sets anything on the grid besides its texts and key.
bool styled(const ReportRow& r)
{
    // A subtotal, total, rule line or page break counts as styled even without colours, because
    // its kind has to reach style() to set the marker.
    return r.colour.isValid() || r.back.isValid() || r.bold || !r.styles.empty() || r.rule.isValid()
           || (r.kind != RowKind::Detail && r.kind != RowKind::Heading);
}

bool sameStyle(const ReportRow& a, const ReportRow& b)
{
    auto same = [](const CellStyle& x, const CellStyle& y) {
        return x.col == y.col && x.colour == y.colour && x.back == y.back && x.bold == y.bold;
    };
    // The kind is compared because it decides the marker, and the rule's width only where there is
    // a rule. Cell styles must match in number and order; the same ones in another order merely
    // count as a new style.
    return a.kind == b.kind && a.colour == b.colour && a.back == b.back && a.bold == b.bold && a.from == b.from
           && a.to == b.to && a.rule == b.rule && (!a.rule.isValid() || a.ruleWidth == b.ruleWidth)
           && std::equal(a.styles.begin(), a.styles.end(), b.styles.begin(), b.styles.end(), same);
}

// The grid's texts of a row of a grid of `cols` columns: a text cell viewed
// where its characters are, any other written into its room of `chars`
// (WriteRoom a cell) or, where it writes none, made a text kept in `owned`
// (whose characters stay where they are as the list grows). Cells past the
// row's are empty.
void rowTexts(const ReportRow& r, int cols, RowText* texts, char* chars, QStringList& owned)
{
    // A row of 3 cells in a grid of 5 columns gives 3 texts and 2 empty ones; cells beyond the
    // grid's columns are dropped.
    const int n = std::min(int(r.cells.size()), cols);
    for (int c = 0; c < n; ++c) {
        const Cell& cell = r.cells[size_t(c)];
        char* room = chars + size_t(c) * Cell::WriteRoom;
        if (cell.format == CellFormat::Text) {
            // The view borrows the cell's characters, so the row must stay alive and unchanged
            // until the grid has taken the texts.
            texts[c] = RowText(reinterpret_cast<const char16_t*>(cell.text.constData()), cell.text.size());
        } else if (const int length = cell.write(room); length >= 0) {
            texts[c] = length > 0 ? RowText(room, std::min(length, Cell::WriteRoom)) : RowText();
        } else {
            owned.append(cell.toString());
            const QString& made = owned.constLast();
            texts[c] = RowText(reinterpret_cast<const char16_t*>(made.constData()), made.size());
        }
    }
    std::fill(texts + n, texts + cols, RowText());
}

} // namespace

void BatchTexts::prepare(PreparedBatch& p)
{
    // Only the first made columns count, as in GridRenderer::setColumns, so that both sides go on
    // with the same width.
    if (!m_columnsSet && !p.batch.madeColumns.isEmpty()) {
        m_columnsSet = true;
        m_cols = int(p.batch.madeColumns.size());
    }
    const size_t rows = p.batch.rows.size(), cols = size_t(std::max(m_cols, 0));
    p.cols = int(cols);
    // Both buffers get their full size before any text is made, since the texts point into `chars`
    // and growing it midway would leave them dangling. With 6 columns, row 2 starts at text 12.
    p.texts.resize(rows * cols);
    p.chars.resize(rows * cols * size_t(Cell::WriteRoom));
    p.owned.clear();
    for (size_t i = 0; i < rows; ++i)
        rowTexts(p.batch.rows[i], int(cols), p.texts.data() + i * cols, p.chars.data() + i * cols * size_t(Cell::WriteRoom),
                 p.owned);
}

QString rowMarker(RowKind kind)
{
    switch (kind) {
    case RowKind::Subtotal:
    case RowKind::Total:
    case RowKind::Line: return QStringLiteral("Line");
    case RowKind::Eject: return QStringLiteral("Eject");
    case RowKind::Detail:
    case RowKind::Heading: break;
    }
    return {};
}

Qt::Alignment columnAlignment(int code)
{
    if (GridAlign::isRight(code))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (GridAlign::isCentred(code))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    // The general code gives no alignment flags; codes that are neither right, centred nor general
    // fall through to left.
    if (code == GridAlign::General)
        return {};
    return Qt::AlignLeft | Qt::AlignVCenter;
}

GridRenderer::GridRenderer(GridModel& model) : m_model(model) { m_model.beginAppend(); }

GridRenderer::~GridRenderer() { m_model.endAppend(); }

void GridRenderer::put(const ReportTable& table) { put(table.madeColumns(), table.rows(), table.columnBoxes()); }

void GridRenderer::put(const RowBatch& batch) { put(batch.madeColumns, batch.rows, batch.boxes); }

void GridRenderer::put(const PreparedBatch& p)
{
    // Columns come first, as the width compared below may be the one they set.
    setColumns(p.batch.madeColumns);
    const size_t cols = size_t(p.cols);
    if (p.cols == m_model.cols())
        for (size_t i = 0; i < p.batch.rows.size(); ++i)
            append(p.batch.rows[i], std::span<const RowText>(p.texts).subspan(i * cols, cols));
    else // made for other columns than the grid has: made again here
        for (const ReportRow& r : p.batch.rows)
            row(r);
    for (const ReportTable::ColumnBox& b : p.batch.boxes)
        m_model.boxColumns(b.first, b.last, b.colour);
}

void GridRenderer::setColumns(const QList<Column>& cols)
{
    if (m_columnsSet || cols.isEmpty())
        return;
    m_columnsSet = true;
    m_model.clearData();
    // The remembered styles name grid rows from before the clear, so they go with them; the
    // longest texts start again too and take their width at the next append.
    m_styled.clear();
    m_longest = LongestRows();
    m_model.setCols(int(cols.size()));
    for (int c = 0; c < cols.size(); ++c) {
        m_model.setText(0, c, cols[c].caption);
        m_model.setAlignment(c, columnAlignment(cols[c].align));
    }
}

void GridRenderer::put(const QList<Column>& cols, std::span<const ReportRow> rows,
                       const QList<ReportTable::ColumnBox>& boxes)
{
    setColumns(cols);
    for (const ReportRow& r : rows)
        row(r);
    for (const ReportTable::ColumnBox& b : boxes)
        m_model.boxColumns(b.first, b.last, b.colour);
}

void GridRenderer::follow(ReportTable& table)
{
    // The table's callback holds this renderer's address, so the renderer must outlive the last
    // rows the table hands over.
    table.stream([this](const ReportTable& t) { put(t); });
}

void GridRenderer::row(const ReportRow& r)
{
    const size_t cols = size_t(std::max(m_model.cols(), 0));
    if (m_texts.size() != cols) {
        m_texts.resize(cols);
        m_chars.resize(cols * size_t(Cell::WriteRoom));
    }
    // The texts of the row before may point into this list, so it is emptied only now that they
    // are no longer needed.
    m_owned.clear();
    rowTexts(r, int(cols), m_texts.data(), m_chars.data(), m_owned);
    append(r, m_texts);
}

void GridRenderer::append(const ReportRow& r, std::span<const RowText> texts)
{
    const int g = m_model.appendRow(texts);
    if (m_longest.cols() != m_model.cols())
        m_longest = LongestRows(m_model.cols());
    for (int c = 0; c < m_model.cols(); ++c)
        m_longest.see(c, int(texts[size_t(c)].size()), g);
    if (r.hasKey)
        m_model.setRowData(g, r.key);
    if (!styled(r))
        return;
    // A row styled like a remembered one copies that grid row's look and skips style().
    for (const Styled& s : m_styled)
        if (sameStyle(s.row, r)) {
            m_model.copyLook(s.gridRow, g);
            return;
        }
    style(r, g);
    constexpr size_t kStylesKept = 8;
    Styled kept{r, g}; // a new style is rare: the copy's cells are let go at once
    kept.row.cells = {};
    // The first eight styles fill the list, then the oldest slot is overwritten: the ninth goes to
    // slot 0, the tenth to slot 1, the seventeenth to slot 0 again.
    if (m_styled.size() < kStylesKept)
        m_styled.push_back(std::move(kept));
    else
        m_styled[m_nextStyled++ % kStylesKept] = std::move(kept);
}

void GridRenderer::style(const ReportRow& r, int g)
{
    if (r.wholeRow()) {
        if (r.colour.isValid())
            m_model.setRowForeColor(g, r.colour);
        if (r.back.isValid())
            m_model.setRowBackColor(g, r.back);
        if (r.bold)
            m_model.setRowBold(g, true);
    } else {
        // A negative `to` means up to the last column: in 6 columns, from 2 to -1 covers 2 to 5,
        // and a `to` of 9 also stops at 5.
        const int last = r.to < 0 ? m_model.cols() - 1 : std::min(r.to, m_model.cols() - 1);
        for (int c = r.from; c <= last; ++c) {
            if (r.colour.isValid())
                m_model.setForeColor(g, c, r.colour);
            if (r.back.isValid())
                m_model.setBackColor(g, c, r.back);
            if (r.bold)
                m_model.setBold(g, c, true);
        }
    }
    // Cell styles come after the row's own, so a cell's colour is set last; a cell style without
    // bold leaves the row's bold standing.
    for (const CellStyle& s : r.styles) {
        if (s.col < 0 || s.col >= m_model.cols())
            continue;
        if (s.colour.isValid())
            m_model.setForeColor(g, s.col, s.colour);
        if (s.back.isValid())
            m_model.setBackColor(g, s.col, s.back);
        if (s.bold)
            m_model.setBold(g, s.col, true);
    }
    if (r.rule.isValid())
        m_model.setRowRule(g, r.rule, r.ruleWidth);
    if (const QString marker = rowMarker(r.kind); !marker.isEmpty())
        m_model.setCellData(g, 0, marker);
}

QList<QStringList> GridRenderer::longestTexts() const
{
    if (m_longest.cols() != m_model.cols()) // no row yet
        return QList<QStringList>(m_model.cols());
    // The row numbers noted in append() are turned into texts here, so the model must still hold
    // those rows.
    return m_longest.texts(m_model);
}

void renderTable(const ReportTable& table, GridModel& model)
{
    GridRenderer out(model);
    out.put(table);
}

} // namespace reports
