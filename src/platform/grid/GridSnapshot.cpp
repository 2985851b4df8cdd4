#include "GridSnapshot.h"

#include "Grid.h"
#include "RowsFreedInParts.h"
#include "platform/Colors.h"

#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>

bool GridSnapshot::CellStyle::isPlain() const
{
    return data.isEmpty() && foreColor == 0 && fontSize <= 0 && !bold && !italic && !underline;
}

namespace {
std::atomic_bool g_rowsFreedObserved{false};
QMutex g_rowsFreedLock;
std::function<void(int rows)> g_rowsFreedObserver; // under g_rowsFreedLock
} // namespace

GridSnapshot::~GridSnapshot()
{
    if (rows.isEmpty() || !rows.isDetached())
        return;
    rowsFreed(int(rows.size()));
    grid_memory::freeInParts(rows);
}

void GridSnapshot::rowsFreed(int rows)
{
    if (!g_rowsFreedObserved.load(std::memory_order_acquire))
        return;
    const QMutexLocker lock(&g_rowsFreedLock);
    if (g_rowsFreedObserver)
        g_rowsFreedObserver(rows);
}

void GridSnapshot::setRowsFreedObserver(std::function<void(int rows)> observer)
{
    const QMutexLocker lock(&g_rowsFreedLock);
    g_rowsFreedObserved.store(bool(observer), std::memory_order_release);
    g_rowsFreedObserver = std::move(observer);
}

namespace {
// The grid's rows before `upTo` (all of them: -1), as GridSnapshot::of takes them.
GridSnapshot take(const Grid& grid, int upTo, const std::function<bool(int done, int total)>& tell)
{
    using Row = GridSnapshot::Row;
    using CellStyle = GridSnapshot::CellStyle;
    GridSnapshot s;
    const GridModel* m = grid.gridModel();
    const int cols = grid.cols();
    s.fixedRows = grid.fixedRows();
    s.columns.reserve(cols);
    for (int c = 0; c < cols; ++c) {
        const QColor box = m->columnBox(c);
        s.columns.append({double(grid.colWidthTwips(c)), grid.colHidden(c), GridAlign::codeOf(m->alignment(c)),
                          grid.colMerge(c), double(grid.colDesignTwips(c)), box.isValid(),
                          box.isValid() ? Colors::toOleColor(box) : 0});
    }
    const int rows = upTo < 0 ? grid.rows() : std::min(upTo, grid.rows());
    s.rows.reserve(rows);
    constexpr int kPart = 512;
    for (int r = 0; r < rows; ++r) {
        if (tell && r > 0 && r % kPart == 0 && !tell(r, rows))
            break;
        Row row;
        row.texts = m->rowTexts(r);
        // A row without a look has plain cells only.
        const int styled = m->hasLook(r) ? cols : 0;
        for (int c = 0; c < styled; ++c) {
            CellStyle st;
            st.data = m->cellData(r, c).toString();
            const QColor fc = m->foreColor(r, c);
            st.foreColor = fc.isValid() ? Colors::toOleColor(fc) : 0;
            st.fontSize = m->fontSize(r, c);
            st.bold = m->bold(r, c);
            st.italic = m->italic(r, c);
            st.underline = m->underline(r, c);
            if (!st.isPlain())
                row.styles.emplace_back(c, std::move(st));
        }
        // The view numbers its rows from the first data row.
        row.hidden = grid.isDataRow(r) && grid.isRowHidden(r - s.fixedRows);
        s.rows.append(std::move(row));
    }
    if (tell)
        tell(s.rowCount(), rows);
    const QFont f = grid.font();
    s.fontName = f.family();
    s.fontSize = f.pointSizeF() > 0 ? f.pointSizeF() : 8;
    s.fontBold = f.bold();
    s.headingBold = grid.horizontalHeader()->font().bold();
    return s;
}
} // namespace

GridSnapshot GridSnapshot::of(const Grid& grid) { return take(grid, -1, {}); }

GridSnapshot GridSnapshot::of(const Grid& grid, const std::function<bool(int done, int total)>& tell)
{
    return take(grid, -1, tell);
}

GridSnapshot GridSnapshot::headingsOf(const Grid& grid) { return take(grid, grid.fixedRows(), {}); }

void GridSnapshot::addRows(const GridModel::PackedTexts& texts)
{
    const size_t cols = size_t(std::max(colCount(), 1));
    for (size_t cell = 0; cell + cols <= texts.count(); cell += cols) {
        Row row;
        row.texts.reserve(qsizetype(cols));
        for (size_t c = 0; c < cols; ++c)
            row.texts << texts.at(cell + c).toString();
        rows.append(std::move(row));
    }
}


QString GridSnapshot::text(int r, int c) const
{
    if (r < 0 || r >= rowCount())
        return {};
    return rows[r].texts.value(c);
}

const GridSnapshot::CellStyle& GridSnapshot::style(int r, int c) const
{
    static const CellStyle blank;
    if (r < 0 || r >= rowCount())
        return blank;
    for (const auto& [col, st] : rows[r].styles)
        if (col == c)
            return st;
    return blank;
}

GridSnapshot::Cell GridSnapshot::cell(int r, int c) const
{
    Cell cell;
    static_cast<CellStyle&>(cell) = style(r, c);
    cell.text = text(r, c);
    return cell;
}

Qt::Alignment GridSnapshot::shownAlignment(int r, int c) const
{
    const int code = c >= 0 && c < colCount() ? columns[c].align : GridAlign::General;
    return GridAlign::horizontal(code, text(r, c));
}

int GridSnapshot::addColumn(double width, int align)
{
    columns.append({width, false, align, false});
    for (Row& row : rows)
        row.texts.resize(columns.size());
    return int(columns.size()) - 1;
}

int GridSnapshot::addRow(const QStringList& texts)
{
    Row row;
    row.texts = texts;
    row.texts.resize(std::max(columns.size(), texts.size()));
    rows.append(std::move(row));
    return rowCount() - 1;
}

void GridSnapshot::setText(int r, int c, const QString& text)
{
    if (r < 0 || r >= rowCount() || c < 0)
        return;
    QStringList& texts = rows[r].texts;
    if (c >= texts.size())
        texts.resize(c + 1);
    texts[c] = text;
}

GridSnapshot::CellStyle& GridSnapshot::styleAt(int r, int c)
{
    Q_ASSERT(r >= 0 && r < rowCount());
    auto& styles = rows[r].styles;
    for (auto& [col, st] : styles)
        if (col == c)
            return st;
    styles.emplace_back(c, CellStyle{});
    return styles.back().second;
}
