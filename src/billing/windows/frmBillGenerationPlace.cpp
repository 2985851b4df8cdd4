/*
 * Bills the deliveries of a period by party and place, one request entry for each ticked row.
 * Confirming the period calls listRows, which reads the rows into the grid; cmdOk_Click gathers
 * the boxes, the extra figures and the ticked rows into a request and starts the run. The grid is
 * the only store of the rows between those two steps, so its column order has to agree with the
 * Col enum. The last bill made comes back through a shared WorkingBill and is shown by the figures
 * panel.
 */
#include "frmBillGenerationPlace.h"

#include "billing/run/PlaceBillRun.h"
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

frmBillGenerationPlace::frmBillGenerationPlace(QWidget* parent)
    : RunWindow(parent, QStringLiteral("frmBillGenerationPlace"), QStringLiteral("Bill Generation (Material)"))
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(materialParameters(&txtFDate, &txtTDate, &txtBillDate, &txtInvno, &cmbType, &cmbPcodec, &txtLabour,
                                      QStringLiteral("Carting Charges/Ton")));
    auto* method = new QGroupBox(QStringLiteral("Bill Method (Tons)"), this);
    method->setObjectName(QStringLiteral("Frame3"));
    auto* ml = new QVBoxLayout(method);
    Option1 = new QRadioButton(QStringLiteral("Royalti Tons Billing"), method);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Total Tons Billing"), method);
    Option2->setObjectName(QStringLiteral("Option2"));
    // The two buttons share a parent and so exclude each other. One of them is set from the start,
    // which lets cmdOk_Click read Option1 alone to know the method.
    Option2->setChecked(true);
    ml->addWidget(Option1);
    ml->addWidget(Option2);
    top->addWidget(method);
    top->addWidget(figures.build(this, 2));
    outer->addLayout(top);

    // A hidden column still carries data: ColType holds the invoice type that cmdOk_Click reads
    // back. ColTotQty and ColSpare are filled with empty text only to keep the positions in step
    // with the enum.
    grdParty = addList(outer, {"grdParty",
                               ColSelect,
                               {{QStringLiteral("Select")},
                                {QStringLiteral("Tot.Qty(Y/n)"), 0, ListColumn::Hidden},
                                {QStringLiteral("Inv. Type"), 0, ListColumn::Hidden},
                                {QStringLiteral("Party Name"), 3600, ListColumn::Shown},
                                {QStringLiteral("GST No"), 2000},
                                {QStringLiteral("Place"), 2000, ListColumn::Shown},
                                {QString(), 60, ListColumn::Shown},
                                {QString(), 0, ListColumn::Shown}}});
    outer->addWidget(figures.grids(this));

    runwindow::addRunButtons(this, outer, QStringLiteral("&Generate"), "cmdOk", QStringLiteral("&Cancel"), "cmdCancel", &pb,
                             &cmdOk, &cmdCancel, [this] { cmdOk_Click(); });
    runwindow::connectPeriod(this, txtFDate, txtTDate, txtBillDate, [this] { listRows(); });
    usePeriod(txtFDate, txtTDate, txtBillDate);
    useNumber(txtInvno, QStringLiteral("Sale"));
}

void frmBillGenerationPlace::firstShown()
{
    fillChoosingFirst(cmbType, QStringLiteral("SELECT Tname, Type FROM GstType ORDER BY Type"), QStringLiteral("Type"));
    fillChoosingFirst(cmbPcodec, QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 11"),
                      QStringLiteral("pcode"));
    // The series here depends on the year label and not on any choice in the window, so one
    // proposal at the first showing is enough to fill the box.
    showNextNumber();
}

void frmBillGenerationPlace::showNextNumber()
{
    proposeNumber(txtInvno, [year = ls().YearLabel](Connection& cn, bool* ok) {
        return billrun::NextPlaceBillNumber(cn, year, ok);
    });
}

void frmBillGenerationPlace::listRows()
{
    // False only for business type B outside SuperSupervisorMode. Type B with that mode on gives
    // true, and so does any other type whatever the mode.
    const bool withoutPassNo = ls().CompanyBusinessType != QLatin1String("B") || ls().SuperSupervisorMode;
    // The dates are taken from the boxes before the read and captured by value, so the read works
    // on the period as it was confirmed.
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    readList<billrun::PlaceRow>(
        grdParty,
        [from, to, withoutPassNo](Connection& cn, bool* ok) {
            return billrun::PlaceRows(cn, from, to, withoutPassNo, ok);
        },
        [](const billrun::PlaceRow& p) {
            return QStringList{QString(), QString(), p.invType, p.name, p.gstNo, p.place, QString::number(p.pcode),
                               QString()};
        },
        {ColSelect});
}

void frmBillGenerationPlace::cmdOk_Click()
{
    // Total tons is the method set at opening, so it is confirmed before anything else is checked.
    // Any answer but Yes leaves the window as it was; royalty tons is not asked about.
    if (Option2->isChecked()
        && Ui::MsgBox(QStringLiteral("Are You Sure Generate Total Tons Billing ?"), Ui::Icon::Question,
                      Ui::Buttons::YesNo, QStringLiteral("Billing Method"))
               != Ui::Answer::Yes)
        return;
    for (QLineEdit* box : {txtFDate, txtTDate, txtBillDate})
        if (!IsValidDate(box, true))
            return;
    if (IsBlankField(cmbPcodec, QStringLiteral("Credit A/c")))
        return;
    billrun::PlaceBillRequest rq;
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.billDate = ParseDate(txtBillDate->text());
    rq.taxTypeName = cmbType->currentText();
    rq.salesAccount = cmbPcodec->currentData().toInt();
    rq.royaltyTons = Option1->isChecked();
    rq.yearLabel = ls().YearLabel;
    rq.firstNumber = txtInvno->text().trimmed();
    // Tells the run whether the first number is still the window's proposal or one the user typed.
    rq.numberProposed = !numberTyped();
    // The royalty rate comes from the company's settings, not from a box, and the same value is
    // given to showAfter below so that the figures shown use the rate of the run.
    rq.royaltyPerTon = Decimal::fromDouble(ls().CompanyUperT);
    rq.loadingPerTon = Decimal::fromText(txtLabour->text());
    rq.discountP = figures.discountP();
    rq.freight = figures.freight();
    rq.other = figures.other();
    // The texts are read from the grid and not from the rows first listed, so a GST number
    // corrected in the list is the one that reaches the bill.
    for (int r : runwindow::tickedRows(grdParty, ColSelect))
        rq.rows.push_back({int(ValInt(grdParty->textMatrix(r, ColCode))), grdParty->textMatrix(r, ColName),
                           grdParty->textMatrix(r, ColGst), grdParty->textMatrix(r, ColType),
                           grdParty->textMatrix(r, ColPlace)});
    // The run writes its last bill here and showAfter is given the same object. The run's function
    // holds a share of it, so it outlives this method.
    auto last = std::make_shared<billrun::WorkingBill>();
    runAndTell(
        grdParty,
        [rq, last](const std::function<void(int)>& progress) mutable {
            rq.progress = progress;
            return billrun::GeneratePlaceBills(CnYear(), rq, last.get());
        },
        figures.showAfter(last, rq.royaltyPerTon), {}, [this] { close(); });
}
