#include "PageDraw.h"

#include "platform/print/DrawTarget.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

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

// The page's font set as the style draws the text, at a size in points.
void useFont(DrawTarget& page, const TextStyle& style, double size)
{
    if (!style.font.isEmpty())
        page.setFontName(style.font);
    if (size > 0)
        page.setFontSize(size);
    page.setFontBold(style.bold);
    page.setFontItalic(style.italic);
    page.setFontUnderline(style.underline);
}

// The lines of a text no wider than width in the page's font, broken at
// blanks; a word wider than a line is broken inside only when breakWords is
// set (else the lines are left wider). Stops after maxLines + 1 lines.
QStringList wrapped(const DrawTarget& page, const QString& text, double width, bool breakWords, int maxLines)
{
    QStringList lines;
    QString line;
    const auto fits = [&](const QString& t) { return page.textWidth(t) <= width; };
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        if (lines.size() > maxLines)
            break;
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        while (breakWords && !fits(word) && word.size() > 1) {
            qsizetype n = word.size() - 1;
            while (n > 1 && !fits(word.left(n)))
                --n;
            lines << word.left(n);
            word = word.mid(n);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

// A line cut short so that it ends in "..." within the width.
QString cutShort(const DrawTarget& page, QString line, double width)
{
    const QString dots = QStringLiteral("...");
    while (!line.isEmpty() && page.textWidth(line + dots) > width)
        line.chop(1);
    return line + dots;
}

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

double textWidthIn(DrawTarget& page, const QString& text, const TextStyle& style)
{
    useFont(page, style, std::round(style.size));
    return page.textWidth(DrawTarget::printable(text));
}

double textHeightIn(DrawTarget& page, const TextStyle& style)
{
    useFont(page, style, std::round(style.size));
    return page.textHeight();
}

int textLinesIn(DrawTarget& page, double width, const QString& text, const TextStyle& style)
{
    useFont(page, style, std::round(style.size));
    const QString shown = DrawTarget::printable(text);
    const double inner = width - (style.align == TextAlign::Left ? 100 : 0);
    if (page.textWidth(shown) <= inner)
        return 1;
    return int(wrapped(page, shown, inner, true, 1000).size());
}

double drawTextIn(DrawTarget& page, const QRectF& box, const QString& text, const TextStyle& style, double minSize)
{
    const QString shown = DrawTarget::printable(text);
    const double width = box.width() - (style.align == TextAlign::Left ? 100 : 0);
    const double start = style.size > 0 ? std::round(style.size) : std::round(page.fontSize());
    const double smallest = std::min(start, std::max(1.0, std::round(minSize)));
    QStringList lines;
    double size = start, pitch = 0;
    for (;; --size) {
        useFont(page, style, size);
        pitch = page.textHeight();
        const bool last = size <= smallest;
        // The lines the box holds: one when it has no height; at the least
        // size one line is drawn even in a box lower than that.
        int room = box.height() > 0 ? int(std::floor((box.height() + 0.5) / pitch)) : 1;
        if (last)
            room = std::max(1, room);
        if (room > 0 && page.textWidth(shown) <= width) {
            lines = QStringList{shown};
            break;
        }
        lines = wrapped(page, shown, width, last, room);
        const bool wide = std::any_of(lines.cbegin(), lines.cend(),
                                      [&](const QString& l) { return page.textWidth(l) > width; });
        if (room > 0 && lines.size() <= room && !wide)
            break;
        if (last) {
            lines = lines.mid(0, room);
            lines.last() = cutShort(page, lines.last(), width);
            break;
        }
    }
    TextStyle drawn = style;
    drawn.size = size;
    double y = box.top();
    for (const QString& l : lines) {
        drawText(page, box.left(), y, l, drawn, box.width());
        y += pitch;
    }
    return y;
}

} // namespace report_output
