#pragma once
// The bill selection window "BILL PRINTING": the GST sales bills of a period
// with their amounts and tons; up to 25 ticked bills printed or previewed in
// one run with the selection form of the tax invoice (bill number as a bar
// code); Delete removes a bill (with the user's delete right, never one
// registered with the e-invoice system); Enter or a double-click opens the
// bill in the sales bill entry window. Its print settings are the bill print
// dialog's row; its period is kept under its own name.
#include "BillPrintWindow.h"

class QLabel;

namespace invoices {

class frmBillPrintingSelect : public BillPrintWindow {
    Q_OBJECT
public:
    explicit frmBillPrintingSelect(QWidget* parent = nullptr);

    // The bill rows the list shows whole at its least height: a full run.
    static constexpr int kBillRowsShown = 25;

    void setSlipPrint(const SlipPrintRequest& request) override;

    QLabel* lblOpBalTip = nullptr;

protected:
    void run(bool print) override;
    void leaving() override;

private:
    void deleteBill();
    void openBill();
};

} // namespace invoices
