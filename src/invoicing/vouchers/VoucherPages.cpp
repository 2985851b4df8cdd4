/*
 * Reads the bills a voucher settles and draws two one-page forms, the cash or bank voucher and the
 * debit or credit note. Both drawing functions start with the company's lines at the top margin
 * and carry a running y down the page, which each row moves on for the next. Their texts go
 * through a VoucherPen, which holds the page, the font and the current type size. Rows that may
 * wrap report where their last line ended, so the rows below can make room. Blocks near the foot
 * are placed at set heights instead and do not follow the running y.
 */
#include "VoucherPages.h"

#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Words.h"
#include "invoicing/bills/BillText.h"
#include "platform/Connection.h"
#include "platform/print/DrawTarget.h"
#include "report_output/print/PageDraw.h"

#include <QSqlQuery>
#include <algorithm>

using namespace report_output;

namespace invoices {

// Rows are appended to out, which is not emptied first. A voucher that settles nothing gives true
// and adds no row; false comes only from a failed query, and then out is untouched.
bool readSettledBills(Connection& cn, const QString& key, const QString& book, std::vector<SettledBill>* out)
{
    bool ok = false;
    // The date comes from a subquery limited to the sale with the lowest Id. A join would repeat a
    // bill once for each sale sharing its number, and would drop a bill that has no sale.
    QSqlQuery q = cn.query(QStringLiteral("SELECT b.billno, b.BILLaMT, b.kasar_a, (SELECT s.date FROM sale s WHERE "
                                          "s.invno = b.billno ORDER BY s.Id") +
                               cn.dialect().limit(1) +
                               QStringLiteral(") FROM bills b WHERE b.mastid = ? AND b.dbc = ?"),
                           {int(ValInt(key)), book}, &ok);
    if (!ok)
        return false;
    while (q.next())
        out->push_back({q.value(0).toString(), DateFromDb(q.value(3)), Decimal::fromVariant(q.value(1)),
                        Decimal::fromVariant(q.value(2))});
    return true;
}

namespace {

// The right edge of the voucher's frame.
constexpr double kFrameRight = 9500;

// Texts of the voucher pages, x from the page's left edge.
struct VoucherPen {
    // Held by reference, so the pen must not outlive the page it draws on.
    DrawTarget& page;
    QString font = QStringLiteral("verdana");
    // The size a style takes when it gives none; changing it affects every later call to style()
    // but no TextStyle already made.
    double size = 10;

    // A size of 0 stands for the pen's own size; headings and the small rows of settled bills pass
    // their own.
    TextStyle style(bool bold = false, bool underline = false, double at = 0) const
    {
        return TextStyle{.font = font, .size = at > 0 ? at : size, .bold = bold, .underline = underline};
    }
    void at(double x, double y, const QString& t, const TextStyle& s) const { drawText(page, x, y, t, s); }
    // A text kept between x1 and x2, on one line or on the lines the height
    // holds, wrapped or in smaller type; the bottom of its last line.
    double in(double x1, double x2, double y, const QString& t, const TextStyle& s, double height = 0) const
    {
        return textIn(page, 0, x1, x2, y, t, s, height);
    }
    // An underlined blank field from x to the frame's right edge.
    void blankField(double x, double y) const
    {
        const TextStyle s = style(true, true);
        const double blank = textWidthIn(page, QStringLiteral(" "), s);
        // Counts how many underlined blanks fit, at most 105. From x 3000 with blanks 100 wide,
        // 9500 - 3000 - 100 leaves 6400, so 64 blanks less what kGap takes. A blank measured as 0
        // gives none rather than a division by zero, and a start too far right gives no positive
        // count and draws nothing.
        const int n = blank > 0 ? std::min(105, int((kFrameRight - kGap - x - 100) / blank)) : 0;
        if (n > 0)
            at(x, y, QString(n, QLatin1Char(' ')), s);
    }
    double heightOf(const TextStyle& s) const { return textHeightIn(page, s); }
    double widthOf(const QString& t, const TextStyle& s) const { return textWidthIn(page, t, s); }
    void right(double x, double y, const QString& t, const TextStyle& s) const { drawText(page, x, y, t, s.rightIn(), 0); }
    void centred(double width, double y, const QString& t, const TextStyle& s) const
    {
        drawText(page, 0, y, t, s.centredIn(), width);
    }
    void box(double x1, double y1, double x2, double y2, int width) const
    {
        drawBox(page, QRectF(QPointF(x1, y1), QPointF(x2, y2)), LineStyle{width});
    }
    void rule(double x1, double y1, double x2, double y2) const { drawRule(page, x1, y1, x2, y2, LineStyle{1}); }
};


// The company name and address centred over a width; y on the last line.
double companyLines(const VoucherPen& p, double y, double width, const InvoiceCompany& c, double gap)
{
    p.in(0, width, y, c.name, p.style(true, false, 15).centredIn());
    y += gap;
    p.in(0, width, y, c.add1 + QLatin1Char(' ') + c.add2, p.style().centredIn());
    // Without a phone line y stays on the address, so what follows moves up by 250. With a gap of
    // 350 the result is the start plus 600 with a phone line, plus 350 without.
    if (!c.phoneLine.isEmpty()) {
        y += 250;
        p.in(0, width, y, c.phoneLine, p.style().centredIn());
    }
    return y;
}

// A label and its value on one row: the label up to the value's place (in
// smaller type when it is longer), the value to the frame's right edge, on
// as many lines as it needs up to two; y ends on the value's last line.
void labelAndName(const VoucherPen& p, double& y, double labelX, const QString& label, double valueX,
                  const QString& value, const TextStyle& valueStyle)
{
    const double line = p.heightOf(valueStyle);
    p.in(labelX, before(valueX), y, label, p.style(), line);
    // The value may use two lines of its own height; bottom tells how many it took, and the
    // underline and y below are both worked out from it.
    const double bottom = p.in(valueX, kFrameRight - kGap, y, value, valueStyle, 2 * line);
    // The underline is carried on along the value's last line. With y 2000, a line of 240 and a
    // value ending at 2480, it is drawn at 2000 + (2480 - 2000 - 240) = 2240; for a one-line value
    // it stays at 2000.
    p.blankField(std::max(3000.0, valueX), y + std::max(0.0, bottom - y - line));
    // The larger of the two is taken so that y never moves up, even when the value's bottom lies
    // less than a line below it.
    y = std::max(y, bottom - line);
}

} // namespace

void drawCashBankVoucher(DrawTarget& page, double T, const VoucherRecord& v, const InvoiceCompany& c)
{
    // A record without a key is no voucher: the page is left as it was, without even the company's
    // lines.
    if (v.key.isEmpty())
        return;
    VoucherPen p{page};
    const QString& book = v.book;
    double y = companyLines(p, T, 9000, c, 350);
    y += 300;
    const bool receipt = book == QLatin1String("CASR") || book == QLatin1String("BNKR");
    p.centred(9000, y, receipt ? QStringLiteral("RECEIPT") : QStringLiteral("PAYMENT"), p.style(true, false, 12));
    y += 300;
    // The frame's top follows the margin while its bottom stays at 8000. A T of 500 with a phone
    // line puts the top at 500 + 350 + 250 + 300 + 300 = 1700. The company's "For" line, the
    // figure in rupees and the signature below are at set heights too, so a larger margin leaves
    // less room for the rows between.
    p.box(135, y, 9500, 8000, 2);
    p.box(7600, 6500, 8600, 7500, 1);
    y += 200;
    p.at(200, y, QStringLiteral("No."), p.style());
    p.in(600, 7400 - kGap, y, QStringLiteral(": ") + v.number, p.style(true, true));
    p.at(7400, y, QStringLiteral("Date"), p.style());
    p.in(7900, kFrameRight - kGap, y, QStringLiteral(": ") + FormatDate(v.date), p.style(false, true));
    y += 350;
    // A long name or amount in words takes a second line, and the rows under
    // it move down by that line.
    if (book == QLatin1String("BNKP") || book == QLatin1String("CASP")) {
        labelAndName(p, y, 200, QStringLiteral("Debited to "), 1500, v.party, p.style(true, true));
        y += 300;
        labelAndName(p, y, 200, QStringLiteral("Credited to "), 1500, v.bank, p.style(true, true));
    } else {
        labelAndName(p, y, 200, QStringLiteral("Received with Thanks From "), 3000, v.party, p.style(true, true));
    }
    y += 350;
    labelAndName(p, y, 200, QStringLiteral("The Sum of Rupees "), 2200, AmountInWords(v.amount), p.style(false, true));
    // Without settled bills the "Against" table is left out and the payment line moves up into its
    // place.
    if (v.settled.empty()) {
        y += 300;
    } else {
        y += 400;
        p.at(200, y, QStringLiteral("Against"), p.style(true));
        // H is the row of column heads, shared by the blocks of bills so that they stand side by
        // side at one height.
        const double H = y + 300;
        const auto heads = [&](double col) {
            const TextStyle s = p.style(true, true, 8);
            p.at(col + 200, H, QStringLiteral("Bill Bo.        "), s);
            p.at(col + 1500, H, QStringLiteral("Date         "), s);
            p.right(col + 3800, H, QStringLiteral("      Amount"), s);
            p.right(col + 4600, H, QStringLiteral(" Kasar"), s);
        };
        const TextStyle row = p.style(false, false, 8);
        double col = 0, bottom = H;
        for (std::size_t i = 0; i < v.settled.size(); ++i) {
            // Bills fill blocks of nine from top to bottom, and each new block first draws its own
            // heads. The integer division picks the block and the remainder the row: bill 10,
            // counted from 0, goes to col 4600 and row 1, at H + 300 + 220 = H + 520.
            if (i % 9 == 0) {
                col = 4600 * double(i / 9);
                heads(col);
            }
            const SettledBill& b = v.settled[i];
            const double ry = H + 300 + 220 * double(i % 9);
            p.in(col + 200, col + 1500 - kGap, ry, b.billNo, row, 220);
            p.at(col + 1500, ry, FormatDate(b.date), row);
            p.right(col + 3800, ry, FormatAmount(b.amount), row);
            p.right(col + 4600, ry, FormatAmount(b.kasar), row);
            // The last block may be shorter than the first, so the lowest row of all is kept. With
            // 11 bills the last one is at H + 520, but the ninth, at H + 2060, decides where the
            // text below starts.
            bottom = std::max(bottom, ry);
        }
        y = bottom;
    }
    y += 200;
    const bool cash = book == QLatin1String("CASR") || book == QLatin1String("CASP");
    p.at(200, y, cash ? QStringLiteral("By cash ") : QStringLiteral("By cheque"), p.style());
    y += 400;
    p.in(200, kFrameRight - kGap, y, QStringLiteral("On A/c. of ") + v.rmk1.trimmed() + QLatin1Char(' ') + v.rmk2,
         p.style(), 2 * p.heightOf(p.style()));
    p.in(200, 9200, 6100, QStringLiteral("For, ") + c.name, p.style(true).rightIn());
    // The amount ends where it always does; a long one takes smaller type
    // rather than run into "Rs.".
    const QString rs = QStringLiteral("Rs. ");
    p.at(200, 6500, rs, p.style());
    // The figure starts after the measured width of "Rs." and is set against 1900 from the right,
    // so the space it may fill depends on the font.
    p.in(200 + 100 + p.widthOf(rs, p.style()) + kGap, 1900, 6500, FormatAmount(v.amount),
         p.style(true, true).rightIn());
    p.at(7800, 7600, QStringLiteral("Sign"), p.style());
    if (book == QLatin1String("BNKR") || book == QLatin1String("BNKP"))
        p.at(200, 7500, QStringLiteral("This receipt is valid subject to realisation of cheque. "), p.style());
}

void drawDebitCreditNote(DrawTarget& page, double T, const NoteRecord& n, const InvoiceCompany& c)
{
    if (n.key.isEmpty())
        return;
    VoucherPen p{page};
    const bool credit = n.book == QLatin1String("CRNT");
    double y = companyLines(p, T, 9500, c, 350);
    y += 350;
    // Y0 is the anchor of the whole form: the frame, its rules, the totals and the foot are
    // offsets from it, so they move with the top margin together. The rows of party and items use
    // the running y instead.
    const double Y0 = std::floor(y);
    p.box(135, Y0, 9500, Y0 + 7000, 2);
    for (double d : {500.0, 2100.0, 2500.0, 4500.0, 5700.0, 6100.0})
        p.rule(135, Y0 + d, 9500, Y0 + d);
    // The rules at 800, 6200 and 7700 divide just the item table, from 2100 to 4500. The one at
    // 4900 runs on from 500 to 5700 and also parts the party from the note's number and the
    // totals' left side from their right.
    p.rule(800, Y0 + 2100, 800, Y0 + 4500);
    p.rule(4900, Y0 + 500, 4900, Y0 + 5700);
    p.rule(6200, Y0 + 2100, 6200, Y0 + 4500);
    p.rule(7700, Y0 + 2100, 7700, Y0 + 4500);
    y += 100;
    p.centred(9500, y, credit ? QStringLiteral("CREDIT NOTE") : QStringLiteral("DEBIT NOTE"), p.style(true, false, 12));
    y += 500;
    // Set after the headings and before any height is measured, because the line height below must
    // be that of the smaller type.
    p.size = 8;
    // The party's texts keep to the left of the rule at 4900.
    // A long name takes a second line, and the rows under it move down.
    const double partyEnd = 4900 - kGap, line = p.heightOf(p.style(true));
    p.at(5000, y, (credit ? QStringLiteral("Credit") : QStringLiteral("Debit")) + QStringLiteral(" Note No."), p.style());
    p.in(6400, kFrameRight - kGap, y, QStringLiteral(": ") + n.number, p.style(true), 230);
    // y moves to the top of the name's last line. A one-line name leaves it where it was, beside
    // the note's number; a second line pushes the address and the item table down by one line.
    y = std::max(y, p.in(200, partyEnd, y, n.partyName, p.style(true), 2 * line) - line);
    y += 230;
    const QString date = QStringLiteral(": ") + FormatDate(n.date);
    if (!n.party) {
        p.at(4700, y, QStringLiteral("Date"), p.style());
        p.at(6100, y, date, p.style());
        y += 230;
    } else {
        p.in(200, partyEnd, y, n.party->add1, p.style(), 230);
        y += 230;
        p.in(200, partyEnd, y, n.party->add2, p.style(), 230);
        p.at(5000, y, QStringLiteral("Date"), p.style());
        p.at(6400, y, date, p.style());
        y += 230;
        p.in(200, partyEnd, y, n.party->add3, p.style(), 230);
        y += 230;
        if (!n.party->tinNo.isEmpty())
            p.in(200, partyEnd, y, QStringLiteral("TIN No. : ") + n.party->tinNo, p.style(), 230);
        // The row is used up even when there is no TIN, so the CST line and the item table keep
        // their places. With a one-line name the table's heads come to Y0 + 2200 and the first
        // item to Y0 + 2600, just under the rules at 2100 and 2500.
        y += 230;
        if (!n.party->ctinNo.isEmpty())
            p.in(200, partyEnd, y, QStringLiteral("CST No. : ") + n.party->ctinNo, p.style(), 230);
    }
    if (!n.items.empty()) {
        y += 450;
        p.at(130, y, QStringLiteral("SR.#"), p.style(true));
        p.at(1730, y, QStringLiteral("D E S C R I P T I O N"), p.style(true));
        p.at(5230, y, QStringLiteral("QTY."), p.style(true));
        p.at(6630, y, QStringLiteral("RATE"), p.style(true));
        p.at(8130, y, QStringLiteral("AMOUNT"), p.style(true));
        y += 400;
        int i = 0;
        for (const NoteItem& item : n.items) {
            p.right(600, y, Format(++i, u"###") + QLatin1Char('.'), p.style());
            p.in(800, 4900 - kGap, y, item.description, p.style(), 200);
            p.in(4900 + kGap, 6100, y, item.qty, p.style().rightIn(), 200);
            p.in(6200 + kGap, 7600, y, FormatAmount(item.rate), p.style().rightIn(), 200);
            p.in(7700 + kGap, 9300, y, FormatAmount(item.amount), p.style().rightIn(), 200);
            y += 200;
        }
    }
    // With items the totals end at 9300, in line with the item amounts; without them they end at
    // 7700.
    const double R = n.items.empty() ? 7700 : 9300;
    // The totals start from the anchor, whatever number of items was drawn.
    y = Y0 + 4350;
    // Moves down first and then draws, so the first total is at Y0 + 4570, below the rule at 4500.
    // The label ends where the measured figure begins, which keeps a long label off a wide amount.
    const auto total = [&](const QString& label, const Decimal& amount, bool bold = false) {
        y += 220;
        const QString figure = FormatAmount(amount);
        p.in(5000, R - p.widthOf(figure, p.style(bold)) - kGap, y, label, p.style(bold), 220);
        p.right(R, y, figure, p.style(bold));
    };
    const auto percent = [](const Decimal& v) { return v.isZero() ? QString() : FormatAmount(v); };
    if (!n.disA.isZero())
        total(QStringLiteral("Discount ") + (n.disP.isZero() ? QString() : percent(n.disP) + QStringLiteral(" %")),
              n.disA);
    if (!n.frtA.isZero())
        total(QStringLiteral("Freight"), n.frtA);
    if (!n.othA.isZero())
        total(n.othD, n.othA);
    // One row is used for tax in any case: CST when it is not zero, else VAT, else a blank row.
    // With all other amounts zero, Total therefore stands at Y0 + 4790; with discount, freight and
    // the other charge it stands at Y0 + 5450, still above the rule at 5700.
    if (!n.cstA.isZero())
        total(QStringLiteral("CST ") + percent(n.cstP), n.cstA);
    else if (!n.stA.isZero())
        total(QStringLiteral("VAT "), n.stA);
    else
        y += 220;
    // The net amount is taken from the record as it is; nothing here adds up the rows above it.
    total(QStringLiteral("Total"), n.netAmt, true);
    // Back to the anchor: the amount in words lies between the rules at 5700 and 6100, and the
    // signature ends up at Y0 + 6750, inside the frame's 7000.
    y = Y0 + 5800;
    p.at(150, y, QStringLiteral("Rupees "), p.style());
    p.in(750, kFrameRight - kGap, y, AmountInWords(n.netAmt), p.style(), 2 * p.heightOf(p.style()));
    y += 400;
    p.in(150, 9350, y, QStringLiteral("For, ") + c.name, p.style(true).rightIn());
    y += 200;
    // The note asks the other party for its counterpart, so the word is the opposite of this
    // note's own kind.
    p.at(200, y, QStringLiteral("Please issue ") + (credit ? QStringLiteral("Debit") : QStringLiteral("Credit")) +
                     QStringLiteral(" Note for the Same."),
         p.style(true));
    y += 350;
    p.right(9350, y, QStringLiteral("[Authorised Signatory]"), p.style());
}

} // namespace invoices
