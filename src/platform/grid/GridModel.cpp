/*
 * Holds a grid's rows, heading rows first, and answers the views that show them. Row numbers in
 * its own methods count the heading rows, so the view's row 0 is row m_fixedRows here. Texts lie
 * in m_rows, partly stored in m_pool and coded through m_words, so those three have to be emptied,
 * copied or swapped in step. Colours, fonts and rules are looks in m_looks, which several rows may
 * share; record keys and check boxes are kept apart from them. Changes reach the views as resets,
 * inserted or removed rows or changed cells, except while an append is open, when its closing
 * reset tells everything.
 */
#include "GridModel.h"

#include "GridAlign.h"
#include "GridSnapshot.h"
#include "RowsFreedInParts.h"

#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {
// How a value of the database reads in a grid cell.
QString dateText(const QDate& d)
{
    // Written out by hand: a year's list shows a date a row.
    const int y = d.year();
    // The writing below has room for exactly four year digits, so an invalid date or a year
    // outside 1 to 9999 goes to Qt instead.
    if (!d.isValid() || y < 1 || y > 9999)
        return d.toString(QStringLiteral("dd-MM-yyyy"));
    // For 14 December 2026 the year's digits come from 2026 / 1000 = 2, 20 % 10 = 0, 202 % 10 = 2
    // and 2026 % 10 = 6, giving 14-12-2026.
    const char t[10] = {char('0' + d.day() / 10), char('0' + d.day() % 10), '-',
                        char('0' + d.month() / 10), char('0' + d.month() % 10), '-',
                        char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
    // The length is given because the array ends without a terminating zero.
    return QString::fromLatin1(t, 10);
}
// Fractions of a second are not shown.
QString dateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")); }

// A date as SQLite hands it back: the ISO text it was stored as
// ("2026-12-14", "2026-12-14T09:30:00.000"). Shown as PostgreSQL's dates
// are, so a list reads the same on both engines.
QString storedDateText(const QString& t)
{
    // Built once and kept, since compiling a pattern for each cell would be slow. It decides only
    // on texts longer than ten characters; plain dates are read without it below.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    // Most texts are not dates: told at a glance.
    if (t.size() < 10 || t.size() > 23 || t.at(4) != u'-' || t.at(7) != u'-')
        return t;
    // A plain date is read digit by digit, sparing a long list the pattern match and the general
    // date parser.
    if (t.size() == 10) {
        const auto digits = [&t](int from, int n) {
            int v = 0;
            for (int i = from; i < from + n; ++i) {
                // Only the digits 0 to 9 count. The -1 marks a part that is no number, since 0 is
                // a value a part can have.
                if (t.at(i) < u'0' || t.at(i) > u'9')
                    return -1;
                v = v * 10 + (t.at(i).unicode() - '0');
            }
            return v;
        };
        const int y = digits(0, 4), m = digits(5, 2), day = digits(8, 2);
        const QDate d = y < 0 || m < 0 || day < 0 ? QDate() : QDate(y, m, day);
        // A text with the look of a date that names no real day, such as 2026-02-30, is shown just
        // as it is stored.
        return d.isValid() ? dateText(d) : t;
    }
    if (!iso.match(t).hasMatch())
        return t;
    // A blank between date and time is made a T in a copy, so both spellings are parsed alike:
    // "2026-12-14 09:30" reads 14-12-2026 09:30:00.
    const QDateTime dt = QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    return dt.isValid() ? dateTimeText(dt) : t;
}

QString shownText(const QVariant& v)
{
    // Tested before the type, because a null still has one: a null Bool would otherwise read False
    // and a null number 0.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return dateText(v.toDate());
    case QMetaType::QDateTime: return dateTimeText(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString: return storedDateText(v.toString());
    default: return v.toString();
    }
}
} // namespace

// Uses nothing of a model, so a read that writes out its fields on another thread gets the same
// texts as fill() does.
QString GridModel::cellText(const QVariant& v) { return shownText(v); }

// Searches the few cells of the row that have settings of their own; null when this one has none.
const GridModel::CellExtra* GridModel::RowExtra::cell(int c) const
{
    for (const auto& [col, e] : cells)
        if (col == c)
            return &e;
    return nullptr;
}

// Adds empty settings when the cell has none yet. The reference holds only until another cell is
// added to this row, as the list may then move.
GridModel::CellExtra& GridModel::RowExtra::cell(int c)
{
    for (auto& [col, e] : cells)
        if (col == c)
            return e;
    cells.emplace_back(c, CellExtra{});
    return cells.back().second;
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_rows.resize(1); // the heading row
}

GridModel::~GridModel()
{
    // The count handed on includes the heading rows; a grid with no more than one row reports
    // nothing.
    if (m_rows.size() > 1)
        GridSnapshot::rowsFreed(int(m_rows.size()));
    grid_memory::freeInParts(m_rows);
}

// Brings the texts and the settings kept by row or column to the present m_cols and rows(). It
// tells the views nothing, so callers run it inside a reset, after the new counts are in place.
void GridModel::rowsChangedShape()
{
    for (RowTexts& row : m_rows)
        row.resize(m_cols, &m_words);
    m_checks.resize(size_t(m_cols));
    eachRowColumn([this](auto& v) { v.resize(rows()); });
    m_align.resize(size_t(m_cols));
    m_readOnly.resize(size_t(m_cols));
}

// Counts a change and drops the remembered sort where the change may have broken it. With rows
// sorted by column 2, a new text in column 4 leaves the sort standing; a negative column drops it
// whatever it was.
void GridModel::forgetSort(int column)
{
    ++m_changes;
    if (column < 0 || column == m_sortedCol)
        m_sortedCol = -1;
}

// The number includes the heading rows, so setRows(11) with one heading row leaves ten data rows.
void GridModel::setRows(int n)
{
    n = std::max(n, 0);
    if (n == rows())
        return;
    beginResetModel();
    // Goes before the resize, while the rows being cut still have their look numbers to give back.
    // When the grid grows the range is empty and nothing happens.
    dropLooks(n, rows());
    m_rows.resize(size_t(n));
    releasePool();
    rowsChangedShape();
    forgetSort();
    endResetModel();
}

// Gives back the text storage once no data rows are left. With data rows present it does nothing,
// since their texts may lie there.
void GridModel::releasePool()
{
    if ((m_pool.empty() && m_words.empty()) || rows() > m_fixedRows)
        return;
    // Heading rows that lean on the pool or the word list are first copied into rows that stand
    // alone; after the release they would point at nothing.
    for (RowTexts& row : m_rows)
        if (row.pooled() || row.coded())
            row = row.plain(&m_words);
    m_pool.release();
    m_words.clear();
}

// A row without a look has the number -1. The pointer leads into m_looks, so it must not be kept
// across a call that may add a look.
const GridModel::RowExtra* GridModel::lookOf(int r) const
{
    const int i = m_lookOf.at(r);
    return i >= 0 ? &m_looks[size_t(i)] : nullptr;
}

// Returns a look that this row alone uses, ready to be changed. If rows 5 and 9 share look 3, a
// change to row 5 copies it to a new place, takes the use count of look 3 from 2 to 1 and leaves
// row 9 as it was.
GridModel::RowExtra& GridModel::ownLook(int r)
{
    const int i = m_lookOf.at(r);
    if (i >= 0 && m_lookUses[size_t(i)] == 1)
        return m_looks[size_t(i)];
    // Copied out before m_looks can grow, because growing may move its elements.
    RowExtra look = i >= 0 ? m_looks[size_t(i)] : RowExtra{};
    // Cannot reach 0: a look with a single user was returned above, so at least one other row
    // still holds it.
    if (i >= 0)
        --m_lookUses[size_t(i)];
    int j = 0;
    // Places emptied by dropLooks() are taken first, so recolouring rows again and again does not
    // keep lengthening the list.
    if (m_freeLooks.empty()) {
        j = int(m_looks.size());
        m_looks.push_back(std::move(look));
        m_lookUses.push_back(1);
    } else {
        j = m_freeLooks.back();
        m_freeLooks.pop_back();
        m_looks[size_t(j)] = std::move(look);
        m_lookUses[size_t(j)] = 1;
    }
    m_lookOf.set(r, j, rows());
    return m_looks[size_t(j)];
}

// Makes the second row share the first one's look rather than copy it, so a thousand rows marked
// alike cost one look. ownLook() parts them when one is changed later.
void GridModel::copyLook(int from, int to)
{
    if (from < 0 || from >= rows() || to < 0 || to >= rows() || from == to)
        return;
    const int i = m_lookOf.at(from);
    // Equal numbers mean the same look, or none on either row (-1 for both).
    if (i == m_lookOf.at(to))
        return;
    // The old look is given up first; it is not the one being shared, so that one cannot be freed
    // here. If the source row has no look, the target simply ends without one.
    dropLooks(to, to + 1);
    if (i >= 0) {
        ++m_lookUses[size_t(i)];
        m_lookOf.set(to, i, rows());
    }
    cellChanged(to, -1);
}

// Takes the looks off rows from up to but not including to. Callers run it before the rows
// themselves go, as it finds the looks by row number.
void GridModel::dropLooks(int from, int to)
{
    if (m_lookOf.empty())
        return;
    for (int r = std::max(from, 0); r < to; ++r) {
        const int i = m_lookOf.at(r);
        if (i < 0)
            continue;
        if (--m_lookUses[size_t(i)] == 0) {
            // The place is emptied but stays in the list, because other rows refer to their looks
            // by position.
            m_looks[size_t(i)] = RowExtra{};
            m_freeLooks.push_back(i);
        }
        m_lookOf.set(r, -1, rows());
    }
}

// For when every row is replaced: no use counts are worked off, so no row may keep its look number
// afterwards.
void GridModel::forgetLooks()
{
    m_looks.clear();
    m_lookUses.clear();
    m_freeLooks.clear();
    m_lookOf.clear();
}

void GridModel::setCols(int n)
{
    n = std::max(n, 0);
    if (n == m_cols)
        return;
    beginResetModel();
    m_cols = n;
    rowsChangedShape();
    // Settings of columns cut off are removed, or they would show up again if the grid were
    // widened later. Settings for the whole row stay.
    for (RowExtra& look : m_looks)
        std::erase_if(look.cells, [n](const auto& p) { return p.first >= n; });
    // A sort by a column that remains is still true, so only one by a lost column is forgotten.
    if (m_sortedCol >= n)
        m_sortedCol = -1;
    ++m_changes;
    endResetModel();
}

// Moves the border between headings and data without moving a text: going from 1 to 2 in a grid of
// 10 rows turns the first data row into a heading and leaves 8 data rows. Rows are added only when
// there are fewer than n.
void GridModel::setFixedRows(int n)
{
    n = std::max(n, 0);
    if (n == m_fixedRows)
        return;
    beginResetModel();
    m_fixedRows = n;
    if (rows() < n) {
        m_rows.resize(size_t(n));
        rowsChangedShape();
    }
    forgetSort();
    endResetModel();
}

// The colours are kept apart from the columns' other settings and may reach beyond the present
// columns, so they can be set before the columns exist.
void GridModel::boxColumns(int first, int last, const QColor& color)
{
    if (first < 0 || last < first)
        return;
    if (m_boxes.size() <= size_t(last))
        m_boxes.resize(size_t(last) + 1);
    for (int c = first; c <= last; ++c)
        m_boxes[size_t(c)] = color;
    // Held to the last column, since the range given may go past it.
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, std::min(first, m_cols - 1), std::min(last, m_cols - 1));
    if (rows() > m_fixedRows)
        emit dataChanged(index(0, first), index(rows() - m_fixedRows - 1, std::min(last, m_cols - 1)));
}

QColor GridModel::columnBox(int c) const
{
    return c >= 0 && size_t(c) < m_boxes.size() ? m_boxes[size_t(c)] : QColor();
}

// Heading rows keep their texts and looks. The column boxes go even when there is no data row to
// remove.
void GridModel::clearData()
{
    m_boxes.clear();
    if (rows() == m_fixedRows)
        return;
    beginResetModel();
    dropLooks(m_fixedRows, rows());
    m_rows.resize(size_t(m_fixedRows));
    releasePool();
    rowsChangedShape();
    forgetSort();
    endResetModel();
}

QString GridModel::text(int r, int c) const
{
    return valid(r, c) ? m_rows[size_t(r)].text(c, &m_words) : QString();
}

void GridModel::setText(int r, int c, const QString& t)
{
    if (!valid(r, c))
        return;
    m_rows[size_t(r)].set(c, t, &m_words);
    // A heading takes no part in the order of the data rows, so changing one leaves the sort
    // alone.
    if (isDataRow(r))
        forgetSort(c);
    cellChanged(r, c, {Qt::DisplayRole, Qt::EditRole});
}

QStringList GridModel::rowTexts(int r) const
{
    if (r < 0 || r >= rows())
        return {};
    return m_rows[size_t(r)].toList(m_cols, &m_words);
}

int GridModel::addRow(const QStringList& cells)
{
    insertRowAt(rows(), cells);
    return rows() - 1;
}

// A row number out of range is moved to the nearest end, and cells beyond the last column are
// dropped.
void GridModel::insertRowAt(int r, const QStringList& cells)
{
    r = std::clamp(r, 0, rows());
    RowTexts row(cells.constData(), std::min(m_cols, int(cells.size())));
    // The number of heading rows does not grow: inserting at 0 under one heading row makes the new
    // row the heading and the old heading the first data row, hence the full reset.
    const bool data = r >= m_fixedRows;
    eachRowColumn([r](auto& v) { v.insert(r); });
    // An open append has already begun a reset, and a row insertion must not be announced inside
    // it.
    if (m_appending > 0) {
        m_rows.insert(m_rows.begin() + r, std::move(row));
        forgetSort();
        return;
    }
    if (data)
        beginInsertRows({}, r - m_fixedRows, r - m_fixedRows);
    else
        beginResetModel(); // the heading rows shift into the data rows
    m_rows.insert(m_rows.begin() + r, std::move(row));
    forgetSort();
    if (data)
        endInsertRows();
    else
        endResetModel();
}

// Calls may be nested; only the outermost one begins the reset, and the matching endAppend() ends
// it.
void GridModel::beginAppend()
{
    if (m_appending++ == 0)
        beginResetModel();
}

// A call without an open append does nothing, so the count cannot fall below zero.
void GridModel::endAppend()
{
    if (m_appending > 0 && --m_appending == 0)
        endResetModel();
}

int GridModel::appendRow(QStringList&& cells)
{
    return appendMade(RowTexts(cells.constData(), std::min(m_cols, int(cells.size())), &m_pool, &m_words));
}

int GridModel::appendRow(std::span<const RowText> cells)
{
    return appendMade(RowTexts(cells.first(std::min(cells.size(), size_t(std::max(m_cols, 0)))), &m_pool, &m_words));
}

// Outside an append this opens one for the single row and calls itself once more, which costs a
// whole reset. Many rows therefore belong between one beginAppend() and endAppend(), or in
// appendRows().
int GridModel::appendMade(RowTexts&& row)
{
    if (m_appending == 0) {
        beginAppend();
        const int r = appendMade(std::move(row));
        endAppend();
        return r;
    }
    m_rows.push_back(std::move(row));
    eachRowColumn([](auto& v) { v.append(); });
    forgetSort();
    return rows() - 1;
}

bool GridModel::hasRowData(int r) const { return m_keys.at(r) != kNoRowData; }

// Gives 0 both for a row without data and for a stored 0; hasRowData() tells them apart.
qint64 GridModel::rowData(int r) const { return hasRowData(r) ? m_keys.at(r) : 0; }

// The value that stands for no data is ignored here; clearRowData() is the way to take data off.
void GridModel::setRowData(int r, qint64 value)
{
    if (value != kNoRowData)
        m_keys.set(r, value, rows());
}

void GridModel::setRowRule(int r, const QColor& color, int width)
{
    if (r < 0 || r >= rows())
        return;
    RowExtra& e = ownLook(r);
    e.rule = color;
    e.ruleWidth = std::max(width, 1);
    cellChanged(r, -1);
}

// The width is written only when the row has a rule; otherwise the caller's value stays as it was.
QColor GridModel::rowRule(int r, int* width) const
{
    const RowExtra* look = lookOf(r);
    if (!look || !look->rule.isValid())
        return {};
    if (width)
        *width = look->ruleWidth;
    return look->rule;
}

void GridModel::clearRowData(int r) { m_keys.set(r, kNoRowData, rows()); }

// Removing a heading row lets the first data row move up into the headings, so that case needs a
// reset instead of a row removal.
void GridModel::removeRowAt(int r)
{
    if (r < 0 || r >= rows())
        return;
    const bool data = r >= m_fixedRows;
    if (data)
        beginRemoveRows({}, r - m_fixedRows, r - m_fixedRows);
    else
        beginResetModel();
    dropLooks(r, r + 1);
    m_rows.erase(m_rows.begin() + r);
    // The sort is kept, since taking a row out leaves the others in order.
    ++m_changes;
    eachRowColumn([r](auto& v) { v.erase(r); });
    if (data)
        endRemoveRows();
    else
        endResetModel();
}

// Empties the grid to one heading row and new column settings. The caller must have a reset open.
// Column boxes and the alternate row colour stay.
void GridModel::resetTo(const QString* headings, int cols)
{
    m_cols = cols;
    m_fixedRows = 1;
    // The rows go before the pool and the words, because their texts may lie in them.
    m_rows.clear();
    m_pool.release();
    m_words.clear();
    forgetLooks();
    m_keys.clear();
    m_checks.assign(size_t(m_cols), Checks());
    m_align.assign(size_t(m_cols), Qt::Alignment());
    m_readOnly.assign(size_t(m_cols), 0);
    forgetSort();
    // Made without the pool or the words, so the heading does not depend on either.
    m_rows.emplace_back(headings, m_cols);
}

// Replaces the whole content within one reset. When the query fails midway, the rows read up to
// then stay in the grid and the answer is false.
bool GridModel::fill(QSqlQuery& q, QString* error)
{
    beginResetModel();
    const QSqlRecord rec = q.record();
    std::vector<QString> cells(static_cast<size_t>(rec.count()));
    for (int c = 0; c < rec.count(); ++c)
        cells[size_t(c)] = rec.fieldName(c);
    // The same cells serve for the field names first and then for each row in turn.
    resetTo(cells.data(), rec.count());
    while (q.next()) {
        for (int c = 0; c < m_cols; ++c)
            cells[size_t(c)] = shownText(q.value(c));
        m_rows.emplace_back(cells.data(), m_cols, &m_pool, &m_words);
    }
    endResetModel();
    // next() answers false at the end of the rows and on a failure alike, so only the error tells
    // which it was. The reset is closed by now, so either way out leaves the views in order.
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError().text().trimmed();
        return false;
    }
    return true;
}

void GridModel::startRows(const QStringList& headings)
{
    beginResetModel();
    resetTo(headings.constData(), int(headings.size()));
    endResetModel();
}

// Puts the characters behind those already there and notes where they end, so a batch needs no
// string object for each cell.
void GridModel::PackedTexts::add(const QString& t)
{
    const auto* p = reinterpret_cast<const char16_t*>(t.utf16());
    chars.insert(chars.end(), p, p + t.size());
    ends.push_back(qsizetype(chars.size()));
}

void GridModel::PackedTexts::add(const RowText& t)
{
    if (t.isWide()) {
        const QStringView v = t.utf16();
        chars.insert(chars.end(), v.utf16(), v.utf16() + v.size());
    } else {
        const QLatin1String v = t.latin1();
        // Each byte is read as unsigned before it is widened: é is 0xE9 in Latin-1 and would
        // become 0xFFE9 where char is signed.
        chars.insert(chars.end(), reinterpret_cast<const unsigned char*>(v.data()),
                     reinterpret_cast<const unsigned char*>(v.data()) + v.size());
    }
    ends.push_back(qsizetype(chars.size()));
}

// A text begins where the one before it ends. After adding "ab", an empty text and "cde" the ends
// are 2, 2 and 5, so text 1 has length 0 and text 2 starts at 2 with length 3. The result points
// into chars and does not outlive a change to them.
RowText GridModel::PackedTexts::at(size_t i) const
{
    const qsizetype begin = i == 0 ? 0 : ends[i - 1];
    return RowText(chars.data() + begin, ends[i] - begin);
}

void GridModel::PackedTexts::clear()
{
    chars.clear();
    ends.clear();
}

// Appends batches of cells laid out row after row, announced as one insertion so that the views
// keep their current cell, selection and scroll position.
void GridModel::appendRows(std::span<const PackedTexts* const> parts)
{
    if (m_cols <= 0)
        return;
    const size_t cols = size_t(m_cols);
    int count = 0;
    // Only whole rows count: 7 texts in 3 columns make 2 rows. The loop below stops by the same
    // rule, as it must add exactly the number of rows announced.
    for (const PackedTexts* p : parts)
        count += int(p->count() / cols);
    if (count <= 0)
        return;
    // Inside beginAppend()/endAppend() the views are told at its end.
    const bool tell = m_appending == 0;
    const int first = rows() - m_fixedRows;
    if (tell)
        beginInsertRows(QModelIndex(), first, first + count - 1);
    std::vector<RowText> row(cols);
    for (const PackedTexts* p : parts) {
        // Starts afresh for each part, whose ends are measured from its own first character.
        qsizetype from = 0;
        for (size_t cell = 0; cell + cols <= p->count(); cell += cols) {
            for (size_t c = 0; c < cols; ++c) {
                const qsizetype end = p->ends[cell + c];
                row[c] = RowText(p->chars.data() + from, end - from);
                from = end;
            }
            m_rows.emplace_back(std::span<const RowText>(row), &m_pool, &m_words);
            eachRowColumn([](auto& v) { v.append(); });
        }
    }
    forgetSort();
    if (tell)
        endInsertRows();
}

// Column -1 stands for the settings of the whole row. With create the row gets a look of its own
// first, so writing cannot change rows that shared it; without create the result may be shared and
// is for reading only.
GridModel::CellExtra* GridModel::extraFor(int r, int c, bool create)
{
    if (!valid(r, c) && !(c == -1 && r >= 0 && r < rows()))
        return nullptr;
    if (!create) {
        const RowExtra* look = lookOf(r);
        if (!look)
            return nullptr;
        return const_cast<CellExtra*>(c == -1 ? &look->row : look->cell(c));
    }
    RowExtra& look = ownLook(r);
    return c == -1 ? &look.row : &look.cell(c);
}

const GridModel::CellExtra* GridModel::extraFor(int r, int c) const
{
    // Taking the const off is sound because without create nothing in the model is changed.
    return const_cast<GridModel*>(this)->extraFor(r, c, false);
}

// Column -1 means the whole row. Heading rows have no index in the views, so their changes go out
// as header changes.
void GridModel::cellChanged(int r, int c, std::initializer_list<int> roles)
{
    if (m_appending > 0)
        return;
    if (isDataRow(r)) {
        const QModelIndex a = index(r - m_fixedRows, c < 0 ? 0 : c);
        const QModelIndex b = index(r - m_fixedRows, c < 0 ? std::max(m_cols - 1, 0) : c);
        emit dataChanged(a, b, roles);
    } else if (r >= 0 && r < m_fixedRows) {
        emit headerDataChanged(Qt::Horizontal, c < 0 ? 0 : c, c < 0 ? std::max(m_cols - 1, 0) : c);
    }
}

QVariant GridModel::cellData(int r, int c) const
{
    const CellExtra* e = extraFor(r, c);
    return e ? e->data : QVariant();
}

void GridModel::setCellData(int r, int c, const QVariant& v)
{
    if (CellExtra* e = extraFor(r, c, true))
        e->data = v;
}

// The cell's own setting comes before the row's, judged for each property by itself: a cell with
// only bold set still takes its colour from the row. The row's settings may lack the property too,
// so callers test the value again.
const GridModel::CellExtra* GridModel::styleOf(int r, int c, bool (*isSet)(const CellExtra&)) const
{
    const CellExtra* e = extraFor(r, c);
    if (e && isSet(*e))
        return e;
    return extraFor(r, -1); // the row's setting, if any
}

QColor GridModel::foreColor(int r, int c) const
{
    const CellExtra* e = styleOf(r, c, [](const CellExtra& x) { return x.fore.isValid(); });
    return e ? e->fore : QColor();
}

QColor GridModel::backColor(int r, int c) const
{
    const CellExtra* e = styleOf(r, c, [](const CellExtra& x) { return x.back.isValid(); });
    return e ? e->back : QColor();
}

// -1 means not set, while 0 means set to off, so a single cell can be plain in a bold row.
bool GridModel::bold(int r, int c) const
{
    const CellExtra* e = styleOf(r, c, [](const CellExtra& x) { return x.bold >= 0; });
    return e && e->bold == 1;
}

bool GridModel::italic(int r, int c) const
{
    const CellExtra* e = styleOf(r, c, [](const CellExtra& x) { return x.italic >= 0; });
    return e && e->italic == 1;
}

bool GridModel::underline(int r, int c) const
{
    const CellExtra* e = styleOf(r, c, [](const CellExtra& x) { return x.underline >= 0; });
    return e && e->underline == 1;
}

double GridModel::fontSize(int r, int c) const
{
    const CellExtra* e = styleOf(r, c, [](const CellExtra& x) { return x.fontSize > 0; });
    return e ? e->fontSize : 0;
}

void GridModel::setForeColor(int r, int c, const QColor& color)
{
    changeExtra(r, c, Qt::ForegroundRole, [&color](CellExtra& e) { e.fore = color; });
}

void GridModel::setBackColor(int r, int c, const QColor& color)
{
    changeExtra(r, c, Qt::BackgroundRole, [&color](CellExtra& e) { e.back = color; });
}

void GridModel::setBold(int r, int c, bool on)
{
    changeExtra(r, c, Qt::FontRole, [on](CellExtra& e) { e.bold = on ? 1 : 0; });
}

void GridModel::setItalic(int r, int c, bool on)
{
    changeExtra(r, c, Qt::FontRole, [on](CellExtra& e) { e.italic = on ? 1 : 0; });
}

void GridModel::setUnderline(int r, int c, bool on)
{
    changeExtra(r, c, Qt::FontRole, [on](CellExtra& e) { e.underline = on ? 1 : 0; });
}

void GridModel::setFontSize(int r, int c, double points)
{
    // A size of 0 or less takes the cell's own size off, and the row's size applies again.
    changeExtra(r, c, Qt::FontRole, [points](CellExtra& e) { e.fontSize = points > 0 ? float(points) : 0; });
}

void GridModel::setRowForeColor(int r, const QColor& color) { setForeColor(r, -1, color); }
void GridModel::setRowBackColor(int r, const QColor& color) { setBackColor(r, -1, color); }
void GridModel::setRowBold(int r, bool on) { setBold(r, -1, on); }

// -1 means that the cell has no check box; other values are those of Qt::CheckState.
signed char GridModel::check(int r, int c) const
{
    return c >= 0 && size_t(c) < m_checks.size() ? m_checks[size_t(c)].at(r) : -1;
}

bool GridModel::hasCheck(int r, int c) const { return check(r, c) >= 0; }

// A cell without a box reads as unchecked; hasCheck() tells the difference.
Qt::CheckState GridModel::checkState(int r, int c) const
{
    const signed char s = check(r, c);
    return s >= 0 ? Qt::CheckState(s) : Qt::Unchecked;
}

// Also gives the cell a check box if it had none.
void GridModel::setCheckState(int r, int c, Qt::CheckState s)
{
    if (!valid(r, c))
        return;
    m_checks[size_t(c)].set(r, static_cast<signed char>(s), rows());
    cellChanged(r, c, {Qt::CheckStateRole});
}

// Sets a run of boxes in one column with a single signal, where setCheckState() would send one for
// each row.
void GridModel::setCheckStates(int c, int first, std::span<const Qt::CheckState> states)
{
    // States beyond the last row are left out: 5 states from row 3 in a grid of 6 rows give min(8,
    // 6) - 1 = 5, so rows 3 to 5 are set.
    const int last = std::min(first + int(states.size()), rows()) - 1;
    if (c < 0 || c >= m_cols || first < 0 || last < first)
        return;
    for (int r = first; r <= last; ++r)
        m_checks[size_t(c)].set(r, static_cast<signed char>(states[size_t(r - first)]), rows());
    if (m_appending > 0 || last < m_fixedRows)
        return;
    // Heading rows within the run are set as well but have no index, so the signal starts at the
    // first data row.
    const int from = std::max(first, m_fixedRows);
    emit dataChanged(index(from - m_fixedRows, c), index(last - m_fixedRows, c), {Qt::CheckStateRole});
}

void GridModel::removeCheck(int r, int c)
{
    if (!hasCheck(r, c))
        return;
    m_checks[size_t(c)].set(r, -1, rows());
    cellChanged(r, c, {Qt::CheckStateRole});
}

Qt::Alignment GridModel::alignment(int c) const
{
    return c >= 0 && c < m_cols ? m_align[size_t(c)] : Qt::Alignment();
}

void GridModel::setAlignment(int c, Qt::Alignment a)
{
    if (c < 0 || c >= m_cols)
        return;
    m_align[size_t(c)] = a;
    if (rowCount() > 0)
        emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::TextAlignmentRole});
}

// Kept as read-only marks, so that a new column, filled with 0, can be edited.
bool GridModel::colEditable(int c) const { return c >= 0 && c < m_cols && !m_readOnly[size_t(c)]; }

void GridModel::setColEditable(int c, bool on)
{
    if (c >= 0 && c < m_cols)
        m_readOnly[size_t(c)] = on ? 0 : 1;
}

void GridModel::setAlternateBackColor(const QColor& color)
{
    m_altBack = color;
    if (rowCount() > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1), {Qt::BackgroundRole});
}

// A table has no rows below a cell, hence 0 for a valid parent. The lower bound matters when
// setRows() has left fewer rows than there are headings.
int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(dataRows(), 0);
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

QModelIndex GridModel::cellIndex(int r, int c) const
{
    return isDataRow(r) && c >= 0 && c < m_cols ? index(r - m_fixedRows, c) : QModelIndex();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row() + m_fixedRows;
    const int c = index.column();
    if (!valid(r, c))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_rows[size_t(r)].text(c, &m_words);
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = m_align[size_t(c)];
        // Only a column without an alignment of its own has its texts looked at, cell by cell.
        if (!a && GridAlign::looksNumeric(m_rows[size_t(r)].text(c, &m_words)))
            a = Qt::AlignRight | Qt::AlignVCenter; // general alignment: numbers to the right
        return a ? QVariant(int(a)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = foreColor(r, c);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor color = backColor(r, c);
        if (color.isValid())
            return color;
        // The alternate colour lies under the cell's and the row's own colours and falls on the
        // view's rows 1, 3, 5 and so on.
        if (m_altBack.isValid() && index.row() % 2 == 1)
            return m_altBack;
        return {};
    }
    case Qt::FontRole: {
        const bool b = bold(r, c), i = italic(r, c), u = underline(r, c);
        const double size = fontSize(r, c);
        // Without a font setting nothing is returned, so the view keeps its own font.
        if (!b && !i && !u && size <= 0)
            return {};
        QFont f;
        if (b)
            f.setBold(true);
        if (i)
            f.setItalic(true);
        if (u)
            f.setUnderline(true);
        if (size > 0)
            f.setPointSizeF(size);
        return f;
    }
    case Qt::CheckStateRole: return hasCheck(r, c) ? QVariant(int(checkState(r, c))) : QVariant();
    case Qt::UserRole: return cellData(r, c);
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int r = index.row() + m_fixedRows;
    const int c = index.column();
    // A check state is taken only where a box exists already; an edit cannot create one.
    if (role == Qt::CheckStateRole && hasCheck(r, c)) {
        setCheckState(r, c, Qt::CheckState(value.toInt()));
        return true;
    }
    if (role == Qt::EditRole) {
        setText(r, c, value.toString());
        return true;
    }
    return false;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Rows are numbered as this class counts them: with one heading row the first data row
        // shows 1.
        if (role == Qt::DisplayRole)
            return section + m_fixedRows;
        return {};
    }
    if (section < 0 || section >= m_cols)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // A heading that spans heading rows (the same text in each) is
        // shown once.
        QStringList lines;
        for (int r = 0; r < m_fixedRows && r < rows(); ++r) {
            const QString t = m_rows[size_t(r)].text(section, &m_words);
            // Compared only with the line just above: "Tax" over "CGST" gives two lines, "Amount"
            // over "Amount" gives one.
            if (lines.isEmpty() || t != lines.last())
                lines << t;
        }
        return lines.join(QLatin1Char('\n'));
    }
    case Qt::ForegroundRole: {
        // Heading colours come from the first heading row alone, however many there are.
        const QColor color = m_fixedRows > 0 ? foreColor(0, section) : QColor();
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor color = m_fixedRows > 0 ? backColor(0, section) : QColor();
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = m_align[size_t(section)];
        // Of the column's alignment only the horizontal part is used; headings are centred
        // vertically.
        return a ? QVariant(int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter)) : QVariant();
    }
    default: return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!colEditable(index.column()))
        return f;
    f |= Qt::ItemIsEditable;
    // A box in a read-only column is shown but cannot be clicked, because the flags were returned
    // before this.
    if (hasCheck(index.row() + m_fixedRows, index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Takes the other grid's texts, keys and alignments, and empties the blankCols in the data rows
// only. All columns become editable here, and this grid keeps its own boxes and alternate colour.
void GridModel::copyFrom(const GridModel& other, const QSet<int>& blankCols)
{
    if (&other == this)
        return;
    beginResetModel();
    m_cols = other.m_cols;
    m_fixedRows = other.m_fixedRows;
    m_align = other.m_align;
    m_readOnly.assign(size_t(m_cols), 0);
    forgetSort();
    m_rows = other.m_rows; // copies: none of them lies in a pool
    // Released only after the old rows have been replaced, since those could still lie in it.
    m_pool.release();
    m_words = other.m_words; // read as they were coded
    forgetLooks();
    // The rows' record keys come along; their other extras and their check
    // boxes do not.
    m_keys = other.m_keys;
    m_checks.assign(size_t(m_cols), Checks());
    // Runs once the words are in place, as the texts are read and written through them. Cells that
    // are already empty are left untouched.
    for (size_t r = size_t(m_fixedRows); r < m_rows.size(); ++r)
        for (int c : blankCols)
            if (c >= 0 && c < m_cols && !m_rows[r].at(c, &m_words).isEmpty())
                m_rows[r].set(c, QString(), &m_words);
    endResetModel();
}

// Takes the columns' settings and the heading rows with their looks, but no data rows, record keys
// or check boxes.
void GridModel::copyShape(const GridModel& other)
{
    if (&other == this)
        return;
    beginResetModel();
    m_rows.clear(); // before the pool their blocks may lie in
    m_pool.release();
    m_words.clear();
    forgetLooks();
    m_keys.clear();
    m_checks.clear();
    m_boxes.clear();
    forgetSort();
    m_cols = other.m_cols;
    m_fixedRows = other.m_fixedRows;
    m_align = other.m_align;
    m_readOnly = other.m_readOnly;
    m_altBack = other.m_altBack;
    // Written out through the other grid's words, since this grid's own list has just been
    // emptied.
    for (int r = 0; r < m_fixedRows && r < other.rows(); ++r)
        m_rows.push_back(other.m_rows[size_t(r)].plain(&other.m_words));
    m_rows.resize(size_t(m_fixedRows));
    rowsChangedShape();
    // The looks are copied by value, because a look's number means something only within its own
    // model.
    for (int r = 0; r < m_fixedRows; ++r)
        if (const RowExtra* look = other.lookOf(r))
            ownLook(r) = *look;
    endResetModel();
}

// Exchanges two grids without copying a row, so the cost does not grow with their length. Rows
// refer to the pool, the words and the looks of their own side, so all of these must change hands
// together.
void GridModel::swapContents(GridModel& other)
{
    if (&other == this)
        return;
    // The append count is not exchanged, so an open append would go on in the other grid's rows
    // with its reset still pending.
    Q_ASSERT(m_appending == 0 && other.m_appending == 0);
    beginResetModel();
    other.beginResetModel();
    m_pool.swap(other.m_pool);
    std::swap(m_words, other.m_words);
    std::swap(m_rows, other.m_rows);
    std::swap(m_looks, other.m_looks);
    std::swap(m_lookUses, other.m_lookUses);
    std::swap(m_freeLooks, other.m_freeLooks);
    std::swap(m_lookOf, other.m_lookOf);
    std::swap(m_keys, other.m_keys);
    std::swap(m_checks, other.m_checks);
    std::swap(m_cols, other.m_cols);
    std::swap(m_fixedRows, other.m_fixedRows);
    std::swap(m_align, other.m_align);
    std::swap(m_readOnly, other.m_readOnly);
    std::swap(m_altBack, other.m_altBack);
    std::swap(m_boxes, other.m_boxes);
    std::swap(m_sortedCol, other.m_sortedCol);
    std::swap(m_sortedOrder, other.m_sortedOrder);
    // The change counts stay with their models and both go up, so that whoever compares a count
    // notices the new content.
    ++m_changes;
    ++other.m_changes;
    other.endResetModel();
    endResetModel();
}

// Adds up what the grid's parts hold, by walking through every row, so it is no call to make for
// each cell.
size_t GridModel::heldBytes() const
{
    size_t n = m_rows.size() * sizeof(RowTexts);
    n += m_keys.bytes() + m_lookOf.bytes();
    for (const Checks& c : m_checks)
        n += c.bytes();
    n += m_looks.capacity() * sizeof(RowExtra) + (m_lookUses.capacity() + m_freeLooks.capacity()) * sizeof(int);
    for (const RowExtra& look : m_looks)
        n += look.cells.capacity() * sizeof(std::pair<int, CellExtra>);
    n += m_pool.bytes() + m_words.bytes();
    // Pooled rows are passed over because their texts are already counted with the pool.
    for (const RowTexts& row : m_rows)
        if (!row.pooled())
            n += row.bytes();
    return n;
}
