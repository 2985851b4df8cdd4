#pragma once
// The party master: the customers that challans, passes and bills are made
// out to, and the company's own plants (PartyMaster). Opened from the menu,
// for one new party by F3 in another window's party box, and for one party
// from a report row (CallFrom 2), after which it closes on Save or Cancel.
#include "masters/base/MasterWindow.h"
#include "masters/party/PartyState.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class frmPMast : public MasterWindow {
    Q_OBJECT

public:
    explicit frmPMast(QWidget* parent = nullptr);

    void Display(Recordset& rs) override;

    QLineEdit* txtName;
    QLineEdit* txtAdd1;
    QLineEdit* txtAdd2;
    QLineEdit* txtAdd3;
    QComboBox* cmbCity;
    QComboBox* cmbState;
    QLineEdit* txtPhone;
    QLineEdit* txtPinCode;
    QLineEdit* txtMobile;
    QLineEdit* txtEmail;
    QLineEdit* txtGSTNo;
    QLineEdit* txtPanNo;
    QCheckBox* chkPlant;
    QLineEdit* txtOpStk;

protected:
    void fillCombos() override;
    void loadRecords() override;
    QWidget* firstField() const override;
    bool validate() override;
    ColumnValues columnValues() const override;
    std::optional<LocalRow> localRow(int key) const override;

private:
    masters::PartyState m_state; // the state found by the last check
};
