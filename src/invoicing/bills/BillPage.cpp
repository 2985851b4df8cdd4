#include "BillPage.h"

#include "platform/print/DrawTarget.h"

namespace invoices {

slips::SlipOptions penOptions(const InvoiceOptions& o)
{
    slips::SlipOptions s;
    s.fontName = o.fontName;
    s.fontSize = o.fontSize > 0 ? o.fontSize : 9;
    s.topCm = o.topCm;
    s.leftCm = o.leftCm;
    s.widthCm = o.widthCm;
    s.heightCm = o.heightCm;
    return s;
}

BillPage::BillPage(slips::SlipJob& job, const InvoiceOptions& o) : m_pen(job, penOptions(o)), m_o(o)
{
    T = m_pen.y;
    L = m_pen.L;
    W = m_pen.W;
    H = slips::cmToTwips(o.heightCm);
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
