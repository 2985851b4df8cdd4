#include "CartingBillLayout.h"

#include "BillPageParts.h"
#include "SlipBlocks.h"
#include "BillPage.h"
#include "paged/PagedDocument.h"
#include "print/PageSink.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "routines/Words.h"

#include <algorithm>

using namespace report_output;

namespace invoices {

std::vector<CartingLine> linesByMaterial(const std::vector<CartingLine>& lines)
{
    std::vector<CartingLine> out;
    for (const CartingLine& l : lines) {
        auto g = std::find_if(out.begin(), out.end(), [&l](const CartingLine& o) {
            return o.ratePer == l.ratePer && o.rate == l.rate && o.item == l.item && o.rateWithTax == l.rateWithTax
                   && o.sgstP == l.sgstP && o.cgstP == l.cgstP && o.igstP == l.igstP;
        });
        if (g == out.end()) {
            CartingLine first = l;
            first.site.clear();
            first.trips = first.qty = first.amount = Decimal();
            out.push_back(first);
            g = out.end() - 1;
        }
        g->trips += l.trips;
        g->qty += l.qty;
        g->amount += l.amount;
    }
    std::stable_sort(out.begin(), out.end(), [](const CartingLine& a, const CartingLine& b) { return a.item < b.item; });
    return out;
}

namespace {

const LineStyle kCartingPen{3};

// The carting bill on a paged document; positions as the twips layout gives
// them (dx from L).
class CartingPage : BillPage {
public:
    CartingPage(slips::SlipJob& job, const CartingBillRecord& bill, const InvoiceOptions& o)
        : BillPage(job, o), m_bill(bill), m_doc(job.sink, m_pen.y, parts())
    {
        m_lines = o.onlyMaterial ? linesByMaterial(bill.lines) : bill.lines;
    }

    bool draw()
    {
        startPage();
        m_doc.begin();
        y += 200;
        y += 100;
        int no = 0;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const CartingLine& l = m_lines[i];
            m_sgst = l.sgstP;
            m_cgst = l.cgstP;
            m_igst = l.igstP;
            drawLine(++no, l);
            if (i + 1 < m_lines.size()) {
                const CartingLine& n = m_lines[i + 1];
                if (n.sgstP + n.cgstP + n.igstP != l.sgstP + l.cgstP + l.igstP)
                    m_oneRate = false;
            }
            const Decimal k = m_o.kilograms ? l.qty * Decimal(1000) : l.qty;
            const QString code = l.ratePer.value_or(QString());
            const bool tons = m_o.kilograms || !l.ratePer || code == QLatin1String("T");
            const bool qm = !m_o.kilograms && code == QLatin1String("Q");
            if (!m_doc.lineDone({l.trips, tons ? k : Decimal(), qm ? l.qty : Decimal(), l.amount}, y >= R - 200))
                return false;
        }
        m_doc.end();
        return true;
    }

private:
    void rule(double dx1, double y1, double dx2, double y2) const
    {
        drawRule(m_pen.page(), L + dx1, y1, L + dx2, y2, kCartingPen);
    }
    Decimal trips() const { return m_doc.carried(0); }
    Decimal tons() const { return m_doc.carried(1); }
    Decimal qm() const { return m_doc.carried(2); }
    Decimal amount() const { return m_doc.carried(3); }

    PagedDocument::Parts parts()
    {
        PagedDocument::Parts p;
        p.heading = [this](const PageTurn* turn) {
            if (turn)
                at(0, T, QStringLiteral("Page # ") + Format(turn->to, u"##"), plain());
            heading();
            if (turn)
                y += 350;
        };
        p.continuedFooter = [this](const PageTurn& turn) {
            at(0, T, QStringLiteral("Page # ") + Format(turn.from, u"##"), plain());
            right(W, B1 + 400, QStringLiteral("continue to Page # ") + QString::number(turn.to), plain());
            y = R + 100;
            totalsRow(m_o.kilograms ? u"#######0" : u"######0.00", QStringLiteral("Total"), amount());
            y += 225;
            if (!qm().isZero()) {
                at(4800, y, QStringLiteral("Total Q.M."), plain());
                right(6800, y, FormatQty(qm()), plain());
            }
            footer(QStringLiteral("Page Amount"), amount());
        };
        p.lastFooter = [this] {
            taxSummary();
            totals();
            footer(QStringLiteral("Bill Amount"), m_bill.amount);
        };
        return p;
    }

    void heading();
    void partyBlock();
    void columnHeads();
    void drawLine(int no, const CartingLine& l);
    void totalsRow(QStringView tonsPicture, const QString& label, const Decimal& amt);
    void taxSummary();
    void totals();
    void footer(const QString& label, const Decimal& amt);

    const CartingBillRecord& m_bill;
    std::vector<CartingLine> m_lines;
    double Yc = 0, B0 = 0, R = 0, B1 = 0;
    Decimal m_sgst, m_cgst, m_igst;
    bool m_oneRate = true;
    PagedDocument m_doc;
};

void CartingPage::heading()
{
    const InvoiceCompany& c = m_o.company;
    const QString title = QStringLiteral("CARTING INVOICE");
    if (m_o.printHeading) {
        m_pen.centred(T, title, bold(12));
        m_pen.centred(T + 300, c.name, bold(18));
        m_pen.centred(T + 750, c.add1 + QLatin1Char(' ') + c.add2, plain());
        Yc = T + 750;
        if (!c.phoneLine.isEmpty()) {
            Yc += 250;
            m_pen.centred(Yc, c.phoneLine, plain());
        }
        Yc += 250;
        m_pen.centred(Yc, c.businessDetails, plain());
    } else {
        m_pen.centred(T + 1400, title, bold(12));
        Yc = T + 1550;
    }
    right(W, Yc, copyLabelText(m_o.copy), bold(10));
    B0 = Yc + 300;
    R = Yc + H - 2100;
    B1 = T + H + 2920;

    drawBox(m_pen.page(), QRectF(QPointF(L + 135, B0), QPointF(X, B1)), kCartingPen);
    for (double atY : {B0 + 2000, B0 + 2600, R, R + 1700, R + 2000, R + 2300})
        rule(135, atY, W, atY);
    rule(135, R + 350, 6600, R + 350);
    rule(6600, R + 1300, W, R + 1300);
    rule(600, B0 + 2000, 600, R);
    for (double dx : {5000.0, 5600.0})
        rule(dx, B0 + 2000, dx, R + 325);
    for (double dx : {6600.0, 8500.0})
        rule(dx, B0 + 2000, dx, R + 1700);
    rule(7200, B0, 7200, R);
    partyBlock();
    columnHeads();
}

void CartingPage::partyBlock()
{
    if (!m_bill.party)
        return;
    const CartingParty& p = *m_bill.party;
    const auto rightPart = [&](double atY, const QString& label, const QString& value, bool valueBold = false) {
        at(7500, atY, label, plain());
        at(8500, atY, QStringLiteral(": ") + value, valueBold ? bold() : plain());
    };
    double r = B0 + 100;
    at(150, r, QStringLiteral("M/s. ") + p.name, bold());
    rightPart(r, QStringLiteral("Bill No."), m_bill.invoiceNo, true);
    r += 250;
    at(700, r, p.add1, plain());
    rightPart(r, QStringLiteral("Date"), FormatDate(m_bill.date));
    r += 250;
    at(700, r, p.add2, plain());
    r += 250;
    at(700, r, p.add3, plain());
    rightPart(r, QStringLiteral("From Date"), FormatDate(m_bill.fromDate));
    r += 250;
    if (!p.state.isEmpty()) {
        at(700, r, QStringLiteral("State "), plain());
        at(1600, r, QStringLiteral(":  ") + p.state + QStringLiteral("   /   Code : ") + p.stateNo, plain());
    }
    rightPart(r, QStringLiteral("To Date"), FormatDate(m_bill.toDate));
    r += 250;
    if (!p.gstNo.isEmpty()) {
        at(700, r, QStringLiteral("GST No"), plain());
        at(1600, r, QStringLiteral(":  ") + p.gstNo, bold());
        at(4500, r, QStringLiteral("PAN No"), plain());
        at(5500, r, QStringLiteral(":  ") + p.panNo, bold());
    }
    r += 250;
    if (!m_bill.place.isEmpty()) {
        at(700, r, QStringLiteral("Site Name"), plain());
        at(1600, r, QStringLiteral(":  ") + m_bill.place, bold());
    }
    if (!m_bill.hsnCode.isEmpty()) {
        at(4500, r, QStringLiteral("HSN Code"), plain());
        at(5500, r, QStringLiteral(":  ") + m_bill.hsnCode, bold());
    }
}

void CartingPage::columnHeads()
{
    const double Yh = B0 + 2200;
    at(130, Yh - 125, QStringLiteral("Sr."), bold());
    at(130, Yh + 120, QStringLiteral("No."), bold());
    at(580, Yh, QStringLiteral("Description"), bold());
    at(5080, Yh, QStringLiteral("Trip"), bold());
    right(6530, Yh, QStringLiteral("Quantity"), bold());
    at(6580, Yh, QStringLiteral("Unit"), bold());
    right(8380, Yh - 125, QStringLiteral("Basic"), bold());
    right(8380, Yh + 120, QStringLiteral("Rate"), bold());
    right(W - 100, Yh - 125, QStringLiteral("Amount"), bold());
    right(W - 100, Yh + 120, QStringLiteral("Rs.   Ps."), bold());
    y = Yh + 200;
}

// The unit text of a unit code.
QString cartingUnit(const std::optional<QString>& code)
{
    if (!code)
        return {};
    if (*code == QLatin1String("T"))
        return QStringLiteral("Ton");
    if (*code == QLatin1String("Q"))
        return QStringLiteral("Q.M.");
    if (*code == QLatin1String("B"))
        return QStringLiteral("Bras");
    return *code;
}

void CartingPage::drawLine(int no, const CartingLine& l)
{
    right(500, y, Format(no, u"###") + QLatin1Char('.'), plain());
    QString desc = m_o.onlyMaterial ? l.item : l.site, rest;
    if (!m_o.onlyMaterial && desc.size() > 40) {
        const qsizetype to = desc.indexOf(QLatin1String("TO "), 0, Qt::CaseInsensitive);
        qsizetype cut = to >= 0 ? to + 3 : desc.lastIndexOf(QLatin1Char(' '), 40);
        if (cut <= 0)
            cut = 40;
        rest = desc.mid(to >= 0 ? to + 2 : cut);
        desc = desc.left(cut);
    }
    at(600, y, desc, plain());
    if (!rest.isEmpty())
        at(550, y + 225, rest, plain());
    right(5500, y, Format(l.trips, u"####"), plain());
    QString unit;
    if (l.qty > Decimal()) {
        right(6500, y, m_o.kilograms ? Format(l.qty * Decimal(1000), u"########0") : FormatQty(l.qty), plain());
        unit = cartingUnit(l.ratePer);
    } else {
        unit = l.ratePer.value_or(QString());
    }
    if (m_o.kilograms)
        unit = QStringLiteral("Kgs");
    at(6550, y, l.trips == l.qty ? QStringLiteral("Trip") : unit, plain());
    right(8350, y, m_o.kilograms ? Format(l.rate / Decimal(1000), u"##0.00000") : FormatAmount(l.rate), plain());
    right(W - 100, y, FormatAmount(l.amount), plain());
    // A description on two lines takes the room of its second line.
    if (!rest.isEmpty())
        y += 225;
    y += 250;
    if (m_o.lineInBill) {
        rule(135, y, W, y);
        y += 50;
    }
}

void CartingPage::totalsRow(QStringView tonsPicture, const QString& label, const Decimal& amt)
{
    if (tons().isZero()) {
        at(3500, y, QStringLiteral("Total Trips"), bold());
        right(5500, y, Format(trips(), u"####0"), bold());
    } else {
        at(3500, y, QStringLiteral("Total "), bold());
        right(5500, y, Format(trips(), u"####0"), bold());
        right(6550, y, Format(tons(), tonsPicture), bold());
    }
    at(6900, y, label, plain());
    right(W - 100, y, FormatAmount(amt), plain());
}

void CartingPage::taxSummary()
{
    const CartingBillRecord& b = m_bill;
    if (b.sgstAmt.isZero() && b.cgstAmt.isZero() && b.igstAmt.isZero()) {
        at(100, R + 550, QStringLiteral("GST Type : ") + b.taxTypeName, bold());
        return;
    }
    const double s = S - 1 > 0 ? S - 1 : 1;
    const bool intra = b.intraState;
    const TextStyle head{.font = m_pen.font, .size = s, .bold = true, .underline = true};
    double r = R + 450;
    right(1200, r, QStringLiteral("        GST On"), head);
    right(1900, r, intra ? QStringLiteral(" SGST%") : QStringLiteral(" IGST%"), head);
    right(2900, r, intra ? QStringLiteral("   SGST Amt") : QStringLiteral("   IGST Amt"), head);
    const bool cgst = b.cgstAmt > Decimal();
    if (cgst) {
        right(4100, r, QStringLiteral("CGST%"), head);
        right(5100, r, QStringLiteral(" CGST Amt"), head);
    }
    for (const CartingTaxSlot& slot : b.taxSlots) {
        if (!(slot.taxable > Decimal()))
            continue;
        r += 200;
        right(1200, r, FormatAmount(slot.taxable), plain(s));
        right(1900, r, FormatAmount(slot.rate), plain(s));
        right(2900, r, FormatAmount(slot.amount), plain(s));
        if (slot.cgstAmount > Decimal()) {
            right(4100, r, FormatAmount(slot.cgstRate), plain(s));
            right(5100, r, FormatAmount(slot.cgstAmount), plain(s));
        }
    }
}

void CartingPage::totals()
{
    const CartingBillRecord& b = m_bill;
    y = R + 50;
    totalsRow(m_o.kilograms ? u"#######0" : u"######0.000", QStringLiteral("Gross Total"), b.bamt);
    const auto row = [&](double step, const QString& label, const Decimal& amt) {
        if (amt.isZero())
            return;
        y += step;
        at(6900, y, label, plain());
        right(W - 100, y, FormatAmount(amt), plain());
    };
    const auto rate = [&](const Decimal& r) {
        return m_oneRate ? QStringLiteral(" : ") + FormatAmount(r) + QStringLiteral(" %") : QString();
    };
    row(250, b.otherDesc, b.otherAmt);
    row(250, QStringLiteral("+ IGST") + rate(m_igst), b.igstAmt);
    row(250, QStringLiteral("+ CGST") + rate(m_cgst), b.cgstAmt);
    row(250, QStringLiteral("+ SGST") + rate(m_sgst), b.sgstAmt);
    row(225, QStringLiteral("Round off "), b.roundOff);
}

void CartingPage::footer(const QString& label, const Decimal& amt)
{
    const InvoiceCompany& c = m_o.company;
    if (!c.gstNo.isEmpty())
        at(200, R + 1125, QStringLiteral("Company GST No : ") + c.gstNo, bold());
    if (!c.panNo.isEmpty())
        at(200, R + 1400, QStringLiteral("Company PAN No : ") + c.panNo, bold());
    at(6900, R + 1400, label, bold());
    right(W - 100, R + 1400, FormatAmount(amt), bold());
    at(100, R + 1725, QStringLiteral("Rupees. ") + AmountInWords(amt), plain());
    at(100, R + 2025, c.remark1, bold());
    at(100, R + 2350, QStringLiteral("Terms & Conditions :"), bold());
    right(W - 150, R + 2350, QStringLiteral("For, ") + c.name, bold());
    drawTerms(m_pen.page(), L + 150, R + 2600, m_bill.terms, S);
    right(W - 150, B1 - 300, QStringLiteral("[Authorised Signatory]"), bold());
    at(100, B1 + 100, QStringLiteral("E.& O.E."), plain());
}

} // namespace

bool drawCartingBill(slips::SlipJob& job, const CartingBillRecord& bill, const InvoiceOptions& options)
{
    CartingPage page(job, bill, options);
    const bool ok = page.draw();
    job.drawn = true;
    return ok;
}

} // namespace invoices
