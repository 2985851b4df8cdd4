#pragma once
// The blocks several slip layouts share, drawn with the page pen: the
// heading, the title box, the label/value row and the weight row, and the
// copies stacked down a page. Positions are twips, an x given as dx measured
// from the pen's left edge L.
//
//   bool mySlip(PageJob& job, const SlipRecord& r, const SlipOptions& o)
//   {
//       PagePen pen(job, o.penSetup());
//       slipHeading(pen, o.heading, o.printHeading);
//       titleBox(pen, QStringLiteral("WEIGHT SLIP"), 4050, 6150);
//       labelValue(pen, 100, QStringLiteral("Slip No "), 1600, QStringLiteral(":  ") + r.number);
//       pen.y += 300;
//       pen.rule(pen.y);
//       return true;
//   }
#include "SlipOptions.h"
#include "SlipRecord.h"
#include "report_output/print/PagePen.h"

#include <QString>
#include <functional>

namespace slips {

using report_output::PageJob;
using report_output::PagePen;

// A layout draws one document on the job; false when the output failed.
using SlipLayout = std::function<bool(PageJob& job, const SlipRecord& record, const SlipOptions& options)>;

// The heading: the remark line (always, 10 pt bold), then, when the company
// lines are printed, the company name, the address and the GST and phone
// lines when there are such; y ends 300 below the last line.
struct HeadingStyle {
    bool gstLine = true;
    double nameSizePlus = 7;
    QString addressJoin = QStringLiteral(" ");
};
void slipHeading(PagePen& pen, const SlipHeadingTexts& t, bool companyLines, const HeadingStyle& style = {});

// A title centred in a box from L + dx1 to L + dx2, the box widened about its
// middle (and made taller) when the title would not fit inside; y ends on its
// lower line.
void titleBox(PagePen& pen, const QString& title, double dx1, double dx2);

// A plain label and a bold value on the line at y.
void labelValue(PagePen& pen, double labelDx, const QString& label, double valueDx, const QString& value);

// A weight line at y: the label with ": " (none for an empty label), the
// figure bold three points larger ending at L + 2900 with its unit after it,
// and the date and time of the weighing when given.
struct WeightLine {
    QString label, figure, unit;
    bool withDateTime = false;
    QString date{}, time{};
};
void weightRow(PagePen& pen, const WeightLine& w);

// A weight in kilograms as the weight rows print it ("######0").
QString kilograms(const Decimal& kg);
// Tons of a kilogram figure ("######0.000").
QString tonsOf(const Decimal& kg);

// Draws a copy at the pen's y, or, when it would run off the page (and the
// pen is not at the top already), at the top of the next page. False when
// the next page could not be opened.
bool stackCopy(PagePen& pen, double top, const std::function<void(PagePen&)>& drawCopy);

} // namespace slips
