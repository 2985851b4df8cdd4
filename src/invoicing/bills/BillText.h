#pragma once
// Texts of the bill and voucher pages kept inside their boxes: a text between
// two x positions, on one line or on the lines its height holds, wrapped or
// in smaller type (drawTextIn); a heading line centred on the page where it
// fits there; and rows down a band whose longer texts take the room the
// band has to spare. Positions are twips; an x given as dx is measured from
// the page position `left`.
#include "report_output/print/PageDraw.h"

#include <QList>
#include <QString>

class DrawTarget;

namespace invoices {

// The least room between a text and the rule or text after it.
constexpr double kGap = 30;
// Where a text ends that stands before a left-aligned text placed at dx
// (which starts 100 right of dx).
constexpr double before(double dx) { return dx + 100 - kGap; }

// A text of a row between two x positions measured from `left`; a row of a
// band is its cells side by side.
struct Cell {
    double dx1, dx2;
    QString text;
    report_output::TextStyle style;
};
using Row = QList<Cell>;

// A text kept between left + dx1 and left + dx2 (a left text starts 100 right
// of dx1; a right-aligned one ends at dx2), on one line or on the lines the
// height holds. Returns the bottom of its last line.
double textIn(DrawTarget& page, double left, double dx1, double dx2, double atY, const QString& text,
              const report_output::TextStyle& style, double height = 0);

// A line centred on the span from left to left + width where it stays
// between dx1 and dx2; otherwise kept (and centred) between them.
void centredWithin(DrawTarget& page, double left, double width, double dx1, double dx2, double atY,
                   const QString& text, const report_output::TextStyle& style);

// Rows down a band from top to bottom, at least `pitch` apart, or closer
// (down to a line of the plain style and a little) when some row needs the
// room. The room the band has beyond a line a row goes first to rows that
// do not fit on one line even in the least type, then to rows that take more
// lines in full type, in their order; a row given no more lines fits on one
// in smaller type. Empty texts are not drawn.
void flowRows(DrawTarget& page, double left, double top, double bottom, double pitch, const QList<Row>& rows,
              const report_output::TextStyle& plain);

} // namespace invoices
