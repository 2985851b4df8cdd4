#pragma once
// What every slip layout draws with: the job it draws on, the pen (page,
// left edge L, width W, running y, the slip's font), and the blocks several
// layouts share: the heading, the title box, the rule, the label/value row
// and the weight row. Positions are twips; an x given as dx is measured from
// L, and a left-aligned text starts 100 twips right of its x, as PrintText
// places it.
//
//   bool mySlip(SlipJob& job, const SlipRecord& r, const SlipOptions& o)
//   {
//       SlipPen pen(job, o);
//       slipHeading(pen, o.heading, o.printHeading);
//       titleBox(pen, QStringLiteral("WEIGHT SLIP"), 4050, 6150);
//       labelValue(pen, 100, QStringLiteral("Slip No "), 1600, QStringLiteral(":  ") + r.number);
//       pen.y += 300;
//       pen.rule(pen.y);
//       return true;
//   }
#include "SlipOptions.h"
#include "SlipRecord.h"
#include "print/PageDraw.h"

#include <QSizeF>
#include <QString>
#include <functional>

class DrawTarget;

namespace report_output {
class PageSink;
}

namespace slips {

// One print job of a run, or one preview: the slips drawn on it share it.
struct SlipJob {
    explicit SlipJob(report_output::PageSink& s) : sink(s) {}
    report_output::PageSink& sink;
    int slipIndex = 0;  // the slip's place in the job, 0 for the first
    double y = 0;       // where the next slip of the job goes, for layouts that put several on a page
    bool drawn = false; // something was drawn on the job
    QString error;      // why a layout could not complete its slip
};

// A layout draws one document on the job; false when the output failed.
using SlipLayout = std::function<bool(SlipJob& job, const SlipRecord& record, const SlipOptions& options)>;

class SlipPen {
public:
    SlipPen(SlipJob& job, const SlipOptions& o);
    // A pen over a bare page (measuring): the same geometry and font.
    SlipPen(DrawTarget& page, const SlipOptions& o);

    // The page being drawn: the job's current page (a pen over a job follows
    // the job's page turns, whoever asks for them).
    DrawTarget& page() const;
    SlipJob* job() const { return m_job; }
    double L = 0, W = 0, y = 0;
    QString font;
    double S = 9;

    report_output::TextStyle plain(double plus = 0) const;
    report_output::TextStyle bold(double plus = 0) const;
    report_output::TextStyle boldUnderlined(double plus = 0) const;

    // A text with x = L + dx.
    void at(double dx, double atY, const QString& text, const report_output::TextStyle& style) const;
    // A text that ends at L + dx.
    void rightTo(double dx, double atY, const QString& text, const report_output::TextStyle& style) const;
    // A text centred within W from L.
    void centred(double atY, const QString& text, const report_output::TextStyle& style) const;
    // A text centred in the span from x to x + width (page positions).
    void centredIn(double x, double width, double atY, const QString& text,
                   const report_output::TextStyle& style) const;
    // The size of a text drawn in the style (the page takes the style's font).
    QSizeF measure(const QString& text, const report_output::TextStyle& style) const;
    // A line of width 2 between two points measured from L; a rule runs from
    // L + 135 to L + W.
    void line(double dx1, double y1, double dx2, double y2) const;
    void rule(double atY) const { line(135, atY, W, atY); }
    // The outline of a box between two corners measured from L.
    void box(double dx1, double y1, double dx2, double y2) const;

    // Opens the next page of the job and moves the pen to its top.
    bool nextPage(double top);

private:
    SlipJob* m_job = nullptr;
    DrawTarget* m_page;
};

// The heading: the remark line (always, 10 pt bold), then, when the company
// lines are printed, the company name, the address and the GST and phone
// lines when there are such; y ends 300 below the last line.
struct HeadingStyle {
    bool gstLine = true;
    double nameSizePlus = 7;
    QString addressJoin = QStringLiteral(" ");
};
void slipHeading(SlipPen& pen, const SlipHeadingTexts& t, bool companyLines, const HeadingStyle& style = {});

// A title centred in a box from L + dx1 to L + dx2, the box widened about its
// middle (and made taller) when the title would not fit inside; y ends on its
// lower line.
void titleBox(SlipPen& pen, const QString& title, double dx1, double dx2);

// A plain label and a bold value on the line at y.
void labelValue(SlipPen& pen, double labelDx, const QString& label, double valueDx, const QString& value);

// A weight line at y: the label with ": " (none for an empty label), the
// figure bold three points larger ending at L + 2900 with its unit after it,
// and the date and time of the weighing when given.
struct WeightLine {
    QString label, figure, unit;
    bool withDateTime = false;
    QString date{}, time{};
};
void weightRow(SlipPen& pen, const WeightLine& w);

// A weight in kilograms as the weight rows print it ("######0").
QString kilograms(const Decimal& kg);
// Tons of a kilogram figure ("######0.000").
QString tonsOf(const Decimal& kg);

// Draws a copy at the pen's y, or, when it would run off the page (and the
// pen is not at the top already), at the top of the next page. False when
// the next page could not be opened.
bool stackCopy(SlipPen& pen, double top, const std::function<void(SlipPen&)>& drawCopy);

} // namespace slips
