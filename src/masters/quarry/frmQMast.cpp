/*
 * Edits a quarry with its lease details, opening stock, portal login and an optional link to
 * another quarry in the same table. The link is shown as a name but stored as a key: Display finds
 * the name for the key, and validate finds the key for the name and leaves it in m_mergedKey for
 * columnValues. The portal password takes its own path through helper functions, which decide how
 * it is shown, whether it can be stored and whether the old one stays. After a commit the merge
 * list is read again.
 */
#include "frmQMast.h"

#include "core/handover/PortalLogin.h"
#include "masters/base/MasterFields.h"
#include "masters/company/PortalPasswordBox.h"

#include "core/entry/ColumnLimits.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace masters;

frmQMast::frmQMast(QWidget* parent) : MasterWindow(parent)
{
    setObjectName(QStringLiteral("frmQMast"));
    setWindowTitle(QStringLiteral("Quarry Master"));
    Table = QStringLiteral("MinesMaster");
    KeyField = QStringLiteral("Id");
    Caption = QStringLiteral("Quarry Master");
    // The portal password is never listed.
    ViewQuery = SqlCond(QStringLiteral("SELECT Id, Name, WebLogin, MobileNo, WebLink FROM MinesMaster ORDER BY ")
                        + connection().dialect().textOrder(QStringLiteral("Name")) + QStringLiteral(", Id"));
    UsedChecks = {{QStringLiteral("RoyaltyPass"), QStringLiteral("MMid")}};

    QWidget* f = form();
    txtName = textBox(f, "txtName", 50);
    txtPermission = textBox(f, "txtPermission", 60);
    txtPlace = textBox(f, "txtPlace", 15);
    txtGam = textBox(f, "txtGam", 15);
    txtTaluka = textBox(f, "txtTaluka", 15);
    txtOpStk = numberBox(f, "txtOpStk", 12, Entry::Decimal);
    cmbMcode = comboBox(f, "cmbMcode");
    NameField = txtName;

    addRow(QStringLiteral("Quarry Name :"), txtName);
    addRow(QStringLiteral(" Lease date and No. :"), txtPermission);
    addRow(QStringLiteral("Quarry Lease Place :"), txtPlace);
    addRow(QStringLiteral("Registered Mobile No :"), txtGam);
    addRow(QStringLiteral("Taluka :"), txtTaluka);
    addRow(QStringLiteral("Mines Opening Stock :"), txtOpStk);
    addRow(QStringLiteral("Murge With On-Line Mines :"), cmbMcode);

    auto* online = new QGroupBox(QStringLiteral("Online Royalri Pass Creation Details"), f);
    online->setObjectName(QStringLiteral("fraOnline"));
    auto* of = new QFormLayout(online);
    txtWebLogin = textBox(online, "txtWebLogin", 50);
    txtWebPw = portalPasswordBox(online, "txtWebPw", 50);
    txtWebLink = textBox(online, "txtWebLink", 100);
    chkOnline = checkBox(online, "chkOnline", QStringLiteral("Online Pass Creation"));
    of->addRow(QStringLiteral("CGM-ATR Login :"), txtWebLogin);
    of->addRow(QStringLiteral("CGM-ATR Login Password :"), txtWebPw);
    of->addRow(QStringLiteral("Navigate To Login Path :"), txtWebLink);
    of->addRow(QString(), chkOnline);
    formLayout()->addRow(online);
    // txtGam appears twice because its text is saved into both Gam and MobileNo, so it has to fit
    // the two columns.
    entry::limitToColumns(Table, {{txtName, "Name"},
                                  {txtPermission, "LeaseDtNo"},
                                  {txtPlace, "LeasePlace"},
                                  {txtGam, "Gam"},
                                  {txtGam, "MobileNo"},
                                  {txtTaluka, "Taluka"},
                                  {txtWebLogin, "WebLogin"},
                                  {txtWebLink, "WebLink"}});
}

QWidget* frmQMast::firstField() const { return txtName; }

void frmQMast::fillCombos()
{
    // Each quarry's Id is kept as the item's data, which Display relies on to find the merged
    // quarry without a query. The list is not filtered, so the quarry being edited is in it too.
    readLists(connection(), {{cmbMcode,
                              SqlCond(QStringLiteral("SELECT Name, Id FROM MinesMaster ORDER BY %1, Id")
                                          .arg(connection().dialect().textOrder(QStringLiteral("Name")))),
                              QStringLiteral("Id")}});
}

void frmQMast::loadRecords()
{
    // An add started from another window reads no records; it waits until the window has opened,
    // so that the merge list is filled before the new record begins.
    if (CallFrom > 1) {
        whenOpened([this] { onAdd(); }); // the new record on the lists read
        return;
    }
    MasterWindow::loadRecords();
}

void frmQMast::afterAdd()
{
    // A new quarry starts with no password and with the default portal address, so nothing of the
    // record shown before is carried into these two boxes.
    showPortalPassword(txtWebPw, QString());
    txtWebLink->setText(DefaultPortalLoginAddress());
}

void frmQMast::onEdit()
{
    // The base class goes first because it decides whether editing begins; Mode is tested
    // afterwards so that a refused edit leaves the box as it was. An address already stored is
    // kept, and only an empty one gets the default, which is then saved with the record.
    MasterWindow::onEdit();
    if (Mode == Editing && txtWebLink->text().isEmpty())
        txtWebLink->setText(DefaultPortalLoginAddress());
}

void frmQMast::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("Id")));
    txtName->setText(r.text(QStringLiteral("Name")));
    txtPermission->setText(r.text(QStringLiteral("LeaseDtNo")));
    txtPlace->setText(r.text(QStringLiteral("LeasePlace")));
    txtTaluka->setText(r.text(QStringLiteral("Taluka")));
    txtWebLogin->setText(r.text(QStringLiteral("WebLogin")));
    // The password goes through its helper instead of setText, as the save later asks the same box
    // whether the stored password is to be kept.
    showPortalPassword(txtWebPw, r.text(QStringLiteral("WebPw")));
    txtWebLink->setText(r.text(QStringLiteral("WebLink")));
    txtOpStk->setText(FormatQty(Decimal::fromVariant(r.value(QStringLiteral("OpeningStock")))));
    // The merged quarry's name, from the list the box holds (read of the
    // table when it is not there); none shows an empty box.
    const QVariant merged = r.value(QStringLiteral("MergeMinesID"));
    // Three cases follow. A null key gives -1 and an empty box. Key 7 found in the list shows that
    // item's text. Key 7 missing from the list also gives -1, but as it is not null its name is
    // read from the table. A stored 0 is not null either, so unless listed it is looked up too.
    const int listed = merged.isNull() ? -1 : cmbMcode->findData(merged.toLongLong());
    showInCombo(cmbMcode, listed >= 0 ? cmbMcode->itemText(listed)
                          : merged.isNull()
                              ? QString()
                              : shownValue(LookupValue(connection(), Table, QStringLiteral("Name"),
                                                       QStringLiteral("Id = ?"), {merged}),
                                           connection()));
    txtGam->setText(r.text(QStringLiteral("MobileNo")));
    // Only a stored 1 ticks the box; null, empty or another number shows it clear.
    chkOnline->setChecked(ValInt(r.text(QStringLiteral("OnlinePassYn"))) == 1);
}

bool frmQMast::validate()
{
    // The name is tested first, and the password is looked at only once the name is filled, so at
    // most one of the two checks stops a save at a time.
    if (blank(txtName, QStringLiteral("Quarry Name")) || !portalPasswordStorable(txtWebPw))
        return false;
    // The quarry merged with, by the name in the box; 0 when it names none.
    // A name that could not be looked up is not stored as none.
    Connection& cn = connection();
    // Looked up from the text in the box, not from the selected item, so a typed name counts as
    // well.
    const std::optional<QString> merged =
        LookupValue(cn, Table, QStringLiteral("Id"), cn.dialect().ciEquals(QStringLiteral("Name")),
                    {cmbMcode->currentText()});
    if (!merged) {
        entry().GenerateErr(cn);
        cmbMcode->setFocus();
        return false;
    }
    // Set afresh on each successful check, so clearing the box replaces a key found earlier
    // instead of leaving it to be saved.
    m_mergedKey = ValInt(*merged);
    return true;
}

MasterWindow::ColumnValues frmQMast::columnValues() const
{
    // Needs a validate that has just succeeded, since m_mergedKey is taken as it stands.
    ColumnValues v = {
        {QStringLiteral("Name"), trimmed(txtName)},
        {QStringLiteral("LeaseDtNo"), trimmed(txtPermission)},
        {QStringLiteral("LeasePlace"), trimmed(txtPlace)},
        {QStringLiteral("Gam"), trimmed(txtGam)},
        {QStringLiteral("Taluka"), trimmed(txtTaluka)},
        {QStringLiteral("OpeningStock"), number(txtOpStk)},
        {QStringLiteral("MergeMinesID"), m_mergedKey},
        {QStringLiteral("WebLogin"), trimmed(txtWebLogin)},
        {QStringLiteral("WebLink"), trimmed(txtWebLink)},
        {QStringLiteral("MobileNo"), trimmed(txtGam)},
        {QStringLiteral("OnlinePassYn"), chkOnline->isChecked() ? 1 : 0},
    };
    // When the stored password is to be kept, its column is left out of the values altogether, so
    // an update does not touch it. Writing the box's text in every case would overwrite it.
    if (!keepsPortalPassword(txtWebPw, Mode == Editing))
        v.append({QStringLiteral("WebPw"), portalPasswordToStore(txtWebPw)});
    return v;
}

// Just the name and the key go into the local row; the lease, stock and portal values, the
// password among them, are not part of it.
std::optional<MasterWindow::LocalRow> frmQMast::localRow(int key) const
{
    // The name as typed.
    return LocalRow{QStringLiteral("MinesMaster"), QStringLiteral("Id"), {txtName->text(), key}};
}

// A quarry added now can be chosen at once.
void frmQMast::afterCommit(int) { fillCombos(); }
