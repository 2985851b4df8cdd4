#pragma once
// The material master: the stone products that are weighed, billed and
// reported (ItemMaster), with their GST rates, HSN code, unit and report
// order. An on-line add hands back the name alone; the caller finds the
// material by its name.
#include "masters/base/MasterWindow.h"

class QComboBox;
class QLineEdit;

class frmIMast : public MasterWindow {
    Q_OBJECT

public:
    explicit frmIMast(QWidget* parent = nullptr);

    void Display(Recordset& rs) override;

    QLineEdit* txtName;
    QLineEdit* txtShortName;
    QLineEdit* txtHSNCode;
    QComboBox* cmbGST_P;
    QLineEdit* txtSGST_P;
    QLineEdit* txtCGST_P;
    QLineEdit* txtOrdNo;
    QLineEdit* txtSalesRate;
    QLineEdit* txtUnit;

protected:
    void fillCombos() override;
    QWidget* firstField() const override;
    void afterAdd() override;
    bool handsBackKey() const override { return false; }
    bool validate() override;
    ColumnValues columnValues() const override;
    std::optional<LocalRow> localRow(int key) const override;
};
