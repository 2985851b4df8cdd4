#pragma once
// The state master: the states with their GST state codes (StateMast). A
// saved code is given to every party stored with that state name.
#include "masters/base/MasterWindow.h"

class QLineEdit;

class frmStateMast : public MasterWindow {
    Q_OBJECT

public:
    explicit frmStateMast(QWidget* parent = nullptr);

    void Display(Recordset& rs) override;

    QLineEdit* txtStateName;
    QLineEdit* txtStateNo;

protected:
    QWidget* firstField() const override;
    bool validate() override;
    ColumnValues columnValues() const override;
    void afterCommit(int key) override;
};
