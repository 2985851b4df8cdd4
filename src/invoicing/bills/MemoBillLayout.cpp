/*
 * Draws a memo bill on a single page of fixed form. The page object hands its heading and last
 * footer to a paged document as callbacks, then draws the lines between begin and end. The heading
 * comes first because it works out the vertical positions that the party block, lines, totals and
 * footer measure from. While lines are drawn, y runs down the page and the document adds up brass
 * and tons, which the totals read back. Amounts are printed as the memo holds them and are not
 * recomputed from the lines.
 */
#include "MemoBillLayout.h"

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

// Type "T" with a party that is not a cash account gives "TAX INVOICE  (DEBIT MEMO)"; any other
// type, an empty one too, counts as retail.
QString memoTitle(const MemoRecord& memo)
{
    return (memo.invType == QLatin1String("T") ? QStringLiteral("TAX") : QStringLiteral("RETAIL")) +
           (memo.cashMemo() ? QStringLiteral(" INVOICE (CASH MEMO)") : QStringLiteral(" INVOICE  (DEBIT MEMO)"));
}

namespace {

const LineStyle kMemoPen{3};
// Red sits in the low byte of these colours: 16711680 is 0xFF0000, which is blue, and 255 is red.
constexpr quint32 kMemoBlue = 16711680;
constexpr quint32 kMemoRed = 255;

// The unit text of a line: the material's own unit, else the unit code's.
QString memoUnit(const MemoLine& l)
{
    if (!l.unit.isEmpty())
        return l.unit;
    // An absent unit code is treated as an empty one, and a code outside the three below prints no
    // unit.
    const QString code = l.ratePer.value_or(QString());
    if (code == QLatin1String("T"))
        return QStringLiteral("Ton");
    if (code == QLatin1String("Q"))
        return QStringLiteral("Q.M.");
    if (code == QLatin1String("B"))
        return QStringLiteral("Bras");
    return {};
}

class MemoPage : BillPage {
public:
    // parts() runs while the object is still being built, which works because it only wraps this
    // in callbacks. They keep that pointer, so the page must stay where it was built.
    MemoPage(report_output::PageJob& job, const MemoRecord& memo, const InvoiceOptions& o)
        : BillPage(job, o), m_memo(memo), m_doc(job.sink, m_pen.y, parts())
    {
    }

    void draw()
    {
        startPage();
        m_doc.begin();
        int no = 0;
        for (const MemoLine& l : m_memo.lines) {
            drawLine(++no, l);
            // The brass and tons totals count the lines whose unit is brass
            // or tons, by the material's unit or by the unit code. The memo
            // has one page: its lines never turn it.
            const QString unit = memoUnit(l);
            // The material's own unit comes back from memoUnit as stored, so the bare code is
            // matched as well as the text. A line of 12 with no own unit and code "B" becomes
            // "Bras" and adds 12 to brass and 0 to tons; a "Q.M." line adds to neither.
            const bool brass = unit == QLatin1String("B") || unit == QLatin1String("Bras");
            const bool tons = unit == QLatin1String("T") || unit == QLatin1String("Ton");
            m_doc.lineDone({brass ? l.qty : Decimal(), tons ? l.qty : Decimal()}, false);
        }
        m_doc.end();
    }

private:
    // The x values are offsets from L, the y values are absolute page positions.
    void rule(double dx1, double y1, double dx2, double y2) const
    {
        drawRule(m_pen.page(), L + dx1, y1, L + dx2, y2, kMemoPen);
    }

    PagedDocument::Parts parts()
    {
        PagedDocument::Parts p;
        p.heading = [this](const PageTurn*) { heading(); };
        p.lastFooter = [this] {
            totals();
            footer();
        };
        return p;
    }

    void heading();
    void partyBlock();
    void drawLine(int no, const MemoLine& l);
    void totals();
    void footer();

    // Held by reference: the memo has to outlive the page.
    const MemoRecord& m_memo;
    // Yc is the last heading position, B0 the top of the box, R the rule that ends the lines, and
    // B1 the bottom of the box. All are set in heading().
    double Yc = 0, B0 = 0, R = 0, B1 = 0;
    PagedDocument m_doc;
};

void MemoPage::heading()
{
    const InvoiceCompany& c = m_o.company;
    const TextStyle title = coloured(bold(12), kMemoBlue);
    if (m_o.printHeading) {
        m_pen.centred(T, memoTitle(m_memo), title);
        m_pen.centred(T + 350, copyLabelText(m_o.copy), bold(10));
        centredLine(T + 650, c.name, coloured(bold(S + 10), kMemoRed));
        Yc = T + 1150;
        centredLine(Yc, c.add1 + QLatin1Char(' ') + c.add2, plain());
        // Without a phone line the business details move up by 250, and with them everything
        // measured from Yc.
        if (!c.phoneLine.isEmpty()) {
            Yc += 250;
            centredLine(Yc, c.phoneLine, plain());
        }
        Yc += 250;
        centredLine(Yc, c.businessDetails, plain());
    } else {
        // With no company heading, the title and copy label sit 1050 lower and the space above
        // them stays empty.
        m_pen.centred(T + 1050, memoTitle(m_memo), title);
        m_pen.centred(T + 1400, copyLabelText(m_o.copy), bold(10));
        Yc = T + 1550;
    }
    // B0 and R both follow Yc, B1 does not. With heading and phone line Yc is T + 1650, so B0 is T
    // + 1950 and R is T + H - 850; without the phone line both are 250 higher. The room for lines,
    // from B0 + 2550 to R, is H - 5350 either way.
    B0 = Yc + 300;
    R = Yc + H - 2500;
    B1 = T + H + 2680;

    drawBox(m_pen.page(), QRectF(QPointF(L + 135, B0), QPointF(X, B1)), kMemoPen);
    // From the top: the table heading between the first two rules, the lines down to R, the totals
    // to R + 1700, and the amount in words in the band to R + 2100.
    for (double atY : {B0 + 2000, B0 + 2550, R, R + 1700, R + 2100})
        rule(135, atY, W, atY);
    rule(2600, R + 900, 7200, R + 900);
    rule(7200, R + 1300, W, R + 1300);
    for (double dx : {600.0, 7200.0})
        rule(dx, B0 + 2000, dx, R);
    rule(2600, R, 2600, R + 700);
    rule(5000, B0 + 2000, 5000, R + 900);
    rule(6200, B0, 6200, R + 1700);
    rule(8450, B0 + 2000, 8450, R + 1700);
    partyBlock();

    const double Yh = B0 + 2050;
    at(130, Yh, QStringLiteral("Sr."), bold());
    at(1030, Yh, QStringLiteral("Material Name"), bold());
    if (m_o.printSite)
        at(3730, Yh, QStringLiteral("Site"), bold());
    at(5330, Yh, QStringLiteral("Qty."), bold());
    at(6430, Yh, QStringLiteral("Unit"), bold());
    at(7530, Yh - 20, QStringLiteral("Rate"), bold());
    at(7530, Yh + 200, QStringLiteral("Per Unit"), bold());
    at(9030, Yh - 20, QStringLiteral("Amount"), bold());
    at(9030, Yh + 200, QStringLiteral("Rs.   Ps."), bold());
    // This is B0 + 2550, the rule under the table heading; drawLine adds its own gap before the
    // text.
    y = Yh + 500;
}

void MemoPage::partyBlock()
{
    const MemoRecord& m = m_memo;
    const bool cash = m.cashMemo();
    // A missing party gives empty texts here, and cashMemo() is then true, so the name and first
    // two address lines come from the memo row. For a cash account the third address line and tax
    // numbers still come from the party.
    const MemoParty p = m.party.value_or(MemoParty{});
    // The memo's own values down the right of the block, at their rows.
    const auto rightPart = [&](int line, const QString& label, const QString& value, bool valueBold = false) {
        // Rows are numbered from 1 and fixed: row 1 is at B0 + 100, row 7 at B0 + 1600. A debit
        // memo leaves rows 4 and 7 blank and the others do not move up.
        const double atY = B0 + 100 + 250 * (line - 1);
        in(7200, before(8400), atY, label, plain(), 250);
        in(8400, W - 50, atY, QStringLiteral(": ") + value, valueBold ? bold() : plain(), 250);
    };
    rightPart(1, QStringLiteral("Bill No."), m.invoiceNo, true);
    rightPart(2, QStringLiteral("Book No."), QLatin1Char(' ') + QString::number(ValInt(m.bookNo)), true);
    rightPart(3, QStringLiteral("Date"), FormatDate(m.date), true);
    if (cash)
        rightPart(4, QStringLiteral("Truck No."), m.truckNo);
    rightPart(5, QStringLiteral("From Date"), FormatDate(m.fromDate));
    rightPart(6, QStringLiteral("To Date"), FormatDate(m.toDate));
    if (cash)
        rightPart(7, QStringLiteral("R.Pass No"), m.passNo);

    // The customer down the left, up to the rule at 6200, then the first
    // line's site: the lines it has take the room of the ones it has not, so
    // a long name wraps.
    const double end = 6200 - kGap;
    QList<Row> rows{{{150, end, QStringLiteral("M/s. ") + (cash ? m.rmk : p.name), bold()}}};
    QStringList left{cash ? m.rmk1 : p.add1, cash ? m.rmk2 : p.add2, p.add3};
    if (!cash)
        left << p.city;
    if (!p.tinNo.isEmpty())
        left << QStringLiteral("TIN No. : ") + p.tinNo + QStringLiteral(" Date : ") + FormatDate(p.tinDate);
    if (!p.ctinNo.isEmpty())
        left << QStringLiteral("CST No. : ") + p.ctinNo;
    for (const QString& line : left)
        if (!line.isEmpty())
            rows.append({{700, end, line, plain()}});
    // The check guards front(), as a memo may have no lines. The smaller type is kept at 1 or
    // above.
    if (!m.lines.empty()) {
        const double small = S - 1 > 0 ? S - 1 : 1;
        rows.append({{700, before(1100), QStringLiteral("Site"), plain(small)},
                     {1100, end, QStringLiteral(": ") + m.lines.front().site, bold(small)}});
    }
    flow(B0 + 100, B0 + 2000 - kGap, 250, rows);
}

void MemoPage::drawLine(int no, const MemoLine& l)
{
    const double small = S - 1 > 0 ? S - 1 : 1;
    const double h = 250;
    // A line takes 300 in all, or 350 with the rule under it.
    y += 50;
    right(500, y, Format(no, u"###") + QLatin1Char('.'), plain());
    // Each text keeps to its column: the material up to the site (or the
    // rule at 5000), the unit up to the rule at 7200.
    in(600, (m_o.printSite ? 2600 : 5000) - kGap, y, l.item, plain(small), h);
    // The site is cut to 21 characters; without this column the material text has the width up to
    // 5000.
    if (m_o.printSite)
        in(2600, 5000 - kGap, y, l.site.left(21), plain(small), h);
    in(5000 + kGap, 6100, y, FormatQty(l.qty), plain().rightIn(), h);
    in(6200, 7200 - kGap, y, memoUnit(l), plain(), h);
    in(7200 + kGap, 8400, y, FormatAmount(l.rate), plain().rightIn(), h);
    // On a narrow page the right edge follows W, so the amount stays inside the box.
    in(8450 + kGap, std::min(9875.0, W - 100), y, FormatAmount(l.amount), plain().rightIn(), h);
    if (m_o.lineInBill) {
        y += 300;
        rule(130, y, W, y);
    } else {
        y += 250;
    }
}

void MemoPage::totals()
{
    const MemoRecord& m = m_memo;
    // The indexes follow the order given to lineDone: brass first, then tons. The sums are
    // complete only after the last line.
    const Decimal brass = m_doc.carried(0), tons = m_doc.carried(1);
    const auto amountRow = [&](const QString& label, const Decimal& amt) {
        // The label keeps to its column, in smaller type when it is long.
        in(7200, 8450 - kGap, y, label, plain(), 225);
        in(8450 + kGap, W - 100, y, FormatAmount(amt), plain().rightIn(), 225);
    };
    // The total, VAT and additional VAT rows have fixed places at R + 100, R + 325 and R + 550, so
    // a zero tax leaves a gap.
    y = R + 100;
    in(200, 2600 - kGap, y, QStringLiteral("Type of Sale : ") + m.taxTypeName, plain(), 225);
    if (!brass.isZero()) {
        at(3200, y - 75, QStringLiteral("Total Brass "), bold());
        right(6100, y - 75, FormatQty(brass), bold());
    }
    amountRow(QStringLiteral("Total"), m.bamt);
    y = R + 325;
    if (!tons.isZero()) {
        at(3200, y - 120, QStringLiteral("Total Ton"), plain());
        right(6100, y - 75, FormatQty(tons), bold());
    }
    if (!m.vatAmt.isZero()) {
        // The VAT rate follows from the additional rate: 1 % goes with 4 %
        // VAT, 2.5 % with 12.5 %; with any other the amount stands alone.
        QString label;
        // An additional rate of 2.5 gives the label "VAT 12.50%". The comparison is on exact
        // decimals, so no rounding tolerance is needed.
        if (m.addVatP == Decimal(1))
            label = QStringLiteral("VAT ") + Format(Decimal(4), u"##0.00") + QLatin1Char('%');
        else if (m.addVatP == Decimal::fromText(QStringLiteral("2.5")))
            label = QStringLiteral("VAT ") + Format(Decimal::fromText(QStringLiteral("12.5")), u"##0.00") +
                    QLatin1Char('%');
        amountRow(label, m.vatAmt);
    }
    y = R + 550;
    if (!m.addVatAmt.isZero())
        amountRow(QStringLiteral("Add. VAT  ") + Format(m.addVatP, u"#0.00") + QLatin1Char('%'), m.addVatAmt);
    // These two rows close up: with both, the other amount is at R + 775 and the round off at R +
    // 1000; without the other amount the round off takes R + 775. Both stay above the bill
    // amount's rule at R + 1300.
    if (!m.otherAmt.isZero()) {
        y += 225;
        amountRow(m.otherDesc, m.otherAmt);
    }
    if (!m.roundOff.isZero()) {
        y += 225;
        amountRow(QStringLiteral("Round off "), m.roundOff);
    }
}

void MemoPage::footer()
{
    const InvoiceCompany& c = m_o.company;
    at(7200, R + 1380, QStringLiteral("Bill Amount"), bold());
    in(8450 + kGap, W - 100, R + 1380, FormatAmount(m_memo.amount), coloured(bold(), kMemoBlue).rightIn(), 250);
    in(150, W - 50, R + 1780, QStringLiteral("Rupees. ") + AmountInWords(m_memo.amount), plain(), 300);
    const QString title = QStringLiteral("Terms & Conditions :");
    at(100, R + 2180, title, bold());
    // The left bound is measured from the width of the terms title, so a long company name cannot
    // run into it on the shared row.
    in(100 + 100 + widthOf(title, bold()) + 2 * kGap, W - 150, R + 2180, QStringLiteral("For, ") + c.name,
       coloured(bold(), kMemoRed).rightIn(), 250);
    const QString sign = QStringLiteral("[Authorised Signatory]");
    // The last width stops short of the signatory text, which stands at B1 - 300 on the right.
    drawTerms(m_pen.page(), L + 150, R + 2430, m_memo.terms, S, X - 50, B1 - 300,
              X - 150 - widthOf(sign, bold()) - kGap);
    right(W - 150, B1 - 300, sign, bold());
    // This row lies below the box, under its bottom edge at B1.
    at(100, B1 + 100, QStringLiteral("E.& O.E."), plain());
    at(3500, B1 + 100, QStringLiteral("Checked By "), plain());
    at(8000, B1 + 100, QStringLiteral("Bill Prepared By"), plain());
}

} // namespace

// The page lives only for this call, so its references to the memo and job hold. The result is
// true in every case.
bool drawMemoBill(report_output::PageJob& job, const MemoRecord& memo, const InvoiceOptions& options)
{
    MemoPage page(job, memo, options);
    page.draw();
    job.drawn = true;
    return true;
}

} // namespace invoices
