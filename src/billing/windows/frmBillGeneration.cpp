/*
 * Generates material bills for the parties ticked in a list, over a period and with a choice of
 * billing on royalty tons or total tons. Opening the window starts reads of the tax types, the
 * saved period and the next bill number; the two action buttons wait for those reads. One button
 * fills the party list, the other gathers boxes and ticks into a request and makes the bills. Both
 * work on the same long work object, which runs them off the window's thread and then calls back
 * to update the controls. After a successful run the last bill's figures are shown, and the number
 * and the list are read again.
 */
#include "frmBillGeneration.h"

#include "RunWindow.h"
#include "billing/sales/BillGeneration.h"
#include "core/LoginState.h"
#include "core/entry/BoxFeed.h"
#include "core/entry/ClsEntry.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/Dates.h"
#include "core/routines/NumberBoxes.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "core/work/LongWork.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"
#include "report_output/settings/ReportSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {
// Serves as the object name and as the key under which the period is read and saved. Changing it
// would leave periods saved earlier unfound.
const QString kWindow = QStringLiteral("frmBillGeneration");
// The headings, the widths and the cells added in cmdDetail_Click are all written in this order,
// so a new column has to be placed in each of them.
enum Col { ColSelect = 0, ColName = 1, ColGst = 2, ColId = 3 };

// The parent given owns the label. It reads 0.00 until a run that made bills replaces the text.
QLabel* figure(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QStringLiteral("0.00"), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

frmBillGeneration::frmBillGeneration(QWidget* parent) : QDialog(parent)
{
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Bill Generation (Material)"));
    // The parameters and the bill's figures on the left; the window's further
    // room goes to the party list on the right.
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);

    auto* frame = new QGroupBox(QStringLiteral("[ Periodical Parameters ]"), this);
    auto* form = new QFormLayout(frame);
    // Both options share the frame as parent, so Qt unchecks one when the other is checked. That
    // is why cmdOk_Click need look at Option2 alone.
    Option1 = new QRadioButton(QStringLiteral("Royalti Tons Billing"), frame);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Total Tons Billing"), frame);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto* rules = new QHBoxLayout;
    rules->addWidget(Option1);
    rules->addWidget(Option2);
    form->addRow(rules);
    cmbType = masters::comboBox(frame, "cmbType");
    txtFDate = masters::textBox(frame, "txtFDate", 10);
    txtTDate = masters::textBox(frame, "txtTDate", 10);
    txtBillDate = masters::textBox(frame, "txtBillDate", 10);
    txtInvno = masters::codeBox(frame, "txtInvno", 30, true);
    form->addRow(QStringLiteral("Tax Type :"), cmbType);
    form->addRow(QStringLiteral("From Date :"), txtFDate);
    form->addRow(QStringLiteral("To Date :"), txtTDate);
    form->addRow(QStringLiteral("Bill Date :"), txtBillDate);
    form->addRow(QStringLiteral("Next Bill No"), txtInvno);
    cmdDetail = new PushButton(QStringLiteral("Get Billing Party Name"), frame);
    cmdDetail->setObjectName(QStringLiteral("cmdDetail"));
    form->addRow(cmdDetail);
    left->addWidget(frame);

    grdParty = new Grid(this);
    grdParty->setObjectName(QStringLiteral("grdParty"));
    grdParty->setCols(4);
    // The two fixed rows are the headings and count in rows(), so a grid of two rows is an empty
    // list. Loops over the parties therefore start at fixedRows().
    grdParty->setFixedRows(2);
    grdParty->setRows(2);
    const QStringList top = {QStringLiteral("Select"), QStringLiteral("Party"), QStringLiteral("GST No"),
                             QStringLiteral("Party")};
    const QStringList bottom = {QStringLiteral("Select"), QStringLiteral("Name"), QStringLiteral("GST No"),
                                QStringLiteral("ID")};
    // Each heading is written in two levels; the last column, for example, reads "Party" above
    // "ID".
    for (int c = 0; c < 4; ++c) {
        grdParty->setTextMatrix(0, c, top[c]);
        grdParty->setTextMatrix(1, c, bottom[c]);
    }
    grdParty->setEditable(true);
    // With these three locked, the tick column is the one left for the user to change. The ID must
    // stay as it was read, since cmdOk_Click takes the party from it.
    for (int c : {ColName, ColGst, ColId})
        grdParty->setColEditable(c, false);
    const int widths[] = {700, 4800, 2000, 800};
    for (int c = 0; c < 4; ++c)
        grdParty->setColWidthTwips(c, widths[c]);
    grdParty->setRowsShown(kPartyRowsShown);
    // The GST column is left out of the sum because cmdDetail_Click hides it once the list is
    // filled.
    grdParty->setMinimumWidth(grdParty->colWidth(ColSelect) + grdParty->colWidth(ColName)
                              + grdParty->colWidth(ColId) + 24);
    columns->addWidget(grdParty, 1);
    connect(grdParty->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c == ColSelect)
            tickAll();
    });

    auto* figures = new QFormLayout;
    lblTrips = figure(this, "lblTrips");
    lblTons = figure(this, "lblTons");
    lblBasic = figure(this, "lblBasic");
    lblRoyaltyRate = figure(this, "lblRoyaltyRate");
    lblRoyalty = figure(this, "lblRoyalty");
    lblTaxable = figure(this, "lblTaxable");
    lblSgstP = figure(this, "lblSgstP");
    lblCgstP = figure(this, "lblCgstP");
    lblIgstP = figure(this, "lblIgstP");
    lblSgst = figure(this, "lblSgst");
    lblCgst = figure(this, "lblCgst");
    lblIgst = figure(this, "lblIgst");
    lblRound = figure(this, "lblRound");
    lblNet = figure(this, "lblNet");
    figures->addRow(QStringLiteral("Total Trip"), lblTrips);
    figures->addRow(QStringLiteral("Total Ton Weight"), lblTons);
    figures->addRow(QStringLiteral("Total Basic Amount"), lblBasic);
    figures->addRow(QStringLiteral("Royalty Per Ton"), lblRoyaltyRate);
    figures->addRow(QStringLiteral("Royalty Amount"), lblRoyalty);
    figures->addRow(QStringLiteral(" GST Taxable Amount"), lblTaxable);
    // Puts a rate and its amount side by side in one form row. The lambda captures by reference,
    // which holds because it is used within this constructor alone.
    auto taxRow = [&](const QString& caption, QLabel* p, QLabel* a) {
        auto* h = new QHBoxLayout;
        h->addWidget(p);
        h->addWidget(a);
        figures->addRow(caption, h);
    };
    taxRow(QStringLiteral("SGST %"), lblSgstP, lblSgst);
    taxRow(QStringLiteral("CGST % "), lblCgstP, lblCgst);
    taxRow(QStringLiteral("IGST % "), lblIgstP, lblIgst);
    figures->addRow(QStringLiteral("Rounded Off"), lblRound);
    figures->addRow(QStringLiteral("Total Net  Amount"), lblNet);
    left->addLayout(figures);
    left->addStretch(1);

    QLabel* lblProgress = nullptr;
    // The progress label is a local, as nothing but the long work needs it after this; the bar is
    // kept in the member pb.
    std::tie(lblProgress, pb) = work::makeProgressWidgets(this);
    outer->addWidget(lblProgress);
    outer->addWidget(pb);
    auto* buttons = new QHBoxLayout;
    cmdOk = new PushButton(QStringLiteral("&Generate"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOk, cmdCancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // box could then press one of these and start a run or close the window.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // Both take the period and the boxes read as the window opens: they
    // wait for them (read again first when they failed), and run nothing
    // when they cannot be read (told).
    m_boxes = new entry::BoxFeed(this);
    connect(cmdDetail, &QPushButton::clicked, this, [this] { m_boxes->whenRead([this] { cmdDetail_Click(); }); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { m_boxes->whenRead([this] { cmdOk_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
    m_work = new work::LongWork(this);
    // Given to the long work, cmdCancel stops a read or a run in progress; with nothing running
    // its click closes the window.
    m_work->showOn(lblProgress, pb, cmdCancel);
    for (QLineEdit* box : {txtFDate, txtTDate}) {
        // An invalid date ends the handler before the copy, so the bill date takes over a valid
        // to-date only. Leaving the to-date box replaces a bill date typed earlier; leaving the
        // from-date box changes nothing else.
        handlers::onLeave(this, box, [this, box] {
            if (!IsValidDate(box, true))
                return;
            if (box == txtTDate)
                txtBillDate->setText(txtTDate->text());
        });
    }
    // This is a warning and alters no box. A bill date equal to the to-date passes, and an
    // unreadable one is passed over here because cmdOk_Click checks it before a run.
    handlers::onLeave(this, txtBillDate, [this] {
        const QDate bill = ParseDate(txtBillDate->text());
        if (bill.isValid() && bill < ParseDate(txtTDate->text()))
            Ui::MsgBox(QStringLiteral("Bill Date should be greater than equal to ") + txtTDate->text(),
                       Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Enter Valid Date"));
    });
    // textEdited is raised by the user's typing and not by setText, so showing a proposed number
    // does not mark it as typed.
    connect(txtInvno, &QLineEdit::textEdited, this, [this] { m_numberTyped = true; });
    handlers::onLeave(this, txtInvno, [this] {
        // The length is checked first, and a number refused for it is not looked up in the
        // database.
        if (refusedTooLong(txtInvno, QStringLiteral("Invoice No"), false))
            return;
        bool ok = false;
        if (sales::NumberTaken(CnYear(), txtInvno->text(), ls().YearCode, 0, &ok))
            Ui::MsgBox(sales::DuplicateNumberMessage(), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
    });
}

// A show event comes again whenever the window is hidden and shown, so load() itself makes sure
// that it does its work once.
void frmBillGeneration::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    load();
}

void frmBillGeneration::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Set before the read begins and cleared by the callback given to periodRead. In between, the
    // boxes do not yet show the saved period, and closeEvent relies on this flag to leave that
    // period alone.
    m_periodComing = true;
    // The combo's state is noted before the read starts. The callback compares it with the state
    // it is handed: if they differ the user has been at the box and that text is kept, otherwise
    // the second entry is chosen. With fewer than two entries the index is left as it is.
    const entry::BoxFeed::Shown began = entry::BoxFeed::shown(cmbType);
    m_boxes->start(CnYear(),
                   {{cmbType, SqlCond(QStringLiteral("SELECT Tname, Type FROM GstType ORDER BY Type")),
                     QStringLiteral("Type"),
                     [this, began](const entry::BoxFeed::Shown& before) {
                         if (before != began)
                             entry::BoxFeed::keepText(cmbType, before); // chosen or typed meanwhile
                         else if (cmbType->count() > 1)
                             cmbType->setCurrentIndex(1); // the list opens on its second entry, as it always has
                     }}},
                   {runwindow::periodRead(kWindow, txtFDate, txtTDate, txtBillDate, [this] { m_periodComing = false; })});
    showNextNumber();
}

void frmBillGeneration::closeEvent(QCloseEvent* e)
{
    // m_loaded is false for a window closed without having been shown; its date boxes were not
    // filled by load(), so there is nothing worth saving.
    if (m_loaded && !m_periodComing) // a period not yet read keeps the one saved before
        runwindow::savePeriod(kWindow, txtFDate, txtTDate);
    QDialog::closeEvent(e);
}

// Called on opening and again after each successful run. The number is read in the background and
// put into the box only if the user has typed nothing since the call.
void frmBillGeneration::showNextNumber()
{
    // Cleared before the read starts, so that a keystroke made while it is under way sets the flag
    // again and the typed number wins.
    m_numberTyped = false;
    // Carries the number from the reading step to the showing step. Shared ownership keeps it
    // alive for both lambdas after this method has returned.
    auto proposed = std::make_shared<QString>();
    m_boxes->start(CnYear(), {},
                   {{[proposed, year = ls().YearCode, prefix = ls().CompanyPrefix](Connection& cn) {
                         bool ok = false;
                         const int serial = sales::NextSerial(cn, year, &ok);
                         *proposed = ok ? sales::BillNumber(prefix, serial) : QString();
                         return ok;
                     },
                     [this, proposed] {
                         if (!m_numberTyped) // else typed while it was read
                             txtInvno->setText(*proposed);
                     }}});
}

// The first party row decides for the whole list. With three parties and only the second ticked,
// the first is unticked, so one click ticks all three and the next click unticks them all.
void frmBillGeneration::tickAll()
{
    GridModel* m = grdParty->gridModel();
    const int first = grdParty->fixedRows();
    // With no parties listed there is no first row whose tick could be asked for.
    if (grdParty->rows() <= first)
        return;
    const Qt::CheckState s = m->checkState(first, ColSelect) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int r = first; r < grdParty->rows(); ++r)
        m->setCheckState(r, ColSelect, s);
}

void frmBillGeneration::cmdDetail_Click()
{
    // The parties are read on the work's thread (a year's unbilled challans
    // looked through), the window answering and Cancel stopping the read;
    // the list is filled once it has ended, and stays empty when it failed
    // or was cancelled.
    grdParty->setRows(grdParty->fixedRows());
    // Written on the work's thread and looked at by the end callback once the work is over, so the
    // two do not use it at the same time. ok starts false, which makes a read that did not get to
    // run count as failed.
    struct Read {
        bool ok = false;
        std::vector<sales::BillingParty> parties;
    };
    auto read = std::make_shared<Read>();
    const QString year = ls().YearCode;
    // The boxes are read here, on the window's thread; the work receives plain copies.
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    m_work->start(
        [read, year, from, to](work::Progress& p) {
            p.step(QStringLiteral("Reading the parties with challans to bill"));
            read->parties = sales::BillingParties(CnYear(), year, from, to, &read->ok);
        },
        [this, read](work::LongWork::Outcome outcome) {
            // The user asked for the stop, so no message follows and the list stays empty.
            if (outcome == work::LongWork::Outcome::Cancelled)
                return;
            // Without a connection the read did not succeed either, and both cases end in the same
            // message. The error is taken from m_work because it arose on the work's connection,
            // not on the window's own.
            if (outcome == work::LongWork::Outcome::NoConnection || !read->ok) {
                ClsEntry().GenerateErr(m_work->error().num, m_work->error().desc);
                return;
            }
            for (const sales::BillingParty& p : read->parties) {
                // The cells follow enum Col, with a blank one for the tick. The party's ID is
                // stored as text and turned back into a number by cmdOk_Click.
                const int r = grdParty->addRow({QString(), p.name, p.gstNo, QString::number(p.id)});
                grdParty->gridModel()->setCheckState(r, ColSelect, Qt::Unchecked);
            }
            grdParty->setColHidden(ColGst, true);
            grdParty->widenToContents(ColName, ColName);
        });
}

bool frmBillGeneration::mayGenerate() { return runwindow::mayAddSalesBills(QStringLiteral("Bill Generation")); }

void frmBillGeneration::cmdOk_Click()
{
    if (!mayGenerate())
        return;
    // Royalty tons is the preset choice and goes ahead without a question. Total tons has to be
    // confirmed, and any answer but Yes ends here with nothing changed.
    if (Option2->isChecked()
        && Ui::MsgBox(QStringLiteral("Are You Sure Generate Total Tons Billing ?"), Ui::Icon::Question,
                      Ui::Buttons::YesNo, QStringLiteral("Billing Method"))
               != Ui::Answer::Yes)
        return;
    // Stops at the first box that fails, so at most one date is complained about per click and the
    // dates parsed below are valid.
    for (QLineEdit* box : {txtFDate, txtTDate, txtBillDate})
        if (!IsValidDate(box, true))
            return;

    // Everything the run needs is copied into the request now. Changes made to the boxes or ticks
    // while the bills are being made do not reach it.
    sales::GenerationRequest rq;
    rq.yearCode = ls().YearCode;
    rq.prefix = ls().CompanyPrefix;
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.billDate = ParseDate(txtBillDate->text());
    rq.taxTypeName = cmbType->currentText();
    rq.totalTons = Option2->isChecked();
    rq.firstNumber = txtInvno->text().trimmed();
    // True when the number in the box is still the one showNextNumber put there, which lets the
    // run tell a proposal from a number the user typed.
    rq.numberProposed = !m_numberTyped;
    // Kept in the request so that the rate shown after the run is the one the bills were made
    // with, even if the login state has changed since.
    rq.royaltyPerTon = Decimal::fromDouble(ls().CompanyUperT);
    // Starts below the heading rows and collects the IDs of the ticked parties from top to bottom.
    for (int r = grdParty->fixedRows(); r < grdParty->rows(); ++r)
        if (grdParty->gridModel()->checkState(r, ColSelect) == Qt::Checked)
            rq.parties.push_back(int(ValInt(grdParty->textMatrix(r, ColId))));

    auto result = std::make_shared<sales::GenerationResult>();
    m_work->start(
        [result, rq](work::Progress& p) {
            // The captured request is const inside this lambda, so a copy is made to receive the
            // progress callback. That callback refers to p and is meant for use during this call.
            sales::GenerationRequest run = rq;
            // The step's total is the number of parties, raised to 1 when there are none, so the
            // bar does not get a total of zero. Three parties give a total of 3.
            p.step(QStringLiteral("Making the bills"), std::max(1, int(run.parties.size())));
            run.progress = [&p](int done) { p.done(done); };
            *result = sales::GenerateBills(CnYear(), run);
        },
        [this, result, rq](work::LongWork::Outcome outcome) {
            // Deals with a cancelled run and with one that had no connection. Past this point the
            // work has run and the result can be relied on to be filled.
            if (runwindow::tellCancelled(outcome, *m_work))
                return;
            // A failed run has one of two causes: a database error, told with the number and text
            // from the work's connection, or a refusal, which brings its own text and title. In
            // both cases the list and its ticks are left in place so the user can try again.
            if (!result->ok) {
                if (result->dbError)
                    ClsEntry().GenerateErr(m_work->error().num, m_work->error().desc);
                else
                    Ui::MsgBox(result->refusal, Ui::Icon::Critical, Ui::Buttons::Ok, result->refusalTitle);
                return;
            }
            // The labels have room for one bill, so the last one made is shown: after a run of
            // four bills they hold the fourth. If the run made none, the earlier figures stay.
            if (!result->bills.empty()) {
                const sales::GeneratedBill& b = result->bills.back();
                const billtax::SaleTotals& t = b.totals;
                lblTrips->setText(QString::number(t.trips));
                lblTons->setText(FormatQty(t.totalTon));
                lblBasic->setText(FormatAmount(t.totalAmt));
                lblRoyaltyRate->setText(FormatAmount(rq.royaltyPerTon));
                lblRoyalty->setText(FormatAmount(t.royaltyAmt));
                lblTaxable->setText(FormatAmount(t.taxableAmt));
                lblSgstP->setText(FormatAmount(b.tax.sgstP));
                lblCgstP->setText(FormatAmount(b.tax.cgstP));
                lblIgstP->setText(FormatAmount(b.tax.igstP));
                lblSgst->setText(FormatAmount(t.sgstAmt));
                lblCgst->setText(FormatAmount(t.cgstAmt));
                lblIgst->setText(FormatAmount(t.igstAmt));
                lblRound->setText(FormatAmount(t.roundOff));
                lblNet->setText(FormatAmount(t.billAmt));
            }
            // Each bill with a rate problem gets a box of its own naming its number. These bills
            // are part of the successful result and still count in the final report.
            for (const sales::GeneratedBill& b : result->bills)
                if (b.rateProblem)
                    Ui::MsgBox(
                        QStringLiteral("Their Is Rate Problem In Bill No '%1'\n Please Check Your Bill From Bill Entry")
                            .arg(b.invoiceNo),
                        Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Rate Not Define"));
            // Asked for before the closing message, so the read can begin without waiting for the
            // user to answer it. It also clears m_numberTyped, and the next run starts from a
            // proposed number again.
            showNextNumber();
            Ui::MsgBox(sales::GenerationReport(rq, *result), Ui::Icon::Information, Ui::Buttons::Ok,
                       QStringLiteral("Done"));
            // Reads the list anew for the same period, so that it reflects the challans still
            // unbilled after this run; the old rows and their ticks are dropped.
            cmdDetail_Click();
        });
}
