#pragma once
// Reading back a workbook the program wrote: each sheet's cells (shared and
// inline strings resolved) with their fonts, fills, borders, alignment and
// number formats, the merged ranges, the column widths and the row heights.
//
//   const qotest::Workbook book = qotest::readWorkbook(path);
//   QCOMPARE(book.sheetNames(), QStringList{"Sheet1", "Form H"});
//   const qotest::SheetXml& s = *book.sheet("Form H");
//   QCOMPARE(s.value("B3"), "Test Stone Crusher");
//   QCOMPARE(s.at("B3").style.border.bottom, "thin");
//   QVERIFY(s.merged("A1:F1"));
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace qotest {

// The line styles of a cell's four sides as the file names them ("thin",
// "medium", "thick", "double", "hair", ...); empty: no line.
struct Borders {
    QString left, right, top, bottom;
    bool any() const { return !left.isEmpty() || !right.isEmpty() || !top.isEmpty() || !bottom.isEmpty(); }
    bool box() const { return !left.isEmpty() && !right.isEmpty() && !top.isEmpty() && !bottom.isEmpty(); }
};

struct Style {
    QString font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString colour;     // the font's colour as the file gives it ("FFFF0000"); empty: automatic
    QString fill;       // a solid fill's colour; empty: none
    // Whether each side has a line (kept for the older tests).
    bool left = false, right = false, top = false, bottom = false;
    Borders border;     // the sides' line styles
    QString align;      // horizontal alignment; empty: general
    QString valign;     // vertical alignment; empty: bottom
    bool wrap = false;
    QString numberFormat; // the format code ("0.000", "dd-mm-yyyy"); empty: General
};

struct Cell {
    QString value;   // text, or the number as written
    QString type;    // "s" shared string, "inlineStr", "str" formula text, "n" or empty a number, "b" boolean
    QString formula; // without the leading "="; empty: none
    Style style;
};

// One sheet: cells by reference ("B3"), merged ranges ("A1:F1"), column
// widths by column from 1, row heights by row from 1.
struct SheetXml {
    QString name;
    std::map<QString, Cell> cells;
    std::map<int, double> widths;
    std::map<int, double> heights;
    QStringList merges;
    bool ok = false;

    const Cell& at(const QString& ref) const
    {
        static const Cell none;
        auto it = cells.find(ref);
        return it == cells.end() ? none : it->second;
    }
    bool has(const QString& ref) const { return cells.count(ref) > 0; }
    QString value(const QString& ref) const { return at(ref).value; }
    double number(const QString& ref) const { return at(ref).value.toDouble(); }
    bool merged(const QString& range) const { return merges.contains(range); }
    // The values of row `row` (from 1) from column A to the last cell given.
    QStringList rowValues(int row) const;
    // The last row and column (from 1) holding a cell; 0 when empty.
    int lastRow() const;
    int lastColumn() const;
};

struct Workbook {
    std::vector<SheetXml> sheets; // in the workbook's order
    bool ok = false;
    QStringList sheetNames() const;
    // nullptr when there is no sheet of that name.
    const SheetXml* sheet(const QString& name) const;
};

// "A" is 1, "AA" 27; the column and row of a reference such as "AB12".
int columnNumber(const QString& letters);
QString columnLetters(int column);
QString cellRef(int row, int column);

Workbook readWorkbook(const QString& path);
// The first sheet (ok false when the file cannot be read).
SheetXml readSheet(const QString& path);

} // namespace qotest
