// The plain weight slips: the multi-copy slip of the members and the slip
// with plant and place, one block drawn per copy, one below the other (a copy
// that does not fit goes on the next page).
#include "OlderSlipLayouts.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "report_output/print/PageDraw.h"

using namespace report_output;

namespace slips {

namespace {

// Every position is relative to p.y as it stands on entry, so the same code draws a copy at
// whatever height it starts. The 800 added after the last rule is the gap that keeps the next copy
// clear of this one.
void block(PagePen& p, const SlipRecord& r, const SlipOptions& o, const PlainSlipStyle& st)
{
    const SlipHeadingTexts& h = o.heading;
    // The remark does not move p.y. The 350 below is added with or without it, so the company
    // heading stands at the same height in both cases.
    if (st.remarkLine)
        p.centred(p.y, h.remark, TextStyle{.font = p.font, .size = 10, .bold = true});
    p.y += 350;
    p.centred(p.y, st.slipHeading ? h.slipCompanyName : h.name, p.boldUnderlined(7));
    p.rightTo(p.W, p.y, st.approval, p.bold());
    p.y += 500;
    p.centred(p.y, st.slipHeading ? h.slipAdd1 : h.add1, p.plain());
    p.y += 250;
    p.centred(p.y, st.slipHeading ? h.slipAdd2 : h.add2, p.plain());
    // The 250 is added only together with the phone line, so a slip without one is 250 shorter and
    // has no blank line above the rule.
    if (!h.phoneLine.isEmpty()) {
        p.y += 250;
        p.centred(p.y, h.phoneLine, p.plain());
    }
    p.y += 300;
    p.rule(p.y);
    p.y += 100;
    labelValue(p, 100, QStringLiteral("Slip No "), 1600,
               QStringLiteral(":  ") + (st.challanNumber ? r.printedNumber() : r.number));
    labelValue(p, 7000, st.plantAndPlace ? QStringLiteral("Vechical No") : QStringLiteral("Vechale No"), 8500,
               QStringLiteral(":   ") + r.vehicle);
    p.y += 300;
    if (st.plantAndPlace)
        labelValue(p, 100, QStringLiteral("Plant Name"), 1600, QStringLiteral(":   ") + r.plantName);
    else
        labelValue(p, 100, QStringLiteral("Quarry Name"), 1600, QStringLiteral(":   ") + r.mineName);
    p.y += 300;
    labelValue(p, 100, QStringLiteral("Item Name"), 1600, QStringLiteral(":   ") + r.materialName);
    // Only a plant slip whose dbc is not PROD says "D.C. No"; the quarry slip says "Pass No" for
    // any dbc. The number beside the label is passNo in both cases.
    const bool prod = o.dbc == QLatin1String("PROD");
    labelValue(p, 7000, !st.plantAndPlace || prod ? QStringLiteral("Pass No") : QStringLiteral("D.C. No"), 8500,
               QStringLiteral(":  ") + r.passNo);
    p.y += 300;
    QString party = r.partyName;
    if (st.plantAndPlace) {
        // For account type 10 the name comes from rmk1 instead of the party's own name. The party
        // row is optional and has to be tested before its type is read. The place is appended
        // afterwards, so it follows whichever name was chosen.
        if (r.party && r.party->acType == 10)
            party = r.rmk1;
        if (!r.place.isEmpty())
            party += QStringLiteral("    (Place : ") + r.place + QLatin1Char(')');
    }
    labelValue(p, 100, QStringLiteral("Rec. Party Name"), 1600, QStringLiteral(":  ") + party);
    p.y += 300;
    p.rule(p.y);
    p.y += 200;
    // Draws at the current p.y and does not move it, so it has to be called before the advance
    // that follows each weight row.
    const auto when = [&](const QDate& d, const QString& t) {
        p.at(5000, p.y, QStringLiteral("DATE"), p.plain());
        p.at(5700, p.y, QStringLiteral(":  ") + FormatDate(d), p.bold());
        if (st.times) {
            p.at(7200, p.y, QStringLiteral("TIME"), p.plain());
            p.at(7900, p.y, QStringLiteral(":  ") + hoursMinutes(t), p.bold());
        }
    };
    weightRow(p, {QStringLiteral("GROSS WT."), kilograms(r.gross), QStringLiteral("Kg.")});
    when(r.grossDate, r.grossTime);
    p.y += 350;
    weightRow(p, {QStringLiteral("TARE WT."), kilograms(r.tare), QStringLiteral("Kg.")});
    when(r.tareDate, r.tareTime);
    p.y += 350;
    weightRow(p, {QStringLiteral("NET WT."), kilograms(r.net), QStringLiteral("Kg.")});
    p.y += 400;
    p.rule(p.y);
    p.y += 100;
    // The tons share their line with the operator's signature, which is drawn with or without
    // them, so both kinds of slip keep the same height here.
    if (st.plantAndPlace)
        weightRow(p, {QString(), FormatQty(r.passTons), QStringLiteral("Tons")});
    p.at(6000, p.y, QStringLiteral("Operator Sign :"), p.plain());
    p.y += 400;
    p.rule(p.y);
    p.y += 800;
}

} // namespace

// A dialog name not listed here is no error: it gets the defaults of PlainSlipStyle.
PlainSlipStyle plainSlipStyle(const char* dialog)
{
    const QLatin1String d(dialog);
    PlainSlipStyle st;
    if (d == QLatin1String("frmWtPrint") || d == QLatin1String("frmWtPrintLocal")) {
        st.remarkLine = true;
        st.approval = QStringLiteral("Government Approved");
        st.times = false;
    } else if (d == QLatin1String("frmWtPrintFormat2") || d == QLatin1String("frmWtPrintFormat3")) {
        st.challanNumber = true;
    } else if (d == QLatin1String("frmWtPrintCounti")) {
        st.slipHeading = false;
        st.copies = 2;
    }
    return st;
}

bool plainWeightSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o, const PlainSlipStyle& style)
{
    // One pen serves all the copies, because each copy continues from the height the one before it
    // left behind.
    PagePen pen(job, o.penSetup());
    for (int copy = 0; copy < style.copies; ++copy)
        if (!stackCopy(pen, o.top(), [&](PagePen& p) { block(p, r, o, style); }))
            return false;
    return true;
}

SlipLayout multiCopySlip(const char* dialog)
{
    const PlainSlipStyle st = plainSlipStyle(dialog);
    // The style is captured by value, since the returned layout is called after st and the dialog
    // name may be gone.
    return [st](PageJob& job, const SlipRecord& r, const SlipOptions& o) { return plainWeightSlip(job, r, o, st); };
}

SlipLayout plantAndPlaceSlip(const char* dialog)
{
    PlainSlipStyle st;
    st.plantAndPlace = true;
    st.approval = QStringLiteral("Government Approived");
    // All dialogs but this one print printedNumber() as the slip number; this one prints the bare
    // number.
    st.challanNumber = QLatin1String(dialog) != QLatin1String("frmWtPrintTharmel");
    return [st](PageJob& job, const SlipRecord& r, const SlipOptions& o) { return plainWeightSlip(job, r, o, st); };
}

} // namespace slips
