/*
 * Lets the user bill carting trips for a period, one bill per ticked party. Leaving the period
 * boxes fills the party list, and each row keeps its account code in a hidden column so that OK
 * can turn ticked rows back into parties. The invoice type chosen steers both the number series
 * and the parties listed. Reads and the run work on another thread, so each of them is given
 * copies of the box values taken beforehand. The base class supplies the period, the number box,
 * the progress and the messages; it is handed the boxes in the constructor, before firstShown asks
 * for the first reads.
 */
#include "frmBillGenCarting.h"

#include "RunWindow.h"
#include "billing/run/CartingRun.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>


frmBillGenCarting::frmBillGenCarting(QWidget* parent)
    : RunWindow(parent, QStringLiteral("frmBillGenCarting"), QStringLiteral("Carting Bill Generation "))
{
    auto* outer = new QVBoxLayout(this);
    // A click proposes the next number afresh because the series depends on the type: optTax
    // counts in 'T', the other two in 'R'.
    outer->addWidget(invoiceTypes(true, &optTax, &optRetail, &optBoth, [this] { showNextNumber(); }));
    // Checked in code, which raises no click, so no number is asked for yet; firstShown does that,
    // and finds the 'R' series chosen.
    optRetail->setChecked(true);
    txtFDate = masters::textBox(this, "txtFDate", 10);
    txtTDate = masters::textBox(this, "txtTDate", 10);
    txtBillDate = masters::textBox(this, "txtBillDate", 10);
    txtInvNo = masters::textBox(this, "txtInvNo", 30, true);
    cmbPcodec = masters::comboBox(this, "cmbPcodec");
    cmbPcodec->setToolTip(QStringLiteral("F2 for Help"));
    outer->addWidget(parameterFrame({{QStringLiteral("From Date"), txtFDate},
                                     {QStringLiteral("To Date"), txtTDate},
                                     {QStringLiteral("Bill Date"), txtBillDate},
                                     {QStringLiteral("Next Bill No."), txtInvNo},
                                     {QStringLiteral("Sales A/c "), cmbPcodec}}));

    // The columns must stay in the order of enum Col, which the cells built in listParties follow
    // too. The last two have no heading because they are hidden: they hold the city and the
    // account code.
    grdParty = addList(outer, {"grdParty",
                               ColSelect,
                               {{QStringLiteral("Select"), 735},
                                {QStringLiteral("Invoice Type"), 0, ListColumn::Hidden},
                                {QStringLiteral("Party Name"), 4200, ListColumn::Shown},
                                {QStringLiteral("Place"), 2205},
                                {QString(), 0, ListColumn::Hidden},
                                {QString(), 0, ListColumn::Hidden}}});

    runwindow::addRunButtons(this, outer, QStringLiteral("&O.K."), "cmdOk", QStringLiteral("&Cancel"), "cmdCancel", &pb,
                             &cmdOk, &cmdCancel, [this] { cmdOk_Click(); });
    runwindow::connectPeriod(this, txtFDate, txtTDate, txtBillDate, [this] { listParties(); });
    usePeriod(txtFDate, txtTDate, txtBillDate);
    useNumber(txtInvNo, QStringLiteral("CSAL"), false); // the run keeps no bill book
}

void frmBillGenCarting::firstShown()
{
    // Ordering by name and then by pcode settles ties between equal names, so the entry chosen
    // first does not vary. The pcode kept with each entry is what cmdOk_Click takes as the sales
    // account.
    fillChoosingFirst(cmbPcodec,
                      QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 11 ORDER BY %1, pcode")
                          .arg(CnYear().dialect().textOrder(QStringLiteral("pname"))),
                      QStringLiteral("pcode"));
    helpOnF1(cmbPcodec, QStringLiteral("Sales A/c Help"), QStringLiteral("SELECT pname, pcode FROM pmast"));
    showNextNumber();
}

// "Both" bills into the retail series.
QChar frmBillGenCarting::series() const { return optTax->isChecked() ? QLatin1Char('T') : QLatin1Char('R'); }

void frmBillGenCarting::showNextNumber()
{
    // The series is worked out now, on the window's thread, and captured by value; the read must
    // not look at the radio buttons.
    proposeNumber(txtInvNo, [series = series()](Connection& cn, bool* ok) {
        return billrun::NextCartingNumber(cn, series, ok);
    });
}

void frmBillGenCarting::listParties()
{
    const QString type = optTax->isChecked() ? QStringLiteral("TX") : optRetail->isChecked() ? QStringLiteral("RT") : QString();
    // Dates and type are copied before the read starts, since the lambda below runs on the work's
    // thread and may not touch the boxes.
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    readList<billrun::CartingParty>(
        grdParty,
        [from, to, type](Connection& cn, bool* ok) { return billrun::CartingParties(cn, from, to, type, ok); },
        [](const billrun::CartingParty& p) {
            // One cell per enum Col value, in that order. The first is blank because it carries
            // the tick; the account code goes last as text and is turned back into a number by
            // cmdOk_Click.
            return QStringList{QString(), p.invType, p.name, p.tinNo, p.city, QString::number(p.pcode)};
        },
        {ColSelect});
}

void frmBillGenCarting::cmdOk_Click()
{
    for (QLineEdit* box : {txtFDate, txtTDate, txtBillDate})
        if (!IsValidDate(box, true))
            return;
    if (IsBlankField(cmbPcodec, QStringLiteral("Credit A/c")))
        return;
    billrun::CartingRequest rq;
    rq.series = series();
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.billDate = ParseDate(txtBillDate->text());
    rq.salesAccount = cmbPcodec->currentData().toInt();
    rq.firstNumber = txtInvNo->text().trimmed();
    // A number counts as proposed when the user left it alone, or typed and then cleared it.
    // Typing 57 gives false; deleting it again gives true, although numberTyped() still holds.
    rq.numberProposed = !numberTyped() || rq.firstNumber.isEmpty();
    for (int r : runwindow::tickedRows(grdParty, ColSelect))
        rq.parties.push_back({int(ValInt(grdParty->textMatrix(r, ColCode))), grdParty->textMatrix(r, ColName),
                              grdParty->textMatrix(r, ColTin).trimmed()});
    // The request is captured by value, and the lambda is mutable because it stores the progress
    // callback in its own copy. The window closes only once the run was applied; after a refusal
    // or a cancel it stays open with its ticks.
    runAndTell(
        grdParty,
        [rq](const std::function<void(int)>& progress) mutable {
            rq.progress = progress;
            return billrun::GenerateCartingBills(CnYear(), rq);
        },
        {}, {}, [this] { close(); });
}
