/*
 * Turns the figures of a monthly return into a FormPage, text by text and rule by rule, without
 * touching the database or a printer. Each page function keeps a running y for its heading,
 * derives the table's top B from it, and sets the table's bottom E to a fixed height, so optional
 * heading lines push the top down while totals and signature stay put. Forms J and H share the
 * helpers for heading, lease particulars, stock row, pass lines and signature; Form F-2 has its
 * own heading and stacks its rows by the y that passUseLine returns. Font name and size stay on
 * the page between calls, so the order of the set calls matters.
 */
#include "ReturnLayouts.h"

#include "core/routines/Numbers.h"

#include <QLocale>

namespace statutory {

namespace {

FormX L(double dx) { return FormX::left(dx); }
FormX L2(double dx) { return FormX::left2(dx); }
FormX A(double dx) { return FormX::page(dx); }

QString qty(const Decimal& v) { return FormatQty(v); }

// Caption lines right-aligned at x, one under the other from y.
void captions(FormPage& p, FormX x, double y, double step, const QStringList& lines, bool rightAligned = true)
{
    // With rightAligned false the same x is the left edge of the captions. Three captions from y
    // 100 at step 250 land at 100, 350 and 600; an empty list draws nothing.
    for (const QString& t : lines) {
        p.text(x, y, t, rightAligned ? Place::Right : Place::Left, 0, 0, true);
        y += step;
    }
}

// Drawn as the last line of both signature blocks, 400 below the address line.
const QString kBlanks = QString(43, QLatin1Char(' '));

// The lease particulars of Form J and H, from y on; returns the y of the
// last line.
double particulars(FormPage& p, double y, const QStringList& values, bool first)
{
    // Matched to the values by position alone: entry 0 is the permission, entry 4 the paid
    // royalty. A label added or moved here needs the same change in the list formJPage passes and
    // in the loop's count of 8.
    static const char* const labels[] = {"(2)  Quarry Lease Permition No & Date : ",
                                         "(3)  Quarry Lease Place & Signature : ",
                                         "        Gam : ",
                                         "     Taluka : ",
                                         "(4)  Paid Royalti/Deadrent Rs : ",
                                         "(5)  Nos of Quarry Lease workers : ",
                                         "       Mail : ",
                                         "     Femail : "};
    // With first set, the first line stands on y itself, so the last one is at y + 2800; without
    // it every line steps down before it is drawn and the last is at y + 3200. A value past the
    // end of the list reads as empty, which is how Form J gives five values and Form H none, and
    // the remaining labels are still printed.
    for (int i = 0; i < 8; ++i) {
        if (i > 0 || !first)
            y += 400;
        p.text(L(0), y, QLatin1String(labels[i]) + values.value(i), Place::Left, 0, 10, false);
    }
    return y;
}

// The heading shared by Form J and H: its title, the month line and the
// "Important" notice between two rules; returns y after the second rule.
double returnHeading(FormPage& p, const QString& title, const QString& holder, const QDate& from,
                     const QString& address, bool withAddress)
{
    // The steps add up to 2750 without the address and 3025 with it. The callers place all that
    // follows from the returned y, so a step changed here moves the tables of both forms.
    double y = 0;
    p.text(A(0), y, title, Place::Centre, 10700, 15, true);
    y += 400;
    p.text(A(0), y, QStringLiteral("(See Rule - 24)"), Place::Centre, 10700, 10, true);
    y += 400;
    p.text(L(0), y, QStringLiteral("Monthly return for ") + holder + monthOfText(from), Place::Centre, 10700, 10, true);
    if (withAddress) {
        y += 275;
        p.text(L(0), y, address, Place::Centre, 10700, 10, false);
    }
    y += 500;
    p.text(L(0), y, QStringLiteral("Important"), Place::Left, 0, 11, true);
    y += 350;
    p.flatBox(L(0), L(10700), y);
    y += 100;
    p.text(L(0), y,
           QStringLiteral("Please return this form duly filled in to the competent officer and district officer of"),
           Place::Left, 0, 12, false);
    y += 300;
    p.left(L(0), y, QStringLiteral("the Department of Geology of Mining in whose jurisdiction the quarry is situated"));
    y += 300;
    p.left(L(0), y, QStringLiteral("before the 8'th of month following the month of report."));
    y += 400;
    p.flatBox(L(0), L(10700), y);
    return y;
}

// The signature block of the returns from S.
void signature(FormPage& p, double s, const QString& holder, const QString& address)
{
    // The lines below pass no size of their own, and bookAndPassLines has left the page at 8, so
    // the size is set again first.
    p.setSize(10);
    p.left(L(0), s, QStringLiteral("Date :_____________"));
    p.left(L(5000), s, holder);
    p.left(L(5000), s + 400, address);
    p.left(L(5000), s + 800, kBlanks);
}

// The stock figures of Form J and H on row y: production, opening,
// outward and closing stock; with difference tons the closing stock goes a
// line lower, beside "Diff. Ton" and the difference.
struct StockColumns {
    // Each is the right edge of its column, except diffLabel, which is the left edge of the "Diff.
    // Ton" text. The callers fill the struct by position, so the order of the fields must not
    // change alone.
    double production, opening, diffLabel, outward, closing;
};
// A template because FormJFigures and FormHFigures are unrelated types that offer the same field
// names and closing().
template <class Figures>
void stockRow(FormPage& p, double y, const StockColumns& x, const Figures& f)
{
    p.right(L(x.production), y, qty(f.production));
    p.right(L(x.opening), y, qty(f.opening));
    p.right(L(x.outward), y, qty(f.outward));
    // Tested against zero and not for above zero, so a negative difference is shown too. With
    // opening 100, production 40, outward 30 and difference 5, the row shows 40, 100 and 30, and
    // the line below shows 5 under outward and 105 under closing.
    if (f.difference.isZero()) {
        p.right(L(x.closing), y, qty(f.closing()));
        return;
    }
    p.left(L(x.diffLabel), y + 250, QStringLiteral("Diff. Ton"), true);
    p.right(L(x.outward), y + 250, qty(f.difference));
    p.right(L(x.closing), y + 250, qty(f.closing()));
}

// The book and pass number lines under the table of Form J and H.
void bookAndPassLines(FormPage& p, double e, FormX to, const FormJTyped& typed, const QString& label,
                      const QString& first, const QString& last)
{
    // The caller switched to Arial for the figures, so the caption font is put back here. Anything
    // drawn after this call keeps verdana at size 8 until it is set again.
    p.setFontName(QStringLiteral("verdana"));
    p.setSize(8);
    p.left(L(5000), e + 500, QStringLiteral("Book No. From : ") + typed.bookFrom, true);
    p.left(to, e + 500, QStringLiteral("To : ") + typed.bookTo, true);
    p.left(L(5000), e + 900, label + first, true);
    p.left(to, e + 900, QStringLiteral("To : ") + last, true);
}

// Form F-2: a kind of pass used in the period (tons above 0) gets its line
// 900 under the row, ruled above and below, with the count of its passes;
// returns the y after it (the row itself when there is none).
double passUseLine(FormPage& p, double row, const Decimal& tons, const QString& label, qint64 count)
{
    // The tons decide, not the count: passes whose tons come to 0 get no line. For a row at 3300
    // with tons, the rules lie at 4200 and 4500 and 4500 is returned, so the next row starts below
    // them.
    if (tons <= Decimal(0))
        return row;
    const double y = row + 900;
    p.rule(A(7200), y, L(13400), y);
    p.right(A(9000), y, label);
    p.right(A(10550), y, Format(count, u"#####0"), true);
    p.rule(L(130), y + 300, L(13400), y + 300);
    return y + 300;
}

// Form F-2: the first and last pass numbers of a kind, "To" between them.
void passRange(FormPage& p, double y, const QString& first, const QString& last)
{
    // Takes up the row and 500 below it, which leaves room above the rule passUseLine draws at row
    // + 900.
    p.right(L(10000), y, first);
    p.right(L(10000), y + 250, QStringLiteral("To"));
    p.right(L(10000), y + 500, last);
}

} // namespace

// The C locale gives the English month name whatever the machine's language: a date in April 2024
// gives " for the month of April-2024". The leading space lets callers append it straight to a
// name. Only the month and year count, and the page functions pass the period's first day, so a
// longer period is headed by its first month.
QString monthOfText(const QDate& d)
{
    return QStringLiteral(" for the month of ") + QLocale::c().monthName(d.month(), QLocale::LongFormat) +
           QLatin1Char('-') + QString::number(d.year());
}

// Stacks three rows whose places depend on the data: R1 for on-line passes, R2 for manual ones, R3
// for production on challans. Without the optional heading lines B is 1750 and R1 3300. With
// on-line tons R2 is 3300 + 1200 + 400 = 4900, without them 3700; R3 then follows R2 by 1450 or
// 250 in the same way.
FormPage formF2Page(const older::Party& plant, const F2Figures& f, const ReturnRun& run, const QString& companyRemark)
{
    FormPage p;
    p.setFont(QStringLiteral("Arial"), 10);
    const double E = 8800;
    const FormX right = L(13400);
    double y = 0;
    p.text(A(0), y, QStringLiteral("FORM-F-2"), Place::Centre, 13400, 18, true);
    y += 500;
    p.text(A(0), y, QStringLiteral("(See Rule - 8(6)(3)"), Place::Centre, 13400, 10, true);
    y += 500;
    p.text(L(0), y, QStringLiteral("Plant : ") + plant.name + monthOfText(run.period.from), Place::Centre, 13400, 11,
           true);
    // The second address line is printed only beside the first, while the third is tested by
    // itself. Each line present moves the table's top down by 250, and the remark below by 300.
    if (!plant.add1.isEmpty()) {
        y += 250;
        p.text(L(0), y, plant.add1 + QLatin1Char(' ') + plant.add2, Place::Centre, 13400, 10, false);
    }
    if (!plant.add3.isEmpty()) {
        y += 250;
        p.text(L(0), y, plant.add3, Place::Centre, 13400, 10, false);
    }
    if (!companyRemark.isEmpty()) {
        y += 300;
        p.text(L(0), y, companyRemark, Place::Centre, 13400, 10, true);
    }
    y += 350;
    p.text(L(0), y, QStringLiteral("From Date : ") + run.fromText + QStringLiteral(" To : ") + run.toText, Place::Left,
           0, 10, true);

    // The table and its captions.
    const double B = y + 400;
    p.setLineWidth(3);
    p.box(L(135), B, right, E);
    p.setSize(10);
    const double C = B + 50;
    p.left(L(130), C, QStringLiteral("Sr.No"), true);
    captions(p, L2(2330), C, 250, {"Previous", "Opeing Stock", "(M.Ton)"});
    captions(p, L2(3930), C, 250, {"Monthly", "Purchase Qty", "(M.Ton)"});
    captions(p, L2(7430), C, 250, {"Nos. Of Purchase Royalti Pass ", "And Purchase Delivery Challan"});
    captions(p, L2(5930), C + 700, 250, {"Nos Of", "Royalti Pass"});
    captions(p, L2(7930), C + 700, 250, {"Nos Of", "Delivery Challan"});
    captions(p, L2(9430), C, 250, {"Nos. Of", "Sales", "Delivery", "Challan"});
    captions(p, L2(10830), C, 250, {"Monthly", "Sales Qty.", "(M.Ton)"});
    captions(p, L2(12730), C, 250, {"Closing ", "Stock Of ", "the Month"});
    p.rule(L2(500), B, L2(500), E);
    for (double x : {3000, 4600, 8600, 10100, 11600})
        p.rule(L(x), B, L(x), E);
    // This divider starts 700 below the table's top because the caption above it spans both the
    // pass and the challan column; the short rule that follows closes that shared caption off from
    // the two sub-captions.
    p.rule(L(6600), B + 700, L(6600), E);
    p.rule(A(5150), B + 700, A(9175), B + 700);
    p.rule(L(135), B + 1350, right, B + 1350);

    // The figures.
    const double R1 = B + 1550;
    p.setSize(10);
    p.right(L(2900), R1, qty(f.opening));
    p.right(L(4500), R1, qty(f.prodPass));
    p.right(L(6400), R1, Format(f.prodPassNos, u"####"));
    p.right(L(8400), R1, Format(f.prodChallanNos, u"####"));
    passRange(p, R1, f.onlineFirst, f.onlineLast);
    p.right(L(11500), R1, qty(f.onlineSales));
    // The stock after on-line sales alone; manual sales are taken off a row lower and wastage
    // after that. With opening 100, production 50 and 20, on-line sales 60, manual sales 30 and
    // wastage 5, the column reads 110, then 80, then 75.
    p.right(L(13200), R1, qty(f.opening + f.prodPass + f.prodChallan - f.onlineSales));

    // R2 must come from the returned y, or the manual figures would be drawn over the on-line pass
    // count.
    const double R2 = passUseLine(p, R1, f.onlineTons, QStringLiteral("Use On-Line Pass"), f.onlinePassCount) + 400;
    if (!f.manualFirst.isEmpty())
        passRange(p, R2, f.manualFirst, f.manualLast);
    if (!f.manualSales.isZero())
        p.right(L(11500), R2, qty(f.manualSales));

    // The last figure of the column is the month's closing stock and is the one in size 14.
    // Without wastage that is the stock on R2; with wastage R2 drops to size 10 and closing()
    // takes the large size 1500 lower.
    if (f.wastage.isZero()) {
        p.text(L(13200), R2, qty(f.stockBeforeWastage()), Place::Right, 0, 14, true);
    } else {
        p.right(A(9000), R2 + 1500, QStringLiteral("Westage Quantity"));
        p.right(A(12000), R2 + 1500, qty(f.wastage), true);
        p.right(A(10550), R2 + 1500, Format(f.wastagePassCount, u"#####0"), true);
        p.text(L(13200), R2, qty(f.stockBeforeWastage()), Place::Right, 0, 10, true);
        p.text(L(13200), R2 + 1500, qty(f.closing()), Place::Right, 0, 14, true);
    }
    p.setSize(10);

    const double R3 = passUseLine(p, R2, f.manualTons, QStringLiteral("Use Manual Pass"), f.manualPassCount) + 250;
    // R1 showed only the production on passes. When there is production on challans it is added
    // here with a sum line under it: 50 above, then 20 and the total 70. With none, the figure on
    // R1 is already the whole.
    if (!f.prodChallan.isZero()) {
        p.right(L(4500), R3, qty(f.prodChallan));
        p.flatBox(A(3600), A(5175), R3 + 300);
        p.right(L(4500), R3 + 350, qty(f.prodPass + f.prodChallan));
    }

    // Measured up from E and not down from the rows, so the total of both kinds of sales stays at
    // the foot of the table however many lines the rows took.
    p.rule(L(135), E - 400, L(13400), E - 400);
    p.right(A(9000), E - 300, QStringLiteral("Total"), true);
    p.right(A(12000), E - 300, qty(f.onlineSales + f.manualSales), true);

    p.setSize(10);
    p.left(L(0), E + 1300, QStringLiteral("Date :_____________"));
    p.left(L(5000), E + 1300, QStringLiteral("Sin. Of Registration Holder:_______________________"));
    p.left(L(5000), E + 1700, QStringLiteral("Address_______________________________________"));
    p.left(L(5000), E + 2100, kBlanks);
    return p;
}

// With linked false the linked mine's pass numbers are not drawn, even if f holds them. All
// heading lines are fixed here, so the table always starts at 2750 + 300 + 3200 + 400 = 6650.
FormPage formJPage(const older::Mine& q, const FormJFigures& f, const ReturnRun& run, const FormJTyped& typed,
                   bool linked)
{
    FormPage p;
    p.setFont(QStringLiteral("verdana"), 10);
    const double E = 8800;
    double y = returnHeading(p, QStringLiteral("FORM - J"), q.name, run.period.from, {}, false);
    y += 300;
    p.text(L(0), y, QStringLiteral("(1)  Name of Quarry Lease Holder : ") + q.name, Place::Left, 0, 10, false);
    y = particulars(p, y, {q.msrNo, q.place, q.gam, q.tal, FormatAmount(typed.royalty)}, false);

    const double B = y + 400;
    p.box(L(135), B, L(10700), E);
    p.setLineWidth(1);
    p.setSize(8);
    const double C = B + 50;
    captions(p, L(1600), C, 200, {"Material Name"}, false);
    captions(p, L(4150), C, 200, {"Product-", "ion This", "Month"});
    captions(p, L(5250), C, 200, {"Previous", "Stock"});
    captions(p, L(6350), C, 200, {"From", "Railway"});
    captions(p, L(7300), C, 200, {"From", "Other", "Vehicle"});
    captions(p, L(8500), C, 200, {"Total", "Outward"});
    captions(p, L(9700), C, 200, {"Closing", "Stock"});
    captions(p, L(9800), C, 200, {"Remark"}, false);
    for (double x : {1600, 3200, 4300, 5400, 6400, 7400, 8600, 9800})
        p.rule(L(x), B, L(x), E);
    p.rule(L(135), B + 800, L(10700), B + 800);

    const double R = B + 1000, F = R + 550;
    p.left(L(100), R, QStringLiteral("Raw Material"), true);
    p.left(L(1700), R, QStringLiteral("Black Trap"));
    p.flatBox(L(135), L(10700), R + 400);
    p.left(L(100), F, QStringLiteral("Finish Item"), true);
    p.left(L(1700), F, QStringLiteral("Black Trap"));
    // The figures are in Arial and the captions in verdana. bookAndPassLines changes the font
    // back, so the stock row has to be drawn before it.
    p.setFontName(QStringLiteral("Arial"));
    stockRow(p, F, {4250, 5350, 6450, 8550, 9750}, f);

    // A linked return needs a longer label for the pass numbers, so "To" moves right. The quarry's
    // own passes are then labelled as manual and the linked mine's as on-line on an extra line,
    // which pushes the signature from E + 1700 to E + 2400.
    const FormX to = linked ? L(8700) : L(7500);
    bookAndPassLines(p, E, to, typed,
                     linked ? QStringLiteral("Manual Pass No. From  : ") : QStringLiteral("Pass No. From : "),
                     f.firstPass, f.lastPass);
    double s = E + 1700;
    if (linked) {
        p.left(L(5000), E + 1200, QStringLiteral("On Line Pass No. From : ") + f.linkedFirstPass, true);
        p.left(to, E + 1200, QStringLiteral("To : ") + f.linkedLastPass, true);
        s = E + 2400;
    }
    signature(p, s, QStringLiteral("Sin. Of Lease Holder:_______________________"),
              QStringLiteral("Address__________________________________"));
    return p;
}

// Two separate lists of mines are printed: headingMines above the table and producers inside it.
// The table's top depends on the first: with one heading mine it is 6925, and each further mine
// lowers it by 250.
FormPage formHPage(const Company& c, const FormHFigures& f, const ReturnRun& run)
{
    FormPage p;
    p.setFont(QStringLiteral("verdana"), 10);
    const double E = 9700;
    double y = returnHeading(p, QStringLiteral("FORM - H"), c.name, run.period.from,
                             c.add1 + QLatin1Char(' ') + c.add2 + QLatin1Char(' ') + c.add3, true);
    y += 300;
    p.setSize(10);
    // Only the first mine carries the "(1)" label and the others are lined up under its name.
    // Without heading mines the label is not printed either.
    for (int i = 0; i < f.headingMines.size(); ++i) {
        if (i == 0)
            p.left(L(0), y, QStringLiteral("(1)  Name of Quarry Lease Holder : ") + f.headingMines[i]);
        else
            p.left(L(3600), y, f.headingMines[i]);
        y += 250;
    }
    // The loop has already stepped 250 past the last mine, so this makes it 400, the spacing of
    // the particulars. That is why particulars is told to draw its first line on y itself.
    y += 150;
    y = particulars(p, y, {}, true);

    const double B = y + 400;
    p.box(L(135), B, L(10700), E);
    p.setLineWidth(1);
    p.setSize(8);
    const double C = B + 50;
    captions(p, L(1600), C, 200, {"Mines Name"}, false);
    captions(p, L(5350), C, 200, {"Product-", "ion This", "Month"});
    captions(p, L(6350), C, 200, {"Previous", "Stock"});
    captions(p, L(7300), C, 200, {"From", "Railway"});
    captions(p, L(8150), C, 200, {"From", "Other", "Vehicle"});
    captions(p, L(9350), C, 200, {"Total", "Outward"});
    captions(p, L(10550), C, 200, {"Closing", "Stock"});
    for (double x : {1600, 4300, 5400, 6500, 7350, 8250, 9450})
        p.rule(L(x), B, L(x), E);
    p.rule(L(135), B + 800, L(10700), B + 800);

    const double R = B + 1000;
    p.left(L(100), R, QStringLiteral("Raw Material"), true);
    p.left(L(100), R + 250, QStringLiteral("Black Trap"));
    p.setFontName(QStringLiteral("Arial"));
    y = R;
    // A mine without a master row has an empty name but still gets its line, so the printed
    // productions match the producers list.
    for (const FormHMine& m : f.producers) {
        p.left(L(1600), y, m.name);
        p.right(L(5300), y, qty(m.production));
        y += 250;
    }
    // A line over the totals, one step below the last producer. The production under it is
    // f.production as it was loaded; nothing is added up here.
    p.flatBox(A(4875), A(5975), y + 50);
    stockRow(p, y + 100, {5300, 6400, 7300, 9400, 10600}, f);
    // Form H has no typed boxes and no pass numbers, so the empty arguments leave the captions
    // alone on the page.
    bookAndPassLines(p, E, L(7500), {}, QStringLiteral("Pass No. From : "), {}, {});
    signature(p, E + 1700, QStringLiteral("Sin. Of Lease Holder:_______________________"),
              QStringLiteral("Address__________________________________"));
    return p;
}

} // namespace statutory
