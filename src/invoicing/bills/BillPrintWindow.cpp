#include "BillPrintWindow.h"

#include "SalesBillReader.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/GridCells.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridTicks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace invoices {

namespace {

// A field of the bill into its cell: the texts viewed where they are, the
// dates, the amount ("########0") and the tons ("######0.000") written once.
void putBillField(RowScratch& s, int c, const BillListRow& b, BillField field)
{
    switch (field) {
    case BillField::Tick: return;
    case BillField::Number: s.view(c, b.invoiceNo); return;
    case BillField::Date: writeDateCell(s, c, b.date); return;
    case BillField::Party: s.view(c, b.party); return;
    case BillField::Amount: writeFixedCell(s, c, b.billAmt, 0); return;
    case BillField::Tons: writeFixedCell(s, c, b.totalTon, 3); return;
    case BillField::FromDate: writeDateCell(s, c, b.fromDate); return;
    case BillField::ToDate: writeDateCell(s, c, b.toDate); return;
    }
}

} // namespace

Grid* BillPrintWindow::makeBillList(std::span<const BillColumn> columns, bool reportErrors)
{
    m_columns = columns;
    m_reportErrors = reportErrors;
    grdBill = new Grid(this);
    grdBill->setObjectName(QStringLiteral("grdBill"));
    grdBill->setCols(int(columns.size()));
    grdBill->setFixedRows(1);
    grdBill->setRows(1);
    for (int c = 0; c < int(columns.size()); ++c) {
        const BillColumn& k = columns[c];
        grdBill->setTextMatrix(0, c, QString::fromLatin1(k.heading));
        grdBill->setColWidthTwips(c, k.widthTwips);
        if (k.align)
            grdBill->gridModel()->setAlignment(c, k.align);
    }
    useGridTicks(grdBill);
    return grdBill;
}

QGroupBox* BillPrintWindow::makeFilter(const QString& buttonCaption)
{
    auto* filter = new QGroupBox(QStringLiteral("Filter"), this);
    auto* f = new QGridLayout(filter);
    txtFDate = new QLineEdit(filter);
    txtFDate->setObjectName(QStringLiteral("txtFDate"));
    txtTDate = new QLineEdit(filter);
    txtTDate->setObjectName(QStringLiteral("txtTDate"));
    cmdRef = new PushButton(buttonCaption, filter);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    f->addWidget(new QLabel(QStringLiteral("From Date :"), filter), 0, 0);
    f->addWidget(txtFDate, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("To Date :"), filter), 1, 0);
    f->addWidget(txtTDate, 1, 1);
    f->addWidget(cmdRef, 2, 1);
    return filter;
}

BillPrintPanel* BillPrintWindow::makePanel(const BillPrintPanel::Shape& shape)
{
    panel = new BillPrintPanel(shape, this);
    return panel;
}

QHBoxLayout* BillPrintWindow::makeButtons(const QString& previewCaption, const QString& printCaption)
{
    auto* buttons = new QHBoxLayout;
    cmdPreview = new PushButton(previewCaption, this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPrint = new PushButton(printCaption, this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(cmdPreview, &QPushButton::clicked, this, [this] { run(false); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { run(true); });
    connect(cmdCancel, &QPushButton::clicked, this, &BillPrintWindow::reject);
    if (panel)
        panel->cancelWith(cmdCancel);
    return buttons;
}

bool BillPrintWindow::open(const SlipPrintRequest& request)
{
    m_request = request;
    m_loaded = panel->load(request.xDbc, request.PrintingName);
    return m_loaded;
}

bool BillPrintWindow::sales() const
{
    return m_request.BillType == QLatin1String("SALES");
}

bool BillPrintWindow::carting() const
{
    return !sales() && m_request.BillType != QLatin1String("WSAL");
}

void BillPrintWindow::clearBillList()
{
    grdBill->gridModel()->clearData();
}

void BillPrintWindow::fillBillList()
{
    clearBillList();
    QString error;
    GridModel* model = grdBill->gridModel();
    // A year's bills: each row appended as it is read, the list told once.
    model->beginAppend();
    RowScratch s(int(m_columns.size()));
    SalesBillReader(CnYear(), ls().YearCode)
        .forEachListed(ParseDate(txtFDate->text()), ParseDate(txtTDate->text()), [&](const BillListRow& b) {
            s.clear();
            for (int c = 0; c < int(m_columns.size()); ++c)
                putBillField(s, c, b, m_columns[size_t(c)].field);
            const int r = model->appendRow(s.texts());
            addGridTick(grdBill, r);
            model->setRowData(r, b.id);
        }, &error);
    model->endAppend();
    if (m_reportErrors && !error.isEmpty())
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
    // A column narrower than its entries in the screen's font grows to them,
    // and the list keeps every column in view.
    grdBill->widenToContents();
    grdBill->setMinimumWidth(std::max(grdBill->minimumWidth(), grdBill->widthForCols()));
}

QStringList BillPrintWindow::tickedNumbers() const
{
    int column = 0;
    while (column < int(m_columns.size()) && m_columns[column].field != BillField::Number)
        ++column;
    QStringList out;
    for (int r : tickedGridRows(grdBill))
        out << grdBill->textMatrix(r, column);
    return out;
}

void BillPrintWindow::printSales(bool print, const QStringList& numbers, InvoiceForm form)
{
    SalesBillReader reader(CnYear(), ls().YearCode);
    panel->run(print, numbers, form, [&reader](const QString& number) { return reader.read(number); }, this);
}

QStringList BillPrintWindow::tickedKeys() const
{
    QStringList out;
    for (int r : tickedGridRows(grdBill))
        out << QString::number(grdBill->gridModel()->rowData(r));
    return out;
}

void BillPrintWindow::printSalesByKey(bool print, const QStringList& keys, InvoiceForm form)
{
    SalesBillReader reader(CnYear(), ls().YearCode);
    panel->run(print, keys, form, [&reader](const QString& key) { return reader.readId(key.toInt()); }, this);
}

void BillPrintWindow::reject()
{
    if (panel && panel->running())
        return; // Cancel stops the bills being printed; the window stays
    if (!m_left && m_loaded) {
        m_left = true;
        panel->save(m_request.FileName);
        leaving();
    }
    QDialog::reject();
}

} // namespace invoices
