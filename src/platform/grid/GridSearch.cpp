// Sorting the rows, finding a row by prefix, and the longest texts of a
// column.
#include "GridModel.h"
#include "LongestRows.h"

#include "platform/DirectionMarks.h"
#include "platform/TypedNumber.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace {

// A stable sort that looks at `stopped` as it goes: the rows sorted in
// blocks, then the blocks merged in pairs (an element of the right run goes
// first only when it is less), so a long list's sort ends soon once it is no
// longer wanted. False when it was stopped.
template <class Less, class Stopped> bool stableSort(std::vector<int>& v, Less less, Stopped stopped)
{
    constexpr size_t kBlock = 2048;
    const size_t n = v.size();
    for (size_t b = 0; b < n; b += kBlock) {
        if (stopped())
            return false;
        std::stable_sort(v.begin() + std::ptrdiff_t(b), v.begin() + std::ptrdiff_t(std::min(b + kBlock, n)), less);
    }
    std::vector<int> merged(n);
    for (size_t width = kBlock; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                if ((k & 65535) == 0 && stopped())
                    return false;
                merged[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
            }
            std::copy(v.begin() + std::ptrdiff_t(i), v.begin() + std::ptrdiff_t(mid), merged.begin() + std::ptrdiff_t(k));
            k += mid - i;
            std::copy(v.begin() + std::ptrdiff_t(j), v.begin() + std::ptrdiff_t(hi), merged.begin() + std::ptrdiff_t(k));
        }
        v.swap(merged);
    }
    return true;
}

// "dd-MM-yyyy" or "dd-MM-yyyy hh:mm:ss", as the grid shows dates; invalid otherwise.
QDateTime shownDate(const QString& text)
{
    if (text.size() == 10 && text.at(2) == QLatin1Char('-') && text.at(5) == QLatin1Char('-'))
        return QDateTime(QDate::fromString(text, QStringLiteral("dd-MM-yyyy")), QTime(0, 0));
    if (text.size() == 19 && text.at(2) == QLatin1Char('-') && text.at(5) == QLatin1Char('-'))
        return QDateTime::fromString(text, QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    return {};
}

} // namespace

void GridModel::sort(int column, Qt::SortOrder order) { sortBy(column, order, SortMode::Generic); }

void GridModel::sortBy(int column, Qt::SortOrder order, SortMode mode)
{
    if (column < 0 || column >= m_cols || dataRows() < 1)
        return;
    std::vector<RowText> texts(static_cast<size_t>(dataRows()));
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = m_rows[i + size_t(m_fixedRows)].at(column, &m_words);
    RowOrder rows;
    sortOrder(texts, order, mode, &rows);
    applyOrder(column, order, rows);
}

void GridModel::copyColumn(int column, int from, int to, PackedTexts* out) const
{
    if (column < 0 || column >= m_cols)
        return;
    to = std::min(to, dataRows());
    for (int i = std::max(from, 0); i < to; ++i)
        out->add(m_rows[size_t(i + m_fixedRows)].at(column, &m_words));
}

void GridModel::copyRows(int from, int to, PackedTexts* out, const QSet<int>& blankCols) const
{
    to = std::min(to, dataRows());
    from = std::max(from, 0);
    if (to > from)
        out->ends.reserve(out->ends.size() + size_t(to - from) * size_t(m_cols));
    for (int i = from; i < to; ++i) {
        const RowTexts& row = m_rows[size_t(i + m_fixedRows)];
        for (int c = 0; c < m_cols; ++c)
            out->add(blankCols.contains(c) ? RowText() : row.at(c, &m_words));
    }
}

bool GridModel::sortOrder(std::span<const RowText> texts, Qt::SortOrder order, SortMode mode, RowOrder* out,
                          const std::atomic_bool* stop)
{
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    struct Key {
        bool number;
        double value;
        RowText text;
    };
    const size_t n = texts.size();
    std::vector<Key> keys(n);
    bool* anyNumber = &out->anyNumber;
    *anyNumber = false;
    const QLocale c = QLocale::c();
    for (size_t i = 0; i < n; ++i) {
        if ((i & 4095) == 0 && stopped())
            return false;
        const RowText t = texts[i];
        Key k{false, 0.0, t};
        if (mode != SortMode::Text) {
            bool ok = false;
            const QString text = t.toString().trimmed();
            double v = c.toDouble(text, &ok);
            if (!ok && mode == SortMode::Generic) {
                // A date as the grid shows it sorts by its day, not by its text.
                const QDateTime when = shownDate(text);
                ok = when.isValid();
                v = ok ? double(when.date().toJulianDay()) + when.time().msecsSinceStartOfDay() / 86400000.0 : 0.0;
            }
            if (ok || mode == SortMode::Numeric) {
                k.number = true;
                k.value = ok ? v : 0.0;
                *anyNumber = true;
            }
        }
        keys[i] = k;
    }
    const auto less = [&keys](int a, int b) {
        const Key& x = keys[size_t(a)];
        const Key& y = keys[size_t(b)];
        if (x.number != y.number)
            return x.number; // numbers before texts
        if (x.number)
            return x.value < y.value;
        return x.text.compare(y.text, Qt::CaseInsensitive) < 0;
    };
    std::vector<int>& rows = out->order;
    rows.resize(n);
    for (size_t i = 0; i < n; ++i)
        rows[i] = int(i);
    const bool sorted = order == Qt::AscendingOrder
                            ? stableSort(rows, less, stopped)
                            : stableSort(rows, [&less](int a, int b) { return less(b, a); }, stopped);
    if (!sorted)
        return false;
    out->place.resize(n);
    for (size_t i = 0; i < n; ++i)
        out->place[size_t(rows[i])] = int(i);
    return true;
}

void GridModel::applyOrder(int column, Qt::SortOrder order, const RowOrder& rows)
{
    const int n = dataRows();
    if (int(rows.order.size()) != n || int(rows.place.size()) != n)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each row moved to its place, the rows read in turn: a year's list
    // moves in a fraction of the time that reading them in their new order
    // (from all over) takes.
    std::deque<RowTexts> sorted(m_rows.size());
    auto from = m_rows.begin();
    for (int r = 0; r < m_fixedRows; ++r, ++from)
        sorted[size_t(r)] = std::move(*from);
    for (int r = 0; r < n; ++r, ++from)
        sorted[size_t(rows.place[size_t(r)] + m_fixedRows)] = std::move(*from);
    m_rows = std::move(sorted);
    eachRowColumn([&](auto& v) { v.reorder(m_fixedRows, rows.order); }); // keys, looks and check boxes go with their rows
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.append(index(rows.place[size_t(i.row())], i.column()));
    changePersistentIndexList(before, after);
    forgetSort();
    m_sortedCol = rows.anyNumber ? -1 : column;
    m_sortedOrder = order;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int GridModel::scanRows(const QString& prefix, int column, int from, int to) const
{
    for (int r = from; r < to; ++r)
        if (m_rows[size_t(r)].at(column, &m_words).startsWith(prefix, Qt::CaseInsensitive))
            return r;
    return -1;
}

int GridModel::findRow(const QString& prefix, int column, int from) const
{
    if (column < 0 || column >= m_cols)
        return -1;
    if (from < m_fixedRows)
        from = m_fixedRows;
    if (from >= rows())
        return -1;
    if (from > m_fixedRows || column != m_sortedCol)
        return scanRows(prefix, column, from, rows());

    // Rows in text order by this column: the rows that begin with the prefix
    // stand together, and the first of them is found by halving.
    const auto first = m_rows.begin() + m_fixedRows;
    auto cell = [this, column](const RowTexts& row) { return row.at(column, &m_words); };
    auto it = m_sortedOrder == Qt::AscendingOrder
        ? std::partition_point(first, m_rows.end(),
                               [&](const RowTexts& row) { return cell(row).compare(prefix, Qt::CaseInsensitive) < 0; })
        : std::partition_point(first, m_rows.end(), [&](const RowTexts& row) {
              const RowText t = cell(row);
              return t.compare(prefix, Qt::CaseInsensitive) > 0 && !t.startsWith(prefix, Qt::CaseInsensitive);
          });
    if (it != m_rows.end() && cell(*it).startsWith(prefix, Qt::CaseInsensitive))
        return int(it - m_rows.begin());
    return -1;
}

int GridModel::findRowWrapping(const QString& prefix, int column, int from) const
{
    const int r = findRow(prefix, column, from);
    if (r >= 0 || from <= m_fixedRows)
        return r;
    return column >= 0 && column < m_cols ? scanRows(prefix, column, m_fixedRows, std::min(from, rows())) : -1;
}

int GridModel::findRowLoosely(const QString& typed, int column, int from) const
{
    const QString wanted = WithoutInvisibleMarks(typed).trimmed();
    if (column < 0 || column >= m_cols || wanted.isEmpty())
        return -1;
    const typednumber::DocNumber number = typednumber::Split(wanted);
    for (int r = std::max(from, m_fixedRows); r < rows(); ++r) {
        const RowText t = m_rows[size_t(r)].at(column, &m_words);
        // A Latin-1 text holds none of the marks that matter.
        const QString cell = t.isWide() ? WithoutInvisibleMarks(t.toString()) : t.toString();
        if (cell.startsWith(wanted, Qt::CaseInsensitive)
            || (number.hasSerial() && typednumber::BeginsStored(number, cell)))
            return r;
    }
    return -1;
}

QStringList GridModel::longestTexts(int column, int k, bool dataOnly) const
{
    return longestTexts(column, column, k, dataOnly).value(0);
}

QList<QStringList> GridModel::longestTexts(int first, int last, int k, bool dataOnly, int fromRow) const
{
    first = std::max(first, 0);
    last = std::min(last, m_cols - 1);
    if (last < first || k <= 0)
        return {};
    const int n = last - first + 1;
    LongestRows best(n, k);
    std::vector<int> sizes(static_cast<size_t>(n));
    for (int r = std::max(dataOnly ? m_fixedRows : 0, fromRow); r < rows(); ++r) {
        m_rows[size_t(r)].sizes(first, last, &m_words, sizes.data());
        for (int c = 0; c < n; ++c)
            best.see(c, sizes[size_t(c)], r);
    }
    return best.texts(*this, first);
}

QList<QStringList> LongestRows::texts(const GridModel& model, int first) const
{
    QList<QStringList> out;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        QStringList texts;
        for (const auto& [size, r] : m_columns[c])
            texts << model.text(r, first + int(c));
        out << texts;
    }
    return out;
}
