#pragma once
// The print settings and options that the bill print dialog and the bill
// selection window share: printer, paper, font and size, the margins and page
// size in centimetres, the company heading, the rule under each line, black
// printing and the copy label. Both windows keep them in one DefaultSetting
// row, found by the document code and the settings key followed by "-" and
// the company code; both run their bills through it.
#include "InvoiceRun.h"
#include "InvoiceOptions.h"
#include "core/routines/ComboAutoComplete.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace invoices {

class BillPrintPanel : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        bool lineTicked = false;    // "Line in Bill" starts ticked
        bool cartingOptions = true; // the hidden memo and carting options, kept with the row
    };
    BillPrintPanel(const Shape& shape, QWidget* parent = nullptr);

    // Opening: the lists filled, the defaults set, the saved row read. False
    // after "Printer Not Install" when no printer can be chosen.
    bool load(const QString& dbc, const QString& printingName);
    // Closing: the settings row written (added when missing).
    void save(const QString& fileName);

    InvoiceOptions options(InvoiceForm form) const;
    // Print (after the internet check) or preview the bills of the numbers,
    // in their order, on the chosen printer and paper.
    BillRunOutcome run(bool print, const QStringList& numbers, InvoiceForm form, const BillReader& read,
                       QWidget* opener);
    // The same for bills of the other layouts (carting bills), whose "Both"
    // is one copy with the two boxes.
    BillRunOutcome runAny(bool print, const QStringList& numbers, const PrintableReader& read, QWidget* opener);

    QComboBox* cmbPrinter = nullptr;
    QComboBox* cmbPaper = nullptr;
    QComboBox* cmbFontName = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QLineEdit* txtLMargin = nullptr;
    QLineEdit* txtTmargin = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QCheckBox* chkHeading = nullptr;
    QCheckBox* chkLine = nullptr;
    QCheckBox* chkBlackPrint = nullptr;
    QCheckBox* chkSite = nullptr;
    QCheckBox* chkOnlyMaterial = nullptr;
    QCheckBox* chkKgs = nullptr;
    QRadioButton* optOriginal = nullptr;
    QRadioButton* optDuplicate = nullptr;
    QRadioButton* optBoth = nullptr;

private:
    BillRunOutcome runPlan(bool print, const QStringList& numbers, InvoiceForm form, const BillReader& read,
                           const PrintableReader& readAny, QWidget* opener);

    const Shape m_shape;
    QString m_dbc, m_key;
};

// The settings key of the invoice windows' row: the caller's key, "-" and
// the company code.
QString invoiceSettingsKey(const QString& printingName);

} // namespace invoices
