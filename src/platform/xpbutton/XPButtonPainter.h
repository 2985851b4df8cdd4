#pragma once
// Draws the push button into its back buffer: face, shaded or gradient fill,
// the rings that show its state, caption and picture. Holds the drawing
// resources: back buffer, clip regions, derived colours, caption font, the
// picture record with its scaled copy, and the layout of caption and picture.
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

// The settings the drawing reads.
struct XPButtonLook {
    QString caption;
    int captionAlign = 2;
    int captionStyle = 0;
    int shape = 0;
    int pictureAlign = 0;
    int pictureSize = 0; // 0-4: 16 + 8 x size pixels
    int gradientMode = 0;
    bool showFocusRect = true;
    quint32 foreColor = 0x80000012;
    quint32 backColor = 0x8000000F;
    quint32 gradientColor = 0;
    quint32 gotFocusBorderColor = 0x00EF826B;
    quint32 hoverBorderColor = 0x000096E7;
    quint32 hoverForeColor = 0x80000012;
    quint32 hoverBackColor = 0x8000000F;
};

struct XPButtonState {
    bool defaultLook = false;
    bool pressed = false;
    bool hover = false;
    bool enabled = true;
};

class XPButtonPainter {
public:
    enum class PictureKind { None, Bitmap, Icon };

    // Derived colours: light face, face shade, light hover.
    void refreshColors(const XPButtonLook& look);
    quint32 lightFace() const { return m_lightFace; }
    quint32 faceShade() const { return m_faceShade; }
    quint32 lightHover() const { return m_lightHover; }

    void setCaptionFont(const QFont& font) { m_font = font; }
    void setScreenSize(QSize s) { m_screenSize = s; }

    // The picture: a bitmap (colour of its top-left pixel transparent) or an icon.
    void setPicture(const QImage& bitmap);
    void setPicture(const QIcon& icon);
    void clearPicture();
    PictureKind pictureKind() const { return m_kind; }
    QSize pictureDimensions() const { return m_pictureDims; }

    // A new back buffer of the size, black until drawn.
    void resizeBuffer(QSize size);
    QSize bufferSize() const { return m_back.size(); }
    // Clip regions and raised rims of the shape; gives the window region.
    QRegion applyShape(const XPButtonLook& look);
    // Caption box and picture box; newCopy makes the picture's scaled copy again.
    void layout(const XPButtonLook& look, bool newCopy);
    // Paints the whole button into the back buffer and makes the image shown
    // on the control.
    void paint(const XPButtonLook& look, const XPButtonState& st);

    const QImage& backBuffer() const { return m_back; }
    const QImage& screen() const { return m_screen; }
    QRect captionRect() const { return m_captionRect; }
    QRect pictureRect() const { return m_pictureRect; }
    int stateIndex() const { return m_stateIndex; }
    QString displayText(const QString& caption) const;

private:
    int frameWindowRegion(const XPButtonLook& look, const XPButtonState& st);
    // Fills the face; gives the state index and the clip code.
    int drawGradient(const XPButtonLook& look, const XPButtonState& st, quint32 face, quint32 second,
                     int& clipCode);
    void drawGradientBands(int mode, quint32 from, quint32 to);
    void drawCaption(const XPButtonLook& look, const XPButtonState& st, quint32 face, quint32 disabledCaption);
    void drawPicture(QRect box, bool enabled);
    QImage pictureImage(QRect box);
    void cacheScaledPicture(int width, int height);
    void drawRings(const XPButtonLook& look, const XPButtonState& st, int state);
    void fill(const QRect& r, quint32 color);
    void fillRegion(QImage& target, const QRegion& r, quint32 color);
    void drawText(const QRect& r, int flags, const QString& text, quint32 color);
    QSize measureCaption(const QString& text, int width) const;

    QImage m_back;
    QImage m_screen;
    QRegion m_window, m_outer, m_inner;
    QRegion m_clip;
    bool m_hasClip = false;
    quint32 m_lightFace = 0, m_faceShade = 0, m_lightHover = 0;
    QFont m_font;
    QSize m_screenSize{800, 600};

    PictureKind m_kind = PictureKind::None;
    QImage m_bitmap;
    QIcon m_icon;
    QSize m_pictureDims{0, 0};
    QImage m_cached;

    QRect m_captionRect, m_pictureRect;
    int m_stateIndex = 0;
};
