/*
 * Lays out a grid snapshot as printed pages, measured in twips. PrintReport first widens the
 * columns to their text and shrinks the output if the table is too wide; compose then resets the
 * page state and runs the continuous or the normal printing. Pages outside the chosen range are
 * still composed, on an invisible page, so that they count. A page turn finishes the old page,
 * picks the target for the new number and prints its heading, which sets the table top that the
 * column separators later start from.
 */
#include "GridCompose.h"

#include "core/work/LongWork.h"
#include "platform/print/DrawTarget.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintPrimitives.h"
#include "report_output/print/PrintWidths.h"

namespace report_output {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr quint32 kBlack = 0;
// A left-aligned text starts this far into its column; the rules run on
// past the table's right edge, the column separators shift once.
constexpr double kTextInset = 100;
constexpr double kTableOverhang = 100;

// The invisible page that takes the pages outside the chosen range: it
// draws nothing but measures and moves exactly as the real target does.
class HiddenPage : public DrawTarget {
public:
    explicit HiddenPage(const DrawTarget& like) : m_like(like) {}
    double textWidth(const QString& text) const override { return m_like.textWidth(text); }
    double textHeight(const QString& text) const override { return m_like.textHeight(text); }
    void drawPicture(const QImage&, double, double, double, double) override {}

protected:
    void drawText(double, double, const QString&) override {}
    void drawLine(double, double, double, double, bool) override {}

private:
    const DrawTarget& m_like;
};

} // namespace

GridComposer::GridComposer(const GridSnapshot& grid, const GridReportRequest& request)
    : m_src(grid), m_req(request)
{
}

GridComposer::~GridComposer() = default;

bool GridComposer::IsPageInRange(int n) const
{
    // Both ends belong to the range; with fromPage above toPage no page is in it.
    return m_req.allPages || (m_req.fromPage <= n && n <= m_req.toPage);
}

double GridComposer::dialogSize() const
{
    // Empty or unreadable text converts to 0 and so gives 8. The conversion expects a decimal
    // point: "10.5" is 10.5, but "10,5" gives 8.
    const double s = m_req.sizeText.trimmed().toDouble();
    return s > 0 ? s : 8;
}

PageHeadingLayout GridComposer::headingLayout(int mode) const
{
    PageHeadingLayout at;
    at.left = m_leftX;
    at.width = m_tableWidth;
    at.top = m_req.topMargin * kTwipsPerInch;
    at.bodySize = dialogSize();
    at.fonts = m_req.settings ? &*m_req.settings : nullptr;
    at.pageNo = m_pageNo;
    at.firstPage = mode == 0;
    at.boldParameterLines = m_req.flags.boldParameterLines;
    return at;
}

void GridComposer::ruleAcross(DrawTarget* page, double y)
{
    // The extra 50 matches the one-time shift in DrawColumnSeparators, so the rule still reaches
    // the last separator.
    page->line(m_leftX, y, m_leftX + m_tableWidth + 50, y);
}

void GridComposer::boxCells(DrawTarget* page, double top, double bottom) const
{
    // The position is put back at the end because PrintPageHeading draws its next rule at the
    // current Y right after this call.
    const double atX = page->currentX(), atY = page->currentY();
    double x = m_leftX;
    for (const auto& col : m_src.columns) {
        if (col.hidden)
            continue;
        if (col.boxed) {
            page->setForeColor(col.boxColor);
            page->line(x, top, x + col.width, bottom, true);
        }
        x += col.width;
    }
    page->setForeColor(m_src.foreColor);
    page->setCurrentX(atX);
    page->setCurrentY(atY);
}

void GridComposer::PrintPageHeading(int mode, DrawTarget* page)
{
    // Must come first: headingLayout reads m_tableWidth.
    fillWidths();
    m_entryTitleFont = drawPageHeading(page, m_req.heading, m_req.show, headingLayout(mode));

    page->setFontName(QStringLiteral("Tahoma"));
    page->setFontSize(dialogSize());
    page->setFontBold(false);
    page->setFontItalic(false);
    page->setFontUnderline(false);

    page->setCurrentY(page->currentY() + 50);
    m_tableTop = page->currentY();
    page->setForeColor(m_src.foreColor);
    ruleAcross(page, m_tableTop);

    const double y0 = m_tableTop + 50;
    // Pages after the first can take their captions from another grid row; secondPageHeadLine 0
    // keeps row 0.
    const int capRow = (m_pageNo > 1 && m_req.secondPageHeadLine > 0) ? m_req.secondPageHeadLine : 0;
    int maxBreaks = 0;
    double x = m_leftX;
    for (int c = 0; c < m_src.colCount(); ++c) {
        const auto& col = m_src.columns[c];
        if (col.hidden)
            continue;
        QString text = m_src.text(capRow, c);
        text.remove(QLatin1Char('\r'));
        const QStringList parts = text.split(QLatin1Char('\n'));
        // The cell with the most lines sets the height for the whole row. With two lines maxBreaks
        // is 1, and the heading ends at y0 + 460.
        maxBreaks = std::max(maxBreaks, int(parts.size()) - 1);
        const bool bold = m_src.style(capRow, c).bold;
        for (int i = 0; i < parts.size(); ++i) {
            const bool last = i == parts.size() - 1;
            PrintTextAt(page, parts[i], col.align, col.width, x, y0 + 230 * i, last ? m_src.fontName : QString(),
                        last ? m_src.fontSize : 0, bold, false, false);
        }
        x += col.width;
    }
    page->setCurrentY(y0 + 230 * maxBreaks + 230);
    boxCells(page, m_tableTop, page->currentY());
    ruleAcross(page, page->currentY());
    page->setCurrentY(page->currentY() + 50);
    page->setFontName(m_req.fontName.isEmpty() ? QStringLiteral("Tahoma") : m_req.fontName);
}

// Hidden columns keep their entry in m_widths, so its indexes match the grid's columns, but they
// add nothing to the table width.
void GridComposer::fillWidths()
{
    m_widths.clear();
    m_tableWidth = 0;
    for (const auto& col : m_src.columns) {
        m_widths.append(col.width);
        if (!col.hidden)
            m_tableWidth += col.width;
    }
}

void GridComposer::DrawColumnSeparators(DrawTarget* page)
{
    // PrintPageHeading leaves 50 below its last rule; going back by that much ends the separators
    // on the rule.
    const double bottom = page->currentY() - 50;
    page->setForeColor(kBlack);
    double x = m_leftX;
    page->line(x, m_tableTop, x, bottom);
    bool shifted = false;
    for (const auto& col : m_src.columns) {
        if (col.hidden)
            continue;
        x += col.width;
        // Makes room for the text inset at the first left-aligned column and moves the later lines
        // along with it. Two such columns of 1000 get lines at 1050 and 2050 from the left edge.
        if (!shifted && col.align == GridAlign::LeftCentre) {
            x += 50;
            shifted = true;
        }
        page->line(x, m_tableTop, x, bottom);
    }
}

// The order matters: NewPrintPage finishes the old page and raises m_pageNo, pageObject chooses by
// the new number, and the heading then prints that number. The caller's pointer is changed to the
// new page.
void GridComposer::turnPage(DrawTarget*& page, int headingMode)
{
    NewPrintPage(page);
    page = pageObject();
    PrintPageHeading(headingMode, page);
    tellPage();
}

void GridComposer::askTurn(int headingMode)
{
    // An "Eject" row after a full page: one turn, to the Eject's full heading.
    m_turnAhead = m_turnAhead < 0 ? headingMode : std::min(m_turnAhead, headingMode);
}

void GridComposer::takeTurn(DrawTarget*& page)
{
    if (m_turnAhead < 0)
        return;
    // Cleared before turning, so one request gives one turn. A request that is not taken adds no
    // page.
    const int mode = m_turnAhead;
    m_turnAhead = -1;
    turnPage(page, mode);
}

void GridComposer::setProgress(work::Progress* progress, const QString& what)
{
    m_progress = progress;
    m_progressText = what;
}

bool GridComposer::tellPage()
{
    if (!m_progress)
        return true;
    m_progress->step(QStringLiteral("%1: page %2").arg(m_progressText).arg(m_pageNo), m_progressTotal, m_progressDone);
    return tellDone(m_progressDone);
}

// Cancelling sets m_failed, the same flag as a failed page turn, so it is still recorded where the
// result is ignored, as in turnPage.
bool GridComposer::tellDone(int done)
{
    if (!m_progress)
        return true;
    m_progressDone = done;
    m_progress->done(done);
    if (!m_progress->cancelled())
        return true;
    m_failed = true;
    return false;
}

DrawTarget* GridComposer::pageObject()
{
    return IsPageInRange(m_pageNo) ? m_target : m_temp;
}

void GridComposer::NewPrintPage(DrawTarget* page)
{
    if (m_req.separateColumns)
        DrawColumnSeparators(page);
    if (m_req.flags.continueNote)
        PrintTextAt(page, QStringLiteral("Continue to Page ") + QString::number(m_pageNo + 1), GridAlign::RightCentre,
                    m_tableWidth, m_leftX, page->currentY(), QString(), 0, true, false, false);
    // The real target turns its page only between two pages that are both
    // printed, so a range never leaves a blank sheet before or after it.
    if (page == m_target && IsPageInRange(m_pageNo + 1)) {
        // For the range 2 to 3, going from page 1 to 2 turns nothing, as the sink's first sheet is
        // still unused; 2 to 3 turns the sheet, and 3 to 4 does not.
        if (m_sink->newPage())
            m_target = m_sink->page();
        else
            m_failed = true;
    }
    m_tableTop = 0;
    m_rowsOnPage = 0;
    ++m_pageNo;
    // The one invisible page serves again for each page outside the range, so its Y must go back
    // to the top.
    if (DrawTarget* p = pageObject(); p == m_temp)
        m_temp->setCurrentY(0);
}

GridSnapshot GridComposer::printable(const GridSnapshot& grid, DrawTarget& page) const
{
    const QString name = page.fontName();
    const double size = page.fontSize();
    const bool bold = page.fontBold();
    page.setFontName(m_req.fontName.isEmpty() ? QStringLiteral("Tahoma") : m_req.fontName);
    // Measures at the larger of the two sizes, so the columns have room for text printed in
    // either.
    page.setFontSize(std::max(dialogSize(), grid.fontSize));
    page.setFontItalic(false);
    page.setFontUnderline(false);
    GridSnapshot out = withPrintWidths(grid, [&page](const QString& text, bool b) {
        page.setFontBold(b);
        return page.textWidth(text);
    }, kTextInset + 50);
    // Measuring changed the font of the real first page; name, size and weight are put back before
    // anything is printed on it.
    page.setFontName(name);
    page.setFontSize(size);
    page.setFontBold(bold);
    return out;
}

int GridComposer::PrintReport(PageSink& sink)
{
    // The widening has to come before the scale, which is worked out from the widened columns.
    m_src = printable(m_src, *sink.page());
    // On paper 12240 wide with half-inch margins, 12240 - 1440 - 100 leaves 10700 for the table.
    const double across = sink.pageSize().width() - 2 * m_req.leftMargin * kTwipsPerInch - kTableOverhang;
    m_scale = scaleToFit(shownWidth(m_src), across);
    if (m_scale < 1) {
        ScaledPageSink scaled(sink, m_scale);
        return compose(scaled);
    }
    return compose(sink);
}

int GridComposer::compose(PageSink& sink)
{
    m_sink = &sink;
    m_target = sink.page();
    m_pageHeight = sink.pageSize().height();
    m_leftX = m_req.leftMargin * kTwipsPerInch;
    m_pageNo = 1;
    m_rowsOnPage = 0;
    // -1 means no turn is waiting, since 0 is a real heading mode.
    m_turnAhead = -1;
    m_failed = false;
    m_index.clear();
    m_tempPage = std::make_unique<HiddenPage>(*m_target);
    // Gives the invisible page the same starting font as the real one.
    m_tempPage->setFontName(m_target->fontName());
    m_tempPage->setFontSize(m_target->fontSize());
    m_temp = m_tempPage.get();

    DrawTarget* page = pageObject();
    // Progress counts entries in continuous mode and grid rows otherwise.
    m_progressTotal = m_req.continuousMode() ? int(m_req.entries.size()) : m_src.rowCount();
    m_progressDone = 0;
    tellPage();
    if (m_req.continuousMode())
        printContinuous(page);
    else
        printNormal(page);

    m_tempPage.reset();
    m_temp = nullptr;
    m_sink = nullptr;
    // The number of the last page composed, with pages outside the range counted too.
    return m_pageNo;
}

} // namespace report_output
