/*
 * Runs the common part of a user dialog: it pages through the stored users and takes one through
 * add, edit, save, cancel or delete. Showing a user rereads his row and rights from the database
 * into the boxes, m_shown and m_shownRights. Add and Edit prepare m_draft and switch m_mode; Save
 * checks the boxes, stores the tree in the draft and hands a UserSave to saveUser together with
 * m_shown. endEdit then drops the draft and returns to browsing. The derived window fills in its
 * own fields and rights display through virtual calls, and must call buildWindow before the first
 * show.
 */
#include "UserWindow.h"

#include "AdminWindows.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/Questions.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/Numbers.h"
#include "core/routines/SameNames.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "shell/mainwindow/frmMain.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace useradmin;

namespace {
// What no user name equals: the old name while a user is added.
const QString kNoOldName = QStringLiteral("~`~1`");

// Auto-default is off so that Enter in one of the boxes does not press a button of the dialog.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new PushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// QLineEdit applies maxLength to text set by code as well as to typing.
QLineEdit* box(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}
} // namespace

// Creates the common controls and their connections but no layout, which buildWindow adds later.
// m_tree works on tvRights, so tvRights must stay declared before m_tree in the class: members are
// initialised in declaration order.
UserWindow::UserWindow(UserFields fields, QWidget* parent)
    : QDialog(parent), m_fields(fields), tvRights(new QTreeWidget(this)), m_tree(tvRights)
{
    setWindowTitle(QStringLiteral("User Master"));
    cmdFirst = button(this, "cmdFirst", QStringLiteral("|<"));
    cmdPrev = button(this, "cmdPrev", QStringLiteral("<"));
    cmdNext = button(this, "cmdNext", QStringLiteral(">"));
    cmdLast = button(this, "cmdLast", QStringLiteral(">|"));
    cmdAdd = button(this, "cmdAdd", QStringLiteral("&Add"));
    cmdEdit = button(this, "cmdEdit", QStringLiteral("&Edit"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdSave = button(this, "cmdSave", QStringLiteral("Save"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    sTab = new QTabWidget(this);
    sTab->setObjectName(QStringLiteral("sTab"));
    cmdClose = button(this, "cmdClose", QStringLiteral("E&xit"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("Print"));
    cmdExpand = button(this, "cmdExpand", QStringLiteral("Expand All"));
    cmdCollapse = button(this, "cmdCollapse", QStringLiteral("Collapse All"));
    cmdSelect = button(this, "cmdSelect", QStringLiteral("Select All"));
    cmdUnSelect = button(this, "cmdUnSelect", QStringLiteral("UnSelect All"));
    tvRights->setObjectName(QStringLiteral("tvRights"));
    tvRights->setHeaderHidden(true);
    // A scroll area's mouse events arrive at its viewport, so a filter on tvRights itself would
    // not see the clicks.
    tvRights->viewport()->installEventFilter(this);
    txtUserCode = box(this, "txtUserCode", 10);
    txtUserCode->setReadOnly(true);
    txtUserName = box(this, "txtUserName", 30);
    txtFullName = box(this, "txtFullName", 100);
    txtDesignation = box(this, "txtDesignation", 100);
    txtPassword = box(this, "txtPassword", 100);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtConfirmPassword = box(this, "txtConfirmPassword", 100);
    txtConfirmPassword->setEchoMode(QLineEdit::Password);
    lblConfirmPassword = new QLabel(QStringLiteral("&Confirm Password :"), this);
    lblConfirmPassword->setObjectName(QStringLiteral("lblConfirmPassword"));
    lblConfirmPassword->setBuddy(txtConfirmPassword);
    chkBalance = new QCheckBox(QStringLiteral("Display Online A/c Bal. In Trasaction"), this);
    chkBalance->setObjectName(QStringLiteral("chkBalance"));

    connect(cmdFirst, &QPushButton::clicked, this, [this] { moveTo(QStringLiteral("F")); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { moveTo(QStringLiteral("P")); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { moveTo(QStringLiteral("N")); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { moveTo(QStringLiteral("L")); });
    connect(cmdAdd, &QPushButton::clicked, this, &UserWindow::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &UserWindow::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &UserWindow::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &UserWindow::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &UserWindow::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdExpand, &QPushButton::clicked, this, [this] {
        WaitCursor wait;
        tvRights->expandAll();
    });
    connect(cmdCollapse, &QPushButton::clicked, this, [this] {
        WaitCursor wait;
        tvRights->collapseAll();
    });
    // The mode check backs up the disabled buttons of setEditLayout: in browse mode the tree has
    // to keep showing the stored rights.
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        if (m_mode != Mode::Browse)
            m_tree.setAll(true);
    });
    connect(cmdUnSelect, &QPushButton::clicked, this, [this] {
        if (m_mode != Mode::Browse)
            m_tree.setAll(false);
    });
    connect(tvRights, &QTreeWidget::itemChanged, this, &UserWindow::onTreeItemChanged);
}

UserWindow::~UserWindow() = default;

// Separate from the constructor because it calls addUserFields, which is pure virtual and cannot
// reach the derived class while the base is still being constructed. The layouts move the controls
// from the window onto their pages. The rights page must stay the second tab, since other methods
// address it as index 1.
void UserWindow::buildWindow()
{
    auto* userPage = new QWidget(sTab);
    userPage->setObjectName(QStringLiteral("pageUser"));
    auto* form = new QFormLayout(userPage);
    auto row = [&](const QString& caption, QLineEdit* e) {
        auto* l = new QLabel(caption, userPage);
        l->setBuddy(e);
        form->addRow(l, e);
    };
    row(QStringLiteral("&User Code :"), txtUserCode);
    row(QStringLiteral("&User Name :"), txtUserName);
    row(QStringLiteral("&Full Name :"), txtFullName);
    row(QStringLiteral("&Designation :"), txtDesignation);
    row(QStringLiteral("Login &Password :"), txtPassword);
    // This row uses a member label, because setEditLayout hides the label along with its box.
    form->addRow(lblConfirmPassword, txtConfirmPassword);
    addUserFields(form);
    sTab->addTab(userPage, QStringLiteral("User Details"));

    auto* rightsPage = new QWidget(sTab);
    rightsPage->setObjectName(QStringLiteral("pageRights"));
    auto* rl = new QHBoxLayout(rightsPage);
    rl->addWidget(tvRights, 1);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdExpand, cmdCollapse, cmdSelect, cmdUnSelect, cmdPrint})
        side->addWidget(b);
    side->addStretch();
    rl->addLayout(side);
    sTab->addTab(rightsPage, QStringLiteral("User Rights"));

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        bar->addWidget(b);
    bar->addStretch();
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdSave, cmdCancel, cmdClose})
        bar->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addWidget(sTab, 1);
    top->addLayout(bar);
    resize(620, 520);
}

// Looked up at each call, so Cn may be set at any time between construction and load.
Connection& UserWindow::cn() const { return Cn ? *Cn : CnMain(); }

QString UserWindow::modeText() const
{
    switch (m_mode) {
    case Mode::Add: return QStringLiteral("add");
    case Mode::Edit: return QStringLiteral("edit");
    case Mode::Browse: break;
    }
    return QStringLiteral("null");
}

void UserWindow::uGiveErr(const QString& text, int errTyp)
{
    if (errTyp == 0)
        Ui::MsgBox(text, Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Corvenal - Error"));
    else
        Ui::MsgBox(text, Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Corvenal - Message"));
}

// This overload takes an error that a failed save or delete handed back; the other reports from
// the connection after a failed query.
void UserWindow::showDbError(const entry::ErrNumDesc& e) { ClsEntry().GenerateErr(e.num, e.desc); }
void UserWindow::showDbError(const Connection& c) { ClsEntry().GenerateErr(c); }

void UserWindow::showEvent(QShowEvent* e)
{
    load();
    QDialog::showEvent(e);
}

// The flag is set before the work, so a load that failed is not repeated at the next show. The
// list opens on its last user: with 5 users m_pos is 4, and with none it is -1, which listUser
// turns into nullptr.
void UserWindow::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Rights rows of user 0 that an older version left behind go.
    if (!clearScratch(cn()) || !loadModules(cn(), &m_modules))
        showDbError(cn());
    m_mode = Mode::Browse;
    m_tree.build(m_modules);
    reloadUsers();
    m_pos = int(m_users.size()) - 1;
    showUser();
    setEditLayout(false);
    cmdAdd->setEnabled(CanAdd);
    cmdEdit->setEnabled(CanEdit);
    cmdDelete->setEnabled(CanDelete);
}

void UserWindow::reloadUsers()
{
    if (!loadUsers(cn(), &m_users))
        showDbError(cn());
}

// The pointer leads into m_users, so it must not be kept across reloadUsers or any other change of
// the list.
const UserRecord* UserWindow::listUser() const
{
    return m_pos >= 0 && m_pos < int(m_users.size()) ? &m_users.at(m_pos) : nullptr;
}

// Reads the code as a number, so leading zeros do not matter: "0001" gives 1.
int UserWindow::shownCode() const { return int(ValInt(txtUserCode->text())); }

void UserWindow::emptyBoxes()
{
    for (QLineEdit* e : {txtUserCode, txtUserName, txtDesignation, txtPassword, txtConfirmPassword, txtFullName})
        e->clear();
    fieldsEmptied();
}

void UserWindow::showUser()
{
    const UserRecord* u = listUser();
    if (u)
        showStoredUser(u->userId);
    else
        displayUser(nullptr);
}

// Rereads the user instead of relying on the list, which may be older than another station's save.
// If the row is gone or cannot be read, his list entry is shown instead; if he is not in the list
// either, the boxes are emptied.
void UserWindow::showStoredUser(int userId)
{
    // Taken before the boxes are filled: a save another station makes in
    // between then refuses this window's save rather than slipping past it.
    if (!m_shown.take(cn(), userId))
        m_shown.clear();
    UserRecord stored;
    bool found = false;
    if (!loadUser(cn(), userId, &stored, &found) || !loadRights(cn(), userId, kAnyCompany, &m_shownRights))
        showDbError(cn());
    const UserRecord* u = nullptr;
    // The fresh row also replaces the list entry, so the list does not fall behind what is on
    // screen.
    for (UserRecord& listed : m_users) {
        if (listed.userId != userId)
            continue;
        if (found)
            listed = stored;
        u = &listed;
    }
    displayUser(found ? &stored : u);
}

// Expects m_shownRights to be loaded already, because showBrowseRights draws the tree from it. The
// password box stays empty for every user. The rights tab is hidden for user 1 and visible when
// there is no user.
void UserWindow::displayUser(const UserRecord* u)
{
    emptyBoxes();
    if (!u) {
        m_shown.clear();
        m_shownRights.clear();
    } else {
        txtUserCode->setText(QString::number(u->userId));
        txtUserName->setText(u->userName);
        txtFullName->setText(u->fullName);
        txtDesignation->setText(u->designation);
        chkBalance->setChecked(u->balDisp);
        m_shownDelPwHash = u->delPwHash;
    }
    showUserFields(u);
    showBrowseRights();
    sTab->setTabVisible(1, !u || u->userId != kDefaultUser);
}

// Add, Edit and Delete are only hidden and shown here, never enabled, so the permissions that load
// applied to them survive each edit. The navigation and Exit buttons go too, which leaves Save and
// Cancel as the way out of an edit by button.
void UserWindow::setEditLayout(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdCancel),
                       static_cast<QWidget*>(lblConfirmPassword), static_cast<QWidget*>(txtConfirmPassword)})
        w->setVisible(on);
    for (QWidget* w : {static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(txtFullName),
                       static_cast<QWidget*>(txtDesignation), static_cast<QWidget*>(txtPassword),
                       static_cast<QWidget*>(cmdSelect), static_cast<QWidget*>(cmdUnSelect)})
        w->setEnabled(on);
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdFirst, cmdPrev, cmdNext, cmdLast, cmdClose})
        b->setVisible(!on);
}

// Next and Previous stop at the ends instead of wrapping: with 3 users last is 2, so Next at 2
// stays at 2 and Previous at 0 stays at 0. Other letters keep the position and just reread the
// user.
void UserWindow::moveTo(const QString& where)
{
    if (m_mode != Mode::Browse || m_users.isEmpty())
        return;
    const int last = int(m_users.size()) - 1;
    if (where == QLatin1String("F"))
        m_pos = 0;
    else if (where == QLatin1String("L"))
        m_pos = last;
    else if (where == QLatin1String("N"))
        m_pos = qMin(m_pos + 1, last);
    else if (where == QLatin1String("P"))
        m_pos = qMax(m_pos - 1, 0);
    showUser();
}

// Leaves m_pos alone, so Cancel can return to the user shown before. The code put in the box is a
// forecast, "10" when the last id is 9; the key is settled by saveUser. The draft starts without
// any rights rows and the tree unchecked to match.
void UserWindow::cmdAdd_Click()
{
    if (m_mode != Mode::Browse)
        return;
    WaitCursor wait;
    m_mode = Mode::Add;
    setEditLayout(true);
    emptyBoxes();
    txtUserCode->setText(nextUserCode(m_users));
    m_oldName = kNoOldName;
    m_draft.prepare(m_modules, {}, draftCompanies());
    m_tree.setAll(false);
    afterAddPrepared();
    sTab->setTabVisible(1, true);
    txtUserName->setFocus();
}

// Needs a user in the boxes, hence the test for an empty code. User 1 gets no draft, which agrees
// with cmdSave_Click leaving his rights out of the save.
void UserWindow::cmdEdit_Click()
{
    if (m_mode != Mode::Browse || txtUserCode->text().isEmpty())
        return;
    WaitCursor wait;
    m_mode = Mode::Edit;
    m_oldName = txtUserName->text();
    setEditLayout(true);
    if (shownCode() != kDefaultUser) {
        // His rights as shown, kept by this window alone until its save.
        m_draft.prepare(m_modules, m_shownRights, draftCompanies());
        refreshRights();
    }
    editStarted();
    txtUserName->setFocus();
}

// Checks the boxes first, then builds the UserSave and passes it on. A failed check, a taken name
// or a database error returns with the mode, boxes and draft untouched, so the user can correct
// and save again. Success and a change by another station both end the edit.
void UserWindow::cmdSave_Click()
{
    if (m_mode == Mode::Browse)
        return;
    const bool adding = m_mode == Mode::Add;
    const bool withRights = adding || shownCode() != kDefaultUser;
    if (withRights)
        beforeSave();
    if (IsBlankField(txtUserName, QStringLiteral("User Name")))
        return;
    // A stored password is never shown: an edit that leaves the box blank
    // keeps it; a new user must be given one.
    if (adding && IsBlankField(txtPassword, QStringLiteral("Password")))
        return;
    const QString name = txtUserName->text().trimmed();
    // The query is skipped while the name still reads as the old one, since it would find the
    // edited user himself. kNoOldName makes the check run for a new user.
    if (!SameName(name, m_oldName)) {
        bool failed = false;
        const bool taken = nameTaken(cn(), name, &failed);
        if (failed) {
            showDbError(cn());
            return;
        }
        if (taken) {
            uGiveErr(QStringLiteral("This User Name Already Exists. Enter Other User Name"));
            txtUserName->setFocus();
            return;
        }
    }
    // Compared exactly, blanks and case included. An edit that leaves both boxes empty passes and
    // keeps the stored password.
    if (txtPassword->text() != txtConfirmPassword->text()) {
        uGiveErr(QStringLiteral("Password and ConfirmPassword Doesn't Match. Enter Valid Password"));
        txtConfirmPassword->setFocus();
        return;
    }

    WaitCursor wait;
    UserSave s;
    s.fields = m_fields;
    s.adding = adding;
    s.userId = shownCode();
    s.userName = name;
    s.fullName = txtFullName->text();
    s.designation = txtDesignation->text();
    if (!txtPassword->text().isEmpty()) {
        s.passwordHash = Secrets::hashPassword(txtPassword->text());
        // An empty hash means "keep the stored password" to saveUser, so a failed hash has to stop
        // here or the new password would be dropped without a word.
        if (s.passwordHash.isEmpty()) {
            uGiveErr(QStringLiteral("The password could not be stored. Nothing was saved."));
            return;
        }
    }
    s.balDisp = chkBalance->isChecked();
    fillSave(s);
    s.withRights = withRights;
    if (withRights) {
        // The tree holds ticks that the draft has not seen yet; they must be stored before the
        // draft is copied into the save.
        m_draft.store(m_tree.states(), treeCompany());
        s.rights = m_draft;
    }
    // Passing m_shown lets saveUser notice another station's save, and on success brings m_shown
    // up to date, so a second edit is compared with this save and not with the earlier state.
    const SaveOutcome r = saveUser(cn(), s, &m_shown);
    if (r.changedMeanwhile) {
        // Another station saved this user since he was shown: nothing is
        // written, and he is shown as he is stored now.
        ShownRecord::tellChanged();
        // The edit ends before the reread, because displayUser draws the rights in their browse
        // form.
        endEdit();
        showStoredUser(s.userId);
        return;
    }
    if (r.nameTaken) {
        // Another station gave the name to a user while this one was typed.
        uGiveErr(QStringLiteral("This User Name Already Exists. Enter Other User Name"));
        txtUserName->setFocus();
        return;
    }
    if (!r.ok) {
        if (r.userMissing)
            uGiveErr(QStringLiteral("This User no longer exists. It may have been deleted at another computer."));
        else
            showDbError(r.error);
        return;
    }
    // Put together from the values just sent, so afterSaved can update the list without another
    // query.
    UserRecord saved;
    saved.userId = r.userId;
    saved.userName = s.userName;
    saved.fullName = s.fullName;
    saved.designation = s.designation;
    saved.balDisp = s.balDisp;
    saved.showOpBal = s.showOpBal;
    saved.chlnEdit = s.chlnEdit;
    saved.changeRate = s.changeRate;
    saved.changeWeight = s.changeWeight;
    saved.value = s.value;
    // Without a new delete password, an edit keeps the hash of the shown user and an added user
    // gets "". A given value wins in both cases, even an empty one.
    saved.delPwHash = s.delPwHash.value_or(adding ? QString() : m_shownDelPwHash);
    m_shownDelPwHash = saved.delPwHash;
    // Must come before endEdit, which clears the draft.
    if (withRights)
        m_shownRights = m_draft.rows();
    // The written key can differ from the forecast in the box, for example when another station
    // added a user in between.
    txtUserCode->setText(QString::number(r.userId));
    txtPassword->clear();
    txtConfirmPassword->clear();
    // The login state is refreshed first, then the main window is told to show it.
    if (r.userId == ls().LoginUserId) {
        refreshLoginUser(r.userId, s.userName);
        if (frmMain* m = MainWindowOf(this))
            m->ShowLoginValues();
    }
    // Browse mode is back before afterSaved runs, so a navigation or redisplay there is not
    // refused by the mode check.
    endEdit();
    afterSaved(saved, adding);
}

// Nothing was written during the edit, so dropping the draft and rereading the user at m_pos is
// enough to undo it.
void UserWindow::cmdCancel_Click()
{
    if (m_mode == Mode::Browse)
        return;
    endEdit();
    showUser();
}

void UserWindow::endEdit()
{
    m_draft.clear();
    setEditLayout(false);
    m_mode = Mode::Browse;
}

void UserWindow::cmdDelete_Click()
{
    if (m_mode != Mode::Browse || txtUserCode->text().isEmpty())
        return;
    const int code = shownCode();
    if (code == kDefaultUser) {
        uGiveErr(QStringLiteral("You Cannot Delete this User. It is Default User"));
        return;
    }
    if (!questions::confirmed(questions::deleteUser()))
        return;
    WaitCursor wait;
    entry::ErrNumDesc err;
    if (!deleteUser(cn(), code, &err)) {
        showDbError(err);
        return;
    }
    // The old position may no longer exist after a delete, so the window goes to the first user,
    // or to -1 when the list is empty.
    reloadUsers();
    m_pos = m_users.isEmpty() ? -1 : 0;
    showUser();
}

// Changes the tree wrapper makes while filling are ignored; only the check column counts.
void UserWindow::onTreeItemChanged(QTreeWidgetItem* item, int column)
{
    if (column != 0 || m_tree.filling())
        return;
    // The signal arrives after the box has flipped, so setting the opposite restores it: a ticked
    // right that was clicked now reads unchecked and is ticked again.
    if (m_mode == Mode::Browse) {
        // Rights change only in add and edit mode: the stored state stays shown.
        m_tree.setChecked(item, item->checkState(0) != Qt::Checked);
        return;
    }
    m_tree.propagate(item);
}

// Only explains why a click has no effect; the event is passed on and not swallowed. Undoing the
// tick is left to onTreeItemChanged, which also covers the space key, as that does not come
// through here.
bool UserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvRights->viewport() && event->type() == QEvent::MouseButtonPress && m_mode == Mode::Browse)
        uGiveErr(QStringLiteral("You cannot Edit in Normal Mode. If you want to Edit Rights then Please Click on Edit"));
    return QDialog::eventFilter(watched, event);
}

void UserWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed even when escapeCloses says no; passed on, it would make QDialog reject
    // and close the window anyway.
    if (e->key() == Qt::Key_Escape) {
        if (escapeCloses())
            close();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
