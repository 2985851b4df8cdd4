// Sorting the rows, finding a row by prefix, and the longest texts of a
// column.
#include "GridModel.h"

#include "platform/DirectionMarks.h"
#include "platform/TypedNumber.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace {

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
    struct Key {
        bool number;
        double value;
        RowText text;
    };
    const int n = dataRows();
    std::vector<Key> keys(static_cast<size_t>(n));
    bool anyNumber = false;
    const QLocale c = QLocale::c();
    for (int i = 0; i < n; ++i) {
        const RowText t = m_rows[size_t(i + m_fixedRows)].at(column, &m_words);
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
                anyNumber = true;
            }
        }
        keys[size_t(i)] = k;
    }
    auto less = [&keys](int a, int b) {
        const Key& x = keys[size_t(a)];
        const Key& y = keys[size_t(b)];
        if (x.number != y.number)
            return x.number; // numbers before texts
        if (x.number)
            return x.value < y.value;
        return x.text.compare(y.text, Qt::CaseInsensitive) < 0;
    };
    std::vector<int> perm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        perm[size_t(i)] = i;
    if (order == Qt::AscendingOrder)
        std::stable_sort(perm.begin(), perm.end(), less);
    else
        std::stable_sort(perm.begin(), perm.end(), [&less](int a, int b) { return less(b, a); });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::deque<RowTexts> sorted;
    for (int r = 0; r < m_fixedRows; ++r)
        sorted.push_back(std::move(m_rows[size_t(r)]));
    std::vector<int> newPlace(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        newPlace[size_t(perm[size_t(i)])] = i;
        sorted.push_back(std::move(m_rows[size_t(perm[size_t(i)] + m_fixedRows)]));
    }
    m_rows = std::move(sorted);
    eachRowColumn([&](auto& v) { v.reorder(m_fixedRows, perm); }); // keys, looks and check boxes go with their rows
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newPlace[size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    m_sortedCol = anyNumber ? -1 : column;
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
    // Per column the rows of its longest texts so far (length, row), longest first.
    std::vector<std::vector<std::pair<int, int>>> best(static_cast<size_t>(n));
    std::vector<int> sizes(static_cast<size_t>(n));
    for (int r = std::max(dataOnly ? m_fixedRows : 0, fromRow); r < rows(); ++r) {
        m_rows[size_t(r)].sizes(first, last, &m_words, sizes.data());
        for (int c = 0; c < n; ++c) {
            auto& b = best[size_t(c)];
            const int size = sizes[size_t(c)];
            if (int(b.size()) == k && size <= b.back().first)
                continue;
            const auto at = std::find_if(b.begin(), b.end(), [size](const auto& x) { return size > x.first; });
            b.insert(at, {size, r});
            if (int(b.size()) > k)
                b.pop_back();
        }
    }
    QList<QStringList> out;
    for (int c = 0; c < n; ++c) {
        QStringList texts;
        for (const auto& [size, r] : best[size_t(c)])
            texts << m_rows[size_t(r)].text(first + c, &m_words);
        out << texts;
    }
    return out;
}
