/*
 * Lets the user print or preview quotations, picked either as a range of numbers or as ticked rows
 * of a list. The constructor only builds the window; load() must follow to fill in printers, kept
 * settings and quotations. run() then collects the numbers and the page options once and works
 * through them with m_work, handing each number to printQuotation(), which reads and draws it as a
 * job of its own. The kept settings are read in load() and written by saveSettings() when Cancel
 * is clicked with nothing running.
 */
#include "frmPrinting.h"

#include "QuotationSource.h"
#include "core/LoginState.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/Dates.h"
#include "core/routines/NumberBoxes.h"
#include "core/routines/Numbers.h"
#include "core/work/LongWork.h"
#include "invoicing/bills/QuotationLayout.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridTicks.h"
#include "platform/print/PrintFonts.h"
#include "report_output/print/DocumentRun.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintPrimitives.h"
#include "report_output/print/PrintRun.h"
#include "report_output/print/PrinterChoice.h"
#include "report_output/settings/PrintSettingsRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoices {

namespace {

QLineEdit* quotationBox(QWidget* parent, const char* name, const char* text)
{
    auto* e = new QLineEdit(QLatin1String(text), parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Editable boxes let the user type a value that is not in the list; the printer box is made
// without that, so a printer can only be chosen.
QComboBox* quotationCombo(QWidget* parent, const char* name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    return c;
}

// A number as the boxes show it (a stored .5 comes back as 0.5).
QString plainNumber(const QVariant& v) { return QString::number(Val(v.toString())); }

} // namespace

// No data is read here. m_work is made last because it is handed the progress label, the bar and
// the Cancel button; the click handlers only use it once the window is in use.
frmPrinting::frmPrinting(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrinting"));
    setWindowTitle(QStringLiteral("Printing"));
    auto* outer = new QHBoxLayout(this);
    grdBill = new Grid(this);
    grdBill->setObjectName(QStringLiteral("grdBill"));
    grdBill->setCols(4);
    grdBill->setRows(1);
    grdBill->setFixedRows(1);
    const char* heads[] = {"Sel", "Bill No.", "Bill Date", "Party Name"};
    const int widths[] = {360, 1005, 1095, 2205};
    for (int c = 0; c < 4; ++c) {
        grdBill->setTextMatrix(0, c, QLatin1String(heads[c]));
        grdBill->setColWidthTwips(c, widths[c]);
    }
    useGridTicks(grdBill);
    // The list stays hidden until "Selected" is ticked, through the toggled connection below.
    grdBill->hide();
    outer->addWidget(grdBill, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    right->addLayout(newRangeBoxes(this, QStringLiteral("From No."), QStringLiteral("To No."), &cmbFromBill, &cmbToBill));
    LBLNAME = new QLabel(this);
    LBLNAME->setObjectName(QStringLiteral("LBLNAME"));
    right->addWidget(LBLNAME);
    chkSelect = new QCheckBox(QStringLiteral("Selected"), this);
    chkSelect->setObjectName(QStringLiteral("chkSelect"));
    chkPrintHeading = new QCheckBox(QStringLiteral("Print Company Heading"), this);
    chkPrintHeading->setObjectName(QStringLiteral("chkPrintHeading"));
    right->addWidget(chkSelect);
    right->addWidget(chkPrintHeading);

    auto* settings = new QGridLayout;
    cmbPrinter = quotationCombo(this, "cmbPrinter", false);
    cmbPaper = quotationCombo(this, "cmbPaper", true);
    cmbFontName = quotationCombo(this, "cmbFontName", true);
    cmbFontSize = quotationCombo(this, "cmbFontSize", true);
    int row = 0;
    // Writing the first entry as std::pair gives the list its element type, which the plain braces
    // after it are converted to. row goes up only with the box, so caption and box share a row.
    for (const auto& [caption, box] : {std::pair{"Printer :", cmbPrinter}, {"Paper Size :", cmbPaper},
                                       {"Font Name :", cmbFontName}, {"Font Size", cmbFontSize}}) {
        settings->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        settings->addWidget(box, row++, 1);
    }
    right->addLayout(settings);
    auto* margins = new QGroupBox(QStringLiteral("Margin In Centimeters"), this);
    auto* mg = new QGridLayout(margins);
    txtTmargin = quotationBox(this, "txtTmargin", ".5");
    txtLMargin = quotationBox(this, "txtLMargin", ".5");
    txtWidth = quotationBox(this, "txtWidth", "15");
    txtHeight = quotationBox(this, "txtHeight", "25");
    int i = 0;
    for (const auto& [caption, box] :
         {std::pair{"Top :", txtTmargin}, {"Left :", txtLMargin}, {"Width :", txtWidth}, {"Height :", txtHeight}}) {
        // Two caption and box pairs go on each row: "Left" (i = 1) gets row 0, columns 2 and 3,
        // and "Height" (i = 3) gets row 1, columns 2 and 3.
        mg->addWidget(new QLabel(QLatin1String(caption), margins), i / 2, i % 2 * 2);
        mg->addWidget(box, i / 2, i % 2 * 2 + 1);
        ++i;
    }
    right->addWidget(margins);
    std::tie(lblProgress, pb) = work::makeProgressWidgets(this, false);
    right->addWidget(lblProgress);
    right->addWidget(pb);
    auto* buttons = new QHBoxLayout;
    cmdPreview = new PushButton(QStringLiteral("Pre&View"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPrint = new PushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdCancel})
        buttons->addWidget(b);
    right->addLayout(buttons);

    connect(chkSelect, &QCheckBox::toggled, grdBill, &QWidget::setVisible);
    // This also fires while load() empties and fills the box, so showName() has to cope with a
    // text that names no quotation.
    connect(cmbFromBill, &QComboBox::currentTextChanged, this, [this] { showName(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { run(false); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { run(true); });
    // The same button serves two purposes, so the running check must come first. The settings are
    // saved here and not in reject(), so closing with Esc does not write them.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (m_work->running())
            return; // Cancel stops the quotations being printed; the window stays
        saveSettings();
        reject();
    });
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, pb, cmdCancel);
}

// QDialog brings Esc and the title bar's close button here. Both are ignored during a run, because
// the run still reads the printer and paper boxes for each quotation and shows its progress in
// this window.
void frmPrinting::reject()
{
    if (m_work->running())
        return;
    QDialog::reject();
}

// Defaults go in first, the kept settings over them, and the quotations last. With no printer it
// stops after the message, so neither the kept settings nor the quotations are loaded.
void frmPrinting::load()
{
    report_output::proposePrinters(cmbPrinter);
    FillFontSizes(cmbFontSize);
    cmbFontSize->setEditText(QStringLiteral("8"));
    cmbPaper->clear();
    FillPaperSizes(cmbPaper);
    cmbPaper->setCurrentIndex(0);
    cmbFontName->clear();
    cmbFontName->addItems(PrintFonts::families());
    cmbFontName->setEditText(QStringLiteral("Tahoma"));
    chkPrintHeading->setChecked(true);
    if (cmbPrinter->currentIndex() < 0) {
        Ui::MsgBox(QStringLiteral("Printer Not Install"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Print Error"));
        return;
    }
    // The default printer stays proposed (the first entry when there is none)
    // unless the printer kept is still there.
    if (const auto saved = report_output::PrintSettingsRow(CnMain(), xDbc, xDbc).read()) {
        // QVariantMap keys are case-sensitive and are looked up in lower case here, although
        // saveSettings() names its columns "Top" or "FontName".
        const QVariantMap& r = *saved;
        report_output::restorePrinter(cmbPrinter, r.value(QStringLiteral("printername")).toString());
        txtTmargin->setText(plainNumber(r.value(QStringLiteral("top"))));
        txtLMargin->setText(plainNumber(r.value(QStringLiteral("left"))));
        txtWidth->setText(plainNumber(r.value(QStringLiteral("width"))));
        txtHeight->setText(plainNumber(r.value(QStringLiteral("height"))));
        setCompleted(cmbFontName, r.value(QStringLiteral("fontname")).toString());
        cmbFontSize->setEditText(plainNumber(r.value(QStringLiteral("fontsize"))));
        // The whole text must match, in either case. A kept paper that is not in the list leaves
        // the first entry chosen.
        const int paper = cmbPaper->findText(r.value(QStringLiteral("papersize")).toString(), Qt::MatchFixedString);
        if (paper >= 0)
            cmbPaper->setCurrentIndex(paper);
    }
    chkSelect->setChecked(false);
    const QuotationTables t{xDbc, FileName1, FileName2};
    const QStringList numbers = quotationNumbers(CnYear(), t);
    for (QComboBox* c : {cmbFromBill, cmbToBill}) {
        c->clear();
        c->addItems(numbers);
    }
    for (const QuotationListRow& q : quotationList(CnYear(), t)) {
        // Column 0 is left blank for the tick, and the number must stay in column 1, where run()
        // picks it up from the ticked rows.
        const int r = grdBill->addRow({QString(), q.number, FormatDate(q.date), q.party});
        addGridTick(grdBill, r);
    }
    // The line below takes numbers.last(), which needs a list that is not empty.
    if (numbers.isEmpty())
        return;
    // The window proposes InvString when it is in the list and the last number otherwise: with 1,
    // 2 and 3, "2" gives 2 and "7" gives 3. Both boxes get the same number, so the range starts
    // out as a single quotation.
    const QString shown = InvString.isEmpty() || !numbers.contains(InvString) ? numbers.last() : InvString;
    setCompleted(cmbFromBill, shown);
    setCompleted(cmbToBill, shown);
    // Called outright because the signal only comes when the text really changes.
    showName();
}

// Shows the date and party of the From number, so the user can check the choice before printing.
// The label is emptied when no quotation has that number.
void frmPrinting::showName()
{
    const auto q = quotationHead(CnYear(), {xDbc, FileName1, FileName2}, numberShown(cmbFromBill));
    LBLNAME->setText(q ? QStringLiteral("Date : ") + FormatDate(q->date) + QString(13, QLatin1Char(' ')) + q->party
                       : QString());
}

// Checks the input, fixes the numbers and options, and only then starts the work, so every
// quotation of a run gets the same options. print is false for a preview.
void frmPrinting::run(bool print)
{
    // Width and height are checked only for the second entry of the paper list, so this depends on
    // the order in which FillPaperSizes() adds the entries. A width of 0.5 is refused and 1 is
    // accepted.
    if (cmbPaper->currentIndex() == 1) {
        if (Val(txtWidth->text()) < 1) {
            Ui::MsgBox(QStringLiteral("Enter valid width"), Ui::Icon::Information, Ui::Buttons::Ok, Ui::programTitle());
            txtWidth->setFocus();
            return;
        }
        if (Val(txtHeight->text()) < 1) {
            Ui::MsgBox(QStringLiteral("Enter valid Height"), Ui::Icon::Information, Ui::Buttons::Ok, Ui::programTitle());
            txtHeight->setFocus();
            return;
        }
    }
    if (cmbPrinter->currentIndex() < 0) {
        Ui::MsgBox(QStringLiteral("No Printers are Installed"), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   Ui::programTitle());
        return;
    }
    QStringList numbers;
    // With "Selected" on, only the ticks count and the From and To boxes are ignored. With no row
    // ticked the list stays empty and nothing is printed.
    if (chkSelect->isChecked()) {
        for (int r : tickedGridRows(grdBill))
            numbers << grdBill->textMatrix(r, 1);
    } else {
        // A From that names no quotation starts at the top of the list.
        const QString to = numberShown(cmbToBill);
        // The entry is added before it is compared, so To itself is included: with 1, 2, 3 and 4,
        // From 2 and To 3 give 2 and 3. If To is not met on the way, the loop ends with the last
        // entry.
        for (int k = std::max(0, numberEntry(cmbFromBill)); k < cmbFromBill->count(); ++k) {
            numbers << cmbFromBill->itemText(k);
            if (cmbFromBill->itemText(k) == to)
                break;
        }
    }
    InvoiceOptions o;
    o.fontName = cmbFontName->currentText();
    // A size of zero or less falls back to 8, the same size load() proposes.
    o.fontSize = Val(cmbFontSize->currentText()) > 0 ? Val(cmbFontSize->currentText()) : 8;
    o.topCm = Val(txtTmargin->text());
    o.leftCm = Val(txtLMargin->text());
    o.widthCm = Val(txtWidth->text());
    o.heightCm = Val(txtHeight->text());
    o.printHeading = chkPrintHeading->isChecked();
    o.company = InvoiceCompany::fromLogin();
    const QuotationTables t{xDbc, FileName1, FileName2};
    int printed = 0;
    // The lambda borrows the locals by reference, and printed is read again below, so the work has
    // to be over when runHere() returns.
    const work::LongWork::Outcome outcome = m_work->runHere([&](work::Progress& p) {
        report_output::DocumentRun steps(&p, QStringLiteral("Quotation"), numbers.size());
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            // Either check returning false ends the whole run, not just this quotation; what was
            // already printed stays printed.
            if (!steps.next(i, numbers.at(i)))
                return;
            if (!printQuotation(print, t, numbers.at(i), o, printed))
                return;
        }
    });
    // Only a cancelled run is reported here, with for example 2 printed out of 5; printQuotation()
    // has already told of a failed read itself.
    if (outcome == work::LongWork::Outcome::Cancelled)
        report_output::sayPrintingCancelled(printed, numbers.size(), QStringLiteral("quotations"));
}

// Returns false to stop the run and true to go on to the next number, which includes a quotation
// that was skipped. printed goes up only for a finished job, so it can be lower than the count of
// numbers handled.
bool frmPrinting::printQuotation(bool print, const QuotationTables& t, const QString& number,
                                 const InvoiceOptions& o, int& printed)
{
    QString error;
    const std::optional<QuotationRecord> q = readQuotation(CnYear(), t, number, &error);
    if (!error.isEmpty()) { // never printed without its lines, nor left out unsaid
        Ui::MsgBox(QStringLiteral("The quotation %1 could not be read, so it was not printed.\n").arg(number) + error,
                   Ui::Icon::Critical);
        return false;
    }
    // A number that no longer has a quotation, or a BillType other than QUOTS, is passed over
    // without a message and not counted. Past this line q holds a record.
    if (!q || BillType != QLatin1String("QUOTS"))
        return true;
    // Each quotation a job of its own, or a preview of its own.
    report_output::PrintRun r;
    r.to = print ? report_output::PrintRun::To::Printer : report_output::PrintRun::To::Preview;
    r.printer = report_output::chosenPrinter(cmbPrinter);
    // The code belongs to the chosen list entry, not to the text shown in the editable box.
    r.paperCode = cmbPaper->currentData().toInt();
    r.docName = QStringLiteral("Quotation ") + q->number;
    r.preview.opener = this;
    // The job is made inside the callback and ends with it, so it does not outlive the sink it
    // draws on. Any result other than Done stops the run before the count goes up.
    if (report_output::runPrint(r, [&](report_output::PageSink& sink, QString*) {
            report_output::PageJob job(sink);
            return drawQuotation(job, *q, o);
        }) != report_output::PrintRunResult::Done)
        return false;
    ++printed;
    return true;
}

// Uses the same row key as load(), so what is written here is what the next opening reads back.
// The number boxes are stored as numbers through Val(), not as typed.
void frmPrinting::saveSettings()
{
    const QList<QPair<QString, QVariant>> columns = {
        {QStringLiteral("Top"), Val(txtTmargin->text())},      {QStringLiteral("Left"), Val(txtLMargin->text())},
        {QStringLiteral("Width"), Val(txtWidth->text())},      {QStringLiteral("Height"), Val(txtHeight->text())},
        {QStringLiteral("FontName"), cmbFontName->currentText()}, {QStringLiteral("FontSize"), Val(cmbFontSize->currentText())},
        {QStringLiteral("PaperSize"), cmbPaper->currentText()},
        {QStringLiteral("printerName"), report_output::chosenPrinter(cmbPrinter)}};
    QString error;
    // A failed write is only told to the user; the Cancel handler goes on to close the window all
    // the same.
    if (!report_output::PrintSettingsRow(CnMain(), xDbc, xDbc).writeAsWindowCloses(columns, &error))
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Print Error"));
}

} // namespace invoices
