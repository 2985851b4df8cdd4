#pragma once
// The twin tax-type masters: frmTax keeps the tax types of material bills
// (GstType), frmTaxC those of carting bills (GstTypeC), each with a fixed
// row that opening the window makes sure of ("Tax Free", "Bill Of Supply").
// Bills choose a type by its name and store its number (Type).
#include "masters/base/MasterWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TaxTypeWindow : public MasterWindow {
    Q_OBJECT
    // How the window is opened, read like CallFrom: 0 the last row, 1 one new
    // row handed back, any other value the row of ViewSelectedId.
    Q_PROPERTY(int MCallFrom READ mCallFrom WRITE setMCallFrom)

public:
    int mCallFrom() const { return CallFrom; }
    void setMCallFrom(int v) { CallFrom = (v == 0 || v == 1) ? v : 2; }

    void Display(Recordset& rs) override;

    QLineEdit* txtType;
    QLineEdit* txtTname;
    QCheckBox* chkVatYN;
    QCheckBox* chkCstYN;

protected:
    TaxTypeWindow(const char* name, const QString& table, const QString& caption, const QString& fixedRow,
                  int nameLength, QWidget* parent);

    // The rows of the two flags, after the window's own fields.
    void addFlagRows();

    // The window's own fields, after Type and the description.
    virtual void displayRates(Recordset& r) = 0;
    virtual ColumnValues rateValues() const = 0;
    virtual bool validateRates() { return true; }

    void loadRecords() override;
    QWidget* firstField() const override;
    void afterAdd() override;
    void onEdit() override;
    bool validate() override;
    ColumnValues columnValues() const override;
    QVariant usedValue() const override;

private:
    bool ensureFixedRow();
    QString m_fixedRow;
};

// Tax types of material bills.
class frmTax : public TaxTypeWindow {
    Q_OBJECT

public:
    explicit frmTax(QWidget* parent = nullptr);

    QLineEdit* txtStp;
    QLineEdit* txtCstp;

protected:
    void displayRates(Recordset& r) override;
    ColumnValues rateValues() const override;
};

// Tax types of carting bills, with their HSN code and GST rate.
class frmTaxC : public TaxTypeWindow {
    Q_OBJECT

public:
    explicit frmTaxC(QWidget* parent = nullptr);

    QLineEdit* txtHSNCode;
    QComboBox* cmbGST_P;
    QLineEdit* txtSGST_P;
    QLineEdit* txtCGST_P;
    QCheckBox* chkIncGST;

protected:
    void fillCombos() override;
    void afterAdd() override;
    void displayRates(Recordset& r) override;
    ColumnValues rateValues() const override;
    bool validateRates() override;
};
