// Continuous printing: one listing of the grid per entry of the calling
// window's entry list, with a ledger index of the pages the entries begin on.
#include "GridCompose.h"

#include "print/DrawTarget.h"

namespace report_output {

namespace {
// Colour value 0, used for the rules around "Line" rows and the rule over a run-on listing's
// captions, whatever colours the grid has.
constexpr quint32 kBlack = 0;
} // namespace

// Draws row 0 of the grid as the captions of the visible columns, with a rule beneath. The
// caller's y moves on by 200 only, whether or not a caption has two lines, so PrintContinuous adds
// its own room: a y of 1000 comes back as 1200, and the rows' position is then set to 1530.
void GridComposer::PrintColumnHeadings(DrawTarget* page, double& y)
{
    fillWidths();
    applyFont(page, HeadingPart::Year);
    page->setForeColor(m_src.foreColor);
    double x = m_leftX;
    for (int c = 0; c < m_src.columns.size(); ++c) {
        const auto& col = m_src.columns[c];
        if (col.hidden)
            continue;
        const auto& cap = m_src.cell(0, c);
        // Splits at the first line feed only. "Net\r\nAmount" has it at index 4: left(4) gives
        // "Net\r", the chop leaves "Net", and "Amount" goes 200 lower.
        const qsizetype lf = cap.text.indexOf(QLatin1Char('\n'));
        if (lf >= 0) {
            QString first = cap.text.left(lf);
            if (first.endsWith(QLatin1Char('\r')))
                first.chop(1);
            PrintTextAt(page, first, col.align, col.width, x, y, QString(), 0, cap.bold, false, false);
            PrintTextAt(page, cap.text.mid(lf + 1), col.align, col.width, x, y + 200, QString(), 0, cap.bold, false,
                        false);
        } else {
            PrintTextAt(page, cap.text, col.align, col.width, x, y, QString(), 0, cap.bold, false, false);
        }
        x += col.width;
    }
    page->setCurrentY(page->currentY() + 50);
    page->line(m_leftX, page->currentY(), m_leftX + m_tableWidth, page->currentY());
    y += 200;
    page->setFontName(m_opt.fontName.isEmpty() ? QStringLiteral("Tahoma") : m_opt.fontName);
}

// Turns a row's column numbers into distances from the table's left edge: start is the width
// before column `from`, end the width through column `to`. With widths 1000, 2000, 1500 and 800,
// from 1 and to 2 give 1000 and 4500. On false, start and end are untouched, so the caller's
// full-width defaults stand.
bool GridComposer::lineSpan(int r, bool visibleOnly, double& start, double& end) const
{
    if (m_src.cell(r, 1).data != QLatin1String("LineFCol"))
        return false;
    // Text that is no number reads as 0, which stands for the first column.
    const int from = m_src.cell(r, 2).data.toInt();
    const int to = m_src.cell(r, 3).data.toInt();
    const int nCols = int(m_src.columns.size());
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

// Lays out the rows under the caption row, turning pages as it goes. The page pointer is a
// reference because turnPage replaces it, and the caller must go on drawing on the page where the
// rows ended.
void GridComposer::continuousRows(DrawTarget*& page, double pageHeight, double ejectRow)
{
    const int nCols = int(m_src.columns.size());
    for (int r = 1; r < m_src.rows.size(); ++r) {
        if (m_src.hiddenRow(r))
            continue;
        double start = 0, end = m_tableWidth;
        const bool partial = lineSpan(r, false, start, end);
        const QString marker = m_src.cell(r, 0).data;
        // An "Eject" row only gives orders: its cells are not drawn, and the next page is headed
        // in mode 0, where a full page's successor gets mode 1.
        if (marker == QLatin1String("Eject")) {
            page->setForeColor(m_src.lineColor);
            ruleAcross(page, page->currentY());
            turnPage(page, 0);
            continue;
        }
        const bool lined = marker == QLatin1String("Line");
        if (lined) {
            page->setForeColor(kBlack);
            if (partial)
                page->line(m_leftX + start, page->currentY(), m_leftX + end, page->currentY());
            else
                ruleAcross(page, page->currentY());
        }
        // Fixed before the cells are drawn, so they share one top wherever the page's current
        // position goes meanwhile.
        const double y = page->currentY() + 25;
        double x = m_leftX;
        for (int c = 0; c < nCols; ++c) {
            const auto& col = m_src.columns[c];
            const auto& cell = m_src.cell(r, c);
            // Column 0 is drawn even when hidden, but a hidden column takes no width, so the next
            // visible cell starts at the same x.
            if (col.hidden && c > 0)
                continue;
            // Colour 0 means "the grid's colour" in the first column only; in the others it is
            // used as it is, which is black.
            if (c == 0)
                page->setForeColor(cell.foreColor != 0 ? cell.foreColor : m_src.foreColor);
            else
                page->setForeColor(cell.foreColor);
            const bool styled = !cell.text.trimmed().isEmpty();
            PrintTextAt(page, cell.text, col.align, col.width, x, y, QString(), 0, styled && cell.bold,
                        styled && cell.italic, styled && cell.underline);
            if (!col.hidden)
                x += col.width;
        }
        // A "Line" row is closed by its own rule and so gets no row separator, even when
        // separators are on.
        if (lined) {
            page->setForeColor(m_src.foreColor);
            const double yl = page->currentY() + 25;
            if (partial)
                page->line(m_leftX + start, yl, m_leftX + end, yl);
            else
                ruleAcross(page, yl);
        } else if (m_opt.separateRows) {
            page->setForeColor(m_src.lineColor);
            ruleAcross(page, page->currentY() + 50);
            page->setCurrentY(page->currentY() + 50);
        }
        // Tested after a row is drawn, so ejectRow must leave room for the row that crosses the
        // limit. With a height of 15000 and an ejectRow of 1440, the turn comes from 13560 on.
        if (page->currentY() >= pageHeight - ejectRow) {
            turnPage(page, 1);
        }
    }
}

// Lays out one listing per entry, either run on beneath the one before or on a page of its own.
// The loop swaps m_src and the report title for each entry, and both keep the last entry's values
// afterwards.
int GridComposer::PrintContinuous(DrawTarget* target, double pageHeight, const ContinuousEntries& cmb,
                                  QList<LedgerIndexRow>* index, const NextPage& next)
{
    start(target, next);
    const bool ledger = m_opt.report == QLatin1String("rptLedger");
    DrawTarget* page = pageObject();
    bool first = true;
    for (int i = 0; i < cmb.entries.size(); ++i) {
        const QString& entry = cmb.entries[i];
        // Noted before any row is laid out, while m_pageNo is still the page the listing begins
        // on. A repeated name keeps its first page, and an entry without rows is listed too.
        if (index) {
            bool listed = false;
            for (const auto& row : *index)
                listed = listed || row.partyName == entry;
            if (!listed)
                index->append({int(index->size()) + 1, entry, m_pageNo});
        }
        if (cmb.select)
            m_src = cmb.select(i);
        if (ledger)
            m_opt.reportTitle = QStringLiteral("Ledger of ") + entry;
        // Nothing but a caption row: the entry is passed over with `first` unchanged, so the first
        // listing with rows still gets the full page heading.
        if (m_src.rows.size() < 2)
            continue;
        if (cmb.eachOnNewPage || first) {
            PrintPageHeading(0, page);
        } else {
            // Must come before m_tableTop is moved to the new listing below.
            if (m_opt.separateColumns)
                DrawColumnSeparators(page);
            const auto& f = m_entryTitleFont;
            PrintTextAt(page, m_opt.reportTitle, 0, 0, m_leftX, page->currentY() + 500, f.name, f.size, ledger || f.bold,
                        f.italic, f.underline);
            if (ledger) {
                for (int p = 0; p < m_opt.parameters.size() && p < 5; ++p)
                    if (!m_opt.parameters[p].trimmed().isEmpty())
                        PrintTextAt(page, m_opt.parameters[p], 0, 0, m_leftX, page->currentY(), QString(),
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
        continuousRows(page, pageHeight, cmb.ejectRow);
        page->setForeColor(m_src.lineColor);
        ruleAcross(page, page->currentY());
        page->setCurrentY(page->currentY() + 50);
        const bool last = i == cmb.entries.size() - 1;
        if (cmb.eachOnNewPage) {
            if (!last) {
                NewPrintPage(page);
                // Each entry numbers its pages from 1. The number is reset before pageObject is
                // called, so the new page is taken under its new number.
                m_pageNo = 1;
                page = pageObject();
            }
        } else if (page->currentY() > pageHeight - cmb.ejectRow) {
            NewPrintPage(page);
            page = pageObject();
        }
        first = false;
    }
    if (m_opt.separateColumns)
        DrawColumnSeparators(page);
    m_tempPage.reset();
    m_temp = nullptr;
    // With every entry on a new page this counts from the last restart, not over the whole report.
    return m_pageNo;
}

} // namespace report_output
