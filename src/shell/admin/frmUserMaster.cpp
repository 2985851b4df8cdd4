/*
 * Edits users whose rights differ by company, on top of the window and user list of UserWindow.
 * One tree serves all companies: chooseCompany moves its ticks into m_draft under the company it
 * held and then shows the next company's. m_treeCo names the company in the tree and must change
 * together with it. The hooks that UserWindow declares mostly lead back to chooseCompany, directly
 * or through selectFirstCompany. m_codes runs parallel to the combo entries, so both are filled
 * together.
 */
#include "frmUserMaster.h"

#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/WindowHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSqlQuery>

using namespace useradmin;

frmUserMaster::frmUserMaster(QWidget* parent) : UserWindow(UserFields::PerCompany, parent)
{
    setObjectName(QStringLiteral("frmUserMaster"));
    buildWindow();
    fillCompanies();
}

void frmUserMaster::addUserFields(QFormLayout* form)
{
    QWidget* page = form->parentWidget();
    chkBalance->setParent(page);
    form->addRow(chkBalance);
    txtValue = new QLineEdit(page);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    txtSpDis_A = new QLineEdit(page);
    txtSpDis_A->setObjectName(QStringLiteral("txtSpDis_A"));
    auto* discount = new QHBoxLayout;
    discount->addWidget(txtValue);
    discount->addWidget(txtSpDis_A);
    // Alt+S goes to the discount, and the "&" marks the key instead of showing.
    auto* discountLabel = new QLabel(QStringLiteral("&Special Discount "), page);
    discountLabel->setBuddy(txtValue);
    form->addRow(discountLabel, discount);

    cmbCompany = new QComboBox(page);
    cmbCompany->setObjectName(QStringLiteral("cmbCompany"));
    cmbCompany->setEditable(true);
    installComboAutoComplete(cmbCompany);
    auto* l = new QLabel(QStringLiteral("&Company :"), page);
    l->setBuddy(cmbCompany);
    form->addRow(l, cmbCompany);
    txtCName = new QLineEdit(page);
    txtCName->setObjectName(QStringLiteral("txtCName"));
    txtCName->setReadOnly(true);
    form->addRow(QString(), txtCName);
    connect(cmbCompany, &QComboBox::activated, this, [this] { chooseCompany(); });
    // Typing a name does not raise activated, so leaving the field is handled too. Nothing happens
    // when the text is the current entry and txtCName already shows it, which keeps a plain pass
    // through the field from reloading the tree.
    handlers::connect(this, cmbCompany->lineEdit(), &QLineEdit::editingFinished, [this] {
        const int i = cmbCompany->currentIndex();
        if (i < 0 || cmbCompany->currentText() != cmbCompany->itemText(i) || txtCName->text() != cmbCompany->itemText(i))
            chooseCompany();
    });
}

void frmUserMaster::fillCompanies()
{
    cmbCompany->clear();
    m_codes.clear();
    bool ok = false;
    // The code as second sort key gives companies of equal name a fixed order. A failed query
    // leaves both lists empty.
    QSqlQuery q = cn().query(QStringLiteral("SELECT ccode, cname FROM CompanyMast ORDER BY %1, ccode")
                                 .arg(cn().dialect().textOrder(QStringLiteral("cname"))),
                             {}, &ok);
    while (ok && q.next()) {
        m_codes.append(q.value(0).toInt());
        cmbCompany->addItem(ValueText(q.value(1)));
    }
    cmbCompany->setCurrentIndex(-1);
}

int frmUserMaster::chosenEntry() const
{
    // In an editable combo box the index stays while the text is typed over: with entry 2 current
    // and half a name typed, currentIndex is still 2. Comparing the texts turns that into -1.
    const int i = cmbCompany->currentIndex();
    return i >= 0 && cmbCompany->currentText() == cmbCompany->itemText(i) ? i : -1;
}

void frmUserMaster::selectFirstCompany()
{
    if (cmbCompany->count() == 0)
        return;
    // Setting the index in code does not raise activated, so the choice is made by the call below.
    cmbCompany->setCurrentIndex(0);
    chooseCompany();
}

void frmUserMaster::chooseCompany()
{
    if (m_choosing)
        return;
    // The guard resets the flag on every return, including the one after the error message.
    const QScopedValueRollback<bool> guard(m_choosing, true);
    const int i = chosenEntry();
    if (mode() == Mode::Browse) {
        if (i < 0)
            return;
        txtCName->setText(cmbCompany->itemText(i));
        m_treeCo = m_codes.at(i);
        m_treeCoSet = true;
        QList<RightsRow> rows;
        for (const RightsRow& r : std::as_const(m_shownRights))
            if (r.coCode == m_treeCo)
                rows.append(r);
        m_tree.show(rows);
        return;
    }
    if (i < 0) {
        uGiveErr(QStringLiteral("Please Select Valid Company"));
        return;
    }
    // The old ticks must be stored before m_treeCo changes. Going from company 3 to 5 stores the
    // tree under 3 and then shows the draft of 5; the other order would write the rights of 3 over
    // those of 5.
    if (m_treeCoSet)
        m_draft.store(m_tree.states(), m_treeCo);
    txtCName->setText(cmbCompany->itemText(i));
    m_treeCo = m_codes.at(i);
    m_treeCoSet = true;
    m_tree.show(m_draft.rows(m_treeCo));
}

void frmUserMaster::showUserFields(const UserRecord* u)
{
    if (u)
        txtValue->setText(ValueText(u->value));
}

void frmUserMaster::fieldsEmptied() { txtSpDis_A->setText(QStringLiteral("0.00")); }

void frmUserMaster::fillSave(UserSave& s) { s.value = Val(txtValue->text()); }

void frmUserMaster::showBrowseRights() { selectFirstCompany(); }

void frmUserMaster::afterAddPrepared() { selectFirstCompany(); }

void frmUserMaster::refreshRights() { selectFirstCompany(); }

// A hidden txtValue keeps its text, and fillSave still reads it.
void frmUserMaster::editStarted() { txtValue->setVisible(shownCode() == kDefaultUser); }

// Choosing the same company again moves ticks that are so far only in the tree into the draft.
void frmUserMaster::beforeSave() { chooseCompany(); }

void frmUserMaster::afterSaved(const UserRecord& saved, bool added)
{
    // The list is not read again: a new user joins its end and stays current,
    // an edited one is written on his entry.
    if (added) {
        m_users.append(saved);
        m_pos = int(m_users.size()) - 1;
    } else if (m_pos >= 0 && m_pos < int(m_users.size())) {
        UserRecord& u = m_users[m_pos];
        u.userName = saved.userName;
        u.fullName = saved.fullName;
        u.designation = saved.designation;
        u.balDisp = saved.balDisp;
        u.value = saved.value;
    }
}
