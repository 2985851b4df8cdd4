#pragma once
// What the two user windows share: the user list with its navigation, the
// user boxes, the rights tree on the second page of the tab control, the add,
// edit, save, cancel and delete of a user. While a user is added or edited
// the window keeps his rights to itself (a draft) and its save writes them;
// an edit is compared with the user as shown, so a save never writes over
// what another station saved meanwhile. frmUserMasterAllCmp keeps one set of
// rights per user, frmUserMaster one per user and company; each adds its own
// boxes.
#include "RightsTree.h"
#include "UserRules.h"

#include <QDialog>

class Connection;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class UserWindow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool CanAdd MEMBER CanAdd)
    Q_PROPERTY(bool CanEdit MEMBER CanEdit)
    Q_PROPERTY(bool CanDelete MEMBER CanDelete)
    Q_PROPERTY(int Module_Id MEMBER Module_Id)

public:
    ~UserWindow() override;

    // Set by the main window before the show; Add, Edit and Delete are
    // enabled by them once, at load.
    bool CanAdd = false;
    bool CanEdit = false;
    bool CanDelete = false;
    int Module_Id = 0;
    Connection* Cn = nullptr; // the window's connection; not set: CnMain

    enum class Mode { Browse, Add, Edit };
    Mode mode() const { return m_mode; }
    // "null", "add" or "edit".
    QString modeText() const;
    // The position in the user list and the list itself.
    int listPosition() const { return m_pos; }
    const QList<useradmin::UserRecord>& users() const { return m_users; }
    useradmin::RightsTree& rightsTree() { return m_tree; }

    // Runs once, at the first show (or earlier when called).
    void load();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void moveTo(const QString& where); // "F", "P", "N", "L"

    // The window's message box: ErrTyp 0 a warning titled "Corvenal - Error",
    // any other an information titled "Corvenal - Message".
    static void uGiveErr(const QString& text, int errTyp = 0);

protected:
    UserWindow(useradmin::UserFields fields, QWidget* parent);

    // Builds the common boxes and the variant's own (addUserFields); call
    // from the variant's constructor.
    void buildWindow();

    // ---- what each window does its own way --------------------------------
    virtual void addUserFields(QFormLayout* form) = 0;
    // The variant's boxes from the shown user (nullptr: none).
    virtual void showUserFields(const useradmin::UserRecord* u) = 0;
    // After the six user boxes were emptied.
    virtual void fieldsEmptied() {}
    // The variant's columns and its tree's company.
    virtual void fillSave(useradmin::UserSave& s) = 0;
    // The shown user's rights (m_shownRights) in the tree (browse mode).
    virtual void showBrowseRights() = 0;
    // The companies the draft holds rights for (none: one set for all).
    virtual QList<int> draftCompanies() const { return {}; }
    // The company whose rights the tree holds (kAnyCompany: all).
    virtual int treeCompany() const { return useradmin::kAnyCompany; }
    // Add: after the tree was unchecked. Edit: after the draft was prepared.
    virtual void afterAddPrepared() {}
    // Edit: the tree into the draft and shown from it again.
    virtual void refreshRights() = 0;
    // The end of Edit, for every user.
    virtual void editStarted() {}
    virtual void beforeSave() {}
    // The list and its position after a save of the user shown.
    virtual void afterSaved(const useradmin::UserRecord& saved, bool added) = 0;
    virtual bool escapeCloses() const { return true; }

    // The user shown: list entry at the position, or nullptr.
    const useradmin::UserRecord* listUser() const;
    int shownCode() const; // numeric value of the code box
    void reloadUsers();
    // ShowUser: the boxes and the rights of the list's current user, as
    // stored now.
    void showUser();
    // The user of that id as stored now (his list entry when he is gone),
    // kept as shown for the save.
    void showStoredUser(int userId);
    // The save failed or a query failed: the database's message.
    static void showDbError(const entry::ErrNumDesc& e);
    static void showDbError(const Connection& cn);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Connection& cn() const;

    useradmin::UserFields m_fields;
    Mode m_mode = Mode::Browse;
    QList<useradmin::UserRecord> m_users;
    int m_pos = -1;
    QList<useradmin::ModuleDef> m_modules;
    QString m_oldName;
    QString m_shownDelPwHash; // carried over to a user added while he was shown
    QList<useradmin::RightsRow> m_shownRights;   // the shown user's rights rows, of every company
    useradmin::RightsDraft m_draft;              // the rights while a user is added or edited
    ShownRecord m_shown{useradmin::userShape()}; // the shown user as stored when shown

    QPushButton *cmdFirst, *cmdPrev, *cmdNext, *cmdLast;
    QPushButton *cmdAdd, *cmdEdit, *cmdDelete, *cmdSave, *cmdCancel;
    QPushButton *cmdClose, *cmdPrint, *cmdExpand, *cmdCollapse, *cmdSelect, *cmdUnSelect;
    QTabWidget* sTab;
    QTreeWidget* tvRights;
    QLineEdit *txtUserCode, *txtUserName, *txtFullName, *txtDesignation, *txtPassword, *txtConfirmPassword;
    QLabel* lblConfirmPassword;
    QCheckBox* chkBalance;
    useradmin::RightsTree m_tree;

private:
    void setEditLayout(bool on);
    void emptyBoxes();
    // The boxes and the rights of that user (nullptr: none).
    void displayUser(const useradmin::UserRecord* u);
    // Back to browse mode with the draft dropped.
    void endEdit();
    void onTreeItemChanged(class QTreeWidgetItem* item, int column);

    bool m_loaded = false;
};
