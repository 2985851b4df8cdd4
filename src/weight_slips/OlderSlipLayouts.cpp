/*
 * Draws four slip forms, each from one SlipRecord onto the page of a PageJob. A PagePen carries
 * the position: y moves down as lines are printed, and the small helpers leave it on their last
 * line, so the caller adds the next gap. A form that was drawn sets job.drawn. The continuous form
 * also hands its end position on in job.y, so that the next slip follows below it, while the
 * estimate form prints its copies itself and can start new pages.
 */
#include "OlderSlipLayouts.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "report_output/print/PageSink.h"

#include <cmath>

using namespace report_output;

namespace slips {

namespace {

// A slip without a party counts as not cash, so callers may ask this before they check r.party.
bool cashAccount(const SlipRecord& r)
{
    return r.party && r.party->acType == 10;
}

// The company lines of the short slips: the name, the address joined, the
// phone line when there is one; y ends on the last line.
void companyLines(PagePen& p, const SlipOptions& o, double namePlus, double addressStep, const QString& join)
{
    const SlipHeadingTexts& h = o.heading;
    p.centred(p.y, h.name, p.boldUnderlined(namePlus));
    p.y += addressStep;
    p.centred(p.y, h.add1 + join + h.add2, p.plain());
    // Without a phone line y stays on the address, and everything below moves up by 250.
    if (!h.phoneLine.isEmpty()) {
        p.y += 250;
        p.centred(p.y, h.phoneLine, p.plain());
    }
}

// The gross, tare and net lines in kilograms, with the weighings' dates and
// times; y ends on the net line.
void kilogramLines(PagePen& p, const SlipRecord& r, const Decimal& factor)
{
    // The factor applies to all three weights, so they stay in proportion. Gross and tare carry
    // the date and time of their own weighing; the net is calculated from neither here but taken
    // from the row, and has no date. From the gross line to the net line y moves 700.
    weightRow(p, {QStringLiteral("GROSS WT."), kilograms(r.gross * factor), QStringLiteral("Kg."), true,
                  FormatDate(r.grossDate), hoursMinutes(r.grossTime)});
    p.y += 350;
    weightRow(p, {QStringLiteral("TARE WT."), kilograms(r.tare * factor), QStringLiteral("Kg."), true,
                  FormatDate(r.tareDate), hoursMinutes(r.tareTime)});
    p.y += 350;
    weightRow(p, {QStringLiteral("NET WT."), kilograms(r.net * factor), QStringLiteral("Kg.")});
}

} // namespace

// Two columns share the same rows: the slip's details at the left, the weights at the right. The
// weights are placed from a remembered y after the left column is done, so a change in the left
// row spacing has to be made in the weight offsets too.
bool rollSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o)
{
    PagePen p(job, o.penSetup());
    const TextStyle b = p.bold();
    p.centred(p.y, o.heading.name, p.boldUnderlined(2));
    const auto left = [&](const QString& label, const QString& value) {
        p.at(0, p.y, label, b);
        p.at(1000, p.y, value, b);
    };
    p.y += 350;
    left(QStringLiteral("Slip No "), QStringLiteral(": ") + r.number);
    p.at(2000, p.y, QStringLiteral("Date"), b);
    // The time printed beside the slip's date is that of the tare weighing.
    p.at(2450, p.y, QStringLiteral(": ") + FormatDate(r.date) + QLatin1Char(',') + hoursMinutes(r.tareTime), b);
    p.y += 300;
    // A cash account prints the remark rmk1 in place of the party, in production too. Otherwise
    // production shows the mine as purchaser, and the party moves down to the Site line.
    if (cashAccount(r))
        left(QStringLiteral("Party"), QStringLiteral(": ") + r.rmk1);
    else if (!o.production())
        left(QStringLiteral("Party"), QStringLiteral(": ") + r.partyName);
    else
        left(QStringLiteral("Purchaser"), QStringLiteral(": ") + r.mineName);
    p.y += 300;
    left(QStringLiteral("Site"), QStringLiteral(": ") + (o.production() ? r.partyName : r.place));
    p.y += 300;
    // The Item row is where the weights begin: Gross stands beside Item, Tare 300 lower beside the
    // vehicle, Net 600 lower beside the driver. Brass takes the row after these, 900 below Gross.
    const double grossY = p.y;
    left(QStringLiteral("Item"), QStringLiteral(": ") + r.materialName);
    p.y += 300;
    left(QStringLiteral("Vehical No"), QStringLiteral(": ") + r.vehicle);
    p.y += 300;
    left(QStringLiteral("Driver"), QStringLiteral(": ") + r.driver);
    p.y += 300;
    // In production the left side of this row stays empty, but y is already on it, because Brass
    // is printed there in either case.
    if (!o.production())
        left(QStringLiteral("D.C. No"), QStringLiteral(": ") + r.passNo);
    // The weight column: labels end at W - 800, values at W - 50.
    const auto weight = [&](double atY, const QString& label, const QString& value, double valuePlus) {
        p.rightTo(p.W - 800, atY, label, p.bold(1));
        p.rightTo(p.W - 50, atY, value, p.bold(valuePlus));
    };
    // A brass quantity of zero or less leaves the value blank; the label is printed all the same.
    weight(p.y, QStringLiteral("Brass : "), r.brass > Decimal(0) ? Format(r.brass, u"###0.00") : QString(), 1);
    weight(grossY, QStringLiteral("Gross : "), tonsOf(r.gross), 1);
    weight(grossY + 300, QStringLiteral("Tare : "), tonsOf(r.tare), 1);
    weight(grossY + 600, QStringLiteral("Net : "), tonsOf(r.net), 3);
    p.y += 300;
    p.at(0, p.y, QStringLiteral("Operator Sign : ") + o.heading.userName, b);
    job.drawn = true;
    return true;
}

// Slips of this form run on below one another: each starts from where the one before ended, as
// kept in job.y.
bool continuousSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o)
{
    // The options are copied because the pen takes its font from them: the company lines come out
    // in Arial, and the font of the options is set on the pen after the first rule.
    SlipOptions arial = o;
    arial.fontName = QStringLiteral("Arial");
    PagePen p(job, arial.penSetup());
    // The first slip keeps the pen's own start position; a later one starts 250 below the last
    // rule of the slip before.
    if (job.slipIndex > 0)
        p.y = job.y + 250;
    companyLines(p, arial, 4, 350, QStringLiteral(","));
    p.y += 250;
    p.rule(p.y);
    p.font = o.fontName;
    p.y += 100;
    labelValue(p, 100, QStringLiteral("Slip No "), 1600, QStringLiteral(":  ") + r.number);
    labelValue(p, 7000, QStringLiteral("Vechale No"), 8500, QStringLiteral(":   ") + r.vehicle);
    p.y += 250;
    if (o.dbc == QLatin1String("ROYL"))
        labelValue(p, 100, QStringLiteral("Plant Name"), 1600, QStringLiteral(":   ") + r.plantName);
    else if (o.production())
        labelValue(p, 100, QStringLiteral("Mines Name"), 1600, QStringLiteral(":   ") + r.mineName);
    // This step is taken even when neither a plant nor a mine line was printed, so the rows below
    // keep their distance from the heading.
    p.y += 250;
    labelValue(p, 100, QStringLiteral("Item Name"), 1600, QStringLiteral(":   ") + r.materialName);
    labelValue(p, 7000, o.dbc == QLatin1String("ROYL") ? QStringLiteral("D.C. No") : QStringLiteral("Pass No"), 8500,
               QStringLiteral(":  ") + r.passNo);
    p.y += 250;
    labelValue(p, 100, QStringLiteral("Rec. Party Name"), 1600, QStringLiteral(":  ") + r.partyName);
    p.y += 300;
    p.rule(p.y);
    // The gross alone decides the factor for all three weights. A gross of 25.4 with a tare of 9.1
    // prints as 25400 and 9100; with a gross of 12000, a tare of 80 stays 80, although it is below
    // 100 itself.
    p.y += 100;
    // A row that holds tons (a gross below 100) prints them as kilograms.
    kilogramLines(p, r, r.gross < Decimal(100) ? Decimal(1000) : Decimal(1));
    p.y += 300;
    p.rule(p.y);
    p.y += 100;
    p.at(6000, p.y, QStringLiteral("Operator Sign :"), p.plain());
    p.y += 250;
    p.rule(p.y);
    p.y += 100;
    // Has to be the position after the last rule and gap, since the next slip adds its 250 to it.
    job.y = p.y;
    job.drawn = true;
    return true;
}

// Each copy is a weighing slip with the estimate below it, framed as a table. Copies follow on the
// same page while the next one is expected to fit, otherwise on a new page.
bool estimateSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o)
{
    // The estimate names the party from its row: a slip whose party has none
    // cannot be completed.
    if (!r.party) {
        // Refused before anything is drawn. The code below relies on this check and reads r.party
        // without asking again.
        job.error = QStringLiteral("The party of slip ") + r.number + QStringLiteral(" has no account.");
        return false;
    }
    // Rounded to the nearest whole number. With zero copies the loop does not run: nothing is
    // drawn, job.drawn stays as it was, and the result is still true.
    const int copies = int(std::lround(o.copies));
    PagePen p(job, o.penSetup());
    const double T = o.top(), H = o.height();
    // These two outlive a round of the loop: signY is the signature line of the last copy and
    // startY its top, and their difference stands for the height of the next copy.
    double signY = 0, startY = T;
    const double pageHeight = job.sink.pageSize().height();
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1) {
            // For example, a copy from 500 to 11000 is 10500 high, and the next would start at
            // 12250 and reach 22750. On a page 16000 high that starts a new page. A page height of
            // 0 means no limit, and the copies simply run on.
            p.y = signY + 1250;
            // A copy that would run off the page starts the next one.
            if (pageHeight > 0 && p.y + (signY - startY) > pageHeight) {
                if (!job.sink.newPage())
                    return false;
                // A new pen takes its start position from the setup again; the old y was
                // calculated for the page just left.
                p = PagePen(job, o.penSetup());
            }
        }
        // Read after a possible page change, so that the height measured for the next copy starts
        // at the real top of this one.
        startY = p.y;
        const SlipHeadingTexts& h = o.heading;
        p.centred(p.y, h.name, p.boldUnderlined(5));
        p.y += 350;
        p.centred(p.y, h.add1, p.plain());
        p.y += 230;
        p.centred(p.y, h.add2, p.plain());
        if (!h.phoneLine.isEmpty()) {
            p.y += 230;
            p.centred(p.y, h.phoneLine, p.plain());
        }
        p.y += 250;
        p.rule(p.y);
        p.y += 100;
        labelValue(p, 100, QStringLiteral("Slip No "), 1600, QStringLiteral(":  ") + r.number);
        labelValue(p, 7000, QStringLiteral("Vechale No"), 8500, QStringLiteral(":   ") + r.vehicle);
        p.y += 250;
        labelValue(p, 100, QStringLiteral("Party Name"), 1600, QStringLiteral(":   ") + r.partyName);
        labelValue(p, 7000, QStringLiteral("Challan No"), 8500, QStringLiteral(":  ") + r.passNo);
        p.y += 300;
        p.rule(p.y);
        p.y += 100;
        // The weights are printed as they stand in the row; the tons test of the continuous slip
        // is not made here.
        kilogramLines(p, r, Decimal(1));
        p.y += 350;
        p.rule(p.y);
        p.y += 100;
        // The driver's name stands right of its label, within the slip.
        p.at(100, p.y, QStringLiteral("DRIVER NAME "), p.plain());
        p.at(1600, p.y, QStringLiteral(": ") + r.driver, p.bold());
        p.at(6000, p.y, QStringLiteral("Operator Sign :"), p.plain());
        p.y += 350;
        p.rule(p.y);

        // The estimate.
        p.y += 350;
        p.centred(p.y, QStringLiteral("ESTIMATE SLIP"), p.bold());
        p.y += 250;
        p.centred(p.y, o.heading.name, p.bold(5));
        p.y += 350;
        p.centred(p.y, o.heading.add1 + QLatin1Char(' ') + o.heading.add2, p.plain());
        // The frame grows with the Height box, but ends on the page.
        const double Y = p.y, yTop = Y + 300;
        // yBot is the line under the items; a strip of 450 for the totals follows it, and B is the
        // bottom of the frame. On later copies B is exactly yBot + 450, since Y + H - 1000 + 450
        // equals Y + H - 550. The first copy measures B from the top of the slip instead.
        double yBot = Y + H - 1000;
        double B = copy == 1 ? T + H + 3500 : Y + H - 550;
        // On a page 10000 high yBot ends at 9200 at most and B at 9900. B is also raised to yBot +
        // 450 where needed, so that the frame does not end above the column lines in the totals
        // strip; at 9650 that still lies on the page.
        if (pageHeight > 0) {
            yBot = std::min(yBot, pageHeight - 800);
            B = std::max(std::min(B, pageHeight - 100), yBot + 450);
        }
        p.box(135, yTop, p.W, B);
        p.line(135, yTop + 1000, p.W, yTop + 1000);
        p.line(135, yTop + 1550, p.W, yTop + 1550);
        // The lines at 600 and 7200 stop at yBot; those at 3200, 5000, 6200 and 8450 go on through
        // the totals strip. The one at 6200 starts at the very top, to part the party's block from
        // the slip number and date.
        p.line(600, yTop + 1000, 600, yBot);
        p.line(3200, yBot, 3200, yBot + 450);
        p.line(5000, yTop + 1000, 5000, yBot + 450);
        p.line(6200, yTop, 6200, yBot + 450);
        p.line(7200, yTop + 1000, 7200, yBot);
        p.line(8450, yTop + 1000, 8450, yBot + 450);
        p.line(135, yBot, p.W, yBot);

        // For a cash account the remarks stand in: rmk for the party's name and rmk1 for the
        // place.
        const bool cash = r.party->acType == 10;
        p.at(150, yTop + 100, QStringLiteral("M/s. ") + (cash ? r.rmk : r.party->name), p.bold());
        p.at(6200, yTop + 100, QStringLiteral("Slip No"), p.plain());
        p.at(7400, yTop + 100, QStringLiteral(": ") + r.number, p.bold());
        p.at(700, yTop + 350, cash ? r.rmk1 : r.place, p.plain());
        p.at(6200, yTop + 350, QStringLiteral("Date"), p.plain());
        p.at(7400, yTop + 350, QStringLiteral(": ") + r.date.toString(QStringLiteral("dd-MM-yyyy")), p.plain());
        p.at(700, yTop + 600, r.rmk2, p.plain());
        // The second heading line may be empty or null, and both are skipped below. Rate has null
        // because its second line, "Per Unit", starts further left and is printed on its own.
        const struct {
            double dx;
            const char* first;
            const char* second;
        } heads[] = {{130, "Sr.", "No."},         {1030, "Material Name", ""}, {5330, "Qty.", "Ton"},
                     {6430, "Royalti", "Ton"},    {7830, "Rate", nullptr}};
        for (const auto& h : heads) {
            p.at(h.dx, yTop + 1050, QLatin1String(h.first), p.bold());
            if (h.second && *h.second)
                p.at(h.dx, yTop + 1250, QLatin1String(h.second), p.bold());
        }
        p.at(7530, yTop + 1250, QStringLiteral("Per Unit"), p.bold());
        // The amount column runs from its line to the frame's right side.
        const double amountX = p.L + 8450, amountW = p.W - 8450;
        p.centredIn(amountX, amountW, yTop + 1050, QStringLiteral("Amount"), p.bold());
        p.centredIn(amountX, amountW, yTop + 1250, QStringLiteral("Rs.   Ps."), p.bold());
        const double amountRight = p.W - 60;

        const double itemY = yTop + 1575;
        p.rightTo(500, itemY, QStringLiteral("1."), p.plain());
        p.at(600, itemY, r.materialName, p.plain());
        p.rightTo(6100, itemY, FormatQty(r.qty), p.plain());
        p.rightTo(7100, itemY, FormatQty(r.royaltyTons), p.plain());
        // The slip has a single item, so its amount is also the total: 12.5 at a rate of 400 gives
        // 5000 in both places. Without a rate the rate, the amount and the total stay blank, while
        // the "Total" label is still printed.
        QString amount;
        if (r.rate) {
            amount = FormatAmount(r.qty * *r.rate);
            p.rightTo(8300, itemY, FormatAmount(*r.rate), p.plain());
            p.rightTo(amountRight, itemY, amount, p.plain());
        }
        // A slip rated per brass counts in a brass total that is not printed.
        const Decimal tons = r.ratePer == QLatin1String("B") ? Decimal(0) : r.qty;
        // Skipped for a slip rated per "B" and for a quantity of zero; the item line above shows
        // the quantity in either case.
        if (!tons.isZero()) {
            p.at(3200, yBot + 100, QStringLiteral("Total Ton"), p.plain());
            p.rightTo(6100, yBot + 100, FormatQty(tons), p.bold());
        }
        p.at(6200, yBot + 100, QStringLiteral("Total"), p.plain());
        if (r.rate)
            p.rightTo(amountRight, yBot + 100, amount, p.plain());
        // 50 below the totals strip. The next copy is placed from this value, so it has to be set
        // before the loop goes round.
        signY = yBot + 500;
        p.at(100, signY, QStringLiteral("Receiver's Sign"), p.plain());
        p.rightTo(p.W - 150, signY, QStringLiteral("For, ") + o.heading.name, p.bold());
        job.drawn = true;
    }
    return true;
}

// Prints the tare as its one weight, together with the loader's name; neither gross nor net
// appears. The tare is taken as kilograms, without a factor.
bool loaderSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o)
{
    PagePen p(job, o.penSetup());
    const SlipHeadingTexts& h = o.heading;
    p.centred(p.y, h.name, p.boldUnderlined(7));
    p.y += 400;
    p.centred(p.y, h.add1 + QLatin1Char(' ') + h.add2, p.plain());
    if (!h.phoneLine.isEmpty()) {
        p.y += 250;
        p.centred(p.y, h.phoneLine, p.plain());
    }
    p.y += 300;
    p.rule(p.y);
    p.y += 100;
    labelValue(p, 100, QStringLiteral("Slip No "), 1600, QStringLiteral(":  ") + r.number);
    labelValue(p, 6000, QStringLiteral("Vechale No"), 7500, QStringLiteral(":   ") + r.vehicle);
    p.y += 250;
    labelValue(p, 100, QStringLiteral("Date"), 1600, QStringLiteral(":   ") + FormatDate(r.date));
    p.y += 250;
    labelValue(p, 100, QStringLiteral("Party Name"), 1600, QStringLiteral(":  ") + r.partyName);
    labelValue(p, 6000, QStringLiteral("Loader"), 7500, QStringLiteral(":   ") + r.loaderName);
    p.y += 250;
    labelValue(p, 100, QStringLiteral("Item Name"), 1600, QStringLiteral(":   ") + r.materialName);
    p.y += 250;
    p.rule(p.y);
    p.y += 200;
    weightRow(p, {QStringLiteral("TARE WT."), kilograms(r.tare), QStringLiteral("Kg."), true, FormatDate(r.tareDate),
                  hoursMinutes(r.tareTime)});
    p.y += 400;
    p.rule(p.y);
    p.y += 100;
    p.at(6000, p.y, QStringLiteral("Operator Sign :"), p.plain());
    p.y += 400;
    p.rule(p.y);
    // job.y is left alone, unlike in the continuous form: no following slip is placed below this
    // one by it.
    job.drawn = true;
    return true;
}

} // namespace slips
