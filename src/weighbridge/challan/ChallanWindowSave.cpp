// The challan window's Add, Edit, Save, Cancel and Delete.
#include "frmChallanEntryTerminal.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "ChallanSave.h"
#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/SqlCond.h"
#include "core/routines/Validation.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"
#include "weighbridge/common/LeaveActions.h"
#include "weighbridge/common/PassWindowParts.h"
#include "weighbridge/serial/WeightPoller.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
void stop(const QString& text, const QString& title, QWidget* focus = nullptr)
{
    Ui::MsgBox(text, Ui::Icon::Critical, Ui::Buttons::Ok, title);
    if (focus)
        focus->setFocus();
}
} // namespace

void frmChallanEntryTerminal::showSideButtons()
{
    // The mode switch hides every button but Save and Cancel; these stay.
    for (QWidget* b : {static_cast<QWidget*>(cmdGwt), static_cast<QWidget*>(cmdTWt),
                       static_cast<QWidget*>(XPButton2), static_cast<QWidget*>(XPButton5),
                       static_cast<QWidget*>(XPButton6), static_cast<QWidget*>(XPButton7),
                       static_cast<QWidget*>(cmdInward), static_cast<QWidget*>(cmdRoyalti)})
        b->show();
}

void frmChallanEntryTerminal::onAdd()
{
    // The focus the mode switch moves is no leave of a box.
    passes::LeaveActions::Hold hold(*m_leaves);
    m_poller->tick();
    m_keptSspRange = cmbSSPRange->currentText();
    m_keptPlant = cmbPlant->currentText();
    cmbDelAddress->clear();
    m_shown.clear();
    EntryWindow::onAdd();
}

void frmChallanEntryTerminal::afterAdd()
{
    passes::showStoredText(cmbSSPRange, m_keptSspRange);
    passes::showStoredText(cmbPlant, m_keptPlant);
    passes::showStoredText(cmbChlnType, QStringLiteral("Online"));
    txtDate->setText(FormatDate(QDate::currentDate()));
    weighings().stamp(true);
    showSideButtons();
    txtPassNo->clear();
    // The kept plant's next D.C. No is proposed at once, as leaving the plant box does.
    plantLeft();
    cmbTruckNo->setEditText(QString());
    lblInvoiceNo->setText(QStringLiteral("-"));
}

bool frmChallanEntryTerminal::refuseBilledNow(bool forDelete)
{
    if (!refusesBilled())
        return false;
    // The bill number as stored now: another station may have billed the
    // challan since it was shown.
    const std::optional<QString> stored = challan::storedInvoiceNo(data(), int(ValInt(lblID->text())));
    if (stored)
        lblInvoiceNo->setText(*stored);
    if (!challan::isBilled(lblInvoiceNo->text()))
        return false;
    sayBilled(forDelete, lblInvoiceNo->text());
    return true;
}

void frmChallanEntryTerminal::sayBilled(bool forDelete, const QString& bill)
{
    lblInvoiceNo->setText(bill);
    if (forDelete)
        Ui::MsgBox(challan::billedDeleteMessage(bill), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Challan Delete"));
    else
        Ui::MsgBox(challan::billedEditMessage());
}

void frmChallanEntryTerminal::onEdit()
{
    if (lblID->text().isEmpty() || refuseBilledNow(false))
        return;
    passes::LeaveActions::Hold hold(*m_leaves);
    entry().AddEditClick(*this, Mode, Editing, txtGWT, Caption);
    showSideButtons();
    weighings().stamp(false);
}

void frmChallanEntryTerminal::captureGross()
{
    if (Mode == Browse)
        return;
    if (const std::optional<qint64> kg = passes::takeIndicatorWeight(m_poller))
        txtGWT->setText(Format(*kg, u"######0"));
}

void frmChallanEntryTerminal::captureTare()
{
    if (Mode == Browse)
        return;
    const std::optional<qint64> kg = passes::takeIndicatorWeight(m_poller);
    if (!kg)
        return;
    txtTWT->setText(Format(*kg, u"######0"));
    onSave();
}

bool frmChallanEntryTerminal::Save()
{
    const Decimal netTons = ValDec(txtPassTon->text());
    if (challan::tonsNeedCheck(netTons))
        Ui::MsgBox(challan::tonsCheckMessage(netTons));
    if (ValDec(txtTWT->text()) <= Decimal(0)) {
        Ui::MsgBox(QStringLiteral("Enter Tare Weight"), Ui::Icon::Critical);
        cmdTWt->setFocus();
        return false;
    }
    // Both weights taken: the loaded truck cannot weigh less than the empty
    // one (a tare alone is the first weighing of two).
    if (challan::grossBelowTare(ValDec(txtGWT->text()), ValDec(txtTWT->text()))) {
        stop(challan::grossBelowTareMessage(), QStringLiteral("Gross Weight"), txtGWT);
        return false;
    }
    if (cmbTruckNo->currentText().trimmed().isEmpty()) {
        stop(QStringLiteral("Select Valid Truck No"), QStringLiteral("Truck No"), cmbTruckNo);
        return false;
    }
    if (cmbIcode->currentText().isEmpty()) {
        stop(QStringLiteral("Select Valid Item"), QStringLiteral("Item Name"), cmbIcode);
        return false;
    }
    if (cmbPcode->currentText().isEmpty()) {
        stop(QStringLiteral("Select Valid Party"), QStringLiteral("Party Name"), cmbPcode);
        return false;
    }
    if (!validChoice(cmbPlant)) {
        stop(QStringLiteral("Select Valid Plant"), QStringLiteral("Plant Name"), cmbPlant);
        return false;
    }
    if (!validChoice(cmbPcode)) {
        stop(QStringLiteral("Select Valid Party"), QStringLiteral("Party Name"), cmbPcode);
        return false;
    }
    if (!validChoice(cmbIcode)) {
        stop(QStringLiteral("Select Valid Item"), QStringLiteral("Item Name"), cmbIcode);
        return false;
    }
    // A new challan's serial is read inside the save's transaction and shown
    // after it; an edit keeps the one shown.
    if (Mode != Adding && IsBlankField(txtInvNo, QStringLiteral("Serial No.")))
        return false;
    if (!IsValidDate(txtDate, checksFinancialYear()))
        return false;
    // An edit keeps its serial: no other challan of the year may carry it. A
    // new challan takes its serial afresh inside the save's transaction, so
    // another station saving the number shown meanwhile refuses nothing.
    const SqlCond others = passes::sameSerialElsewhere(data(), int(ValInt(lblID->text())), txtInvNo->text());
    if (Mode != Adding && entry().CheckDuplicate(Table, Filter && others, QStringLiteral("No."), txtInvNo, Cn))
        return false;

    challan::ChallanRow row;
    row.srno = txtInvNo->text();
    row.date = ParseDate(txtDate->text());
    row.vehicalNo = cmbTruckNo->currentText();
    // A box the user left as the display showed it keeps the stored key and
    // name; a changed one is looked up.
    // A key that could not be read stops the save: the challan is never
    // stored with a key of 0 for a name that is there.
    Connection& local = CnLocal();
    const auto shownOr = [&](const QComboBox* box, const QString& table, const QString& text) {
        if (const std::optional<int> kept = m_shown.key(box))
            return kept;
        return passes::localKeyOf(local, table, QStringLiteral("Name"), QStringLiteral("Id"), text);
    };
    // Read in turn: the first that fails stops, its own error told.
    std::optional<int> truck, place, party, plant, item;
    if (!(truck = shownOr(cmbTruckNo, QStringLiteral("VehicalMasterC"), row.vehicalNo.trimmed())) ||
        !(place = shownOr(cmbPlace, QStringLiteral("PlaceMaster"), cmbPlace->currentText())) ||
        !(party = partyKeyOf(cmbPcode)) || !(plant = partyKeyOf(cmbPlant)) || !(item = itemKeyOf(cmbIcode))) {
        entry().GenerateErr(local);
        return false;
    }
    row.vmCid = *truck;
    row.placeMid = *place;
    row.partyMid = *party;
    row.partyName = m_shown.text(cmbPcode).value_or(cmbPcode->currentText());
    row.plantMid = *plant;
    row.imid = *item;
    row.itemName = m_shown.text(cmbIcode).value_or(cmbIcode->currentText());
    row.passNo = txtPassNo->text();
    row.challanType = cmbChlnType->currentText();
    static_cast<passes::PassWeights&>(row) = weighings().read();
    // A new challan is unbilled; an edit never writes the bill number.
    row.invoiceNo = QStringLiteral("-");
    row.rate = ValDec(txtRate->text());
    row.diffRate = ValDec(txtWRate->text());
    // The amounts of the rates and tons saved, whatever the boxes showed.
    const challan::Amounts amounts = challan::amountsOf(row.rate, row.diffRate, row.passTon, row.netTon);
    row.amount = amounts.amount.round(2);
    row.diffAmount = amounts.diffAmount.round(2);
    row.driver = cmbDriverName->currentText();
    row.licNo = txtLicNo->text();
    row.transName = cmbTransName->currentText();
    row.vhlType = cmbVhlType->currentText();
    row.delAddress = cmbDelAddress->currentText();
    row.delDist = cmbDelDist->currentText();
    row.delVillage = cmbDelVillage->currentText();
    row.delTaluka = cmbTaluka->currentText();
    row.sspRange = cmbSSPRange->currentText();
    row.sspNo = txtSSPNo->text();
    row.place = cmbPlace->currentText();
    row.totalKm = ValDec(txtTotalKM->text());
    row.yearId = ls().YearCode;

    rs.close();
    const RowValues alsoNew = newRowColumns();
    const bool saved = passes::saveShownRow(
        *this, txtInvNo, [&](Connection& cn) { return challan::insertChallan(cn, row, alsoNew); },
        [&](Connection& cn, int id) {
            const challan::Billing billing = refusesBilled() ? challan::Billing::Guarded : challan::Billing::None;
            return challan::updateChallan(cn, id, row, billing);
        });
    if (!saved && Mode == Editing && refusesBilled())
        if (const std::optional<QString> stored = challan::storedInvoiceNo(data(), int(ValInt(lblID->text()))))
            lblInvoiceNo->setText(*stored);
    return saved;
}

void frmChallanEntryTerminal::onSave()
{
    if (!Save())
        return;
    if (passes::closeDrillDown(*this))
        return;
    browseAfterSave();
    if (cmdAdd->isVisible() && cmdAdd->isEnabled())
        cmdAdd->setFocus();
}

void frmChallanEntryTerminal::onCancel()
{
    if (passes::closeDrillDown(*this))
        return;
    EntryWindow::onCancel();
}

void frmChallanEntryTerminal::onDelete()
{
    if (lblID->text().isEmpty() || refuseBilledNow(true))
        return;
    // Read again inside the delete's transaction: a bill made after the
    // question was asked keeps its challan.
    const int id = int(ValInt(lblID->text()));
    QString billedAs;
    auto stillUnbilled = [&](Connection& cn) {
        if (!refusesBilled())
            return true;
        bool ok = false;
        const std::optional<QString> stored = challan::storedInvoiceNo(cn, id, &ok);
        if (ok && stored && challan::isBilled(*stored))
            billedAs = *stored;
        return ok && billedAs.isEmpty();
    };
    if (deleteShown({}, stillUnbilled))
        onMove(QStringLiteral("L"));
    else if (!billedAs.isEmpty())
        sayBilled(true, billedAs);
}

void frmChallanEntryTerminal::onView()
{
    ViewQuery = challan::challanList(data().dialect(), masterJoin(), ls().YearCode);
    EntryWindow::onView();
}
