#include "frmUserMasterAllCmp.h"

#include "platform/Connection.h"
#include "platform/Secrets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace useradmin;

frmUserMasterAllCmp::frmUserMasterAllCmp(QWidget* parent) : UserWindow(UserFields::AllCompanies, parent)
{
    setObjectName(QStringLiteral("frmUserMasterAllCmp"));
    buildWindow();
}

void frmUserMasterAllCmp::addUserFields(QFormLayout* form)
{
    QWidget* page = form->parentWidget();
    txtDelPass = new QLineEdit(page);
    txtDelPass->setObjectName(QStringLiteral("txtDelPass"));
    txtDelPass->setMaxLength(100);
    txtDelPass->setEchoMode(QLineEdit::Password);
    auto* l = new QLabel(QStringLiteral("&Delete Password :"), page);
    l->setBuddy(txtDelPass);
    form->addRow(l, txtDelPass);
    auto check = [&](QCheckBox*& c, const char* name, const QString& caption) {
        c = new QCheckBox(caption, page);
        c->setObjectName(QLatin1String(name));
        form->addRow(c);
    };
    chkBalance->setParent(page);
    form->addRow(chkBalance);
    check(chkShowRate, "chkShowRate", QStringLiteral("Allow To Show Desktop Report"));
    check(chkChallanEdit, "chkChallanEdit", QStringLiteral("Allow To Show Rate In Statement"));
    check(chkChangeRate, "chkChangeRate", QStringLiteral("Allow To Change Material Rate"));
    check(chkChangeWeight, "chkChangeWeight", QStringLiteral("Allow To Change Gross/Tare Weight In Royalty Entry"));
}

void frmUserMasterAllCmp::showUserFields(const UserRecord* u)
{
    // The delete password is kept as a hash and never shown.
    txtDelPass->clear();
    if (!u)
        return;
    chkShowRate->setChecked(u->showOpBal);
    chkChallanEdit->setChecked(u->chlnEdit);
    chkChangeRate->setChecked(u->changeRate);
    chkChangeWeight->setChecked(u->changeWeight);
}

void frmUserMasterAllCmp::fillSave(UserSave& s)
{
    s.showOpBal = chkShowRate->isChecked();
    s.chlnEdit = chkChallanEdit->isChecked();
    s.changeRate = chkChangeRate->isChecked();
    s.changeWeight = chkChangeWeight->isChecked();
    // A typed delete password is stored hashed; a blank box keeps the stored
    // one, and a new user takes over that of the user shown before.
    if (!txtDelPass->text().isEmpty())
        s.delPwHash = Secrets::hashPassword(txtDelPass->text());
    else if (s.adding)
        s.delPwHash = m_shownDelPwHash;
    txtDelPass->clear();
}

void frmUserMasterAllCmp::showBrowseRights() { m_tree.show(m_shownRights); }

void frmUserMasterAllCmp::refreshRights()
{
    // The tree goes into the draft and is shown from it again.
    m_draft.store(m_tree.states());
    m_tree.show(m_draft.rows());
}

void frmUserMasterAllCmp::afterSaved(const UserRecord&, bool)
{
    // The list is read again and stands on its first user; the window keeps
    // showing the saved user.
    reloadUsers();
    m_pos = m_users.isEmpty() ? -1 : 0;
}
