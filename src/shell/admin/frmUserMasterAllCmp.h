#pragma once
// "User Master": the users of the system, their login and delete passwords,
// their five flags and one set of rights per user for every company.
#include "UserWindow.h"

class frmUserMasterAllCmp : public UserWindow {
    Q_OBJECT
public:
    explicit frmUserMasterAllCmp(QWidget* parent = nullptr);

protected:
    void addUserFields(QFormLayout* form) override;
    void showUserFields(const useradmin::UserRecord* u) override;
    void fillSave(useradmin::UserSave& s) override;
    void showBrowseRights() override;
    void refreshRights() override;
    void afterSaved(const useradmin::UserRecord& saved, bool added) override;

private:
    QLineEdit* txtDelPass = nullptr;
    QCheckBox* chkShowRate = nullptr;
    QCheckBox* chkChallanEdit = nullptr;
    QCheckBox* chkChangeRate = nullptr;
    QCheckBox* chkChangeWeight = nullptr;
};
