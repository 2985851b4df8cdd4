#include "PageImageTarget.h"

#include "platform/Colors.h"

PageImageTarget::PageImageTarget(int dpi)
    : m_dpi(dpi > 0 ? dpi : 96)
{
    setPageSize(QSizeF(1440, 1440));
}

PageImageTarget::~PageImageTarget() = default;

void PageImageTarget::setPageSize(const QSizeF& twips)
{
    m_size = twips;
    const int w = qMax(1, qRound(twips.width() * m_dpi / 1440.0));
    const int h = qMax(1, qRound(twips.height() * m_dpi / 1440.0));
    m_image = QImage(w, h, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(m_dpi / 0.0254);
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
    clear();
}

void PageImageTarget::clear()
{
    DrawTarget::clear();
    m_image.fill(Colors::fromOleColor(m_backColor));
    changed();
}

QPaintDevice* PageImageTarget::device() const
{
    return &m_image;
}

QPainter* PageImageTarget::painter()
{
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::TextAntialiasing);
    return m_painter.get();
}

void PageImageTarget::donePainting()
{
    m_painter.reset();
    changed();
}
