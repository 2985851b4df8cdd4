/*
 * Draws one carting bill over as many pages as its lines need. drawCartingBill makes a
 * CartingPage, which hands its heading and its two footers to a PagedDocument as callbacks; draw()
 * then feeds it one line at a time with the line's figures and whether the page is full, and the
 * footers read the sums back through carried(). heading() fixes the heights that the lines and
 * footers are placed by, so it has to run before them. The tax rates of the last line drawn are
 * kept for the closing totals.
 */
#include "CartingBillLayout.h"

#include "BillPage.h"
#include "BillPageParts.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Words.h"
#include "report_output/paged/PagedDocument.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"

#include <algorithm>

using namespace report_output;

namespace invoices {

// Each line joins the first group equal in code, rates and item, or opens a new one. Two lines of
// 2 trips and 10 and of 3 trips and 15 at one rate become 5 trips and 25; a different rate keeps
// them apart.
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
            // The sums start at zero because the line that opens the group is added below like the
            // others.
            first.trips = first.qty = first.amount = Decimal();
            out.push_back(first);
            g = out.end() - 1;
        }
        g->trips += l.trips;
        g->qty += l.qty;
        g->amount += l.amount;
    }
    // Stable, so groups of one material at different rates stay in the order they were first met.
    std::stable_sort(out.begin(), out.end(), [](const CartingLine& a, const CartingLine& b) { return a.item < b.item; });
    return out;
}

namespace {

const LineStyle kCartingPen{3};

// The carting bill on a paged document; positions as the twips layout gives
// them (dx from L).
class CartingPage : BillPage {
public:
    // Holds the bill by reference and, in the callbacks of parts(), its own address: the record
    // must outlive the page, and the page must not be copied or moved. m_doc is declared last, so
    // the other members are set up before parts() is called.
    CartingPage(report_output::PageJob& job, const CartingBillRecord& bill, const InvoiceOptions& o)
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
            // Neighbours are enough to compare: if no two in a row differ in total rate, the whole
            // bill has one. Once false, the flag stays so, and totals() leaves the percentages
            // off.
            if (i + 1 < m_lines.size()) {
                const CartingLine& n = m_lines[i + 1];
                if (n.sgstP + n.cgstP + n.igstP != l.sgstP + l.cgstP + l.igstP)
                    m_oneRate = false;
            }
            const Decimal k = m_o.kilograms ? l.qty * Decimal(1000) : l.qty;
            const QString code = l.ratePer.value_or(QString());
            // A quantity of 12.5 counts as 12500 with kilograms on, and then goes to the second
            // slot whatever its code. Otherwise T or a null code goes there, Q to the third, and
            // other codes such as B to neither.
            const bool tons = m_o.kilograms || !l.ratePer || code == QLatin1String("T");
            const bool qm = !m_o.kilograms && code == QLatin1String("Q");
            // The bill's totals have their room under the lines on every
            // page: a full page turns only for a line that follows.
            const bool full = y >= R - 200 && i + 1 < m_lines.size();
            if (!m_doc.lineDone({l.trips, tons ? k : Decimal(), qm ? l.qty : Decimal(), l.amount}, full))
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
    // The slot numbers follow the order of the list draw() gives to lineDone(); the two change
    // together.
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
            // heading() leaves y under the column heads, so the extra room of a later page is
            // added after it; the first page gets its 300 in draw().
            heading();
            if (turn)
                y += 350;
        };
        p.continuedFooter = [this](const PageTurn& turn) {
            // A heading without a turn prints no page number, so that page's number is written
            // here, once another page is known to follow; a bill of one page carries none.
            at(0, T, QStringLiteral("Page # ") + Format(turn.from, u"##"), plain());
            right(W, B1 + 400, QStringLiteral("continue to Page # ") + QString::number(turn.to), plain());
            y = R + 100;
            totalsRow(m_o.kilograms ? u"#######0" : u"######0.00", QStringLiteral("Total"), amount());
            y += 225;
            if (!qm().isZero()) {
                const QString total = FormatQty(qm());
                in(4800, 6800 - widthOf(total, plain()) - kGap, y, QStringLiteral("Total Q.M."), plain(), 225);
                right(6800, y, total, plain());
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
    // A label from 6900 to the rule at 8500 and its amount ending at X - 100.
    void amountRow(double atY, const QString& label, const Decimal& amt, const TextStyle& style) const
    {
        in(6900, 8500 - kGap, atY, label, style, 250);
        in(8500 + kGap, W - 100, atY, FormatAmount(amt), style.rightIn(), 250);
    }
    void taxSummary();
    void totals();
    void footer(const QString& label, const Decimal& amt);

    const CartingBillRecord& m_bill;
    std::vector<CartingLine> m_lines;
    // Heights set by heading(): the last heading line, the top of the box, the foot of the lines
    // and the bottom of the box. They are zero until it has run.
    double Yc = 0, B0 = 0, R = 0, B1 = 0;
    Decimal m_sgst, m_cgst, m_igst;
    bool m_oneRate = true;
    PagedDocument m_doc;
};

void CartingPage::heading()
{
    const InvoiceCompany& c = m_o.company;
    const QString title = QStringLiteral("CARTING INVOICE");
    // The copy label ends the last heading line; that line stays short of it.
    const QString label = copyLabelText(m_o.copy);
    const double labelLeft = W - widthOf(label, bold(10)) - kGap;
    if (m_o.printHeading) {
        m_pen.centred(T, title, bold(12));
        centredLine(T + 300, c.name, bold(18));
        centredLine(T + 750, c.add1 + QLatin1Char(' ') + c.add2, plain());
        // The address is at T + 750 and each line after it adds 250: the business details land at
        // T + 1250, or at T + 1000 when there is no phone line.
        Yc = T + 750;
        if (!c.phoneLine.isEmpty()) {
            Yc += 250;
            centredLine(Yc, c.phoneLine, plain());
        }
        Yc += 250;
        centredLine(Yc, c.businessDetails, plain(), 185, labelLeft);
    } else {
        m_pen.centred(T + 1400, title, bold(12));
        Yc = T + 1550;
    }
    right(W, Yc, label, bold(10));
    B0 = Yc + 300;
    // R moves with Yc, so the height from B0 to R is H - 2400 under any heading. B1 is measured
    // from T, so a taller heading takes its room from the terms: B1 - (R + 2300) is 1470 with Yc
    // at T + 1250 and 1170 at T + 1550.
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
    // The bill's own values down the right of the block, at their rows; the
    // party's texts down the left, up to the rule at 7200, the rows it has
    // taking the room of the ones it has not, so a long name wraps.
    const auto rightPart = [&](double atY, const QString& label, const QString& value, bool valueBold = false) {
        in(7500, before(8500), atY, label, plain(), 250);
        in(8500, W - 50, atY, QStringLiteral(": ") + value, valueBold ? bold() : plain(), 250);
    };
    const double top = B0 + 100;
    rightPart(top, QStringLiteral("Bill No."), m_bill.invoiceNo, true);
    rightPart(top + 250, QStringLiteral("Date"), FormatDate(m_bill.date));
    rightPart(top + 750, QStringLiteral("From Date"), FormatDate(m_bill.fromDate));
    rightPart(top + 1000, QStringLiteral("To Date"), FormatDate(m_bill.toDate));

    const double end = 7200 - kGap;
    QList<Row> rows{{{150, end, QStringLiteral("M/s. ") + p.name, bold()}}};
    for (const QString& line : {p.add1, p.add2, p.add3})
        if (!line.isEmpty())
            rows.append({{700, end, line, plain()}});
    if (!p.state.isEmpty())
        rows.append({{700, before(1600), QStringLiteral("State "), plain()},
                     {1600, end, QStringLiteral(":  ") + p.state + QStringLiteral("   /   Code : ") + p.stateNo,
                      plain()}});
    if (!p.gstNo.isEmpty())
        rows.append({{700, before(1600), QStringLiteral("GST No"), plain()},
                     {1600, 4500 - kGap, QStringLiteral(":  ") + p.gstNo, bold()},
                     {4500, before(5500), QStringLiteral("PAN No"), plain()},
                     {5500, end, QStringLiteral(":  ") + p.panNo, bold()}});
    Row site;
    if (!m_bill.place.isEmpty())
        site << Cell{700, before(1600), QStringLiteral("Site Name"), plain()}
             << Cell{1600, 4500 - kGap, QStringLiteral(":  ") + m_bill.place, bold()};
    if (!m_bill.hsnCode.isEmpty())
        site << Cell{4500, before(5500), QStringLiteral("HSN Code"), plain()}
             << Cell{5500, end, QStringLiteral(":  ") + m_bill.hsnCode, bold()};
    if (!site.isEmpty())
        rows.append(site);
    // Seven rows at most: at 250 apart they take 1750 of the 1870 between B0 + 100 and B0 + 1970,
    // and fewer rows leave more for a text that wraps.
    flow(top, B0 + 2000 - kGap, 250, rows);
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
    const double h = 250;
    right(500, y, Format(no, u"###") + QLatin1Char('.'), plain());
    QString desc = m_o.onlyMaterial ? l.item : l.site, rest;
    if (!m_o.onlyMaterial && desc.size() > 40) {
        // A site text over 40 characters breaks after its first "to ", else at the last space up
        // to place 40, else at 40. "Stone quarry at north hill to new bridge road work" has "to "
        // at 27: the first part is 30 characters, and the rest starts at 29, with the space.
        const qsizetype to = desc.indexOf(QLatin1String("TO "), 0, Qt::CaseInsensitive);
        qsizetype cut = to >= 0 ? to + 3 : desc.lastIndexOf(QLatin1Char(' '), 40);
        if (cut <= 0)
            cut = 40;
        rest = desc.mid(to >= 0 ? to + 2 : cut);
        desc = desc.left(cut);
    }
    // Each text keeps to its column: the description up to the rule at 5000.
    in(600, 5000 - kGap, y, desc, plain(), rest.isEmpty() ? h : 225);
    if (!rest.isEmpty())
        in(550, 5000 - kGap, y + 225, rest, plain(), h);
    in(5000 + kGap, 5500, y, Format(l.trips, u"####"), plain().rightIn(), h);
    QString unit;
    if (l.qty > Decimal()) {
        in(5600 + kGap, 6500, y,
           m_o.kilograms ? Format(l.qty * Decimal(1000), u"########0") : FormatQty(l.qty), plain().rightIn(), h);
        unit = cartingUnit(l.ratePer);
    } else {
        unit = l.ratePer.value_or(QString());
    }
    if (m_o.kilograms)
        unit = QStringLiteral("Kgs");
    // The rate is divided as the quantity is multiplied, so the amount still agrees: 12.5 at 450
    // prints as 12500 at 0.45000.
    const QString rate = m_o.kilograms ? Format(l.rate / Decimal(1000), u"##0.00000") : FormatAmount(l.rate);
    // The unit and the rate share the column from 6600 to 8500.
    const double rateLeft = 8350 - widthOf(rate, plain()) - kGap;
    // A line whose quantity equals its trips reads "Trip", ahead of its code and of "Kgs". The
    // unit ends where the rate begins: a rate 900 wide leaves it 6550 to 7420.
    in(6550, std::max(6600.0, rateLeft), y, l.trips == l.qty ? QStringLiteral("Trip") : unit, plain(), h);
    in(6600 + kGap, 8350, y, rate, plain().rightIn(), h);
    in(8500 + kGap, W - 100, y, FormatAmount(l.amount), plain().rightIn(), h);
    // A description on two lines takes the room of its second line.
    if (!rest.isEmpty())
        y += 225;
    // A line takes 250, a split one 475, and 50 more with a rule under it; draw() tests this new y
    // against R.
    y += 250;
    if (m_o.lineInBill) {
        rule(135, y, W, y);
        y += 50;
    }
}

void CartingPage::totalsRow(QStringView tonsPicture, const QString& label, const Decimal& amt)
{
    const double h = 225;
    in(3500, 5000 - kGap, y, tons().isZero() ? QStringLiteral("Total Trips") : QStringLiteral("Total "), bold(), h);
    in(5000 + kGap, 5500, y, Format(trips(), u"####0"), bold().rightIn(), h);
    if (!tons().isZero())
        in(5600 + kGap, 6550, y, Format(tons(), tonsPicture), bold().rightIn(), h);
    amountRow(y, label, amt, plain());
}

void CartingPage::taxSummary()
{
    const CartingBillRecord& b = m_bill;
    if (b.sgstAmt.isZero() && b.cgstAmt.isZero() && b.igstAmt.isZero()) {
        in(100, 6600 - kGap, R + 550, QStringLiteral("GST Type : ") + b.taxTypeName, bold(), 250);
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
    // Each figure ends at its place and keeps to its own room.
    const auto figure = [&](double from, double to, double atY, const Decimal& v) {
        in(from + kGap, to, atY, FormatAmount(v), plain(s).rightIn(), 200);
    };
    for (const CartingTaxSlot& slot : b.taxSlots) {
        // An unused slot is passed before r moves, so it leaves no gap.
        if (!(slot.taxable > Decimal()))
            continue;
        r += 200;
        figure(135, 1200, r, slot.taxable);
        figure(1200, 1900, r, slot.rate);
        figure(1900, 2900, r, slot.amount);
        if (slot.cgstAmount > Decimal()) {
            figure(2900, 4100, r, slot.cgstRate);
            figure(4100, 5100, r, slot.cgstAmount);
        }
    }
}

void CartingPage::totals()
{
    const CartingBillRecord& b = m_bill;
    y = R + 50;
    totalsRow(m_o.kilograms ? u"#######0" : u"######0.000", QStringLiteral("Gross Total"), b.bamt);
    // A zero amount takes no row and those after it move up: a bill with no IGST but with another
    // amount, CGST, SGST and a round off has its rows at R + 50, 300, 550, 800 and 1025, above the
    // rule at R + 1300.
    const auto row = [&](double step, const QString& label, const Decimal& amt) {
        if (amt.isZero())
            return;
        y += step;
        amountRow(y, label, amt, plain());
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
        in(200, 6600 - kGap, R + 1125, QStringLiteral("Company GST No : ") + c.gstNo, bold(), 250);
    if (!c.panNo.isEmpty())
        in(200, 6600 - kGap, R + 1400, QStringLiteral("Company PAN No : ") + c.panNo, bold(), 250);
    // Figure and words come from the same amt, so a page that runs on spells out its page amount
    // and the last one the bill's.
    amountRow(R + 1400, label, amt, bold());
    in(100, W - 50, R + 1725, QStringLiteral("Rupees. ") + AmountInWords(amt), plain(), 275);
    in(100, W - 50, R + 2025, c.remark1, bold(), 275);
    const QString title = QStringLiteral("Terms & Conditions :");
    at(100, R + 2350, title, bold());
    // The left limit is past the title: 100 for its place, 100 that a left text starts in, its
    // width and two gaps, so a title 1800 wide gives 2060.
    in(100 + 100 + widthOf(title, bold()) + 2 * kGap, W - 150, R + 2350, QStringLiteral("For, ") + c.name,
       bold().rightIn(), 250);
    const QString sign = QStringLiteral("[Authorised Signatory]");
    // The limits are taken from the signature drawn next: its row, B1 - 300, and its left edge
    // less a gap. Moving the signature means moving both.
    drawTerms(m_pen.page(), L + 150, R + 2600, m_bill.terms, S, X - 50, B1 - 300,
              X - 150 - widthOf(sign, bold()) - kGap);
    right(W - 150, B1 - 300, sign, bold());
    at(100, B1 + 100, QStringLiteral("E.& O.E."), plain());
}

} // namespace

bool drawCartingBill(report_output::PageJob& job, const CartingBillRecord& bill, const InvoiceOptions& options)
{
    CartingPage page(job, bill, options);
    const bool ok = page.draw();
    job.drawn = true;
    return ok;
}

} // namespace invoices
