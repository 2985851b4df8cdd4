#include "frmBillGenCarting.h"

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
#include "run/CartingRun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>


frmBillGenCarting::frmBillGenCarting(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillGenCarting"));
    setWindowTitle(QStringLiteral("Carting Bill Generation "));
    auto* outer = new QVBoxLayout(this);

    auto* types = new QGroupBox(QStringLiteral("[ Invoce Type ]"), this);
    types->setObjectName(QStringLiteral("Frame1"));
    auto* typeRow = new QHBoxLayout(types);
    optTax = new QRadioButton(QStringLiteral("Tax Invoice"), types);
    optTax->setObjectName(QStringLiteral("optTax"));
    optRetail = new QRadioButton(QStringLiteral("Retail Invoice"), types);
    optRetail->setObjectName(QStringLiteral("optRetail"));
    optRetail->setChecked(true);
    optBoth = new QRadioButton(QStringLiteral("Both"), types);
    optBoth->setObjectName(QStringLiteral("optBoth"));
    for (QRadioButton* o : {optTax, optRetail, optBoth}) {
        typeRow->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this] { showNextNumber(); });
    }
    outer->addWidget(types);

    auto* frame = new QGroupBox(QStringLiteral("[ Periodical Parameters ]"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* form = new QFormLayout(frame);
    txtFDate = masters::textBox(frame, "txtFDate", 10);
    txtTDate = masters::textBox(frame, "txtTDate", 10);
    txtBillDate = masters::textBox(frame, "txtBillDate", 10);
    txtInvNo = masters::textBox(frame, "txtInvNo", 30, true);
    cmbPcodec = masters::comboBox(frame, "cmbPcodec");
    cmbPcodec->setToolTip(QStringLiteral("F2 for Help"));
    form->addRow(QStringLiteral("From Date"), txtFDate);
    form->addRow(QStringLiteral("To Date"), txtTDate);
    form->addRow(QStringLiteral("Bill Date"), txtBillDate);
    form->addRow(QStringLiteral("Next Bill No."), txtInvNo);
    form->addRow(QStringLiteral("Sales A/c "), cmbPcodec);
    outer->addWidget(frame);

    const QStringList heads = {QStringLiteral("Select"), QStringLiteral("Invoice Type"), QStringLiteral("Party Name"),
                               QStringLiteral("Place"), QString(), QString()};
    grdParty = runwindow::listGrid(this, "grdParty", heads, ColSelect);
    grdParty->setColWidthTwips(ColSelect, 735);
    grdParty->setColWidthTwips(ColName, 4200);
    grdParty->setColWidthTwips(ColTin, 2205);
    for (int c : {ColType, ColCity, ColCode})
        grdParty->setColHidden(c, true);
    for (int c : {ColType, ColName, ColCity, ColCode})
        grdParty->setColEditable(c, false);
    runwindow::addList(outer, grdParty);

    runwindow::addRunButtons(this, outer, QStringLiteral("&O.K."), "cmdOk", QStringLiteral("&Cancel"), "cmdCancel", &pb,
                             &cmdOk, &cmdCancel, [this] { cmdOk_Click(); });
    runwindow::connectPeriod(txtFDate, txtTDate, txtBillDate, [this] { listParties(); });
    connect(txtInvNo, &QLineEdit::textEdited, this, [this] { m_numberTyped = true; });
    masters::onLeave(txtInvNo, [this] {
        bool ok = false;
        if (billrun::CartingNumberTaken(CnYear(), txtInvNo->text(), series(), &ok))
            Ui::MsgBox(QStringLiteral("This Invoice No Already Exists. Enter Some Other value for Invoice No"),
                       Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
    });
}

void frmBillGenCarting::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_loaded)
        return;
    m_loaded = true;
    runwindow::loadPeriod(QStringLiteral("frmBillGenCarting"), txtFDate, txtTDate, txtBillDate);
    ClsEntry().FillCombo(cmbPcodec, SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 11 ORDER BY pname")),
                         true, QStringLiteral("pcode"));
    if (cmbPcodec->count() > 0)
        cmbPcodec->setCurrentIndex(0);
    showNextNumber();
}

void frmBillGenCarting::closeEvent(QCloseEvent* e)
{
    if (m_loaded)
        runwindow::savePeriod(QStringLiteral("frmBillGenCarting"), txtFDate, txtTDate);
    QDialog::closeEvent(e);
}

// "Both" bills into the retail series.
QChar frmBillGenCarting::series() const { return optTax->isChecked() ? QLatin1Char('T') : QLatin1Char('R'); }

void frmBillGenCarting::showNextNumber()
{
    bool ok = false;
    txtInvNo->setText(billrun::NextCartingNumber(CnYear(), series(), &ok));
    m_numberTyped = false;
}

void frmBillGenCarting::listParties()
{
    grdParty->setRows(grdParty->fixedRows());
    const QString type = optTax->isChecked() ? QStringLiteral("TX") : optRetail->isChecked() ? QStringLiteral("RT") : QString();
    bool ok = false;
    const auto parties = billrun::CartingParties(CnYear(), ParseDate(txtFDate->text()), ParseDate(txtTDate->text()), type, &ok);
    if (!ok) {
        ClsEntry().GenerateErr(CnYear());
        return;
    }
    for (const billrun::CartingParty& p : parties) {
        const int r = grdParty->addRow({QString(), p.invType, p.name, p.tinNo, p.city, QString::number(p.pcode)});
        grdParty->gridModel()->setCheckState(r, ColSelect, Qt::Unchecked);
    }
}

void frmBillGenCarting::cmdOk_Click()
{
    for (QLineEdit* box : {txtFDate, txtTDate, txtBillDate})
        if (!IsValidDate(box, true))
            return;
    if (IsBlankField(cmbPcodec, QStringLiteral("Credit A/c")))
        return;
    billrun::CartingRequest rq;
    rq.series = series();
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.billDate = ParseDate(txtBillDate->text());
    rq.salesAccount = cmbPcodec->currentData().toInt();
    rq.firstNumber = txtInvNo->text().trimmed();
    rq.numberProposed = !m_numberTyped || rq.firstNumber.isEmpty();
    for (int r : runwindow::tickedRows(grdParty, ColSelect))
        rq.parties.push_back({int(ValInt(grdParty->textMatrix(r, ColCode))), grdParty->textMatrix(r, ColName),
                              grdParty->textMatrix(r, ColTin).trimmed()});
    pb->setRange(0, std::max(1, grdParty->rows() - grdParty->fixedRows()));
    pb->setValue(0);
    pb->show();
    rq.progress = [this](int done) { pb->setValue(done); };
    billrun::Result result;
    {
        WaitCursor wait;
        result = billrun::GenerateCartingBills(CnYear(), rq);
    }
    pb->hide();
    if (runwindow::tellOutcome(result))
        close();
}
