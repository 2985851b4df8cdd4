/*
 * Converts heading fonts between their stored form and a box's font, and works out the positions
 * of stacked boxes.
 */
#include "HeadingFonts.h"

namespace report_output {

QFont headingBoxFont(const QFont& boxFont, const HeadingFont& stored)
{
    QFont f = boxFont;
    if (!stored.font.trimmed().isEmpty())
        f.setFamily(stored.font);
    if (stored.size > 0)
        f.setPointSizeF(stored.size);
    f.setBold(stored.bold);
    f.setItalic(stored.italic);
    f.setUnderline(stored.underline);
    return f;
}

HeadingFont headingFontOf(const QFont& boxFont)
{
    HeadingFont h;
    h.font = boxFont.family();
    // A font sized in pixels reports -1 here, and headingBoxFont then keeps the box's own size.
    h.size = double(float(boxFont.pointSizeF()));
    h.bold = boxFont.bold();
    h.italic = boxFont.italic();
    h.underline = boxFont.underline();
    return h;
}

QList<int> stackedTops(int firstTop, const QList<int>& heights)
{
    QList<int> tops;
    int top = firstTop;
    // A first top of 10 with heights 20 and 30 gives 10 and 30; no heights give an empty list.
    for (int h : heights) {
        tops << top;
        top += h;
    }
    return tops;
}

} // namespace report_output
