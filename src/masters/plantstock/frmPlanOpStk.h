#pragma once
// The plant opening stock: the opening stock in tons of each crusher plant
// (a party marked as a plant) for the login's financial year (PlantOpStk).
// Rows of every year are browsed; a save writes the login year. The plant's
// key is taken by its name from the local copy of the party master.
#include "masters/base/MasterWindow.h"

class QComboBox;
class QLineEdit;

class frmPlanOpStk : public MasterWindow {
    Q_OBJECT

public:
    explicit frmPlanOpStk(QWidget* parent = nullptr);

    void Display(Recordset& rs) override;

    QComboBox* cmbPcode;
    QLineEdit* txtOpStk;

protected:
    void fillCombos() override;
    void loadRecords() override;
    QWidget* firstField() const override;
    QString onLineAddName() const override;
    bool validate() override;
    ColumnValues columnValues() const override;

private:
    // The plant's key in the local party master, by the name in the box;
    // "" when the name is not there; nothing when it could not be read.
    std::optional<QString> plantKey() const;
    QString m_plantKey; // found by validate, stored by columnValues
};
