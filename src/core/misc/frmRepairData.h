#pragma once
// "Compact & Repair Database": picks a local database file. Its Repair button
// does nothing, as designed; the compact and repair itself is
// RepairDatabase (RepairDatabase.h), which no control calls.
#include <QDialog>

class QLineEdit;
class QPushButton;

class frmRepairData : public QDialog {
    Q_OBJECT
public:
    explicit frmRepairData(QWidget* parent = nullptr);

    void cmdBrowseClick();

private:
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
};
