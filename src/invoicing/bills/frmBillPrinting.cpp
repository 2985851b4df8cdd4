#include "frmBillPrinting.h"

#include "Connection.h"
#include "LoginState.h"
#include "CartingBillLayout.h"
#include "CartingBillSource.h"
#include "MemoBillLayout.h"
#include "MemoBillSource.h"
#include "SalesBillReader.h"
#include "grid/Grid.h"
#include "routines/Dates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoices {

namespace {

const BillColumn kDialogColumns[] = {
    {"Sel", 435, BillField::Tick},
    {"Bill No.", 1200, BillField::Number},
    {"Bill Date", 1095, BillField::Date},
    {"Party Name", 2895, BillField::Party},
};

} // namespace

QStringList rangeOf(const QStringList& list, const QString& from, const QString& to)
{
    const qsizetype i = list.indexOf(from);
    if (i < 0)
        return {};
    const qsizetype j = list.indexOf(to);
    if (j < 0)
        return list.mid(i);
    QStringList out;
    for (qsizetype k = i;; k += j >= i ? 1 : -1) {
        out << list.at(k);
        if (k == j)
            break;
    }
    return out;
}

frmBillPrinting::frmBillPrinting(QWidget* parent) : BillPrintWindow(parent)
{
    setObjectName(QStringLiteral("frmBillPrinting"));
    setWindowTitle(QStringLiteral("BILL PRINTING"));
    auto* outer = new QHBoxLayout(this);

    makeBillList(kDialogColumns, false);
    grdBill->hide();
    outer->addWidget(grdBill, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    right->addLayout(newRangeBoxes(this, QStringLiteral("From Bill No. :"), QStringLiteral("To Bill No. :"), &cmbFromBill, &cmbToBill));
    cmbFromBill->installEventFilter(this);

    right->addWidget(makeFilter(QStringLiteral("Date Filter")));

    chkSelect = new QCheckBox(QStringLiteral("Selected Bill"), this);
    chkSelect->setObjectName(QStringLiteral("chkSelect"));
    right->addWidget(chkSelect);
    right->addWidget(makePanel({.lineTicked = false, .cartingOptions = true}));
    right->addLayout(makeButtons(QStringLiteral("Pre&View"), QStringLiteral("&Print")));

    connect(cmdRef, &QPushButton::clicked, this, [this] {
        fillLists();
        fillGrid();
    });
    connect(chkSelect, &QCheckBox::toggled, this, [this](bool on) {
        grdBill->setVisible(on);
        fillGrid();
    });
}

void frmBillPrinting::setSlipPrint(const SlipPrintRequest& request)
{
    if (!open(request))
        return;
    chkSelect->setChecked(false);
    txtFDate->setText(FormatDate(request.BillDate));
    txtTDate->setText(FormatDate(LastDayOfMonth(request.BillDate)));
    fillLists();
    fillGrid();
    if (cmbFromBill->count() == 0)
        return;
    const QString shown =
        request.InvString.isEmpty() ? cmbFromBill->itemText(cmbFromBill->count() - 1) : request.InvString;
    setCompleted(cmbFromBill, shown);
    setCompleted(cmbToBill, shown);
}

// The bills of the period: sales bills, carting bills or memos.
void frmBillPrinting::fillLists()
{
    QStringList numbers;
    if (sales())
        numbers = SalesBillReader(CnYear(), ls().YearCode).numbers(ParseDate(txtFDate->text()),
                                                                  ParseDate(txtTDate->text()));
    else if (carting())
        numbers = cartingBillNumbers(CnYear(), ParseDate(txtFDate->text()), ParseDate(txtTDate->text()));
    else
        numbers = memoBillNumbers(CnYear(), ParseDate(txtFDate->text()), ParseDate(txtTDate->text()));
    for (QComboBox* c : {cmbFromBill, cmbToBill}) {
        c->clear();
        c->addItems(numbers);
        c->setCurrentIndex(c->count() - 1);
    }
}

void frmBillPrinting::fillGrid()
{
    if (sales())
        fillBillList();
    else
        clearBillList();
}

QStringList frmBillPrinting::runNumbers() const
{
    if (chkSelect->isChecked())
        return tickedNumbers();
    QStringList list;
    for (int i = 0; i < cmbFromBill->count(); ++i)
        list << cmbFromBill->itemText(i);
    return rangeOf(list, cmbFromBill->currentText(), cmbToBill->currentText());
}

void frmBillPrinting::run(bool print)
{
    if (!loaded())
        return;
    if (sales()) {
        printSales(print, runNumbers(), InvoiceForm::Dialog);
        return;
    }
    if (carting()) {
        panel->runAny(print, runNumbers(), [](const QString& number) -> std::optional<PrintableBill> {
            const std::optional<CartingBillRecord> bill = readCartingBill(CnYear(), number);
            if (!bill)
                return std::nullopt;
            return PrintableBill{bill->invoiceNo, {}, [b = *bill](slips::SlipJob& job, const InvoiceOptions& o) {
                                     return drawCartingBill(job, b, o);
                                 }};
        }, this);
        return;
    }
    panel->runAny(print, runNumbers(), [](const QString& number) -> std::optional<PrintableBill> {
        const std::optional<MemoRecord> memo = readMemoBill(CnYear(), number);
        if (!memo)
            return std::nullopt;
        return PrintableBill{memo->invoiceNo, {}, [m = *memo](slips::SlipJob& job, const InvoiceOptions& o) {
                                 return drawMemoBill(job, m, o);
                             }};
    }, this);
}

bool frmBillPrinting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbFromBill && event->type() == QEvent::FocusOut && !cmbFromBill->currentText().isEmpty())
        cmbToBill->setEditText(cmbFromBill->currentText());
    return QDialog::eventFilter(watched, event);
}

} // namespace invoices
