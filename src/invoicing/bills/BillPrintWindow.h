#pragma once
// What the two bill print windows share: the list of a period's GST sales
// bills with its tick column (its columns a small table per window), the
// "Filter" frame that refills it, the print settings panel loaded on opening
// and written once on leaving, the Preview, Print and Cancel buttons, and a
// run of sales bills by number through the panel. Each window makes the parts
// where its layout puts them (the order they are made is the focus order) and
// adds its own.
#include "BillPrintPanel.h"
#include "core/contracts/SlipPrintRequest.h"

#include <QDialog>
#include <QSet>
#include <QStringList>

#include <functional>
#include <span>

class Grid;
class GridFeed;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace invoices {

// What a column of the bill list shows of a bill.
enum class BillField { Tick, Number, Date, Party, Amount, Tons, FromDate, ToDate };

struct BillColumn {
    const char* heading; // a second heading line after "\n"
    int widthTwips;
    BillField field;
    Qt::Alignment align = {}; // none: the grid's own
};

class BillPrintWindow : public QDialog, public SlipPrintWindow {
    Q_OBJECT
public:
    Grid* grdBill = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* cmdRef = nullptr;
    BillPrintPanel* panel = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    // Leaving writes the settings row (and what the window keeps) once.
    void reject() override;

protected:
    using QDialog::QDialog;

    // The bill grid with these columns; reportErrors: a failed read of the
    // list is said in a message.
    Grid* makeBillList(std::span<const BillColumn> columns, bool reportErrors);
    // The "Filter" frame: From Date, To Date and the button that refills.
    QGroupBox* makeFilter(const QString& buttonCaption);
    BillPrintPanel* makePanel(const BillPrintPanel::Shape& shape);
    // Preview, Print and Cancel in a row; they run (once the list being read
    // is in) and leave the window.
    QHBoxLayout* makeButtons(const QString& previewCaption, const QString& printCaption);

    // Keeps the opener's request and loads the panel; false when no printer
    // can be chosen.
    bool open(const SlipPrintRequest& request);
    const SlipPrintRequest& request() const { return m_request; }
    bool loaded() const { return m_loaded; }
    // The request is for sales bills (the other bill types are not built).
    bool sales() const;
    // Carting bills: a bill type other than the sales bills' and the memos'.
    bool carting() const;

    // Refills the list with the bills of the filter's period, highest number
    // first, each row with its tick box and the bill's id as its data: read
    // while the window answers (GridFeed).
    void fillBillList();
    void clearBillList();
    // `then` at once, or once the list being read is in, a list whose read
    // failed read again first (a later call takes the place of one still
    // waiting); when it cannot be read, nothing runs (told).
    void afterBillList(std::function<void()> then);
    // The bill numbers of the ticked rows, top to bottom.
    QStringList tickedNumbers() const;
    // Prints or previews the sales bills of the numbers through the panel.
    void printSales(bool print, const QStringList& numbers, InvoiceForm form);
    // The ticked bills of the list by their keys, each read by its key.
    QStringList tickedKeys() const;
    // Prints or previews the bills of the keys, named to the clerk by their
    // numbers (in the keys' order).
    void printSalesByKey(bool print, const QStringList& keys, const QStringList& numbers, InvoiceForm form);

    virtual void run(bool print) = 0;
    // What the window keeps besides the settings row when it is left.
    virtual void leaving() {}

private:
    // The list read, the bills of these ids ticked as they come.
    void readBillList(const QSet<qint64>& ticked);

    GridFeed* m_feed = nullptr;
    std::function<void()> m_afterList;
    bool m_listFailed = false;   // the last read of the list failed
    QSet<qint64> m_failedTicks;  // the bills it had ticked
    std::span<const BillColumn> m_columns;
    bool m_reportErrors = false;
    SlipPrintRequest m_request;
    bool m_loaded = false;
    bool m_left = false;
};

} // namespace invoices
