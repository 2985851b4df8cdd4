/*
 * Draws text and lines for the slip layouts, turning offsets from the left margin into page
 * positions. The layouts move y themselves; the drawing methods get their height as an argument
 * and leave y alone, and only a page change resets it. A pen made from a job can go on to a new
 * page, while one made from a single page cannot.
 */
#include "SlipBlocks.h"

#include "print/DrawTarget.h"
#include "print/PageSink.h"

using namespace report_output;

namespace slips {

namespace {
const LineStyle kLine{2};
} // namespace

// The job must already have a page, since its pointer is dereferenced here.
SlipPen::SlipPen(SlipJob& job, const SlipOptions& o)
    : SlipPen(*job.sink.page(), o)
{
    m_job = &job;
}

SlipPen::SlipPen(DrawTarget& page, const SlipOptions& o)
    : L(o.left()), W(o.width()), y(o.top()), font(o.fontName), S(o.fontSize), m_page(&page)
{
}

// With a job the page is fetched anew on each call, so drawing follows the sink after a page
// change.
DrawTarget& SlipPen::page() const
{
    return m_job ? *m_job->sink.page() : *m_page;
}

// plus is added to the base size: with a base of 10, plain(2) gives 12.
TextStyle SlipPen::plain(double plus) const
{
    return TextStyle{.font = font, .size = S + plus};
}

TextStyle SlipPen::bold(double plus) const
{
    return TextStyle{.font = font, .size = S + plus, .bold = true};
}

TextStyle SlipPen::boldUnderlined(double plus) const
{
    return TextStyle{.font = font, .size = S + plus, .bold = true, .underline = true};
}

void SlipPen::at(double dx, double atY, const QString& text, const TextStyle& style) const
{
    drawText(page(), L + dx, atY, text, style.aligned(TextAlign::Left));
}

void SlipPen::rightTo(double dx, double atY, const QString& text, const TextStyle& style) const
{
    drawText(page(), L + dx, atY, text, style.rightIn(), 0);
}

void SlipPen::centred(double atY, const QString& text, const TextStyle& style) const
{
    drawText(page(), L, atY, text, style.centredIn(), W);
}

// Unlike the other text methods, x is a page position here and the left margin is not added.
void SlipPen::centredIn(double x, double width, double atY, const QString& text, const TextStyle& style) const
{
    drawText(page(), x, atY, text, style.centredIn(), width);
}

void SlipPen::line(double dx1, double y1, double dx2, double y2) const
{
    drawRule(page(), L + dx1, y1, L + dx2, y2, kLine);
}

// Sets the font on the page itself and leaves it set. An empty font name or a size of zero keeps
// what the page has, and a size such as 9.6 is measured as 10.
QSizeF SlipPen::measure(const QString& text, const TextStyle& style) const
{
    if (!style.font.isEmpty())
        page().setFontName(style.font);
    if (style.size > 0)
        page().setFontSize(qRound(style.size));
    page().setFontBold(style.bold);
    page().setFontItalic(style.italic);
    page().setFontUnderline(style.underline);
    return {page().textWidth(text), page().textHeight(text)};
}

void SlipPen::box(double dx1, double y1, double dx2, double y2) const
{
    line(dx1, y1, dx2, y1);
    line(dx2, y1, dx2, y2);
    line(dx2, y2, dx1, y2);
    line(dx1, y2, dx1, y1);
}

// On failure y keeps its value, so the caller must stop and not draw on.
bool SlipPen::nextPage(double top)
{
    if (!m_job || !m_job->sink.newPage())
        return false;
    m_page = m_job->sink.page();
    y = top;
    return true;
}

} // namespace slips
