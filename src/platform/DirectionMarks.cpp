#include "DirectionMarks.h"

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
