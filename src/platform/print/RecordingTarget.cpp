/*
 * Keeps drawing calls as records in lists instead of painting them, so that a layout can be read
 * back and checked. Each record takes the page, and texts and lines also the colour, in force at
 * the moment of the call. find() and linesThrough() then search those lists.
 */
#include "RecordingTarget.h"

#include <QFontMetricsF>
#include <algorithm>

RecordingTarget::RecordingTarget()
    : m_measure(1, 1, QImage::Format_RGB32)
{
    // The image takes its resolution per metre: 1440 / 0.0254 is 56692.9, rounded to 56693.
    const int dotsPerMeter = qRound(1440 / 0.0254);
    m_measure.setDotsPerMeterX(dotsPerMeter);
    m_measure.setDotsPerMeterY(dotsPerMeter);
}

void RecordingTarget::setFixedMetrics(double charWidth, double lineHeight)
{
    m_charWidth = charWidth;
    m_lineHeight = lineHeight;
}

double RecordingTarget::textWidth(const QString& text) const
{
    // Counts UTF-16 units: at a width of 100, "abc" gives 300, and a character made of a surrogate
    // pair counts twice. Zero leaves the measuring to the font.
    if (m_charWidth > 0)
        return m_charWidth * text.size();
    return QFontMetricsF(font(), &m_measure).horizontalAdvance(text);
}

double RecordingTarget::textHeight(const QString&) const
{
    if (m_lineHeight > 0)
        return m_lineHeight;
    return QFontMetricsF(font(), &m_measure).height();
}

void RecordingTarget::drawText(double x, double y, const QString& text)
{
    m_texts.append({text, x, y, fontName(), fontSize(), fontBold(), fontItalic(), fontUnderline(), foreColor(),
                    m_page, textWidth(text), textHeight(text)});
}

void RecordingTarget::drawLine(double x1, double y1, double x2, double y2, bool box)
{
    m_lines.append({x1, y1, x2, y2, box, foreColor(), drawWidth(), m_page});
}

void RecordingTarget::drawPicture(const QImage& picture, double x, double y, double w, double h)
{
    m_pictures.append({QSizeF(picture.size()), x, y, w, h, m_page});
}

void RecordingTarget::clear()
{
    // Only the records go; the page number and the count of ended documents run on.
    DrawTarget::clear();
    m_texts.clear();
    m_lines.clear();
    m_pictures.clear();
}

bool RecordingTarget::newPage()
{
    // Pages count from 0, so what is drawn after the first break carries page 1.
    ++m_page;
    return DrawTarget::newPage();
}

bool RecordingTarget::endDoc()
{
    ++m_ended;
    return true;
}

const RecordingTarget::Text* RecordingTarget::find(const QString& text) const
{
    // The pointer handed out leads into m_texts: it must not be kept across another drawText() or
    // clear().
    for (const Text& t : m_texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

QList<RecordingTarget::Line> RecordingTarget::linesThrough(const QRectF& rect, int page, double slack) const
{
    // With a slack of 10, a rectangle from 0 to 100 shrinks to 10 to 90, and a line exactly at 10
    // is not counted, as the comparisons are strict. One no wider or higher than twice the slack
    // has no inside left and gives an empty list.
    const QRectF inside = rect.adjusted(slack, slack, -slack, -slack);
    QList<Line> out;
    if (inside.isEmpty())
        return out;
    for (const Line& l : m_lines) {
        if (l.page != page)
            continue;
        const double left = std::min(l.x1, l.x2), right = std::max(l.x1, l.x2);
        const double top = std::min(l.y1, l.y2), bottom = std::max(l.y1, l.y2);
        // A box is judged by its sides, not its area: one that encloses the whole rectangle is not
        // reported.
        if (l.box) {
            // A box's four sides.
            const bool acrossX = left > inside.left() && left < inside.right();
            const bool acrossX2 = right > inside.left() && right < inside.right();
            const bool spansY = top < inside.bottom() && bottom > inside.top();
            const bool acrossY = top > inside.top() && top < inside.bottom();
            const bool acrossY2 = bottom > inside.top() && bottom < inside.bottom();
            const bool spansX = left < inside.right() && right > inside.left();
            if (((acrossX || acrossX2) && spansY) || ((acrossY || acrossY2) && spansX))
                out << l;
            continue;
        }
        if (l.y1 == l.y2) {
            if (l.y1 > inside.top() && l.y1 < inside.bottom() && left < inside.right() && right > inside.left())
                out << l;
        } else if (l.x1 == l.x2) {
            if (l.x1 > inside.left() && l.x1 < inside.right() && top < inside.bottom() && bottom > inside.top())
                out << l;
        } else if (QRectF(QPointF(left, top), QPointF(right, bottom)).intersects(inside)) {
            out << l; // a slanting line: its extent
        }
    }
    return out;
}
