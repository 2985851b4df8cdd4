#pragma once
// The quarry master: the quarries (mines) that inward royalty passes come
// from (MinesMaster), with the lease particulars, the opening stock, the
// quarry it is merged with and its own login to the state mining portal.
// A saved quarry is written into the local masters at once; the inward window
// opens this window by F3 to add one and finds the new key by its name.
#include "masters/base/MasterWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class frmQMast : public MasterWindow {
    Q_OBJECT

public:
    explicit frmQMast(QWidget* parent = nullptr);

    void Display(Recordset& rs) override;

    QLineEdit* txtName;
    QLineEdit* txtPermission;
    QLineEdit* txtPlace;
    QLineEdit* txtGam;
    QLineEdit* txtTaluka;
    QLineEdit* txtOpStk;
    QComboBox* cmbMcode;
    QLineEdit* txtWebLogin;
    QLineEdit* txtWebPw;
    QLineEdit* txtWebLink;
    QCheckBox* chkOnline;

protected:
    void fillCombos() override;
    void loadRecords() override;
    QWidget* firstField() const override;
    void afterAdd() override;
    void onEdit() override;
    bool handsBackKey() const override { return false; }
    bool validate() override;
    ColumnValues columnValues() const override;
    std::optional<LocalRow> localRow(int key) const override;
    void afterCommit(int key) override;

private:
    qlonglong m_mergedKey = 0; // found by validate, stored by columnValues
};
