#pragma once
// A Code 39 bar code drawn as filled bars (libzint's vector output), so it
// prints sharp at any resolution and needs no bar-code font.
#include <QString>

class DrawTarget;

namespace invoices {

// Draws the text as Code 39 with its start and stop marks, centred in the
// span from x to x + width, its bars from y to y + height, each narrow bar
// moduleTwips wide. False (and nothing drawn) when the text holds a character
// Code 39 cannot carry.
bool drawCode39(DrawTarget& page, double x, double width, double y, double height, const QString& text,
                double moduleTwips = 20);

} // namespace invoices
