#pragma once
// "User Master" with rights per company: the rights tree shows and edits the
// rights of the company chosen in cmbCompany; txtCName names the company
// whose rights the tree holds. Besides the login password it keeps only the
// balance flag and a special discount value. No menu opens it.
#include "UserWindow.h"

class QComboBox;

class frmUserMaster : public UserWindow {
    Q_OBJECT
public:
    explicit frmUserMaster(QWidget* parent = nullptr);

    // The choice of a company in cmbCompany: outside browse mode the tree goes
    // into the draft of the company it held, and the chosen company's rights
    // in the draft are shown; in browse mode the shown user's rights of that
    // company.
    void chooseCompany();

protected:
    void addUserFields(QFormLayout* form) override;
    void showUserFields(const useradmin::UserRecord* u) override;
    void fieldsEmptied() override;
    void fillSave(useradmin::UserSave& s) override;
    void showBrowseRights() override;
    QList<int> draftCompanies() const override { return m_codes; }
    int treeCompany() const override { return m_treeCo; }
    void afterAddPrepared() override;
    void refreshRights() override;
    void editStarted() override;
    void beforeSave() override;
    void afterSaved(const useradmin::UserRecord& saved, bool added) override;
    bool escapeCloses() const override { return false; }

private:
    void fillCompanies();
    void selectFirstCompany();
    // The entry of the combo box that its text names, or -1.
    int chosenEntry() const;

    QComboBox* cmbCompany = nullptr;
    QLineEdit* txtCName = nullptr;
    QLineEdit* txtValue = nullptr;
    QLineEdit* txtSpDis_A = nullptr;
    QList<int> m_codes;  // company codes by combo entry
    int m_treeCo = 0;    // the company whose rights the tree holds
    bool m_treeCoSet = false;
    bool m_choosing = false; // its message box must not choose again
};
