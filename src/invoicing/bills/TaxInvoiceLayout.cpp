/*
 * Lays out a whole tax invoice: the line table over as many pages as it needs, then the totals,
 * the material summary, the amount in words and the terms. parts() gives the paged document the
 * callbacks for page heads and feet, while lines() draws the rows and reports each one, with its
 * quantity and amount, so that a page can turn and carry running totals. The closing parts run in
 * order, as totals() sets m_ttop and m_tbot, which the summary is fitted between, and each part
 * leaves y where the next one starts. drawTaxInvoice() wraps this for a caller and hands back
 * whether the output worked.
 */
#include "TaxInvoiceLayout.h"

#include "Code39.h"
#include "TaxInvoice.h"
#include "core/routines/Numbers.h"
#include "report_output/print/PageSink.h"

#include <algorithm>

using namespace report_output;

namespace invoices {

namespace taxinvoice {

// Called while the constructor still initialises m_doc, so it must just build the callbacks; the
// drawing in them waits until draw() runs.
PagedDocument::Parts TaxInvoice::parts()
{
    PagedDocument::Parts p;
    p.heading = [this](const PageTurn* turn) {
        // No turn means the bill's first page, which gets the full head; a further page gets the
        // short one.
        if (turn)
            return pageHead(*turn);
        head();
        // columnHeads() leaves y at m_hband + 250, so these two steps bring the first row to
        // m_hband + 620, which is 70 below the rule under the heads.
        y += 320;
        y += 50;
    };
    p.continuedFooter = [this](const PageTurn& turn) { pageFoot(turn); };
    p.lastFooter = [this] {
        // The order matters: summaryAndWords() reads the m_ttop and m_tbot set by totals(), and
        // terms() goes on from the y it leaves.
        totals();
        summaryAndWords();
        terms();
    };
    return p;
}

bool TaxInvoice::lines()
{
    int no = 0;
    const int count = int(m_bill.lines.size());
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
        // A row is at least 240 high. With y at 5000, an item ending at 5450 puts the row's end at
        // 5480 instead of 5240.
        const double rowEnd = std::max(y + h, itemEnd + 30);
        // The rules start 100 above the row's texts. As the next row begins 30 below this one's
        // end, its rules overlap these by 70 and the columns look unbroken.
        for (double dx : kLineRules)
            line(dx, y - 100, dx, rowEnd);
        y = rowEnd;
        if (m_o.lineInBill)
            line(130, y, W, y);
        y += 30;
        // A full page turns only for a line that follows; after the last
        // line the totals find their room (or their own page) themselves.
        if (!m_doc.lineDone({l.qty, l.amount}, y > B - 200 && no < count))
            return false;
    }
    return true;
}

// The foot of a page the bill goes on from: the running totals under the
// lines (or at the bottom limit).
void TaxInvoice::pageFoot(const PageTurn& turn)
{
    // The first page is numbered here and not in head(), because whether the bill goes on is known
    // only at the turn.
    if (turn.from == 1) {
        const QString pageText = QStringLiteral("Page # ") + Format(turn.from, u"##");
        if (turn.withinLines && m_twin)
            at(150, T + 100, pageText, bold());
        else // short of the QR picture, which a text over it would spoil
            right(m_qrSide > 0 ? qrLeft() - 100 : W - 100, T + 100, pageText, bold());
    }
    const QString n = QString::number(turn.to), before = QString::number(turn.from);
    // A turn between lines puts the text at the page limit B; a turn made for the closing block
    // puts it right below what was drawn last.
    const double ty = turn.withinLines ? B : y + 25;
    at(130, ty, QStringLiteral("Continue to page # ") + n + QStringLiteral("......."), bold());
    at(4500, ty, QStringLiteral("Page # : ") + before + QStringLiteral(" Total"), bold());
    // Index 0 is the quantity and 1 the amount, in the order lines() hands them to lineDone(). The
    // two orders must be kept alike.
    right(7000, ty, FormatQty(m_doc.carried(0)), bold());
    right(W - 70, ty, FormatAmount(m_doc.carried(1)), bold());
    line(135, y, W, y);
    box(L + 135, T, R, y + 300);
}

// The head of a further page: its number, the bill's, and the totals it
// carries.
void TaxInvoice::pageHead(const PageTurn& turn)
{
    y = T;
    m_pen.page().setForeColor(0);
    const QString n = QString::number(turn.to), before = QString::number(turn.from);
    const bool sevenDots = turn.withinLines && !m_twin;
    at(130, T, QStringLiteral("Page # ") + n + (sevenDots ? QStringLiteral(".......") : QStringLiteral("....")),
       bold());
    in(2500, 4500 - kGap, T, QStringLiteral("Bill No : ") + m_bill.invoiceNo, bold());
    // Carried totals are printed when more lines follow; otherwise the bill's own totals come next
    // on this page.
    if (turn.withinLines) {
        at(4500, T, QStringLiteral("Page # : ") + before + QStringLiteral("  Total"), bold());
        right(7000, T, FormatQty(m_doc.carried(0)), bold());
        right(W - 70, T, FormatAmount(m_doc.carried(1)), bold());
    }
    box(L + 135, T, R, T + 250);
    // The rules of the first row start at y - 100, that is at T + 250, and so meet the lower edge
    // of the box just drawn.
    y = T + 350;
}

void TaxInvoice::totalRow(double step, const QString& label, const Decimal& amount, bool isBold)
{
    y += step;
    // With a step of 300, the rule starts 50 above the end of the one drawn for the row before, so
    // the line at 7100 has no gap.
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
    // The rule closing the table runs at the height y had on entry; m_ttop lies 100 below it and
    // is the reference for the summary and the remarks too.
    m_ttop = y + 100;
    y = m_ttop - 50;
    line(135, m_ttop - 100, W, m_ttop - 100);
    // The short rule under the company's GST row ends at a page position.
    drawRule(m_pen.page(), L + 135, m_ttop + 250, m_twin ? 7650 : 7550, m_ttop + 250, kFrame);
    line(6100, m_ttop - 100, 6100, m_ttop + 250);
    line(7100, y - 50, 7100, y + 350);

    // The company's GST number may run to 6100, or to 3700 when a PAN number follows on the row.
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
    // With a royalty, two rows are added: the royalty itself and the taxable amount the GST is
    // reckoned on. Without one, both are left out.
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
    // IGST gets its row by its amount, SGST and CGST by their rates, so a rate with a zero amount
    // still prints for those two.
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

    // From a last row at 9000, the rule above the bill amount falls at 9600, the amount at 9650
    // and the end of the block, m_tbot, at 9900.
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
    // box() takes page positions, hence the added L, whereas line() measures from L.
    box(L + 7100, m_ttop - 100, L + 8900, m_tbot);
    line(4100, m_ttop + 250, 4100, m_tbot);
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
            // The quantity ends at 6400 and is measured first, so the material name may use what
            // is left. A quantity 600 wide lets the name run to 5800 less two gaps.
            const QString qty = FormatQty(m.qty);
            const double qtyWidth = widthOf(qty, plain());
            rows.append({{4100, 6400 - qtyWidth - 2 * kGap, m.item, plain()},
                         {6400 - qtyWidth - kGap, 6400, qty, plain().rightIn()},
                         {6400, 7100 - kGap, m.unit, plain()}});
        }
        flow(sy, band, kRow, rows);
    }
    const TextStyle small = plain(S - 1 > 0 ? S - 1 : 1);
    // The first remark is added even when empty, unlike the others; the third is kept out of the
    // Selection form.
    QList<Row> remarks{{{150, 4100 - kGap, m_c.remark1, small}}};
    if (!m_c.remark2.isEmpty())
        remarks.append({{150, 4100 - kGap, m_c.remark2, small}});
    if (!m_twin && !m_c.remark3.isEmpty())
        remarks.append({{150, 4100 - kGap, m_c.remark3, small}});
    flow(m_ttop + 350, band, 250, remarks);
    // Goes on from m_tbot and not from the end of the summary or remarks, which stand beside the
    // totals and do not lengthen the block.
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
    // With three terms and a pitch of 180, five lines count: the signatory stands at y + 700, 20
    // above the fifth line's top at y + 720.
    const double signY = y + double(std::max<qsizetype>(5, m_bill.terms.size())) * pitch - 200;
    const double signLeft = W - 150 - widthOf(sign, bold()) - 2 * kGap;
    for (const QString& t : m_bill.terms) {
        // True for a row that touches the 230 high strip of the signatory. In the case of five
        // terms 180 apart, the fourth row reaches 720 and the strip starts at 700, so the last two
        // rows are shortened.
        in(150, y + pitch > signY && y < signY + 230 ? signLeft : W - 50, y, t, term, pitch);
        y += pitch;
    }
    // Fills up to five lines, so that y and the barcode and frame placed from it do not ride up on
    // a bill with few terms.
    for (qsizetype i = m_bill.terms.size(); i < 5; ++i)
        y += pitch;
    // The Selection form carries the bill number as a barcode; when that cannot be drawn, the
    // number is printed between asterisks instead.
    if (m_twin && !drawCode39(m_pen.page(), L, W - 100, y - 400, 430, m_bill.invoiceNo))
        centred(y - 400, QLatin1Char('*') + m_bill.invoiceNo + QLatin1Char('*'), plain(24));
    right(W - 150, signY, sign, bold());
    // On the first page the frame takes in everything from T. On a further page it starts at T +
    // 250, where the box of pageHead() ends.
    if (m_doc.pageNo() == 1)
        box(L + 135, T, R, y + 100);
    else
        box(L + 135, T + 250, R, y + 200);
}

} // namespace taxinvoice

bool drawTaxInvoice(report_output::PageJob& job, const InvoiceRecord& bill, const InvoiceOptions& options)
{
    taxinvoice::TaxInvoice invoice(job, bill, options);
    const bool ok = invoice.draw();
    // Set whether or not draw() succeeded; the result tells the caller about a failure.
    job.drawn = true;
    return ok;
}

} // namespace invoices
