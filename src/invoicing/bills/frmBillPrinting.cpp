#include "frmBillPrinting.h"

#include "BillPrintPanel.h"
#include "BillTicks.h"
#include "Connection.h"
#include "LoginState.h"
#include "PushButton.h"
#include "SalesBillReader.h"
#include "grid/Grid.h"
#include "routines/ComboAutoComplete.h"
#include "routines/Dates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace invoices {

namespace {

QComboBox* numberList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    installComboAutoComplete(c);
    return c;
}

void setCompleted(QComboBox* c, const QString& text)
{
    c->setEditText(text);
    int key = 0;
    ComboAutoComplete(c, key, true);
}

bool isSales(const SlipPrintRequest& r)
{
    return r.BillType == QLatin1String("SALES");
}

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

frmBillPrinting::frmBillPrinting(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillPrinting"));
    setWindowTitle(QStringLiteral("BILL PRINTING"));
    auto* outer = new QHBoxLayout(this);

    grdBill = new Grid(this);
    grdBill->setObjectName(QStringLiteral("grdBill"));
    grdBill->setCols(4);
    grdBill->setFixedRows(1);
    grdBill->setRows(1);
    const QStringList heads{QStringLiteral("Sel"), QStringLiteral("Bill No."), QStringLiteral("Bill Date"),
                            QStringLiteral("Party Name")};
    const int widths[] = {435, 1200, 1095, 2895};
    for (int c = 0; c < 4; ++c) {
        grdBill->setTextMatrix(0, c, heads[c]);
        grdBill->setColWidthTwips(c, widths[c]);
    }
    useTickColumn(grdBill);
    grdBill->hide();
    outer->addWidget(grdBill, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    auto* range = new QGridLayout;
    cmbFromBill = numberList(this, "cmbFromBill");
    cmbToBill = numberList(this, "cmbToBill");
    range->addWidget(new QLabel(QStringLiteral("From Bill No. :"), this), 0, 0);
    range->addWidget(cmbFromBill, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("To Bill No. :"), this), 1, 0);
    range->addWidget(cmbToBill, 1, 1);
    right->addLayout(range);
    cmbFromBill->installEventFilter(this);

    auto* filter = new QGroupBox(QStringLiteral("Filter"), this);
    auto* f = new QGridLayout(filter);
    txtFDate = new QLineEdit(filter);
    txtFDate->setObjectName(QStringLiteral("txtFDate"));
    txtTDate = new QLineEdit(filter);
    txtTDate->setObjectName(QStringLiteral("txtTDate"));
    cmdRef = new PushButton(QStringLiteral("Date Filter"), filter);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    f->addWidget(new QLabel(QStringLiteral("From Date :"), filter), 0, 0);
    f->addWidget(txtFDate, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("To Date :"), filter), 1, 0);
    f->addWidget(txtTDate, 1, 1);
    f->addWidget(cmdRef, 2, 1);
    right->addWidget(filter);

    chkSelect = new QCheckBox(QStringLiteral("Selected Bill"), this);
    chkSelect->setObjectName(QStringLiteral("chkSelect"));
    right->addWidget(chkSelect);
    panel = new BillPrintPanel({.lineTicked = false, .cartingOptions = true}, this);
    right->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    cmdPreview = new PushButton(QStringLiteral("Pre&View"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPrint = new PushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);

    connect(cmdRef, &QPushButton::clicked, this, [this] {
        fillLists();
        fillGrid();
    });
    connect(chkSelect, &QCheckBox::toggled, this, [this](bool on) {
        grdBill->setVisible(on);
        fillGrid();
    });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { run(false); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { run(true); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmBillPrinting::reject);
}

void frmBillPrinting::setSlipPrint(const SlipPrintRequest& request)
{
    m_request = request;
    m_loaded = panel->load(request.xDbc, request.PrintingName);
    if (!m_loaded)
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

// The sales bills of the period; the carting and memo layouts are not built.
void frmBillPrinting::fillLists()
{
    QStringList numbers;
    if (isSales(m_request))
        numbers = SalesBillReader(CnYear(), ls().YearCode).numbers(ParseDate(txtFDate->text()),
                                                                  ParseDate(txtTDate->text()));
    for (QComboBox* c : {cmbFromBill, cmbToBill}) {
        c->clear();
        c->addItems(numbers);
        c->setCurrentIndex(c->count() - 1);
    }
}

void frmBillPrinting::fillGrid()
{
    grdBill->gridModel()->clearData();
    if (!isSales(m_request))
        return;
    for (const BillListRow& b :
         SalesBillReader(CnYear(), ls().YearCode).list(ParseDate(txtFDate->text()), ParseDate(txtTDate->text()))) {
        const int r = grdBill->addRow({QString(), b.invoiceNo, FormatDate(b.date), b.party});
        addTickBox(grdBill, r);
    }
}

QStringList frmBillPrinting::runNumbers() const
{
    if (chkSelect->isChecked()) {
        QStringList out;
        for (int r : tickedRows(grdBill))
            out << grdBill->textMatrix(r, 1);
        return out;
    }
    QStringList list;
    for (int i = 0; i < cmbFromBill->count(); ++i)
        list << cmbFromBill->itemText(i);
    return rangeOf(list, cmbFromBill->currentText(), cmbToBill->currentText());
}

void frmBillPrinting::run(bool print)
{
    if (!m_loaded || !isSales(m_request))
        return;
    SalesBillReader reader(CnYear(), ls().YearCode);
    panel->run(print, runNumbers(), InvoiceForm::Dialog,
               [&reader](const QString& number) { return reader.read(number); }, this);
}

bool frmBillPrinting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbFromBill && event->type() == QEvent::FocusOut && !cmbFromBill->currentText().isEmpty())
        cmbToBill->setEditText(cmbFromBill->currentText());
    return QDialog::eventFilter(watched, event);
}

void frmBillPrinting::reject()
{
    if (!m_left && m_loaded) {
        m_left = true;
        panel->save(m_request.FileName);
    }
    QDialog::reject();
}

} // namespace invoices
