/*
 * Sets up the party window on top of MasterWindow. The constructor describes the table and builds
 * the boxes, and Display() fills them from a row. validate() resolves the typed state through
 * partyState() and keeps the result in m_state, from which columnValues() takes the state's name
 * and code. A save must therefore pass validate() first, or the state of an earlier check would be
 * written. localRow() gives the shorter set of values for the copy in Master.db.
 */
#include "frmPMast.h"

#include "masters/base/MasterFields.h"
#include "masters/party/PartyState.h"

#include "core/LoginState.h"
#include "core/entry/ColumnLimits.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace masters;

frmPMast::frmPMast(QWidget* parent) : MasterWindow(parent)
{
    setObjectName(QStringLiteral("frmPMast"));
    setWindowTitle(QStringLiteral("Account Master"));
    Table = QStringLiteral("PartyMaster");
    KeyField = QStringLiteral("Id");
    Caption = QStringLiteral("Party Master");
    // The Id after the name gives parties of the same name a fixed order.
    ViewQuery =
        SqlCond(QStringLiteral("SELECT Id, Name, Add1, Add2, Add3, PhoneNo, Gsttinno FROM PartyMaster ORDER BY ")
                + connection().dialect().textOrder(QStringLiteral("Name")) + QStringLiteral(", Id"));
    // Pairs of a table and its column for the party's key; the column is named differently in the
    // two tables.
    UsedChecks = {{QStringLiteral("RoyaltyPass"), QStringLiteral("PartyMId")},
                  {QStringLiteral("Sale"), QStringLiteral("PmId")}};
    HandBackOnDrillDown = true;

    QWidget* f = form();
    txtName = textBox(f, "txtName", 40, true);
    txtAdd1 = textBox(f, "txtAdd1", 60);
    txtAdd2 = textBox(f, "txtAdd2", 60);
    txtAdd3 = textBox(f, "txtAdd3", 60);
    cmbCity = comboBox(f, "cmbCity");
    cmbState = comboBox(f, "cmbState");
    onLineAddKey(cmbState, QStringLiteral("frmStateMast"));
    txtPhone = textBox(f, "txtPhone", 100);
    txtPinCode = codeBox(f, "txtPinCode", 6);
    txtMobile = textBox(f, "txtMobile", 100);
    txtEmail = textBox(f, "txtEmail");
    txtGSTNo = codeBox(f, "txtGSTNo", 30);
    txtPanNo = codeBox(f, "txtPanNo", 30);
    chkPlant = checkBox(f, "chkPlant", QStringLiteral("Plant "));
    txtOpStk = numberBox(f, "txtOpStk", 0, Entry::Decimal);
    NameField = txtName;
    // The column names must be the ones that columnValues() writes these boxes to. The two combos
    // are included because their text, not a key, is what gets stored.
    entry::limitToColumns(Table, {{txtName, "Name"},
                                  {txtAdd1, "Add1"},
                                  {txtAdd2, "Add2"},
                                  {txtAdd3, "Add3"},
                                  {cmbCity, "City"},
                                  {cmbState, "StateName"},
                                  {txtPhone, "PhoneNo"},
                                  {txtPinCode, "PinCode"},
                                  {txtMobile, "MobileNo"},
                                  {txtEmail, "Email"},
                                  {txtGSTNo, "Gsttinno"},
                                  {txtPanNo, "PanNo"}});

    addRow(QStringLiteral("Party Name :"), txtName);
    addRow(QStringLiteral("Address :"), txtAdd1);
    addRow(QString(), txtAdd2);
    addRow(QString(), txtAdd3);
    addRow(QStringLiteral("City :"), cmbCity);
    addRow(QStringLiteral("State :"), cmbState);
    addRow(QStringLiteral("Phone No :"), txtPhone);
    addRow(QStringLiteral("Pin Code"), txtPinCode);
    addRow(QStringLiteral("Mobile No :"), txtMobile);
    addRow(QStringLiteral("Email :"), txtEmail);
    addRow(QStringLiteral("GST No :"), txtGSTNo);
    addRow(QStringLiteral("PAN No :"), txtPanNo);
    addRow(QString(), chkPlant);
    addRow(QStringLiteral("Plant Op. Stock :"), txtOpStk);
}

QWidget* frmPMast::firstField() const { return txtName; }

void frmPMast::fillCombos()
{
    const Dialect& d = connection().dialect();
    // The cities come from the parties already saved, each once, so a new city joins the list when
    // it is read after that save. The states come from StateMast, the table that validate() checks
    // against, so a name picked from a current list is found there.
    readLists(connection(),
              {{cmbCity, SqlCond(QStringLiteral("SELECT City FROM PartyMaster GROUP BY City ORDER BY ")
                                 + d.textOrder(QStringLiteral("City")))},
               {cmbState,
                SqlCond(QStringLiteral("SELECT Name, Id FROM StateMast ORDER BY %1, Id")
                            .arg(d.textOrder(QStringLiteral("Name")))),
                QStringLiteral("Id")}});
}

void frmPMast::loadRecords()
{
    // A report row's party is shown with the rights of this window's module.
    if (CallFrom == 2)
        takeOwnRights(QStringLiteral("frmPMast"));
    // The base loads the records after the rights have been taken, so they are already in place
    // when the first row comes up.
    MasterWindow::loadRecords();
}

// Fills the boxes but leaves m_state alone: after a move to another party it still holds the
// result of the last check, until validate() runs again.
void frmPMast::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("Id")));
    txtName->setText(r.text(QStringLiteral("Name")));
    txtAdd1->setText(r.text(QStringLiteral("Add1")));
    txtAdd2->setText(r.text(QStringLiteral("Add2")));
    txtAdd3->setText(r.text(QStringLiteral("Add3")));
    showInCombo(cmbCity, r.text(QStringLiteral("City")));
    // The name stored with the party is shown, even if StateMast has since changed; the next
    // validate() looks it up afresh and refuses it if it is no longer listed.
    showInCombo(cmbState, r.text(QStringLiteral("StateName")));
    txtPhone->setText(r.text(QStringLiteral("PhoneNo")));
    txtPinCode->setText(r.text(QStringLiteral("PinCode")));
    txtMobile->setText(r.text(QStringLiteral("MobileNo")));
    txtEmail->setText(r.text(QStringLiteral("Email")));
    txtGSTNo->setText(r.text(QStringLiteral("Gsttinno")));
    // A party saved with an empty PAN shows "." here, and saving it again unchanged stores "."
    // once more.
    txtPanNo->setText(r.text(QStringLiteral("PanNo")));
    txtOpStk->setText(FormatQty(Decimal::fromVariant(r.value(QStringLiteral("OpeningStock")))));
    // The flag is read from the row through FlagValue() and written back by columnValues() as 1 or
    // 0.
    chkPlant->setChecked(FlagValue(r.value(QStringLiteral("isPlant"))));
}

bool frmPMast::validate()
{
    // Both helpers answer true when there is a fault. The blank check comes first, so an empty
    // name is not looked up as a duplicate.
    if (blank(txtName, QStringLiteral("Party Name")) ||
        duplicate(txtName, QStringLiteral("Name"), QStringLiteral("Party Name")))
        return false;
    // The state must be one of the list (its GST code is stored with it),
    // and a GST number must be of that state.
    m_state = partyState(connection(), TypedText(cmbState), txtGSTNo->text()); // a refusal shows it as typed
    // From here m_state holds the listed spelling and code that columnValues() will store. With no
    // state typed and no GST code to compare, both are empty and the party still passes.
    if (m_state.fault == PartyState::Fault::None)
        return true;
    Ui::MsgBox(m_state.refusal, Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Validation"));
    // The cast is needed because the two boxes are of different classes, and the conditional
    // operator finds no common pointer type for them by itself.
    QWidget* field = m_state.fault == PartyState::Fault::GstNo ? static_cast<QWidget*>(txtGSTNo) : cmbState;
    // The focus is set after the message box has closed, so that the user lands in the field to
    // correct.
    field->setFocus();
    return false;
}

MasterWindow::ColumnValues frmPMast::columnValues() const
{
    // The state as the list spells it, with its GST code (validate found them).
    const QString state = m_state.name;
    // Name and code come from the same lookup and so stay a pair. When the state is cleared in an
    // edit, its code is cleared with it.
    const QString stateNo = m_state.code;
    // An empty PAN box stores "."; a PAN of blanks only stores "".
    const QString pan = txtPanNo->text().isEmpty() ? QStringLiteral(".") : trimmed(txtPanNo);
    // AcType and invtype have no box: 1 and "TX" are written at every save, over whatever the row
    // held. The city is put in capitals, so "Pune" and "PUNE" do not become two entries in the
    // city list.
    return {
        {QStringLiteral("AcType"), 1},
        {QStringLiteral("Name"), trimmed(txtName)},
        {QStringLiteral("Add1"), trimmed(txtAdd1)},
        {QStringLiteral("Add2"), trimmed(txtAdd2)},
        {QStringLiteral("Add3"), trimmed(txtAdd3)},
        {QStringLiteral("City"), cmbCity->currentText().toUpper()},
        {QStringLiteral("StateName"), state},
        {QStringLiteral("StateNo"), stateNo},
        {QStringLiteral("PhoneNo"), trimmed(txtPhone)},
        {QStringLiteral("PinCode"), trimmed(txtPinCode)},
        {QStringLiteral("MobileNo"), trimmed(txtMobile)},
        {QStringLiteral("Email"), trimmed(txtEmail)},
        {QStringLiteral("Gsttinno"), trimmed(txtGSTNo)},
        {QStringLiteral("PanNo"), pan},
        {QStringLiteral("isPlant"), chkPlant->isChecked() ? 1 : 0},
        {QStringLiteral("OpeningStock"), number(txtOpStk)},
        {QStringLiteral("invtype"), QStringLiteral("TX")},
    };
}

// The values follow the order of the PartyMaster entry in masterCopies(): name, key, the constant
// 1, mobile number, GST number. If that entry or the local table gains a column, this list must
// gain it too, because the insert names all the columns declared. The server's Id is held locally
// as Pcode, which is the column the old copy is deleted by.
std::optional<MasterWindow::LocalRow> frmPMast::localRow(int key) const
{
    // The texts as typed.
    return LocalRow{QStringLiteral("PartyMaster"), QStringLiteral("Pcode"),
                    {txtName->text(), key, 1, txtMobile->text(), txtGSTNo->text()}};
}
