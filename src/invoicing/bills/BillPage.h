#pragma once
// What the bill layouts draw with: the pen over the job (its page, the left
// edge L, the width W, the running y, the font and its size S), the page's
// top T, height H and right edge X from the options, and the text styles.
// Each layout is a small class over it: its parts on a paged document.
#include "BillText.h"
#include "InvoiceOptions.h"
#include "report_output/print/PageDraw.h"
#include "report_output/print/PagePen.h"

namespace invoices {

// The pen of a bill: the margins and font of its options.
report_output::PenSetup penOptions(const InvoiceOptions& o);

class BillPage {
protected:
    BillPage(report_output::PageJob& job, const InvoiceOptions& o);

    // The page's font, size and colour as a bill starts.
    void startPage() const;
    report_output::TextStyle plain(double size = 0) const
    {
        return report_output::TextStyle{.font = m_pen.font, .size = size > 0 ? size : S};
    }
    report_output::TextStyle bold(double size = 0) const
    {
        return report_output::TextStyle{.font = m_pen.font, .size = size > 0 ? size : S, .bold = true};
    }
    // The colour, unless everything is printed in black.
    report_output::TextStyle coloured(report_output::TextStyle s, quint32 colour) const
    {
        s.color = m_o.allBlack ? 0 : colour;
        return s;
    }
    // A text at L + dx; a text ending at L + dx.
    void at(double dx, double atY, const QString& t, const report_output::TextStyle& s) const { m_pen.at(dx, atY, t, s); }
    void right(double dx, double atY, const QString& t, const report_output::TextStyle& s) const
    {
        m_pen.rightTo(dx, atY, t, s);
    }
    // A text kept between L + dx1 and L + dx2 (a left text starts 100 right
    // of dx1; a right-aligned one ends at dx2), on one line or on the lines
    // the height holds, wrapped or in smaller type. Returns the bottom of its
    // last line.
    double in(double dx1, double dx2, double atY, const QString& t, const report_output::TextStyle& s,
              double height = 0) const
    {
        return textIn(m_pen.page(), L, dx1, dx2, atY, t, s, height);
    }
    double widthOf(const QString& t, const report_output::TextStyle& s) const
    {
        return report_output::textWidthIn(m_pen.page(), t, s);
    }
    // A heading line centred on the page where it stays between L + dx1 and
    // L + dx2, else kept between them.
    void centredLine(double atY, const QString& t, const report_output::TextStyle& s, double dx1 = 185,
                     double dx2 = -1) const
    {
        centredWithin(m_pen.page(), L, W, dx1, dx2 < 0 ? W - 50 : dx2, atY, t, s);
    }
    // Rows down a band from top to bottom (flowRows), x measured from L.
    void flow(double top, double bottom, double pitch, const QList<Row>& rows) const
    {
        flowRows(m_pen.page(), L, top, bottom, pitch, rows, plain());
    }

    report_output::PagePen m_pen;
    const InvoiceOptions& m_o;
    double T = 0, L = 0, W = 0, H = 0, X = 0, S = 9;
    double& y = m_pen.y;
};

} // namespace invoices
