#include "DirectionMarks.h"

#include <QChar>

#include <algorithm>

bool IsDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
}

QString WithoutDirectionControls(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), IsDirectionControl))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!IsDirectionControl(c))
            out += c;
    return out;
}

bool IsInvisibleMark(char32_t c)
{
    if (c < 0x10000 && IsDirectionControl(QChar(char16_t(c))))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:  // zero-width spaces and joiners, byte-order mark, soft hyphen, tags
    case QChar::Other_Control: // tab, line breaks, NUL and the other control characters
        return true;
    default: break;
    }
    // Characters that take a place but draw nothing: the combining grapheme
    // joiner, the variation selectors and the fillers of the Hangul block.
    return c == 0x034F || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || c == 0x115F || c == 0x1160
           || c == 0x3164 || c == 0xFFA0;
}

QString WithoutInvisibleMarks(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    if (std::none_of(points.cbegin(), points.cend(), [](uint c) { return IsInvisibleMark(char32_t(c)); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (const uint c : points)
        if (!IsInvisibleMark(char32_t(c)))
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    return out;
}
