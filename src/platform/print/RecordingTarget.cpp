#include "RecordingTarget.h"

#include <QFontMetricsF>

RecordingTarget::RecordingTarget()
    : m_measure(1, 1, QImage::Format_RGB32)
{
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
                    m_page});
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
    DrawTarget::clear();
    m_texts.clear();
    m_lines.clear();
    m_pictures.clear();
}

bool RecordingTarget::newPage()
{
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
    for (const Text& t : m_texts)
        if (t.text == text)
            return &t;
    return nullptr;
}
