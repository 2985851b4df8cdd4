#pragma once
// "Printing": quotations previewed or printed, one page each (further pages
// when a rate table is long), for a range of numbers or the ones ticked in
// its list, with its own printer, font, paper and margin settings kept per
// document code. The caller names the layout, the document code and the two
// tables, then shows it. While a run goes on the window names the quotation
// being printed and how far the run has come, and its Cancel (or Escape, or
// closing it) stops the run after the quotation being printed.
#include "QuotationSource.h"
#include "invoicing/bills/InvoiceOptions.h"

#include <QDialog>

class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace work {
class LongWork;
}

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
    QLabel* lblProgress = nullptr; // the quotation being printed, while a run goes on
    QProgressBar* pb = nullptr;

public slots:
    void reject() override;

private:
    void showName();
    void run(bool print);
    // One quotation printed or previewed (counted in `printed`); false when
    // its job failed or was cancelled: the run stops.
    bool printQuotation(bool print, const QuotationTables& t, const QString& number, const InvoiceOptions& o,
                        int& printed);
    void saveSettings();

    work::LongWork* m_work = nullptr; // a run of quotations, on the window's thread
};

} // namespace invoices
