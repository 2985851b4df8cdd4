#pragma once
// How wide a grid's columns print. The screen widens its columns to the
// headings and texts in the screen's font; the page does not take those
// widths. Each shown column prints at the width it was designed with,
// widened only where a heading line or a text would not fit in it in the
// face it prints in, so no figure is cut. When the shown columns are then
// wider together than the page, the page is drawn at a scale that brings
// them across (ScaledPageSink), so no column is lost.
#include "platform/grid/GridSnapshot.h"
#include "report_output/print/PageSink.h"

#include <functional>
#include <memory>

namespace report_output {

// The width of a text, in the units of the columns, as it prints (bold or not).
using TextMeasure = std::function<double(const QString& text, bool bold)>;

// The grid with its shown columns at their print widths: the designed width,
// or the widest heading line or text plus the padding when that is wider.
// Hidden rows are not measured; each column measures its longest texts only.
GridSnapshot withPrintWidths(const GridSnapshot& grid, const TextMeasure& measure, double padding);

// The shown columns' widths together.
double shownWidth(const GridSnapshot& grid);

// The scale that brings a table this wide into the room across: 1 when it fits.
double scaleToFit(double tableWidth, double across);

// A page sink that draws on another at a scale below 1: a layout fills a
// page 1/scale times the real one, and everything it draws (positions,
// lines, fonts) shrinks by the scale on the real page. It neither finishes
// nor aborts the sink under it: that stays with the run that opened it.
class ScaledPageSink : public PageSink {
public:
    ScaledPageSink(PageSink& inner, double scale);
    ~ScaledPageSink() override;
    DrawTarget* page() override;
    QSizeF pageSize() const override;
    bool finish() override { return true; }
    void abort() override {}
    double scale() const { return m_scale; }

protected:
    bool openNextPage() override;

private:
    class Target;
    PageSink& m_inner;
    double m_scale;
    std::unique_ptr<Target> m_target;
};

} // namespace report_output
