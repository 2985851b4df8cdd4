#include "PageDraw.h"

#include "print/DrawTarget.h"

#include <algorithm>

namespace report_output {

namespace {

// The page's colour and line width for one drawing, put back afterwards.
class LinePen {
public:
    LinePen(DrawTarget& page, const LineStyle& style)
        : m_page(page), m_color(page.foreColor()), m_width(page.drawWidth()), m_fill(page.fillStyle())
    {
        if (style.color != 0)
            page.setForeColor(style.color);
        page.setDrawWidth(style.width);
    }
    ~LinePen()
    {
        m_page.setForeColor(m_color);
        m_page.setDrawWidth(m_width);
        m_page.setFillStyle(m_fill);
    }

private:
    DrawTarget& m_page;
    quint32 m_color;
    int m_width;
    int m_fill;
};

} // namespace

double drawText(DrawTarget& page, double x, double y, const QString& text, const TextStyle& style, double width)
{
    const int code = style.align == TextAlign::Centre ? 2 : style.align == TextAlign::Right ? 1 : 0;
    const quint8 size = quint8(std::clamp(qRound(style.size), 0, 255));
    PrintText(&page, text, code, float(width), float(x), float(y), style.font, size, style.bold, style.italic,
              style.underline, style.color);
    return page.currentY();
}

void drawRule(DrawTarget& page, double x1, double y1, double x2, double y2, const LineStyle& style)
{
    const LinePen pen(page, style);
    page.line(x1, y1, x2, y2);
}

void drawBox(DrawTarget& page, const QRectF& rect, const LineStyle& style, bool filled)
{
    const LinePen pen(page, style);
    page.setFillStyle(filled ? 0 : 1);
    page.line(rect.left(), rect.top(), rect.right(), rect.bottom(), true);
}

} // namespace report_output
