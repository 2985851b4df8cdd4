// The challan window's Add, Edit, Save, Cancel and Delete.
#include "frmChallanEntryTerminal.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "ChallanSave.h"
#include "common/PassWindowParts.h"
#include "Connection.h"
#include "LoginState.h"
#include "Ui.h"
#include "base/MasterFields.h"
#include "entry/SqlCond.h"
#include "routines/DataAccess.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "routines/Validation.h"
#include "serial/WeightPoller.h"
#include "xpbutton/XPButton.h"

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
    m_poller->tick();
    m_keptSspRange = cmbSSPRange->currentText();
    m_keptPlant = cmbPlant->currentText();
    cmbDelAddress->clear();
    EntryWindow::onAdd();
}

void frmChallanEntryTerminal::afterAdd()
{
    masters::showInCombo(cmbSSPRange, m_keptSspRange);
    masters::showInCombo(cmbPlant, m_keptPlant);
    masters::showInCombo(cmbChlnType, QStringLiteral("Online"));
    txtDate->setText(FormatDate(QDate::currentDate()));
    weighings().stamp(true);
    showSideButtons();
    txtPassNo->clear();
    cmbTruckNo->setEditText(QString());
    lblInvoiceNo->setText(QStringLiteral("-"));
}

void frmChallanEntryTerminal::onEdit()
{
    if (lblID->text().isEmpty())
        return;
    if (refusesBilled() && challan::isBilled(lblInvoiceNo->text())) {
        Ui::MsgBox(challan::billedEditMessage());
        return;
    }
    entry().AddEditClick(*this, Mode, Editing, txtGWT, Caption);
    showSideButtons();
    weighings().stamp(false);
}

void frmChallanEntryTerminal::captureGross()
{
    if (Mode == Browse)
        return;
    txtGWT->setText(Format(m_poller->capture(), u"######0"));
}

void frmChallanEntryTerminal::captureTare()
{
    if (Mode == Browse)
        return;
    txtTWT->setText(Format(m_poller->capture(), u"######0"));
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
    if (!inList(cmbPlant)) {
        stop(QStringLiteral("Select Valid Plant"), QStringLiteral("Plant Name"), cmbPlant);
        return false;
    }
    if (!inList(cmbPcode)) {
        stop(QStringLiteral("Select Valid Party"), QStringLiteral("Party Name"), cmbPcode);
        return false;
    }
    if (!inList(cmbIcode)) {
        stop(QStringLiteral("Select Valid Item"), QStringLiteral("Item Name"), cmbIcode);
        return false;
    }
    if (Mode == Adding)
        txtInvNo->setText(challan::ChallanNumbering(data()).nextSerial(ls().YearCode));
    if (IsBlankField(txtInvNo, QStringLiteral("Serial No.")))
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
    Connection& local = CnLocal();
    row.vmCid = passes::localKeyOf(local, QStringLiteral("VehicalMasterC"), QStringLiteral("Name"),
                                   QStringLiteral("Id"), row.vehicalNo.trimmed());
    row.placeMid = passes::localKeyOf(local, QStringLiteral("PlaceMaster"), QStringLiteral("Name"), QStringLiteral("Id"),
                                      cmbPlace->currentText());
    row.partyMid = partyKeyOf(cmbPcode);
    row.partyName = cmbPcode->currentText();
    row.plantMid = partyKeyOf(cmbPlant);
    row.imid = itemKeyOf(cmbIcode);
    row.itemName = cmbIcode->currentText();
    row.passNo = txtPassNo->text();
    row.challanType = cmbChlnType->currentText();
    static_cast<passes::PassWeights&>(row) = weighings().read();
    row.invoiceNo = Mode == Adding ? QStringLiteral("-") : lblInvoiceNo->text();
    row.rate = ValDec(txtRate->text());
    row.amount = ValDec(txtAmount->text());
    row.diffRate = ValDec(txtWRate->text());
    row.diffAmount = ValDec(txtWAmount->text());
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
    return passes::saveShownRow(
        *this, txtInvNo, [&](Connection& cn) { return challan::insertChallan(cn, row); },
        [&](Connection& cn, int id) { return challan::updateChallan(cn, id, row); });
}

void frmChallanEntryTerminal::onSave()
{
    if (!Save())
        return;
    if (passes::closeDrillDown(*this))
        return;
    entry().AfterSaveCncl(Filter, Table, KeyField, *this, QStringLiteral("save"), Mode, Caption, rs, KeyIsDate, Cn,
                          Module_Id);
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
    if (lblID->text().isEmpty())
        return;
    if (refusesBilled() && challan::isBilled(lblInvoiceNo->text())) {
        Ui::MsgBox(challan::billedDeleteMessage(lblInvoiceNo->text()), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Challan Delete"));
        return;
    }
    if (entry().DelRecord(*this, Table, KeyField, Filter, Cn))
        onMove(QStringLiteral("L"));
}

void frmChallanEntryTerminal::onView()
{
    ViewQuery = challan::challanList(data().dialect(), masterJoin(), ls().YearCode);
    EntryWindow::onView();
}
