#pragma once
// A report's column design (tbReportDesign) and grid look (gridformat) in the
// year database, both found by the report key, the report window's own name.
// The grid format window reads and replaces them; applyGridLayout puts them
// on a report's grid. Every write of a report's design waits its turn with
// the other stations' (the table's queue, core/routines/NextNumber.h), so
// that two stations writing one report's design at once never leave it
// twice.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Connection;

namespace report_output {

// The grid-line styles of the style list, in order: entry i has style i.
QStringList gridLineStyleNames();
constexpr int kGridLineStyles = 13;
constexpr int kDefaultGridLineStyle = 8;
// The number at the start of a text (after leading blanks, with its sign),
// 0 when there is none: "120 tw" gives 120, "abc" 0.
int leadingNumber(const QString& text);

// One row of the grid look. Colours are 32-bit values 0x00BBGGRR.
struct GridFormat {
    bool altColour = false;
    bool gridLines = true;
    int gridLineStyle = kDefaultGridLineStyle;
    QString fontName = QStringLiteral("Tahoma");
    double fontSize = 8;
    quint32 foreColor = 0; // 0: the grid's own text colour
    quint32 backColor = 0; // 0: white
};

// One row of the column design. Null values are invalid QVariants.
struct ColumnDesign {
    QVariant srno;   // the grid column it applies to; Null: applies to none
    QString field;   // the caption
    int width = 0;   // twips
    QVariant show;   // bool; Null (a row of an older version) counts as shown
    QVariant colno;  // the grid column it was made from
};

class GridFormatStore {
public:
    explicit GridFormatStore(Connection& cn) : m_cn(cn) {}

    // The report's grid look; nullopt when it has none or the read failed
    // (error() is empty when there is none).
    std::optional<GridFormat> loadFormat(const QString& report);
    // The report's column design in colno order (ordered by srno with
    // bySrno); false when the read failed.
    bool loadDesign(const QString& report, QVector<ColumnDesign>* rows, bool bySrno = false);

    // Replaces the report's grid look and column design in one transaction;
    // a failure rolls everything back.
    bool save(const QString& report, const GridFormat& format, const QVector<ColumnDesign>& rows);

    // Adds the column design rows of a report that has none, in one
    // transaction (a report that has some by then keeps them).
    bool seedDesign(const QString& report, const QVector<ColumnDesign>& rows);

    // Keeps one column's caption, width and visibility in the report's row
    // of that caption (compared without case), adding the row when there is
    // none; srno is left as it is (a new row has none). A hidden column is
    // kept as 1440 twips, not shown. One transaction.
    bool saveColumn(const QString& report, int colno, const QString& caption, int widthTwips, bool hidden);

    QString error() const { return m_error; }

private:
    bool insertDesign(const QString& report, const QVector<ColumnDesign>& rows);
    // Inside the transaction: waits for the other stations writing a design.
    bool queue();
    bool fail();

    Connection& m_cn;
    QString m_error;
};

} // namespace report_output
