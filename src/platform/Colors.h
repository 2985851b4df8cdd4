#pragma once
// Colours as the stored designs and layouts carry them: 32-bit values in the
// form 0x00BBGGRR; a value with the high bit set names a system colour by the
// index in its low byte. Every conversion to a QColor goes through here.
#include <QColor>
#include <QtGlobal>

namespace Colors {

// System colours by index, with the high bit set as stored.
enum SystemColor : quint32 {
    ScrollBar = 0x80000000,
    Desktop = 0x80000001,
    ActiveTitleBar = 0x80000002,
    InactiveTitleBar = 0x80000003,
    MenuBar = 0x80000004,
    WindowBackground = 0x80000005,
    WindowFrame = 0x80000006,
    MenuText = 0x80000007,
    WindowText = 0x80000008,
    TitleBarText = 0x80000009,
    ActiveBorder = 0x8000000A,
    InactiveBorder = 0x8000000B,
    ApplicationWorkspace = 0x8000000C,
    Highlight = 0x8000000D,
    HighlightText = 0x8000000E,
    ButtonFace = 0x8000000F,
    ButtonShadow = 0x80000010,
    GrayText = 0x80000011,
    ButtonText = 0x80000012,
    InactiveCaptionText = 0x80000013,
    ButtonHighlight = 0x80000014,
    ButtonDarkShadow = 0x80000015,
    ButtonLight = 0x80000016,
    InfoText = 0x80000017,
    InfoBackground = 0x80000018,
};

inline bool isSystemColor(quint32 c) { return (c & 0x80000000u) != 0; }

// A system colour turned into the 0x00BBGGRR value of its index (black for an
// unknown index); any other value comes back with its top byte cleared.
quint32 translateSysColor(quint32 c);

// 0x00BBGGRR (or a system colour) to a QColor, and back.
QColor fromOleColor(quint32 c);
quint32 toOleColor(const QColor& c);

// The byte parts of a real (translated) colour.
inline int redOf(quint32 c) { return int(c & 0xFF); }
inline int greenOf(quint32 c) { return int((c >> 8) & 0xFF); }
inline int blueOf(quint32 c) { return int((c >> 16) & 0xFF); }
inline quint32 rgbToOle(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

} // namespace Colors
