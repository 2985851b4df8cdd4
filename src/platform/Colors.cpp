#include "Colors.h"

#include <array>

namespace Colors {

namespace {

// The system colour table: a fixed light scheme, so that every workstation
// and every test draws the same pixels.
constexpr std::array<quint32, 31> kSystemColors = {
    0xC8C8C8, // 0 scroll bar
    0x000000, // 1 desktop
    0xD1B499, // 2 active title bar
    0xDBCDBF, // 3 inactive title bar
    0xF0F0F0, // 4 menu bar
    0xFFFFFF, // 5 window background
    0x646464, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0x000000, // 9 title bar text
    0xB4B4B4, // 10 active border
    0xFCF7F4, // 11 inactive border
    0xABABAB, // 12 application workspace
    0xFF9933, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xF0F0F0, // 15 button face
    0xA0A0A0, // 16 button shadow
    0x6D6D6D, // 17 grey text
    0x000000, // 18 button text
    0x544E43, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x696969, // 21 button dark shadow
    0xE3E3E3, // 22 button light
    0x000000, // 23 tooltip text
    0xE1FFFF, // 24 tooltip background
    0x000000, // 25 (unused)
    0xCC6600, // 26 hot tracking
    0xEAD1B9, // 27 active title gradient
    0xF2E4D7, // 28 inactive title gradient
    0xFF9933, // 29 menu highlight
    0xF0F0F0, // 30 menu bar background
};

} // namespace

quint32 translateSysColor(quint32 c)
{
    if (!isSystemColor(c))
        return c & 0x00FFFFFFu;
    const quint32 index = c & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : 0u;
}

QColor fromOleColor(quint32 c)
{
    const quint32 real = translateSysColor(c);
    return QColor(redOf(real), greenOf(real), blueOf(real));
}

quint32 toOleColor(const QColor& c)
{
    return rgbToOle(c.red(), c.green(), c.blue());
}

} // namespace Colors
