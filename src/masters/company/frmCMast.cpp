/*
 * Edits, lists and deletes the rows of CompanyMast on top of MasterWindow. The constructor names
 * the table, the key and the list query and builds the form. Display fills the boxes from a
 * record, validate checks them, and columnValues turns them back into column values. UperT and
 * WebPw are added to those values only under a condition, so that a value the user could not see
 * is not overwritten by accident. The handlers for edit, save and cancel run the base class first
 * and then adjust the form, partly by the Mode it leaves.
 */
#include "frmCMast.h"

#include "CompanyRules.h"
#include "FolderLists.h"
#include "PortalPasswordBox.h"
#include "core/handover/PortalLogin.h"
#include "masters/base/MasterFields.h"

#include "core/LoginState.h"
#include "core/entry/ColumnLimits.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace masters;

frmCMast::frmCMast(QWidget* parent) : MasterWindow(parent)
{
    setObjectName(QStringLiteral("frmCMast"));
    setWindowTitle(QStringLiteral("Company Master"));
    // Set before buildForm, which passes Table to limitToColumns.
    Table = QStringLiteral("CompanyMast");
    KeyField = QStringLiteral("CCode");
    Caption = QStringLiteral("Company Master");
    CentreOnLoad = false;
    Cn = &CnMain();
    // The portal password is never listed.
    ViewQuery = SqlCond(QStringLiteral("SELECT CCode, CName, Add1, Add2, Add3, Phone, TINNo FROM CompanyMast ORDER BY ")
                        + connection().dialect().textOrder(QStringLiteral("CName")) + QStringLiteral(", CCode"));
    buildForm();
}

void frmCMast::buildForm()
{
    QWidget* f = form();
    txtName = textBox(f, "txtName", 70);
    txtDataPrefix = codeBox(f, "txtDataPrefix", 20);
    txtAdd1 = textBox(f, "txtAdd1", 70);
    txtAdd2 = textBox(f, "txtAdd2", 70);
    txtAdd3 = textBox(f, "txtAdd3", 70);
    txtUperT = numberBox(f, "txtUperT", 12, Entry::Decimal);
    txtPrefix = codeBox(f, "txtPrefix", 3, true);
    txtPhone = textBox(f, "txtPhone", 70);
    cmbState = comboBox(f, "cmbState");
    cmbState->addItems(company::StateNames());
    txtLoc = textBox(f, "txtLoc", 40);
    txtPin = codeBox(f, "txtPin", 40);
    txtGSTNo = codeBox(f, "txtGSTNo", 70);
    txtPanNo = codeBox(f, "txtPanNo", 70);
    txtBusinessDtl = textBox(f, "txtBusinessDtl", 80);
    txtRmk = textBox(f, "txtRmk", 200);
    txtBRmk1 = textBox(f, "txtBRmk1", 200);
    txtBRmk2 = textBox(f, "txtBRmk2", 200);
    txtWebLogin = textBox(f, "txtWebLogin", 50);
    txtWebPw = portalPasswordBox(f, "txtWebPw", 50);
    txtPlace = textBox(f, "txtPlace");
    txtWebLink = textBox(f, "txtWebLink", 100);
    // Only a hint: a box left empty is saved as an empty WebLink, not as this address.
    txtWebLink->setPlaceholderText(DefaultPortalLoginAddress());
    txtDataPath = textBox(f, "txtDataPath");
    drvDataPath = new QComboBox(f);
    drvDataPath->setObjectName(QStringLiteral("drvDataPath"));
    dirDataPath = new QListWidget(f);
    dirDataPath->setObjectName(QStringLiteral("dirDataPath"));
    dirDataPath->setMaximumHeight(120);
    // Mode is read at each click, not once here, so the lists change the path box while editing
    // and leave it alone in Browse. The object is a child of dirDataPath and is deleted with it,
    // so nothing here deletes m_folders.
    m_folders = new FolderLists(drvDataPath, dirDataPath, txtDataPath, [this] { return Mode != Browse; });
    txtFirmType = textBox(f, "txtFirmType");
    NameField = txtName;
    // Ties each box to the column it is saved in; a new text box with a column belongs here too.
    // txtPlace, txtDataPath and txtFirmType were made without a length of their own. txtUperT and
    // txtWebPw are not in the list and keep the lengths given when they were made.
    entry::limitToColumns(Table, {{txtName, "CName"},
                                  {txtAdd1, "Add1"},
                                  {txtAdd2, "Add2"},
                                  {txtAdd3, "Add3"},
                                  {txtPhone, "Phone"},
                                  {txtGSTNo, "GSTNo"},
                                  {txtPanNo, "PanNo"},
                                  {txtRmk, "Rmk"},
                                  {txtBRmk1, "BRmk1"},
                                  {txtBRmk2, "BRmk2"},
                                  {txtPrefix, "Prefix"},
                                  {txtDataPath, "DataPath"},
                                  {txtDataPrefix, "DataPrefix"},
                                  {txtFirmType, "FirmType"},
                                  {txtBusinessDtl, "BusinessDtl"},
                                  {txtWebLogin, "WebLogin"},
                                  {txtWebLink, "WebLink"},
                                  {txtPlace, "Place"},
                                  {cmbState, "State"},
                                  {txtLoc, "Loc"},
                                  {txtPin, "Pin"}});

    auto* grid = new QGridLayout(f);
    int row = 0;
    // Puts a label in column c and its widget in c + 1, so a form row holds two pairs, at columns
    // 0 and 2. The first call of a pair passes row and the second row++, which moves on only after
    // both are placed. A span of 3 from column 1 fills the row to its end. Returns the label, or
    // null when the text is empty.
    auto place = [&](int r, int c, const QString& label, QWidget* w, int span = 1) {
        QLabel* l = nullptr;
        if (!label.isEmpty()) {
            l = new QLabel(label, f);
            l->setBuddy(w);
            grid->addWidget(l, r, c);
        }
        grid->addWidget(w, r, c + 1, 1, span);
        return l;
    };
    place(row, 0, QStringLiteral("Company Name :"), txtName);
    place(row++, 2, QStringLiteral("Data Prefix"), txtDataPrefix);
    place(row, 0, QStringLiteral("Address :"), txtAdd1);
    // The label is kept because loadRecords hides it together with its box.
    lblUperT = place(row++, 2, QStringLiteral("Royalti PerTon :"), txtUperT);
    place(row, 0, QString(), txtAdd2);
    place(row++, 2, QStringLiteral("Invoice Prefix :"), txtPrefix);
    place(row++, 0, QString(), txtAdd3);
    place(row, 0, QStringLiteral("Phone No :"), txtPhone);
    place(row++, 2, QStringLiteral("State :"), cmbState);
    place(row, 0, QStringLiteral("Location"), txtLoc);
    place(row++, 2, QStringLiteral("Pin Code"), txtPin);
    place(row, 0, QStringLiteral("GST No :"), txtGSTNo);
    place(row++, 2, QStringLiteral("PAN No :"), txtPanNo);
    place(row, 0, QStringLiteral("Business Dtl. :"), txtBusinessDtl);
    place(row++, 2, QStringLiteral("Remarks :"), txtRmk);
    place(row++, 0, QStringLiteral("Bank 1 :-"), txtBRmk1, 3);
    place(row++, 0, QStringLiteral("Bank 2 :-"), txtBRmk2, 3);

    auto* online = new QGroupBox(QStringLiteral("Online Delivery Challan Creation Details"), f);
    online->setObjectName(QStringLiteral("fraOnline"));
    auto* og = new QGridLayout(online);
    // The boxes were made as children of the form; they move into the group box, whose own layout
    // then places them.
    auto onlineRow = [&](int r, int c, const QString& label, QWidget* w) {
        w->setParent(online);
        auto* l = new QLabel(label, online);
        l->setBuddy(w);
        og->addWidget(l, r, c);
        og->addWidget(w, r, c + 1);
    };
    onlineRow(0, 0, QStringLiteral("CGM-ATR Login :"), txtWebLogin);
    onlineRow(0, 2, QStringLiteral("CGM-ATR Login Password :"), txtWebPw);
    // The registered mobile number lives in txtPlace and is stored in the column Place, whatever
    // the name suggests.
    onlineRow(1, 0, QStringLiteral("Registered Mobile :"), txtPlace);
    onlineRow(1, 2, QStringLiteral("Navigate To Login Path :"), txtWebLink);
    grid->addWidget(online, row++, 0, 1, 4);

    place(row++, 0, QStringLiteral("Data Base Path"), txtDataPath, 3);
    grid->addWidget(drvDataPath, row, 1);
    grid->addWidget(dirDataPath, row++, 2, 1, 2);
    place(row++, 0, QStringLiteral("Firm Type :"), txtFirmType);

    // Belongs to the creation of a company, which this window does not do.
    fraYear = new QGroupBox(QStringLiteral("Financial Year"), f);
    fraYear->setObjectName(QStringLiteral("fraYear"));
    auto* yg = new QGridLayout(fraYear);
    txtFromDate = textBox(fraYear, "txtFromDate", 10);
    txtToDate = textBox(fraYear, "txtToDate", 10);
    yg->addWidget(new QLabel(QStringLiteral("From"), fraYear), 0, 0);
    yg->addWidget(txtFromDate, 0, 1);
    yg->addWidget(new QLabel(QStringLiteral("To"), fraYear), 0, 2);
    yg->addWidget(txtToDate, 0, 3);
    grid->addWidget(fraYear, row++, 0, 1, 4);
    fraYear->hide();
    // textEdited comes from typing only, not from setText. While the typed text is not yet a valid
    // date, the end date stays as it was; once it is, the end date is replaced, even one typed by
    // hand.
    connect(txtFromDate, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QDate from = ParseDate(typed);
        if (from.isValid())
            txtToDate->setText(FormatDate(company::FinancialYearEnd(from)));
    });
}

// The one test for both showing the royalty and writing it. If loadRecords and columnValues used
// different tests, a save could write a box the user never saw.
bool frmCMast::royaltyShown() const { return ls().SuperSupervisorMode; }

QWidget* frmCMast::firstField() const { return txtName; }

// Nothing to load: the states are a fixed list added in buildForm, and FolderLists fills the
// drives.
void frmCMast::fillCombos() {}

// Sets the royalty's visibility again on each load, before the base class loads the records, and
// makes sure the connection is open for that load.
void frmCMast::loadRecords()
{
    lblUperT->setVisible(royaltyShown());
    txtUperT->setVisible(royaltyShown());
    connection().ensureOpen();
    MasterWindow::loadRecords();
}

// Copies one record into the form. The code put into lblID is what onDelete later reads to know
// which company is shown. Each column shown here should also be handled in columnValues, or an
// edit of its box is lost at the save.
void frmCMast::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("CCode")));
    txtName->setText(r.text(QStringLiteral("CName")));
    txtAdd1->setText(r.text(QStringLiteral("Add1")));
    txtAdd2->setText(r.text(QStringLiteral("Add2")));
    txtAdd3->setText(r.text(QStringLiteral("Add3")));
    txtPhone->setText(r.text(QStringLiteral("Phone")));
    txtGSTNo->setText(r.text(QStringLiteral("GSTNo")));
    txtPanNo->setText(r.text(QStringLiteral("PanNo")));
    txtRmk->setText(r.text(QStringLiteral("Rmk")));
    txtBRmk1->setText(r.text(QStringLiteral("BRmk1")));
    txtBRmk2->setText(r.text(QStringLiteral("BRmk2")));
    txtPrefix->setText(r.text(QStringLiteral("Prefix")));
    txtDataPath->setText(r.text(QStringLiteral("DataPath")));
    txtDataPrefix->setText(r.text(QStringLiteral("DataPrefix")));
    txtFirmType->setText(r.text(QStringLiteral("FirmType")));
    txtBusinessDtl->setText(r.text(QStringLiteral("BusinessDtl")));
    txtUperT->setText(FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("UperT")))));
    txtWebLogin->setText(r.text(QStringLiteral("WebLogin")));
    // Only whether WebPw is empty matters here: the box itself is cleared, and the hint tells that
    // a password exists.
    showPortalPassword(txtWebPw, r.text(QStringLiteral("WebPw")));
    txtWebLink->setText(r.text(QStringLiteral("WebLink")));
    txtPlace->setText(r.text(QStringLiteral("Place")));
    showInCombo(cmbState, r.text(QStringLiteral("State")));
    txtLoc->setText(r.text(QStringLiteral("Loc")));
    txtPin->setText(r.text(QStringLiteral("Pin")));
}

// Companies come into the table by other means.
void frmCMast::onAdd() {}

// The base class decides whether editing starts; if Mode is not Editing afterwards, the form is
// left alone. The prefix box is disabled after the base call, so it ends up disabled whatever that
// call did to the boxes.
void frmCMast::onEdit()
{
    MasterWindow::onEdit();
    if (Mode != Editing)
        return;
    // The data prefix names the company's databases: not changed here.
    txtDataPrefix->setEnabled(false);
    fraYear->hide();
}

// The focus goes to the name only when the window is back in Browse. While it is still editing,
// the focus stays where it is, for example in the password box that portalPasswordStorable has
// just chosen.
void frmCMast::onSave()
{
    MasterWindow::onSave();
    if (Mode == Browse)
        txtName->setFocus();
}

void frmCMast::onCancel()
{
    MasterWindow::onCancel();
    fraYear->hide();
}

// Works on the company shown in lblID and does nothing when no record is shown. The company the
// user is logged in to is refused before any statement runs. For another one, the delete of its
// tbYear rows is handed to deleteShown, so that the years do not stay behind without their
// company.
void frmCMast::onDelete()
{
    if (lblID->text().isEmpty())
        return;
    const int code = int(ValInt(lblID->text()));
    if (code == ls().CompanyCode) {
        Ui::MsgBox(QStringLiteral("You Cant't Delete This CompanyMast Currently Working"), Ui::Icon::Critical,
                   Ui::Buttons::Ok, QStringLiteral("Delete Company"));
        return;
    }
    connection().ensureOpen();
    // The company's financial years go in the same transaction as the company.
    deleteShown(SqlCond(QStringLiteral("DELETE FROM tbYear WHERE cocode = ?"), {code}));
}

// The checks run from left to right and stop at the first that fails, so the later ones are not
// run. The password check comes last and lets an empty box through, so editing a company without
// touching its password does not need the key.
bool frmCMast::validate()
{
    return !blank(txtName, QStringLiteral("Company Name")) && !blank(txtDataPrefix, QStringLiteral("Database Prefix")) &&
           !blank(txtDataPath, QStringLiteral("Database Path")) && portalPasswordStorable(txtWebPw);
}

// Builds the column list for the save. A column left out of it keeps its stored value, which is
// how the royalty and the password survive an edit that did not touch them. The prefix is turned
// to upper case, and WithITemDtl and BillThermal are set to 0 at each save. The data prefix is
// included although its box is disabled while editing, so it is written back as shown.
MasterWindow::ColumnValues frmCMast::columnValues() const
{
    ColumnValues v = {
        {QStringLiteral("CName"), trimmed(txtName)},
        {QStringLiteral("Add1"), trimmed(txtAdd1)},
        {QStringLiteral("Add2"), trimmed(txtAdd2)},
        {QStringLiteral("Add3"), trimmed(txtAdd3)},
        {QStringLiteral("Phone"), trimmed(txtPhone)},
        {QStringLiteral("GSTNo"), trimmed(txtGSTNo)},
        {QStringLiteral("PanNo"), trimmed(txtPanNo)},
        {QStringLiteral("Rmk"), trimmed(txtRmk)},
        {QStringLiteral("BRmk1"), trimmed(txtBRmk1)},
        {QStringLiteral("BRmk2"), trimmed(txtBRmk2)},
        {QStringLiteral("Prefix"), txtPrefix->text().toUpper()},
        {QStringLiteral("DataPath"), trimmed(txtDataPath)},
        {QStringLiteral("DataPrefix"), trimmed(txtDataPrefix)},
        {QStringLiteral("FirmType"), txtFirmType->text()},
        {QStringLiteral("BusinessDtl"), trimmed(txtBusinessDtl)},
        {QStringLiteral("WebLogin"), trimmed(txtWebLogin)},
        {QStringLiteral("WebLink"), trimmed(txtWebLink)},
        {QStringLiteral("Place"), trimmed(txtPlace)},
        {QStringLiteral("State"), cmbState->currentText().trimmed()},
        {QStringLiteral("Loc"), trimmed(txtLoc)},
        {QStringLiteral("Pin"), trimmed(txtPin)},
        {QStringLiteral("WithITemDtl"), 0},
        {QStringLiteral("BillThermal"), 0},
    };
    // Hidden below the top level, the royalty keeps the row's value.
    if (royaltyShown())
        v.append({QStringLiteral("UperT"), number(txtUperT)});
    // Example while editing: an empty box adds no WebPw and the old password stays; "abc" adds its
    // encrypted form; blanks alone add "", which removes the password.
    if (!keepsPortalPassword(txtWebPw, Mode == Editing))
        v.append({QStringLiteral("WebPw"), portalPasswordToStore(txtWebPw)});
    return v;
}

// Passes on the key of the saved company, its CCode, so that its login values can be refreshed.
void frmCMast::afterCommit(int key) { company::RefreshCompanyLoginValues(connection(), key); }
