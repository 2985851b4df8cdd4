#include "ReportRender.h"

#include "platform/grid/GridModel.h"

#include <algorithm>

namespace reports {

namespace {

// Whether the row sets anything on the grid besides its texts and key.
bool styled(const ReportRow& r)
{
    return r.colour.isValid() || r.back.isValid() || r.bold || !r.styles.empty() || r.rule.isValid()
           || (r.kind != RowKind::Detail && r.kind != RowKind::Heading);
}

bool sameStyle(const ReportRow& a, const ReportRow& b)
{
    auto same = [](const CellStyle& x, const CellStyle& y) {
        return x.col == y.col && x.colour == y.colour && x.back == y.back && x.bold == y.bold;
    };
    return a.kind == b.kind && a.colour == b.colour && a.back == b.back && a.bold == b.bold && a.from == b.from
           && a.to == b.to && a.rule == b.rule && (!a.rule.isValid() || a.ruleWidth == b.ruleWidth)
           && std::equal(a.styles.begin(), a.styles.end(), b.styles.begin(), b.styles.end(), same);
}

} // namespace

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
    if (code == GridAlign::General)
        return {};
    return Qt::AlignLeft | Qt::AlignVCenter;
}

GridRenderer::GridRenderer(GridModel& model) : m_model(model) { m_model.beginAppend(); }

GridRenderer::~GridRenderer() { m_model.endAppend(); }

void GridRenderer::put(const ReportTable& table) { put(table.madeColumns(), table.rows(), table.columnBoxes()); }

void GridRenderer::put(const RowBatch& batch) { put(batch.madeColumns, batch.rows, batch.boxes); }

void GridRenderer::put(const QList<Column>& cols, std::span<const ReportRow> rows,
                       const QList<ReportTable::ColumnBox>& boxes)
{
    if (!m_columnsSet && !cols.isEmpty()) {
        m_columnsSet = true;
        m_model.clearData();
        m_styled.clear();
        m_longest = LongestRows();
        m_model.setCols(int(cols.size()));
        for (int c = 0; c < cols.size(); ++c) {
            m_model.setText(0, c, cols[c].caption);
            m_model.setAlignment(c, columnAlignment(cols[c].align));
        }
    }
    for (const ReportRow& r : rows)
        row(r);
    for (const ReportTable::ColumnBox& b : boxes)
        m_model.boxColumns(b.first, b.last, b.colour);
}

void GridRenderer::follow(ReportTable& table)
{
    table.stream([this](const ReportTable& t) { put(t); });
}

void GridRenderer::row(const ReportRow& r)
{
    static_assert(Cell::WriteRoom <= RowScratch::Room);
    if (m_scratch.cols() != m_model.cols())
        m_scratch = RowScratch(m_model.cols());
    m_scratch.clear();
    const int n = std::min(int(r.cells.size()), m_model.cols());
    for (int c = 0; c < n; ++c) {
        const Cell& cell = r.cells[size_t(c)];
        if (cell.format == CellFormat::Text)
            m_scratch.view(c, cell.text);
        else if (const int length = cell.write(m_scratch.room(c)); length >= 0)
            m_scratch.written(c, length);
        else
            m_scratch.own(c, cell.toString());
    }
    const int g = m_model.appendRow(m_scratch.texts());
    if (m_longest.cols() != m_model.cols())
        m_longest = LongestRows(m_model.cols());
    const std::span<const RowText> texts = m_scratch.texts();
    for (int c = 0; c < m_model.cols(); ++c)
        m_longest.see(c, int(texts[size_t(c)].size()), g);
    if (r.hasKey)
        m_model.setRowData(g, r.key);
    if (!styled(r))
        return;
    for (const Styled& s : m_styled)
        if (sameStyle(s.row, r)) {
            m_model.copyLook(s.gridRow, g);
            return;
        }
    style(r, g);
    constexpr size_t kStylesKept = 8;
    Styled kept{r, g}; // a new style is rare: the copy's cells are let go at once
    kept.row.cells = {};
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
    return m_longest.texts(m_model);
}

void renderTable(const ReportTable& table, GridModel& model)
{
    GridRenderer out(model);
    out.put(table);
}

} // namespace reports
