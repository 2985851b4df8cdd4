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
#include <algorithm>

using namespace report_output;

namespace invoices {

namespace {

constexpr quint32 kRed = 255;
constexpr quint32 kBlue = 16711680;
const LineStyle kFrame{2};

// The column rules of the line table (from L), the quantity's rule at 6100
// and the unit's at 7100 included.
constexpr double kLineRules[] = {600, 1800, 3100, 5100, 6100, 7100, 7800, 8900};
// The least room between a text and the rule or text after it.
constexpr double kGap = 30;
// The pitch of the rows of the party block and of the material summary.
constexpr double kRow = 230;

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

// A text of a row between two x positions measured from L (as TaxInvoice::in
// takes them); a row of a band is its cells side by side (see
// TaxInvoice::flow).
struct Cell {
    double dx1, dx2;
    QString text;
    TextStyle style;
};
using Row = QList<Cell>;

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
    // A text kept between two x positions measured from L (a left text starts
    // 100 right of dx1; a right-aligned one ends at dx2), on one line or on
    // the lines a height holds. Returns the bottom of its last line.
    double in(double dx1, double dx2, double atY, const QString& t, const TextStyle& s, double height = 0) const
    {
        return drawTextIn(m_pen.page(), QRectF(L + dx1, atY, dx2 - dx1, height), t, s);
    }
    double widthOf(const QString& t, const TextStyle& s) const { return textWidthIn(m_pen.page(), t, s); }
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
    bool lines();
    bool breakPage(bool insideLines);
    void totals();
    void totalRow(double step, const QString& label, const Decimal& amount, bool isBold = false);
    void labelAndAmount(const QString& label, const Decimal& amount, const TextStyle& style) const
    {
        labelAndAmount(label, amount, style, style);
    }
    void labelAndAmount(const QString& label, const Decimal& amount, const TextStyle& labelStyle,
                        const TextStyle& amountStyle) const;
    void flow(double top, double bottom, double pitch, const QList<Row>& rows) const;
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
    QImage m_qr;
    double m_qrSide = 0, m_qrBottom = 0;
    double m_ptop = 0, m_hband = 0, m_ttop = 0, m_tbot = 0;
    Decimal m_runQty, m_runAmt;
};

void TaxInvoice::head()
{
    y = T;
    qrPicture();
    if (m_o.printHeading) {
        headLine(y, m_c.name, coloured(bold(S + 10), kRed));
        y += 450;
        if (!m_twin) {
            headLine(y, m_c.add1 + QLatin1Char(' ') + m_c.add2 + QLatin1Char(' ') + m_c.add3, bold());
        } else {
            headLine(y, m_c.add1, bold());
            if (!m_c.add2.isEmpty()) {
                y += 250;
                headLine(y, m_c.add2 + QLatin1Char(' ') + m_c.add3, plain());
            }
        }
        if (!m_c.phoneLine.isEmpty()) {
            y += 250;
            headLine(y, m_c.phoneLine, bold());
        }
        y += 250;
        headLine(y, m_c.businessDetails, bold());
    }
    y += 250;
    headLine(y, QStringLiteral("TAX INVOICE"), coloured(bold(12), kBlue));
    einvoiceBlock();

    // The party block starts under the QR picture when the picture reaches
    // lower than the head's texts.
    m_ptop = m_qrSide > 0 ? std::max(y + 300, m_qrBottom + 50) : y + 300;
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

// A line of the heading: centred on the page where it stays clear of the
// frame and the QR picture, else kept in the room left of the picture.
void TaxInvoice::headLine(double atY, const QString& t, const TextStyle& s) const
{
    const double left = 185, right = besideQr(atY) ? qrLeft() - 100 : W - 50;
    const double w = widthOf(t, s);
    if ((W - w) / 2 >= left && (W + w) / 2 <= right)
        centred(atY, t, s);
    else
        in(left, right, atY, t, s.centredIn());
}

// The picture of the signed QR text at the top right, its quiet zone
// included, at a size a 150 dpi scan reads.
void TaxInvoice::qrPicture()
{
    if (m_bill.signedQrCode.size() <= 4)
        return;
    m_qr = qrImage(m_bill.signedQrCode);
    if (m_qr.isNull())
        return;
    if (!m_o.qrFolder.isEmpty())
        writeQrBitmap(qrFileName(m_o.qrFolder, m_bill.invoiceNo), m_qr);
    m_qrSide = qrPrintedSide(m_qr);
    m_qrBottom = T + 50 + m_qrSide;
    m_pen.page().drawPicture(m_qr, L + qrLeft(), T + 50, m_qrSide, m_qrSide);
}

void TaxInvoice::einvoiceBlock()
{
    if (m_bill.irn.size() <= 4)
        return;
    y += 300;
    // Beside the QR picture the rule and the texts stop short of it.
    line(135, y, besideQr(y) ? qrLeft() - 50 : W, y);
    y += 50;
    in(100, besideQr(y) ? qrLeft() - 50 : W - 50, y, QStringLiteral("IRN : ") + m_bill.irn, bold(), 230);
    y += 230;
    in(100, 4000 - kGap, y, QStringLiteral("Ack.No. : ") + m_bill.ackNo, bold(), 230);
    const QString ackDate = QStringLiteral("Ack.Date : ") + m_bill.ackDate;
    const QString label = m_o.copy == CopyLabel::Original    ? QStringLiteral("Orignal")
                          : m_o.copy == CopyLabel::Duplicate ? QStringLiteral("Duplicate")
                                                             : QStringLiteral("[ ] Orignal - [ ] Duplicate");
    const TextStyle labelStyle = bold(10);
    const double labelWidth = widthOf(label, labelStyle);
    // The copy label goes under the date when both do not fit on the row.
    const auto labelEnd = [&](double atY) { return besideQr(atY) ? qrLeft() - 100 : W - 100; };
    const bool ownRow = 4000 + 100 + widthOf(ackDate, bold()) + 2 * kGap + labelWidth > labelEnd(y);
    in(4000, ownRow ? labelEnd(y) : labelEnd(y) - labelWidth - 2 * kGap, y, ackDate, bold(), 230);
    if (ownRow)
        y += 250;
    in(labelEnd(y) - labelWidth - kGap, labelEnd(y), y, label, labelStyle.rightIn());
}

void TaxInvoice::partyBlock(double y0)
{
    const double bottom = m_hband - 30, right = 7100 - kGap;
    const bool named = m_bill.party && !m_bill.party->name.isEmpty();
    if (!m_twin && !named) {
        in(150, right, y0, QStringLiteral("M/s. ") + m_bill.remark1, bold(), bottom - y0);
        return;
    }
    const InvoiceParty p = m_bill.party.value_or(InvoiceParty{});
    QList<Row> rows{{{150, right, QStringLiteral("M/s. ") + p.name, bold()}},
                    {{150, right, p.add2.isEmpty() ? p.add1 : p.add1 + QLatin1Char(',') + p.add2, plain()}}};
    if (!p.add3.isEmpty())
        rows.append({{150, right, p.add3, plain()}});
    if (!p.gstNo.isEmpty()) {
        const bool state = !p.stateName.isEmpty();
        Row gst{{150, 1300 - kGap, QStringLiteral("GST No"), plain()},
                {1300, state ? 3800 - kGap : right, QStringLiteral(":  ") + p.gstNo, plain()}};
        if (state) {
            gst.append({3800, 4300 - kGap, QStringLiteral("State"), plain()});
            gst.append({4300, right, QStringLiteral(":  ") + p.stateName + QStringLiteral("  /  Code : ") + p.stateNo,
                        plain()});
        }
        rows.append(gst);
    }
    if (!p.panNo.isEmpty())
        rows.append({{150, 1300 - kGap, QStringLiteral("PAN No"), plain()},
                     {1300, right, QStringLiteral(":  ") + p.panNo, plain()}});
    flow(y0, bottom, kRow, rows);
}

void TaxInvoice::billBlock(double y0)
{
    const double right = W - 50;
    at(7200, y0, QStringLiteral("Bill No."), plain());
    in(8400, right, y0, QStringLiteral(": ") + m_bill.invoiceNo, bold(), 300);
    at(7200, y0 + 300, QStringLiteral("Date"), plain());
    in(8400, right, y0 + 300, QStringLiteral(": ") + FormatDate(m_bill.date), bold(), 300);
    line(7100, y0 + 600, W, y0 + 600);
    at(7200, y0 + 700, QStringLiteral("From Date"), plain());
    in(8400, right, y0 + 700, QStringLiteral(": ") + FormatDate(m_bill.fromDate), plain(), 250);
    at(7200, y0 + 950, QStringLiteral("To Date"), plain());
    in(8400, right, y0 + 950, QStringLiteral(": ") + FormatDate(m_bill.toDate), plain(), 250);
}

void TaxInvoice::columnHeads()
{
    y = m_hband + 50;
    // A head in its column: from dx (a left head starts 100 right of it) to
    // the column's end; a right-aligned head ends at end.
    const auto head = [&](double dx, double end, double atY, const char* text, bool rightAligned = false,
                          double height = 480) {
        in(dx, end, atY, QLatin1String(text), rightAligned ? bold().rightIn() : bold(), height);
    };
    const auto two = [&](double dx, double end, const char* first, const char* second, bool rightAligned = false) {
        head(dx, end, y - 20, first, rightAligned, 220);
        head(dx, end, y + 200, second, rightAligned, 290);
    };
    head(130, 600 - kGap, y, "Sr.");
    two(580, 1800 - kGap, "D.C.", "Date");
    two(1780, 3100 - kGap, "D.C.", "No");
    two(3080, 5100 - kGap, "Item", "Name");
    two(5080, 6100 - kGap, "HSN", "Code");
    head(6100 + kGap, 6980, y, "Quantity", true);
    head(7080, 7800 - kGap, y, "Unit");
    two(7800 + kGap, 8780, "Basic", "Rate", true);
    two(8900 + kGap, W - 70, "Amount", "Rs.   Ps.", true);
    y += 200;
}

bool TaxInvoice::lines()
{
    int no = 0;
    for (const InvoiceLine& l : m_bill.lines) {
        ++no;
        const double h = 240; // to the row's rule
        in(135 + kGap, 500, y, Format(no, u"###"), plain().rightIn(), h);
        in(600, 1800 - kGap, y, l.dcDate, plain(), h);
        in(1800, 3100 - kGap, y, l.dcNo, plain(), h);
        // A long material name takes a second line; the row grows with it.
        const double itemEnd = in(3100, 5100 - kGap, y, l.item, plain(), 2 * h);
        in(5100, 6100 - kGap, y, l.hsnCode, plain(), h);
        in(6100 + kGap, 7000, y, FormatQty(l.qty), plain().rightIn(), h);
        in(7100, 7800 - kGap, y, l.unit, plain(), h);
        in(7800 + kGap, 8800, y, FormatAmount(l.rateWithoutTax), plain().rightIn(), h);
        in(8900 + kGap, W - 70, y, FormatAmount(l.amount), plain().rightIn(), h);
        const double rowEnd = std::max(y + h, itemEnd + 30);
        for (double dx : kLineRules)
            line(dx, y - 100, dx, rowEnd);
        y = rowEnd;
        if (m_o.lineInBill)
            line(130, y, W, y);
        y += 30;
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
        else // short of the QR picture, which a text over it would spoil
            right(m_qrSide > 0 ? qrLeft() - 100 : W - 100, T + 100, pageText, bold());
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
    in(2500, 4500 - kGap, T, QStringLiteral("Bill No : ") + m_bill.invoiceNo, bold());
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
    labelAndAmount(label, amount, isBold ? bold() : plain());
}

// A row of the label column: the label, and the amount ending at R - 100.
void TaxInvoice::labelAndAmount(const QString& label, const Decimal& amount, const TextStyle& labelStyle,
                                const TextStyle& amountStyle) const
{
    in(7100, 8900 - kGap, y, label, labelStyle, 250);
    in(8900 + kGap, W - 100, y, FormatAmount(amount), amountStyle.rightIn(), 250);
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

    const bool pan = !m_c.panNo.isEmpty();
    if (!m_c.gstNo.isEmpty()) {
        in(130, 1800 - kGap, y, QStringLiteral("Company's GST No"), bold(), 300);
        in(1800, (pan ? 3700 : 6100) - kGap, y, QStringLiteral(": ") + m_c.gstNo, bold(), 300);
    }
    if (pan) {
        in(3700, 4400 - kGap, y, QStringLiteral("PAN No."), bold(), 300);
        in(4400, 6100 - kGap, y, QStringLiteral(":  ") + m_c.panNo, bold(), 300);
    }
    in(6100 + kGap, 7000, y, FormatQty(m_bill.totalTon), bold().rightIn(), 300);
    labelAndAmount(QStringLiteral("Total Amount"), m_bill.totalAmt, bold());

    const auto rate = [](const Decimal& r) { return FormatAmount(r); };
    if (!m_bill.royaltyAmt.isZero()) {
        y += 300;
        line(7100, y, 7100, y + 300);
        labelAndAmount(QStringLiteral("+ Royalty ") + Format(m_bill.royaltyRate, u"###0") + QStringLiteral("/Ton"),
                       m_bill.royaltyAmt, plain());
        y += 275;
        line(7100, y, W, y);
        line(7100, y, 7100, y + 250);
        y += 50;
        labelAndAmount(QStringLiteral("+ GST On "), m_bill.taxableAmt, bold());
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
    labelAndAmount(QStringLiteral("Bill Amount"), m_bill.billAmt, bold(), m_twin ? bold() : coloured(bold(), kBlue));
    y += 250;
    line(135, y, W, y);
    m_tbot = y;
    box(L + 7100, m_ttop - 100, L + 8900, m_tbot);
    line(4100, m_ttop + 250, 4100, m_tbot);
}

// Rows down a band from top to bottom, pitch apart. The room the band has
// beyond a line a row goes first to rows that do not fit on one line even
// in the least type, then to rows that take more lines in full type, in
// their order; a row given no more lines fits on one in smaller type.
void TaxInvoice::flow(double top, double bottom, double pitch, const QList<Row>& rows) const
{
    const double lineHeight = textHeightIn(m_pen.page(), plain());
    const auto lines = [&](const Row& row, double size) {
        int most = 1;
        for (const Cell& c : row) {
            TextStyle s = c.style;
            s.size = size > 0 ? size : s.size;
            most = std::max(most, textLinesIn(m_pen.page(), c.dx2 - c.dx1, c.text, s));
        }
        return most;
    };
    // Rows in a type higher than the pitch stand a line apart where the band
    // has the room.
    if (!rows.isEmpty())
        pitch = std::max(pitch, std::min(lineHeight + 23, (bottom - top) / double(rows.size())));
    std::vector<int> more(rows.size(), 0);
    double spare = bottom - top - double(rows.size()) * pitch;
    for (const double size : {6.0, 0.0}) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int take = std::min(lines(rows[i], size) - 1 - more[i], int(std::floor(spare / lineHeight)));
            if (take > 0) {
                more[i] += take;
                spare -= take * lineHeight;
            }
        }
    }
    double at = top;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double height = i + 1 == rows.size() ? std::max(bottom - at, pitch - 23)
                                                   : pitch - 23 + more[i] * lineHeight;
        double end = at;
        for (const Cell& c : rows[i])
            end = std::max(end, in(c.dx1, c.dx2, at, c.text, c.style, height));
        at = std::max(at + pitch, end + 23);
    }
}

void TaxInvoice::summaryAndWords()
{
    const double band = m_tbot - 30;
    if (!m_bill.lines.empty()) {
        double sy = m_ttop + 350;
        const TextStyle head{.font = m_pen.font, .size = S, .bold = true, .underline = true};
        at(4100, sy, QStringLiteral("Material"), head);
        right(6400, sy, QStringLiteral("Quantity"), head);
        at(6400, sy, QStringLiteral("Unit"), head);
        sy += 250;
        QList<Row> rows;
        for (const MaterialSum& m : m_bill.materials) {
            const QString qty = FormatQty(m.qty);
            const double qtyWidth = widthOf(qty, plain());
            rows.append({{4100, 6400 - qtyWidth - 2 * kGap, m.item, plain()},
                         {6400 - qtyWidth - kGap, 6400, qty, plain().rightIn()},
                         {6400, 7100 - kGap, m.unit, plain()}});
        }
        flow(sy, band, kRow, rows);
    }
    const TextStyle small = plain(S - 1 > 0 ? S - 1 : 1);
    QList<Row> remarks{{{150, 4100 - kGap, m_c.remark1, small}}};
    if (!m_c.remark2.isEmpty())
        remarks.append({{150, 4100 - kGap, m_c.remark2, small}});
    if (!m_twin && !m_c.remark3.isEmpty())
        remarks.append({{150, 4100 - kGap, m_c.remark3, small}});
    flow(m_ttop + 350, band, 250, remarks);
    y = m_tbot + 25;
    in(150, W - 50, y, QStringLiteral("Rs.") + m_bill.billAmtInWords, plain(), 250);
    y += 250;
    line(135, y, W, y);
    y += 50;
}

void TaxInvoice::terms()
{
    const QString title = QStringLiteral("Terms & Conditions :");
    at(100, y, title, bold());
    const TextStyle forStyle = m_twin ? bold() : coloured(bold(), kRed);
    in(100 + 100 + widthOf(title, bold()) + 2 * kGap, W - 150, y, QStringLiteral("For, ") + m_c.name,
       forStyle.rightIn(), 230);
    y += 230;
    // The terms take at least five lines, 180 apart or a line of their type
    // when that is higher; the signatory stands beside the last of them, and
    // a term on its row ends short of it.
    const TextStyle term{.font = QStringLiteral("Arial"), .size = S - 1 > 0 ? S - 1 : 1};
    const double pitch = std::max(180.0, textHeightIn(m_pen.page(), term));
    const QString sign = QStringLiteral("[Authorised Signatory]");
    const double signY = y + double(std::max<qsizetype>(5, m_bill.terms.size())) * pitch - 200;
    const double signLeft = W - 150 - widthOf(sign, bold()) - 2 * kGap;
    for (const QString& t : m_bill.terms) {
        in(150, y + pitch > signY && y < signY + 230 ? signLeft : W - 50, y, t, term, pitch);
        y += pitch;
    }
    for (qsizetype i = m_bill.terms.size(); i < 5; ++i)
        y += pitch;
    if (m_twin && !drawCode39(m_pen.page(), L, W - 100, y - 400, 430, m_bill.invoiceNo))
        centred(y - 400, QLatin1Char('*') + m_bill.invoiceNo + QLatin1Char('*'), plain(24));
    right(W - 150, signY, sign, bold());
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
