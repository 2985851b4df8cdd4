#pragma once
// The company master: the companies of the main database (CompanyMast) with
// their addresses, tax numbers, bill lines, royalty per ton, database place
// and the company's login to the state mining portal. Companies are edited,
// listed and deleted here, not created: Add does nothing. Everything runs on
// the main connection.
#include "masters/base/MasterWindow.h"

class FolderLists;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

class frmCMast : public MasterWindow {
    Q_OBJECT

public:
    explicit frmCMast(QWidget* parent = nullptr);

    void Display(Recordset& rs) override;

    QLineEdit* txtName;
    QLineEdit* txtDataPrefix;
    QLineEdit* txtAdd1;
    QLineEdit* txtAdd2;
    QLineEdit* txtAdd3;
    QLabel* lblUperT;
    QLineEdit* txtUperT;
    QLineEdit* txtPrefix;
    QLineEdit* txtPhone;
    QComboBox* cmbState;
    QLineEdit* txtLoc;
    QLineEdit* txtPin;
    QLineEdit* txtGSTNo;
    QLineEdit* txtPanNo;
    QLineEdit* txtBusinessDtl;
    QLineEdit* txtRmk;
    QLineEdit* txtBRmk1;
    QLineEdit* txtBRmk2;
    QLineEdit* txtWebLogin;
    QLineEdit* txtWebPw;
    QLineEdit* txtPlace;
    QLineEdit* txtWebLink;
    QLineEdit* txtDataPath;
    QComboBox* drvDataPath;
    QListWidget* dirDataPath;
    QLineEdit* txtFirmType;
    QGroupBox* fraYear;
    QLineEdit* txtFromDate;
    QLineEdit* txtToDate;

protected:
    void fillCombos() override;
    void loadRecords() override;
    QWidget* firstField() const override;
    void onAdd() override;
    void onEdit() override;
    void onSave() override;
    void onCancel() override;
    void onDelete() override;
    bool validate() override;
    ColumnValues columnValues() const override;
    void afterCommit(int key) override;

private:
    void buildForm();
    // The royalty per ton is shown, and written, at the top site-password
    // level only.
    bool royaltyShown() const;

    FolderLists* m_folders = nullptr;
};
