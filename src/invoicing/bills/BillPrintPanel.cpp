/*
 * Builds the bill windows' settings widgets, keeps their values in a settings row and turns them
 * into a run of bills. load fills the lists, sets the defaults and lays the saved row over them;
 * save writes the boxes back under the document code and key that load stored, so load comes
 * first. run and runAny both end in runPlan, which settles font size, printer and paper, reads the
 * boxes once through options and hands a plan to runBills. After cancelWith that call goes through
 * a LongWork, which supplies progress; without it the bills run directly.
 */
#include "BillPrintPanel.h"

#include "core/LoginState.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Numbers.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/print/PrintFonts.h"
#include "platform/print/Printers.h"
#include "report_output/print/DocumentRun.h"
#include "report_output/print/PrintPrimitives.h"
#include "report_output/print/PrinterChoice.h"
#include "report_output/settings/PrintSettingsRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoices {

namespace {

// Hands back the same pointer with its own type, so a widget is made, named and stored in one
// expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A saved measure as its margin box shows it, with two decimals: 0.5 reads 0.50.
QString cm(const QVariant& v)
{
    return Format(Decimal::fromVariant(v), u"######0.00");
}

} // namespace


// Keeps each company's settings apart: the name Bill under company code 3 gives Bill-3. load and
// save must meet on the same key, so a change of this form no longer finds the rows already saved.
QString invoiceSettingsKey(const QString& printingName)
{
    return printingName + QLatin1Char('-') + QString::number(ls().CompanyCode);
}

// Only builds the widgets and their first values; the printer, paper and font lists get their
// entries in load.
BillPrintPanel::BillPrintPanel(const Shape& shape, QWidget* parent) : QWidget(parent), m_shape(shape)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* copies = new QGroupBox(this);
    auto* copyRow = new QHBoxLayout(copies);
    optOriginal = named(new QRadioButton(QStringLiteral("Original"), copies), "optOriginal");
    optDuplicate = named(new QRadioButton(QStringLiteral("Duplicate"), copies), "optDuplicate");
    optBoth = named(new QRadioButton(QStringLiteral("Both"), copies), "optBoth");
    for (QRadioButton* b : {optOriginal, optDuplicate, optBoth})
        copyRow->addWidget(b);
    optOriginal->setChecked(true);
    outer->addWidget(copies);

    chkHeading = named(new QCheckBox(QStringLiteral("Print Company Heading In Bill"), this), "chkHeading");
    chkLine = named(new QCheckBox(QStringLiteral("Line in Bill"), this), "chkLine");
    chkBlackPrint = named(new QCheckBox(QStringLiteral("Print All in Black"), this), "chkBlackPrint");
    chkSite = named(new QCheckBox(QStringLiteral("Print Site (Material Bill)"), this), "chkSite");
    chkOnlyMaterial = named(new QCheckBox(QStringLiteral("Only Material Name in Carting Bill"), this), "chkOnlyMaterial");
    chkKgs = named(new QCheckBox(QStringLiteral("Convert Into Kgs"), this), "chkKgs");
    chkLine->setChecked(shape.lineTicked);
    for (QCheckBox* c : {chkHeading, chkLine, chkBlackPrint, chkSite, chkOnlyMaterial, chkKgs})
        outer->addWidget(c);
    // The memo and carting options: shown by nothing, so they keep their state.
    for (QCheckBox* c : {chkSite, chkOnlyMaterial, chkKgs})
        c->hide();
    chkOnlyMaterial->setEnabled(false);
    chkKgs->setEnabled(false);

    auto* lists = new QGridLayout;
    cmbPrinter = newListBox(this, "cmbPrinter", true);
    cmbPaper = newListBox(this, "cmbPaper", true);
    cmbFontName = newListBox(this, "cmbFontName", true);
    cmbFontSize = newListBox(this, "cmbFontSize", false);
    const std::pair<const char*, QComboBox*> rows[] = {
        {"Printer :", cmbPrinter}, {"Paper Size :", cmbPaper}, {"Font Name :", cmbFontName}, {"Font Size :", cmbFontSize}};
    for (const auto& [caption, box] : rows) {
        // Read before the label is added, so that the label and its box land in the same new row.
        const int r = lists->rowCount();
        lists->addWidget(new QLabel(QLatin1String(caption), this), r, 0);
        lists->addWidget(box, r, 1);
    }
    outer->addLayout(lists);

    auto* margins = new QGroupBox(QStringLiteral("Margin In Centimeters"), this);
    margins->setObjectName(QStringLiteral("fraSetting"));
    auto* grid = new QGridLayout(margins);
    txtLMargin = named(new QLineEdit(QStringLiteral(".5"), margins), "txtLMargin");
    txtTmargin = named(new QLineEdit(QStringLiteral(".5"), margins), "txtTmargin");
    txtWidth = named(new QLineEdit(QStringLiteral("18"), margins), "txtWidth");
    txtHeight = named(new QLineEdit(QStringLiteral("21"), margins), "txtHeight");
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Left :", txtLMargin}, {"Top :", txtTmargin}, {"Width :", txtWidth}, {"Height :", txtHeight}};
    int i = 0;
    for (const auto& [caption, box] : boxes) {
        // Two label and box pairs to a row: Height, with i = 3, has its label in row 1, column 2
        // and its box in column 3.
        grid->addWidget(new QLabel(QLatin1String(caption), margins), i / 2, i % 2 * 2);
        grid->addWidget(box, i / 2, i % 2 * 2 + 1);
        ++i;
    }
    outer->addWidget(margins);

    lblProgress = named(new QLabel(this), "lblProgress");
    lblProgress->hide();
    outer->addWidget(lblProgress);
    pb = named(new QProgressBar(this), "pb");
    pb->setTextVisible(false);
    pb->hide();
    outer->addWidget(pb);
    cmbFontName->setEditText(QStringLiteral("Arial"));
    cmbFontSize->setEditText(QStringLiteral("9"));
}

// The document code and key are stored before the printer check, so they stay set after a false
// return; BillPrintWindow therefore saves only when this answered true.
bool BillPrintPanel::load(const QString& dbc, const QString& printingName)
{
    m_dbc = dbc;
    m_key = invoiceSettingsKey(printingName);
    report_output::proposePrinters(cmbPrinter);
    FillFontSizes(cmbFontSize);
    cmbPaper->clear();
    FillPaperSizes(cmbPaper);
    cmbFontName->clear();
    cmbFontName->addItems(PrintFonts::families());
    cmbFontName->setEditText(QStringLiteral("Arial"));
    cmbPaper->setCurrentIndex(0);
    cmbFontSize->setEditText(QStringLiteral("9"));
    chkHeading->setChecked(true);
    if (cmbPrinter->currentIndex() < 0) {
        Ui::MsgBox(QStringLiteral("Printer Not Install"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Print Error"));
        return false;
    }
    // The system's default printer stays proposed unless the saved printer is still there.
    const report_output::PrintSettingsRow row(CnMain(), m_dbc, m_key, QStringLiteral("PrintingName"));
    // Without a saved row the defaults set above stand, and the margin boxes keep what they
    // already hold.
    if (const auto saved = row.read()) {
        const QVariantMap& r = *saved;
        report_output::restorePrinter(cmbPrinter, r.value(QStringLiteral("printername")).toString());
        cmbPaper->setEditText(r.value(QStringLiteral("papersize")).toString());
        // Setting the text alone need not select the entry, and runPlan takes the paper code from
        // the selected one. A saved name that is no longer listed stays as text only.
        const int paper = cmbPaper->findText(cmbPaper->currentText(), Qt::MatchExactly);
        if (paper >= 0)
            cmbPaper->setCurrentIndex(paper);
        cmbFontName->setEditText(r.value(QStringLiteral("fontname")).toString());
        cmbFontSize->setEditText(Format(Decimal::fromVariant(r.value(QStringLiteral("fontsize"))), u"##"));
        txtTmargin->setText(cm(r.value(QStringLiteral("top"))));
        txtLMargin->setText(cm(r.value(QStringLiteral("left"))));
        txtWidth->setText(cm(r.value(QStringLiteral("width"))));
        txtHeight->setText(cm(r.value(QStringLiteral("height"))));
        chkHeading->setChecked(FlagValue(r.value(QStringLiteral("printheading"))));
    }
    return true;
}

void BillPrintPanel::save(const QString& fileName)
{
    // Both are null only until load has run, since load always builds a key; a window that never
    // loaded thus writes no row.
    if (m_dbc.isNull() && m_key.isNull())
        return;
    const auto bit = [](const QCheckBox* c) { return QVariant(c->isChecked() ? 1 : 0); };
    QList<QPair<QString, QVariant>> columns = {
        {QStringLiteral("printerName"), report_output::chosenPrinter(cmbPrinter)},
        {QStringLiteral("PaperSize"), cmbPaper->currentText()},
        {QStringLiteral("FontName"), cmbFontName->currentText()},
        {QStringLiteral("FontSize"), Val(cmbFontSize->currentText())},
        {QStringLiteral("Top"), Val(txtTmargin->text())},
        {QStringLiteral("Left"), Val(txtLMargin->text())},
        {QStringLiteral("Width"), Val(txtWidth->text())},
        {QStringLiteral("Height"), Val(txtHeight->text())},
        {QStringLiteral("PrintHeading"), bit(chkHeading)},
    };
    // Panels without the carting options leave those columns out of the write, so their hidden
    // boxes put nothing into the row; PrintLine is written either way.
    if (m_shape.cartingOptions)
        columns += {{QStringLiteral("PrintOnlyMaterial"), bit(chkOnlyMaterial)},
                    {QStringLiteral("PrintKgs"), bit(chkKgs)},
                    {QStringLiteral("PrintLine"), bit(chkLine)},
                    {QStringLiteral("PrintSite"), bit(chkSite)}};
    else
        columns += {{QStringLiteral("PrintLine"), bit(chkLine)}};
    columns += {{QStringLiteral("Name"), fileName}};
    const report_output::PrintSettingsRow row(CnMain(), m_dbc, m_key, QStringLiteral("PrintingName"));
    QString error;
    // A failed write is told to the clerk but not returned, so the caller goes on closing.
    if (!row.writeAsWindowCloses(columns, &error))
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Print Error"));
}

// Call it once the panel sits in its window, because window() is looked up here and the LongWork
// is made for what it finds.
void BillPrintPanel::cancelWith(QAbstractButton* cancel)
{
    m_work = new work::LongWork(window());
    m_work->showOn(lblProgress, pb, cancel);
}

// False too when cancelWith was never called, even while bills run. BillPrintWindow::reject relies
// on it to stay open during a run.
bool BillPrintPanel::running() const
{
    return m_work && m_work->running();
}

InvoiceOptions BillPrintPanel::options(InvoiceForm form) const
{
    InvoiceOptions o;
    o.fontName = cmbFontName->currentText();
    o.fontSize = Val(cmbFontSize->currentText());
    // Covers negative sizes as well, which runPlan leaves in the box: -4 prints at 9.
    if (o.fontSize <= 0)
        o.fontSize = 9;
    o.topCm = Val(txtTmargin->text());
    o.leftCm = Val(txtLMargin->text());
    o.widthCm = Val(txtWidth->text());
    o.heightCm = Val(txtHeight->text());
    o.printHeading = chkHeading->isChecked();
    o.lineInBill = chkLine->isChecked();
    o.allBlack = chkBlackPrint->isChecked();
    o.printSite = chkSite->isChecked();
    o.onlyMaterial = chkOnlyMaterial->isChecked();
    o.kilograms = chkKgs->isChecked();
    // Both and Duplicate are tested by name; whatever else holds counts as Original.
    o.copy = optBoth->isChecked() ? CopyLabel::Both
             : optDuplicate->isChecked() ? CopyLabel::Duplicate
                                         : CopyLabel::Original;
    o.form = form;
    o.qrFolder = AppEnv::path(QStringLiteral("QRCodeImage"));
    o.company = InvoiceCompany::fromLogin();
    return o;
}

// Passes an empty PrintableReader, which is how runPlan knows that Both means two jobs here.
BillRunOutcome BillPrintPanel::run(bool print, const QStringList& numbers, InvoiceForm form, const BillReader& read,
                                   QWidget* opener, const QStringList& names)
{
    return runPlan(print, numbers, form, read, {}, opener, names);
}

// Passes an empty BillReader and the fixed form Dialog; the reader given here makes Both a single
// job.
BillRunOutcome BillPrintPanel::runAny(bool print, const QStringList& numbers, const PrintableReader& read,
                                      QWidget* opener, const QStringList& names)
{
    return runPlan(print, numbers, InvoiceForm::Dialog, {}, read, opener, names);
}

// The steps before the plan can each end the run early, with an empty outcome and no bill read.
BillRunOutcome BillPrintPanel::runPlan(bool print, const QStringList& numbers, InvoiceForm form,
                                       const BillReader& read, const PrintableReader& readAny, QWidget* opener,
                                       const QStringList& names)
{
    // A preview skips the connection check, which print short-circuits.
    if (print && !CheckInternetConnection())
        return {};
    // Corrects the box itself and not just the plan, so the clerk sees the size used and save
    // keeps it.
    if (cmbFontSize->currentText().trimmed().isEmpty() || Val(cmbFontSize->currentText()) == 0)
        cmbFontSize->setEditText(QStringLiteral("9"));
    if (!report_output::useChosenPrinter(cmbPrinter, print))
        return {};
    const int paper = cmbPaper->currentIndex();
    // The code is taken only while the box still shows the selected entry's text; after a name
    // typed over it, the entry's code would belong to another paper, so none is set.
    if (paper >= 0 && cmbPaper->itemText(paper) == cmbPaper->currentText())
        Printers::setPaperCode(cmbPaper->currentData().toInt());
    BillRunPlan plan;
    plan.to = print ? report_output::PrintRun::To::Printer : report_output::PrintRun::To::Preview;
    plan.opener = opener;
    plan.numbers = numbers;
    plan.names = names;
    plan.read = read;
    plan.readAny = readAny;
    // Follows from which reader was given: run leaves readAny empty and gets true, runAny fills it
    // and gets false.
    plan.bothAsTwoJobs = !readAny;
    // Taken once before the run starts: the window goes on answering meanwhile, and a box changed
    // then must not alter bills still to come.
    plan.options = options(form);
    if (!m_work)
        return runBills(plan);
    BillRunOutcome outcome;
    // The work runs on this thread and runHere returns after it, so the lambda may hold plan and
    // outcome by reference.
    const bool ended = m_work->runHere([&](work::Progress& p) {
        plan.progress = &p;
        outcome = runBills(plan);
    }) == work::LongWork::Outcome::Ended;
    if (outcome.cancelled && !ended) // the program's end tells nothing
        report_output::sayPrintingCancelled(outcome.printedBeforeCancel, outcome.bills, QStringLiteral("bills"));
    return outcome;
}

} // namespace invoices
