/*
 * Paints the button into m_back and leaves the finished picture in m_screen. resizeBuffer must
 * come before applyShape and layout, which read the buffer's size, while refreshColors and layout
 * supply the shades and boxes that paint uses. paint lays down the face, the picture, the caption
 * and then the rings or the ellipse's frame. The drawing helpers share m_clip and m_hasClip:
 * frameWindowRegion sets them for the ellipse shapes, and paint drops the clip once the caption is
 * drawn.
 */
#include "XPButtonPainter.h"

#include "XPButtonColors.h"
#include "XPButtonGeometry.h"
#include "platform/Colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <cstdlib>

using namespace XPButtonColors;
namespace Geo = XPButtonGeometry;

namespace {

QRgb toRgb(quint32 ole)
{
    const quint32 c = Colors::translateSysColor(ole);
    return qRgb(Colors::redOf(c), Colors::greenOf(c), Colors::blueOf(c));
}

int alignFlag(int captionAlign)
{
    switch (captionAlign) {
    case 0:
        return Qt::AlignLeft;
    case 1:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

// Measuring and drawing use the same flags, so the text wraps at the same places in both.
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignTop;

} // namespace

void XPButtonPainter::refreshColors(const XPButtonLook& look)
{
    // The later shades build on this one, so it comes first. A grey of 192 in each channel becomes
    // 240, and the shade below it 208 for red and green and 240 - 240 * 32 / 192 = 200 for blue.
    // Call this again whenever backColor or hoverBackColor changes.
    m_lightFace = offsetColor(look.backColor, 48, true);
    m_faceShade = offsetColor(m_lightFace, -32, true);
    m_lightHover = offsetColor(look.hoverBackColor, 48, true);
}

void XPButtonPainter::setPicture(const QImage& bitmap)
{
    if (bitmap.isNull()) {
        clearPicture();
        return;
    }
    m_kind = PictureKind::Bitmap;
    // No alpha is kept: a bitmap's transparent colour is taken from the top-left pixel of its
    // scaled copy.
    m_bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    m_icon = QIcon();
    m_pictureDims = m_bitmap.size();
    // Dropping the copy makes pictureImage build a new one from the new picture.
    m_cached = QImage();
}

void XPButtonPainter::setPicture(const QIcon& icon)
{
    if (icon.isNull()) {
        clearPicture();
        return;
    }
    m_kind = PictureKind::Icon;
    m_icon = icon;
    m_bitmap = QImage();
    const QList<QSize> sizes = icon.availableSizes();
    // An icon may list no sizes, for example one that is drawn to any size; it is then asked what
    // it would give for 256 x 256.
    m_pictureDims = sizes.isEmpty() ? icon.actualSize(QSize(256, 256)) : sizes.constLast();
    m_cached = QImage();
}

void XPButtonPainter::clearPicture()
{
    m_kind = PictureKind::None;
    m_bitmap = QImage();
    m_icon = QIcon();
    m_pictureDims = QSize(0, 0);
    m_cached = QImage();
}

void XPButtonPainter::resizeBuffer(QSize size)
{
    // Negative sizes become 0. An image without pixels is null, and paint returns at once for it.
    m_back = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    m_back.fill(Qt::black);
    // Both images share their pixels until one of them is written to.
    m_screen = m_back;
}

QRegion XPButtonPainter::applyShape(const XPButtonLook& look)
{
    // A clip left over from the last paint would cut the rim drawn below.
    m_hasClip = false;
    m_clip = QRegion();
    m_outer = QRegion();
    m_inner = QRegion();
    const int W = m_back.width(), H = m_back.height();
    m_window = Geo::windowRegion(look.shape, W, H);
    if (Geo::isEllipse(look.shape)) {
        if (look.shape == 6)
            fillRegion(m_back, Geo::frameOf(m_window), Black);
        else
            drawGradientBands(3, White, Grey); // raised rim
        // One and two pixels inside the button: the face is clipped to m_outer, or to m_inner
        // while the button is sunk, so the rim around it stays visible.
        m_outer = Geo::ellipseRegion(QRect(1, 1, W - 2, H - 2));
        m_inner = Geo::ellipseRegion(QRect(2, 2, W - 4, H - 4));
    }
    return m_window;
}

QString XPButtonPainter::displayText(const QString& caption) const
{
    QString text = caption;
    // Two bars stand for a line break: "Save||as" is shown on two lines.
    text.replace(QStringLiteral("||"), QStringLiteral("\n"));
    return text;
}

QSize XPButtonPainter::measureCaption(const QString& text, int width) const
{
    const QFontMetrics fm(m_font);
    // The height is large enough not to limit the text; the width is at least 1, since a narrow
    // band can give 0 or less.
    return fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000), kTextFlags | Qt::AlignLeft, text).size();
}

void XPButtonPainter::layout(const XPButtonLook& look, bool newCopy)
{
    Geo::LayoutInput in;
    in.shape = look.shape;
    in.W = m_back.width();
    in.H = m_back.height();
    in.hasCaption = !look.caption.isEmpty();
    in.captionAlign = look.captionAlign;
    in.captionStyled = look.captionStyle != 0;
    in.hasPicture = m_kind != PictureKind::None;
    in.pictureAlign = look.pictureAlign;
    // Steps 0 to 4 give 16, 24, 32, 40 and 48 pixels.
    in.pictureSize = 16 + 8 * look.pictureSize;
    in.picturePixels = m_pictureDims;
    const QString text = displayText(look.caption);
    // The lambda refers to the local text, which is fine because it is only called before this
    // line ends.
    const Geo::Layout out = Geo::layoutCaptionAndPicture(in, [&](int width) { return measureCaption(text, width); });
    m_captionRect = out.caption;
    m_pictureRect = out.picture;
    // Small pictures are scaled again only when the caller asks for it; for sizes 40 and 48 the
    // layout itself asks each time.
    if (in.hasPicture && (newCopy || out.newCopy))
        cacheScaledPicture(m_pictureRect.width(), m_pictureRect.height());
}

void XPButtonPainter::cacheScaledPicture(int width, int height)
{
    m_cached = QImage();
    // Icons have no cached copy; pictureImage renders them for each paint.
    if (m_kind != PictureKind::Bitmap || width <= 0 || height <= 0)
        return;
    // Fast scaling picks existing pixels instead of blending them, so the transparent colour does
    // not mix with its neighbours at the edges.
    QImage copy = m_bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .convertToFormat(QImage::Format_RGB32);
    // Near colours of the transparent one become it, so that the transparent
    // colour also takes out the noise of compressed pictures.
    const QRgb key = copy.pixel(0, 0);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb p = line[x];
            // Each channel may differ by at most 3: with the key 255, 0, 255 the pixel 253, 2, 254
            // is replaced, while 251, 0, 255 stays. pictureImage can then compare for equality.
            if (std::abs(qRed(p) - qRed(key)) <= 3 && std::abs(qGreen(p) - qGreen(key)) <= 3
                && std::abs(qBlue(p) - qBlue(key)) <= 3)
                line[x] = key;
        }
    }
    m_cached = copy;
}

void XPButtonPainter::fill(const QRect& r, quint32 color)
{
    QPainter p(&m_back);
    if (m_hasClip)
        p.setClipRegion(m_clip);
    p.fillRect(r, QColor(toRgb(color)));
}

void XPButtonPainter::fillRegion(QImage& target, const QRegion& r, quint32 color)
{
    QPainter p(&target);
    const QColor c(toRgb(color));
    // Unlike fill, this takes no notice of m_clip; the region itself is the limit.
    for (const QRect& rect : r)
        p.fillRect(rect, c);
}

void XPButtonPainter::drawText(const QRect& r, int flags, const QString& text, quint32 color)
{
    QPainter p(&m_back);
    if (m_hasClip)
        p.setClipRegion(m_clip);
    p.setFont(m_font);
    p.setPen(QColor(toRgb(color)));
    p.drawText(r, flags, text);
}

void XPButtonPainter::drawGradientBands(int mode, quint32 from, quint32 to)
{
    const int W = m_back.width(), H = m_back.height();
    // Modes 1 and 2 run from left to right, the others from top to bottom. Modes 1 and 3 begin
    // with from, the others with to.
    const bool across = mode == 1 || mode == 2;
    const int extent = across ? W : H;
    if (extent <= 0)
        return;
    const int screenExtent = across ? m_screenSize.width() : m_screenSize.height();
    // Whole-number division: with a screen extent of 1080, a button of 200 gives 5 and bands of 1
    // pixel, and one of 400 gives 2 and bands of 2 pixels. Larger buttons thus need fewer fills.
    const int band = screenExtent / extent > 3 ? 1 : 2;
    const int count = extent / band;
    const bool fromFirst = mode == 1 || mode == 3;
    const std::vector<quint32> colors = makeGradientColors(count, fromFirst ? from : to, fromFirst ? to : from);
    QPainter p(&m_back);
    if (m_hasClip)
        p.setClipRegion(m_clip);
    for (int i = 0; i < count; ++i) {
        const QRect r = across ? QRect(i * band, 0, band, H) : QRect(0, i * band, W, band);
        p.fillRect(r, QColor(toRgb(colors[size_t(i)])));
    }
}

// Sets the clip for the face and returns a code; for an ellipse, paint draws a coloured frame only
// when the code is above 1. Shapes that are not ellipses are left without a clip.
int XPButtonPainter::frameWindowRegion(const XPButtonLook& look, const XPButtonState& st)
{
    m_hasClip = false;
    m_clip = QRegion();
    const bool ellipse = Geo::isEllipse(look.shape);
    auto clipTo = [this, ellipse](const QRegion& r) {
        m_hasClip = ellipse;
        m_clip = ellipse ? r : QRegion();
    };
    if (look.shape == 6) {
        // Without hover, shape 6 has no frame and no clip, so the face covers the black outline as
        // well.
        if (!st.hover)
            return 1;
        fillRegion(m_back, Geo::frameOf(m_window), Black);
        clipTo(m_outer);
        return 3;
    }
    if (st.pressed && st.hover) {
        // The sunken rim is drawn inside m_outer and the face then only inside m_inner, so a thin
        // ring of it stays visible. The next paint that is not sunk fills all of m_outer and
        // covers it.
        clipTo(m_outer);
        drawGradientBands(3, Grey, White); // sunken rim
        clipTo(m_inner);
        return 4;
    }
    clipTo(m_outer);
    return 3;
}

int XPButtonPainter::drawGradient(const XPButtonLook& look, const XPButtonState& st, quint32 face, quint32 second,
                                  int& clipCode)
{
    const bool hoverOnly = st.hover && !st.pressed;
    const quint32 fillColor = hoverOnly ? m_lightHover : face;
    const int W = m_back.width(), H = m_back.height();
    // Must run before any filling, since it sets the clip used below.
    clipCode = frameWindowRegion(look, st);
    if (look.gradientMode == 0) {
        if (st.enabled && H > 0) {
            QPainter p(&m_back);
            if (m_hasClip)
                p.setClipRegion(m_clip);
            for (int y = 0; y < H; ++y) {
                // The face darkens towards the bottom by up to about 25: with H 50, row 20 is 10
                // darker than the top row.
                const int d = int(std::nearbyint(25.0 / H * y));
                p.fillRect(QRect(0, y, W, 1), QColor(toRgb(offsetColor(fillColor, -d, true))));
            }
        } else {
            fill(QRect(0, 0, W, H), fillColor);
        }
    } else if (hoverOnly && Colors::translateSysColor(look.gradientColor) != Colors::translateSysColor(look.hoverBackColor)) {
        fill(QRect(0, 0, W, H), m_lightHover);
    } else {
        drawGradientBands(look.gradientMode, face, second);
    }
    // Hover is not returned here; paint puts it in for the shapes with rings.
    return (st.pressed && st.hover) ? Pressed : st.defaultLook ? DefaultLook : Normal;
}

QImage XPButtonPainter::pictureImage(QRect box)
{
    if (m_kind == PictureKind::Icon) {
        QImage img = m_icon.pixmap(box.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        // An icon may return a smaller pixmap than asked for, so it is stretched to the exact box.
        if (img.size() != box.size())
            img = img.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return img;
    }
    if (m_cached.isNull())
        cacheScaledPicture(box.width(), box.height());
    if (m_cached.isNull())
        return QImage();
    QImage src = m_cached;
    // The layout may have cut the box, so the copy is shrunk in proportion: 32 x 32 in a box of 32
    // x 20 has ratio 0.625 and becomes 20 x 20.
    if (box.width() < src.width() || box.height() < src.height()) {
        const double ratio = std::min(double(box.width()) / src.width(), double(box.height()) / src.height());
        const QSize size(int(std::lrint(src.width() * ratio)), int(std::lrint(src.height() * ratio)));
        if (size.isEmpty())
            return QImage();
        src = src.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // Taken from the unshrunk copy, because the top-left pixel after shrinking may come from
    // another place in the picture.
    const QRgb key = m_cached.pixel(0, 0);
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Alpha is left out of the comparison. Matching pixels become fully transparent and the
        // rest fully opaque.
        for (int x = 0; x < img.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu) ? 0u : (line[x] | 0xFF000000u);
    }
    return img;
}

void XPButtonPainter::drawPicture(QRect box, bool enabled)
{
    if (m_kind == PictureKind::None || box.isEmpty())
        return;
    QImage img = pictureImage(box);
    if (img.isNull())
        return;
    if (!enabled) {
        // Drawn on white and laid on the face through a grey brush: white
        // leaves the face as it is, everything else shows grey.
        QImage scratch(box.size(), QImage::Format_RGB32);
        // White also stands for the transparent parts and for any area the picture does not fill,
        // so these come out transparent below.
        scratch.fill(Qt::white);
        {
            // The block ends the painter before the pixels of scratch are read.
            QPainter sp(&scratch);
            sp.drawImage(0, 0, img);
        }
        img = QImage(box.size(), QImage::Format_ARGB32);
        const QRgb grey = toRgb(Grey);
        for (int y = 0; y < img.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                dst[x] = (src[x] & 0x00FFFFFFu) == 0x00FFFFFFu ? 0u : grey;
        }
    }
    QPainter p(&m_back);
    if (m_hasClip)
        p.setClipRegion(m_clip);
    p.drawImage(box.topLeft(), img);
}

void XPButtonPainter::drawCaption(const XPButtonLook& look, const XPButtonState& st, quint32 face,
                                  quint32 disabledCaption)
{
    QRect cap = m_captionRect;
    QRect pic = m_pictureRect;
    if (st.pressed && st.hover) {
        // The sunken button moves its contents down by one pixel, and also to the right unless it
        // is an ellipse. The stored boxes stay as they are, because cap and pic are copies.
        const QPoint shift(Geo::isEllipse(look.shape) ? 0 : 1, 1);
        cap.translate(shift);
        pic.translate(shift);
    }
    drawPicture(pic, st.enabled);
    // Shapes 5 and 6 show their picture but no caption.
    if (look.caption.isEmpty() || look.shape == 5 || look.shape == 6)
        return;
    const QString text = displayText(look.caption);
    const int flags = kTextFlags | alignFlag(look.captionAlign);
    if (st.enabled) {
        const quint32 color = (st.hover && !st.pressed) ? look.hoverForeColor : look.foreColor;
        if (look.captionStyle == 1 || look.captionStyle == 2) {
            // Style 2 puts a lighter copy to the upper left and a darker one to the lower right,
            // which looks raised; style 1 swaps them and looks engraved. The caption itself goes
            // between the two, one pixel down.
            const int d = look.captionStyle == 2 ? 40 : -40;
            drawText(cap.translated(-1, 0), flags, text, offsetColor(face, d, false));
            drawText(cap.translated(1, 2), flags, text, offsetColor(face, -d, false));
            cap.translate(0, 1);
        }
        drawText(cap, flags, text, color);
    } else if (look.gradientMode == 0) {
        drawText(cap, flags, text, disabledCaption);
    } else {
        // Over a gradient, a white copy one pixel off and grey text on top give the disabled look,
        // without relying on a single face colour.
        drawText(cap.translated(1, 1), flags, text, White);
        drawText(cap, flags, text, Grey);
    }
}

void XPButtonPainter::drawRings(const XPButtonLook& look, const XPButtonState& st, int state)
{
    const int W = m_back.width(), H = m_back.height();
    const Geo::Shape s = Geo::shapeOf(look.shape, W, H);
    const RingColors colors = ringColors(state, st.enabled, m_lightFace, look.gotFocusBorderColor,
                                         look.hoverBorderColor);
    auto put = [this, W, H](QPoint pt, QRgb c) {
        // Some ring lines start outside the image, such as the last bottom line at x = -1 or
        // slanted edges in row H; those pixels are dropped here.
        if (pt.x() >= 0 && pt.y() >= 0 && pt.x() < W && pt.y() < H)
            m_back.setPixel(pt, c);
    };
    for (const Geo::Segment& seg : Geo::ringSegments(s, W, H)) {
        const auto& color = colors[size_t(seg.edge)];
        if (!color)
            continue;
        const QRgb c = toRgb(*color);
        for (const QPoint& pt : Geo::linePixels(seg.from, seg.to))
            put(pt, c);
    }
    const QRgb border = toRgb(colors[OuterLeft].value_or(OuterBorder));
    // windowRegion cuts three pixels from a corner next to a straight edge, so the pixel
    // diagonally inside it takes the border colour and closes the outline. This comes after the
    // rings, because the second ring also passes through it.
    if (s.v == 0) {
        put(QPoint(1, 1), border);
        put(QPoint(1, H - 2), border);
    }
    if (s.R == W) {
        put(QPoint(W - 2, 1), border);
        put(QPoint(W - 2, H - 2), border);
    }
}

void XPButtonPainter::paint(const XPButtonLook& look, const XPButtonState& st)
{
    if (m_back.isNull() || m_back.width() <= 0 || m_back.height() <= 0)
        return;
    const bool pressedHover = st.pressed && st.hover;
    // Disabled takes precedence over pressed. The darker pressed face applies only without a
    // gradient; with one, the pressed look comes from the Pressed rings or the sunken rim and the
    // shifted contents.
    quint32 face = m_lightFace;
    if (!st.enabled)
        face = offsetColor(m_lightFace, -24, true);
    else if (pressedHover && look.gradientMode == 0)
        face = m_faceShade;
    const quint32 disabledCaption = offsetColor(face, -104, true);
    const quint32 second = look.gradientMode != 0 ? offsetColor(look.gradientColor, 48, true) : face;

    int code = 1;
    // code receives the result of frameWindowRegion, and state is the ring state before hover is
    // considered.
    int state = drawGradient(look, st, face, second, code);
    drawCaption(look, st, face, disabledCaption);
    m_hasClip = false;

    quint32 frameColor = 0;
    if (Geo::isEllipse(look.shape)) {
        // Hover comes before the default look. With neither, code 1 suppresses the frame.
        if (st.hover)
            frameColor = look.hoverBorderColor;
        else if (st.defaultLook)
            frameColor = look.gotFocusBorderColor;
        else
            code = 1;
    } else {
        // Hover replaces the default look, but a button that is pressed under the cursor keeps
        // Pressed.
        if (st.hover && !st.pressed)
            state = Hover;
        if (state == DefaultLook && !look.showFocusRect)
            state = Normal;
        drawRings(look, st, state);
    }
    m_stateIndex = state;

    // The coloured frame of an ellipse goes on m_screen only; m_back stays without it.
    m_screen = m_back;
    if (Geo::isEllipse(look.shape) && code > 1) {
        QRegion ring;
        // A sunken ellipse shows its rim instead of a coloured frame, except shape 6, which has no
        // such rim and gets the frame along its window outline.
        if (!pressedHover)
            ring = m_outer;
        else if (look.shape == 6)
            ring = m_window;
        if (!ring.isEmpty())
            fillRegion(m_screen, Geo::frameOf(ring), frameColor);
    }
}
