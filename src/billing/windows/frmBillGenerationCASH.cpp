/*
 * Lets the user bill the cash customers of a period in one run. The constructor builds the boxes
 * and the list and connects them to the shared RunWindow helpers, and firstShown fills the two
 * choice boxes from the database. Confirming the period calls listCustomers, which fills the grid;
 * cmdOk_Click then checks the boxes, copies them and the ticked rows into one request and hands
 * that to the run. The invoice type decides the number series, so each change of it proposes a
 * number anew.
 */
#include "frmBillGenerationCASH.h"

#include "RunWindow.h"
#include "billing/run/CashCustomerRun.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

frmBillGenerationCASH::frmBillGenerationCASH(QWidget* parent)
    : RunWindow(parent, QStringLiteral("frmBillGenerationCASH"), QStringLiteral("Cash Bill Generation (Material)"))
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(materialParameters(&txtFDate, &txtTDate, &txtBillDate, &txtInvno, &cmbType, &cmbPcodec, &txtLabour,
                                      QStringLiteral("Loading Charges/Ton")));
    // The number box depends on the chosen type, since series() differs between Tax and the other
    // two, so a change has to propose again.
    top->addWidget(invoiceTypes(false, &optTax, &optRetail, &optBoth, [this] { showNextNumber(); }));
    outer->addLayout(top);

    // The columns must stand in the order of the Col enum, because listCustomers fills rows by
    // position and cmdOk_Click reads them back by those names. The two without a heading are
    // ColCode and ColOctroi.
    grdParty = addList(outer, {"grdParty",
                               ColSelect,
                               {{QStringLiteral("Select")},
                                {QStringLiteral("Tot.Qty(Y/n)")},
                                {QStringLiteral("Inv. Type")},
                                {QStringLiteral("Party Name"), 3600, ListColumn::Shown},
                                {QStringLiteral("Tin No.")},
                                {QStringLiteral("Tin Date")},
                                {QString(), 60},
                                {QString(), 1200}}});

    runwindow::addRunButtons(this, outer, QStringLiteral("&O.K."), "cmdOk", QStringLiteral("&Cancel"), "cmdCancel", &pb,
                             &cmdOk, &cmdCancel, [this] { cmdOk_Click(); });
    runwindow::connectPeriod(this, txtFDate, txtTDate, txtBillDate, [this] { listCustomers(); });
    usePeriod(txtFDate, txtTDate, txtBillDate);
    useNumber(txtInvno, QStringLiteral("Sale"));
}

void frmBillGenerationCASH::firstShown()
{
    // The column has the same name as a common SQL word, so the dialect quotes it for whichever
    // database is connected.
    const QString types =
        QStringLiteral("SELECT tname, %1 FROM %1 ORDER BY %1").arg(CnYear().dialect().ident(QStringLiteral("type")));
    fillChoosingFirst(cmbType, types, QStringLiteral("type"));
    helpOnF1(cmbType, QStringLiteral("Tax Type Help"), types);
    // F1 offers every account of pmast, while the box itself is filled only with those of actype
    // 11.
    helpOnF1(cmbPcodec, QStringLiteral("Sales A/c Help"), QStringLiteral("SELECT pname, pcode FROM pmast"));
    fillChoosingFirst(cmbPcodec, QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 11"),
                      QStringLiteral("pcode"));
}

// "Both" stores its bills as retail ones and numbers them in that series.
QChar frmBillGenerationCASH::series() const { return optTax->isChecked() ? QLatin1Char('T') : QLatin1Char('R'); }

void frmBillGenerationCASH::showNextNumber()
{
    // The series is captured by value, so the number is looked up for the type chosen at the time
    // of this call.
    proposeNumber(txtInvno, [series = series()](Connection& cn, bool* ok) {
        return billrun::NextCashCustomerNumber(cn, series, ok);
    });
}

void frmBillGenerationCASH::listCustomers()
{
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    readList<billrun::CashCustomerRow>(
        grdParty, [from, to](Connection& cn, bool* ok) { return billrun::CashCustomersToBill(cn, from, to, ok); },
        [](const billrun::CashCustomerRow& c) {
            // The customer code goes into the row as text; cmdOk_Click turns it back into a number
            // with ValInt, so a row carries its own key however the list is ordered.
            return QStringList{QString(), QString(), QStringLiteral("RT"),    c.name,
                               QString(), QString(), QString::number(c.code), QString()};
        },
        {ColSelect, ColTotQty});
}

void frmBillGenerationCASH::cmdOk_Click()
{
    // Without this check a window with no type chosen would bill as retail, because series() gives
    // R for anything but Tax.
    if (!optTax->isChecked() && !optRetail->isChecked() && !optBoth->isChecked()) {
        Ui::MsgBox(QStringLiteral("Choose the Invoice Type first."), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Invoice Type"));
        return;
    }
    for (QLineEdit* box : {txtFDate, txtTDate, txtBillDate})
        if (!IsValidDate(box, true))
            return;
    if (IsBlankField(cmbPcodec, QStringLiteral("Credit A/c")))
        return;
    billrun::CashCustomerRequest rq;
    rq.series = series();
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.billDate = ParseDate(txtBillDate->text());
    rq.finYearFrom = ls().FinYearFrom;
    rq.taxTypeName = cmbType->currentText();
    rq.salesAccount = cmbPcodec->currentData().toInt();
    rq.businessType = ls().CompanyBusinessType;
    rq.loadingPerTon = Decimal::fromText(txtLabour->text());
    rq.firstNumber = txtInvno->text().trimmed();
    rq.numberProposed = !numberTyped();
    // Each ticked row becomes one customer entry. Three ticked rows out of ten give three entries,
    // each with its own total quantity tick and octroi amount.
    for (int r : runwindow::tickedRows(grdParty, ColSelect))
        rq.customers.push_back({int(ValInt(grdParty->textMatrix(r, ColCode))), grdParty->textMatrix(r, ColName),
                                grdParty->gridModel()->checkState(r, ColTotQty) == Qt::Checked,
                                Decimal::fromText(grdParty->textMatrix(r, ColOctroi))});
    // The function keeps its own copy of the request, so edits in the boxes after this point do
    // not reach the run.
    runAndTell(
        grdParty,
        [rq](const std::function<void(int)>& progress) mutable {
            rq.progress = progress;
            return billrun::GenerateCashCustomerBills(CnYear(), rq);
        },
        {}, {}, [this] { close(); });
}
