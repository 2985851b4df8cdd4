/*
 * Builds report rows in memory and turns their cells into text on demand. The row makers all go
 * through add(), which reuses row slots and, once a consumer is set, calls flush() when a batch is
 * full. The consumer either reads the rows in place or moves them out with take(); both ways end
 * with no rows held and the streamed count advanced. The last batch stays held until flush() is
 * called, since add() hands over only the rows before the new one.
 */
#include "ReportTable.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace reports {

QString tons(const Decimal& v) { return FormatQty(v); }

// "###": the digits of a whole number, none for 0.
QString counter(qint64 n) { return n == 0 ? QString() : QString::number(n); }

// Text, Date and Short cells give 0 although the last two use `number`: there it holds a day or
// packed characters, not a quantity.
Decimal Cell::value() const
{
    if (isNumber())
        return Decimal::fromRaw(number);
    if (format == CellFormat::Counter)
        return Decimal::fromInt(number);
    return {};
}

// Packs the characters into the eight bytes of `number`: up to seven from byte 0, the length in
// byte 7. "A123" fills bytes 0 to 3 and puts 4 in byte 7; write() unpacks the same layout.
Cell Cell::latin1(const char* chars, int length)
{
    if (length > ShortRoom)
        return of(QString::fromLatin1(chars, length));
    if (length <= 0)
        return {};
    Cell c{CellFormat::Short, 0, {}};
    char held[8] = {};
    std::memcpy(held, chars, size_t(length));
    held[7] = char(length);
    std::memcpy(&c.number, held, sizeof held);
    return c;
}

QString Cell::toString() const
{
    if (format == CellFormat::Text) // a kept text refers to the table's: copied
        return text.isEmpty() || text.data_ptr().isMutable() ? text : QString(text.constData(), text.size());
    char out[WriteRoom];
    const int n = write(out);
    if (n >= 0)
        return QString::fromLatin1(out, n);
    return format == CellFormat::Date ? FormatDate(QDate::fromJulianDay(number)) : QString();
}

int Cell::write(char* out) const
{
    switch (format) {
    case CellFormat::Empty: return 0;
    case CellFormat::Text: return -1;
    // "######0.000", "######0.00" and "######0" are the fixed texts of the
    // value rounded half away from zero: written directly, a year's cells
    // are not parsed against their pictures one by one.
    case CellFormat::Tons: return Decimal::fromRaw(number).writeFixed(out, 3);
    case CellFormat::Money: return Decimal::fromRaw(number).writeFixed(out, 2);
    case CellFormat::Whole: return Decimal::fromRaw(number).writeFixed(out, 0);
    case CellFormat::Counter: {
        if (number == 0)
            return 0; // "###" of 0
        return int(std::to_chars(out, out + WriteRoom, number).ptr - out);
    }
    case CellFormat::Date: return WriteDate(out, QDate::fromJulianDay(number));
    case CellFormat::Short: {
        char held[8];
        std::memcpy(held, &number, sizeof held);
        const int length = held[7];
        std::memcpy(out, held, size_t(length));
        return length;
    }
    }
    return -1;
}

QStringList ReportRow::texts() const
{
    QStringList out;
    out.reserve(qsizetype(cells.size()));
    for (const Cell& c : cells)
        out << c.toString();
    return out;
}

// Rows already held are resized too, so that each has one cell per column: added cells are empty,
// cells past the new count are dropped.
void ReportTable::setMadeColumns(QList<Column> cols)
{
    m_madeColumns = std::move(cols);
    m_columns = int(m_madeColumns.size());
    for (size_t i = 0; i < m_used; ++i)
        m_rows[i].cells.resize(size_t(m_columns));
}

ReportRow& ReportTable::add(RowKind kind)
{
    // A batch holds about as many cells as a batch of a usual report: a wide
    // summary (a column per truck) hands its rows over a few at a time.
    constexpr size_t kBatchCells = 16384;
    // With a batch of 256, 12 columns allow 1365 rows, capped to 256; 200 columns allow 81.
    // Flushing comes before the new row is taken, so the consumer gets no row its caller has yet
    // to fill.
    if (m_consumer && m_used >= std::clamp(kBatchCells / size_t(std::max(1, m_columns)), size_t(1), m_batch))
        flush();
    if (m_used == m_rows.size())
        m_rows.emplace_back();
    ReportRow& r = m_rows[m_used++];
    // The slot may still hold an earlier row, so each field is set again; a field added to
    // ReportRow needs its reset here.
    r.kind = kind;
    r.hasKey = false;
    r.key = 0;
    r.colour = QColor();
    r.back = QColor();
    r.bold = false;
    r.from = 0;
    r.to = -1;
    r.styles.clear();
    r.rule = QColor();
    r.ruleWidth = 1;
    r.cells.assign(size_t(m_columns), Cell{});
    return r;
}

ReportRow& ReportTable::detail(qint64 key)
{
    ReportRow& r = add(RowKind::Detail);
    r.setKey(key);
    return r;
}

ReportRow& ReportTable::heading(int col, const QString& text, const QColor& colour)
{
    ReportRow& r = add(RowKind::Heading);
    r.cells[size_t(col)] = Cell::of(text);
    r.colour = colour;
    return r;
}

ReportRow& ReportTable::title(int col, const QString& text)
{
    ReportRow& r = add(RowKind::Heading);
    r.cells[size_t(col)] = Cell::of(text);
    r.back = colours::magenta();
    // Narrows the row's style to the one cell; otherwise the background would cover the whole row.
    r.from = r.to = col;
    return r;
}

ReportRow& ReportTable::total(int captionCol, const QString& caption, const QColor& colour, bool bold, int from, int to,
                              RowKind kind)
{
    ReportRow& r = add(kind);
    r.cells[size_t(captionCol)] = Cell::of(caption);
    r.colour = colour;
    r.bold = bold;
    r.from = from;
    r.to = to;
    return r;
}

void ReportTable::stream(Consumer consumer, int batch)
{
    m_consumer = std::move(consumer);
    m_batch = size_t(std::max(1, batch));
    m_rows.reserve(m_batch);
}

void ReportTable::flush()
{
    if (!m_consumer || m_used == 0)
        return;
    m_consumer(*this);
    // After a take() inside the consumer m_used is already 0, so these rows are not counted twice.
    m_streamed += qint64(m_used);
    m_used = 0;
}

RowBatch ReportTable::take(std::vector<ReportRow> room)
{
    // The kept owners are copied, not moved: rows still to come may refer to the same texts.
    RowBatch b{std::exchange(m_rows, std::move(room)), m_madeColumns, m_boxes, m_kept};
    b.rows.resize(m_used); // rows kept beyond them from an earlier, longer batch go
    m_rows.reserve(m_batch);
    m_streamed += qint64(m_used);
    m_used = 0;
    return b;
}

void ReportTable::keepShown()
{
    // The list is emptied before the calls run, so a second call repeats nothing.
    for (const std::function<void()>& keep : std::exchange(m_whenShown, {}))
        keep();
}

} // namespace reports
