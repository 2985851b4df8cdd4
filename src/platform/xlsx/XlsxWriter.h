#pragma once
// A small writer of .xlsx workbooks over libxlsxwriter: sheets, texts,
// numbers, dates, column widths and cell formats described as plain values
// (the writer makes one workbook format per distinct description).
#include <QColor>
#include <QDate>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {

struct Format {
    QString fontName;
    double fontSize = 0; // points; 0: the workbook default
    bool bold = false;
    bool underline = false;
    QColor color;              // text colour; invalid: automatic
    Qt::Alignment align;       // horizontal: left, centre or right
    bool borderLeft = false;   // thin lines
    bool borderRight = false;
    bool borderTop = false;
    bool borderBottom = false;
    QString numFormat;         // e.g. "dd-mmm-yyyy"

    QString key() const;
};

class Workbook;

// An export's closing message with the writer's notes, if any, under it.
inline QString withNotes(const QString& message, const QString& notes)
{
    return notes.isEmpty() ? message : message + QLatin1Char('\n') + notes;
}

// A worksheet of a workbook; rows and columns count from 0.
class Sheet {
public:
    bool valid() const { return m_ws != nullptr; }
    void text(int row, int col, const QString& t, const Format& f = {});
    void number(int row, int col, double v, const Format& f = {});
    void date(int row, int col, const QDate& d, const Format& f);
    void blank(int row, int col, const Format& f);
    // A range shown as one cell (rows and columns inclusive) holding the text
    // in the top-left cell's format; the other cells keep their own formats,
    // written afterwards as blanks or values.
    void merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& t, const Format& f = {});
    // Width in the spreadsheet's character units.
    void columnWidth(int col, double width);
    // Height in points.
    void rowHeight(int row, double height);
    void activate();

private:
    friend class Workbook;
    Sheet(Workbook* book, lxw_worksheet* ws) : m_book(book), m_ws(ws) {}
    Workbook* m_book = nullptr;
    lxw_worksheet* m_ws = nullptr;
};

class Workbook {
public:
    // Nothing is written until close(); an existing file of that name is
    // then replaced.
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet; an unusable name falls back to the default "SheetN".
    Sheet addSheet(const QString& name = QString());

    // Writes the file. False with a message when the workbook could not be
    // made or a cell could not be written. `notes` tells what the file holds
    // other than it was given (texts cut to what a cell holds); empty when
    // nothing.
    bool close(QString* error = nullptr, QString* notes = nullptr);
    QString notes() const;

    // The most characters a cell holds; a longer text is cut to them, and
    // notes() says so, rather than the whole workbook fail.
    static constexpr qsizetype kCellChars = 32767;

private:
    friend class Sheet;
    lxw_format* format(const Format& f);
    void note(int lxwError);
    QString fitted(const QString& t, lxw_worksheet* ws, int row, int col);

    QString m_path;
    lxw_workbook* m_wb = nullptr;
    QHash<QString, lxw_format*> m_formats;
    QString m_error;
    int m_cut = 0;                    // texts cut to a cell's size
    lxw_worksheet* m_cutSheet = nullptr; // the sheet of the first of them
    std::pair<int, int> m_cutAt;         // its row and column
    QString m_firstCut;                  // where it is, for the notes
};

} // namespace xlsx
