/*
 * Draws texts, lines and boxes relative to a left edge, passing them on to drawText() and
 * drawRule(). A pen stands either on a job, whose current page it looks up for each drawing, or on
 * a bare page that cannot be turned. The caller moves y itself; of the methods here only
 * nextPage() changes it.
 */
#include "PagePen.h"

#include "print/DrawTarget.h"
#include "print/PageSink.h"

namespace report_output {

namespace {
const LineStyle kLine{2};
} // namespace

double cmToTwips(double cm)
{
    // An inch is 1440 twips or 2.54 cm, so 2.54 cm gives 1440.
    return cm * 1440.0 / 2.54;
}

// The sink must already have a page, since it is dereferenced here. The job has to outlive the
// pen, which keeps a pointer to it.
PagePen::PagePen(PageJob& job, const PenSetup& setup)
    : PagePen(*job.sink.page(), setup)
{
    m_job = &job;
}

PagePen::PagePen(DrawTarget& page, const PenSetup& setup)
    : L(setup.left), W(setup.width), y(setup.top), font(setup.font), S(setup.size), m_page(&page)
{
}

DrawTarget& PagePen::page() const
{
    // Asks the sink again each time, so a page turned by someone else is followed too.
    return m_job ? *m_job->sink.page() : *m_page;
}

TextStyle PagePen::plain(double plus) const
{
    return TextStyle{.font = font, .size = S + plus};
}

TextStyle PagePen::bold(double plus) const
{
    return TextStyle{.font = font, .size = S + plus, .bold = true};
}

TextStyle PagePen::boldUnderlined(double plus) const
{
    return TextStyle{.font = font, .size = S + plus, .bold = true, .underline = true};
}

void PagePen::at(double dx, double atY, const QString& text, const TextStyle& style) const
{
    drawText(page(), L + dx, atY, text, style.aligned(TextAlign::Left));
}

void PagePen::rightTo(double dx, double atY, const QString& text, const TextStyle& style) const
{
    // With a width of 0 the right-aligned text ends at x itself, which is L + dx.
    drawText(page(), L + dx, atY, text, style.rightIn(), 0);
}

void PagePen::centred(double atY, const QString& text, const TextStyle& style) const
{
    drawText(page(), L, atY, text, style.centredIn(), W);
}

void PagePen::centredIn(double x, double width, double atY, const QString& text, const TextStyle& style) const
{
    drawText(page(), x, atY, text, style.centredIn(), width);
}

void PagePen::line(double dx1, double y1, double dx2, double y2) const
{
    drawRule(page(), L + dx1, y1, L + dx2, y2, kLine);
}

QSizeF PagePen::measure(const QString& text, const TextStyle& style) const
{
    if (!style.font.isEmpty())
        page().setFontName(style.font);
    // Rounded to whole points as drawText() does, so that the measured size is that of the drawn
    // text.
    if (style.size > 0)
        page().setFontSize(qRound(style.size));
    page().setFontBold(style.bold);
    page().setFontItalic(style.italic);
    page().setFontUnderline(style.underline);
    return {page().textWidth(text), page().textHeight(text)};
}

void PagePen::box(double dx1, double y1, double dx2, double y2) const
{
    line(dx1, y1, dx2, y1);
    line(dx2, y1, dx2, y2);
    line(dx2, y2, dx1, y2);
    line(dx1, y2, dx1, y1);
}

bool PagePen::nextPage(double top)
{
    // On failure, or without a job, y and the page stay as they were.
    if (!m_job || !m_job->sink.newPage())
        return false;
    m_page = m_job->sink.page();
    y = top;
    return true;
}

} // namespace report_output
