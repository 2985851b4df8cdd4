#pragma once
// The print settings and options that the bill print dialog and the bill
// selection window share: printer, paper, font and size, the margins and page
// size in centimetres, the company heading, the rule under each line, black
// printing and the copy label. Both windows keep them in one DefaultSetting
// row, found by the document code and the settings key followed by "-" and
// the company code; both run their bills through it. While a run goes on the
// panel names the bill being printed and how far the run has come, the
// window goes on answering, and its Cancel (or Escape, or closing it) stops
// the run after the bill being printed.
#include "InvoiceRun.h"
#include "InvoiceOptions.h"
#include "core/routines/ComboAutoComplete.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace work {
class LongWork;
}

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

    // The window's button that cancels a run while it goes on.
    void cancelWith(QAbstractButton* cancel);
    // A run of bills goes on.
    bool running() const;

    InvoiceOptions options(InvoiceForm form) const;
    // Print (after the internet check) or preview the bills of the numbers,
    // in their order, on the chosen printer and paper.
    // Bills read by their keys are named to the clerk by names (their
    // numbers, in the keys' order).
    BillRunOutcome run(bool print, const QStringList& numbers, InvoiceForm form, const BillReader& read,
                       QWidget* opener, const QStringList& names = {});
    // The same for bills of the other layouts (carting bills), whose "Both"
    // is one copy with the two boxes.
    BillRunOutcome runAny(bool print, const QStringList& numbers, const PrintableReader& read, QWidget* opener,
                          const QStringList& names = {});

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
    QLabel* lblProgress = nullptr; // the bill being printed, while a run goes on
    QProgressBar* pb = nullptr;

private:
    BillRunOutcome runPlan(bool print, const QStringList& numbers, InvoiceForm form, const BillReader& read,
                           const PrintableReader& readAny, QWidget* opener, const QStringList& names);

    const Shape m_shape;
    QString m_dbc, m_key;
    work::LongWork* m_work = nullptr; // a run of bills, on the window's thread
};

// The settings key of the invoice windows' row: the caller's key, "-" and
// the company code.
QString invoiceSettingsKey(const QString& printingName);

} // namespace invoices
