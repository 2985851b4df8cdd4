/*
 * Runs the bill printing window, where the user picks a period and then a range of bill numbers
 * or, for sales bills, ticked rows. fillLists() loads both number boxes for the period and
 * fillGrid() the tick list, so they must run again after the dates change. run() turns the choice
 * into a run: sales bills go by number, carting bills and memos by the key kept with each entry.
 * Both boxes hold the same entries in the same order, and the range logic relies on that to use a
 * position from one box in the other.
 */
#include "frmBillPrinting.h"

#include "CartingBillLayout.h"
#include "CartingBillSource.h"
#include "MemoBillLayout.h"
#include "MemoBillSource.h"
#include "SalesBillReader.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/DocNumbers.h"
#include "core/routines/NumberBoxes.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"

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

namespace {

// The positions from i to j of a list of n entries, walking towards j
// whichever way it lies; to the end when j is not in it, none when i is not.
QList<qsizetype> rangePositions(qsizetype n, qsizetype i, qsizetype j)
{
    QList<qsizetype> out;
    if (i < 0)
        return out;
    if (j < 0)
        j = n - 1;
    // Of five entries, i = 3 and j = 1 give 3, 2, 1, while i = 2 and j = -1 give 2, 3, 4. The loop
    // tests after adding, so i equal to j yields that one entry.
    for (qsizetype k = i;; k += j >= i ? 1 : -1) {
        out << k;
        if (k == j)
            break;
    }
    return out;
}

// A bill read, drawn on its layout.
template <class Record, class Draw>
std::optional<PrintableBill> printableBill(const std::optional<Record>& bill, Draw draw)
{
    if (!bill)
        return std::nullopt;
    // The record is copied into the closure, because it is drawn later, when the one read here may
    // be gone. A missing bill passes through as none.
    return PrintableBill{bill->invoiceNo, {}, [b = *bill, draw](report_output::PageJob& job, const InvoiceOptions& o) {
                             return draw(job, b, o);
                         }};
}

} // namespace

QStringList rangeOf(const QStringList& list, const QString& from, const QString& to)
{
    QStringList out;
    // The order follows the request: in a list of 12, 11, 10, the range from 10 to 12 comes out as
    // 10, 11, 12.
    for (qsizetype k : rangePositions(list.size(), indexOfNumber(list, from), indexOfNumber(list, to)))
        out << list.at(k);
    return out;
}

frmBillPrinting::frmBillPrinting(QWidget* parent) : BillPrintWindow(parent)
{
    setObjectName(QStringLiteral("frmBillPrinting"));
    setWindowTitle(QStringLiteral("BILL PRINTING"));
    auto* outer = new QHBoxLayout(this);

    makeBillList(kDialogColumns, false);
    // Stays hidden until Selected Bill is ticked, since the window starts with the range of
    // numbers.
    grdBill->hide();
    outer->addWidget(grdBill, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    right->addLayout(newRangeBoxes(this, QStringLiteral("From Bill No. :"), QStringLiteral("To Bill No. :"), &cmbFromBill, &cmbToBill));
    // Needed for eventFilter() to see the box lose focus and copy its bill to the other box.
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
    // Goes back to the range of numbers, so ticks from an earlier use do not decide what is
    // printed.
    chkSelect->setChecked(false);
    // The period runs from the bill's date to the end of its month, for example 10 to 30 April.
    // The dates must be set before fillLists(), which reads them from the boxes.
    txtFDate->setText(FormatDate(request.BillDate));
    txtTDate->setText(FormatDate(LastDayOfMonth(request.BillDate)));
    fillLists();
    fillGrid();
    if (cmbFromBill->count() == 0)
        return;
    // Without a requested number the last entry is taken. Both boxes get the same number, so the
    // range starts as a single bill.
    const QString shown =
        request.InvString.isEmpty() ? cmbFromBill->itemText(cmbFromBill->count() - 1) : request.InvString;
    setCompleted(cmbFromBill, shown);
    setCompleted(cmbToBill, shown);
}

// The bills of the period: sales bills, or carting bills or memos (each
// entry keeping its bill's key).
void frmBillPrinting::fillLists()
{
    // Sales bills fill numbers and the other kinds fill keyed; the one not used stays empty, so
    // the loops below can add both.
    QStringList numbers;
    QList<BillEntry> keyed;
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    QString error;
    if (sales())
        numbers = SalesBillReader(CnYear(), ls().YearCode).numbers(from, to, &error);
    else if (carting())
        keyed = cartingBillList(CnYear(), from, to, &error);
    else
        keyed = memoBillList(CnYear(), from, to, &error);
    // A list that could not be read is told, never shown as a period
    // without bills.
    if (!error.isEmpty())
        Ui::MsgBox(QStringLiteral("The bills could not be read.\n") + error, Ui::Icon::Critical);
    for (QComboBox* c : {cmbFromBill, cmbToBill}) {
        c->clear();
        c->addItems(numbers);
        for (const BillEntry& b : keyed)
            c->addItem(b.number, b.id);
        // An empty list gives index -1, which means no selection in a combo box.
        c->setCurrentIndex(c->count() - 1);
    }
}

void frmBillPrinting::fillGrid()
{
    // The tick list is for sales bills; for the other kinds it is emptied, so no rows of an
    // earlier kind remain.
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
    // Each carting bill or memo of the range read by its key.
    QStringList keys, numbers;
    // Positions are used here and not numbers, because bills may share a number and just the key
    // tells them apart. keys and numbers are filled side by side and must stay in step.
    if (!chkSelect->isChecked())
        for (qsizetype k : rangePositions(cmbFromBill->count(), numberEntry(cmbFromBill), numberEntry(cmbToBill))) {
            keys << cmbFromBill->itemData(int(k)).toString();
            numbers << cmbFromBill->itemText(int(k));
        }
    // Taken once and captured by value, so the whole run reads and draws one kind of bill.
    const bool cart = carting();
    panel->runAny(print, keys, [cart](const QString& key, QString* error) -> std::optional<PrintableBill> {
        const int id = key.toInt();
        return cart ? printableBill(readCartingBill(CnYear(), id, error), drawCartingBill)
                    : printableBill(readMemoBill(CnYear(), id, error), drawMemoBill);
    }, this, numbers);
}

bool frmBillPrinting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbFromBill && event->type() == QEvent::FocusOut && !cmbFromBill->currentText().isEmpty()
        && handlers::shown(this)) {
        // The same entry (of bills sharing a number, the one chosen).
        const qsizetype at = numberEntry(cmbFromBill);
        if (at >= 0 && at < cmbToBill->count())
            cmbToBill->setCurrentIndex(int(at));
        // Done even when the entry was not found, so a number typed by hand is copied too.
        cmbToBill->setEditText(cmbFromBill->currentText());
    }
    // The event is passed on to the base class, so the box still handles its loss of focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace invoices
