#pragma once
// Graphic printing of a report grid: the pages of the grid report print
// dialog laid out on a page sink (printer, preview, recording). Each page
// gets the report heading, the caption row, the rows with their colours and
// styles, the rules the rows' markers ask for and a "Continue to Page " note
// at its foot. Pages outside the chosen range are laid out all the same on
// an invisible page, so the page numbers and breaks stay right. In
// continuous printing one listing is laid out per entry of the report's
// entry list, and a ledger index of the pages the entries begin on is kept.
#include "platform/grid/GridSnapshot.h"
#include "report_output/request/GridReportRequest.h"

#include <QList>
#include <QString>
#include <memory>

class DrawTarget;

namespace work {
class Progress;
}

namespace report_output {

class PageSink;

// One line of the ledger index: the entry and the page its listing begins on.
struct LedgerIndexRow {
    int srNo = 0;
    QString partyName;
    int pageNo = 0;
};

class GridComposer {
public:
    GridComposer(const GridSnapshot& grid, const GridReportRequest& request);
    ~GridComposer();

    // Composes the whole report on the sink's pages (the sink is not
    // finished here); returns the number of pages composed. The columns
    // print at their print widths (PrintWidths.h); a table still wider than
    // the page between the margins is drawn at the scale that fits it. The sink is
    // asked for a new page only between two pages that are both in the range.
    int PrintReport(PageSink& sink);
    // Continuous printing: each entry once, with the page its listing begins on.
    const QList<LedgerIndexRow>& ledgerIndex() const { return m_index; }
    // A page the sink could not open; composing went on. Also set when the
    // work was cancelled.
    bool failed() const { return m_failed; }

    // The long work the composition runs in (work::LongWork::runHere): told
    // `what` with the page being laid out and the rows done (in continuous
    // printing the entries done), so that its window shows them and goes
    // on; its Cancel ends the composition after the row being drawn.
    void setProgress(work::Progress* progress, const QString& what);

    bool IsPageInRange(int n) const;

    // How the rows of a listing are laid out: normal printing and continuous
    // printing differ in these points only.
    struct RowLayout;

    // The scale the last composition was drawn at (1: full size).
    double scale() const { return m_scale; }

private:
    // The work told the page being laid out; false once it was cancelled.
    bool tellPage();
    // The work told the rows or entries done; false once it was cancelled.
    bool tellDone(int done);
    int compose(PageSink& sink);
    // The grid with its columns at their print widths, measured on the page.
    GridSnapshot printable(const GridSnapshot& grid, DrawTarget& page) const;
    void PrintPageHeading(int mode, DrawTarget* page);
    void NewPrintPage(DrawTarget* page);
    void DrawColumnSeparators(DrawTarget* page);
    void PrintColumnHeadings(DrawTarget* page, double& y);
    void printRows(DrawTarget*& page, const RowLayout& layout);
    void drawRow(DrawTarget* page, int r, const RowLayout& layout);
    void printNormal(DrawTarget* page);
    void printContinuous(DrawTarget* page);
    void runOnHeading(DrawTarget* page);
    void fillWidths();
    // The run of a "LineFCol" row's rules, from the left of its first column.
    bool lineSpan(int r, bool visibleOnly, double& start, double& end) const;
    PageHeadingLayout headingLayout(int mode) const;
    double dialogSize() const;
    DrawTarget* pageObject();
    // Closes the page, takes the next page's drawing object and heads it.
    void turnPage(DrawTarget*& page, int headingMode);
    // A full page or an "Eject" row asks for the turn; it is taken only
    // before the next row, so no page is left with the headings alone.
    void askTurn(int headingMode);
    void takeTurn(DrawTarget*& page);
    void ruleAcross(DrawTarget* page, double y);
    // The boxed columns' cells from top to bottom, each edge in its colour.
    void boxCells(DrawTarget* page, double top, double bottom) const;

    GridSnapshot m_src;
    GridReportRequest m_req;
    PageSink* m_sink = nullptr;
    double m_pageHeight = 0;
    DrawTarget* m_target = nullptr;
    DrawTarget* m_temp = nullptr;
    std::unique_ptr<DrawTarget> m_tempPage;
    QList<double> m_widths;
    double m_leftX = 0, m_tableWidth = 0, m_tableTop = 0;
    int m_pageNo = 1;
    int m_rowsOnPage = 0;
    int m_turnAhead = -1; // the heading mode of the turn asked for; -1: none
    double m_scale = 1;
    bool m_failed = false;
    work::Progress* m_progress = nullptr;
    QString m_progressText;
    int m_progressTotal = 0, m_progressDone = 0;
    HeadingFont m_entryTitleFont;
    QList<LedgerIndexRow> m_index;
};

} // namespace report_output
