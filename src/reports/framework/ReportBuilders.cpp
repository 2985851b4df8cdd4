/*
 * Turns query records into the rows of a ReportTable in three shapes: a list with breaks and
 * totals, a cross table, and a ledger of daily balances, with small helpers that make dates, names
 * and numbers into cells. The list writes each row as it is asked for, and its sums run one row
 * behind until finish() is called. The cross table stores its records and touches the table first
 * in write(), where columns are ordered before rows are gathered. The ledger runs its query itself
 * and carries one balance from day to day.
 */
#include "ReportBuilders.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

#include <algorithm>

namespace reports {

// Reports how much of the period lies before `day`, as a percentage. Both ends count in the span:
// from the 1st to the 10th is 10 days, so the 6th gives 5 * 100 / 10 = 50 and the 10th gives 90,
// not 100.
void ReportRun::progressAt(const QDate& day) const
{
    if (!progress || !from.isValid() || !to.isValid())
        return;
    const qint64 span = from.daysTo(to) + 1;
    // A period that ends before it starts has a span of zero or less; it reports 0 instead of
    // dividing by it.
    progress(span > 0 ? int(from.daysTo(day) * 100 / span) : 0);
}

void DateRun::read(const QVariant& v)
{
    const QString raw = v.toString();
    // A null QString equals an empty one in Qt, so the null test keeps a first empty value from
    // passing as already read.
    if (raw == m_raw && !m_raw.isNull())
        return;
    m_raw = raw;
    m_date = DateFromDb(v);
    m_text = m_format ? m_format(m_date) : FormatDate(m_date);
}

// Fills a new set of names from the query. The set is replaced before the query runs, so after a
// failure (false) the earlier names are gone from here and those read up to the failure remain.
bool KeyedNames::read(Connection& cn, const QString& sql, int texts, const Shape& shape)
{
    // Names a table keeps from an earlier read stay as they were.
    m_texts = std::make_shared<Texts>();
    Texts& names = *m_texts;
    if (shape)
        names.none = shape(QStringList(texts, QString()));
    return cn.forEachRow(sql, {}, [&](const QSqlQuery& q) {
        if (q.value(0).isNull())
            return true;
        const qint64 key = q.value(0).toLongLong();
        // The first row of a key wins; later ones are passed over before their texts are read or
        // shaped.
        if (names.byKey.contains(key))
            return true;
        QStringList kept;
        kept.reserve(texts);
        for (int i = 1; i <= texts; ++i)
            kept << q.value(i).toString();
        names.byKey.insert(key, shape ? shape(kept) : kept);
        return true;
    });
}

// The reference points into the current set of names, or to m_null when the field lies past the
// texts held. Without a shape `none` is an empty list, so an unknown key ends at m_null too. A
// later read() lets go of the set, and a reference into it then holds only if a table keeps that
// set.
const QString& KeyedNames::text(const QVariant& key, int field) const
{
    const QStringList* texts = &m_texts->none;
    if (!key.isNull())
        if (const auto it = m_texts->byKey.constFind(key.toLongLong()); it != m_texts->byKey.cend())
            texts = &*it;
    return field < texts->size() ? texts->at(field) : m_null;
}

// Compares with the latest text alone, so the texts A, A, B, A store three entries. The returned
// reference is to the one m_cell, which the next new text overwrites; the cell it holds refers to
// the entry in the deque.
const Cell& KeptRun::cell(const QString& text)
{
    // The same text again is most often the same characters (a date run's).
    if (m_texts->empty() || (text.constData() != m_texts->back().constData() && text != m_texts->back())) {
        m_texts->push_back(text);
        m_cell = Cell::kept(m_texts->back());
    }
    return m_cell;
}

Cell numberCell(const QVariant& v, CellFormat format)
{
    // Null becomes an empty cell, so a missing figure stays distinct from a figure of 0.
    if (v.isNull())
        return {};
    const Decimal d = Decimal::fromVariant(v);
    if (format == CellFormat::Counter)
        return Cell::counter(d.toInt());
    return {format, d.raw(), {}};
}

Cell textCell(const QVariant& v) { return v.isNull() ? Cell{} : Cell::of(v.toString()); }

// --- GroupedList ---

GroupedList::GroupedList(ReportTable& out, QList<int> sumColumns)
    : m_out(out), m_cols(std::move(sumColumns)), m_group(size_t(m_cols.size())), m_grand(size_t(m_cols.size())),
      m_formats(size_t(m_cols.size()), CellFormat::Tons)
{
}

void GroupedList::setBreak(Break b) { m_break = std::move(b); }

void GroupedList::setTitle(int col, const QString& text)
{
    m_titleCol = col;
    m_title = text;
}

void GroupedList::setGrandTotal(const QString& caption, TotalStyle style) { m_grandTotal.emplace(caption, std::move(style)); }

// One format per summed column, in the order given to the constructor. They are starting values:
// takeLast() replaces one as soon as a row holds a number in that column.
void GroupedList::setFormats(std::vector<CellFormat> formats)
{
    Q_ASSERT(formats.size() == m_formats.size());
    m_formats = std::move(formats);
}

// Adds the latest detail row to the sums. The caller fills a row after row() has returned it, so
// its cells can be read no earlier than the next call. That row must still be the table's last, so
// nothing else may be added to the table before the next row() or finish().
void GroupedList::takeLast()
{
    if (!m_pending)
        return;
    m_pending = false;
    const ReportRow& r = m_out.last();
    for (int i = 0; i < m_cols.size(); ++i) {
        const Cell& c = r.cells[size_t(m_cols[i])];
        // An empty cell leaves the format alone, so the total is shown in the format of the last
        // number seen.
        if (c.isNumber())
            m_formats[size_t(i)] = c.format;
        const Decimal v = c.value();
        m_group[size_t(i)] += v;
        m_grand[size_t(i)] += v;
    }
}

// The order matters: the previous row is summed while it is still the table's last, then the old
// group is closed, then the new one opened. A group ends whenever the key differs from the
// previous row's, so records must come sorted by group; the keys A, B, A make three groups.
ReportRow& GroupedList::row(const QString& group)
{
    takeLast();
    if (!m_any && m_titleCol >= 0)
        m_out.title(m_titleCol, m_title);
    if (m_break && (!m_any || group != m_key)) {
        // Must come before m_key and the group's sums are overwritten, as the subtotal is made
        // from both.
        if (m_any)
            closeGroup();
        m_key = group;
        std::fill(m_group.begin(), m_group.end(), Decimal());
        // The increment below makes the first row 1: the keys A, A, B number 1, 2, 1 with renumber
        // and 1, 2, 3 without.
        if (m_break->renumber)
            m_number = 0;
        if (m_break->heading)
            m_out.heading(m_break->headingCol, m_break->heading(group), m_break->headingColour);
    }
    m_any = true;
    ++m_number;
    m_pending = true;
    return m_out.add(RowKind::Detail);
}

// Without a `shows` of its own, a total whose sums are all 0 is left out. Once the row is written
// each summed column gets its figure, zeros included: sums of 0 and 3 show both.
void GroupedList::writeTotal(const QString& caption, const TotalStyle& style, const Sums& sums, RowKind kind)
{
    const bool shows = style.shows ? style.shows(sums)
                                   : std::any_of(sums.begin(), sums.end(), [](const Decimal& d) { return !d.isZero(); });
    if (!shows)
        return;
    ReportRow& r = m_out.total(style.captionCol, caption, style.colour, style.bold, style.from, style.to, kind);
    r.back = style.back;
    for (int i = 0; i < m_cols.size(); ++i)
        r.cells[size_t(m_cols[i])] = Cell{m_formats[size_t(i)], sums[size_t(i)].raw(), {}};
}

void GroupedList::closeGroup()
{
    // finish() comes here for lists without a break as well, hence the test of m_break. A break
    // without a caption writes no subtotal.
    if (m_break && m_break->caption)
        writeTotal(m_break->caption(m_key), m_break->subtotal, m_group, RowKind::Subtotal);
}

// Sums the last row before any total is written, as no further row() will do it. A list without
// rows writes nothing, and a second call adds nothing because m_any is cleared.
void GroupedList::finish()
{
    takeLast();
    if (m_any)
        closeGroup();
    if (m_any && m_grandTotal)
        writeTotal(m_grandTotal->first, m_grandTotal->second, m_grand, RowKind::Total);
    m_any = false;
}

// --- Pivot ---

void Pivot::addColumn(const QString& key, const QString& label)
{
    if (m_columnAt.contains(key))
        return;
    m_columnAt.insert(key, int(m_columns.size()));
    m_columns.append({key, label, false, {}});
}

void Pivot::placeColumn(const QString& key, const QString& label, const Place& place)
{
    // Added and placed columns share one set of keys, so a key already added keeps its label and
    // its standing among the added ones.
    if (m_columnAt.contains(key))
        return;
    m_columnAt.insert(key, int(m_columns.size()));
    m_columns.append({key, label, true, place});
}

// Stores the record under small indexes for its row and column key. Nothing is summed yet, because
// whether the column will exist is known only at write(). A row keeps the label it first came
// with.
void Pivot::add(const QString& rowKey, const QString& rowLabel, const QString& colKey, const Decimal& value,
                std::initializer_list<Decimal> extras)
{
    auto row = m_rowAt.constFind(rowKey);
    if (row == m_rowAt.cend()) {
        row = m_rowAt.insert(rowKey, int(m_rowKeys.size()));
        m_rowKeys.append({rowKey, rowLabel});
    }
    // Column keys are numbered apart from m_columns, as a key may be named here before its column
    // is made.
    auto col = m_columnKeyAt.constFind(colKey);
    if (col == m_columnKeyAt.cend())
        col = m_columnKeyAt.insert(colKey, int(m_columnKeyAt.size()));
    m_records.push_back({*row, *col, value});
    auto e = extras.begin();
    // Stores exactly Def::extras values a record, filling with zeros and dropping any surplus, so
    // that rows() can find those of record i from i * extras on.
    for (int i = 0; i < m_def.extras; ++i)
        m_extras.push_back(e != extras.end() ? *e++ : Decimal());
}

// Gives, for each position in the table, the index into m_columns. With A added, then X placed at
// 2, Y without an order number and Z at 1, the columns stand A, Y, Z, X.
std::vector<int> Pivot::columnOrder() const
{
    std::vector<int> order(size_t(m_columns.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Those added first, in their order; then the placed ones by place.
    const auto less = [this](int a, int b) {
        const DataColumn& x = m_columns[a];
        const DataColumn& y = m_columns[b];
        if (x.placed != y.placed)
            return !x.placed;
        // Two added columns compare as equal, and the stable sort then leaves them in the order
        // they were added.
        if (!x.placed)
            return false;
        const std::optional<qint64>& p = x.place.order;
        const std::optional<qint64>& q = y.place.order;
        if (p.has_value() != q.has_value())
            return !p.has_value(); // without an order number first, as every list puts its empties
        if (p && *p != *q)
            return *p < *q;
        return x.place.then < y.place.then;
    };
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

// Sums the records into rows. `columnAt` is the inverse of columnOrder(): from an index into
// m_columns to the position in the table.
std::vector<Pivot::Row> Pivot::rows(const std::vector<int>& columnAt) const
{
    const size_t n = size_t(m_columns.size());
    // Each key the records name: its column's place in the table, or -1.
    std::vector<int> columnOf(size_t(m_columnKeyAt.size()), -1);
    for (const DataColumn& c : m_columns)
        if (const auto k = m_columnKeyAt.constFind(c.key); k != m_columnKeyAt.cend())
            columnOf[size_t(*k)] = columnAt[size_t(m_columnAt.value(c.key))];
    std::vector<int> rowOf(size_t(m_rowKeys.size()), -1);
    std::vector<Row> out;
    const size_t extras = size_t(m_def.extras);
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record& rec = m_records[i];
        const int col = columnOf[size_t(rec.column)];
        // Skipped before the row is looked up, so a row whose values all belong to columns never
        // made does not appear, and its extras reach no total.
        if (col < 0)
            continue;
        int& at = rowOf[size_t(rec.row)];
        // Rows are kept by index and not by pointer, since push_back may move those already made.
        if (at < 0) {
            at = int(out.size());
            Row r;
            r.label = m_rowKeys[rec.row].second;
            r.key = rec.row;
            r.cells.resize(n);
            r.has.resize(n);
            r.measures.resize(extras + 1);
            out.push_back(std::move(r));
        }
        Row& r = out[size_t(at)];
        r.cells[size_t(col)] += rec.value;
        // Tells a cell whose values add up to 0, which is shown, from one that had no value, which
        // stays blank.
        r.has[size_t(col)] = true;
        r.measures[0] += rec.value;
        for (size_t e = 0; e < extras; ++e)
            r.measures[e + 1] += m_extras[i * extras + e];
    }
    // The keys are compared as text, so numbers as keys would put "10" before "9".
    if (m_def.rowsByKey)
        std::stable_sort(out.begin(), out.end(),
                         [this](const Row& a, const Row& b) { return m_rowKeys[a.key].first < m_rowKeys[b.key].first; });
    return out;
}

void Pivot::write(ReportTable& out) const
{
    const std::vector<int> order = columnOrder();
    const size_t n = order.size();
    QList<Column> cols{{m_def.rowCaption, m_def.rowWidth, GridAlign::LeftCentre}};
    std::vector<int> columnAt(n);
    for (size_t at = 0; at < n; ++at) {
        // Inverts the order: {2, 0, 1} puts column 2 at position 0, column 0 at 1 and column 1 at
        // 2.
        columnAt[size_t(order[at])] = int(at);
        cols.append({m_columns[order[at]].label, m_def.valueWidth, GridAlign::RightCentre});
    }
    for (const Trailer& t : m_def.trailers)
        cols.append({t.caption, t.width, GridAlign::RightCentre});
    // Cells are filled by these positions from here on: 0 is the row's label, 1 to n the data
    // columns, n + 1 and on the trailers.
    out.setMadeColumns(cols);
    const std::vector<Row> made = rows(columnAt);

    const auto cell = [](CellFormat f, const Decimal& v) { return Cell{f, v.raw(), {}}; };
    // The trailer columns' own colours and bold, on the data rows and the total row.
    const auto trailerStyles = [&](bool dataRow) {
        std::vector<CellStyle> styles;
        for (qsizetype t = 0; t < m_def.trailers.size(); ++t) {
            const Trailer& tr = m_def.trailers[t];
            // The text colour is for data rows; on the total row it stays unset here, while
            // background and bold apply to both.
            const QColor colour = dataRow ? tr.colour : QColor();
            if (tr.back.isValid() || tr.bold || colour.isValid())
                styles.push_back({int(n) + 1 + int(t), colour, tr.back, tr.bold});
        }
        return styles;
    };
    std::vector<Decimal> colSums(n);
    std::vector<Decimal> grand(size_t(m_def.extras) + 1);
    for (const Row& row : made) {
        ReportRow& r = out.add(RowKind::Detail);
        r.cells[0] = Cell::of(row.label);
        for (size_t c = 0; c < n; ++c) {
            if (!row.has[c])
                continue;
            r.cells[c + 1] = cell(m_def.format, row.cells[c]);
            colSums[c] += row.cells[c];
        }
        for (size_t i = 0; i < row.measures.size(); ++i)
            grand[i] += row.measures[i];
        for (qsizetype t = 0; t < m_def.trailers.size(); ++t) {
            const Trailer& tr = m_def.trailers[t];
            // The measure indexes a vector of Def::extras + 1 values, so a trailer may name 0 up
            // to Def::extras.
            const Decimal v = row.measures[size_t(tr.measure)];
            if (!v.isZero())
                r.cells[n + 1 + size_t(t)] = cell(tr.format, v);
        }
        r.styles = trailerStyles(true);
        // Found by address, which works because the loop takes the rows of `made` by reference.
        if (&row == &made.back() && m_def.ruleLastRowBy >= 0
            && !row.measures[size_t(m_def.ruleLastRowBy)].isZero()) {
            r.kind = RowKind::Line;
            r.rule = m_def.lastRowRule;
            r.ruleWidth = 2;
        }
    }
    if (m_def.totalRow.isEmpty())
        return;
    // Written even when there are no data rows; the data columns then show 0 unless
    // blankZeroTotals is set.
    ReportRow& t = out.total(0, m_def.totalRow, m_def.totalColour, false);
    for (size_t c = 0; c < n; ++c)
        if (!(m_def.blankZeroTotals && colSums[c].isZero()))
            t.cells[c + 1] = cell(m_def.format, colSums[c]);
    for (qsizetype i = 0; i < m_def.trailers.size(); ++i) {
        const Trailer& tr = m_def.trailers[i];
        const Decimal v = grand[size_t(tr.measure)];
        if (!v.isZero())
            t.cells[n + 1 + size_t(i)] = cell(tr.format, v);
    }
    t.styles = trailerStyles(false);
}

// --- DailyLedger ---

bool DailyLedger::build(Connection& cn, const Decimal& opening, const SqlCond& movements, const ReportRun& run,
                        ReportTable& out, QString* error) const
{
    // The number of signs sets the number of movements, and so how many sums the query must return
    // after the day.
    const size_t n = m_def.signs.size();
    // By default the date stands in column 0, the opening in 1, the movements from 2 and the
    // closing after them: with two movements, in 2, 3 and 4. A movementCols shorter than the signs
    // leaves the remaining movements at their default places.
    const size_t closingCol = m_def.closingCol >= 0 ? size_t(m_def.closingCol) : n + 2;
    auto movementCol = [&](size_t i) {
        return i < m_def.movementCols.size() ? size_t(m_def.movementCols[i]) : i + 2;
    };
    if (!m_def.columns.isEmpty())
        out.setMadeColumns(m_def.columns);
    const auto cell = [this](const Decimal& v) { return Cell{m_def.format, v.raw(), {}}; };
    Decimal balance = opening;
    if (m_def.openingRow) {
        ReportRow& r = out.add(RowKind::Detail);
        r.cells[0] = Cell::of(m_def.openingCaption);
        r.cells[closingCol] = cell(balance);
    }
    std::vector<Decimal> sums(n);
    int days = 0;
    const bool ok = cn.forEachRow(movements.sql, movements.values, [&](const QSqlQuery& q) {
        const QDate day = DateFromDb(q.value(0));
        run.progressAt(day);
        ReportRow& r = out.add(RowKind::Detail);
        r.cells[0] = Cell::date(day);
        // The balance before the day's movements, which is the closing of the row before.
        r.cells[size_t(m_def.openingCol)] = cell(balance);
        for (size_t i = 0; i < n; ++i) {
            const Decimal v = Decimal::fromVariant(q.value(int(i) + 1));
            sums[i] += v;
            // The sums keep each figure as read, while the sign acts on the balance alone. With an
            // opening of 100 and signs +1 and -1, a day of 30 and 45 closes at 85, and the sums
            // grow by 30 and 45.
            balance += m_def.signs[i] < 0 ? -v : v;
            r.cells[movementCol(i)] = cell(v);
        }
        r.cells[closingCol] = cell(balance);
        if (m_def.dayCells)
            m_def.dayCells(r, q, int(n) + 1);
        ++days;
        return true;
    });
    // Rows written before the failure stay in the table; the caller learns of it from the false
    // result.
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    if (m_def.totals) {
        m_def.totals(out, sums, balance, days);
        return true;
    }
    ReportRow& t = out.total(0, m_def.totalCaption, m_def.totalColour);
    // The total row shows the opening of the whole period, so that it balances across: opening,
    // movements' sums, closing.
    t.cells[size_t(m_def.openingCol)] = cell(opening);
    for (size_t i = 0; i < n; ++i)
        t.cells[movementCol(i)] = cell(sums[i]);
    t.cells[closingCol] = cell(balance);
    return true;
}

} // namespace reports
