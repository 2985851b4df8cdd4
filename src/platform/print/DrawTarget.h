#pragma once
// One surface that page layouts draw on: the printer, a preview page, or a
// recording kept by tests. Every position and size is in twips (1440 to the
// inch) from the page's top-left corner; font sizes are in points; colours are
// the stored 0x00BBGGRR values (or system colours) of Colors.h.
#include <QFont>
#include <QImage>
#include <QString>
#include <QtGlobal>

class DrawTarget {
public:
    DrawTarget() = default;
    virtual ~DrawTarget() = default;
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    // Where the next text starts (its top-left corner).
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    // The font of the next text; it stays set until changed.
    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_bold; }
    bool fontItalic() const { return m_italic; }
    bool fontUnderline() const { return m_underline; }
    void setFontName(const QString& name) { m_fontName = name; }
    void setFontSize(double points) { m_fontSize = points; }
    void setFontBold(bool on) { m_bold = on; }
    void setFontItalic(bool on) { m_italic = on; }
    void setFontUnderline(bool on) { m_underline = on; }
    QFont font() const;

    // Colour of text and lines; width of lines; 0 fills boxes, 1 leaves them hollow.
    quint32 foreColor() const { return m_foreColor; }
    void setForeColor(quint32 c) { m_foreColor = c; }
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int w) { m_drawWidth = w < 1 ? 1 : w; }
    int fillStyle() const { return m_fillStyle; }
    void setFillStyle(int s) { m_fillStyle = s; }

    // Measured in the font the next text will be drawn in.
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text = QStringLiteral("Ag")) const = 0;

    // Draws the text at the current position, then moves to the left edge of
    // the next line (x 0, y one line height of the current font further down).
    // The text is drawn as printable() gives it.
    void print(const QString& text);
    // A text as it is put on paper: without the controls that change the
    // direction of its characters (embeddings, overrides, isolates and
    // direction marks), so that a text is shown in the order it was typed.
    static QString printable(const QString& text);
    // A line from (x1, y1) to (x2, y2), or the outline of that rectangle
    // (filled when the fill style is 0).
    void line(double x1, double y1, double x2, double y2, bool box = false);
    // A picture at a position and size; a size of 0 takes the picture's own.
    // It is put on paper without loss (no lossy compression).
    virtual void drawPicture(const QImage& picture, double x, double y, double w = 0, double h = 0) = 0;

    // Page handling: a preview page clears itself, a printer starts a new
    // sheet or ends its document. false when the target could not do it.
    virtual void clear() { m_x = m_y = 0; }
    virtual bool newPage() { m_x = m_y = 0; return true; }
    virtual bool endDoc() { return true; }

protected:
    virtual void drawText(double x, double y, const QString& text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, bool box) = 0;

private:
    double m_x = 0, m_y = 0;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 9;
    bool m_bold = false, m_italic = false, m_underline = false;
    quint32 m_foreColor = 0;
    int m_drawWidth = 1;
    int m_fillStyle = 1;
};

// The common part of the targets that paint on a Qt paint device: twips are
// turned into device pixels at the device's resolution, and text metrics come
// from the same font on the same device.
class PainterTarget : public DrawTarget {
public:
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text = QStringLiteral("Ag")) const override;
    void drawPicture(const QImage& picture, double x, double y, double w = 0, double h = 0) override;

protected:
    // The device metrics are read from; the painter drawing on it (nullptr
    // when drawing is not possible now).
    virtual QPaintDevice* device() const = 0;
    virtual QPainter* painter() = 0;
    virtual void donePainting() {}
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, bool box) override;

    double toPxX(double twips) const;
    double toPxY(double twips) const;
};
