/*
 * Holds a push button's settings and shows them through a painter that draws into an image.
 * Setters change m_look, mark the shape or layout as stale where needed, and call redraw(), which
 * renders at once when the button is visible and otherwise leaves it to the next paint. render()
 * brings buffer size, outline, layout and picture up to date in that order, since each step rests
 * on the one before. While drawing is delayed the changes just gather, until the delay ends or a
 * paint event arrives. Hover colours follow the plain ones until a lock bit fixes them.
 */
#include "XPButton.h"

#include "XPButtonGeometry.h"
#include "platform/Colors.h"
#include "platform/Ui.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

// Milliseconds between two calls of hoverTick() while the timer runs.
constexpr int kHoverInterval = 50;

// 0 and 99 are dealt with in applyCursor() and do not get here; an unknown code gives the arrow.
Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

XPButton::XPButton(QWidget* parent)
    : QAbstractButton(parent)
{
    init(QString());
}

XPButton::XPButton(const QString& name, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(name);
    init(name);
}

XPButton::~XPButton()
{
    m_hoverTimer->stop();
    // The widget's own end clears its focus: the change told then must not
    // reach a button that is gone.
    disconnect(m_focusWatch);
}

void XPButton::init(const QString& name)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setObjectName(QStringLiteral("tmrHover"));
    m_hoverTimer->setInterval(kHoverInterval);
    connect(m_hoverTimer, &QTimer::timeout, this, &XPButton::hoverTick);
    // Click is tied to clicked(), so a call of QAbstractButton's click() reaches the hosts too.
    connect(this, &QAbstractButton::clicked, this, &XPButton::Click);

    m_look = XPButtonLook();
    m_look.foreColor = Colors::ButtonText;
    m_look.backColor = Colors::ButtonFace;
    m_look.gradientColor = 0;
    m_look.hoverForeColor = Colors::ButtonText;
    m_look.hoverBackColor = Colors::ButtonFace;
    refreshFont();
    refreshColors();
    setCaption(name);
}

// ---- caption and access key -------------------------------------------------

QChar XPButton::findAccessKey(const QString& caption)
{
    // Stays null when no single "&" is followed by a character, as in "Save&" or "A && B". For
    // "&Save && E&xit" the key is first S, the pair is skipped, and x then replaces S.
    QChar key;
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i; // a literal ampersand
            continue;
        }
        key = caption[i + 1];
    }
    return key;
}

void XPButton::setCaption(const QString& caption)
{
    m_look.caption = caption;
    const QChar key = findAccessKey(caption);
    // A caption without an access key leaves the former one working.
    if (!key.isNull())
        m_accessKey = key;
    setText(m_painter.displayText(caption));
    // Must come after setText(), which replaces the shortcut with the one it finds in its own
    // text.
    applyAccessKey();
    relayout(false);
    redraw();
}

// Qt's key codes for letters are those of the capitals, so "s" is raised to "S" before it becomes
// Alt+S.
void XPButton::applyAccessKey()
{
    // setText() takes its own mnemonic; the access key is ours.
    if (m_accessKey.isNull())
        setShortcut(QKeySequence());
    else
        setShortcut(QKeySequence(Qt::ALT | Qt::Key(m_accessKey.toUpper().unicode())));
}

// ---- settings ---------------------------------------------------------------

void XPButton::setCaptionAlign(int align)
{
    if (align < 0 || align > 2)
        return;
    // With a picture at 4 or 5 only the centred caption (2) is accepted; the old alignment stays,
    // and design mode says why. Without a picture the choice is free.
    if (hasPicture() && (m_look.pictureAlign == 4 || m_look.pictureAlign == 5) && align != 2) {
        designMessage(QStringLiteral("When button images are aligned top/bottom center, \n"
                                     "button captions can only be center aligned"));
        return;
    }
    m_look.captionAlign = align;
    relayout(false);
    redraw();
}

void XPButton::setCaptionStyle(int style)
{
    if (style < 0 || style > 2)
        return;
    m_look.captionStyle = style;
    // The style is kept for a later caption; with an empty one there is nothing to draw anew.
    if (!m_look.caption.isEmpty()) {
        relayout(false);
        redraw();
    }
}

void XPButton::setButtonShape(int shape)
{
    if (shape < 0 || shape >= XPButtonGeometry::ShapeCount)
        return;
    m_look.shape = shape;
    // Any accepted shape centres the caption again, even the one already set.
    m_look.captionAlign = 2;
    reshape();
}

bool XPButton::hasPicture() const
{
    return m_painter.pictureKind() != XPButtonPainter::PictureKind::None;
}

QVariant XPButton::picture() const
{
    switch (m_painter.pictureKind()) {
    case XPButtonPainter::PictureKind::Bitmap:
        return m_bitmap;
    case XPButtonPainter::PictureKind::Icon:
        return m_icon;
    default:
        return QVariant();
    }
}

void XPButton::setPicture(const QImage& bitmap)
{
    // The icon overload does the rest, so picture() later returns a QIcon and not the QImage
    // given.
    if (bitmap.hasAlphaChannel()) {
        setPicture(QIcon(QPixmap::fromImage(bitmap)));
        return;
    }
    // At most one of m_bitmap and m_icon is filled, matching the painter's picture kind that
    // picture() goes by.
    m_bitmap = bitmap;
    m_icon = QIcon();
    m_painter.setPicture(bitmap);
    relayout(true);
    redraw();
}

void XPButton::setPicture(const QIcon& icon)
{
    m_icon = icon;
    m_bitmap = QImage();
    m_painter.setPicture(icon);
    relayout(true);
    redraw();
}

void XPButton::clearPicture()
{
    m_icon = QIcon();
    m_bitmap = QImage();
    m_painter.clearPicture();
    relayout(true);
    redraw();
}

bool XPButton::loadPicture(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("ico") || suffix == QLatin1String("cur")) {
        // A QIcon made from an unreadable file is not null, so its list of sizes is what tells. On
        // failure the present picture stays.
        const QIcon icon(fileName);
        if (icon.availableSizes().isEmpty())
            return false;
        setPicture(icon);
        return true;
    }
    const QImage image(fileName);
    if (image.isNull())
        return false;
    setPicture(image);
    return true;
}

void XPButton::setPictureAlign(int align)
{
    if (align < 0 || align > 5)
        return;
    m_look.pictureAlign = align;
    // Keeps the rule that setCaptionAlign() enforces; going back to another picture position
    // leaves the caption centred.
    if (align == 4 || align == 5)
        m_look.captionAlign = 2;
    relayout(false);
    redraw();
}

void XPButton::setShowFocusRect(bool show)
{
    m_look.showFocusRect = show;
    if (m_designMode) {
        if (m_defaultLook)
            designMessage(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, \n"
                                         "but will not appear when the form is running."));
    } else {
        m_defaultLook = false;
    }
    redraw();
}

void XPButton::setPictureSize(int size)
{
    if (size < 0 || size > 4)
        return;
    // The size bears on the picture itself, so relayout(true) asks for a new copy of it, unlike a
    // change of its position.
    m_look.pictureSize = size;
    relayout(true);
    redraw();
}

void XPButton::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    applyCursor();
}

void XPButton::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    // A null icon leaves the pointer code alone; if that is 99, applyCursor() falls back to the
    // inherited cursor.
    if (!icon.isNull())
        m_mousePointer = 99;
    applyCursor();
}

bool XPButton::setMouseIconFile(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    QImageReader reader(fileName);
    // A file of another type is not read at all and ends in the same refusal as a damaged one; the
    // present cursor stays.
    const QImage image = (suffix == QLatin1String("ico") || suffix == QLatin1String("cur")) ? reader.read() : QImage();
    if (image.isNull()) {
        designMessage(QStringLiteral("Invalid picture"), QStringLiteral("Select .ico Or .cur Files Only"));
        return false;
    }
    setMouseIcon(QPixmap::fromImage(image));
    return true;
}

void XPButton::applyCursor()
{
    // The hot spot is the middle of the picture, Qt's default for a cursor made from a pixmap.
    if (m_mousePointer == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(m_mouseIcon));
    else if (m_mousePointer == 0 || m_mousePointer == 99)
        unsetCursor();
    else
        setCursor(cursorShape(m_mousePointer));
}

// ---- colours ----------------------------------------------------------------

void XPButton::setForeColor(quint32 color)
{
    if (color == m_look.foreColor)
        return;
    m_look.foreColor = color;
    // The plain colour is already stored, so the hover colour set here equals it and gets no lock.
    // In the other order setHoverColor() would take it for the user's choice and fix it.
    if (!(m_hoverLocks & HoverForeLocked))
        setHoverForeColor(color);
    refreshColors();
    redraw();
}

void XPButton::setBackColor(quint32 color)
{
    m_look.backColor = color;
    // While a gradient is on, the hover fill goes with the gradient colour and not with the new
    // back colour.
    if (!(m_hoverLocks & HoverBackLocked))
        setHoverBackColor(m_look.gradientMode ? m_look.gradientColor : color);
    refreshColors();
    redraw();
}

void XPButton::setGradientColor(quint32 color)
{
    m_look.gradientColor = color;
    // Written directly: setHoverBackColor() would lock a gradient colour that differs from the
    // back colour, and the hover fill would stop following.
    if (m_look.gradientMode > 0 && !(m_hoverLocks & HoverBackLocked))
        m_look.hoverBackColor = color;
    refreshColors();
    if (m_look.gradientMode > 0)
        redraw();
}

void XPButton::setGotFocusBorderColor(quint32 color)
{
    m_look.gotFocusBorderColor = color;
    refreshColors();
    redraw();
}

void XPButton::setHoverBorderColor(quint32 color)
{
    m_look.hoverBorderColor = color;
    refreshColors();
    redraw();
}

void XPButton::setGradientMode(int mode)
{
    if (mode < 0 || mode > 4)
        return;
    m_look.gradientMode = mode;
    // Written directly for the same reason as in setGradientColor(). Mode 0 is no gradient, so the
    // hover fill returns to the back colour.
    if (!(m_hoverLocks & HoverBackLocked))
        m_look.hoverBackColor = mode > 0 ? m_look.gradientColor : m_look.backColor;
    refreshColors();
    redraw();
}

void XPButton::setResetDefaultColors(bool reset)
{
    if (!reset || !m_designMode)
        return;
    // Holds the drawing so that the setters below end in one redraw.
    DelayDrawing(true);
    setBackColor(Colors::ButtonFace);
    setForeColor(Colors::ButtonText);
    setGradientColor(Colors::ButtonFace);
    setGradientMode(0);
    // Dropping both locks sets the hover colours from the plain ones restored above, so it has to
    // come after them.
    setHoverColorLocks(0);
    refreshColors();
    // This also ends a delay the caller had begun.
    DelayDrawing(false);
}

void XPButton::setHoverColorLocks(int locks)
{
    if (locks < 0 || locks > 3)
        return;
    // A cleared bit makes its hover colour follow again at once, a set bit keeps the present one:
    // 2 frees the back colour and fixes the text colour.
    m_hoverLocks = locks;
    if (!(locks & HoverBackLocked))
        m_look.hoverBackColor = m_look.gradientMode ? m_look.gradientColor : m_look.backColor;
    if (!(locks & HoverForeLocked))
        m_look.hoverForeColor = m_look.foreColor;
    refreshColors();
    redraw();
}

void XPButton::setHoverForeColor(quint32 color)
{
    setHoverColor(m_look.hoverForeColor, m_look.foreColor, HoverForeLocked, color);
}

void XPButton::setHoverBackColor(quint32 color)
{
    setHoverColor(m_look.hoverBackColor, m_look.backColor, HoverBackLocked, color);
}

// A hover colour that differs from its plain colour is fixed by the user.
void XPButton::setHoverColor(quint32& hover, quint32 plain, int lock, quint32 color)
{
    if (color == hover)
        return;
    hover = color;
    // The bit is added here but not removed: setting the hover colour back to the plain one leaves
    // it locked until setHoverColorLocks() clears it.
    if (color != plain)
        m_hoverLocks |= lock;
    refreshColors();
    redraw();
}

void XPButton::refreshColors()
{
    m_painter.refreshColors(m_look);
}

void XPButton::refreshFont()
{
    QFont f = font();
    // Points become pixels at the widget's own resolution: 9 points at 96 dpi give 9 * 96 / 72 =
    // 12. A font set in pixels has a point size of -1 and stays as it is.
    if (f.pointSizeF() > 0)
        f.setPixelSize(int(std::lrint(f.pointSizeF() * logicalDpiY() / 72.0)));
    m_painter.setCaptionFont(f);
}

// ---- drawing ----------------------------------------------------------------

void XPButton::Refresh()
{
    m_delayed = false;
    redraw();
}

void XPButton::DelayDrawing(bool delay)
{
    m_delayed = delay;
    if (!delay)
        redraw();
}

void XPButton::relayout(bool newCopy)
{
    m_layoutStale = true;
    // A wish for a new picture copy lasts until render() has laid out, so a later relayout(false)
    // does not lose it.
    m_newCopy = m_newCopy || newCopy;
}

void XPButton::reshape()
{
    // The outline waits too; render() applies it when the delay ends.
    if (m_delayed) {
        m_shapeStale = true;
        return;
    }
    applyButtonShape();
    redraw();
}

void XPButton::applyButtonShape()
{
    // Resizing and masking can lead back here through events; the inner call must not start over.
    if (m_inReshape)
        return;
    m_inReshape = true;
    const int wanted = XPButtonGeometry::widenedWidth(m_look.shape, width(), height());
    if (wanted != width()) {
        const bool was = m_delayed;
        // resize() can call resizeEvent() at once; with the delay on, that marks things stale and
        // neither shapes nor draws in the middle of this method.
        m_delayed = true;
        resize(wanted, height());
        m_delayed = was;
    }
    // Qt holds back the resize event of a hidden widget, so the buffer may still have the old size
    // here.
    if (m_painter.bufferSize() != size())
        m_painter.resizeBuffer(size());
    if (const QScreen* s = screen())
        m_painter.setScreenSize(s->geometry().size());
    setMask(m_painter.applyShape(m_look));
    // Cleared after the resize, whose event sets it again.
    m_shapeStale = false;
    m_layoutStale = true;
    m_inReshape = false;
}

void XPButton::render()
{
    // A buffer of another size makes the outline stale, and applyButtonShape() in turn makes the
    // layout stale, so the checks must stay in this order.
    if (m_painter.bufferSize() != size()) {
        m_painter.resizeBuffer(size());
        m_shapeStale = true;
    }
    if (m_shapeStale)
        applyButtonShape();
    if (m_layoutStale) {
        m_painter.layout(m_look, m_newCopy);
        m_layoutStale = false;
        m_newCopy = false;
    }
    m_painter.paint(m_look, XPButtonState{m_defaultLook, m_pressed, m_hover, isEnabled()});
    // Last, because a resize on the way here sets the flag again.
    m_renderStale = false;
}

void XPButton::redraw()
{
    // Nothing needs marking here, as paintEvent() renders whenever it finds the delay on.
    if (m_delayed)
        return;
    if (!isVisible()) {
        m_renderStale = true;
        return;
    }
    render();
    update();
}

void XPButton::paintEvent(QPaintEvent*)
{
    // A paint event ends the delay, since the window needs a picture now; DelayDrawing(true) thus
    // holds no longer than to the next paint.
    if (m_delayed) {
        m_delayed = false;
        render();
    } else if (m_renderStale || m_painter.bufferSize() != size()) {
        render();
    }
    QPainter p(this);
    p.drawImage(0, 0, m_painter.screen());
}

void XPButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    m_painter.resizeBuffer(size());
    m_shapeStale = true;
    m_layoutStale = true;
    m_renderStale = true;
    // Off during the resize made by applyButtonShape(), which finishes the work itself.
    if (!m_delayed) {
        applyButtonShape();
        redraw();
    }
}

void XPButton::showEvent(QShowEvent* e)
{
    QAbstractButton::showEvent(e);
    if (m_designMode && m_default && m_look.showFocusRect)
        m_defaultLook = true;
    // Changes made while hidden were not drawn, so the first paint after showing renders anew.
    m_renderStale = true;
}

void XPButton::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
        redraw();
        break;
    case QEvent::FontChange:
        // The painter needs the new font before the caption is laid out with it.
        refreshFont();
        relayout(false);
        redraw();
        break;
    case QEvent::PaletteChange:
        if (XPButtonGeometry::isEllipse(m_look.shape))
            redraw();
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(e);
}

QSize XPButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The picture is not counted. A text of 40 by 13 gives the least size, 75 by 23; one of 100 by
    // 16 gives 116 by 26.
    const QSize text = fm.size(Qt::TextShowMnemonic, m_painter.displayText(m_look.caption));
    return QSize(std::max(75, text.width() + 16), std::max(23, text.height() + 10));
}

bool XPButton::hitButton(const QPoint& pos) const
{
    // An empty mask means no outline is set, and the whole rectangle counts; otherwise a press in
    // a cut-off corner misses the button.
    return rect().contains(pos) && (mask().isEmpty() || mask().contains(pos));
}

void XPButton::designMessage(const QString& text, const QString& title) const
{
    // Outside design mode a refusal is silent, so callers must turn the value down themselves.
    if (m_designMode)
        Ui::MsgBox(text, Ui::Icon::Information, Ui::Buttons::Ok, title);
}
