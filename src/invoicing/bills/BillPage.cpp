/*
 * Turns a bill's options into pen margins in twips and copies the pen's edges once, so layouts
 * keep fixed positions while y moves.
 */
#include "BillPage.h"

#include "print/DrawTarget.h"

namespace invoices {

report_output::PenSetup penOptions(const InvoiceOptions& o)
{
    using report_output::cmToTwips;
    // A size of zero or less becomes 9.
    return {cmToTwips(o.leftCm), cmToTwips(o.widthCm), cmToTwips(o.topCm), o.fontName, o.fontSize > 0 ? o.fontSize : 9};
}

BillPage::BillPage(report_output::PageJob& job, const InvoiceOptions& o) : m_pen(job, penOptions(o)), m_o(o)
{
    T = m_pen.y;
    L = m_pen.L;
    W = m_pen.W;
    H = report_output::cmToTwips(o.heightCm);
    X = L + W;
    S = m_pen.S;
}

void BillPage::startPage() const
{
    m_pen.page().setForeColor(0);
    m_pen.page().setFontName(m_pen.font);
    m_pen.page().setFontSize(S);
}

} // namespace invoices
