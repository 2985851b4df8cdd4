#pragma once
// Writes a report's rows into its grid in one pass: data rows that carry
// their record's key (the drill-down target), section titles, date headers,
// total rows with their "Line" marker, and plain summary rows. Rows are
// appended without telling the view row by row; the view hears of them once
// the writer is done.
#include "routines/Decimal.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

class GridModel;

namespace reports {

// The colours of the report rows.
namespace colours {
inline QColor red() { return QColor(255, 0, 0); }
inline QColor blue() { return QColor(0, 0, 255); }
inline QColor green() { return QColor(0, 192, 0); }
inline QColor magenta() { return QColor(255, 0, 255); }
} // namespace colours

// Number formats of the report cells.
QString tons(const Decimal& v);   // "######0.000"
QString counter(qint64 n);        // "###": 0 shows empty

// A total row: the caption in its column, the values in theirs, a colour and
// bold over a run of columns (all columns when `to` is -1).
struct TotalRow {
    int captionCol = 0;
    QString caption;
    std::initializer_list<std::pair<int, QString>> values;
    QColor colour;
    bool bold = true;
    int from = 0, to = -1;
};

class ReportRows {
public:
    explicit ReportRows(GridModel& model);
    ~ReportRows();
    ReportRows(const ReportRows&) = delete;
    ReportRows& operator=(const ReportRows&) = delete;

    // A record's row; its key is the row data.
    int data(QStringList&& cells, qint64 key);
    // A summary row (no key).
    int plain(QStringList&& cells);
    // An empty row with a section's title in one cell, that cell magenta.
    int title(int col, const QString& text);
    // An empty row with a text in one cell, the row's text in a colour.
    int header(int col, const QString& text, const QColor& colour);
    // A total row, marked "Line" (ruled when printed).
    int total(const TotalRow& t);

    // The row-wide text colour and the row marker of a row.
    void colourRow(int r, const QColor& colour);
    void mark(int r, const QString& marker);

    GridModel& model() { return m_model; }
    int cols() const;

private:
    int emptyRow();

    GridModel& m_model;
};

// Running sums of a report: exact, and never overflowing at a million rows.
struct TonSums {
    Decimal net, pass, diff;
    void add(const Decimal& n, const Decimal& p, const Decimal& d)
    {
        net += n;
        pass += p;
        diff += d;
    }
};

} // namespace reports
