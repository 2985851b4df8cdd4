/*
 * Fits texts into boxes on a page by measuring them before they are drawn. textIn turns a left
 * edge and two offsets into a rectangle, centredWithin picks between centring on the page and
 * centring in the space, and flowRows shares a band's height among its rows in three steps: set
 * the pitch, hand out extra lines, draw.
 */
#include "BillText.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace report_output;

namespace invoices {

double textIn(DrawTarget& page, double left, double dx1, double dx2, double atY, const QString& text,
              const TextStyle& style, double height)
{
    return drawTextIn(page, QRectF(left + dx1, atY, dx2 - dx1, height), text, style);
}

void centredWithin(DrawTarget& page, double left, double width, double dx1, double dx2, double atY,
                   const QString& text, const TextStyle& style)
{
    const double w = textWidthIn(page, text, style);
    if ((width - w) / 2 >= dx1 && (width + w) / 2 <= dx2)
        drawText(page, left, atY, text, style.centredIn(), width);
    else
        textIn(page, left, dx1, dx2, atY, text, style.centredIn());
}

void flowRows(DrawTarget& page, double left, double top, double bottom, double pitch, const QList<Row>& rows,
              const TextStyle& plain)
{
    if (rows.isEmpty())
        return;
    const double lineHeight = textHeightIn(page, plain);
    const auto lines = [&](const Row& row, double size) {
        int most = 1;
        for (const Cell& c : row) {
            if (c.text.isEmpty())
                continue;
            TextStyle s = c.style;
            s.size = size > 0 ? size : s.size;
            most = std::max(most, textLinesIn(page, c.dx2 - c.dx1, c.text, s));
        }
        return most;
    };
    const double n = double(rows.size());
    // Rows in a type higher than the pitch stand a line apart where the band
    // has the room.
    pitch = std::max(pitch, std::min(lineHeight + 23, (bottom - top) / n));
    // Rows that need more lines (or more rows than the band holds at the
    // pitch) bring the rows closer, down to a line apart.
    double wanted = 0;
    for (const Row& row : rows)
        wanted += (lines(row, 0) - 1) * lineHeight;
    const double least = lineHeight + 23;
    // With a line height of 200, a pitch of 250, a band of 1000 and three rows of which one needs
    // three lines, wanted is 400 and 250 is free; 250 - 150 / 3 is 200, so the pitch stops at the
    // least, 223.
    if (wanted > bottom - top - n * pitch && pitch > least)
        pitch = std::max(least, pitch - (wanted - (bottom - top - n * pitch)) / n);
    std::vector<int> more(rows.size(), 0);
    double spare = bottom - top - n * pitch;
    for (const double size : {6.0, 0.0}) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The 331 then spare gives one extra line. The count can be negative when the band is
            // overfull, hence the test below.
            const int take = std::min(lines(rows[i], size) - 1 - more[i], int(std::floor(spare / lineHeight)));
            if (take > 0) {
                more[i] += take;
                spare -= take * lineHeight;
            }
        }
    }
    double at = top;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double height = i + 1 == rows.size() ? std::max(bottom - at, pitch - 23)
                                                   : pitch - 23 + more[i] * lineHeight;
        double end = at;
        for (const Cell& c : rows[i])
            if (!c.text.isEmpty())
                end = std::max(end, textIn(page, left, c.dx1, c.dx2, at, c.text, c.style, height));
        // A text that ran past its height pushes the next row down.
        at = std::max(at + pitch, end + 23);
    }
}

} // namespace invoices
