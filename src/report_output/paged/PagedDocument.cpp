/*
 * Footers, page change and heading run in one fixed order inside turn(), which both lineDone() and
 * keepRoom() use, so a refused page comes back as false from either.
 */
#include "PagedDocument.h"

#include "report_output/print/PageSink.h"

namespace report_output {

PagedDocument::PagedDocument(PageSink& sink, double& y, Parts parts)
    : m_sink(sink), m_y(y), m_parts(std::move(parts))
{
}

DrawTarget& PagedDocument::page() const
{
    return *m_sink.page();
}

void PagedDocument::begin()
{
    if (m_parts.heading)
        m_parts.heading(nullptr);
}

bool PagedDocument::lineDone(std::initializer_list<Decimal> figures, bool pageFull)
{
    if (m_totals.size() < figures.size())
        m_totals.resize(figures.size());
    // Added before any turn, so the continued footer of a full page already counts the line just
    // drawn.
    std::size_t i = 0;
    for (const Decimal& f : figures)
        m_totals[i++] += f;
    return !pageFull || turn(true);
}

bool PagedDocument::keepRoom(double bottom, double room)
{
    return bottom - m_y > room || turn(false);
}

bool PagedDocument::turn(bool withinLines)
{
    const PageTurn t{m_pageNo, m_pageNo + 1, withinLines};
    if (m_parts.continuedFooter)
        m_parts.continuedFooter(t);
    if (!m_sink.newPage())
        return false;
    // Counted only once the sink has opened the page; a failure keeps the old number.
    m_pageNo = t.to;
    if (m_parts.heading)
        m_parts.heading(&t);
    return true;
}

void PagedDocument::end()
{
    if (m_parts.lastFooter)
        m_parts.lastFooter();
}

} // namespace report_output
