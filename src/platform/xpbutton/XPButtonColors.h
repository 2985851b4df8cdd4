#pragma once
// Colour arithmetic of the push button: shifted colours, stepped gradients and
// the colours of the three rings that show the button's state.
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace XPButtonColors {

// The button's outer border, in every state.
constexpr quint32 OuterBorder = 0x00733C00;
constexpr quint32 Grey = 0x00808080;
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 Black = 0x00000000;

// Each channel shifted by delta (blue by blue x delta / 192 with the
// proportional-blue flag), clamped, optionally inverted; with avoidExtremes a
// result of pure black or white is computed again with the delta negated (64
// for a delta of 0). System colours are translated first.
quint32 offsetColor(quint32 color, int delta, bool proportionalBlue, bool avoidExtremes = false,
                    bool invert = false);

// count colours stepped evenly from `from` (first) to `to` (last).
std::vector<quint32> makeGradientColors(int count, quint32 from, quint32 to);

// Drawing state of the button.
enum StateIndex { Normal = 0, DefaultLook = 1, Pressed = 2, Hover = 3 };

// Ring edges in drawing order.
enum RingEdge {
    InnerLeft, InnerTop, InnerRight, InnerBottom,
    SecondLeft, SecondTop, SecondRight, SecondBottom,
    OuterLeft, OuterTop, OuterRight, OuterBottom,
    RingEdgeCount
};
// A colour per ring edge; an empty entry is not drawn.
using RingColors = std::array<std::optional<quint32>, RingEdgeCount>;

// The ring colours for a state; lightFace is the light face colour F.
RingColors ringColors(int state, bool enabled, quint32 lightFace, quint32 gotFocusBorder,
                      quint32 hoverBorder);

} // namespace XPButtonColors
