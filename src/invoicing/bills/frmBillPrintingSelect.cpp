#include "frmBillPrintingSelect.h"

#include "BillPrintPanel.h"
#include "BillTicks.h"
#include "Connection.h"
#include "LoginState.h"
#include "PushButton.h"
#include "SalesBillDelete.h"
#include "SalesBillReader.h"
#include "Ui.h"
#include "WindowRegistry.h"
#include "grid/Grid.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "routines/Rights.h"
#include "settings/ReportSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace invoices {

namespace {

const QString kPeriodKey = QStringLiteral("frmBillPrintingSelect");

struct Column {
    const char* first;
    const char* second;
    int width;
    Qt::Alignment align;
};
const Column kColumns[] = {
    {"Select", "For Print", 795, Qt::AlignCenter},   {"Bill No.", "", 1215, Qt::AlignCenter},
    {"Bill Date", "", 1170, Qt::AlignCenter},        {"Party Name", "", 3795, Qt::AlignLeft | Qt::AlignVCenter},
    {"Bill", "Amount", 1305, Qt::AlignRight | Qt::AlignVCenter},
    {"Total", "Ton In Bill", 1200, Qt::AlignRight | Qt::AlignVCenter},
    {"From", "Date", 1080, Qt::AlignCenter},         {"To", "Date", 1080, Qt::AlignCenter},
};

} // namespace

frmBillPrintingSelect::frmBillPrintingSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillPrintingSelect"));
    setWindowTitle(QStringLiteral("BILL PRINTING"));
    auto* outer = new QVBoxLayout(this);

    grdBill = new Grid(this);
    grdBill->setObjectName(QStringLiteral("grdBill"));
    grdBill->setCols(8);
    grdBill->setFixedRows(1);
    grdBill->setRows(1);
    for (int c = 0; c < 8; ++c) {
        const Column& k = kColumns[c];
        grdBill->setTextMatrix(0, c, *k.second ? QLatin1String(k.first) + QLatin1Char('\n') + QLatin1String(k.second)
                                               : QString::fromLatin1(k.first));
        grdBill->setColWidthTwips(c, k.width);
        grdBill->gridModel()->setAlignment(c, k.align);
    }
    useTickColumn(grdBill);
    outer->addWidget(grdBill, 1);

    auto* lower = new QHBoxLayout;
    outer->addLayout(lower);
    auto* filter = new QGroupBox(QStringLiteral("Filter"), this);
    auto* f = new QGridLayout(filter);
    txtFDate = new QLineEdit(filter);
    txtFDate->setObjectName(QStringLiteral("txtFDate"));
    txtTDate = new QLineEdit(filter);
    txtTDate->setObjectName(QStringLiteral("txtTDate"));
    cmdRef = new PushButton(QStringLiteral("Get Invoice"), filter);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    f->addWidget(new QLabel(QStringLiteral("From Date :"), filter), 0, 0);
    f->addWidget(txtFDate, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("To Date :"), filter), 1, 0);
    f->addWidget(txtTDate, 1, 1);
    f->addWidget(cmdRef, 2, 1);
    lower->addWidget(filter);
    panel = new BillPrintPanel({.lineTicked = true, .cartingOptions = false}, this);
    lower->addWidget(panel);

    auto* tip = new QHBoxLayout;
    tip->addWidget(new QLabel(QStringLiteral("Tip :"), this));
    lblOpBalTip = new QLabel(QStringLiteral("Press  'DEL' for Delete Press  'ENTER' to Edit "), this);
    lblOpBalTip->setObjectName(QStringLiteral("lblOpBalTip"));
    tip->addWidget(lblOpBalTip, 1);
    outer->addLayout(tip);

    auto* buttons = new QHBoxLayout;
    cmdPreview = new PushButton(QStringLiteral("Pre&View Invoice"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPrint = new PushButton(QStringLiteral("&Print Invoice"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(cmdRef, &QPushButton::clicked, this, &frmBillPrintingSelect::fillList);
    connect(cmdPreview, &QPushButton::clicked, this, [this] { run(false); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { run(true); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmBillPrintingSelect::reject);
    connect(grdBill, &Grid::keyDown, this, [this](int key, Qt::KeyboardModifiers, bool& handled) {
        if (key == Qt::Key_Delete) {
            handled = true;
            deleteBill();
        }
    });
    connect(grdBill, &Grid::returnPressed, this, &frmBillPrintingSelect::openBill);
    connect(grdBill, &Grid::cellDoubleClicked, this, [this](int, int) { openBill(); });
}

void frmBillPrintingSelect::setSlipPrint(const SlipPrintRequest& request)
{
    m_request = request;
    m_loaded = panel->load(request.xDbc, request.PrintingName);
    if (!m_loaded)
        return;
    QDate from = request.BillDate, to = LastDayOfMonth(request.BillDate);
    report_output::ReportSettingsStore store(CnYear());
    if (store.ensure(kPeriodKey, report_output::SettingsCreator::ReportWindow,
                     {.fromDate = ls().FinYearFrom, .toDate = ls().FinYearTo})) {
        if (const auto saved = store.load(kPeriodKey)) {
            from = saved->fromDate.isValid() ? saved->fromDate : ls().FinYearFrom;
            to = saved->toDate.isValid() ? saved->toDate : ls().FinYearTo;
        }
    }
    txtFDate->setText(FormatDate(from));
    txtTDate->setText(FormatDate(to));
    fillList();
}

void frmBillPrintingSelect::fillList()
{
    grdBill->gridModel()->clearData();
    QString error;
    const auto bills =
        SalesBillReader(CnYear(), ls().YearCode).list(ParseDate(txtFDate->text()), ParseDate(txtTDate->text()), &error);
    if (!error.isEmpty())
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
    for (const BillListRow& b : bills) {
        const int r = grdBill->addRow({QString(), b.invoiceNo, FormatDate(b.date), b.party,
                                       Format(b.billAmt, u"########0"), FormatQty(b.totalTon), FormatDate(b.fromDate),
                                       FormatDate(b.toDate)});
        addTickBox(grdBill, r);
        grdBill->gridModel()->setCellData(r, 0, b.id);
    }
}

void frmBillPrintingSelect::run(bool print)
{
    if (!m_loaded)
        return;
    const QList<int> ticked = tickedRows(grdBill);
    if (ticked.size() >= 26) {
        Ui::MsgBox(QStringLiteral("Only 25 Bill Select in one time..."));
        return;
    }
    if (m_request.BillType != QLatin1String("SALES"))
        return;
    QStringList numbers;
    for (int r : ticked)
        numbers << grdBill->textMatrix(r, 1);
    SalesBillReader reader(CnYear(), ls().YearCode);
    panel->run(print, numbers, InvoiceForm::Selection, [&reader](const QString& n) { return reader.read(n); }, this);
}

void frmBillPrintingSelect::deleteBill()
{
    const int r = grdBill->row();
    if (!grdBill->isDataRow(r))
        return;
    const Ui::Answer a = Ui::MsgBox(QStringLiteral("Are you sure you want to delete this Invoice?"),
                                    Ui::Icon::Question, Ui::Buttons::YesNo, QStringLiteral("Carefull"), Ui::Answer::No);
    if (a != Ui::Answer::Yes)
        return;
    UserRights rights;
    LoadUserRights(rights, GetModuleId(QString(), 0, QStringLiteral("frmSales")));
    if (!rights.CanDelete) {
        Ui::MsgBox(QStringLiteral("You have no right to delete sales bills."), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Carefull"));
        return;
    }
    const BillDeleteResult done =
        deleteSalesBill(CnYear(), ls().YearCode, grdBill->gridModel()->cellData(r, 0).toInt());
    if (!done.deleted) {
        Ui::MsgBox(done.message, Ui::Icon::Critical, Ui::Buttons::Ok, done.title);
        return;
    }
    grdBill->removeRow(r);
    Ui::MsgBox(QStringLiteral("Deleted.."));
}

void frmBillPrintingSelect::openBill()
{
    const int r = grdBill->row();
    if (!grdBill->isDataRow(r))
        return;
    const QVariant id = grdBill->gridModel()->cellData(r, 0);
    if (!id.isValid())
        return;
    ls().DrillDownRow = float(r);
    ls().ViewSelectedId = id.toString();
    QString name = WindowRegistry::windowForDocument(QStringLiteral("SALE"));
    if (name.isEmpty())
        name = QStringLiteral("frmSales");
    QPointer<QWidget> w = WindowRegistry::create(name, this);
    if (w) {
        w->setProperty("CallFrom", 2);
        Ui::showModal(w);
        delete w.data();
    }
    const int back = int(ls().DrillDownRow);
    if (back > 0 && grdBill->isDataRow(back)) {
        grdBill->setCurrentCell(back, 0);
        grdBill->selectRow(grdBill->gridModel()->index(back - grdBill->fixedRows(), 0).row());
        grdBill->setTopRow(back);
    }
    ls().DrillDownRow = 0;
}

void frmBillPrintingSelect::reject()
{
    if (!m_left && m_loaded) {
        m_left = true;
        panel->save(m_request.FileName);
        report_output::ReportSettingsStore(CnYear()).savePeriod(kPeriodKey, ParseDate(txtFDate->text()),
                                                               ParseDate(txtTDate->text()));
    }
    QDialog::reject();
}

} // namespace invoices
