/*
 * Turns drawing calls given in twips into QPainter calls in device pixels. The base class keeps
 * position, font and colour; its print() and line() hand the drawing to virtual functions, then
 * move the position. PainterTarget implements those functions: it asks for a painter, sets it up
 * from the current state, draws and calls donePainting(). Text metrics go the other way, from
 * device pixels back to twips.
 */
#include "DrawTarget.h"

#include "platform/DirectionMarks.h"

#include "PrintFonts.h"
#include "platform/Colors.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

QFont DrawTarget::font() const
{
    // The substitutes must be registered before Qt matches the name, or text could be measured and
    // drawn in another font.
    PrintFonts::useMetricCompatibleFonts();
    QFont f(m_fontName);
    if (m_fontSize > 0)
        f.setPointSizeF(m_fontSize);
    f.setBold(m_bold);
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    return f;
}

QString DrawTarget::printable(const QString& text)
{
    return WithoutDirectionControls(text);
}

void DrawTarget::print(const QString& text)
{
    const QString shown = printable(text);
    drawText(m_x, m_y, shown);
    // An empty text is measured as "Ag", so a blank line still moves the position down.
    m_y += textHeight(shown.isEmpty() ? QStringLiteral("Ag") : shown);
    m_x = 0;
}

void DrawTarget::line(double x1, double y1, double x2, double y2, bool box)
{
    drawLine(x1, y1, x2, y2, box);
    m_x = x2;
    m_y = y2;
}

double PainterTarget::toPxX(double twips) const
{
    return twips * device()->logicalDpiX() / 1440.0;
}

double PainterTarget::toPxY(double twips) const
{
    return twips * device()->logicalDpiY() / 1440.0;
}

double PainterTarget::textWidth(const QString& text) const
{
    const QFontMetricsF fm(font(), device());
    return fm.horizontalAdvance(text) * 1440.0 / device()->logicalDpiX();
}

double PainterTarget::textHeight(const QString&) const
{
    const QFontMetricsF fm(font(), device());
    return fm.height() * 1440.0 / device()->logicalDpiY();
}

void PainterTarget::drawText(double x, double y, const QString& text)
{
    QPainter* p = painter();
    if (!p)
        return;
    const QFont f(font(), device());
    p->setFont(f);
    p->setPen(Colors::fromOleColor(foreColor()));
    const QFontMetricsF fm(f, device());
    // QPainter places text by its baseline while y is the top, hence the ascent.
    p->drawText(QPointF(toPxX(x), toPxY(y) + fm.ascent()), text);
    donePainting();
}

void PainterTarget::drawLine(double x1, double y1, double x2, double y2, bool box)
{
    QPainter* p = painter();
    if (!p)
        return;
    // A draw width of 2 is 30 twips: 2 pixels at 96 dpi, 12.5 at 600.
    const QColor c = Colors::fromOleColor(foreColor());
    // A draw width of 1 is the thinnest line the device draws.
    QPen pen(c, drawWidth() <= 1 ? 0.0 : toPxX(drawWidth() * 15.0));
    p->setPen(pen);
    if (box) {
        p->setBrush(fillStyle() == 0 ? QBrush(c) : QBrush(Qt::NoBrush));
        // Normalized, so the two corners may come in either order.
        p->drawRect(QRectF(QPointF(toPxX(x1), toPxY(y1)), QPointF(toPxX(x2), toPxY(y2))).normalized());
    } else {
        p->drawLine(QPointF(toPxX(x1), toPxY(y1)), QPointF(toPxX(x2), toPxY(y2)));
    }
    donePainting();
}

void PainterTarget::drawPicture(const QImage& picture, double x, double y, double w, double h)
{
    QPainter* p = painter();
    if (!p || picture.isNull())
        return;
    // Without a size, one picture pixel covers one device pixel.
    const double pw = w > 0 ? toPxX(w) : picture.width();
    const double ph = h > 0 ? toPxY(h) : picture.height();
    // A PDF keeps the picture as it is (never as a JPEG), so that a code
    // in it reads as well as on the screen.
    p->setRenderHint(QPainter::LosslessImageRendering);
    p->drawImage(QRectF(toPxX(x), toPxY(y), pw, ph), picture);
    donePainting();
}
