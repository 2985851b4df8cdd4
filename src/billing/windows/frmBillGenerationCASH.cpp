#include "frmBillGenerationCASH.h"

#include "Connection.h"
#include "LoginState.h"
#include "PushButton.h"
#include "RunWindow.h"
#include "Ui.h"
#include "base/MasterFields.h"
#include "entry/ClsEntry.h"
#include "entry/WaitCursor.h"
#include "grid/Grid.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "routines/Validation.h"
#include "run/CashCustomerRun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

frmBillGenerationCASH::frmBillGenerationCASH(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillGenerationCASH"));
    setWindowTitle(QStringLiteral("Cash Bill Generation (Material)"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("[ Periodical Parameters ]"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* form = new QFormLayout(frame);
    txtFDate = masters::textBox(frame, "txtFDate", 10);
    txtTDate = masters::textBox(frame, "txtTDate", 10);
    txtBillDate = masters::textBox(frame, "txtBillDate", 10);
    txtInvno = masters::textBox(frame, "txtInvno", 30, true);
    cmbType = masters::comboBox(frame, "cmbType");
    cmbPcodec = masters::comboBox(frame, "cmbPcodec");
    txtLabour = masters::textBox(frame, "txtLabour", 12);
    form->addRow(QStringLiteral("From Date"), txtFDate);
    form->addRow(QStringLiteral("To Date"), txtTDate);
    form->addRow(QStringLiteral("Bill Date"), txtBillDate);
    form->addRow(QStringLiteral("Next Bill No."), txtInvno);
    form->addRow(QStringLiteral("Tax Type"), cmbType);
    form->addRow(QStringLiteral("Sales A/c "), cmbPcodec);
    form->addRow(QString(), new QLabel(QStringLiteral("F3 For New "), frame));
    form->addRow(QStringLiteral("Loading Charges/Ton"), txtLabour);
    top->addWidget(frame);
    auto* types = new QGroupBox(QStringLiteral("[ Invoce Type ]"), this);
    types->setObjectName(QStringLiteral("Frame1"));
    auto* tl = new QVBoxLayout(types);
    optTax = new QRadioButton(QStringLiteral("Tax Invoice"), types);
    optTax->setObjectName(QStringLiteral("optTax"));
    optRetail = new QRadioButton(QStringLiteral("Retail Invoice"), types);
    optRetail->setObjectName(QStringLiteral("optRetail"));
    optBoth = new QRadioButton(QStringLiteral("Both"), types);
    optBoth->setObjectName(QStringLiteral("optBoth"));
    for (QRadioButton* o : {optTax, optRetail, optBoth}) {
        tl->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this] { showNextNumber(); });
    }
    top->addWidget(types);
    outer->addLayout(top);

    const QStringList heads = {QStringLiteral("Select"), QStringLiteral("Tot.Qty(Y/n)"), QStringLiteral("Inv. Type"),
                               QStringLiteral("Party Name"), QStringLiteral("Tin No."), QStringLiteral("Tin Date"),
                               QString(), QString()};
    grdParty = runwindow::listGrid(this, "grdParty", heads, ColSelect);
    grdParty->setColWidthTwips(ColName, 3600);
    grdParty->setColWidthTwips(ColCode, 60);
    grdParty->setColWidthTwips(ColOctroi, 1200);
    grdParty->setColEditable(ColName, false);
    runwindow::addList(outer, grdParty);

    runwindow::addRunButtons(this, outer, QStringLiteral("&O.K."), "cmdOk", QStringLiteral("&Cancel"), "cmdCancel", &pb,
                             &cmdOk, &cmdCancel, [this] { cmdOk_Click(); });
    runwindow::connectPeriod(txtFDate, txtTDate, txtBillDate, [this] { listCustomers(); });
    connect(txtInvno, &QLineEdit::textEdited, this, [this] { m_numberTyped = true; });
}

void frmBillGenerationCASH::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_loaded)
        return;
    m_loaded = true;
    runwindow::loadPeriod(objectName(), txtFDate, txtTDate, txtBillDate);
    const ClsEntry entry;
    entry.FillCombo(cmbType, SqlCond(QStringLiteral("SELECT tname, %1 FROM %1 ORDER BY %1")
                                         .arg(CnYear().dialect().ident(QStringLiteral("type")))),
                    true, QStringLiteral("type"));
    entry.FillCombo(cmbPcodec, SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 11")), true,
                    QStringLiteral("pcode"));
    for (QComboBox* c : {cmbType, cmbPcodec})
        if (c->count() > 0)
            c->setCurrentIndex(0);
}

void frmBillGenerationCASH::closeEvent(QCloseEvent* e)
{
    if (m_loaded)
        runwindow::savePeriod(objectName(), txtFDate, txtTDate);
    QDialog::closeEvent(e);
}

// "Both" stores its bills as retail ones and numbers them in that series.
QChar frmBillGenerationCASH::series() const { return optTax->isChecked() ? QLatin1Char('T') : QLatin1Char('R'); }

void frmBillGenerationCASH::showNextNumber()
{
    txtInvno->setText(billrun::NextCashCustomerNumber(CnYear(), series()));
    m_numberTyped = false;
}

void frmBillGenerationCASH::listCustomers()
{
    grdParty->setRows(grdParty->fixedRows());
    bool ok = false;
    const auto rows = billrun::CashCustomersToBill(CnYear(), ParseDate(txtFDate->text()), ParseDate(txtTDate->text()), &ok);
    if (!ok) {
        ClsEntry().GenerateErr(CnYear());
        return;
    }
    for (const billrun::CashCustomerRow& c : rows) {
        const int r = grdParty->addRow({QString(), QString(), QStringLiteral("RT"), c.name, QString(), QString(),
                                        QString::number(c.code), QString()});
        grdParty->gridModel()->setCheckState(r, ColSelect, Qt::Unchecked);
        grdParty->gridModel()->setCheckState(r, ColTotQty, Qt::Unchecked);
    }
}

void frmBillGenerationCASH::cmdOk_Click()
{
    if (!optTax->isChecked() && !optRetail->isChecked() && !optBoth->isChecked()) {
        Ui::MsgBox(QStringLiteral("Choose the Invoice Type first."), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Invoice Type"));
        return;
    }
    for (QLineEdit* box : {txtFDate, txtTDate, txtBillDate})
        if (!IsValidDate(box, true))
            return;
    if (IsBlankField(cmbPcodec, QStringLiteral("Credit A/c")))
        return;
    billrun::CashCustomerRequest rq;
    rq.series = series();
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.billDate = ParseDate(txtBillDate->text());
    rq.finYearFrom = ls().FinYearFrom;
    rq.taxTypeName = cmbType->currentText();
    rq.salesAccount = cmbPcodec->currentData().toInt();
    rq.businessType = ls().CompanyBusinessType;
    rq.loadingPerTon = Decimal::fromText(txtLabour->text());
    rq.firstNumber = txtInvno->text().trimmed();
    rq.numberProposed = !m_numberTyped;
    for (int r : runwindow::tickedRows(grdParty, ColSelect))
        rq.customers.push_back({int(ValInt(grdParty->textMatrix(r, ColCode))), grdParty->textMatrix(r, ColName),
                                grdParty->gridModel()->checkState(r, ColTotQty) == Qt::Checked,
                                Decimal::fromText(grdParty->textMatrix(r, ColOctroi))});
    pb->setRange(0, std::max(1, grdParty->rows() - grdParty->fixedRows()));
    pb->show();
    rq.progress = [this](int done) { pb->setValue(done); };
    billrun::Result result;
    {
        WaitCursor wait;
        result = billrun::GenerateCashCustomerBills(CnYear(), rq);
    }
    pb->hide();
    if (runwindow::tellOutcome(result))
        close();
}
