// The members of the slip dialog family that print the older passes and the
// page-format challans, each a profile of the one dialog.
#include "OlderSlipLayouts.h"
#include "PageFormatLayouts.h"
#include "SlipProfile.h"

namespace slips {

namespace {

// The hidden format list that keeps the PrintingName column as it was.
SlipBox formatList()
{
    // Having no option, the list never affects what is printed. Because it keeps the PrintingName
    // column, its own text is saved there in place of the settings key, even where runWritesKey
    // and leaveClearsKey are true.
    return {.name = "cmbFormat", .kind = BoxKind::List, .caption = QStringLiteral("Bill Format  : "),
            .shown = false, .column = "PrintingName",
            .items = {QStringLiteral("Format-I"), QStringLiteral("Format-II")}};
}

// Without a column the tick is not kept and each opening starts ticked; the codec then has no
// effect. The page-format members pass PrintHeading and so keep it.
SlipBox headingBox(const QString& caption, const char* column = nullptr)
{
    return {.name = "chkPrintHeading", .kind = BoxKind::Check, .caption = caption, .initial = QStringLiteral("1"),
            .column = column, .codec = Codec::Bit,
            .option = &SlipOptions::printHeading};
}

// The format decides only the layout; boxes, checks, source and limits are the same for each
// member built here.
SlipProfile pageFormat(const char* dialog, PageFormat f)
{
    SlipProfile p;
    p.dialog = dialog;
    p.caption = QStringLiteral("Weight Slip Printing");
    // opt1 and opt2 name each other as partner, and only opt1 is kept, as "1" or "2" in ForeColor.
    // With opt2 selected the row gets "2"; at the next opening that leaves opt1 off, which selects
    // opt2 again. Restoring opt2 as well would give the pair two sources, so it is set to Not.
    p.boxes = familyBoxes(QStringLiteral(".5"), QStringLiteral(".5"), QStringLiteral("15"), QStringLiteral("25")) +
              std::vector<SlipBox>{
                  formatList(),
                  {.name = "opt1", .kind = BoxKind::Option, .caption = QStringLiteral("Print In A4 Size/Hafl Page"),
                   .initial = QStringLiteral("0"), .column = "ForeColor", .codec = Codec::OneTwo,
                   .option = &SlipOptions::halfPageFormat, .partner = "opt2"},
                  {.name = "opt2", .kind = BoxKind::Option, .caption = QStringLiteral("Print 1/4 Paper Size"),
                   .initial = QStringLiteral("1"), .restore = Restore::Not, .partner = "opt1"},
                  {.name = "chkWtSlip", .kind = BoxKind::Check, .caption = QStringLiteral("Print Weight Bridge Slip  ?"),
                   .initial = QStringLiteral("0"), .column = "PrintWTB", .codec = Codec::Bit,
                   .option = &SlipOptions::weighSlip},
                  {.name = "chkWtDtl", .kind = BoxKind::Check, .caption = QStringLiteral("Print Weight Details ?"),
                   .initial = QStringLiteral("0"), .column = "LineColor", .codec = Codec::OneTwo,
                   .option = &SlipOptions::weightDetails},
                  headingBox(QStringLiteral("Print Company Heading In Bill"), "PrintHeading"),
                  {.name = "txtCopy", .kind = BoxKind::Number, .caption = QStringLiteral("Copy :"),
                   .initial = QStringLiteral("1"), .column = "WCopy", .codec = Codec::Number,
                   .option = &SlipOptions::copies},
              };
    // No copy range is checked here, since too high a count is lowered by the copy limit below
    // instead of refused.
    p.checks = {a5SizeCheck(), printerCheck()};
    p.billTypes = {QStringLiteral("Royal5"), QStringLiteral("Royal2")};
    p.source = royalPassesAndWeighings;
    p.layout = pageFormatLayout(f);
    p.rangeNeedsSupervisor = true;
    p.selectCaption = QStringLiteral("Selected Bill");
    p.gridLists = true;
    p.gridBillTypes = {QStringLiteral("Royal5")};
    // With opt1 selected, 6 copies are brought down to 4 and the box shows 4; with opt2 selected
    // the 6 stays. Both strings must match the names of boxes in the list above.
    p.copyBox = "txtCopy";
    p.copyLimit = 4;
    p.copyLimitWhen = "opt1";
    return p;
}

// The dialogs of the older passes with the family's boxes, a heading box and
// the hidden format list.
SlipProfile olderPasses(const char* dialog, const QString& headingCaption)
{
    // The bill types and the layout are left empty here, so each caller has to set both before the
    // profile is used.
    SlipProfile p;
    p.dialog = dialog;
    p.caption = QStringLiteral("Weight Slip Printing");
    p.boxes = familyBoxes(QStringLiteral(".5"), QStringLiteral(".5"), QStringLiteral("15"), QStringLiteral("25")) +
              std::vector<SlipBox>{formatList(), headingBox(headingCaption)};
    p.checks = {a5SizeCheck(), printerCheck()};
    p.source = royalPasses;
    return p;
}

} // namespace

const SlipProfile& frmWtPrintFormat2Profile()
{
    static const SlipProfile p = pageFormat("frmWtPrintFormat2", PageFormat::Format2);
    return p;
}

const SlipProfile& frmWtPrintFormat3Profile()
{
    static const SlipProfile p = pageFormat("frmWtPrintFormat3", PageFormat::Format3);
    return p;
}

// The roll-printer slip: one short slip a job.
const SlipProfile& frmWtPrintTharmelProfile()
{
    static const SlipProfile p = [] {
        // Keeps the defaults it does not set: Print checks the internet connection, printed slips
        // are marked, and each slip is a job of its own.
        SlipProfile t = olderPasses("frmWtPrintTharmel", QStringLiteral("Print Company Heading In Bill"));
        t.billTypes = {QStringLiteral("Royal"), QStringLiteral("Royal2")};
        t.layout = rollSlip;
        t.rangeNeedsSupervisor = true;
        t.selectCaption = QStringLiteral("Selected Bill");
        t.gridBillTypes = {QStringLiteral("Royal")}; // its grid lists nothing
        return t;
    }();
    return p;
}

// Continuous slips, four a page. Its settings are a row of its own (the
// document code's first row may be another dialog's), and the printer is
// not restored.
const SlipProfile& frmWtPrintCountiProfile()
{
    static const SlipProfile p = [] {
        SlipProfile c = olderPasses("frmWtPrintCounti", QStringLiteral("Print Company Heading"));
        // Only the restoring is switched off. The box keeps its printerName column, so the chosen
        // printer is still saved.
        for (SlipBox& b : c.boxes)
            if (QLatin1String(b.name) == QLatin1String("cmbPrinter"))
                b.restore = Restore::Not;
        c.billTypes = {QStringLiteral("Royal2"), QStringLiteral("Royal3")};
        c.layout = continuousSlip;
        c.printNeedsInternet = false;
        // The row is found by the member's fixed name, so the opener's key is neither written nor
        // cleared.
        c.runWritesKey = false;
        c.leaveClearsKey = false;
        c.marksPrinted = false;
        // Slips are grouped by four into one job with one page state, so a run of ten takes three
        // jobs, of 4, 4 and 2.
        c.slipsPerJob = 4;
        c.settingsName = QStringLiteral("frmWtPrintCounti");
        c.selectCaption = QStringLiteral("Selected");
        c.gridBillTypes = {QStringLiteral("Royal2")}; // its grid lists nothing
        return c;
    }();
    return p;
}

// The estimate slip: a weight slip with the party's price of the material.
const SlipProfile& frmWtPrintChProfile()
{
    static const SlipProfile p = [] {
        SlipProfile e = olderPasses("frmWtPrintCh", QStringLiteral("Print Company Heading"));
        // A list of 1 to 6 takes the place of a free number box, so no copy limit is set. The
        // chosen text is read as a number into copies.
        e.boxes.push_back({.name = "cmbCopy", .kind = BoxKind::List, .caption = QStringLiteral("No.of Copy:"),
                           .initial = QStringLiteral("1"), .column = "WCopy", .codec = Codec::Number,
                           .option = &SlipOptions::copies,
                           .items = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                     QStringLiteral("5"), QStringLiteral("6")}});
        // Adjusts the shared boxes in place, which needs the reference. The new initial values
        // show only when the settings row or its column is empty; a saved width or size wins over
        // them.
        for (SlipBox& b : e.boxes) {
            const QLatin1String name(b.name);
            if (name == QLatin1String("cmbPrinter"))
                b.restore = Restore::Not;
            else if (name == QLatin1String("txtWidth"))
                b.initial = QStringLiteral("16.5");
            else if (name == QLatin1String("cmbFontSize"))
                b.initial = QStringLiteral("8");
        }
        // Goes together with the initial "8" above: that one fills the box on opening, this one
        // serves a run when the box has been emptied. Change both or the two cases print at
        // different sizes.
        e.defaultFontSize = QStringLiteral("8");
        // The lambda supplies the code, because source is called without arguments.
        e.source = [] { return royalPassesOfCode(QStringLiteral("ROYL")); };
        e.billTypes = {QStringLiteral("ROYAL")};
        e.layout = estimateSlip;
        e.printNeedsInternet = false;
        e.runWritesKey = false;
        e.leaveClearsKey = false;
        e.marksPrinted = false;
        e.settingsName = QStringLiteral("frmWtPrintCh");
        e.selectCaption = QStringLiteral("Selected");
        // Unlike the roll and continuous members, this one fills its grid, so there are rows to
        // tick for its bill type.
        e.gridLists = true;
        e.gridBillTypes = {QStringLiteral("ROYAL")};
        e.fromSlipLabel = true;
        return e;
    }();
    return p;
}

// The loader slip, from the loader weighings.
const SlipProfile& frmWtPrintFormat4Profile()
{
    static const SlipProfile p = [] {
        // Format3 is only a placeholder argument, as the layout it selects is replaced below. What
        // this member takes over is the boxes, the checks, the "Selected Bill" caption and the
        // filled grid.
        SlipProfile l = pageFormat("frmWtPrintFormat4", PageFormat::Format3);
        l.caption = QStringLiteral("Loader Slip Printing");
        l.billTypes = {QStringLiteral("Loader5"), QStringLiteral("Loader2")};
        l.source = loaderWeighings;
        l.layout = loaderSlip;
        l.printNeedsInternet = false;
        l.marksPrinted = false;
        // Undoes the restriction set by pageFormat, so From, To and "Selected Bill" are open
        // outside supervisor mode too.
        l.rangeNeedsSupervisor = false;
        l.gridBillTypes = {QStringLiteral("Loader5")};
        // Without a copy box there is nothing to bring down, so 6 copies stay 6 even with opt1
        // selected; the limit of 4 left over from pageFormat no longer applies.
        l.copyBox = nullptr;
        return l;
    }();
    return p;
}

} // namespace slips
