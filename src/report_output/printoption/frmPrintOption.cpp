/*
 * Runs a modal print dialog for one report grid: it gathers the clerk's choices, keeps them per
 * report, and turns them into a request that is composed onto a printer, into a preview or into
 * draft text. A caller gives the grid with take() and then shows the dialog; the first showing
 * fills the lists and starts reading the kept options, which applySettings later puts into the
 * boxes. Print and Preview pass through two waits, one for those options and one for the draft
 * pitches, before they act. Layout runs through m_work, and reject() refuses to close the dialog
 * while that runs. Whichever way the dialog ends, done() saves the boxes unless the kept options
 * are still on their way.
 */
#include "frmPrintOption.h"

#include "PrintOptionRules.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/BoxFeed.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/SettingWrites.h"
#include "platform/StationSettings.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/compose/GridCompose.h"
#include "report_output/draft/DraftOutput.h"
#include "report_output/draft/DraftReport.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintPrimitives.h"
#include "report_output/print/PrintRun.h"
#include "report_output/print/PrinterChoice.h"
#include "report_output/request/GridInWork.h"
#include "report_output/settings/ReportSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

using namespace report_output;

namespace {

// Station setting for the top margin, read in load() and written in done(). It lies outside the
// report's settings row, so it is kept even when no year database is open.
const char* kTopMarginKey = "frmPrintOption/Margin/Top";

// Hands back the same pointer with its own type, so a widget can be created, named and stored in
// one expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, bool on = false)
{
    auto* c = named(new QCheckBox(caption, parent), name);
    c->setChecked(on);
    return c;
}

// Brings typed text to the plain text of its number before it is saved: a value of 10.50 is kept
// as "10.5".
QString numberText(const QString& text)
{
    return QString::number(Val(text));
}

} // namespace

// Builds the widgets with their starting states first and connects the signals last, so the
// setChecked and setText calls made here run none of the dialog's own handlers. States that a
// handler would otherwise keep in step, such as the disabled page fields, are therefore set by
// hand.
frmPrintOption::frmPrintOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintOption"));
    setWindowTitle(QStringLiteral("Print"));

    fraPrint = named(new QGroupBox(QStringLiteral("Print"), this), "fraPrint");
    cmbPrinter = named(new QComboBox(fraPrint), "cmbPrinter");
    cmbPaper = named(new QComboBox(fraPrint), "cmbPaper");
    optPotrait = named(new QRadioButton(QStringLiteral("Potrait"), fraPrint), "optPotrait");
    optLandscape = named(new QRadioButton(QStringLiteral("&Landscape"), fraPrint), "optLandscape");
    // The two orientation buttons share fraPrint as parent, which makes them exclude each other.
    // Checking one clears the other, and the page range pair under fraPageRange is not affected.
    optPotrait->setChecked(true);
    cmbFontName = named(new QComboBox(fraPrint), "cmbFontName");
    cmbFontName->setEditable(true);
    installComboAutoComplete(cmbFontName);
    auto* printForm = new QFormLayout(fraPrint);
    printForm->addRow(QStringLiteral("Printer Name"), cmbPrinter);
    printForm->addRow(QStringLiteral("&Paper Size"), cmbPaper);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(optPotrait);
    orientation->addWidget(optLandscape);
    printForm->addRow(QStringLiteral("Orientation :"), orientation);
    printForm->addRow(QStringLiteral("Font Name :"), cmbFontName);

    Frame2 = named(new QGroupBox(QStringLiteral("Size"), this), "Frame2");
    Label6 = named(new QLabel(QStringLiteral("Font"), Frame2), "Label6");
    cmbFontSize = named(new QComboBox(Frame2), "cmbFontSize");
    cmbFontSize->setEditable(true);
    cmbPWidth = named(new QComboBox(Frame2), "cmbPWidth");
    cmbPWidth->setEditable(true);
    cmbPWidth->addItems({QStringLiteral("80"), QStringLiteral("132")});
    // The paper width in characters matters only to draft text; applyDraftMode() turns this box on
    // and off with the draft box.
    cmbPWidth->setEnabled(false);
    chkInd = check(Frame2, "chkInd", QStringLiteral("Print Ledger Index"));
    auto* sizeForm = new QFormLayout(Frame2);
    sizeForm->addRow(Label6, cmbFontSize);
    sizeForm->addRow(QStringLiteral("Paper"), cmbPWidth);
    sizeForm->addRow(chkInd);

    fraOption = named(new QGroupBox(QStringLiteral("Option"), this), "fraOption");
    chkPrintCoAddress = check(fraOption, "chkPrintCoAddress", QStringLiteral("Print Company Address"), true);
    chkPrintCoNameOnSecond = check(fraOption, "chkPrintCoNameOnSecond", QStringLiteral("Print Company Name on Second Page"));
    chkRepDt = check(fraOption, "chkRepDt", QStringLiteral("Print Report Dt. && Time"));
    chkRowSaperate = check(fraOption, "chkRowSaperate", QStringLiteral("Saperate Rows"));
    chkContinious = check(fraOption, "chkContinious", QStringLiteral("Continious Printing"));
    chkSaperate = check(fraOption, "chkSaperate", QStringLiteral("Saperate Columns"));
    chkNewPage = check(fraOption, "chkNewPage", QStringLiteral("Each Party on New Page"));
    chkCmpHead = check(fraOption, "chkCmpHead", QStringLiteral("Print Company Heading"), true);
    auto* options = new QGridLayout(fraOption);
    const QList<QCheckBox*> boxes{chkPrintCoAddress, chkPrintCoNameOnSecond, chkRepDt, chkRowSaperate,
                                  chkContinious, chkSaperate, chkNewPage, chkCmpHead};
    // Fills two columns of four from the top down: box 4 (chkContinious) goes to row 0 of column
    // 1, box 6 (chkNewPage) to row 2 of column 1. A ninth box would open a third column.
    for (int i = 0; i < boxes.size(); ++i)
        options->addWidget(boxes[i], i % 4, i / 4);

    fraPageRange = named(new QGroupBox(QStringLiteral("Page Range"), this), "fraPageRange");
    optAllPages = named(new QRadioButton(QStringLiteral("All Pages"), fraPageRange), "optAllPages");
    optRange = named(new QRadioButton(QStringLiteral("Pages "), fraPageRange), "optRange");
    optAllPages->setChecked(true);
    txtFromPage = named(new QLineEdit(QStringLiteral("1"), fraPageRange), "txtFromPage");
    txtToPage = named(new QLineEdit(QStringLiteral("1"), fraPageRange), "txtToPage");
    // Matches optRange being off at the start; the toggled handler below takes over from the first
    // change.
    txtFromPage->setEnabled(false);
    txtToPage->setEnabled(false);
    auto* range = new QGridLayout(fraPageRange);
    range->addWidget(optAllPages, 0, 0, 1, 4);
    range->addWidget(optRange, 1, 0);
    range->addWidget(new QLabel(QStringLiteral("From"), fraPageRange), 1, 1);
    range->addWidget(txtFromPage, 1, 2);
    range->addWidget(new QLabel(QStringLiteral("To"), fraPageRange), 1, 3);
    range->addWidget(txtToPage, 1, 4);

    txtNoOfCopies = named(new QLineEdit(QStringLiteral("1"), this), "txtNoOfCopies");
    // Three characters at most, so no more than 999 copies can be typed.
    txtNoOfCopies->setMaxLength(3);
    chkBlackPrint = check(this, "chkBlackPrint", QStringLiteral("Print in Black"), true);
    chkDraftMode = check(this, "chkDraftMode", QStringLiteral("&Draft Mode"));
    chkPrintManual = check(this, "chkPrintManual", QStringLiteral("Printer Manual Setting"));
    txtLMargin = named(new QLineEdit(QStringLiteral("0.5"), this), "txtLMargin");
    txtTMargin = named(new QLineEdit(QStringLiteral("0.2"), this), "txtTMargin");
    auto* misc = new QFormLayout;
    misc->addRow(QStringLiteral("No of Copies"), txtNoOfCopies);
    misc->addRow(QStringLiteral("Left Margin (inch)"), txtLMargin);
    misc->addRow(QStringLiteral("Top Margin (inch)"), txtTMargin);
    misc->addRow(chkBlackPrint);
    misc->addRow(chkDraftMode);
    misc->addRow(chkPrintManual);

    cmdPrint = named(new PushButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdPreview = named(new PushButton(QStringLiteral("Pre&view"), this), "cmdPreview");
    cmdCancel = named(new PushButton(QStringLiteral("&Cancel"), this), "cmdCancel");
    // In a QDialog push buttons are auto-default, so Enter in a text field would press one of
    // them. With that off, Enter does not start a print by accident.
    for (QPushButton* b : {cmdPrint, cmdPreview, cmdCancel})
        b->setAutoDefault(false);

    // Never shown: a holder for the ledger index. printGraphic() adds its rows, printLedgerIndex()
    // sends it to the printer as a grid of its own, and each new print or preview empties it
    // first.
    grdIndex = named(new Grid(this), "grdIndex");
    grdIndex->setCols(3);
    grdIndex->setTextMatrix(0, 0, QStringLiteral("Sr.No."));
    grdIndex->setTextMatrix(0, 1, QStringLiteral("Party Name"));
    grdIndex->setTextMatrix(0, 2, QStringLiteral("Page No."));
    // Widths are in twips, 1440 to the inch, so 660 is a little under half an inch and 2970 a
    // little over two.
    grdIndex->setColWidthTwips(0, 660);
    grdIndex->setColWidthTwips(1, 2970);
    grdIndex->setColWidthTwips(2, 960);
    grdIndex->setFont(QFont(QStringLiteral("Tahoma")));
    grdIndex->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(fraPrint);
    left->addWidget(fraOption);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(fraPageRange);
    right->addLayout(misc);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    // While the pages are laid out: how far, and Cancel.
    lblProgress = named(new QLabel(this), "lblProgress");
    lblProgress->hide();
    pb = named(new QProgressBar(this), "pb");
    pb->setTextVisible(false);
    pb->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblProgress);
    buttons->addWidget(pb, 1);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, pb, cmdCancel);

    // clicked comes only from the clerk, not from setChecked. Code that sets the draft box itself,
    // as applySettings() does, must call applyDraftMode() afterwards.
    connect(chkDraftMode, &QCheckBox::clicked, this, &frmPrintOption::applyDraftMode);
    // activated likewise comes only from a choice made by the clerk, so showing the kept width
    // with setEditText does not start a measuring.
    connect(cmbPWidth, &QComboBox::activated, this, [this] { applyPageWidth(); });
    // Turns off whole frames and not single boxes. Qt remembers which children were disabled on
    // their own, so the states set by applyDraftMode() and optRange come back unchanged when the
    // manual setting is switched off.
    connect(chkPrintManual, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(fraPrint), static_cast<QWidget*>(fraPageRange),
                           static_cast<QWidget*>(Frame2)})
            w->setEnabled(!on);
    });
    connect(optRange, &QRadioButton::toggled, this, [this](bool on) {
        txtFromPage->setEnabled(on);
        txtToPage->setEnabled(on);
    });
    connect(chkContinious, &QCheckBox::clicked, this, [this](bool on) {
        if (!on && chkDraftMode->isChecked())
            cmdPreview->setEnabled(true);
    });
    // Both print with the options kept: they wait for them (read again
    // first when they failed), and print nothing when they cannot be read.
    m_boxes = new entry::BoxFeed(this);
    // Print and Preview wait for the options kept and for the pitches of a
    // kept draft mode, as the clerk sees them.
    connect(cmdPrint, &QPushButton::clicked, this,
            [this] { m_boxes->whenRead([this] { afterPitches([this] { printClicked(); }); }); });
    connect(cmdPreview, &QPushButton::clicked, this,
            [this] { m_boxes->whenRead([this] { afterPitches([this] { previewClicked(); }); }); });
    // reject is virtual, so although the base class is named here the override below runs, and it
    // can refuse to close.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPrintOption::~frmPrintOption() = default;

// Must come before the first showing: load() runs once and works out the proposed last page from
// this grid. The print and preview paths read m_req afresh at each press.
void frmPrintOption::take(const contracts::GridOutputRequest& request) { m_req = request; }

// Show events can come more than once, so each part is guarded by a flag, set before the call so
// that a nested show event does not repeat it. load() fills the boxes before the dialog is shown,
// firstShow() does its part after the base class has handled the event.
void frmPrintOption::showEvent(QShowEvent* e)
{
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        firstShow();
    }
}

void frmPrintOption::load()
{
    // Without a grid a single row is assumed, so the To field still gets a proposal.
    const int rows = m_req.grid ? m_req.grid->rows() : 1;
    txtToPage->setText(QString::number(proposedLastPage(rows)));
    cmbFontName->addItems(QFontDatabase::families());
    FillPaperSizes(cmbPaper);
    // With nothing kept on this station the margin becomes 1, replacing the 0.2 set in the
    // constructor.
    txtTMargin->setText(AppEnv::registry()->value(QLatin1String(kTopMarginKey), QStringLiteral("1")).toString());
    chkRepDt->setChecked(false);
}

// The printers are listed before the options are read, for two reasons: loadSettings() notes the
// proposed printer as the state to compare with, and restorePrinter() looks for the kept name in
// this list.
void frmPrintOption::firstShow()
{
    proposePrinters(cmbPrinter);
    loadSettings();
    chkRepDt->setChecked(false); // the report date always starts off
}

void frmPrintOption::loadSettings()
{
    if (!CnYear().isOpen())
        return; // no settings row to keep: the boxes keep their defaults
    // Set before the read starts and cleared only when its answer arrives. done() looks at it, so
    // closing early cannot write the starting values of the boxes over the kept row.
    m_settingsComing = true;
    m_shownAtRead = shownNow();
    m_boxes->start(CnYear(), {},
                   {keptSettingsRead(m_req.report, [this](const std::optional<ReportSettings>& row) {
                       m_settingsComing = false;
                       if (row) {
                           applySettings(*row);
                           return;
                       }
                       // The row made now with the boxes' states, as the first
                       // opening makes it; what it holds then is shown.
                       CreationValues v;
                       v.print.rowSaperate = chkRowSaperate->isChecked();
                       v.print.colSaperate = chkSaperate->isChecked();
                       v.print.lMargin = txtLMargin->text();
                       v.print.fontName = cmbFontName->currentText();
                       v.coCode = ls().CompanyCode;
                       v.yearId = ls().CurrentYearId;
                       // The write works on copies of its captures, so the store's error text
                       // comes back through this shared string to be shown when the write fails.
                       auto why = std::make_shared<QString>();
                       if (!platform::writeSetting(CnYear(), [report = m_req.report, v, why](Connection& cn) {
                               ReportSettingsStore store(cn);
                               if (store.ensure(report, SettingsCreator::PrintDialog, v))
                                   return true;
                               *why = store.error();
                               return false;
                           })) {
                           // The boxes stay as they are after a failed write, and the dialog can
                           // still be used to print.
                           Ui::MsgBox(*why, Ui::Icon::Critical);
                           return;
                       }
                       // The new row is not read back. The values it was made from stand in for
                       // it, and the options not set above show the defaults of PrintOptions.
                       ReportSettings made;
                       made.print = v.print;
                       applySettings(made);
                   })});
}

// The same function takes both pictures, at the start of the read and when the answer arrives, so
// a difference between them means the box was changed in between.
frmPrintOption::Shown frmPrintOption::shownNow() const
{
    Shown s;
    s.printer = cmbPrinter->currentIndex();
    s.paper = cmbPaper->currentIndex();
    s.landscape = optLandscape->isChecked();
    s.draft = chkDraftMode->isChecked();
    s.companyAddress = chkPrintCoAddress->isChecked();
    s.coNameSecondPage = chkPrintCoNameOnSecond->isChecked();
    s.rowSaperate = chkRowSaperate->isChecked();
    s.colSaperate = chkSaperate->isChecked();
    s.pwidth = cmbPWidth->currentText();
    s.fontSize = cmbFontSize->currentText();
    s.lMargin = txtLMargin->text();
    s.fontName = cmbFontName->currentText();
    return s;
}

// Order matters here: the draft state first, then applyDraftMode(), which empties and refills the
// size box, and only then the kept size. The other way round the kept size would be wiped.
void frmPrintOption::applySettings(const ReportSettings& row)
{
    const PrintOptions& o = row.print;
    // A box the clerk changed while the options kept were read keeps his
    // choice; the others show what was kept.
    const std::optional<Shown> atRead = std::exchange(m_shownAtRead, std::nullopt);
    // Taken before the first box is set, since a value written below would otherwise look like a
    // change made by the clerk.
    const Shown now = shownNow();
    // Tells whether the row may set a box. If paper stood at index 0 when the read began and the
    // clerk has since picked index 2, the two differ and the row's paper is passed over. With no
    // earlier picture every box takes the row's value.
    const auto kept = [&](auto Shown::*box) { return !atRead || now.*box == (*atRead).*box; };
    // The printer kept by its name; none kept, or one gone, leaves the
    // default proposed.
    if (kept(&Shown::printer))
        restorePrinter(cmbPrinter, o.printerName);
    // The paper is kept as a position in the list. A position outside the present list is passed
    // over and the current paper stays.
    if (kept(&Shown::paper) && o.paperSize >= 0 && o.paperSize < cmbPaper->count())
        cmbPaper->setCurrentIndex(o.paperSize);
    // Only landscape needs setting: portrait is the starting state, and checking one button clears
    // the other.
    if (kept(&Shown::landscape) && row.landscape())
        optLandscape->setChecked(true);
    if (kept(&Shown::draft))
        chkDraftMode->setChecked(o.draft);
    // Called even when the draft box did not change, because setChecked sends no clicked signal
    // and the size list must fit the mode either way.
    applyDraftMode();
    if (kept(&Shown::pwidth))
        cmbPWidth->setEditText(QString::number(o.pwidth));
    // A size never kept (a row the report window made) or kept as 0 shows
    // the size printing takes for it.
    if (kept(&Shown::fontSize))
        cmbFontSize->setEditText(Val(o.fontSize) > 0 ? o.fontSize : QStringLiteral("8"));
    if (kept(&Shown::companyAddress))
        chkPrintCoAddress->setChecked(o.companyAddress);
    if (kept(&Shown::coNameSecondPage))
        chkPrintCoNameOnSecond->setChecked(o.coNameSecondPage);
    if (kept(&Shown::rowSaperate))
        chkRowSaperate->setChecked(o.rowSaperate);
    if (kept(&Shown::colSaperate))
        chkSaperate->setChecked(o.colSaperate);
    // An empty kept margin does not blank the field; what it shows now stays.
    if (kept(&Shown::lMargin) && !o.lMargin.isEmpty())
        txtLMargin->setText(o.lMargin);
    if (kept(&Shown::fontName))
        cmbFontName->setEditText(o.fontName);
    int key = 0;
    ComboAutoComplete(cmbFontName, key, true);
    // Noted now and captured by value, because applyPageWidth() empties the size box when the
    // measured pitches arrive, long after this function has returned. keepSize then puts the text
    // back.
    const QString fontSize = cmbFontSize->currentText();
    key = 0;
    ComboAutoComplete(cmbPWidth, key, true);
    const auto keepSize = [this, fontSize] {
        cmbFontSize->setEditText(fontSize);
        int key = 0;
        ComboAutoComplete(cmbFontSize, key, true);
    };
    // Outside draft mode, or with no grid to measure, no pitches will come, so the size is settled
    // at once and no press has to wait.
    if (!chkDraftMode->isChecked() || !m_req.grid) {
        keepSize();
        return;
    }
    // The pitches are measured once the dialog shows: a year's list is
    // read with its progress in the dialog, never before it appears.
    m_pitchesComing = true;
    // Two flags for two moments: this one falls when the measuring begins, m_pitchesComing only
    // when it has ended. A press between the two must wait but must not start a second measuring.
    m_pitchesQueued = true;
    m_keepSize = keepSize;
    // Posted to the event loop with the dialog as its context, so Qt drops the call if the dialog
    // is destroyed first.
    QMetaObject::invokeMethod(this, [this] { measureKeptPitches(); }, Qt::QueuedConnection);
}

void frmPrintOption::measureKeptPitches()
{
    if (!std::exchange(m_pitchesQueued, false))
        return; // begun already, by a press
    // The end of the wait. The flag falls and the waiting press is moved out before it runs, so it
    // runs once, and a further press it leads to is not held up again.
    const auto in = [this] {
        m_pitchesComing = false;
        if (auto waiting = std::exchange(m_afterPitches, nullptr))
            waiting();
    };
    // Not once the dialog has closed, nor after the clerk left draft mode
    // meanwhile (its sizes are the page's then).
    if (!isVisible() || !chkDraftMode->isChecked()) {
        in();
        return;
    }
    applyPageWidth(
        [this, in] {
            // The kept size goes back into the box before the waiting press runs, because that
            // press reads the size from there for its request.
            if (auto keep = std::exchange(m_keepSize, nullptr))
                keep();
            in();
        },
        [this] {
            // Cancelled: what waited for the pitches is not run.
            m_pitchesComing = false;
            // Dropping the stored press matters: left in place it could be run by a later
            // measuring, after the clerk had cancelled it.
            m_afterPitches = nullptr;
        });
}

void frmPrintOption::afterPitches(std::function<void()> then)
{
    // Pages printed or previewed (draft mode left) need no pitches.
    if (!m_pitchesComing || !chkDraftMode->isChecked()) {
        then();
        return;
    }
    // Stored before the call, since the measuring may finish and look for it before
    // measureKeptPitches() returns. If the measuring has already begun, that call does nothing and
    // the one under way runs this press when it ends.
    m_afterPitches = std::move(then);
    measureKeptPitches(); // pressed before the measuring began: it begins now
}

void frmPrintOption::saveSettings()
{
    Connection& cn = CnYear();
    // A row is found by its report key, so a request without one, such as the ledger index printed
    // from here, keeps nothing.
    if (!cn.isOpen() || m_req.report.isEmpty())
        return;
    PrintOptions o;
    // The position is saved beside the name, but applySettings() finds the printer by the name,
    // which still holds when the list of printers changes.
    o.printer = cmbPrinter->currentIndex();
    o.printerName = chosenPrinter(cmbPrinter);
    o.paperSize = cmbPaper->currentIndex();
    o.orien = optLandscape->isChecked() ? QStringLiteral("L") : QStringLiteral("P");
    o.fontSize = numberText(cmbFontSize->currentText());
    o.draft = chkDraftMode->isChecked();
    o.companyAddress = chkPrintCoAddress->isChecked();
    o.coNameSecondPage = chkPrintCoNameOnSecond->isChecked();
    // Saved with the rest, though applySettings() does not bring it back: the box starts off at
    // each opening.
    o.printDate = chkRepDt->isChecked();
    o.pwidth = int(Val(cmbPWidth->currentText()));
    o.rowSaperate = chkRowSaperate->isChecked();
    o.colSaperate = chkSaperate->isChecked();
    o.lMargin = txtLMargin->text();
    o.fontName = cmbFontName->currentText();
    ReportSettingsStore(cn).savePrintOptions(m_req.report, o); // a failure keeps the old options
}

void frmPrintOption::reject()
{
    if (m_work->running())
        return; // Cancel stops the pages being laid out; the dialog stays
    QDialog::reject();
}

// accept() and reject() both end here, so the boxes are kept after a cancelled dialog as well as
// after a print.
void frmPrintOption::done(int r)
{
    if (!m_settingsComing) // else the options kept stay as they were
        saveSettings();
    StationSettings::save(QLatin1String(kTopMarginKey), txtTMargin->text());
    // The entries carry a callback given by the requester. Letting go of it here means a closed
    // dialog no longer holds on to it.
    m_req.entries = {};
    QDialog::done(r);
}

// Switches the dialog between page printing and draft text. The size box serves both, as a font
// size or as characters per inch, so its list is emptied at each call and a size typed for one
// mode is not carried into the other.
void frmPrintOption::applyDraftMode()
{
    const bool draft = chkDraftMode->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(cmbPrinter), static_cast<QWidget*>(cmbPaper),
                       static_cast<QWidget*>(cmbFontName), static_cast<QWidget*>(optPotrait),
                       static_cast<QWidget*>(optLandscape), static_cast<QWidget*>(txtLMargin),
                       static_cast<QWidget*>(cmdPreview)})
        w->setEnabled(!draft);
    cmbPWidth->setEnabled(draft);
    cmbFontSize->clear();
    if (draft) {
        cmbFontSize->addItems({QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("17")});
        // No pitch is chosen for the clerk; if the box is still blank at printing, printRequest()
        // takes 8. All four pitches are offered here until applyPageWidth() replaces them with
        // those found to fit.
        cmbFontSize->setCurrentIndex(-1);
        Label6->setText(QStringLiteral("CPI"));
    } else {
        FillFontSizes(cmbFontSize);
        cmbFontSize->setCurrentIndex(0);
        Label6->setText(QStringLiteral("Font"));
    }
}

// Works in two stages: the rows are copied on the dialog's thread, where the grid may be touched,
// then the copy is measured on the work's thread. It can return before the second stage ends, so
// callers go on through the two callbacks and not after the call.
void frmPrintOption::applyPageWidth(std::function<void()> measured, std::function<void()> notMeasured)
{
    // Nothing to measure counts as measured, so a caller waiting on the callback is still
    // released.
    if (!chkDraftMode->isChecked() || !m_req.grid) {
        if (measured)
            measured();
        return;
    }
    // The width of a line depends on every row: a long grid is read a part
    // at a time, the window answering (Cancel leaves the pitches as they
    // are), and measured and let go on the work's thread.
    SnapshotHere read;
    if (m_work->runHere([&](work::Progress& p) { read.grid = snapshotInWork(*m_req.grid, &p); })
        != work::LongWork::Outcome::Done) {
        if (notMeasured)
            notMeasured();
        return;
    }
    // Written on the work's thread and read by the ending lambda after this function has returned,
    // so both share it and no local variable would do.
    auto chars = std::make_shared<int>(0);
    const bool begun = m_work->startWithoutDatabase(
        [chars, grid = std::move(read.grid)](work::Progress&) { *chars = draftLineChars(grid); },
        [this, chars, measured, notMeasured](work::LongWork::Outcome outcome) {
            if (outcome != work::LongWork::Outcome::Done) {
                if (notMeasured)
                    notMeasured();
                return;
            }
            // The size list is replaced only now, after success; a cancelled or failed measuring
            // leaves the old one. The paper width is read here too: the line length does not
            // depend on it, so a change from 80 to 132 made during the measuring still counts.
            cmbFontSize->clear();
            cmbFontSize->addItems(pitchesThatFit(int(Val(cmbPWidth->currentText())), *chars));
            if (measured)
                measured();
        });
    // A start that was refused must be reported here, or m_pitchesComing would stay set and a
    // waiting press would never be settled.
    if (!begun && notMeasured)
        notMeasured();
}

// Copies the boxes into plain values, so the composing works from the state at the press and does
// not follow later changes in the dialog.
GridReportRequest frmPrintOption::printRequest(bool preview) const
{
    GridReportRequest r;
    r.heading = ReportHeading::fromLogin(m_req.title, m_req.parameter, m_req.parameters);
    r.show.companyName = chkCmpHead->isChecked();
    r.show.companyAddress = chkPrintCoAddress->isChecked();
    r.show.companyOnFollowingPages = chkPrintCoNameOnSecond->isChecked();
    r.show.reportDateTime = chkRepDt->isChecked();
    r.flags.continueNote = m_req.print.continueNote;
    r.flags.ledgerTitles = m_req.print.ledgerTitles;
    r.flags.boldParameterLines = m_req.print.boldParameterLines;
    r.separateRows = chkRowSaperate->isChecked();
    r.separateColumns = chkSaperate->isChecked();
    r.sizeText = cmbFontSize->currentText().trimmed().isEmpty() ? QStringLiteral("8") : cmbFontSize->currentText();
    if (chkDraftMode->isChecked())
        r.draftPaperWidth = int(Val(cmbPWidth->currentText()));
    r.continuous = chkContinious->isChecked();
    // Entry by entry printing needs all three: the box ticked, entries in the request and a grid
    // to read them from. Otherwise the request carries no entries.
    if (r.continuous && !m_req.entries.isEmpty() && m_req.grid) {
        r.entries = m_req.entries.names;
        // The callback and a guarded grid pointer are copied so that the lambda does not reach
        // back into m_req, whose entries done() clears. If the grid is destroyed meanwhile the
        // entry yields an empty snapshot.
        const std::function<void(int)> select = m_req.entries.select;
        const QPointer<Grid> grid = m_req.grid;
        r.selectEntry = [select, grid](int i) {
            // The entry must be selected first: that refills the grid with its rows, which the
            // snapshot then copies.
            select(i);
            return grid ? GridSnapshot::of(*grid) : GridSnapshot();
        };
    }
    r.eachEntryOnNewPage = chkNewPage->isChecked();
    r.leftMargin = Val(txtLMargin->text());
    r.topMargin = Val(txtTMargin->text());
    r.fontName = cmbFontName->currentText();
    // Loaded anew for each request; without an open year database the request keeps its default
    // settings.
    if (CnYear().isOpen())
        r.settings = ReportSettingsStore(CnYear()).load(m_req.report);
    r.allPages = optAllPages->isChecked();
    // Both ends are passed on even when all pages are wanted, and fractions are cut off: 2.7
    // becomes page 2.
    r.fromPage = int(Val(txtFromPage->text()));
    r.toPage = int(Val(txtToPage->text()));
    r.ejectRow = preview ? 1200 : 2100;
    return r;
}

// The range counts only when its frame is in use, so manual setting or all pages pass at once.
// From 3 to 3 passes as a single page, while from 5 to 3 is refused and the focus goes to the From
// field.
bool frmPrintOption::checkPageRange()
{
    if (chkPrintManual->isChecked() || !optRange->isChecked())
        return true;
    if (Val(txtFromPage->text()) > Val(txtToPage->text())) {
        ShowErrorMessage(QStringLiteral("From Page Should Be Greater than To Page"));
        txtFromPage->setFocus();
        return false;
    }
    return true;
}

void frmPrintOption::printDraft(std::function<void()> made)
{
    struct Draft {
        GridReportRequest request;
        DraftPageRange range;
        QString copies;
        DraftPrintCommand command;
        GridSnapshot grid;
        QString error;
        bool printed = false;
    };
    // All the boxes are read here, on the dialog's thread, because the writing may run on another
    // thread where widgets must not be touched. The lambdas share this one object, so it lives
    // until the last of them is gone.
    auto draft = std::make_shared<Draft>(Draft{printRequest(false),
                                               {optAllPages->isChecked(), txtFromPage->text(), txtToPage->text()},
                                               txtNoOfCopies->text(),
                                               DraftPrintCommand::fromSettings(),
                                               {},
                                               {},
                                               false});
    // The text made from the grid and printed, on whichever thread.
    const auto write = [draft](work::Progress& p, qint64 parts) {
        DraftReport text(draft->grid, draft->request);
        draft->grid = {}; // the text's own copy holds the rows, let go with it
        if (p.cancelled())
            return;
        p.step(QStringLiteral("Writing the draft text"), parts);
        text.setProgress(&p);
        text.BuildDraftText();
        if (p.cancelled())
            return;
        p.step(QStringLiteral("Printing"));
        // The last point to cancel lies just before this. Once the text has been printed, `ended`
        // treats the job as made even if Cancel came in during it.
        draft->printed = report_output::printDraft(text.lines(), draft->range, draft->copies, draft->command,
                                                   &draft->error);
    };
    const auto ended = [this, draft, made = std::move(made)](work::LongWork::Outcome outcome) {
        if (outcome == work::LongWork::Outcome::Ended)
            return; // the program ends: nothing is told
        if (outcome == work::LongWork::Outcome::Cancelled && !draft->printed) {
            tellCancelled();
            return;
        }
        if (!draft->printed) {
            Ui::MsgBox(QStringLiteral("The report could not be printed.\n") + draft->error, Ui::Icon::Critical,
                       Ui::Buttons::Ok, QStringLiteral("Print Error"));
            return;
        }
        made();
    };
    // Continuous printing selects entries in the report's window while it writes, so it cannot
    // leave the dialog's thread. Its progress counts entries, whereas the other path counts rows.
    if (draft->request.continuousMode()) {
        // Each entry's rows come from its window's Detail, on this thread.
        ended(m_work->runHere([&](work::Progress& p) {
            draft->grid = snapshotInWork(*m_req.grid, &p);
            if (!p.cancelled())
                write(p, qint64(draft->request.entries.size()));
        }));
        if (draft->grid.rowCount() > 0)
            work::letGoApart(std::move(draft->grid)); // a read cancelled before the text took it
        return;
    }
    // The grid read a part at a time, the dialog answering; the text
    // composed and printed on the work's thread, which lets go of the
    // rows (`ended`, run here, holds the draft too).
    SnapshotHere read;
    const work::LongWork::Outcome outcome
        = m_work->runHere([&](work::Progress& p) { read.grid = snapshotInWork(*m_req.grid, &p); });
    // The rows are handed over only after a complete read, so part of a grid is never printed as
    // if it were the whole.
    if (outcome == work::LongWork::Outcome::Done)
        draft->grid = std::move(read.grid);
    if (outcome == work::LongWork::Outcome::Ended)
        return; // the program ends: nothing is told
    if (outcome == work::LongWork::Outcome::Cancelled) {
        tellCancelled();
        return;
    }
    m_work->startWithoutDatabase([draft, write](work::Progress& p) { write(p, draft->grid.rowCount()); }, ended);
}

// Returns true only when the print was made, which lets printClicked() close the dialog. A
// cancelled printer choice, a cancelled layout and a failed print all give false and leave it
// open.
bool frmPrintOption::printGraphic()
{
    PrintRun run;
    run.docName = m_req.title.isEmpty() ? m_req.report : m_req.title;
    run.noPrinterText = QStringLiteral("Select Valid Printer. Or No Printer is Installed");
    run.failureText = QStringLiteral("The report could not be printed.");
    // With manual setting the printer comes from the system's choice, so printer, paper and
    // orientation are left unset in the run and one copy is asked for here.
    if (chkPrintManual->isChecked()) {
        if (!askPrinter(this))
            return false;
        run.copies = 1;
    } else {
        run.printer = chosenPrinter(cmbPrinter);
        // The paper's code is stored as item data; the list position, which the settings row
        // keeps, is a different number.
        run.paperCode = cmbPaper->currentData().toInt();
        run.orientation = optPotrait->isChecked() ? 1 : 2;
        run.copies = copiesOf(txtNoOfCopies->text());
    }
    const GridReportRequest request = printRequest(false);
    QList<LedgerIndexRow> index;
    // Starts as Stopped so that, if the work ends before runPrint is reached, the result cannot be
    // taken for a finished print.
    PrintRunResult done = PrintRunResult::Stopped;
    SnapshotHere read;
    const work::LongWork::Outcome outcome = m_work->runHere([&](work::Progress& p) {
        read.grid = snapshotInWork(*m_req.grid, &p);
        const GridSnapshot& grid = read.grid;
        if (p.cancelled()) {
            done = PrintRunResult::Cancelled;
            return;
        }
        done = runPrint(run, [&](PageSink& sink, QString*) {
            GridComposer composer(grid, request);
            composer.setProgress(&p, QStringLiteral("Printing"));
            composer.PrintReport(sink);
            // Taken while the composer still exists: the index is built during PrintReport, and
            // the composer is gone once this lambda returns.
            index = composer.ledgerIndex();
            return !composer.failed();
        });
    });
    if (outcome == work::LongWork::Outcome::Ended)
        return false; // the program ends: nothing is told
    if (done == PrintRunResult::Cancelled) {
        tellCancelled();
        return false;
    }
    for (const LedgerIndexRow& row : index)
        grdIndex->addRow({QString::number(row.srNo), row.partyName, QString::number(row.pageNo)});
    return done == PrintRunResult::Done;
}

void frmPrintOption::tellCancelled()
{
    Ui::MsgBox(printCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Cancelled"));
}

// Sends the hidden grid through the same output contract that report grids use. Only the grid is
// set, so the title and the report key stay empty.
void frmPrintOption::printLedgerIndex()
{
    grdIndex->autoSize();
    contracts::GridOutputRequest request;
    request.grid = grdIndex;
    contracts::showGridOutput(contracts::GridOutput::DirectPrint, request, this);
}

void frmPrintOption::printClicked()
{
    // Emptied first because printGraphic() adds rows at the end; the index of an earlier attempt
    // would otherwise stay in front of the new one.
    grdIndex->gridModel()->clearData();
    if (!m_req.grid) {
        Ui::MsgBox(QStringLiteral("There is no grid to print."), Ui::Icon::Information);
        return;
    }
    setPrintForeColor(chkBlackPrint->isChecked() ? quint32(Colors::MenuText) : 0);
    if (!checkPageRange())
        return;
    // Draft text goes to the print command and not to the chosen printer, so this branch comes
    // before the printer check. The work may still be running when printDraft() returns, which is
    // why printed() is passed as a callback.
    if (chkDraftMode->isChecked()) {
        printDraft([this] { printed(); });
        return;
    }
    // Manual setting skips this check, as its printer is only asked for later, in printGraphic().
    if (!chkPrintManual->isChecked() && cmbPrinter->currentIndex() < 0) {
        Ui::MsgBox(QStringLiteral("Select Valid Printer. Or No Printer is Installed"), Ui::Icon::Exclamation);
        return;
    }
    // A failed print has been reported; the dialog stays open to try again.
    if (printGraphic())
        printed();
}

void frmPrintOption::printed()
{
    // The index goes out before accept(), while this dialog is still open to act as the parent of
    // that output.
    if (chkInd->isChecked())
        printLedgerIndex();
    accept();
}

// Composes with the same composer as printing, but into the preview window. Neither the page range
// nor the printer is checked here; a print asked for from the preview goes through printClicked(),
// which checks both.
void frmPrintOption::previewClicked()
{
    grdIndex->gridModel()->clearData();
    if (!m_req.grid) {
        Ui::MsgBox(QStringLiteral("There is no grid to print."), Ui::Icon::Information);
        return;
    }
    setPrintForeColor(chkBlackPrint->isChecked() ? quint32(Colors::MenuText) : 0);
    Printers::setPaperCode(cmbPaper->currentData().toInt()); // a paper the printer lacks is ignored here
    PrintRun run;
    run.to = PrintRun::To::Preview;
    run.preview.opener = this;
    run.preview.landscape = optLandscape->isChecked();
    run.preview.isReport = true;
    run.preview.report = m_req.report;
    run.preview.reportTitle = m_req.title;
    run.preview.parameter = m_req.parameter;
    m_printFromPreview = false;
    // Only leaves a mark. Printing needs m_work, which is busy with the preview until runHere
    // returns, so the print itself starts further down.
    run.preview.printFromPreview = [this] { m_printFromPreview = true; };
    run.failureText = QStringLiteral("The report could not be previewed.");
    const GridReportRequest request = printRequest(true);
    SnapshotHere read;
    const work::LongWork::Outcome outcome = m_work->runHere([&](work::Progress& p) {
        read.grid = snapshotInWork(*m_req.grid, &p);
        const GridSnapshot& grid = read.grid;
        // A cancelled read simply opens no preview; unlike printing, no message follows.
        if (p.cancelled())
            return;
        runPrint(run, [&](PageSink& sink, QString*) {
            GridComposer composer(grid, request);
            composer.setProgress(&p, QStringLiteral("Preview"));
            composer.PrintReport(sink);
            return !composer.failed();
        });
    });
    if (outcome == work::LongWork::Outcome::Ended)
        return; // the program ends: nothing more is done
    // The mark is cleared before the print starts, so one request gives one print. printClicked()
    // then makes its own request and reads the grid again, and nothing of the preview's layout is
    // reused.
    if (m_printFromPreview) {
        m_printFromPreview = false;
        printClicked();
    }
}

void registerPrintOptionWindow()
{
    // Registered under the same name the constructor gives the object, so the two should change
    // together.
    WindowRegistry::add<frmPrintOption>("frmPrintOption");
}
