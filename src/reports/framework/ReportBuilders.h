#pragma once
// The builders a report's description is made of. Each fills a ReportTable
// from set-based queries with bound values; the report's own code says only
// what its rows hold.
//
// GroupedList: detail rows, a break (a day, a party) with an optional
// heading row and a subtotal, a title before the first row, a grand total.
// Totals are the sums of the rows' own number cells, so every total agrees
// with the rows above it.
//
//   GroupedList list(out, {ColNet, ColPass});
//   list.setBreak({ColParty, [](auto& k) { return "Date : " + k; }, red,
//                  [](auto& k) { return "Total of Date " + k; }, {ColParty, blue}, true});
//   list.setGrandTotal("Grand Total", {ColParty, red});
//   for each record: ReportRow& r = list.row(dayText); r.setKey(id); r.cells[...] = ...;
//   list.finish();
//
// Pivot: one grouped query gives the values by (row, column), with extra
// measures such as trips or amounts (dates x vehicles, dates x materials,
// parties x materials), and the columns with them: the period is read once.
// Each row ends with its sums and a total row closes the table, all made
// from the same cells. The records are kept until write(), so a column may
// be made by a record that comes after records of its values.
//
//   Pivot p({"Date", 1095, 950, CellFormat::Tons, {{"Total "}, {"Trips", 600, CellFormat::Whole, 1}}});
//   per grouped record:
//     p.placeColumn(itemId, shortName, {orderNo, itemId}); // when the record earns its material a column
//     p.add(dayKey, dayText, itemId, tons, {trips});
//   p.write(out);
//
// DailyLedger: an opening balance, one row per day from one grouped query of
// the movements (receipts add, issues take away), each day's opening and
// closing, and a total row with the movements' sums and the closing balance.
#include "ReportDescription.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

class Connection;
class QSqlQuery;

namespace reports {

using Sums = std::vector<Decimal>;

struct TotalStyle {
    int captionCol = 0;
    QColor colour;
    bool bold = true;
    int from = 0, to = -1; // colour and bold cover these columns (to -1: the last)
    // Whether the total is shown for its sums (in the order of the summed
    // columns); empty: when any sum is not zero.
    std::function<bool(const Sums&)> shows{};
    QColor back{}; // the row's background (invalid: none)
};

class GroupedList {
public:
    struct Break {
        int headingCol = 0;
        std::function<QString(const QString& key)> heading; // empty: no heading row
        QColor headingColour;
        std::function<QString(const QString& key)> caption; // the subtotal's caption
        TotalStyle subtotal;
        bool renumber = false; // number() starts again at 1 in each group
    };

    GroupedList(ReportTable& out, QList<int> sumColumns);

    void setBreak(Break b);
    // A title row before the first row; none when no row comes.
    void setTitle(int col, const QString& text);
    // The grand total after the last row.
    void setGrandTotal(const QString& caption, TotalStyle style);
    // The totals' formats of the summed columns (in their order) while no
    // row has shown a number there: a column whose cells may all stand
    // empty still totals as its figures would show. Tons by default.
    void setFormats(std::vector<CellFormat> formats);

    // A detail row of the group `group` (the key of the break; ignored
    // without one). Its summed cells are read when the next row comes.
    ReportRow& row(const QString& group = {});
    // The row's number: from 1 in its group (renumber) or in the list.
    qint64 number() const { return m_number; }
    // Closes the last group and writes the grand total.
    void finish();
    // The sums of every row so far.
    const Sums& grand() const { return m_grand; }

private:
    void takeLast();
    void closeGroup();
    void writeTotal(const QString& caption, const TotalStyle& style, const Sums& sums, RowKind kind);

    ReportTable& m_out;
    QList<int> m_cols;
    std::optional<Break> m_break;
    int m_titleCol = -1;
    QString m_title;
    std::optional<std::pair<QString, TotalStyle>> m_grandTotal;
    Sums m_group, m_grand;
    std::vector<CellFormat> m_formats; // of the summed columns, as the rows had them
    QString m_key;
    bool m_any = false, m_pending = false;
    qint64 m_number = 0;
};

class Pivot {
public:
    // A column after the data's columns: the row's sum of one measure
    // (0: the cells' value, 1 and on: the extras handed to add()).
    struct Trailer {
        QString caption;
        int width = 950;
        CellFormat format = CellFormat::Tons;
        int measure = 0;
        QColor back{};     // the column's background, caption row to total row (invalid: none)
        QColor colour{};   // its text colour in the data rows (invalid: the row's)
        bool bold = false; // the column bold, caption row to total row
    };
    struct Def {
        QString rowCaption;    // the first column's caption
        int rowWidth = 1095;   // twips
        int valueWidth = 950;  // twips, each column made from the data
        CellFormat format = CellFormat::Tons;
        QList<Trailer> trailers;
        QString totalRow = QStringLiteral("Total "); // empty: no total row
        QColor totalColour = colours::red();
        // A data column's total when it is 0: blank (else shown as 0).
        bool blankZeroTotals = false;
        int extras = 0;        // how many extra measures add() takes
        // The last row is ruled (between rules, as a total is, with a rule
        // of this colour, 2 pixels wide, under it) when this measure of it
        // is not 0; -1: never.
        int ruleLastRowBy = -1;
        QColor lastRowRule{};
        // The rows in the order of their keys (compared as texts: a day's
        // key "yyyy-MM-dd"), not in the order their first values came.
        bool rowsByKey = false;
    };
    // Where a placed column stands: by its order number, then by `then`.
    struct Place {
        std::optional<qint64> order;
        qint64 then = 0;
    };

    explicit Pivot(Def def) : m_def(std::move(def)) {}

    // A column in the order the columns are added; a key that comes twice
    // is taken once.
    void addColumn(const QString& key, const QString& label);
    // A column in its place among the placed columns (which stand in the
    // order of their places, after any added); a key that comes twice is
    // taken once, at its first place.
    void placeColumn(const QString& key, const QString& label, const Place& place);
    // A value of a row and a column, added to what the cell holds, with the
    // record's extra measures (trips, amounts). A row is made at its first
    // value in a column; a value of a column that is never made is left out,
    // and so are its extras.
    void add(const QString& rowKey, const QString& rowLabel, const QString& colKey, const Decimal& value,
             std::initializer_list<Decimal> extras = {});
    // Makes the table's columns (the first, the data's, the trailers) and
    // writes the rows and the total row. Every total is the sum of the cells
    // above it as shown.
    void write(ReportTable& out) const;
    bool isEmpty() const { return m_records.empty(); }

private:
    struct DataColumn {
        QString key, label;
        bool placed = false;
        Place place;
    };
    struct Record {
        int row = 0;    // into m_rowKeys
        int column = 0; // into m_columnKeys
        Decimal value;
    };
    struct Row {
        QString label;
        int key = 0; // into m_rowKeys
        std::vector<Decimal> cells; // by column
        std::vector<bool> has;
        std::vector<Decimal> measures; // 0: the cells' sum, then the extras
    };
    // The columns made, in their order: indexes into m_columns.
    std::vector<int> columnOrder() const;
    // The rows of the records whose column is made, in their order.
    std::vector<Row> rows(const std::vector<int>& columnAt) const;

    Def m_def;
    QList<DataColumn> m_columns;
    QHash<QString, int> m_columnAt;
    // The keys the records name, each once: rows with their labels, columns.
    QList<std::pair<QString, QString>> m_rowKeys;
    QHash<QString, int> m_rowAt;
    QHash<QString, int> m_columnKeyAt;
    std::vector<Record> m_records;
    std::vector<Decimal> m_extras; // Def::extras a record, in the records' order
};

struct LedgerDef {
    QList<Column> columns;          // Date, Opening, the movements, Closing
    std::vector<int> signs;         // per movement: +1 adds to the balance, -1 takes away
    CellFormat format = CellFormat::Tons;
    QString openingCaption = QStringLiteral("Opening");
    QString totalCaption = QStringLiteral("Total");
    QColor totalColour = colours::red();
    bool openingRow = true;         // a row with the balance before the first day
    // Where a day's opening, movements and closing stand; empty or -1: the
    // opening in column 1, the movements after it, the closing after them.
    int openingCol = 1;
    std::vector<int> movementCols{};
    int closingCol = -1;
    // A day row's further cells, from the query's columns after the
    // movements (`first` is the first of them).
    std::function<void(ReportRow& row, const QSqlQuery& q, int first)> dayCells{};
    // In place of the total row: the report's own rows after the last day,
    // given the movements' sums, the closing balance and the days listed.
    std::function<void(ReportTable& out, const Sums& sums, const Decimal& closing, int days)> totals{};
};

class DailyLedger {
public:
    explicit DailyLedger(LedgerDef def) : m_def(std::move(def)) {}
    // `opening` is the balance before the first day; `movements` one grouped
    // query: the day (a date), then one sum per movement, in day order.
    bool build(Connection& cn, const Decimal& opening, const SqlCond& movements, const ReportRun& run, ReportTable& out,
               QString* error) const;

private:
    LedgerDef m_def;
};

// The day of rows that come in date order: each new day is read and
// formatted once, not once a row (`format` empty: "dd-MM-yyyy").
class DateRun {
public:
    explicit DateRun(std::function<QString(const QDate&)> format = {}) : m_format(std::move(format)) {}
    void read(const QVariant& v);
    const QDate& date() const { return m_date; }
    const QString& text() const { return m_text; }

private:
    std::function<QString(const QDate&)> m_format;
    QString m_raw, m_text;
    QDate m_date;
};

// A text many rows show one after another (a day's date), as a kept cell
// (Cell::kept): each text of the run kept once by the table.
class KeptRun {
public:
    explicit KeptRun(ReportTable& out) { out.keep(m_texts); }
    const Cell& cell(const QString& text);

private:
    // Each text once added stays where it is while more are added.
    std::shared_ptr<std::deque<QString>> m_texts = std::make_shared<std::deque<QString>>();
    Cell m_cell;
};

// A master's texts by key (its name, and any further texts such as a
// material's unit), read once for a run: a report's rows carry their
// masters' keys and are named from here, not joined to the masters row by
// row (a month of weighings read in two thirds of the time on PostgreSQL,
// each name one shared text). A null key, or one the master lacks, names
// nothing, as a LEFT JOIN gives no name; a key the master holds twice is
// named by the first of its rows read.
class KeyedNames {
public:
    // The texts a row shows made from those read, once a key (a number
    // cleaned, two texts joined); a key the master lacks shows them made
    // from null texts, as a LEFT JOIN's row would be.
    using Shape = std::function<QStringList(const QStringList& read)>;
    // `sql` reads the key, then the texts (`texts` of them).
    bool read(Connection& cn, const QString& sql, int texts = 1, const Shape& shape = {});
    // The key's text (0: the name); a null text when there is none.
    const QString& text(const QVariant& key, int field = 0) const;
    // Whether the master holds the key (a join would find it).
    bool has(const QVariant& key) const { return !key.isNull() && m_texts->byKey.contains(key.toLongLong()); }
    // The rows of `out` may show the names read as kept cells (cell()):
    // the table keeps them. A later read() reads into names of its own.
    void keptBy(ReportTable& out) const { out.keep(m_texts); }
    // The key's text as a cell referring to the names (keptBy).
    Cell cell(const QVariant& key, int field = 0) const { return Cell::kept(text(key, field)); }

private:
    struct Texts {
        QHash<qint64, QStringList> byKey;
        QStringList none; // a key the master lacks (shaped)
    };
    std::shared_ptr<Texts> m_texts = std::make_shared<Texts>();
    QString m_null;
};

// A number read from the database as a cell of the format (null: empty).
Cell numberCell(const QVariant& v, CellFormat format);
// A text cell; null reads as "".
Cell textCell(const QVariant& v);

} // namespace reports
