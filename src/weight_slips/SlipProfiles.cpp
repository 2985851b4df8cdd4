// The members of the slip print dialog family, each a profile of the one
// dialog.
#include "ReceiptLayout.h"
#include "SlipProfile.h"
#include "core/routines/Numbers.h"

namespace slips {

// Compares names exactly and returns the first match, or nullptr when the member has no such box,
// so callers must test the result. The pointer leads into the profile's own vector and holds only
// while that vector is neither changed nor destroyed.
const SlipBox* SlipProfile::box(const QString& name) const
{
    for (const SlipBox& b : boxes)
        if (name == QLatin1String(b.name))
            return &b;
    return nullptr;
}

std::vector<SlipBox> familyBoxes(const QString& left, const QString& top, const QString& width,
                                 const QString& height)
{
    // The printer and the paper have no option, so readOptions passes them over and a run has to
    // take them from the boxes themselves. The four margins are kept as numbers, and their initial
    // values come from the caller because the members differ in slip size.
    return {
        {.name = "cmbPrinter", .kind = BoxKind::Printer, .caption = QStringLiteral("Printer :"),
         .column = "printerName"},
        {.name = "cmbPaper", .kind = BoxKind::Paper, .caption = QStringLiteral("Paper Size :"),
         .column = "PaperSize"},
        {.name = "cmbFontName", .kind = BoxKind::FontName, .caption = QStringLiteral("Font Name :"),
         .initial = QStringLiteral("Arial"), .column = "FontName", .option = &SlipOptions::fontName},
        {.name = "cmbFontSize", .kind = BoxKind::FontSize, .caption = QStringLiteral("Font Size :"),
         .initial = QStringLiteral("9"), .column = "FontSize", .codec = Codec::Number,
         .option = &SlipOptions::fontSize, .typeAhead = false},
        {.name = "txtLMargin", .kind = BoxKind::Margin, .caption = QStringLiteral("Left :"), .initial = left,
         .column = "Left", .codec = Codec::Number, .option = &SlipOptions::leftCm},
        {.name = "txtTmargin", .kind = BoxKind::Margin, .caption = QStringLiteral("Top :"), .initial = top,
         .column = "Top", .codec = Codec::Number, .option = &SlipOptions::topCm},
        {.name = "txtWidth", .kind = BoxKind::Margin, .caption = QStringLiteral("Width :"), .initial = width,
         .column = "Width", .codec = Codec::Number, .option = &SlipOptions::widthCm},
        {.name = "txtHeight", .kind = BoxKind::Margin, .caption = QStringLiteral("Height :"), .initial = height,
         .column = "Height", .codec = Codec::Number, .option = &SlipOptions::heightCm},
    };
}

// Walks the profile's boxes and lets each box's option say which field of SlipOptions takes its
// text, so a new option box needs no change here.
SlipOptions readOptions(const SlipProfile& profile, const std::function<QString(const SlipBox&)>& text,
                        const QString& dbc)
{
    SlipOptions o;
    for (const SlipBox& b : profile.boxes) {
        const QString t = text(b);
        // get_if gives a pointer to the stored member pointer, hence the double dereference. A box
        // without an option holds monostate, matches none of the three and is skipped. Only the
        // exact text "1" counts as ticked.
        if (auto flag = std::get_if<bool SlipOptions::*>(&b.option))
            o.**flag = t == QLatin1String("1");
        else if (auto number = std::get_if<double SlipOptions::*>(&b.option))
            o.**number = Val(t);
        else if (auto str = std::get_if<QString SlipOptions::*>(&b.option))
            o.**str = t;
    }
    // Has to follow the loop, which may have just set the size to 0 from an empty box. With a
    // default of "9" an empty size box gives 9, while a typed 12 stays 12.
    if (o.fontSize == 0)
        o.fontSize = Val(profile.defaultFontSize);
    o.dbc = dbc;
    o.heading = SlipHeadingTexts::fromLogin();
    return o;
}

SlipCheck a5SizeCheck()
{
    // Sets no text and names no box: the kind alone tells the dialog which check to make.
    return {.kind = SlipCheck::A5Size, .title = Ui::programTitle(), .icon = Ui::Icon::Information};
}

SlipCheck printerCheck()
{
    return {.kind = SlipCheck::Printer, .text = QStringLiteral("No Printers are Installed"),
            .title = Ui::programTitle(), .icon = Ui::Icon::Exclamation};
}

namespace {

// The receipt and challan options of the weighbridge slip.
std::vector<SlipBox> receiptBoxes()
{
    // The heading tick and the two copy counts name no column, so they start from their initial
    // values at each opening. The two slip ticks are kept as 0/1 flags in PrintWTB and PrintLR.
    return {
        {.name = "chkPrintHeading", .kind = BoxKind::Check, .caption = QStringLiteral("Print Company Heading "),
         .initial = QStringLiteral("1"), .option = &SlipOptions::printHeading},
        {.name = "chkWtSlip", .kind = BoxKind::Check, .caption = QStringLiteral("Print Weight Bridge Slip "),
         .initial = QStringLiteral("1"), .column = "PrintWTB", .codec = Codec::Bit,
         .option = &SlipOptions::weighSlip},
        {.name = "txtWtCopy", .kind = BoxKind::Number, .caption = QStringLiteral("W.B Copy :"),
         .initial = QStringLiteral("3"), .option = &SlipOptions::weighCopies},
        {.name = "chkLR", .kind = BoxKind::Check, .caption = QStringLiteral("Print L.R. Slip "),
         .initial = QStringLiteral("1"), .column = "PrintLR", .codec = Codec::Bit,
         .option = &SlipOptions::challan},
        {.name = "txtPNos", .kind = BoxKind::Number, .caption = QStringLiteral("L.R Copy :"),
         .initial = QStringLiteral("2"), .option = &SlipOptions::challanCopies},
    };
}

// Returns a fresh profile by value, so the offline member can alter its copy without touching the
// server member's.
SlipProfile weighbridgeSlip()
{
    SlipProfile p;
    p.dialog = "frmWtPrint";
    p.caption = QStringLiteral("Weight Slip Printing");
    p.boxes = familyBoxes(QStringLiteral("1"), QStringLiteral(".5"), QStringLiteral("18"), QStringLiteral("23")) +
              receiptBoxes();
    // The checks run in this order and the first failure ends the run, so the copy count is judged
    // before paper and printer. The initial count of 2 passes; 1 or 4 is refused.
    p.checks = {{.kind = SlipCheck::CopyRange, .box = "txtPNos", .min = 2, .max = 3,
                 .text = QStringLiteral("Print Copy Should Be Grater then equal 2 And Less then  equal to 3")},
                a5SizeCheck(), printerCheck()};
    p.billTypes = {QStringLiteral("Royal"), QStringLiteral("Royal2")};
    p.gridBillTypes = {QStringLiteral("Royal")};
    p.source = serverWeighings;
    p.layout = receiptAndChallan;
    return p;
}

} // namespace

const SlipProfile& frmWtPrintProfile()
{
    // Built at the first call and kept until the program ends. The dialog stores only a reference
    // to its profile, so the object must outlive every dialog.
    static const SlipProfile p = weighbridgeSlip();
    return p;
}

// The offline window's dialog: the same slip from Master.db, receipts only,
// printed without an internet connection (it exists for the time the server
// cannot be reached), and the local weighing left unmarked.
const SlipProfile& frmWtPrintLocalProfile()
{
    static const SlipProfile p = [] {
        SlipProfile l = weighbridgeSlip();
        l.dialog = "frmWtPrintLocal";
        l.store = Store::Local;
        l.printNeedsInternet = false;
        l.marksPrinted = false;
        l.source = localWeighings;
        // Replaces the list to drop the copy range check: this member's txtPNos starts at 0, which
        // the range of 2 to 3 would refuse.
        l.checks = {a5SizeCheck(), printerCheck()};
        for (SlipBox& b : l.boxes) {
            const QString name = QLatin1String(b.name);
            if (name == QLatin1String("chkLR")) {
                // The box stays in the list, hidden, so that challan is still set, to false. Both
                // values are needed: the initial one serves when there is no settings row, the
                // fixed one overrides a 1 saved in PrintLR.
                b.shown = false;
                b.initial = QStringLiteral("0");
                b.restore = Restore::Fixed;
                b.fixed = QStringLiteral("0");
            } else if (name == QLatin1String("chkWtSlip")) {
                // The initial value is already "1", so only a saved 0 has to be overridden. The
                // box stays visible, and the clerk can still untick it for the dialog at hand.
                b.restore = Restore::Fixed;
                b.fixed = QStringLiteral("1");
            } else if (name == QLatin1String("txtPNos")) {
                // This box has no column, so the initial value alone decides what it opens with.
                b.initial = QStringLiteral("0");
            }
        }
        return l;
    }();
    return p;
}

} // namespace slips
