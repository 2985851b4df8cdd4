/*
 * Prints one weighing as receipt copies followed by two delivery challans, all drawn with one pen.
 * The entry function works out which of the two kinds are wanted and hands stackCopy a callback
 * for each copy. The copy functions move the pen's y down as they draw and leave it below their
 * last rule, where the next copy can start. The document code decides the labels on both papers
 * and also whether a challan is due at all.
 */
#include "ReceiptLayout.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"

namespace slips {

namespace {

// The labels and the decision about the challans both use this test, so a slip labelled as inward
// is also treated as inward there.
bool isInward(const SlipOptions& o)
{
    return o.dbc == QLatin1String("ROYL");
}

// The copy number counts from 1 and affects only the signature: copy 1 is signed by the operator,
// the later ones by the receiver.
void receiptCopy(PagePen& p, const SlipRecord& r, const SlipOptions& o, int copy)
{
    const bool inward = isInward(o);
    slipHeading(p, o.heading, o.printHeading);
    titleBox(p, QStringLiteral("WEIGHBRIDGE RECIEPT"), 4050, 6150);
    p.y += 100;
    p.rule(p.y);
    p.y += 100;

    labelValue(p, 100, QStringLiteral("Slip No "), 1600, QStringLiteral(":  ") + r.number);
    labelValue(p, 6500, QStringLiteral("Vechical No"), 7500, QStringLiteral(":   ") + r.vehicle);
    p.y += 300;
    labelValue(p, 100, inward ? QStringLiteral("Mines Name") : QStringLiteral("Plant Name"), 1600,
               QStringLiteral(":   ") + (inward ? r.mineName : r.plantName));
    p.y += 300;
    labelValue(p, 100, QStringLiteral("Material Name"), 1600, QStringLiteral(":   ") + r.materialName);
    // passNo is printed once per receipt: here as "D.C. No" for an outward slip, or on the party
    // line below as "Pass No", with the SSP number beside it, for an inward one.
    if (!inward)
        labelValue(p, 6500, QStringLiteral("D.C. No"), 7500, QStringLiteral(":   ") + r.passNo);
    p.y += 300;
    // The brackets belong to the place, so an empty place leaves no empty pair behind the party
    // name.
    const QString place = r.place.isEmpty() ? QString() : QStringLiteral(" (") + r.place + QLatin1Char(')');
    labelValue(p, 100, QStringLiteral("Rec. Party Name"), 1600, QStringLiteral(":   ") + r.partyName + place);
    if (inward) {
        labelValue(p, 6500, QStringLiteral("Pass No"), 7500, QStringLiteral(":  ") + r.passNo);
        labelValue(p, 8400, QStringLiteral("SSP No"), 9100, QStringLiteral(":  ") + r.sspNo);
    }

    p.y += 300;
    p.rule(p.y);
    p.y += 200;
    weightRow(p, {QStringLiteral("GROSS WT."), FormatWhole(r.gross), QStringLiteral("Kg."), true,
                  FormatDate(r.grossDate), hoursMinutes(r.grossTime)});
    p.y += 350;
    weightRow(p, {QStringLiteral("TARE WT."), FormatWhole(r.tare), QStringLiteral("Kg."), true, FormatDate(r.tareDate),
                  hoursMinutes(r.tareTime)});
    p.y += 350;
    weightRow(p, {QStringLiteral("NET WT."), FormatWhole(r.net), QStringLiteral("Kg.")});

    p.y += 300;
    p.rule(p.y);
    p.y += 50;
    // netTons only decides whether tons are shown; the figure itself comes from the net kilograms.
    // A net of 12340 gives 12.34, and a zero netTons leaves the number blank beside its unit.
    const QString tons = r.netTons.isZero() ? QString() : FormatQty(r.net / Decimal(1000));
    weightRow(p, {QString(), tons, QStringLiteral("Tons")});
    p.at(6000, p.y, copy == 1 ? QStringLiteral("Operator Sign :") : QStringLiteral("Receiver Sign :"), p.plain());
    p.y += 300;
    p.rule(p.y);
    p.y += 450;
}

// The party's address block under "To,"; the lines that are empty are left out.
void partyBlock(PagePen& p, const SlipRecord& r, double head)
{
    p.at(100, head, QStringLiteral("To,"), p.bold());
    // Without a party row only "To," is printed, and the rest of the challan is drawn as usual.
    if (!r.party)
        return;
    const PartyAddress& a = *r.party;
    p.at(400, head, a.name, p.bold());
    // The block counts its lines in a local y and leaves the pen alone, because the particulars on
    // the right start from the same head.
    double y = head;
    for (const QString& line : {a.add1, a.add2, a.add3, a.city}) {
        if (line.isEmpty())
            continue;
        y += 250;
        p.at(400, y, line, p.plain());
    }
    // The values are references into the party row, so this table must not outlive r.
    const struct {
        const char* label;
        const QString& value;
        bool bold;
    } numbers[] = {{"GST No", a.gstNo, true}, {"PAN No", a.panNo, false}, {"Phone No", a.phoneNo, false}};
    for (const auto& n : numbers) {
        if (n.value.isEmpty())
            continue;
        y += 250;
        p.at(400, y, QLatin1String(n.label), p.plain());
        p.at(1500, y, QStringLiteral(": ") + n.value, n.bold ? p.bold() : p.plain());
    }
}

// Some heights are kept while drawing (frameTop, tableTop, row), because the vertical lines of the
// frame can be drawn only once the closing height is known.
void challanCopy(PagePen& p, const SlipRecord& r, const SlipOptions& o)
{
    const bool inward = isInward(o);
    slipHeading(p, o.heading, o.printHeading, HeadingStyle{.gstLine = false});
    titleBox(p, QStringLiteral("DELIVERY CHALLAN"), 4200, 6000);
    p.y += 100;
    const double frameTop = p.y;
    p.rule(p.y);
    p.y += 100;
    const double head = p.y;
    partyBlock(p, r, head);

    const QString particulars[][2] = {
        {QStringLiteral("Challan No"), r.number},
        {QStringLiteral("Date"), FormatDate(r.date)},
        {inward ? QStringLiteral("Pass No") : QStringLiteral("D.C. Pass No"), r.passNo},
        {QStringLiteral("S.S.P No"), r.sspNo},
        {QStringLiteral("Vechical No"), r.vehicle},
        {QStringLiteral("Driver Name"), r.driver},
    };
    // The loop advances before it draws, so starting 250 higher puts the first row exactly on
    // head. The six rows end at head + 1250.
    p.y = head - 250;
    for (const auto& row : particulars) {
        p.y += 250;
        labelValue(p, 6000, row[0], 7500, QStringLiteral(":   ") + row[1]);
    }

    // This brings y to head + 2050. A full address block has the name, four address lines and
    // three numbers, so its last line is at head + 1750, 300 above the rule drawn here. More lines
    // on either side need a larger step.
    p.y += 800;
    p.at(100, p.y + 50, QStringLiteral("Delivery Address"), p.plain());
    p.at(1600, p.y + 50, QStringLiteral(":  ") + r.delAddress, p.bold());
    p.at(100, p.y + 300, QStringLiteral("Place"), p.plain());
    p.at(1600, p.y + 300, QStringLiteral(":  ") + r.place, p.bold());
    p.rule(p.y);

    p.y += 600;
    const double tableTop = p.y;
    p.rule(p.y);
    p.y += 100;
    p.at(100, p.y, QStringLiteral("SR.No"), p.bold());
    p.at(1200, p.y, QStringLiteral("ITEM DESCRIPTION"), p.bold());
    p.at(6400, p.y, QStringLiteral("HSN CODE"), p.bold());
    p.at(8500, p.y, QStringLiteral("WEIGHT  UNIT"), p.bold());
    p.y += 400;
    p.rule(p.y);
    p.y += 200;
    const double row = p.y;
    p.at(200, row, QStringLiteral("1"), p.bold());
    p.at(1200, row, r.materialName, p.bold());
    p.rightTo(9200, row, FormatQty(r.netTons), p.bold());
    p.at(9300, row, QStringLiteral("Ton"), p.bold());

    // The foot: 1000 twips of signatures above the closing rule. The shorter
    // challan ("L.R Copy" 3) keeps its table whole: the foot starts under the
    // material row, and the column lines stop where the foot begins.
    const double close = row + (o.challanCopies >= 3 ? 1300 : 2000);
    // For challanCopies of 3 or more the foot starts 300 below the material row, otherwise 1000
    // below it. The foot itself is 1000 high in both cases.
    const double footTop = close - 1000;
    for (double dx : {900.0, 6000.0, 8000.0})
        p.line(dx, tableTop, dx, footTop);
    p.y = close;
    p.rule(close);
    p.line(135, frameTop, 135, close);
    p.line(p.W, frameTop, p.W, close);
    p.rule(footTop);
    p.rightTo(p.W - 150, close - 900, QStringLiteral("For, ") + o.heading.name, p.bold());
    p.at(135, close - 900, QStringLiteral("GST No :  ") + o.heading.gstNo, p.bold());
    p.at(135, close - 650, QStringLiteral("PAN No :  ") + o.heading.panNo, p.bold());
    p.centredIn(0, p.L + p.W + 1000, close - 250, QStringLiteral("[Receiver's Name Sign]"), p.plain());
    p.rightTo(p.W - 150, close - 250, QStringLiteral("[Authorised Signatory]"), p.plain());
    // y was set to the closing rule above, so the next copy starts 1300 below it.
    p.y += 100 + 1200;
}

} // namespace

bool challanFollows(const SlipRecord& r, const SlipOptions& o)
{
    if (!isInward(o))
        return true;
    // An empty party ends the test before isPlant is read.
    return r.party && !r.party->isPlant;
}

bool receiptAndChallan(PageJob& job, const SlipRecord& r, const SlipOptions& o)
{
    PagePen pen(job, o.penSetup());
    const double top = o.top();
    // A copy count of zero or less is treated like a receipt that was not asked for, so the
    // challans then need no new page.
    const bool receipts = o.weighSlip && CInt(o.weighCopies) >= 1;
    if (receipts) {
        const qint64 copies = CInt(o.weighCopies);
        for (int copy = 1; copy <= copies; ++copy)
            if (!stackCopy(pen, top, [&](PagePen& p) { receiptCopy(p, r, o, copy); }))
                return false;
    }
    // Ending here counts as success, even if neither paper was asked for and nothing was drawn.
    if (!o.challan || !challanFollows(r, o))
        return true;
    // The challans go on a page of their own: the next one after receipts.
    if (receipts && !pen.nextPage(top))
        return false;
    // Puts the first challan at the top whether or not receipts were printed before it.
    pen.y = top;
    // The number of challans is fixed at two. challanCopies does not change it; that option only
    // selects the height of the table.
    for (int copy = 0; copy < 2; ++copy)
        if (!stackCopy(pen, top, [&](PagePen& p) { challanCopy(p, r, o); }))
            return false;
    return true;
}

} // namespace slips
