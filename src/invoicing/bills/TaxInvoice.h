#pragma once
// The tax invoice being drawn: its geometry and the parts of the page. The
// head of the first page is drawn in TaxInvoiceHead.cpp, the rest in
// TaxInvoiceLayout.cpp; drawTaxInvoice (TaxInvoiceLayout.h) is the way in.
#include "BillPage.h"
#include "InvoiceRecord.h"
#include "print/DrawTarget.h"
#include "paged/PagedDocument.h"
#include "print/PageDraw.h"
#include "print/PageSink.h"

#include <QList>
#include <QRectF>

namespace invoices::taxinvoice {

using namespace report_output;

constexpr quint32 kRed = 255;
constexpr quint32 kBlue = 16711680;
const LineStyle kFrame{2};

// The column rules of the line table (from L), the quantity's rule at 6100
// and the unit's at 7100 included.
constexpr double kLineRules[] = {600, 1800, 3100, 5100, 6100, 7100, 7800, 8900};
// The pitch of the rows of the party block and of the material summary.
constexpr double kRow = 230;

class TaxInvoice : BillPage {
public:
    TaxInvoice(report_output::PageJob& job, const InvoiceRecord& bill, const InvoiceOptions& o)
        : BillPage(job, o), m_bill(bill), m_c(o.company), m_twin(o.form == InvoiceForm::Selection),
          m_doc(job.sink, m_pen.y, parts())
    {
        R = X;
        B = T + H;
    }

    bool draw()
    {
        startPage();
        m_doc.begin();
        if (!lines() || !m_doc.keepRoom(B, 4000))
            return false;
        m_doc.end();
        return true;
    }

private:
    void centred(double atY, const QString& t, const TextStyle& s) const { m_pen.centred(atY, t, s); }
    // Beside the QR picture: a text or rule whose top is above its bottom.
    bool besideQr(double atY) const { return m_qrSide > 0 && atY < m_qrBottom; }
    // Where texts beside the QR picture end (from L).
    double qrLeft() const { return W - 50 - m_qrSide; }
    void line(double dx1, double y1, double dx2, double y2) const { m_pen.line(dx1, y1, dx2, y2); }
    void box(double x1, double y1, double x2, double y2) const
    {
        drawBox(m_pen.page(), QRectF(QPointF(x1, y1), QPointF(x2, y2)), kFrame);
    }

    void head();
    void headLine(double atY, const QString& t, const TextStyle& s) const;
    void qrPicture();
    void einvoiceBlock();
    void partyBlock(double y0);
    void billBlock(double y0);
    void columnHeads();
    PagedDocument::Parts parts();
    bool lines();
    void pageFoot(const PageTurn& turn);
    void pageHead(const PageTurn& turn);
    void totals();
    void totalRow(double step, const QString& label, const Decimal& amount, bool isBold = false);
    void labelAndAmount(const QString& label, const Decimal& amount, const TextStyle& style) const
    {
        labelAndAmount(label, amount, style, style);
    }
    void labelAndAmount(const QString& label, const Decimal& amount, const TextStyle& labelStyle,
                        const TextStyle& amountStyle) const;
    void summaryAndWords();
    void terms();

    const InvoiceRecord& m_bill;
    const InvoiceCompany& m_c;
    const bool m_twin;
    double R = 0, B = 0;
    double m_qrSide = 0, m_qrBottom = 0;
    double m_ptop = 0, m_hband = 0, m_ttop = 0, m_tbot = 0;
    PagedDocument m_doc;
};

} // namespace invoices::taxinvoice
