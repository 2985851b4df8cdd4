/*
 * Computes the colours the button is painted with, from a few base colours and fixed offsets.
 * offsetColor shifts one colour, and ringColors calls it for each inner ring edge of the drawing
 * state. makeGradientColors works on its own and steps between two colours. Nothing is stored, so
 * equal arguments give equal results as long as the system colours stay the same.
 */
#include "XPButtonColors.h"

#include "platform/Colors.h"

#include <algorithm>

namespace XPButtonColors {

quint32 offsetColor(quint32 color, int delta, bool proportionalBlue, bool avoidExtremes, bool invert)
{
    const quint32 c = Colors::translateSysColor(color);
    const int r0 = Colors::redOf(c), g0 = Colors::greenOf(c), b0 = Colors::blueOf(c);
    int r = r0 + delta;
    int g = g0 + delta;
    // Blue moves in proportion to itself: with blue 96 and delta 48 it gains 96 * 48 / 192 = 24
    // and becomes 120, while a blue of 0 stays 0.
    int b = proportionalBlue ? b0 + (b0 * delta) / 192 : b0 + delta;
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    if (invert) {
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
    }
    const quint32 result = Colors::rgbToOle(r, g, b);
    // White with delta 10 clamps back to white, so the second try uses -10 and gives 245 in each
    // channel. That call passes false for avoidExtremes, which limits the recursion to one step.
    if (avoidExtremes && (result == Black || result == White))
        return offsetColor(color, delta == 0 ? 64 : -delta, proportionalBlue, false, invert);
    return result;
}

std::vector<quint32> makeGradientColors(int count, quint32 from, quint32 to)
{
    std::vector<quint32> out;
    if (count <= 0)
        return out;
    const quint32 f = Colors::translateSysColor(from);
    const quint32 t = Colors::translateSysColor(to);
    out.reserve(size_t(count));
    out.push_back(f);
    const int steps = count - 1;
    // Exact fractions, cut to whole numbers: the last entry is the to colour.
    auto channel = [steps](int a, int b, int i) {
        // From 0 to 10 with count 4, steps is 3 and the entries are 0, 3, 6 and 10. With count 1
        // the loop does not run, so there is no division by zero.
        return std::clamp((a * steps + (b - a) * i) / steps, 0, 255);
    };
    for (int i = 1; i < count; ++i) {
        out.push_back(Colors::rgbToOle(channel(Colors::redOf(f), Colors::redOf(t), i),
                                       channel(Colors::greenOf(f), Colors::greenOf(t), i),
                                       channel(Colors::blueOf(f), Colors::blueOf(t), i)));
    }
    return out;
}

RingColors ringColors(int state, bool enabled, quint32 lightFace, quint32 gotFocusBorder,
                      quint32 hoverBorder)
{
    RingColors rc;
    // A disabled button gets the outer ring only; the eight inner entries stay empty and drawRings
    // skips them.
    if (!enabled) {
        const quint32 border = offsetColor(lightFace, -84, true);
        for (int e = OuterLeft; e <= OuterBottom; ++e)
            rc[size_t(e)] = border;
        return rc;
    }
    auto F = [lightFace](int d) { return offsetColor(lightFace, d, true); };
    auto G = [gotFocusBorder](int d) { return offsetColor(gotFocusBorder, d, true); };
    auto Hv = [hoverBorder](int d) { return offsetColor(hoverBorder, d, false); };
    std::array<quint32, 8> inner;
    switch (state) {
    case DefaultLook:
        inner = {G(80), G(80), G(80), G(48), G(48), G(90), G(48), G(0)};
        break;
    case Pressed:
        inner = {F(-22), F(-24), F(0), F(10), F(-32), F(-32), F(5), F(16)};
        break;
    case Hover:
        inner = {Hv(80), Hv(80), offsetColor(hoverBorder, 80, true), Hv(48),
                 Hv(48), Hv(90), Hv(48), Hv(0)};
        break;
    default:
        inner = {F(-10), F(10), F(-24), F(-32), F(-5), F(16), F(-36), F(-48)};
        break;
    }
    // The lists above follow the order of RingEdge from InnerLeft to SecondBottom, so the index is
    // the edge. Reordering the enum would mix up the colours.
    for (size_t i = 0; i < inner.size(); ++i)
        rc[i] = inner[i];
    for (int e = OuterLeft; e <= OuterBottom; ++e)
        rc[size_t(e)] = OuterBorder;
    return rc;
}

} // namespace XPButtonColors
