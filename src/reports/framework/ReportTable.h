#pragma once
// What a report's builder makes: a typed table. Each row has a kind (a
// detail, a group heading, a subtotal, a total, a rule line, a page eject),
// cells that hold their value and its format (formatted only when the table
// is shown, printed or compared), a drill key, a colour, a background and
// bold over a run of columns. The one renderer (ReportRender.h) puts the rows
// into a grid; the print and export paths read that grid.
//
//   ReportTable t(12);
//   ReportRow& r = t.add(RowKind::Detail);
//   r.key = id;                               // Enter / double-click opens it
//   r.cells[ColDate] = Cell::date(d);
//   r.cells[ColNet] = Cell::tons(net);
//   t.total(ColParty, "Grand Total", red);    // kind Total: ruled when printed
//
// A long report streams: the caller hands the table a consumer (stream) and
// the rows go to it in batches, so a year's weighings are never held twice;
// a consumer that keeps a batch past its call (a grid filled on another
// thread) takes the rows away whole (take). A reference that add() returns
// is good until the next add().
#include "core/routines/Decimal.h"
#include "reports/framework/ReportColumns.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace reports {

// The colours of the report rows.
namespace colours {
inline QColor red() { return QColor(255, 0, 0); }
inline QColor blue() { return QColor(0, 0, 255); }
inline QColor green() { return QColor(0, 192, 0); }
inline QColor magenta() { return QColor(255, 0, 255); }
inline QColor lightYellow() { return QColor(255, 255, 192); }
inline QColor lightPink() { return QColor(255, 192, 255); }
} // namespace colours

enum class RowKind : quint8 {
    Detail,   // a record's row, or a plain row of a summary
    Heading,  // a group's or a section's heading
    Subtotal, // a group's total: ruled when printed
    Total,    // a grand total: ruled when printed
    Line,     // a row between rules (an empty one is a rule alone)
    Eject,    // a page break when printed
};

// The formats a cell's value is shown in.
enum class CellFormat : quint8 {
    Empty,
    Text,
    Tons,    // "######0.000"
    Money,   // "######0.00"
    Whole,   // "######0"
    Counter, // "###": 0 shows empty
    Date,    // "dd-MM-yyyy"
    Short,   // a text of a few Latin-1 characters held in the cell itself
};

// One cell: a text, or a number (a Decimal's raw value, a count, a day).
struct Cell {
    CellFormat format = CellFormat::Empty;
    qint64 number = 0;
    QString text;

    static Cell of(const QString& t) { return {t.isEmpty() ? CellFormat::Empty : CellFormat::Text, 0, t}; }
    static Cell tons(const Decimal& v) { return {CellFormat::Tons, v.raw(), {}}; }
    static Cell money(const Decimal& v) { return {CellFormat::Money, v.raw(), {}}; }
    static Cell whole(const Decimal& v) { return {CellFormat::Whole, v.raw(), {}}; }
    static Cell counter(qint64 n) { return {CellFormat::Counter, n, {}}; }
    static Cell date(const QDate& d) { return d.isValid() ? Cell{CellFormat::Date, d.toJulianDay(), {}} : Cell{}; }
    // A text the table keeps (ReportTable::keep): the cell refers to its
    // characters, without a count of its own. A year's rows naming the same
    // few texts count them up on the thread that makes the rows and down
    // where the rows' room is taken again, while the thread putting rows
    // into the grid reads the same characters: the count's every change
    // then waits for the other processor.
    static Cell kept(const QString& t)
    {
        return t.isEmpty() ? Cell{} : Cell{CellFormat::Text, 0, QString::fromRawData(t.constData(), t.size())};
    }
    // A text of Latin-1 characters held in the cell, no text made for it
    // (a slip's number); a longer one as of().
    static constexpr int ShortRoom = 7;
    static Cell latin1(const char* chars, int length);

    bool isEmpty() const { return format == CellFormat::Empty; }
    bool isNumber() const { return format == CellFormat::Tons || format == CellFormat::Money || format == CellFormat::Whole; }
    // A number cell's value (0 for any other cell; a counter as a whole number).
    Decimal value() const;
    // The text the cell shows (a kept text's copy: a table's texts go with it).
    QString toString() const;
    // The same written as Latin-1 into `out` (room for WriteRoom
    // characters): its length; -1 for a cell whose text is not written so
    // (a text cell, a date of an odd year).
    static constexpr int WriteRoom = 32;
    int write(char* out) const;
};

// The text of a quantity, a count and a date as the report cells show them.
QString tons(const Decimal& v); // "######0.000"
QString counter(qint64 n);      // "###": 0 shows empty

// A cell styled on its own, over the row's style.
struct CellStyle {
    int col = 0;
    QColor colour; // invalid: the row's
    QColor back;   // invalid: the row's
    bool bold = false;
};

struct ReportRow {
    RowKind kind = RowKind::Detail;
    bool hasKey = false;
    qint64 key = 0;          // the record the row opens
    std::vector<Cell> cells; // by column; as many as the table's columns
    QColor colour;           // text colour (invalid: the default)
    QColor back;             // background (invalid: none)
    bool bold = false;
    int from = 0, to = -1;   // the columns colour, back and bold cover (to -1: the last)
    std::vector<CellStyle> styles;
    QColor rule;             // a rule under the row in this colour (invalid: none)
    int ruleWidth = 1;       // pixels

    void setKey(qint64 k)
    {
        hasKey = true;
        key = k;
    }
    bool wholeRow() const { return from == 0 && to < 0; }
    // Texts of the row's cells.
    QStringList texts() const;
};

struct RowBatch;

class ReportTable {
public:
    // Takes the rows the table holds (rows()) when they are handed over.
    using Consumer = std::function<void(ReportTable& table)>;

    explicit ReportTable(int columns = 0) : m_columns(columns) {}

    int columns() const { return m_columns; }
    // Columns made from the data (a pivot): the grid takes them in place of
    // its description's columns. Empty: the description's.
    const QList<Column>& madeColumns() const { return m_madeColumns; }
    void setMadeColumns(QList<Column> cols);

    // Columns first..last boxed in a colour: every cell edge drawn in it.
    struct ColumnBox {
        int first = 0, last = 0;
        QColor colour;
    };
    void boxColumns(int first, int last, const QColor& colour) { m_boxes.push_back({first, last, colour}); }
    const QList<ColumnBox>& columnBoxes() const { return m_boxes; }

    // Appends a row of the kind, its cells empty.
    ReportRow& add(RowKind kind = RowKind::Detail);
    // A detail row that opens the record `key`.
    ReportRow& detail(qint64 key);
    // A heading row: one text in one column, the whole row in a colour.
    ReportRow& heading(int col, const QString& text, const QColor& colour);
    // A section title: one text in one column, that cell on magenta.
    ReportRow& title(int col, const QString& text);
    // A total (or subtotal) row: the caption in its column; colour and bold
    // over from..to (to -1: the last column).
    ReportRow& total(int captionCol, const QString& caption, const QColor& colour, bool bold = true, int from = 0,
                     int to = -1, RowKind kind = RowKind::Total);

    // Rows held (those not yet streamed).
    std::span<const ReportRow> rows() const { return {m_rows.data(), m_used}; }
    const ReportRow& at(int i) const { return m_rows[size_t(i)]; }
    ReportRow& last() { return m_rows[m_used - 1]; }
    int size() const { return int(m_used); }
    // Rows made so far, streamed ones included.
    qint64 made() const { return m_streamed + qint64(m_used); }

    // From now on, rows go to `consumer` in batches of about `batch` (fewer
    // rows of a wide table: a batch holds some 16,000 cells); the table
    // keeps only those not yet handed over. flush() hands them over.
    void stream(Consumer consumer, int batch = 256);
    void flush();
    // For a consumer: the rows held taken away whole, with the columns and
    // boxes the table has made so far. `room`, the rows of a batch taken
    // before (its storage), holds the rows to come in their place.
    RowBatch take(std::vector<ReportRow> room);

    // Texts the rows refer to (Cell::kept) live in `owner`: the table holds
    // it, and each batch of rows it hands over holds it until that batch is
    // let go. A text kept must not change while the table is held.
    void keep(std::shared_ptr<const void> owner) { m_kept.push_back(std::move(owner)); }

    // What the run leaves its window besides the rows (the figures a later
    // button or an edit reads): a builder runs on a thread of its own, so
    // it makes them apart and says here how they are kept. The window does
    // it on its own thread once the rows are shown, and never for a run
    // that was cancelled.
    void whenShown(std::function<void()> keep) { m_whenShown.push_back(std::move(keep)); }
    // The common case: `made`, the run's own, takes the place of `kept`.
    template <class T> void keepWhenShown(std::shared_ptr<T> kept, std::shared_ptr<T> made)
    {
        whenShown([kept = std::move(kept), made = std::move(made)] { *kept = std::move(*made); });
    }
    // The window: what whenShown asked, once.
    void keepShown();

private:
    int m_columns;
    QList<Column> m_madeColumns;
    QList<ColumnBox> m_boxes;
    // Rows streamed away leave their storage here for the next ones.
    std::vector<ReportRow> m_rows;
    size_t m_used = 0;
    Consumer m_consumer;
    size_t m_batch = 0;
    qint64 m_streamed = 0;
    std::vector<std::function<void()>> m_whenShown;
    std::vector<std::shared_ptr<const void>> m_kept;
};

// Rows a consumer took from a table (ReportTable::take).
struct RowBatch {
    std::vector<ReportRow> rows;
    QList<Column> madeColumns;
    QList<ReportTable::ColumnBox> boxes;
    // What the rows' kept texts live in (ReportTable::keep).
    std::vector<std::shared_ptr<const void>> kept;
};

} // namespace reports
