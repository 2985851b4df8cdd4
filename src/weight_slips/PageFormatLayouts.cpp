/*
 * Draws weighbridge receipts and delivery challans by stepping a pen down the page in twips. The
 * layout from pageFormatLayout picks, from the options of each job, either the half-page sheet or
 * the quarter-page challan. The sheet route prints three stacked receipts if asked, then places up
 * to four challans in a grid; the quarter-page route gives each copy its own page. The helpers
 * share the pen's p.y as a cursor, so the order of calls decides where things land. A refused new
 * page ends the job with false.
 */
#include "PageFormatLayouts.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "report_output/print/PageSink.h"

#include <algorithm>
#include <cmath>

using namespace report_output;

namespace slips {

namespace {

// A brass of zero or less prints as nothing, so the caller's label and colon stand alone instead
// of showing 0.00.
QString brassText(const Decimal& b)
{
    return b > Decimal(0) ? Format(b, u"###0.00") : QString();
}

TextStyle underlined(const PagePen& p)
{
    TextStyle s = p.plain();
    s.underline = true;
    return s;
}

TextStyle boldItalic(const PagePen& p, double plus)
{
    TextStyle s = p.bold(plus);
    s.italic = true;
    return s;
}

// --- the receipt page ---

struct ReceiptWeights {
    Decimal gross, tare, net, tons;
};

// Copy 3 prints the weights the pass covers (as the formats have always
// printed them); copies 1 and 2 the weighed ones.
ReceiptWeights receiptWeights(const SlipRecord& r, int copy, PageFormat f)
{
    if (copy < 3)
        return {r.gross, r.tare, r.net, r.net / Decimal(1000)};
    // The pass tons replace the weighed net, and one of the other two weights is recomputed so
    // that gross less tare still equals net. With gross 20500, tare 8000 and 12 pass tons, Format2
    // keeps the gross and prints 20500, 8500, 12000; otherwise the tare is kept and the print is
    // 20000, 8000, 12000.
    const Decimal passKg = r.passTons * Decimal(1000);
    if (f == PageFormat::Format2)
        return {r.gross, r.gross - passKg, passKg, r.passTons};
    return {r.tare + passKg, r.tare, passKg, r.passTons};
}

void receiptCopy(PagePen& p, const SlipRecord& r, const SlipOptions& o, int copy, PageFormat f)
{
    const SlipHeadingTexts& h = o.heading;
    // The remark is placed relative to the starting y without moving it, so a receipt with no
    // remark has its remaining lines in the same places.
    if (!h.remark.isEmpty())
        p.centred(p.y - 50, h.remark, TextStyle{.font = p.font, .size = 10, .bold = true});
    p.y += 230;
    p.centred(p.y, h.name, p.boldUnderlined(7));
    p.rightTo(p.W, p.y, QStringLiteral("Government Approved"), p.bold());
    p.y += 400;
    p.centred(p.y, h.add1 + QLatin1Char(' ') + h.add2, p.plain());
    if (!h.phoneLine.isEmpty()) {
        p.y += 230;
        p.centred(p.y, h.phoneLine, p.plain());
    }
    p.y += 300;
    titleBox(p, QStringLiteral("WEIGHBRIDGE RECIEPT"), 4050, 6150);
    p.y += 100;
    p.rule(p.y);
    p.y += 100;
    labelValue(p, 100, QStringLiteral("Slip No "), 1600, QStringLiteral(":  ") + r.printedNumber());
    labelValue(p, 6500, QStringLiteral("Vechical No"), 7500, QStringLiteral(":   ") + r.vehicle);
    p.y += 300;
    if (r.party)
        labelValue(p, 100, QStringLiteral("Party Name"), 1600,
                   r.cashName.isEmpty() ? QStringLiteral(":   ") + r.party->name : QStringLiteral(":  ") + r.cashName);
    labelValue(p, 6500, QStringLiteral("Material"), 7500, QStringLiteral(":   ") + r.materialName);
    // This step and the 250 below are taken whether or not the pass line prints, so the rule under
    // it stays at the same height for sales and production.
    p.y += 300;
    if (o.production()) {
        labelValue(p, 6500, QStringLiteral("Pass No"), 7500, QStringLiteral(":  ") + r.passNo);
        labelValue(p, 8400, QStringLiteral("SSP No"), 9100, QStringLiteral(":  ") + r.sspNo);
    }
    p.y += 250;
    p.rule(p.y);
    const ReceiptWeights w = receiptWeights(r, copy, f);
    // Draws at the current p.y and leaves the stepping to the caller. The date is a pointer
    // because the net is worked out, not weighed, and so passes null to get no date.
    const auto weight = [&](const QString& label, const Decimal& kg, const QDate* date) {
        weightRow(p, {label, kilograms(kg), QStringLiteral("Kg.")});
        if (date) {
            p.at(5000, p.y, QStringLiteral("DATE"), p.plain());
            p.at(5700, p.y, QStringLiteral(":  ") + FormatDate(*date), p.bold());
        }
    };
    p.y += 200;
    weight(QStringLiteral("GROSS WT."), w.gross, &r.grossDate);
    p.y += 350;
    weight(QStringLiteral("TARE WT."), w.tare, &r.tareDate);
    p.y += 350;
    weight(QStringLiteral("NET WT."), w.net, nullptr);
    p.y += 400;
    p.rule(p.y);
    p.y += 100;
    // The unlabelled row repeats the net in tons. It is left blank when the weighed net is zero,
    // on copy 3 as well.
    weightRow(p, {QString(), r.net.isZero() ? QString() : FormatQty(w.tons), QStringLiteral("Tons")});
    p.at(6000, p.y, copy == 1 ? QStringLiteral("Operator Sign :") : QStringLiteral("Receiver Sign :"), p.plain());
    p.y += 400;
    p.rule(p.y);
    // Leaves the pen below the closing rule, with a wider gap after copies 2 and 3 than after copy
    // 1.
    p.y += copy == 1 ? 450 : 750;
}

// --- the challan of the sheet ---

// The number box and the date (and the time with the weight details). The
// loader slip's box keeps its caption only.
void numberBlock(PagePen& p, const SlipRecord& r, const SlipOptions& o, double dateDx, double valueDx,
                 bool valueBold, bool loader = false)
{
    const TextStyle value = valueBold ? p.bold() : p.plain();
    // The steps in this block add up to 900 whatever is printed: the box runs from 100 to 800
    // below the starting y and the pen ends 100 under it. The rows that follow rely on this, so an
    // omitted number or time must not change the steps.
    p.y += 100;
    p.box(300, p.y, 1700, p.y + 700);
    p.y += 100;
    // The start of 300 and the width of 1400 repeat the box's edges, 300 to 1700, to centre the
    // caption in it; change them together.
    p.centredIn(p.L + 300, 1400, p.y,
                loader || o.production() ? QStringLiteral("Slip No ") : QStringLiteral("Challan No "), p.bold(3));
    p.at(dateDx, p.y, QStringLiteral("Date"), p.bold());
    p.at(valueDx, p.y, QStringLiteral(":  ") + FormatDate(r.date), value);
    p.y += 300;
    if (!loader)
        p.centredIn(p.L + 300, 1400, p.y, r.printedNumber(), p.bold(3));
    if (o.weightDetails) {
        p.at(dateDx, p.y, QStringLiteral("Time"), p.bold());
        p.at(valueDx, p.y, QStringLiteral(":  ") + hoursMinutes(r.tareTime), value);
    }
    p.y += 400;
}

// The party line: a cash account prints the name it was sold under.
void partyLine(PagePen& p, const SlipRecord& r, const SlipOptions& o, double valueDx, bool valueBold)
{
    // Reads r.party without a test, so callers must check it for null first. The cash account is
    // tested before production, so it prints rmk1 under "Party Name" on a purchase too. valueBold
    // only affects the purchaser line.
    if (r.party->acType == 10) {
        p.at(200, p.y, QStringLiteral("Party Name"), p.bold());
        p.at(valueDx, p.y, QStringLiteral(":  ") + r.rmk1, underlined(p));
    } else if (!o.production()) {
        p.at(200, p.y, QStringLiteral("Party Name"), p.bold());
        p.at(valueDx, p.y, QStringLiteral(":  ") + r.party->name, p.bold());
    } else {
        p.at(200, p.y, QStringLiteral("Purchaser"), p.bold());
        p.at(valueDx, p.y, QStringLiteral(":  ") + r.mineName, valueBold ? p.bold() : p.plain());
    }
}

// Prints label and value at the current p.y and does not advance it; each caller steps down
// between rows, which lets it put more text on the same line.
void row(PagePen& p, double valueDx, const QString& label, const QString& value, bool valueBold = false)
{
    p.at(200, p.y, label, p.bold());
    p.at(valueDx, p.y, value, valueBold ? p.bold() : p.plain());
}

// The tons a challan copy prints: the pass tons on the last two copies, the
// weighed net on the others.
Decimal copyTons(const SlipRecord& r, int copy, int copies)
{
    // Of four copies, 1 and 2 show the weighed net and 3 and 4 the pass tons. With one or two
    // copies in all, every copy shows the pass tons.
    return copy == copies || copy == copies - 1 ? r.passTons : r.net / Decimal(1000);
}

// Takes its own yw rather than p.y, because the panel stands beside the left-hand rows and must
// not disturb their cursor. Its rows lie at yw, yw + 300 and yw + 600.
void weightPanel(PagePen& p, const SlipRecord& r, double yw)
{
    const QString labels[] = {QStringLiteral("Gross"), QStringLiteral("Tare"), QStringLiteral("Net")};
    const Decimal kg[] = {r.gross, r.tare, r.net};
    for (int i = 0; i < 3; ++i) {
        p.at(3200, yw + 300 * i, labels[i], boldItalic(p, 2));
        p.at(4100, yw + 300 * i, QStringLiteral(" : ") + tonsOf(kg[i]), boldItalic(p, 2));
    }
}

void quantityLine(PagePen& p, const SlipRecord& r, const SlipOptions& o, int copy, int copies, double valueDx)
{
    // With weight details on, the panel already shows the net, so this row carries the brass
    // instead and the copy number has no effect.
    if (o.weightDetails) {
        row(p, valueDx, QStringLiteral("Brass"), QStringLiteral(":   ") + brassText(r.brass));
        return;
    }
    p.at(200, p.y, QStringLiteral("Net Weight"), p.bold());
    p.at(valueDx, p.y, QStringLiteral(" : ") + FormatQty(copyTons(r, copy, copies)) + QStringLiteral("  (Ton)"),
         p.bold());
}

// The foot: the company's GST number (where the layout has it), its name
// and the operator.
void challanFoot(PagePen& p, const SlipOptions& o, double nameSizePlus, double firstStep, bool gstLine = true)
{
    // Moves the pen by firstStep plus 200 and leaves it on the operator's name; the caller adds
    // its own gap before the signatures.
    p.y += firstStep;
    if (gstLine)
        p.at(135, p.y, QStringLiteral("GST No : ") + o.heading.gstNo, p.bold());
    p.rightTo(p.W - 150, p.y, o.heading.name, p.bold(nameSizePlus));
    p.y += 200;
    p.rightTo(p.W - 165, p.y, o.heading.userName, p.plain());
}

// Takes an explicit height and leaves p.y alone, so the signatures can follow the foot or be
// pinned to the bottom of the box.
void signatures(PagePen& p, double atY)
{
    p.at(200, atY, QStringLiteral("Receiver's Sign :"), p.bold());
    p.rightTo(p.W - 150, atY, QStringLiteral("Operator Sign"), p.bold());
}

// The party's name, address, GST and PAN numbers: the sheet labels the GST
// number and leaves out an empty PAN number.
void partyAddress(PagePen& p, const SlipRecord& r, const SlipOptions& o, bool sheet)
{
    partyLine(p, r, o, 1400, false);
    p.y += 230;
    row(p, 1400, QStringLiteral("Address"), QStringLiteral(":  ") + r.party->add1);
    // Empty address lines still take their 230, so the block is always 1150 high, from the party
    // line to the GST line, and the rows below do not shift with the length of the address.
    for (const QString& line : {r.party->add2, r.party->add3, r.party->city}) {
        p.y += 230;
        p.at(1500, p.y, line, p.plain());
    }
    p.y += 230;
    if (sheet)
        row(p, 1400, QStringLiteral("GST No"), QStringLiteral(":  ") + r.party->gstNo, true);
    else
        p.at(1400, p.y, QStringLiteral(":  ") + r.party->gstNo, p.bold());
    if (!sheet || !r.party->panNo.isEmpty())
        p.at(3500, p.y, QStringLiteral("PAN No : ") + r.party->panNo, p.bold());
}

// The lines below the driver: vehicle, D.C. (or pass) number, S.S.P.
// number and the quantity.
void passRows(PagePen& p, const SlipRecord& r, const SlipOptions& o, int copy, int copies)
{
    // Steps before each row, so the caller must leave the pen on the driver line. The quantity
    // ends up 1000 below it, and the caller adds the gap to the next rule.
    p.y += 250;
    row(p, 1400, QStringLiteral("Vehical No"), QStringLiteral(":   ") + r.vehicle);
    p.y += 250;
    row(p, 1400, o.production() ? QStringLiteral("Pass No") : QStringLiteral("D.C. No"), QStringLiteral(":  ") + r.passNo);
    p.y += 250;
    row(p, 1400, QStringLiteral("S.S.P. No"), QStringLiteral(":  ") + r.sspNo);
    p.y += 250;
    quantityLine(p, r, o, copy, copies, 1400);
}

void sheetChallan(PagePen& p, const SlipRecord& r, const SlipOptions& o, int copy, int copies, PageFormat f)
{
    const SlipHeadingTexts& h = o.heading;
    // T keeps the top of the copy, since the box is drawn from it after the heading has moved p.y.
    const double T = p.y;
    const TextStyle ten{.font = p.font, .size = 10, .bold = true};
    p.y += 350;
    p.centred(p.y, h.remark, ten);
    p.y += 300;
    p.centred(p.y, o.production() ? QStringLiteral("PURCHASE DELIVERY CHALLAN") : QStringLiteral("SALES DELIVERY CHALLAN"),
              ten);
    if (o.printHeading) {
        p.y += 300;
        p.centred(p.y, h.name, p.boldUnderlined(4));
        p.y += 400;
        p.centred(p.y, h.add1, p.plain());
        p.y += 230;
        p.centred(p.y, h.add2, p.plain());
        if (!h.phoneLine.isEmpty()) {
            p.y += 250;
            p.centred(p.y, h.phoneLine, p.plain());
        }
        if (!h.businessDetails.isEmpty()) {
            p.y += 250;
            p.centred(p.y, h.businessDetails, p.plain());
            p.y += 300;
        }
    } else {
        p.y += 300;
    }
    // The box's bottom, height plus 2000 or 600 below T, is the same sum as frameHeight in
    // receiptsWithChallans. If the two drift apart, the grid spacing no longer matches the drawn
    // frame and copies may overlap.
    p.box(135, T + 300, p.W, T + o.height() + (o.printHeading ? 2000 : 600));
    p.rule(p.y);
    numberBlock(p, r, o, 3200, 4000, false);

    // Without a party the whole address block is skipped along with its steps, so the rows below
    // move up.
    if (r.party)
        partyAddress(p, r, o, true);
    p.y += 230;
    if (o.production() || r.delAddress.size() <= 50) {
        row(p, 1400, QStringLiteral("Delivery Address"), QStringLiteral(":  ") + r.delAddress);
    } else {
        row(p, 1400, QStringLiteral("Delivery Address"), QStringLiteral(":  ") + r.delAddress.left(50));
        p.at(1400, p.y + 200, QStringLiteral(":  ") + r.delAddress.mid(50), p.plain());
        // Together with the 300 below, this puts the next row 450 under the first address line and
        // so 250 under the second.
        p.y += 150;
    }
    p.y += 300;
    row(p, 1400, QStringLiteral("Site"), QStringLiteral(":  ") + (o.production() ? r.partyName : r.place));
    p.y += 250;
    // The panel hangs from the material line, so that height is kept before the pen moves on. The
    // box spans y0 + 250 to y0 + 1500, beside the driver to quantity rows, which run from y0 + 300
    // to y0 + 1300; the rule at y0 + 1600 clears both.
    const double y0 = p.y;
    row(p, 1400, QStringLiteral("Material"), QStringLiteral(":   ") + r.materialName);
    p.at(3500, p.y, QStringLiteral("HSN CODE"), p.bold());
    p.at(4600, p.y, QStringLiteral(": ") + r.hsnCode, p.plain());
    if (o.weightDetails) {
        p.box(3200, y0 + 250, p.W - 200, y0 + 1500);
        p.at(3200, y0 + 275, QStringLiteral("Weight Bridge Details"), p.bold());
        p.line(3200, y0 + 550, p.W - 200, y0 + 550);
        weightPanel(p, r, y0 + 600);
    }
    p.y += 300;
    row(p, 1400, QStringLiteral("Driver Name"), QStringLiteral(":   ") + r.driver);
    passRows(p, r, o, copy, copies);
    p.y += 300;
    p.rule(p.y);
    challanFoot(p, o, f == PageFormat::Format2 ? -1 : 0, 50);
    p.y += 200;
    signatures(p, p.y);
}

// --- the quarter-page challan ---

// The quarter-page heading; headingTitle (when given) is the title over the
// company lines.
void quarterHeading(PagePen& p, const SlipOptions& o, PageFormat f, double T, const QString& headingTitle = {})
{
    const SlipHeadingTexts& h = o.heading;
    const bool f3 = f == PageFormat::Format3;
    const TextStyle ten{.font = p.font, .size = 10, .bold = true};
    // Sets p.y from T instead of adding to it, and on return leaves it at the height where
    // quarterPages draws the rule under the heading. Without the company heading that is T + 850.
    p.y = T + 350;
    p.centred(p.y, h.remark, ten);
    p.y += 250;
    QString title = QStringLiteral("SALES DELIVERY CHALLAN");
    if (o.production())
        title = f3 && o.printHeading ? QStringLiteral("WEIGHT BRIDGE SLIP") : QStringLiteral("PURCHASE DELIVERY CHALLAN");
    // The given title is used only with the company heading; otherwise the sale or purchase title
    // chosen above stays.
    if (o.printHeading && !headingTitle.isEmpty())
        title = headingTitle;
    p.centred(p.y, title, ten);
    p.y += 250;
    if (!o.printHeading)
        return;
    p.centred(p.y, h.name, p.boldUnderlined(f3 ? 3 : 7));
    const TextStyle address = f3 ? p.bold() : p.plain();
    p.y += 400;
    p.centred(p.y, h.add1, address);
    p.y += 230;
    p.centred(p.y, h.add2, address);
    if (f3 && !o.production() && !h.gstNo.isEmpty()) {
        p.y += 230;
        p.centred(p.y, QStringLiteral("GST No : ") + h.gstNo, p.bold());
    }
    if (!h.phoneLine.isEmpty()) {
        p.y += 250;
        p.centred(p.y, h.phoneLine, p.plain());
    }
    if (!h.businessDetails.isEmpty()) {
        p.y += 250;
        // The thermal production slip leaves out the business details but keeps the 250 step taken
        // before this test.
        if (!(f3 && o.production())) {
            p.centred(p.y, h.businessDetails, p.plain());
            p.y += 250;
        }
    }
}

void format2Body(PagePen& p, const SlipRecord& r, const SlipOptions& o, int copy, int copies)
{
    if (r.party)
        partyAddress(p, r, o, false);
    p.y += 230;
    row(p, 1400, QStringLiteral("Del. Address"), QStringLiteral(":  ") + r.delAddress);
    p.y += 350;
    row(p, 1400, QStringLiteral("Site"), QStringLiteral(":  ") + (o.production() ? r.partyName : r.place));
    p.y += 250;
    row(p, 1400, QStringLiteral("Material"), QStringLiteral(":   ") + r.materialName);
    p.at(3500, p.y, QStringLiteral("HSN CODE"), p.bold());
    p.at(4600, p.y, QStringLiteral(": ") + r.hsnCode, p.plain());
    // Saved now because passRows moves the pen before the weights are drawn. The 600 puts the
    // first weight 50 under the panel's inner line, which falls at 550 below the material line.
    const double yw = p.y + 600;
    if (o.weightDetails)
        p.box(3200, p.y + 250, p.W - 200, p.y + 1500);
    p.y += 300;
    row(p, 1400, QStringLiteral("Driver Name"), QStringLiteral(":   ") + r.driver);
    if (o.weightDetails) {
        // The pen is already 300 below the material line here, so -25 and +250 give 275 and 550,
        // the same panel positions as on the sheet.
        p.at(3200, p.y - 25, QStringLiteral("Weight Bridge Details"), p.bold());
        p.line(3200, p.y + 250, p.W - 200, p.y + 250);
    }
    passRows(p, r, o, copy, copies);
    if (o.weightDetails)
        weightPanel(p, r, yw);
    p.y += 300;
    p.rule(p.y);
    challanFoot(p, o, 0, 100);
    p.y += 250;
    signatures(p, p.y);
}

// A weight line of the thermal format: label, colon, figure and unit three
// points larger, and the weighing's date and time when given.
void thermalWeight(PagePen& p, const QString& label, const QString& figure, const QDate* date, const QString& time)
{
    p.at(200, p.y, label, p.bold(3));
    p.at(1300, p.y, QStringLiteral(":"), p.bold(3));
    // The figure ends at 2300, exactly where the unit begins, so weights of different lengths line
    // up on their last digit.
    p.rightTo(2300, p.y, figure, p.bold(3));
    p.at(2300, p.y, QStringLiteral("Kg."), p.bold(3));
    if (date) {
        p.at(2800, p.y + 50, QStringLiteral("Date"), p.bold());
        p.at(3200, p.y + 50, QStringLiteral(":  ") + FormatDate(*date) + QLatin1Char(' ') + hoursMinutes(time),
             p.bold());
    }
}

// The thermal format's foot below the weights: a rule, the company and the
// operator, and the signatures at the bottom of the box B.
void thermalFoot(PagePen& p, const SlipOptions& o, double B)
{
    p.y += 350;
    p.rule(p.y);
    // The GST line is turned off here; the thermal heading prints the number itself, on sales with
    // the company heading.
    challanFoot(p, o, 0, 100, false);
    signatures(p, B - 300);
}

void format3Body(PagePen& p, const SlipRecord& r, const SlipOptions& o, double B)
{
    if (r.party) {
        partyLine(p, r, o, 1200, true);
        if (o.production()) {
            // Puts the party's own name under the purchaser line, which on a production slip shows
            // the mine.
            p.y += 460;
            row(p, 1200, QStringLiteral("Party Name"), QStringLiteral(":  ") + r.party->name, true);
        }
    }
    if (!o.production()) {
        p.y += 230;
        row(p, 1200, QStringLiteral("Del. Address"), QStringLiteral(":  ") + r.delAddress, true);
    }
    p.y += 350;
    row(p, 1200, QStringLiteral("Site"), QStringLiteral(":  ") + r.place, true);
    p.y += 250;
    row(p, 1200, QStringLiteral("Material"), QStringLiteral(":   ") + r.materialName, true);
    p.y += 300;
    row(p, 1200, QStringLiteral("Driver Name"), QStringLiteral(":   ") + r.driver, true);
    p.y += 250;
    row(p, 1200, QStringLiteral("Vehical No"), QStringLiteral(":   ") + r.vehicle, true);
    p.y += 250;
    row(p, 1200, o.production() ? QStringLiteral("Pass No") : QStringLiteral("D.C. No"), QStringLiteral(":  ") + r.passNo,
        true);
    // A blank S.S.P. number drops its row and its step together, so the rule and the weights move
    // up by 250 with no gap. The weights print whether or not weight details are asked for.
    if (!r.sspNo.trimmed().isEmpty()) {
        p.y += 250;
        row(p, 1200, QStringLiteral("S.S.P. No"), QStringLiteral(":  ") + r.sspNo, true);
    }
    p.y += 250;
    p.rule(p.y);
    p.y += 100;
    thermalWeight(p, QStringLiteral("Gross Wt"), Format(r.gross, u"####0"), &r.grossDate, r.grossTime);
    p.y += 350;
    thermalWeight(p, QStringLiteral("Tate Wt"), r.tare.toString(), &r.tareDate, r.tareTime);
    p.y += 350;
    thermalWeight(p, QStringLiteral("Net Wt"), r.net.toString(), nullptr, {});
    thermalFoot(p, o, B);
}

// The loader's weighing on the thermal quarter page (the loader dialog's
// older layout): the box keeps the slip number's caption only, the driver
// and D.C. number lines have no value, and the net weight is left to write in.
void loaderBody(PagePen& p, const SlipRecord& r, const SlipOptions& o, double B)
{
    // The row does not move the pen, so a missing party leaves an empty line here and the rest
    // keeps its place.
    if (r.party)
        row(p, 1200, QStringLiteral("Party Name"), QStringLiteral(":  ") + r.party->name, true);
    p.y += 350;
    row(p, 1200, QStringLiteral("Material"), QStringLiteral(":   ") + r.materialName, true);
    p.y += 300;
    p.at(200, p.y, QStringLiteral("Driver Name"), p.bold());
    p.y += 250;
    row(p, 1200, QStringLiteral("Vehical No"), QStringLiteral(":   ") + r.vehicle, true);
    p.y += 250;
    p.at(200, p.y, QStringLiteral("D.C. No"), p.bold());
    p.y += 250;
    p.rule(p.y);
    p.y += 450;
    thermalWeight(p, QStringLiteral("Tate Wt"), r.tare.toString(), &r.tareDate, r.tareTime);
    p.y += 350;
    thermalWeight(p, QStringLiteral("Net Wt"), QString(), nullptr, {});
    thermalFoot(p, o, B);
}

} // namespace

// Rounds first and limits afterwards: 2.5 gives 3, 7 gives 4 and -1 gives 0, which prints no
// challans.
int sheetCopies(double asked)
{
    return std::clamp(int(std::lround(asked)), 0, 4);
}

// Returns false as soon as a receipt cannot be placed or a new page is refused; what was drawn
// before that stays in the job. Zero challan copies count as success.
bool receiptsWithChallans(PageJob& job, const SlipRecord& r, const SlipOptions& o, PageFormat f)
{
    const double top = o.top();
    if (o.weighSlip) {
        // The receipts use a pen of their own, one centimetre further in and 18 cm wide, so these
        // margins do not carry over to the challans.
        PagePen receipts(job, o.penSetup());
        receipts.L = cmToTwips(o.leftCm + 1);
        receipts.W = cmToTwips(18);
        for (int copy = 1; copy <= 3; ++copy)
            if (!stackCopy(receipts, top, [&](PagePen& p) { receiptCopy(p, r, o, copy, f); }))
                return false;
    }
    const int copies = sheetCopies(o.copies);
    if (copies < 1)
        return true;
    // The challans' sheet follows the receipts' page.
    if (o.weighSlip && !job.sink.newPage())
        return false;
    // Copies stand two by two, their pitch as wide and as high as a challan
    // is set (5700 and 8200 twips at the least), so that no copy prints over
    // another; copies that do not fit across or down the page go on the next.
    const double frameHeight = o.height() + (o.printHeading ? 2000 : 600);
    const double pitchX = std::max(5700.0, o.width());
    const double pitchY = std::max(8200.0, frameHeight + 200);
    const QSizeF page = job.sink.pageSize();
    // Says whether two copies fit along one direction: the second starts one pitch after the first
    // and needs its full extent. On a page 11906 wide with a left margin of 200, a width of 5500
    // needs 200 + 5700 + 5500 = 11400 and gives 2; a width of 6000 needs 12200 and gives 1. A page
    // size of zero or less counts as no limit.
    const auto fit = [](double span, double first, double pitch, double extent) {
        return span <= 0 || first + pitch + extent <= span ? 2 : 1;
    };
    const int across = fit(page.width(), o.left(), pitchX, o.width());
    const int down = fit(page.height(), top, pitchY, frameHeight);
    const int perPage = across * down;
    for (int copy = 1; copy <= copies; ++copy) {
        // Slots fill row by row. With two across and two down, copy 3 has slot 2 and starts the
        // second row; with two across and one down it has slot 0 again and needs a new page.
        const int slot = (copy - 1) % perPage;
        if (copy > 1 && slot == 0 && !job.sink.newPage())
            return false;
        // A fresh pen for each copy drops the last one's position; L and y then move the whole
        // challan to its slot.
        PagePen p(job, o.penSetup());
        p.L = o.left() + (slot % across) * pitchX;
        p.y = top + (slot / across) * pitchY;
        sheetChallan(p, r, o, copy, copies, f);
        job.drawn = true;
    }
    return true;
}

namespace {

enum class QuarterBody { Format2, Format3, Loader };

// Each copy on a page of its own: the heading, the box to B, the number
// block and the body.
bool quarterPages(PageJob& job, const SlipRecord& r, const SlipOptions& o, QuarterBody body)
{
    // The loader slip has no format of its own and takes the thermal heading.
    const PageFormat f = body == QuarterBody::Format2 ? PageFormat::Format2 : PageFormat::Format3;
    // Not held to four as on the sheet, since each copy has its own page. A count that rounds to
    // zero or less draws nothing, leaves job.drawn untouched and still returns true.
    const int copies = int(std::lround(o.copies));
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1 && !job.sink.newPage())
            return false;
        PagePen p(job, o.penSetup());
        const double T = o.top();
        // The box's bottom is fixed before the body is drawn, because the thermal bodies place
        // their signatures 300 above it. The 1400 between the two allowances makes room for the
        // company heading.
        const double B = T + o.height() + (o.printHeading ? 1900 : 500);
        quarterHeading(p, o, f, T, body == QuarterBody::Loader ? QStringLiteral("LOADER SLIP") : QString());
        p.box(135, T + 300, p.W, B);
        p.rule(p.y);
        switch (body) {
        case QuarterBody::Format2:
            numberBlock(p, r, o, 3200, 4000, false);
            format2Body(p, r, o, copy, copies);
            break;
        case QuarterBody::Format3:
            numberBlock(p, r, o, 2700, 3300, true);
            format3Body(p, r, o, B);
            break;
        case QuarterBody::Loader:
            numberBlock(p, r, o, 2700, 3300, true, true);
            loaderBody(p, r, o, B);
            break;
        }
        job.drawn = true;
    }
    return true;
}

} // namespace

bool quarterPageChallan(PageJob& job, const SlipRecord& r, const SlipOptions& o, PageFormat f)
{
    // Any format other than Format2 gets the thermal body.
    return quarterPages(job, r, o, f == PageFormat::Format2 ? QuarterBody::Format2 : QuarterBody::Format3);
}

bool quarterPageLoaderSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o)
{
    return quarterPages(job, r, o, QuarterBody::Loader);
}

SlipLayout pageFormatLayout(PageFormat f)
{
    // The format is captured by value, so the layout stays valid after this call returns. The
    // half-page option is read when the layout runs, so one layout can serve jobs with either
    // setting.
    return [f](PageJob& job, const SlipRecord& r, const SlipOptions& o) {
        return o.halfPageFormat ? receiptsWithChallans(job, r, o, f) : quarterPageChallan(job, r, o, f);
    };
}

} // namespace slips
