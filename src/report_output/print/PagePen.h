#pragma once
// The pen the slip and bill layouts draw with: the job it draws on, the page,
// the left edge L, the width W, the running y and the font. Positions are
// twips; an x given as dx is measured from L, and a left-aligned text starts
// 100 twips right of its x, as PrintText places it.
#include "print/PageDraw.h"

#include <QSizeF>
#include <QString>

class DrawTarget;

namespace report_output {

class PageSink;

// Twips from centimetres (1440 / 2.54 twips to the centimetre).
double cmToTwips(double cm);

// One print job of a run, or one preview: the documents drawn on it share it.
struct PageJob {
    explicit PageJob(PageSink& s) : sink(s) {}
    PageSink& sink;
    int slipIndex = 0;  // the document's place in the job, 0 for the first
    double y = 0;       // where the next document of the job goes, for layouts that put several on a page
    bool drawn = false; // something was drawn on the job
    QString error;      // why a layout could not complete its document
};

// Where a pen starts: the left edge, the width and the top (twips), and the
// font and its size (whole points).
struct PenSetup {
    double left = 0, width = 0, top = 0;
    QString font = QStringLiteral("Arial");
    double size = 9;
};

class PagePen {
public:
    PagePen(PageJob& job, const PenSetup& setup);
    // A pen over a bare page (measuring): the same geometry and font.
    PagePen(DrawTarget& page, const PenSetup& setup);

    // The page being drawn: the job's current page (a pen over a job follows
    // the job's page turns, whoever asks for them).
    DrawTarget& page() const;
    PageJob* job() const { return m_job; }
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
    PageJob* m_job = nullptr;
    DrawTarget* m_page;
};

} // namespace report_output
