/*
 * Keeps a page's widget in step with its drawn image: twips become pixels for size and position,
 * and painting copies the uncovered part of the image.
 */
#include "PreviewPage.h"

#include <QPaintEvent>
#include <QPainter>

PreviewPage::PreviewPage(int index, QWidget* parent)
    : QWidget(parent)
    , PageImageTarget(parent ? parent->logicalDpiX() : 96)
    , m_index(index)
{
    setObjectName(QStringLiteral("PicPreview%1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPage::setPageSizeTwips(const QSizeF& twips)
{
    setPageSize(twips);
    resize(image().size());
}

void PreviewPage::placeAt(double leftTwips, double topTwips)
{
    // Kept unrounded, so moving along one axis can reuse the other's exact value. At 96 dpi, 720
    // twips become 48 pixels.
    m_left = leftTwips;
    m_top = topTwips;
    move(qRound(leftTwips * dpi() / 1440.0), qRound(topTwips * dpi() / 1440.0));
}

void PreviewPage::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!visible)
        letImageGo();
}

void PreviewPage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawImage(event->rect(), image(), event->rect());
}

void PreviewPage::changed()
{
    update();
}
