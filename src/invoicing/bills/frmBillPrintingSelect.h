#pragma once
// The bill selection window "BILL PRINTING": the GST sales bills of a period
// with their amounts and tons; up to 25 ticked bills printed or previewed in
// one run with the selection form of the tax invoice (bill number as a bar
// code); Delete removes a bill (with the user's delete right, never one
// registered with the e-invoice system); Enter or a double-click opens the
// bill in the sales bill entry window. Its print settings are the bill print
// dialog's row; its period is kept under its own name.
#include "contracts/SlipPrintRequest.h"

#include <QDialog>
#include <QStringList>

class Grid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace invoices {

class BillPrintPanel;

class frmBillPrintingSelect : public QDialog, public SlipPrintWindow {
    Q_OBJECT
public:
    explicit frmBillPrintingSelect(QWidget* parent = nullptr);

    void setSlipPrint(const SlipPrintRequest& request) override;

    Grid* grdBill = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* cmdRef = nullptr;
    BillPrintPanel* panel = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblOpBalTip = nullptr;

public slots:
    void reject() override;

private:
    void fillList();
    void run(bool print);
    void deleteBill();
    void openBill();

    SlipPrintRequest m_request;
    bool m_loaded = false;
    bool m_left = false;
};

} // namespace invoices
