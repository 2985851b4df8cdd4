#pragma once
// The drawing vocabulary of page layouts: a text in a TextStyle, a rule and a
// box, over the twips primitive PrintText. Positions and sizes are twips
// (1440 to the inch) from the page's top-left corner; font sizes are points;
// colours are stored 0x00BBGGRR values (Colors.h), 0 meaning "as the page
// has it". A layout keeps its styles as values and draws with them:
//
//   const TextStyle kTitle{.font = QStringLiteral("Arial"), .size = 14, .bold = true};
//   const TextStyle kLabel{.font = QStringLiteral("Arial"), .size = 9};
//   double y = drawText(page, 0, 720, QStringLiteral("WEIGHT SLIP"), kTitle.centredIn(), 11000);
//   drawRule(page, 500, y + 60, 11000, y + 60);
//   drawText(page, 500, y + 120, QStringLiteral("Gross"), kLabel);
//   drawText(page, 7000, y + 120, gross, kLabel.rightIn(), 3000);
//   drawBox(page, QRectF(500, 400, 10500, 3000));
//
// The print colour override (PrintForeColor) wins over a text's colour, as it
// does for every text. The page keeps the text's font afterwards, as PrintText
// leaves it; a rule and a box put the page's colour and line width back.
#include "PrintPrimitives.h"

#include <QRectF>
#include <QString>
#include <QtGlobal>

class DrawTarget;

namespace report_output {

struct TextStyle {
    QString font{};   // empty: the page's current font
    double size = 0;  // points, drawn in whole points; 0: the page's current size
    bool bold = false, italic = false, underline = false;
    quint32 color = 0; // 0: the page's colour
    // Left starts the text 100 twips right of x; Centre and Right place it in
    // the width given with the text.
    TextAlign align = TextAlign::Left;

    TextStyle centredIn() const { return aligned(TextAlign::Centre); }
    TextStyle rightIn() const { return aligned(TextAlign::Right); }
    TextStyle aligned(TextAlign a) const
    {
        TextStyle s = *this;
        s.align = a;
        return s;
    }
};

struct LineStyle {
    int width = 1;     // the page's draw width: 1 is the thinnest line, each step about 15 twips
    quint32 color = 0; // 0: the page's colour
};

// One text with its top at y (width: the box of a centred or right-aligned
// text). Returns the top of the next line under it.
double drawText(DrawTarget& page, double x, double y, const QString& text, const TextStyle& style = {},
                double width = 0);
// A text kept inside its box: x and width as drawText takes them (a left text
// starts 100 twips right of the box's left edge), and every text ends by the
// box's right edge; its top at the box's top. A text wider than the box wraps
// at its blanks onto the lines the box's height holds (one line when the box
// has no height), and is drawn in smaller type, whole points down to minSize,
// when it does not fit so or when its line is higher than the box. At minSize
// a word longer than a line is broken, and a text that still does not fit
// ends in "..." on the box's last line. Returns the bottom of the last line.
double drawTextIn(DrawTarget& page, const QRectF& box, const QString& text, const TextStyle& style = {},
                  double minSize = 6);
// The width a text takes when drawn in the style, and the height of its line.
double textWidthIn(DrawTarget& page, const QString& text, const TextStyle& style = {});
double textHeightIn(DrawTarget& page, const TextStyle& style = {});
// The lines a text takes when wrapped into a box of the width, in the style.
int textLinesIn(DrawTarget& page, double width, const QString& text, const TextStyle& style = {});
// A straight line from (x1, y1) to (x2, y2).
void drawRule(DrawTarget& page, double x1, double y1, double x2, double y2, const LineStyle& style = {});
// The outline of a rectangle, or the rectangle filled in the line's colour.
void drawBox(DrawTarget& page, const QRectF& rect, const LineStyle& style = {}, bool filled = false);

} // namespace report_output
