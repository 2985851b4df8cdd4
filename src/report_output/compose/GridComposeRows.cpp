// The rows of a report listing, as normal printing and continuous printing
// lay them out, and the listings of continuous printing one after another.
#include "GridCompose.h"

#include "platform/print/DrawTarget.h"
#include "report_output/print/PrintPrimitives.h"

namespace report_output {

namespace {
constexpr quint32 kBlack = 0;
} // namespace

struct GridComposer::RowLayout {
    bool spanOverVisibleOnly; // a "LineFCol" rule spans the visible columns (else every column)
    double ruleInset;         // partial rules begin and end this far right of the columns' edges
    double ejectSecondRule;   // "Eject": a second rule this far under the first (0: none)
    double rowTop;            // the row's texts this far under the current position
    bool hiddenFirstColumn;   // column 0 drawn even when it is hidden
    bool ownFontSizes;        // each cell in its own size, then the grid's size again
    bool gridColourFallback;  // cells after the first without a colour take the grid's
    bool merge;               // merging columns draw a repeated text once
    double closingRuleGap;    // a "Line" row's rule under it, this far down
    bool thickClosingRule;    // ... drawn 1.5 wide when it spans the table
    double separatorGap;      // "Saperate Rows": a rule this far down, then as far again
    bool separatorUnderLine;  // ... under "Line" rows too
    bool footAtEjectRow;      // a page is full at its height less the eject room (else less 1440)
    bool closeFullPage;       // a full page gets a rule under its last row
};

namespace {
const GridComposer::RowLayout kNormalRows{true, 50, 50, 40, false, true, true, true, 50, true, 25, true, false, true};
const GridComposer::RowLayout kContinuousRows{false, 0, 0, 25, true, false, false, false, 25, false, 50, false, true,
                                              false};
} // namespace

bool GridComposer::lineSpan(int r, bool visibleOnly, double& start, double& end) const
{
    if (m_src.data(r, 1) != QLatin1String("LineFCol"))
        return false;
    const int from = m_src.data(r, 2).toInt();
    const int to = m_src.data(r, 3).toInt();
    const int nCols = m_src.colCount();
    start = end = 0;
    for (int c = 0; c < nCols; ++c) {
        if (visibleOnly && m_src.columns[c].hidden)
            continue;
        if ((!visibleOnly || nCols >= 3) && c < from)
            start += m_src.columns[c].width;
        if (c <= to)
            end += m_src.columns[c].width;
    }
    return true;
}

void GridComposer::drawRow(DrawTarget* page, int r, const RowLayout& layout)
{
    double start = 0, end = m_tableWidth;
    const bool partial = lineSpan(r, layout.spanOverVisibleOnly, start, end);
    auto rule = [&](double y) {
        if (partial)
            page->line(m_leftX + start + layout.ruleInset, y, m_leftX + end + layout.ruleInset, y);
        else
            ruleAcross(page, y);
    };
    const bool lined = m_src.data(r, 0) == QLatin1String("Line");
    if (lined) {
        page->setForeColor(kBlack);
        rule(page->currentY());
    }
    const double rowTop = page->currentY();
    const double y = rowTop + layout.rowTop;
    double x = m_leftX;
    bool merging = false;
    for (int c = 0; c < m_src.colCount(); ++c) {
        const auto& col = m_src.columns[c];
        const GridSnapshot::Cell cell = m_src.cell(r, c);
        if (layout.merge && c > 0) {
            if (col.merge || (c == 1 && m_src.columns[0].merge))
                merging = true;
            if (merging && cell.text == m_src.text(r, c - 1)) {
                // Merged into the cell on its left: not drawn, its column kept.
                if (!col.hidden)
                    x += col.width;
                continue;
            }
            merging = false;
        }
        if (col.hidden && !(c == 0 && layout.hiddenFirstColumn))
            continue;
        const bool fallback = c == 0 || layout.gridColourFallback;
        page->setForeColor(cell.foreColor != 0 || !fallback ? cell.foreColor : m_src.foreColor);
        const bool styled = !cell.text.trimmed().isEmpty();
        PrintTextAt(page, cell.text, col.align, col.width, x, y, QString(), layout.ownFontSizes ? cell.fontSize : 0,
                    styled && cell.bold, styled && cell.italic, styled && cell.underline);
        if (layout.ownFontSizes)
            page->setFontSize(m_src.fontSize);
        if (!col.hidden)
            x += col.width;
    }
    boxCells(page, rowTop, page->currentY());
    if (lined) {
        page->setForeColor(m_src.foreColor);
        const double yl = page->currentY() + layout.closingRuleGap;
        if (!partial && layout.thickClosingRule) {
            page->setDrawWidth(2); // 1.5, rounded as the devices draw whole widths
            ruleAcross(page, yl);
            page->setDrawWidth(1);
        } else {
            rule(yl);
        }
    }
    if (m_req.separateRows && (!lined || layout.separatorUnderLine)) {
        page->setForeColor(m_src.lineColor);
        ruleAcross(page, page->currentY() + layout.separatorGap);
        page->setCurrentY(page->currentY() + layout.separatorGap);
    }
}

void GridComposer::printRows(DrawTarget*& page, const RowLayout& layout)
{
    const bool continuous = m_req.continuousMode();
    for (int r = 1; r < m_src.rowCount(); ++r) {
        if (!tellDone(continuous ? m_progressDone : r))
            return;
        if (m_src.hiddenRow(r))
            continue;
        if (m_src.data(r, 0) == QLatin1String("Eject")) {
            if (m_rowsOnPage == 0)
                continue; // no row above it to end the page after
            page->setForeColor(m_src.lineColor);
            ruleAcross(page, page->currentY());
            if (layout.ejectSecondRule > 0)
                ruleAcross(page, page->currentY() + layout.ejectSecondRule);
            askTurn(0);
            continue;
        }
        takeTurn(page);
        drawRow(page, r, layout);
        ++m_rowsOnPage;
        const double room = layout.footAtEjectRow ? m_req.ejectRow : 1440;
        if (page->currentY() >= m_pageHeight - room) {
            if (layout.closeFullPage)
                ruleAcross(page, page->currentY() + 50);
            askTurn(1);
        }
    }
}

void GridComposer::printNormal(DrawTarget* page)
{
    PrintPageHeading(0, page);
    printRows(page, kNormalRows);
    page->setForeColor(kBlack);
    ruleAcross(page, page->currentY());
    if (m_req.separateColumns)
        DrawColumnSeparators(page);
}

void GridComposer::PrintColumnHeadings(DrawTarget* page, double& y)
{
    fillWidths();
    applyHeadingFont(page, HeadingPart::Year, headingLayout(1));
    page->setForeColor(m_src.foreColor);
    double x = m_leftX;
    for (int c = 0; c < m_src.colCount(); ++c) {
        const auto& col = m_src.columns[c];
        if (col.hidden)
            continue;
        const QString text = m_src.text(0, c);
        const bool bold = m_src.style(0, c).bold;
        const qsizetype lf = text.indexOf(QLatin1Char('\n'));
        if (lf >= 0) {
            QString first = text.left(lf);
            if (first.endsWith(QLatin1Char('\r')))
                first.chop(1);
            PrintTextAt(page, first, col.align, col.width, x, y, QString(), 0, bold, false, false);
            PrintTextAt(page, text.mid(lf + 1), col.align, col.width, x, y + 200, QString(), 0, bold, false, false);
        } else {
            PrintTextAt(page, text, col.align, col.width, x, y, QString(), 0, bold, false, false);
        }
        x += col.width;
    }
    page->setCurrentY(page->currentY() + 50);
    page->line(m_leftX, page->currentY(), m_leftX + m_tableWidth, page->currentY());
    y += 200;
    page->setFontName(m_req.fontName.isEmpty() ? QStringLiteral("Tahoma") : m_req.fontName);
}

void GridComposer::runOnHeading(DrawTarget* page)
{
    if (m_req.separateColumns)
        DrawColumnSeparators(page); // closes the listing before
    const bool ledger = m_req.flags.ledgerTitles;
    const HeadingFont& f = m_entryTitleFont;
    PrintTextAt(page, m_req.heading.title, GridAlign::LeftCentre, 0, m_leftX, page->currentY() + 500, f.font, f.size,
                ledger || f.bold, f.italic, f.underline);
    if (ledger) {
        const QStringList& lines = m_req.heading.parameters;
        for (int p = 0; p < lines.size() && p < 5; ++p)
            if (!lines[p].trimmed().isEmpty())
                PrintTextAt(page, lines[p], GridAlign::LeftCentre, 0, m_leftX, page->currentY(), QString(),
                            dialogSize() + 1, true, false, false);
    }
    page->setCurrentY(page->currentY() + 250);
    page->setForeColor(kBlack);
    ruleAcross(page, page->currentY());
    m_tableTop = page->currentY();
    page->setCurrentY(page->currentY() + 50);
    double y = page->currentY() + 50;
    PrintColumnHeadings(page, y);
    y += 230;
    page->setCurrentY(y + 100);
}

void GridComposer::printContinuous(DrawTarget* page)
{
    // A listing runs on under the one before it, else on a page of its own;
    // the turn a listing that ends near the page's foot asks for is taken
    // only by a listing that follows with rows.
    bool first = true, turnAhead = false;
    for (int i = 0; i < m_req.entries.size() && tellDone(i); ++i) {
        const QString& entry = m_req.entries[i];
        const bool turns = !first && (m_req.eachEntryOnNewPage || turnAhead || m_turnAhead >= 0);
        const int beginsOn = !turns ? m_pageNo : m_req.eachEntryOnNewPage ? 1 : m_pageNo + 1;
        bool listed = false;
        for (const auto& row : m_index)
            listed = listed || row.partyName == entry;
        if (!listed)
            m_index.append({int(m_index.size()) + 1, entry, beginsOn});
        if (m_req.selectEntry)
            m_src = printable(m_req.selectEntry(i), *page);
        if (m_req.flags.ledgerTitles)
            m_req.heading.title = QStringLiteral("Ledger of ") + entry;
        if (m_src.rowCount() < 2)
            continue;
        if (first) {
            PrintPageHeading(0, page);
        } else if (m_req.eachEntryOnNewPage) {
            m_turnAhead = -1; // the listing's own page takes its place
            NewPrintPage(page);
            m_pageNo = 1; // every entry numbers its pages from 1
            page = pageObject();
            PrintPageHeading(0, page);
        } else {
            if (m_turnAhead >= 0)
                takeTurn(page);
            else if (turnAhead) {
                NewPrintPage(page);
                page = pageObject();
            }
            runOnHeading(page);
        }
        printRows(page, kContinuousRows);
        page->setForeColor(m_src.lineColor);
        ruleAcross(page, page->currentY());
        page->setCurrentY(page->currentY() + 50);
        turnAhead = page->currentY() > m_pageHeight - m_req.ejectRow;
        first = false;
    }
    if (m_req.separateColumns)
        DrawColumnSeparators(page);
}

} // namespace report_output
