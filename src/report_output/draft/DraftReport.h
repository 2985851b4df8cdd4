#pragma once
// Draft mode of the grid report print: the report grid as lines of plain
// text in fixed-width columns for a dot-matrix printer, with the printer's
// control codes for pitch, bold and underline, "=" and "-" rules, "|" column
// separators and form feeds between pages.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Grid;

namespace report_output {

// The grid as the draft print reads it, in grid numbering (row 0 the
// captions, column 0 the row label column).
struct DraftSource {
    struct Column {
        int widthTwips = 0;
        bool hidden = false;
        int align = 9; // grid alignment code: 0-2 left, 3-5 centre, 6-8 right, 9 general
    };
    struct Row {
        QStringList cells;
        QList<bool> bold; // one per cell; missing: not bold
        QVariant data;    // column 0's cell data: "Line", "Eject"
        bool hidden = false;
    };
    QList<Column> columns;
    QList<Row> rows;

    static DraftSource fromGrid(const Grid& grid);
    // Characters a column takes: its width in twips / 100, halves to even.
    int charWidth(int c) const;
};

// The print dialog's choices and the report's headings.
struct DraftOptions {
    QString pitchText;                 // the font size box
    bool printCompanyHeading = true;   // "Print Company Heading"
    bool printCompanyAddress = false;  // "Print Company Address"
    bool companyOnSecondPage = false;  // "Print Company Name on Second Page"
    bool printReportDateTime = false;  // "Print Report Dt. && Time"
    bool separateColumns = false;      // "Saperate Columns"
    bool separateRows = false;         // "Saperate Rows"
    bool continuous = false;           // "Continious Printing"
    bool eachPartyOnNewPage = false;   // "Each Party on New Page"

    QString companyName, companyAdd1, companyAdd2, currentFinYear;
    QString reportKey;                 // the report window's name
    QString reportTitle;
    QString parameter;
    QStringList parameters;            // Parameter1 to Parameter6
    int secondPageHeadLine = 0;        // caption row of the pages after the first
    QDateTime now;                     // for the report date; invalid: the clock

    // Continuous printing: the entries of the report's party list, and the
    // step that selects entry i and gives the grid as it then stands.
    QStringList entries;
    std::function<DraftSource(int)> selectEntry;
};

// Builds the text buffer: one entry per output line, in output order.
class DraftReport {
public:
    static constexpr int kLinesPerPage = 72;
    static constexpr int kPageFull = kLinesPerPage - 8;

    DraftReport(const DraftSource& source, const DraftOptions& options);

    // Fills the buffer from the grid and the options (emptied first).
    void BuildDraftText();
    const QStringList& lines() const { return m_lines; }
    int pageNo() const { return m_pageNo; }
    int lineCount() const { return m_lineCount; }
    int lineChars() const;
    QString reportTitle() const { return m_opt.reportTitle; }

    // Pieces of the buffer, as the builder uses them.
    void DraftPageHeading(int mode);
    void DraftRule(QChar kind); // 'D' "=" rule, 'S' "-" rule
    void AddFormFeed();

private:
    void setSource(const DraftSource& source);
    void append(const QString& line, bool counted = true);
    void rule(int extraCount);
    void newPage(int headingMode);
    QString pad(int align, QString text, int start, int width, const QString& lineSoFar) const;
    QString normalRow(const DraftSource::Row& row) const;
    QString continuousRow(const DraftSource::Row& row) const;
    void buildNormal();
    void buildContinuous();
    // Column separators: 2 x columns - offset with separate columns, else columns - 1.
    int extraColumns(int offset) const;

    DraftSource m_src;
    DraftOptions m_opt;
    QList<int> m_colStart;
    QStringList m_lines;
    int m_pageNo = 1;
    int m_lineCount = 0;
};

} // namespace report_output
