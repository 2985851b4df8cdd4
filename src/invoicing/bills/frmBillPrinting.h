#pragma once
// The bill print dialog "BILL PRINTING": a range of bill numbers of a period
// (From and To) or the bills ticked in its list, printed or previewed as tax
// invoices with the shared print settings and options (BillPrintPanel). The
// opener hands it a SlipPrintRequest (settings key, file name, bill type,
// document code, its current number and the bill date).
#include "BillPrintWindow.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

namespace invoices {

class frmBillPrinting : public BillPrintWindow {
    Q_OBJECT
public:
    explicit frmBillPrinting(QWidget* parent = nullptr);

    void setSlipPrint(const SlipPrintRequest& request) override;
    // The numbers a run prints: the ticked bills in list order with
    // "Selected Bill" ticked, else the range from From to To.
    QStringList runNumbers() const;

    QComboBox* cmbFromBill = nullptr;
    QComboBox* cmbToBill = nullptr;
    QCheckBox* chkSelect = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void run(bool print) override;

private:
    void fillLists();
    void fillGrid();
};

// The numbers from the From entry to the To entry of a list, walking towards
// To whichever way it lies; to the end of the list when To is not in it. Each
// entry is found by its text, else by series, serial and year (a number
// typed without its zeros).
QStringList rangeOf(const QStringList& list, const QString& from, const QString& to);

} // namespace invoices
