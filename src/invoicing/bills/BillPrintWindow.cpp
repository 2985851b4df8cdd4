#include "BillPrintWindow.h"

#include "SalesBillReader.h"
#include "core/LoginState.h"
#include "core/entry/BoxFeed.h"
#include "core/routines/Dates.h"
#include "core/routines/GridCells.h"
#include "core/routines/Numbers.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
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
    // The list is read while the window answers; once every bill is in, a
    // column narrower than its entries in the screen's font grows to them
    // (from the longest texts the read found), and the list keeps every
    // column in view. A failed read is said where the window says so.
    m_feed = new GridFeed(grdBill->gridModel(), this);
    m_feed->setBatchRows(AppEnv::registry()->value(QStringLiteral("Lists/BatchRows"), 5000).toInt());
    GridFeed::RowShape shape;
    for (const BillColumn& k : columns)
        shape.headings << QString::fromLatin1(k.heading);
    shape.ticks = true;
    m_feed->setRowShape(shape);
    tickComingRows(grdBill, m_feed);
    connect(m_feed, &GridFeed::ended, this, [this](bool ok) {
        auto waiting = std::exchange(m_afterList, nullptr);
        if (waiting && panel)
            panel->lblProgress->hide();
        if (!ok) {
            // The bills ticked so far are ticked again when the list is read
            // again (by the next run); a run that waited runs nothing.
            m_failedTicks.clear();
            for (int r : tickedGridRows(grdBill))
                m_failedTicks.insert(grdBill->gridModel()->rowData(r));
            m_listFailed = true;
            if (waiting)
                Ui::MsgBox(entry::listsNotReadMessage(m_feed->errorText()), Ui::Icon::Critical);
            else if (m_reportErrors)
                Ui::MsgBox(m_feed->errorText(), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
        }
        const Grid::LongestTexts longest(*grdBill, m_feed->longestTexts());
        grdBill->widenToContents();
        grdBill->setMinimumWidth(std::max(grdBill->minimumWidth(), grdBill->widthForCols()));
        if (ok && waiting)
            waiting();
    });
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
    // A run takes the ticks of the whole list: it waits for the bills being read.
    connect(cmdPreview, &QPushButton::clicked, this, [this] { afterBillList([this] { run(false); }); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { afterBillList([this] { run(true); }); });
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
    m_feed->stop();
    m_listFailed = false;
    grdBill->gridModel()->clearData();
}

void BillPrintWindow::fillBillList() { readBillList({}); }

void BillPrintWindow::readBillList(const QSet<qint64>& ticked)
{
    // A year's bills read on a connection of the list's own, each row as
    // the list shows it, its tick box and the bill's id as its data.
    std::vector<BillField> fields;
    for (const BillColumn& k : m_columns)
        fields.push_back(k.field);
    m_listFailed = false;
    m_feed->start(CnYear().params(), [fields, year = ls().YearCode, from = ParseDate(txtFDate->text()),
                                      to = ParseDate(txtTDate->text()),
                                      ticked](Connection& cn, const GridFeed::AddRow& add) {
        RowScratch s(int(fields.size()));
        GridFeed::ShapedRow row;
        bool goesOn = true;
        QString error;
        const bool ok = SalesBillReader(cn, year).forEachListed(from, to, [&](const BillListRow& b) {
            if (!goesOn)
                return;
            s.clear();
            row.texts.clear();
            for (int c = 0; c < int(fields.size()); ++c) {
                putBillField(s, c, b, fields[size_t(c)]);
                row.texts << s.texts()[size_t(c)].toString();
            }
            row.rowData = b.id;
            row.ticked = ticked.contains(b.id);
            goesOn = add(row);
        }, &error);
        return ok || !goesOn;
    });
}

void BillPrintWindow::afterBillList(std::function<void()> then)
{
    if (m_listFailed && !m_feed->running())
        readBillList(m_failedTicks); // read again, its ticks kept
    if (!m_feed->running()) {
        then();
        return;
    }
    if (panel) {
        panel->lblProgress->setText(QStringLiteral("Reading the lists"));
        panel->lblProgress->show();
    }
    m_afterList = std::move(then);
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
    panel->run(print, numbers, form, [&reader](const QString& number, QString* error) { return reader.read(number, error); }, this);
}

QStringList BillPrintWindow::tickedKeys() const
{
    QStringList out;
    for (int r : tickedGridRows(grdBill))
        out << QString::number(grdBill->gridModel()->rowData(r));
    return out;
}

void BillPrintWindow::printSalesByKey(bool print, const QStringList& keys, const QStringList& numbers,
                                      InvoiceForm form)
{
    SalesBillReader reader(CnYear(), ls().YearCode);
    panel->run(
        print, keys, form,
        [&reader](const QString& key, QString* error) { return reader.readId(key.toInt(), error); }, this, numbers);
}

void BillPrintWindow::reject()
{
    if (panel && panel->running())
        return; // Cancel stops the bills being printed; the window stays
    // Leaving stops the list being read, and a run that waited for it.
    m_feed->stop();
    if (std::exchange(m_afterList, nullptr) && panel)
        panel->lblProgress->hide();
    if (!m_left && m_loaded) {
        m_left = true;
        panel->save(m_request.FileName);
        leaving();
    }
    QDialog::reject();
}

} // namespace invoices
