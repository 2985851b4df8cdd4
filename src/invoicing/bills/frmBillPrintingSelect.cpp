/*
 * Builds the window that lists a period's sales bills and prints, deletes or opens them from one
 * grid. setSlipPrint settles the period and fills the list, and the refresh button fills it again
 * for the dates then typed. Printing works on the ticked rows, while deleting and opening work on
 * the grid's current row; each row's data holds the key of its bill, and the database calls go by
 * that key. The period is loaded on opening and saved in leaving under one settings key. The login
 * state supplies the year and carries the row across the visit to the entry window.
 */
#include "frmBillPrintingSelect.h"

#include "SalesBillDelete.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/DrillDown.h"
#include "core/contracts/GridOutput.h"
#include "core/contracts/WindowRights.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "report_output/settings/ReportSettings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace invoices {

namespace {

// setSlipPrint loads the period under this key and leaving saves it under the same one; if the two
// differed, the window would not find its last period again.
const QString kPeriodKey = QStringLiteral("frmBillPrintingSelect");

// The entry window of sales bills, whose rights its bills are opened and deleted with.
QString salesWindow()
{
    // When no window is registered for the document, the name is empty and the fixed name serves,
    // so the rights check and the opening of a bill still have a window to ask for.
    const QString name = WindowRegistry::windowForDocument(QStringLiteral("SALE"));
    return name.isEmpty() ? QStringLiteral("frmSales") : name;
}

const BillColumn kSelectColumns[] = {
    {"Select\nFor Print", 795, BillField::Tick, Qt::AlignCenter},
    {"Bill No.", 1215, BillField::Number, Qt::AlignCenter},
    {"Bill Date", 1170, BillField::Date, Qt::AlignCenter},
    {"Party Name", 3795, BillField::Party, Qt::AlignLeft | Qt::AlignVCenter},
    {"Bill\nAmount", 1305, BillField::Amount, Qt::AlignRight | Qt::AlignVCenter},
    {"Total\nTon In Bill", 1200, BillField::Tons, Qt::AlignRight | Qt::AlignVCenter},
    {"From\nDate", 1080, BillField::FromDate, Qt::AlignCenter},
    {"To\nDate", 1080, BillField::ToDate, Qt::AlignCenter},
};

} // namespace

frmBillPrintingSelect::frmBillPrintingSelect(QWidget* parent) : BillPrintWindow(parent)
{
    setObjectName(QStringLiteral("frmBillPrintingSelect"));
    setWindowTitle(QStringLiteral("BILL PRINTING"));
    // The bill list on the left with every column in view and the room for
    // a run of bills; the filter, the print settings and the buttons beside it.
    auto* outer = new QHBoxLayout(this);
    // Has to run before the calls on grdBill below, since the minimum width is worked out from the
    // columns handed over here.
    makeBillList(kSelectColumns, true);
    grdBill->setRowsShown(kBillRowsShown);
    grdBill->setMinimumWidth(grdBill->widthForCols());
    outer->addWidget(grdBill, 1);

    auto* side = new QVBoxLayout;
    outer->addLayout(side);
    side->addWidget(makeFilter(QStringLiteral("Get Invoice")));
    side->addWidget(makePanel({.lineTicked = true, .cartingOptions = false}));

    auto* tip = new QHBoxLayout;
    tip->addWidget(new QLabel(QStringLiteral("Tip :"), this));
    lblOpBalTip = new QLabel(QStringLiteral("Press  'DEL' for Delete Press  'ENTER' to Edit "), this);
    lblOpBalTip->setObjectName(QStringLiteral("lblOpBalTip"));
    lblOpBalTip->setWordWrap(true);
    tip->addWidget(lblOpBalTip, 1);
    side->addLayout(tip);
    side->addStretch(1);
    side->addLayout(makeButtons(QStringLiteral("Pre&View Invoice"), QStringLiteral("&Print Invoice")));

    connect(cmdRef, &QPushButton::clicked, this, &frmBillPrintingSelect::fillBillList);
    // Both keys are marked as handled here. Ctrl+P prints the list itself as it stands in the
    // grid, not the ticked invoices; those go through run.
    connect(grdBill, &Grid::keyDown, this, [this](int key, Qt::KeyboardModifiers m, bool& handled) {
        if (key == Qt::Key_Delete) {
            handled = true;
            deleteBill();
        } else if (key == Qt::Key_P && (m & Qt::ControlModifier)) {
            handled = true;
            contracts::GridOutputRequest r;
            r.grid = grdBill;
            r.report = objectName();
            r.title = windowTitle();
            contracts::showGridOutput(contracts::GridOutput::DirectPrint, r, this);
        }
    });
    connect(grdBill, &Grid::returnPressed, this, &frmBillPrintingSelect::openBill);
    connect(grdBill, &Grid::cellDoubleClicked, this, [this](int, int) { openBill(); });
}

void frmBillPrintingSelect::setSlipPrint(const SlipPrintRequest& request)
{
    if (!open(request))
        return;
    // This period, from the bill date to the end of its month (12 June gives 12 to 30 June),
    // stands only when the settings row can be neither ensured nor loaded. Otherwise the saved
    // period replaces it, and a row made here for the first time is given the financial year.
    QDate from = request.BillDate, to = LastDayOfMonth(request.BillDate);
    report_output::ReportSettingsStore store(CnYear());
    if (store.ensure(kPeriodKey, report_output::SettingsCreator::ReportWindow,
                     {.fromDate = ls().FinYearFrom, .toDate = ls().FinYearTo})) {
        if (const auto saved = store.load(kPeriodKey)) {
            // Each end falls back on its own: a valid From with an invalid To keeps the From and
            // takes the end of the financial year.
            from = saved->fromDate.isValid() ? saved->fromDate : ls().FinYearFrom;
            to = saved->toDate.isValid() ? saved->toDate : ls().FinYearTo;
        }
    }
    // The dates are put in the boxes before the list is filled, because the boxes hold the period
    // that the refresh button lists and that leaving saves.
    txtFDate->setText(FormatDate(from));
    txtTDate->setText(FormatDate(to));
    fillBillList();
}

void frmBillPrintingSelect::run(bool print)
{
    if (!loaded())
        return;
    // Each ticked bill read by its key.
    const QStringList keys = tickedKeys();
    // 25 ticked bills pass and 26 are refused. The whole run is refused rather than cut to the
    // first 25, so no bill is left out unnoticed.
    if (keys.size() >= 26) {
        Ui::MsgBox(QStringLiteral("Only 25 Bill Select in one time..."));
        return;
    }
    if (!sales())
        return;
    printSalesByKey(print, keys, tickedNumbers(), InvoiceForm::Selection);
}

void frmBillPrintingSelect::deleteBill()
{
    const int r = grdBill->row();
    if (!grdBill->isDataRow(r))
        return;
    // A clerk who may not delete is told so before he is asked to be sure.
    if (!contracts::rightsOfWindow(salesWindow()).rights.CanDelete) {
        Ui::MsgBox(QStringLiteral("You have no right to delete sales bills."), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Carefull"));
        return;
    }
    // No is the default answer, so a stray Enter does not delete the bill.
    const Ui::Answer a = Ui::MsgBox(QStringLiteral("Are you sure you want to delete this Invoice?"), Ui::Icon::Question,
                                    Ui::Buttons::YesNo, QStringLiteral("Carefull"), Ui::Answer::No);
    if (a != Ui::Answer::Yes)
        return;
    // The bill is named by the key in the row data, not by the number shown, together with the
    // current year's code.
    const BillDeleteResult done =
        deleteSalesBill(CnYear(), ls().YearCode, int(grdBill->gridModel()->rowData(r)));
    if (!done.deleted) {
        Ui::MsgBox(done.message, Ui::Icon::Critical, Ui::Buttons::Ok, done.title);
        return;
    }
    // The row goes only after the delete has succeeded, so a refused bill stays listed; the other
    // rows keep their ticks because the list is not read again.
    grdBill->removeRow(r);
    Ui::MsgBox(QStringLiteral("Deleted.."));
}

void frmBillPrintingSelect::openBill()
{
    const int r = grdBill->row();
    if (!grdBill->isDataRow(r))
        return;
    if (!grdBill->gridModel()->hasRowData(r))
        return;
    const qint64 id = grdBill->gridModel()->rowData(r);
    // The login state carries the grid row during the visit to the entry window. It is read again
    // afterwards, so a row set there meanwhile is the one gone back to.
    ls().DrillDownRow = float(r);
    // The bill's entry window on this bill, with the user's rights there.
    contracts::OpenRecordModal(salesWindow(), id, this);
    const int back = int(ls().DrillDownRow);
    if (back > 0 && grdBill->isDataRow(back)) {
        grdBill->setCurrentCell(back, 0);
        // The model counts rows without the fixed ones: with one fixed row, grid row 5 is model
        // row 4.
        grdBill->selectRow(grdBill->gridModel()->index(back - grdBill->fixedRows(), 0).row());
        grdBill->setTopRow(back);
    }
    // Set back to 0, which the test above takes as no row, so that this row is not taken up by a
    // later use.
    ls().DrillDownRow = 0;
}

void frmBillPrintingSelect::leaving()
{
    report_output::savePeriodAsWindowCloses(CnYear(), kPeriodKey, ParseDate(txtFDate->text()),
                                            ParseDate(txtTDate->text()));
}

} // namespace invoices
