// The inward window's entry work: Add, Edit, the checks and the save, Cancel
// and Delete, the weights, and the look-ups when a box is left.
#include "frmNewProduction.h"

#include "InwardRules.h"
#include "InwardSave.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "weighbridge/common/LeaveActions.h"
#include "weighbridge/common/PassLists.h"
#include "weighbridge/common/PassWindowParts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString today() { return FormatDate(QDate::currentDate()); }

} // namespace

void frmNewProduction::showWeightButtons()
{
    cmdGwt->show();
    cmdTWt->show();
}

void frmNewProduction::onAdd()
{
    // The focus the mode switch moves is no leave of a box.
    passes::LeaveActions::Hold hold(*m_leaves);
    m_shown.clear();
    readerTick();
    const QString mine = cmbMcode->currentText();
    const QString sspRange = cmbSSPRange->currentText();
    const QString party = cmbPcode->currentText();
    const QString material = cmbIcode->currentText();

    EntryWindow::onAdd();

    txtDate->setText(today());
    passes::showStoredText(cmbSSPRange, sspRange);
    passes::showStoredText(cmbPcode, party);
    passes::showStoredText(cmbIcode, material);
    passes::showStoredText(cmbMcode, mine);
    cmbTruckNo->setCurrentIndex(-1);
    cmbTruckNo->clearEditText();
    weighings().stamp(true);
    showWeightButtons();
    txtPassNo->clear();
    txtInvNo->setEnabled(false);
    txtDate->setEnabled(true);
}

void frmNewProduction::onEdit()
{
    if (lblID->text().isEmpty())
        return;
    passes::LeaveActions::Hold hold(*m_leaves);
    entry().AddEditClick(*this, Mode, Editing, txtGWT, Caption);
    showWeightButtons();
    // Editing a pass re-dates its gross weighing.
    weighings().stamp(false);
    txtInvNo->setEnabled(ls().SuperSupervisorMode);
    txtDate->setEnabled(true);
}

bool frmNewProduction::mineChosen() const
{
    const int i = cmbMcode->currentIndex();
    if (i >= 0 && cmbMcode->itemText(i) == cmbMcode->currentText())
        return true;
    const std::optional<int> kept = m_shown.key(cmbMcode);
    return kept && *kept > 0;
}

std::optional<int> frmNewProduction::listKey(const QComboBox* box, const QString& table, const QString& nameCol,
                                             const QString& keyCol) const
{
    // A box the user left as the display showed it keeps the stored key.
    if (const std::optional<int> kept = m_shown.key(box))
        return *kept;
    const int i = box->currentIndex();
    const int key = i >= 0 && box->itemText(i) == box->currentText() ? box->itemData(i).toInt() : 0;
    return inward::keyOrLocal(key, CnLocal(), table, nameCol, keyCol, box->currentText());
}

bool frmNewProduction::checkBeforeSave()
{
    if (IsBlankField(cmbIcode, QStringLiteral("Material Name")))
        return false;
    if (IsBlankField(cmbPcode, QStringLiteral("Party Name")))
        return false;
    if (!IsValidDate(txtDate, true))
        return false;
    if (!mineChosen()) {
        Ui::MsgBox(QStringLiteral("Select Valid Mines"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Mines Name"));
        cmbMcode->setFocus();
        return false;
    }
    if (Val(txtGWT->text()) <= 0) {
        Ui::MsgBox(QStringLiteral("Gross Weight is Zero"), Ui::Icon::Critical);
        return false;
    }
    // A new pass's serial is read inside the save's transaction and shown
    // after it; an edit keeps the one shown.
    if ((Mode != Adding && IsBlankField(txtInvNo, QStringLiteral("Serial No."))) || !IsValidDate(txtDate, true))
        return false;
    // An edit keeps its serial: no other pass of the year may carry it. A new
    // pass takes its serial afresh inside the save's transaction, so another
    // station saving the number shown meanwhile refuses nothing.
    const SqlCond other = passes::sameSerialElsewhere(connection(), int(ValInt(lblID->text())), txtInvNo->text());
    if (Mode != Adding && entry().CheckDuplicate(Table, Filter && other, QStringLiteral("No."), txtInvNo, Cn))
        return false;
    return Mode == Adding || !IsBlankField(txtInvNo, QStringLiteral("Serial No."));
}

bool frmNewProduction::Save()
{
    if (!checkBeforeSave())
        return false;

    Connection& local = CnLocal();
    inward::InwardRow row;
    row.srno = txtInvNo->text().trimmed();
    row.date = ParseDate(txtDate->text());
    row.vehicalNo = cmbTruckNo->currentText();
    row.place = cmbPlace->currentText();
    // A key that could not be read stops the save: the pass is never stored
    // with a key of 0 for a name that is there.
    const auto shownOr = [&](const QComboBox* box, const QString& table, const QString& text) {
        if (const std::optional<int> kept = m_shown.key(box))
            return kept;
        return inward::keyOrLocal(0, local, table, QStringLiteral("Name"), QStringLiteral("Id"), text);
    };
    // Read in turn: the first that fails stops, its own error told.
    std::optional<int> truck, place, party, item, mine;
    if (!(truck = shownOr(cmbTruckNo, QStringLiteral("VehicalMasterI"), row.vehicalNo)) ||
        !(place = shownOr(cmbPlace, QStringLiteral("PlaceMaster"), row.place)) ||
        !(party = listKey(cmbPcode, QStringLiteral("PartyMaster"), QStringLiteral("Pname"), QStringLiteral("Pcode"))) ||
        !(item = listKey(cmbIcode, QStringLiteral("ItemMaster"), QStringLiteral("Iname"), QStringLiteral("Icode"))) ||
        !(mine = listKey(cmbMcode, QStringLiteral("MinesMaster"), QStringLiteral("Name"), QStringLiteral("Id")))) {
        entry().GenerateErr(local);
        return false;
    }
    row.vmCid = *truck;
    row.placeMid = *place;
    row.vhlType = cmbVhlType->currentText();
    row.partyMid = *party;
    row.partyName = m_shown.text(cmbPcode).value_or(cmbPcode->currentText());
    row.imid = *item;
    row.itemName = m_shown.text(cmbIcode).value_or(cmbIcode->currentText());
    row.mmid = *mine;
    row.passNo = txtPassNo->text();
    static_cast<passes::PassWeights&>(row) = weighings().read();
    row.totalKm = ValDec(txtTotalKM->text());
    row.driver = cmbDriverName->currentText();
    row.licNo = txtLicNo->text();
    row.transName = txtTransName->text();
    row.delDist = cmbDelDist->currentText();
    row.delVillage = cmbDelVillage->currentText();
    row.delTaluka = cmbTaluka->currentText();
    row.sspRange = cmbSSPRange->currentText();
    row.sspNo = txtSSPNo->text();
    row.yearId = ls().YearCode;

    return passes::saveShownRow(
        *this, txtInvNo, [&](Connection& cn) { return inward::insertInward(cn, row); },
        [&](Connection& cn, int id) { return inward::updateInward(cn, id, row); });
}

void frmNewProduction::onSave()
{
    if (!Save())
        return;
    if (passes::closeDrillDown(*this))
        return;
    browseAfterSave();
}

void frmNewProduction::onCancel()
{
    if (passes::closeDrillDown(*this))
        return;
    browseAfterCancel();
}

void frmNewProduction::onDelete()
{
    // Nothing is checked beyond the Delete right: an inward pass is never billed.
    if (lblID->text().isEmpty())
        return;
    if (deleteShown())
        onMove(QStringLiteral("L"));
}

void frmNewProduction::recomputeWeights()
{
    if (Mode == Browse)
        return;
    weighings().recompute();
}

void frmNewProduction::truckLeft()
{
    if (Mode != Adding || cmbTruckNo->currentText().trimmed().isEmpty())
        return;
    // A history that could not be read is told; the boxes stay as typed.
    bool ok = false;
    const std::optional<inward::TruckHistory> h =
        inward::lastPassOfTruck(connection(), cmbTruckNo->currentText(), &ok);
    if (!ok)
        entry().GenerateErr(connection());
    if (!h)
        return;
    passes::showTruckHistory(*h, {cmbPcode, cmbIcode, cmbDriverName, txtLicNo, txtTWT, cmbVhlType});
    txtTransName->setText(h->transName);
    passes::showStoredText(cmbPlace, h->place);
}

void frmNewProduction::partyLeft()
{
    if (Mode != Adding || cmbPcode->currentIndex() < 0)
        return;
    const std::optional<int> key =
        listKey(cmbPcode, QStringLiteral("PartyMaster"), QStringLiteral("Pname"), QStringLiteral("Pcode"));
    if (!key) {
        entry().GenerateErr(CnLocal());
        return;
    }
    bool ok = false;
    const std::optional<Decimal> km = inward::lastKmOfParty(connection(), *key, &ok);
    if (!ok)
        entry().GenerateErr(connection());
    else if (km)
        txtTotalKM->setText(km->toString());
}

void frmNewProduction::mineLeft()
{
    if (Mode != Adding || cmbMcode->currentIndex() < 0)
        return;
    const std::optional<int> key =
        listKey(cmbMcode, QStringLiteral("MinesMaster"), QStringLiteral("Name"), QStringLiteral("Id"));
    if (!key) {
        entry().GenerateErr(CnLocal());
        return;
    }
    // A number that could not be read is told; the box keeps what it had.
    bool ok = false;
    const QString next = inward::InwardNumbering(connection()).nextPassNo(*key, &ok);
    if (ok)
        txtPassNo->setText(next);
    else
        entry().GenerateErr(connection());
}

void frmNewProduction::sspRangeLeft()
{
    if (Mode != Adding)
        return;
    bool ok = false;
    const QString next = inward::InwardNumbering(connection()).nextSspNo(cmbSSPRange->currentText(), &ok);
    if (ok)
        txtSSPNo->setText(next);
    else
        entry().GenerateErr(connection());
}

void frmNewProduction::dateLeft()
{
    if (Mode == Browse)
        return;
    IsValidDate(txtDate, true); // a refused date keeps the focus
}

void frmNewProduction::openTruckLookup()
{
    if (m_lookupOpen)
        return;
    m_lookupOpen = true;
    const QString before = cmbTruckNo->currentText();
    QString chosen;
    {
        passes::LeaveActions::Hold hold(*m_leaves); // the lookup takes the focus: no leave
        chosen = passes::pickTruck(this, QStringLiteral("VehicalMasterI"), before);
    }
    m_lookupOpen = false;

    if (chosen.isEmpty()) {
        cmbTruckNo->setEditText(before);
        return;
    }
    passes::showStoredText(cmbTruckNo, chosen);
    // Moving on runs the truck's look-up; without the focus (the window is
    // not active) it is run here.
    const bool hadFocus = cmbTruckNo->hasFocus();
    focusNextChild();
    if (!hadFocus)
        truckLeft();
}
