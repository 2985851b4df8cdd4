#pragma once
// "Compact & Repair Database": picks a database file and repairs it in its
// place (RepairDatabaseFile), keeping the damaged file beside it. The start-up
// opens it with the file it could not use.
#include <QDialog>

class QLineEdit;
class QPushButton;

class frmRepairData : public QDialog {
    Q_OBJECT
public:
    explicit frmRepairData(QWidget* parent = nullptr);

    void setFileName(const QString& file);
    void cmdBrowseClick();
    void cmdRepairClick();

private:
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
};
