#pragma once
// "Printing": quotations previewed or printed, one page each (further pages
// when a rate table is long), for a range of numbers or the ones ticked in
// its list, with its own printer, font, paper and margin settings kept per
// document code. The caller names the layout, the document code and the two
// tables, then shows it.
#include <QDialog>

class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace invoices {

class frmPrinting : public QDialog {
    Q_OBJECT
public:
    explicit frmPrinting(QWidget* parent = nullptr);

    // Set before load().
    QString BillType, xDbc, FileName1, FileName2, InvString, PrintingName;
    // Lists, settings and the proposed numbers.
    void load();

    QComboBox* cmbFromBill = nullptr;
    QComboBox* cmbToBill = nullptr;
    QCheckBox* chkSelect = nullptr;
    Grid* grdBill = nullptr;
    QCheckBox* chkPrintHeading = nullptr;
    QComboBox* cmbPrinter = nullptr;
    QComboBox* cmbPaper = nullptr;
    QComboBox* cmbFontName = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QLineEdit* txtTmargin = nullptr;
    QLineEdit* txtLMargin = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLabel* LBLNAME = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void showName();
    void run(bool print);
    void saveSettings();
};

} // namespace invoices
