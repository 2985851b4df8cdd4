#pragma once
// A worksheet laid out before it is written: cells with their fonts, merged
// ranges, row heights, column widths and ruled ranges (a box around a range,
// the lines between its rows, the lines between its columns). The rules are
// combined per cell when the sheet is written, so a cell under two rules gets
// the lines of both. Rows and columns count from 1, as a sheet's addresses
// do ("A1" is row 1, column 1).
//
//   xlsx::CanvasBook book;
//   xlsx::SheetCanvas& s = book.add("Form H");
//   s.merge(xlsx::CellRange::parse("A1:I1"), "FORM - H", {.font = "Arial", .size = 13, .bold = true});
//   s.box(xlsx::CellRange::parse("A31:I38"));
//   if (xlsx::mayReplace(path) && !book.save(path, &why)) ...
#include <QColor>
#include <QDate>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace xlsx {

class Sheet;

struct CellRange {
    int top = 1, left = 1, bottom = 1, right = 1;

    // "A5:I9" or "B3"; an address that is none gives an empty range.
    static CellRange parse(const QString& address);
    static CellRange of(int top, int left, int bottom, int right) { return {top, left, bottom, right}; }
    bool valid() const { return top >= 1 && left >= 1 && bottom >= top && right >= left; }
    bool contains(int row, int col) const { return row >= top && row <= bottom && col >= left && col <= right; }
};

// "A" for 1, "Z" for 26, "AA" for 27.
QString columnName(int col);

struct CellStyle {
    QString font{};       // empty: the workbook's default
    double size = 0;      // points; 0: the default
    bool bold = false;
    bool underline = false;
    QColor color{};       // invalid: automatic
    Qt::Alignment align{};  // horizontal; none: general
    QString numFormat;    // e.g. "0.000"
};

struct Format;
// The font, colour, alignment and number format of a writer's format.
CellStyle cellStyleOf(const Format& f);

struct Sides {
    bool left = false, right = false, top = false, bottom = false;
};

// Told, while a sheet is written, how many of its cells are written of
// those it has; false gives the writing up.
using WriteProgress = std::function<bool(qint64 done, qint64 total)>;

class SheetCanvas {
public:
    explicit SheetCanvas(const QString& name = QString()) : m_name(name) {}

    const QString& name() const { return m_name; }

    void text(int row, int col, const QString& t, const CellStyle& s = {});
    void number(int row, int col, double v, const CellStyle& s = {});
    void date(int row, int col, const QDate& d, const CellStyle& s = {});
    // An empty cell in the style.
    void blank(int row, int col, const CellStyle& s = {});
    // The range shown as one cell holding the text.
    void merge(const CellRange& r, const QString& t, const CellStyle& s = {});
    void rowHeight(int row, double points);
    void columnWidth(int col, double characters);

    // Thin lines: around the range, between its rows, between its columns.
    void box(const CellRange& r) { m_rules.push_back({Rule::Box, r}); }
    void horizontals(const CellRange& r) { m_rules.push_back({Rule::Horizontals, r}); }
    void verticals(const CellRange& r) { m_rules.push_back({Rule::Verticals, r}); }

    // The sheet shown when the workbook opens (the last one asked for).
    void activate() { m_active = true; }
    bool active() const { return m_active; }

    // The lines of a cell, combined from every rule that covers it.
    Sides sides(int row, int col) const;

    // Writes everything into a sheet of a workbook; false when the progress
    // gave the writing up (the sheet then holds part of the cells).
    bool writeTo(Sheet& sheet, const WriteProgress& progress = {}) const;

private:
    enum class Rule { Box, Horizontals, Verticals };
    struct Ruled {
        Rule rule;
        CellRange range;
    };
    struct Cell {
        enum Kind { Blank, Text, Number, Date } kind = Blank;
        QString text;
        double number = 0;
        QDate date;
        CellStyle style;
    };
    void put(int row, int col, Cell c);

    QString m_name;
    bool m_active = false;
    std::map<std::pair<int, int>, Cell> m_cells;
    std::vector<CellRange> m_merges;
    std::map<int, double> m_heights, m_widths;
    std::vector<Ruled> m_rules;
};

class CanvasBook {
public:
    SheetCanvas& add(const QString& name = QString());
    int count() const { return int(m_sheets.size()); }
    SheetCanvas& sheet(int i) { return m_sheets[size_t(i)]; }

    // Writes the workbook beside `path` and moves it into place only once it
    // is complete: `path` then holds the whole workbook, or (on false, with
    // the reason) whatever it held before. `notes` as Workbook::close gives
    // them (texts cut to what a cell holds). The progress is told each
    // sheet's cells as they are written, and asked once more before the
    // workbook takes its place: false gives the workbook up (cancelledText()).
    bool save(const QString& path, QString* error, QString* notes = nullptr, const WriteProgress& progress = {}) const;
    static QString cancelledText();

private:
    std::deque<SheetCanvas> m_sheets;
};

// Whether a workbook may be written at `path`: true when no file is there, or
// when the user answers Yes to replacing it.
bool mayReplace(const QString& path);

// A name made fit to be a file name within a folder: direction controls are
// left out; characters a file name may not hold, and leading dots, become
// "-"; an empty name becomes "-"; a name of more than 200 bytes is cut to
// them, its extension kept.
QString safeFileName(QString name);

} // namespace xlsx
