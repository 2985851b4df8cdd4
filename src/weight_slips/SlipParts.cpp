/*
 * Draws the blocks the slips share through a page pen, and stacks whole copies down a page.
 * slipHeading and titleBox move the pen's y on as they draw; labelValue and weightRow leave it, so
 * their callers step to the next line themselves. stackCopy first draws a copy on a recording
 * target to learn its height, and then on the page, turning to the next one when the rest is too
 * short.
 */
#include "SlipParts.h"

#include "core/routines/Numbers.h"
#include "platform/print/DrawTarget.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/print/PageSink.h"

#include <algorithm>

using namespace report_output;

namespace slips {

QString kilograms(const Decimal& kg)
{
    return FormatWhole(kg);
}

QString tonsOf(const Decimal& kg)
{
    return FormatQty(kg / Decimal(1000));
}

void slipHeading(PagePen& pen, const SlipHeadingTexts& t, bool companyLines, const HeadingStyle& style)
{
    if (!t.remark.isEmpty())
        pen.centred(pen.y - 50, t.remark, TextStyle{.font = pen.font, .size = 10, .bold = true});
    // The steps down are taken whether or not the remark and the name are there, so a missing one
    // does not shift the lines below.
    pen.y += 230;
    if (companyLines && !t.name.isEmpty())
        pen.centred(pen.y, t.name, pen.boldUnderlined(style.nameSizePlus));
    pen.y += 400;
    if (!companyLines)
        return void(pen.y += 300);
    const QString address = t.add1 + style.addressJoin + t.add2;
    if (!address.trimmed().isEmpty())
        pen.centred(pen.y, address, pen.plain());
    if (style.gstLine && !t.gstNo.isEmpty()) {
        pen.y += 230;
        pen.centred(pen.y, QStringLiteral("GST No : ") + t.gstNo, pen.bold());
    }
    if (!t.phoneLine.isEmpty()) {
        pen.y += 230;
        pen.centred(pen.y, t.phoneLine, pen.plain());
    }
    pen.y += 300;
}

void titleBox(PagePen& pen, const QString& title, double dx1, double dx2)
{
    constexpr double kMargin = 100, kTop = 50, kBottom = 50;
    const TextStyle style = pen.boldUnderlined();
    const QSizeF size = pen.measure(title, style);
    // Half of what the title lacks goes to each side: a title 2300 wide in a box from 4050 to 6150
    // needs 2500, so grow is 200 and the box runs from 3850 to 6350.
    const double grow = std::max(0.0, size.width() + 2 * kMargin - (dx2 - dx1)) / 2;
    dx1 -= grow;
    dx2 += grow;
    const double top = pen.y;
    const double bottom = std::max(top + 350, top + kTop + size.height() + kBottom);
    pen.line(dx1, top, dx2, top);
    pen.line(dx1, top - 25, dx1, bottom);
    pen.line(dx2, top, dx2, bottom);
    pen.centredIn(pen.L + dx1, dx2 - dx1, top + kTop, title, style);
    pen.y = bottom;
    pen.line(dx1, pen.y, dx2, pen.y);
}

void labelValue(PagePen& pen, double labelDx, const QString& label, double valueDx, const QString& value)
{
    pen.at(labelDx, pen.y, label, pen.plain());
    pen.at(valueDx, pen.y, value, pen.bold());
}

void weightRow(PagePen& pen, const WeightLine& w)
{
    if (!w.label.isEmpty()) {
        pen.at(100, pen.y, w.label, pen.plain());
        pen.at(1600, pen.y, QStringLiteral(": "), pen.bold(2));
    }
    if (!w.figure.isEmpty())
        pen.rightTo(2900, pen.y, w.figure, pen.bold(3));
    pen.at(3000, pen.y, w.unit, pen.bold(3));
    if (!w.withDateTime)
        return;
    pen.at(5000, pen.y, QStringLiteral("DATE"), pen.plain());
    pen.at(5700, pen.y, QStringLiteral(":  ") + w.date, pen.bold());
    pen.at(7200, pen.y, QStringLiteral("TIME"), pen.plain());
    pen.at(7900, pen.y, QStringLiteral(":  ") + w.time, pen.bold());
}

namespace {

// How far below its start a copy reaches: its lowest line or text.
double copyExtent(const PagePen& like, const std::function<void(PagePen&)>& drawCopy)
{
    // The trial pen has the real pen's edges and font but starts at y 0, so drawCopy must place
    // everything from pen.y for the extent to hold.
    RecordingTarget scratch;
    PagePen pen(scratch, PenSetup{});
    pen.L = like.L;
    pen.W = like.W;
    pen.font = like.font;
    pen.S = like.S;
    pen.y = 0;
    drawCopy(pen);
    double bottom = 0;
    for (const auto& t : scratch.texts()) {
        scratch.setFontName(t.fontName);
        scratch.setFontSize(t.fontSize);
        bottom = std::max(bottom, t.y + scratch.textHeight(t.text));
    }
    for (const auto& l : scratch.lines())
        bottom = std::max({bottom, l.y1, l.y2});
    return bottom;
}

} // namespace

bool stackCopy(PagePen& pen, double top, const std::function<void(PagePen&)>& drawCopy)
{
    const double pageHeight = pen.job() ? pen.job()->sink.pageSize().height() : 0;
    // With 9000 used and a copy 8000 high, a page of 16000 is turned first; a copy that starts at
    // the top is drawn there however tall it is.
    if (pageHeight > 0 && pen.y > top && pen.y + copyExtent(pen, drawCopy) > pageHeight && !pen.nextPage(top))
        return false;
    drawCopy(pen);
    if (pen.job())
        pen.job()->drawn = true;
    return true;
}

} // namespace slips
