/*
 * Collects a form's texts, rules and boxes as items in drawing order and later replays them on a
 * page. Each item keeps the font, size or line width in force when it was added, so a later setter
 * does not alter it. Margins come in only at drawing, so one FormPage can be drawn with different
 * margins.
 */
#include "FormPage.h"

#include "core/routines/Decimal.h"
#include "platform/print/DrawTarget.h"
#include "report_output/print/PageDraw.h"
#include "report_output/print/PageSink.h"

#include <QRectF>
#include <cmath>

namespace statutory {

// An inch is 2.54 cm or 1440 twips: 1 cm gives 566.93, rounded to 567.
double Margins::cmToTwips(double cm) { return std::round(cm * 1440.0 / 2.54); }

Margins Margins::fromTexts(const QString& topCm, const QString& leftCm)
{
    return {cmToTwips(Decimal::fromText(topCm).toDouble()), cmToTwips(Decimal::fromText(leftCm).toDouble())};
}

void FormPage::text(FormX x, double y, const QString& t, Place place, double width, double size, bool bold)
{
    if (size > 0)
        m_size = size;
    Item i;
    i.kind = Item::Kind::Text;
    i.x1 = x;
    i.y1 = y;
    i.text = t;
    i.place = place;
    i.width = width;
    i.font = m_font;
    i.size = m_size;
    i.bold = bold;
    m_items.append(i);
}

void FormPage::rule(FormX x1, double y1, FormX x2, double y2)
{
    Item i;
    i.kind = Item::Kind::Rule;
    i.x1 = x1;
    i.y1 = y1;
    i.x2 = x2;
    i.y2 = y2;
    i.lineWidth = m_lineWidth;
    m_items.append(i);
}

void FormPage::box(FormX x1, double y1, FormX x2, double y2)
{
    rule(x1, y1, x2, y2);
    // The rule just appended becomes the box, keeping its corners and line width.
    m_items.last().kind = Item::Kind::Box;
}

void FormPage::drawOn(DrawTarget& page, const Margins& m) const
{
    using namespace report_output;
    const double T = m.top, L = m.left;
    for (const Item& i : m_items) {
        // With a left margin of 567, left2(100) lies at 2 * 567 + 100 = 1234, while page(100)
        // stays at 100.
        const double x1 = i.x1.at(L), y1 = T + i.y1;
        switch (i.kind) {
        case Item::Kind::Text: {
            TextStyle s{.font = i.font, .size = i.size, .bold = i.bold};
            s.align = i.place;
            report_output::drawText(page, x1, y1, i.text, s, i.width);
            break;
        }
        case Item::Kind::Rule:
            drawRule(page, x1, y1, i.x2.at(L), T + i.y2, LineStyle{.width = i.lineWidth});
            break;
        case Item::Kind::Box:
            drawBox(page, QRectF(QPointF(x1, y1), QPointF(i.x2.at(L), T + i.y2)), LineStyle{.width = i.lineWidth});
            break;
        }
    }
}

bool FormPage::draw(report_output::PageSink& sink, const Margins& m) const
{
    DrawTarget* page = sink.page();
    if (!page)
        return false;
    drawOn(*page, m);
    return true;
}

} // namespace statutory
