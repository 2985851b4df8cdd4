#include "TaxInvoiceLayout.h"

#include "Code39.h"
#include "QrPicture.h"
#include "SlipBlocks.h"
#include "print/DrawTarget.h"
#include "print/PageDraw.h"
#include "print/PageSink.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"

#include <QRectF>

using namespace report_output;

namespace invoices {

namespace {

constexpr quint32 kRed = 255;
constexpr quint32 kBlue = 16711680;
const LineStyle kFrame{2};

// The column rules of the line table (from L), the quantity's rule at 6100
// and the unit's at 7100 included.
constexpr double kLineRules[] = {600, 1800, 3100, 5100, 6100, 7100, 7800, 8900};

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

class TaxInvoice {
public:
    TaxInvoice(slips::SlipJob& job, const InvoiceRecord& bill, const InvoiceOptions& o)
        : m_pen(job, penOptions(o)), m_bill(bill), m_o(o), m_c(o.company), m_twin(o.form == InvoiceForm::Selection)
    {
        T = m_pen.y;
        L = m_pen.L;
        W = m_pen.W;
        H = slips::cmToTwips(o.heightCm);
        R = L + W;
        B = T + H;
        S = m_pen.S;
    }

    bool draw()
    {
        m_pen.page().setForeColor(0);
        m_pen.page().setFontName(m_pen.font);
        m_pen.page().setFontSize(S);
        head();
        y += 320;
        y += 50;
        if (!lines())
            return false;
        if (B - y <= 4000 && !breakPage(false))
            return false;
        totals();
        summaryAndWords();
        terms();
        return true;
    }

private:
    TextStyle plain(double size = 0) const { return TextStyle{.font = m_pen.font, .size = size > 0 ? size : S}; }
    TextStyle bold(double size = 0) const
    {
        return TextStyle{.font = m_pen.font, .size = size > 0 ? size : S, .bold = true};
    }
    TextStyle coloured(TextStyle s, quint32 colour) const
    {
        s.color = m_o.allBlack ? 0 : colour;
        return s;
    }
    void at(double dx, double atY, const QString& t, const TextStyle& s) const { m_pen.at(dx, atY, t, s); }
    void right(double dx, double atY, const QString& t, const TextStyle& s) const { m_pen.rightTo(dx, atY, t, s); }
    void centred(double atY, const QString& t, const TextStyle& s) const { m_pen.centred(atY, t, s); }
    void line(double dx1, double y1, double dx2, double y2) const { m_pen.line(dx1, y1, dx2, y2); }
    void box(double x1, double y1, double x2, double y2) const
    {
        drawBox(m_pen.page(), QRectF(QPointF(x1, y1), QPointF(x2, y2)), kFrame);
    }

    void head();
    bool qrPicture();
    void einvoiceBlock();
    void partyBlock(double y0);
    void billBlock(double y0);
    void columnHeads();
    bool lines();
    bool breakPage(bool insideLines);
    void totals();
    void totalRow(double step, const QString& label, const Decimal& amount, bool isBold = false);
    void summaryAndWords();
    void terms();

    slips::SlipPen m_pen;
    const InvoiceRecord& m_bill;
    const InvoiceOptions& m_o;
    const InvoiceCompany& m_c;
    const bool m_twin;
    double T = 0, L = 0, W = 0, H = 0, R = 0, B = 0, S = 9;
    double& y = m_pen.y;
    int m_pageNo = 1;
    bool m_qrDrawn = false;
    double m_ptop = 0, m_hband = 0, m_ttop = 0, m_tbot = 0;
    Decimal m_runQty, m_runAmt;
};

void TaxInvoice::head()
{
    y = T;
    if (m_o.printHeading) {
        centred(y, m_c.name, coloured(bold(S + 10), kRed));
        y += 450;
        if (!m_twin) {
            centred(y, m_c.add1 + QLatin1Char(' ') + m_c.add2 + QLatin1Char(' ') + m_c.add3, bold());
        } else {
            centred(y, m_c.add1, bold());
            if (!m_c.add2.isEmpty()) {
                y += 250;
                centred(y, m_c.add2 + QLatin1Char(' ') + m_c.add3, plain());
            }
        }
        if (!m_c.phoneLine.isEmpty()) {
            y += 250;
            centred(y, m_c.phoneLine, bold());
        }
        y += 250;
        centred(y, m_c.businessDetails, bold());
    }
    y += 250;
    centred(y, QStringLiteral("TAX INVOICE"), coloured(bold(12), kBlue));
    m_qrDrawn = qrPicture();
    einvoiceBlock();

    m_ptop = y + 300;
    m_hband = m_ptop + 1500;
    y = m_ptop;
    line(135, m_ptop, W, m_ptop);
    line(135, m_hband, W, m_hband);
    line(135, m_hband + 550, W, m_hband + 550);
    for (double dx : {600.0, 1800.0, 3100.0, 5100.0, 6100.0, 7800.0, 8900.0})
        line(dx, m_hband, dx, m_hband + 550);
    line(7100, m_ptop, 7100, m_hband + 550);

    y += 100;
    const double y0 = y;
    partyBlock(y0);
    billBlock(y0);
    columnHeads();
}

bool TaxInvoice::qrPicture()
{
    if (m_bill.signedQrCode.size() <= 4)
        return false;
    const QImage picture = qrImage(m_bill.signedQrCode);
    if (picture.isNull())
        return false;
    if (!m_o.qrFolder.isEmpty())
        writeQrBitmap(qrFileName(m_o.qrFolder, m_bill.invoiceNo), picture);
    m_pen.page().drawPicture(picture, R - 1550, T + 50, 1500, 1400);
    return true;
}

void TaxInvoice::einvoiceBlock()
{
    if (m_bill.irn.size() <= 4)
        return;
    y += 300;
    // A short heading puts this rule beside the QR picture: it stops short of
    // the picture rather than crossing it, so the picture stays readable.
    const bool besideQr = m_qrDrawn && y < T + 50 + 1400 + 50;
    line(135, y, besideQr ? W - 1600 : W, y);
    y += 50;
    at(100, y, QStringLiteral("IRN : ") + m_bill.irn, bold());
    y += 230;
    at(100, y, QStringLiteral("Ack.No. : ") + m_bill.ackNo, bold());
    at(4000, y, QStringLiteral("Ack.Date : ") + m_bill.ackDate, bold());
    const QString label = m_o.copy == CopyLabel::Original    ? QStringLiteral("Orignal")
                          : m_o.copy == CopyLabel::Duplicate ? QStringLiteral("Duplicate")
                                                             : QStringLiteral("[ ] Orignal - [ ] Duplicate");
    right(W - 100, y, label, bold(10));
}

void TaxInvoice::partyBlock(double y0)
{
    const bool named = m_bill.party && !m_bill.party->name.isEmpty();
    if (!m_twin && !named) {
        at(150, y0, QStringLiteral("M/s. ") + m_bill.remark1, bold());
        return;
    }
    const InvoiceParty p = m_bill.party.value_or(InvoiceParty{});
    double py = y0;
    at(150, py, QStringLiteral("M/s. ") + p.name, bold());
    py += 230;
    at(150, py, p.add2.isEmpty() ? p.add1 : p.add1 + QLatin1Char(',') + p.add2, plain());
    if (!p.add3.isEmpty()) {
        py += 230;
        at(150, py, p.add3, plain());
    }
    if (!p.gstNo.isEmpty()) {
        py += 230;
        at(150, py, QStringLiteral("GST No"), plain());
        at(1300, py, QStringLiteral(":  ") + p.gstNo, plain());
        if (!p.stateName.isEmpty()) {
            at(3800, py, QStringLiteral("State"), plain());
            at(4300, py, QStringLiteral(":  ") + p.stateName + QStringLiteral("  /  Code : ") + p.stateNo, plain());
        }
    }
    if (!p.panNo.isEmpty()) {
        py += 230;
        at(150, py, QStringLiteral("PAN No"), plain());
        at(1300, py, QStringLiteral(":  ") + p.panNo, plain());
    }
}

void TaxInvoice::billBlock(double y0)
{
    at(7200, y0, QStringLiteral("Bill No."), plain());
    at(8400, y0, QStringLiteral(": ") + m_bill.invoiceNo, bold());
    at(7200, y0 + 300, QStringLiteral("Date"), plain());
    at(8400, y0 + 300, QStringLiteral(": ") + FormatDate(m_bill.date), bold());
    line(7100, y0 + 600, W, y0 + 600);
    at(7200, y0 + 700, QStringLiteral("From Date"), plain());
    at(8400, y0 + 700, QStringLiteral(": ") + FormatDate(m_bill.fromDate), plain());
    at(7200, y0 + 950, QStringLiteral("To Date"), plain());
    at(8400, y0 + 950, QStringLiteral(": ") + FormatDate(m_bill.toDate), plain());
}

void TaxInvoice::columnHeads()
{
    y = m_hband + 50;
    const auto two = [&](double dx, const char* first, const char* second, bool rightAligned = false) {
        const auto put = rightAligned ? &TaxInvoice::right : &TaxInvoice::at;
        (this->*put)(dx, y - 20, QLatin1String(first), bold());
        (this->*put)(dx, y + 200, QLatin1String(second), bold());
    };
    at(130, y, QStringLiteral("Sr."), bold());
    two(580, "D.C.", "Date");
    two(1780, "D.C.", "No");
    two(3080, "Item", "Name");
    two(5080, "HSN", "Code");
    right(6980, y, QStringLiteral("Quantity"), bold());
    at(7080, y, QStringLiteral("Unit"), bold());
    two(8780, "Basic", "Rate", true);
    two(W - 70, "Amount", "Rs.   Ps.", true);
    y += 200;
}

bool TaxInvoice::lines()
{
    int no = 0;
    for (const InvoiceLine& l : m_bill.lines) {
        ++no;
        right(500, y, Format(no, u"###"), plain());
        at(600, y, l.dcDate, plain());
        at(1800, y, l.dcNo, plain());
        at(3100, y, l.item, plain());
        at(5100, y, l.hsnCode, plain());
        right(7000, y, FormatQty(l.qty), plain());
        at(7100, y, l.unit, plain());
        right(8800, y, FormatAmount(l.rateWithoutTax), plain());
        right(W - 70, y, FormatAmount(l.amount), plain());
        for (double dx : kLineRules)
            line(dx, y - 100, dx, y + 240);
        if (m_o.lineInBill) {
            y += 240;
            line(130, y, W, y);
            y += 30;
        } else {
            y += 270;
        }
        m_runAmt += l.amount;
        m_runQty += l.qty;
        if (y > B - 200 && !breakPage(true))
            return false;
    }
    return true;
}

// Leaves the page with the running totals under the lines (or at the bottom
// limit) and carries them to the head of the next page.
bool TaxInvoice::breakPage(bool insideLines)
{
    if (m_pageNo == 1) {
        const QString pageText = QStringLiteral("Page # ") + Format(m_pageNo, u"##");
        if (insideLines && m_twin)
            at(150, T + 100, pageText, bold());
        else
            right(W - 100, T + 100, pageText, bold());
    }
    ++m_pageNo;
    const QString n = QString::number(m_pageNo), before = QString::number(m_pageNo - 1);
    const double ty = insideLines ? B : y + 25;
    at(130, ty, QStringLiteral("Continue to page # ") + n + QStringLiteral("......."), bold());
    at(4500, ty, QStringLiteral("Page # : ") + before + QStringLiteral(" Total"), bold());
    right(7000, ty, FormatQty(m_runQty), bold());
    right(W - 70, ty, FormatAmount(m_runAmt), bold());
    line(135, y, W, y);
    box(L + 135, T, R, y + 300);

    if (!m_pen.nextPage(T))
        return false;
    m_pen.page().setForeColor(0);
    const bool sevenDots = insideLines && !m_twin;
    at(130, T, QStringLiteral("Page # ") + n + (sevenDots ? QStringLiteral(".......") : QStringLiteral("....")),
       bold());
    at(2500, T, QStringLiteral("Bill No : ") + m_bill.invoiceNo, bold());
    if (insideLines) {
        at(4500, T, QStringLiteral("Page # : ") + before + QStringLiteral("  Total"), bold());
        right(7000, T, FormatQty(m_runQty), bold());
        right(W - 70, T, FormatAmount(m_runAmt), bold());
    }
    box(L + 135, T, R, T + 250);
    y = T + 350;
    return true;
}

void TaxInvoice::totalRow(double step, const QString& label, const Decimal& amount, bool isBold)
{
    y += step;
    line(7100, y - 100, 7100, y + 250);
    at(7100, y, label, isBold ? bold() : plain());
    right(W - 100, y, FormatAmount(amount), isBold ? bold() : plain());
}

void TaxInvoice::totals()
{
    m_ttop = y + 100;
    y = m_ttop - 50;
    line(135, m_ttop - 100, W, m_ttop - 100);
    // The short rule under the company's GST row ends at a page position.
    drawRule(m_pen.page(), L + 135, m_ttop + 250, m_twin ? 7650 : 7550, m_ttop + 250, kFrame);
    line(6100, m_ttop - 100, 6100, m_ttop + 250);
    line(7100, y - 50, 7100, y + 350);

    if (!m_c.gstNo.isEmpty()) {
        at(130, y, QStringLiteral("Company's GST No"), bold());
        at(1800, y, QStringLiteral(": ") + m_c.gstNo, bold());
    }
    if (!m_c.panNo.isEmpty()) {
        at(3700, y, QStringLiteral("PAN No."), bold());
        at(4400, y, QStringLiteral(":  ") + m_c.panNo, bold());
    }
    right(7000, y, FormatQty(m_bill.totalTon), bold());
    at(7100, y, QStringLiteral("Total Amount"), bold());
    right(W - 100, y, FormatAmount(m_bill.totalAmt), bold());

    const auto rate = [](const Decimal& r) { return FormatAmount(r); };
    if (!m_bill.royaltyAmt.isZero()) {
        y += 300;
        line(7100, y, 7100, y + 300);
        at(7100, y, QStringLiteral("+ Royalty ") + Format(m_bill.royaltyRate, u"###0") + QStringLiteral("/Ton"),
           plain());
        right(W - 100, y, FormatAmount(m_bill.royaltyAmt), plain());
        y += 275;
        line(7100, y, W, y);
        line(7100, y, 7100, y + 250);
        y += 50;
        at(7100, y, QStringLiteral("+ GST On "), bold());
        right(W - 100, y, FormatAmount(m_bill.taxableAmt), bold());
    }
    if (!m_bill.igstAmt.isZero())
        totalRow(300, QStringLiteral("+ IGST") + rate(m_bill.igstRate) + QStringLiteral(" %"), m_bill.igstAmt);
    if (!m_bill.sgstRate.isZero())
        totalRow(300, QStringLiteral("+ SGST") + rate(m_bill.sgstRate) + QStringLiteral(" %"), m_bill.sgstAmt);
    if (!m_bill.cgstRate.isZero())
        totalRow(300, QStringLiteral("+ CGST") + rate(m_bill.cgstRate) + QStringLiteral(" %"), m_bill.cgstAmt);
    // TCS is a part of the bill amount, so it is printed with the other parts.
    if (!m_bill.tcsAmt.isZero())
        totalRow(300, QStringLiteral("+ TCS") + rate(m_bill.tcsRate) + QStringLiteral(" %"), m_bill.tcsAmt);
    if (!m_bill.roundOff.isZero())
        totalRow(300, QStringLiteral("Round off "), m_bill.roundOff);

    y += 300;
    line(7100, y - 100, 7100, y + 250);
    y += 300;
    line(7100, y, W, y);
    y += 50;
    line(7100, y - 100, 7100, y + 250);
    at(7100, y, QStringLiteral("Bill Amount"), bold());
    right(W - 100, y, FormatAmount(m_bill.billAmt), m_twin ? bold() : coloured(bold(), kBlue));
    y += 250;
    line(135, y, W, y);
    m_tbot = y;
    box(L + 7100, m_ttop - 100, L + 8900, m_tbot);
    line(4100, m_ttop + 250, 4100, m_tbot);
}

void TaxInvoice::summaryAndWords()
{
    double sy = m_ttop + 350;
    if (!m_bill.lines.empty()) {
        const TextStyle head{.font = m_pen.font, .size = S, .bold = true, .underline = true};
        at(4100, sy, QStringLiteral("Material"), head);
        right(6400, sy, QStringLiteral("Quantity"), head);
        at(6400, sy, QStringLiteral("Unit"), head);
        sy += 250;
        for (const MaterialSum& m : m_bill.materials) {
            at(4100, sy, m.item, plain());
            right(6400, sy, FormatQty(m.qty), plain());
            at(6400, sy, m.unit, plain());
            sy += 230;
        }
    }
    double ry = m_ttop + 350;
    const TextStyle small = plain(S - 1 > 0 ? S - 1 : 1);
    at(150, ry, m_c.remark1, small);
    if (!m_c.remark2.isEmpty()) {
        ry += 250;
        at(150, ry, m_c.remark2, small);
    }
    if (!m_twin && !m_c.remark3.isEmpty()) {
        ry += 250;
        at(150, ry, m_c.remark3, small);
    }
    y = m_tbot + 25;
    at(150, y, QStringLiteral("Rs.") + m_bill.billAmtInWords, plain());
    y += 250;
    line(135, y, W, y);
    y += 50;
}

void TaxInvoice::terms()
{
    at(100, y, QStringLiteral("Terms & Conditions :"), bold());
    right(W - 150, y, QStringLiteral("For, ") + m_c.name, m_twin ? bold() : coloured(bold(), kRed));
    y += 230;
    const TextStyle term{.font = QStringLiteral("Arial"), .size = S - 1 > 0 ? S - 1 : 1};
    for (const QString& t : m_bill.terms) {
        at(150, y, t, term);
        y += 180;
    }
    for (qsizetype i = m_bill.terms.size(); i < 5; ++i)
        y += 180;
    if (m_twin && !drawCode39(m_pen.page(), L, W - 100, y - 400, 430, m_bill.invoiceNo))
        centred(y - 400, QLatin1Char('*') + m_bill.invoiceNo + QLatin1Char('*'), plain(24));
    right(W - 150, y - 200, QStringLiteral("[Authorised Signatory]"), bold());
    if (m_pageNo == 1)
        box(L + 135, T, R, y + 100);
    else
        box(L + 135, T + 250, R, y + 200);
}

} // namespace

bool drawTaxInvoice(slips::SlipJob& job, const InvoiceRecord& bill, const InvoiceOptions& options)
{
    TaxInvoice invoice(job, bill, options);
    const bool ok = invoice.draw();
    job.drawn = true;
    return ok;
}

} // namespace invoices
