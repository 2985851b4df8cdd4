#include "PageImageTarget.h"

#include "platform/Colors.h"

#include <utility>

namespace {
// The image a page let go last, taken by the next page of its size made on
// the same thread: a long preview turns thousands of pages, and memory new
// to the process for each (a few megabytes, given back at once) is cleared
// page by page by the system, waiting behind whatever else of the process
// takes or gives back memory meanwhile.
thread_local QImage t_spare;
} // namespace

PageImageTarget::PageImageTarget(int dpi)
    : m_dpi(dpi > 0 ? dpi : 96)
{
    setPageSize(QSizeF(1440, 1440));
}

PageImageTarget::~PageImageTarget() = default;

void PageImageTarget::setPageSize(const QSizeF& twips)
{
    m_size = twips;
    clear();
}

void PageImageTarget::makeImage() const
{
    const int w = qMax(1, qRound(m_size.width() * m_dpi / 1440.0));
    const int h = qMax(1, qRound(m_size.height() * m_dpi / 1440.0));
    const QSize size(w, h);
    // The page's own image is cleared again below.
    if (m_image.size() != size || !m_image.isDetached())
        m_image = t_spare.size() == size ? std::exchange(t_spare, QImage()) : QImage(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(m_dpi / 0.0254);
    m_image.setDotsPerMeterX(dotsPerMeter);
    m_image.setDotsPerMeterY(dotsPerMeter);
    m_image.fill(Colors::fromOleColor(m_backColor));
}

void PageImageTarget::clear()
{
    DrawTarget::clear();
    m_drawn.clear();
    makeImage();
    changed();
}

const QImage& PageImageTarget::image() const
{
    if (m_image.isNull())
        const_cast<PageImageTarget*>(this)->paintAgain();
    return m_image;
}

void PageImageTarget::letImageGo()
{
    m_painter.reset();
    if (!m_image.isNull() && m_image.isDetached())
        t_spare = std::exchange(m_image, QImage());
    m_image = QImage();
    m_drawn.shrink_to_fit();
}

// Every drawing kept, drawn again in its order with its own settings, each
// with a painter of its own as it was drawn the first time; the page's
// settings and position as they were.
void PageImageTarget::paintAgain()
{
    makeImage();
    const double x = currentX(), y = currentY();
    const QString fontName = this->fontName();
    const double fontSize = this->fontSize();
    const bool bold = fontBold(), italic = fontItalic(), underline = fontUnderline();
    const quint32 color = foreColor();
    const int drawWidth = this->drawWidth(), fillStyle = this->fillStyle();
    m_painting = true;
    for (const Drawn& d : m_drawn) {
        setFontName(d.fontName);
        setFontSize(d.fontSize);
        setFontBold(d.bold);
        setFontItalic(d.italic);
        setFontUnderline(d.underline);
        setForeColor(d.color);
        setDrawWidth(d.drawWidth);
        setFillStyle(d.fillStyle);
        switch (d.kind) {
        case Drawn::Kind::Text:
            PainterTarget::drawText(d.x1, d.y1, d.text);
            break;
        case Drawn::Kind::Line:
            PainterTarget::drawLine(d.x1, d.y1, d.x2, d.y2, d.box);
            break;
        case Drawn::Kind::Picture:
            PainterTarget::drawPicture(d.picture, d.x1, d.y1, d.x2, d.y2);
            break;
        }
    }
    m_painting = false;
    setCurrentX(x);
    setCurrentY(y);
    setFontName(fontName);
    setFontSize(fontSize);
    setFontBold(bold);
    setFontItalic(italic);
    setFontUnderline(underline);
    setForeColor(color);
    setDrawWidth(drawWidth);
    setFillStyle(fillStyle);
}

PageImageTarget::Drawn PageImageTarget::drawnNow(Drawn::Kind kind) const
{
    Drawn d;
    d.kind = kind;
    d.fontName = fontName();
    d.fontSize = fontSize();
    d.bold = fontBold();
    d.italic = fontItalic();
    d.underline = fontUnderline();
    d.color = foreColor();
    d.drawWidth = drawWidth();
    d.fillStyle = fillStyle();
    return d;
}

void PageImageTarget::drawText(double x, double y, const QString& text)
{
    Drawn d = drawnNow(Drawn::Kind::Text);
    d.x1 = x;
    d.y1 = y;
    d.text = text;
    m_drawn.push_back(std::move(d));
    PainterTarget::drawText(x, y, text);
}

void PageImageTarget::drawLine(double x1, double y1, double x2, double y2, bool box)
{
    Drawn d = drawnNow(Drawn::Kind::Line);
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.box = box;
    m_drawn.push_back(std::move(d));
    PainterTarget::drawLine(x1, y1, x2, y2, box);
}

void PageImageTarget::drawPicture(const QImage& picture, double x, double y, double w, double h)
{
    if (picture.isNull())
        return;
    Drawn d = drawnNow(Drawn::Kind::Picture);
    d.picture = picture;
    d.x1 = x;
    d.y1 = y;
    d.x2 = w;
    d.y2 = h;
    m_drawn.push_back(std::move(d));
    PainterTarget::drawPicture(picture, x, y, w, h);
}

QPaintDevice* PageImageTarget::device() const
{
    return const_cast<QImage*>(&image());
}

QPainter* PageImageTarget::painter()
{
    m_painter = std::make_unique<QPainter>(const_cast<QImage*>(&image()));
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::TextAntialiasing);
    return m_painter.get();
}

void PageImageTarget::donePainting()
{
    m_painter.reset();
    if (!m_painting)
        changed();
}
