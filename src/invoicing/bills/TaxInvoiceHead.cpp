/*
 * Draws the top of a tax invoice's first page, from the company heading down to the column heads
 * of the line table. head() runs the parts in a fixed order: the QR picture goes first because its
 * size and lower edge decide how wide later texts may be, and the e-invoice block then settles
 * where the party block can start. From that height follow the band of party and bill details and
 * the ruled strip of column heads. The parts share the running height y and the positions
 * m_qrSide, m_qrBottom, m_ptop and m_hband, which later parts of the page read as well.
 */
#include "TaxInvoice.h"

#include "BillPageParts.h"
#include "QrPicture.h"
#include "core/routines/Dates.h"

#include <algorithm>

using namespace report_output;

namespace invoices::taxinvoice {

void TaxInvoice::head()
{
    y = T;
    // Must come before any text: besideQr() and qrLeft() rest on the side and lower edge set here,
    // and a heading drawn earlier could run through the picture.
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
    // The party and bill details get 1500 of height and the column heads 550 below them. With
    // m_ptop at 3000, the rules fall at 3000, 4500 and 5050.
    m_hband = m_ptop + 1500;
    y = m_ptop;
    line(135, m_ptop, W, m_ptop);
    line(135, m_hband, W, m_hband);
    line(135, m_hband + 550, W, m_hband + 550);
    // 7100 is left out here because the next rule draws it from m_ptop down, where it also parts
    // the party block from the bill block.
    for (double dx : {600.0, 1800.0, 3100.0, 5100.0, 6100.0, 7800.0, 8900.0})
        line(dx, m_hband, dx, m_hband + 550);
    line(7100, m_ptop, 7100, m_hband + 550);

    y += 100;
    // Both blocks start from this one height and take it as an argument, so neither depends on
    // where the other leaves y. columnHeads() sets y afresh from m_hband.
    const double y0 = y;
    partyBlock(y0);
    billBlock(y0);
    columnHeads();
}

// A line of the heading: centred on the page where it stays clear of the
// frame and the QR picture, else kept in the room left of the picture.
void TaxInvoice::headLine(double atY, const QString& t, const TextStyle& s) const
{
    // The last two arguments are the limits the text must stay within; the right one moves in when
    // atY lies beside the picture.
    centredLine(atY, t, s, 185, besideQr(atY) ? qrLeft() - 100 : W - 50);
}

// The picture of the signed QR text at the top right, its quiet zone
// included, at a size a 150 dpi scan reads.
void TaxInvoice::qrPicture()
{
    // On either early return m_qrSide stays 0, which the rest of the page reads as "no picture",
    // so texts get the full width.
    if (m_bill.signedQrCode.size() <= 4)
        return;
    const QImage picture = qrImage(m_bill.signedQrCode);
    if (picture.isNull())
        return;
    if (!m_o.qrFolder.isEmpty())
        writeQrBitmap(qrFileName(m_o.qrFolder, m_bill.invoiceNo), picture);
    // The side has to be set before the picture is placed, since qrLeft() subtracts it from W. The
    // picture's right edge thus lands 50 short of W, and its top 50 below T.
    m_qrSide = qrPrintedSide(picture);
    m_qrBottom = T + 50 + m_qrSide;
    m_pen.page().drawPicture(picture, L + qrLeft(), T + 50, m_qrSide, m_qrSide);
}

void TaxInvoice::einvoiceBlock()
{
    // Without an IRN y stays on the title row, and the party block moves up by the room the block
    // would have taken.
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
    const QString label = copyLabelText(m_o.copy);
    const TextStyle labelStyle = bold(10);
    const double labelWidth = widthOf(label, labelStyle);
    // The copy label goes under the date when both do not fit on the row.
    const auto labelEnd = [&](double atY) { return besideQr(atY) ? qrLeft() - 100 : W - 100; };
    // Leaving the gaps aside, a date 1800 wide and a label 2500 wide need 4000 + 100 + 1800 + 2500
    // = 8400. With the label's end at 9000 they share the row; with a picture pulling it in to
    // 8000, the label goes to the next one.
    const bool ownRow = 4000 + 100 + widthOf(ackDate, bold()) + 2 * kGap + labelWidth > labelEnd(y);
    in(4000, ownRow ? labelEnd(y) : labelEnd(y) - labelWidth - 2 * kGap, y, ackDate, bold(), 230);
    if (ownRow)
        y += 250;
    // labelEnd(y) is asked again because y may have moved below the picture, where the label can
    // reach out to W - 100. y stays on the label's row, from which head() measures the start of
    // the party block.
    in(labelEnd(y) - labelWidth - kGap, labelEnd(y), y, label, labelStyle.rightIn());
}

void TaxInvoice::partyBlock(double y0)
{
    // The rows end 30 above the rule of the column heads and short of the rule at 7100.
    const double bottom = m_hband - 30, right = 7100 - kGap;
    const bool named = m_bill.party && !m_bill.party->name.isEmpty();
    // Outside the Selection form, a bill without a named party prints its remark1 in the name's
    // place and nothing else in the block. The Selection form goes on with an empty party instead.
    if (!m_twin && !named) {
        in(150, right, y0, QStringLiteral("M/s. ") + m_bill.remark1, bold(), bottom - y0);
        return;
    }
    const InvoiceParty p = m_bill.party.value_or(InvoiceParty{});
    // Rows are gathered first and laid out together, so an absent third address line, GST or PAN
    // number leaves no gap.
    QList<Row> rows{{{150, right, QStringLiteral("M/s. ") + p.name, bold()}},
                    {{150, right, p.add2.isEmpty() ? p.add1 : p.add1 + QLatin1Char(',') + p.add2, plain()}}};
    if (!p.add3.isEmpty())
        rows.append({{150, right, p.add3, plain()}});
    if (!p.gstNo.isEmpty()) {
        // The GST number gives up the room from 3800 on only when a state shares its row.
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
    // The first line is 220 high from y - 20, so it ends at y + 200, exactly where the second
    // begins. The second is 290 high and ends at m_hband + 540, just above the rule at m_hband +
    // 550.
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

} // namespace invoices::taxinvoice
