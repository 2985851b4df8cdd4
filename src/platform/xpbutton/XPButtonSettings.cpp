// The button's settings in the hosting window's design data.
#include "XPButton.h"

#include "platform/Colors.h"

#include <QBuffer>
#include <QSettings>

namespace {

namespace Key {
const QString Caption = QStringLiteral("Caption");
const QString CapAlign = QStringLiteral("CapAlign");
const QString CapStyle = QStringLiteral("CapStyle");
const QString Shape = QStringLiteral("Shape");
const QString Image = QStringLiteral("Image");
const QString ImgAlign = QStringLiteral("ImgAlign");
const QString Enabled = QStringLiteral("Enabled");
const QString Focus = QStringLiteral("Focus");
const QString ImgSize = QStringLiteral("ImgSize");
const QString Pointer = QStringLiteral("mPointer");
const QString Icon = QStringLiteral("mIcon");
const QString Font = QStringLiteral("Font");
const QString Fore = QStringLiteral("cFore");
const QString Back = QStringLiteral("cBack");
const QString Gradient = QStringLiteral("cGradient");
const QString GotFocus = QStringLiteral("GotFocusBorderColor");
const QString HoverBorder = QStringLiteral("HoverBorderColor");
const QString Mode = QStringLiteral("Gradient");
const QString Locks = QStringLiteral("LockHover");
const QString HoverFore = QStringLiteral("cFHover");
const QString HoverBack = QStringLiteral("cBhover");

// Holds copies of the keys above, so it has to come after them. writeProperties to QSettings
// removes these entries before it writes; a new key left out here would keep its stored value
// after the setting returned to its default.
const QStringList All = {Caption, CapAlign, CapStyle, Shape, Image, ImgAlign, Enabled, Focus, ImgSize, Pointer,
                         Icon, Font, Fore, Back, Gradient, GotFocus, HoverBorder, Mode, Locks, HoverFore,
                         HoverBack};
} // namespace Key

// Shared by reading and writing: a colour equal to its default is not written, so both sides must
// agree on the default for it to read back unchanged.
constexpr quint32 kGotFocusBorder = 0x00EF826B;
constexpr quint32 kHoverBorder = 0x000096E7;

// Design data keys are matched without regard to case.
QVariant lookup(const QVariantMap& design, const QString& key)
{
    // QVariantMap's own find is case-sensitive, hence the walk. If two keys differ only in case,
    // the first in map order wins.
    for (auto it = design.constBegin(); it != design.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    // An invalid variant marks a missing key. It fails the number conversions and isValid(), which
    // is how the callers fall back to their defaults.
    return QVariant();
}

// A number outside lo to hi gives the default and is not clamped: with range 0 to 2 and default 2,
// a stored 7 reads as 2.
int intOf(const QVariantMap& design, const QString& key, int def, int lo, int hi)
{
    bool ok = false;
    const int v = lookup(design, key).toInt(&ok);
    return ok && v >= lo && v <= hi ? v : def;
}

bool boolOf(const QVariantMap& design, const QString& key, bool def)
{
    const QVariant v = lookup(design, key);
    // Text converts too, as settings files may hand back strings: "false", "0" and the empty
    // string are false, other text is true.
    return v.isValid() ? v.toBool() : def;
}

// Colours may be stored signed (system colours have the high bit set).
quint32 colorOf(const QVariantMap& design, const QString& key, quint32 def)
{
    bool ok = false;
    // Read in 64 bits so that both spellings fit: -2147483633 and 2147483663 both come out as
    // 0x8000000F after the mask.
    const qlonglong v = lookup(design, key).toLongLong(&ok);
    return ok ? quint32(v & 0xFFFFFFFFLL) : def;
}

QImage imageOf(const QVariant& v)
{
    // A byte array is decoded as the contents of an image file, a string is taken as a file path.
    // Data that can't be loaded gives a null image, which the callers test for.
    switch (v.typeId()) {
    case QMetaType::QImage:
        return v.value<QImage>();
    case QMetaType::QPixmap:
        return v.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return QImage::fromData(v.toByteArray());
    case QMetaType::QString:
        return QImage(v.toString());
    default:
        return QImage();
    }
}

} // namespace

// Look settings missing from the design go back to their defaults instead of keeping their present
// values. m_delayed stays true until all settings are stored; layout, shape and redraw follow
// after that.
void XPButton::readProperties(const QVariantMap& design)
{
    m_delayed = true;
    const QString caption = lookup(design, Key::Caption).toString();
    m_look.captionAlign = intOf(design, Key::CapAlign, 2, 0, 2);
    m_look.captionStyle = intOf(design, Key::CapStyle, 0, 0, 2);
    m_look.shape = intOf(design, Key::Shape, 0, 0, 6);
    m_look.pictureAlign = intOf(design, Key::ImgAlign, 0, 0, 5);
    setEnabled(boolOf(design, Key::Enabled, true));
    m_look.showFocusRect = boolOf(design, Key::Focus, true);
    const int pixels = intOf(design, Key::ImgSize, 16, 16, 48);
    // Stored in pixels, kept as a step: 32 gives (32 - 16) / 8 = 2. A size between steps, such as
    // 20, falls back to step 0, which is 16 pixels.
    m_look.pictureSize = (pixels - 16) % 8 == 0 ? (pixels - 16) / 8 : 0;
    setMousePointer(intOf(design, Key::Pointer, 0, 0, 99));
    const QVariant icon = lookup(design, Key::Icon);
    if (icon.isValid()) {
        const QImage cursor = imageOf(icon);
        if (!cursor.isNull())
            setMouseIcon(QPixmap::fromImage(cursor));
    }
    const QVariant font = lookup(design, Key::Font);
    if (font.typeId() == QMetaType::QFont) {
        setFont(font.value<QFont>());
    } else if (font.isValid()) {
        // Text is the form writeProperties stores. If it can't be parsed, the button keeps the
        // font it has.
        QFont f;
        if (f.fromString(font.toString()))
            setFont(f);
    }
    m_look.foreColor = colorOf(design, Key::Fore, Colors::ButtonText);
    m_look.backColor = colorOf(design, Key::Back, ambientBackColor());
    m_look.gradientColor = colorOf(design, Key::Gradient, Colors::ButtonFace);
    m_look.gotFocusBorderColor = colorOf(design, Key::GotFocus, kGotFocusBorder);
    m_look.hoverBorderColor = colorOf(design, Key::HoverBorder, kHoverBorder);
    m_look.gradientMode = intOf(design, Key::Mode, 0, 0, 4);
    m_hoverLocks = intOf(design, Key::Locks, 0, 0, 3);
    m_look.hoverForeColor = colorOf(design, Key::HoverFore, Colors::ButtonText);
    // Defaults to the back colour just read, so this line must stay below the one for Key::Back.
    m_look.hoverBackColor = colorOf(design, Key::HoverBack, m_look.backColor);

    const QVariant image = lookup(design, Key::Image);
    // Both are emptied first, so at most one of them is set afterwards and an earlier picture
    // can't survive a design without one.
    m_bitmap = QImage();
    m_icon = QIcon();
    if (image.typeId() == QMetaType::QIcon)
        m_icon = image.value<QIcon>();
    else if (image.isValid())
        m_bitmap = imageOf(image);
    // The painter makes a bitmap's top-left colour transparent, whereas an icon carries its own
    // transparency. An image with an alpha channel therefore becomes an icon, and is also saved as
    // one.
    if (m_bitmap.hasAlphaChannel()) {
        m_icon = QIcon(QPixmap::fromImage(m_bitmap));
        m_bitmap = QImage();
    }
    if (!m_icon.isNull())
        m_painter.setPicture(m_icon);
    else
        m_painter.setPicture(m_bitmap); // a null image clears it
    refreshColors();
    setCaption(caption);
    m_delayed = false;
    m_shapeStale = true;
    relayout(true);
    applyButtonShape();
    redraw();
}

// Values at their default are left out, so each default given here must match the one in
// readProperties. The font and back colour are written regardless.
QVariantMap XPButton::writeProperties() const
{
    QVariantMap design;
    auto put = [&design](const QString& key, const QVariant& value, const QVariant& writeDefault) {
        if (value != writeDefault)
            design.insert(key, value);
    };
    put(Key::Caption, m_look.caption, QString());
    put(Key::CapAlign, m_look.captionAlign, 2);
    put(Key::CapStyle, m_look.captionStyle, 0);
    put(Key::Shape, m_look.shape, 0);
    if (!m_icon.isNull())
        design.insert(Key::Image, m_icon);
    else if (!m_bitmap.isNull())
        design.insert(Key::Image, m_bitmap);
    put(Key::ImgAlign, m_look.pictureAlign, 0);
    // Asks for the button's own disabled flag. isEnabled() would also be false under a disabled
    // parent, and that passing state would then be saved.
    put(Key::Enabled, !testAttribute(Qt::WA_ForceDisabled), true);
    put(Key::Focus, m_look.showFocusRect, true);
    put(Key::ImgSize, 16 + 8 * m_look.pictureSize, 16);
    put(Key::Pointer, m_mousePointer, 0);
    if (!m_mouseIcon.isNull())
        design.insert(Key::Icon, m_mouseIcon.toImage());
    design.insert(Key::Font, font().toString());
    put(Key::Fore, m_look.foreColor, Colors::ButtonText);
    // Written even when unchanged, because its default on reading comes from the hosting window
    // and may differ there.
    design.insert(Key::Back, m_look.backColor);
    put(Key::Gradient, m_look.gradientColor, Colors::ButtonFace);
    put(Key::GotFocus, m_look.gotFocusBorderColor, kGotFocusBorder);
    put(Key::HoverBorder, m_look.hoverBorderColor, kHoverBorder);
    put(Key::Mode, m_look.gradientMode, 0);
    put(Key::Locks, m_hoverLocks, 0);
    put(Key::HoverFore, m_look.hoverForeColor, Colors::ButtonText);
    // Left out when it equals the back colour; reading then takes it from Key::Back, which is
    // present in every written design.
    put(Key::HoverBack, m_look.hoverBackColor, m_look.backColor);
    return design;
}

void XPButton::readProperties(QSettings& settings)
{
    QVariantMap design;
    // Takes the keys of the current group without its subgroups, so the caller opens the button's
    // group first.
    for (const QString& key : settings.childKeys())
        design.insert(key, settings.value(key));
    readProperties(design);
}

void XPButton::writeProperties(QSettings& settings) const
{
    // A value back at its default leaves no stale entry behind.
    for (const QString& key : settings.childKeys()) {
        // Ignores case as lookup does; otherwise an old entry spelled differently could be found
        // in place of the new one. Keys that aren't the button's own stay.
        if (Key::All.contains(key, Qt::CaseInsensitive))
            settings.remove(key);
    }
    const QVariantMap design = writeProperties();
    for (auto it = design.constBegin(); it != design.constEnd(); ++it)
        settings.setValue(it.key(), it.value());
}

quint32 XPButton::ambientBackColor() const
{
    // The hosting window's own colour when it names one, else the button face.
    if (const QWidget* host = parentWidget()) {
        // A host without this property returns an invalid variant, which leaves ok false and leads
        // to the button face.
        bool ok = false;
        const qlonglong v = host->property("BackColor").toLongLong(&ok);
        if (ok)
            return quint32(v & 0xFFFFFFFFLL);
    }
    return Colors::ButtonFace;
}
