#pragma once
// Draft mode of the grid report print: the report grid as lines of plain
// text in fixed-width columns for a dot-matrix printer, with the printer's
// control codes for pitch, bold and underline, "=" and "-" rules, "|" column
// separators and form feeds between pages. The size box of the request holds
// the pitch ("10", "12", "15", "17" characters per inch).
#include "platform/grid/GridSnapshot.h"
#include "report_output/request/GridReportRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace work {
class Progress;
}

namespace report_output {

// The printable width in inches of the draft paper box's "80" or "132" columns.
inline double draftPaperInches(int paperWidth) { return paperWidth == 80 ? 8 : 13.5; }

// Builds the text buffer: one entry per output line, in output order.
class DraftReport {
public:
    static constexpr int kLinesPerPage = 72;
    static constexpr int kPageFull = kLinesPerPage - 8;

    DraftReport(const GridSnapshot& grid, const GridReportRequest& request);

    // Fills the buffer from the grid and the request (emptied first).
    void BuildDraftText();
    // The long work the text is written in: told the rows done (in
    // continuous printing the entries), so that its window goes on; after
    // its Cancel the text stops at the row being written.
    void setProgress(work::Progress* progress) { m_progress = progress; }
    const QStringList& lines() const { return m_lines; }
    int pageNo() const { return m_pageNo; }
    int lineCount() const { return m_lineCount; }
    int lineChars() const;
    QString reportTitle() const { return m_req.heading.title; }

    // Characters a column takes: its width in twips / 100, halves to even.
    static int charWidth(const GridSnapshot::Column& column);
    // The grid with its columns as draft text prints them: the designed
    // width, widened to the longest heading line or text and a space.
    static GridSnapshot printColumns(const GridSnapshot& grid);
    // The pitch the text is written at: the one asked for, or, when the
    // line would not fit the paper's width (request.draftPaperWidth) at it,
    // the first wider pitch at which it fits. At 17 characters an inch
    // too wide a line has its columns narrowed to the paper.
    QString pitchUsed() const { return m_pitch; }

    // Pieces of the buffer, as the builder uses them.
    void DraftPageHeading(int mode);
    void DraftRule(QChar kind); // 'D' "=" rule, 'S' "-" rule
    void AddFormFeed();

private:
    void setSource(const GridSnapshot& grid);
    void fitToPaper();
    void append(const QString& line, bool counted = true);
    void rule(int extraCount);
    void newPage(int headingMode);
    int charWidth(int c) const { return charWidth(m_src.columns.at(c)); }
    QString normalRow(int r) const;
    QString continuousRow(int r) const;
    void buildNormal();
    void buildContinuous();
    // The work told how far the text has come; false once it was cancelled.
    bool tellDone(int done) const;
    // Column separators: 2 x columns - offset with separate columns, else columns - 1.
    int extraColumns(int offset) const;

    GridSnapshot m_src;
    GridReportRequest m_req;
    QString m_pitch;
    QList<int> m_colStart;
    QStringList m_lines;
    int m_pageNo = 1;
    int m_lineCount = 0;
    work::Progress* m_progress = nullptr;
};

} // namespace report_output
