#pragma once
// A page kept as an image: what is drawn on it stays until it is cleared.
// The preview's pages are drawn on these.
#include "DrawTarget.h"

#include <QPainter>
#include <QSizeF>
#include <memory>

class PageImageTarget : public PainterTarget {
public:
    // dpi: pixels per inch of the image (the screen's, for a preview).
    explicit PageImageTarget(int dpi = 96);
    ~PageImageTarget() override;

    // Makes the page this size in twips and clears it.
    void setPageSize(const QSizeF& twips);
    QSizeF pageSize() const { return m_size; }
    void setBackColor(quint32 c) { m_backColor = c; }
    quint32 backColor() const { return m_backColor; }
    const QImage& image() const { return m_image; }
    int dpi() const { return m_dpi; }
    void clear() override;

protected:
    QPaintDevice* device() const override;
    QPainter* painter() override;
    void donePainting() override;
    // Told after each drawing, so a widget can repaint.
    virtual void changed() {}

private:
    int m_dpi;
    QSizeF m_size;
    quint32 m_backColor = 0x00FFFFFF;
    mutable QImage m_image;
    std::unique_ptr<QPainter> m_painter;
};
