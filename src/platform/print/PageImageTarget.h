#pragma once
// A page kept as what was drawn on it: what is drawn stays until it is
// cleared. The page's image is made as it is drawn and may be let go
// (letImageGo) while no one looks at the page; it is painted again from
// the drawing kept the next time it is asked for, pixel for pixel as it was.
// A long preview keeps its thousands of pages so, each a few tens of
// kilobytes in place of megabytes. The preview's pages are drawn on these.
#include "DrawTarget.h"

#include <QPainter>
#include <QSizeF>
#include <memory>
#include <vector>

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
    // The page as drawn, painted again first when it was let go.
    const QImage& image() const;
    // Lets the page's image go; the drawing stays.
    void letImageGo();
    bool holdsImage() const { return !m_image.isNull(); }
    int dpi() const { return m_dpi; }
    void clear() override;
    void drawPicture(const QImage& picture, double x, double y, double w = 0, double h = 0) override;

protected:
    QPaintDevice* device() const override;
    QPainter* painter() override;
    void donePainting() override;
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, bool box) override;
    // Told after each drawing, so a widget can repaint.
    virtual void changed() {}

private:
    // One drawing on the page with the settings it was drawn with.
    struct Drawn {
        enum class Kind { Text, Line, Picture } kind = Kind::Text;
        QString fontName;
        double fontSize = 0;
        bool bold = false, italic = false, underline = false;
        quint32 color = 0;
        int drawWidth = 1, fillStyle = 1;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool box = false;
        QString text;
        QImage picture;
    };
    Drawn drawnNow(Drawn::Kind kind) const;
    void makeImage() const;
    void paintAgain();

    int m_dpi;
    QSizeF m_size;
    quint32 m_backColor = 0x00FFFFFF;
    mutable QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::vector<Drawn> m_drawn;
    bool m_painting = false; // painting the kept drawing again: nothing kept, nothing told
};
