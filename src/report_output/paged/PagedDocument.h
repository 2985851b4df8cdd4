#pragma once
// A document of one or more pages drawn through a PageSink: a heading block
// on every page, its lines, a footer on a page the lines continue from and a
// footer on the last page, with running totals that go on from page to page.
// The layout owns the drawing; the document owns the page turns, the page
// number and the carried totals, and calls the layout's parts at the right
// moment:
//
//   PagedDocument::Parts parts;
//   parts.heading = [&](const PageTurn* turn) { drawHead(turn); };       // every page
//   parts.continuedFooter = [&](const PageTurn& turn) { drawPageTotal(turn); };
//   parts.lastFooter = [&] { drawBillTotal(); };
//   PagedDocument doc(sink, y, parts);
//   doc.begin();
//   for (const Line& l : lines) {
//       drawLine(l);
//       if (!doc.lineDone({l.qty, l.amount}, y >= bottom))
//           return false;
//   }
//   return doc.end();
//
// The y a document runs on belongs to the layout; the parts move it.
#include "core/routines/Decimal.h"

#include <functional>
#include <initializer_list>
#include <vector>

class DrawTarget;

namespace report_output {

class PageSink;

// A page turn: the page left and the page opened. withinLines is false when
// the lines had all been drawn and the closing parts of the document did not
// fit under them.
struct PageTurn {
    int from = 1, to = 2;
    bool withinLines = true;
};

class PagedDocument {
public:
    struct Parts {
        // The heading block of a page: the first (turn null) or the page a
        // turn opens. Leaves y where the lines go on.
        std::function<void(const PageTurn* turn)> heading;
        // The foot of a page the document goes on from, drawn before the turn.
        std::function<void(const PageTurn& turn)> continuedFooter;
        // The foot of the last page.
        std::function<void()> lastFooter;
    };

    PagedDocument(PageSink& sink, double& y, Parts parts);

    // The page being drawn (it changes at a turn).
    DrawTarget& page() const;
    // The page number in the document, 1 for the first.
    int pageNo() const { return m_pageNo; }
    // A total carried from page to page: the sum of the figures of every
    // line done so far, in the order lineDone takes them (0 for none).
    Decimal carried(std::size_t i) const { return i < m_totals.size() ? m_totals[i] : Decimal(); }

    // Draws the first page's heading.
    void begin();
    // A line is drawn: its figures go into the carried totals, and when the
    // page is full the page turns. False when the next page could not be
    // opened.
    bool lineDone(std::initializer_list<Decimal> figures, bool pageFull);
    // Turns the page unless room twips are left above bottom.
    bool keepRoom(double bottom, double room);
    // Closes the page and opens the next: the continued footer, the new
    // page, its heading.
    bool turn(bool withinLines);
    // The last footer. The sink is left on the last page: the caller ends
    // the job or opens the next document's page.
    void end();

private:
    PageSink& m_sink;
    double& m_y;
    Parts m_parts;
    int m_pageNo = 1;
    std::vector<Decimal> m_totals;
};

} // namespace report_output
