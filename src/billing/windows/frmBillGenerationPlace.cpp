#include "frmBillGenerationPlace.h"

#include "Connection.h"
#include "LoginState.h"
#include "PushButton.h"
#include "Ui.h"
#include "base/MasterFields.h"
#include "entry/ClsEntry.h"
#include "entry/WaitCursor.h"
#include "grid/Grid.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "routines/Validation.h"
#include "run/PlaceBillRun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

frmBillGenerationPlace::frmBillGenerationPlace(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBillGenerationPlace"));
    setWindowTitle(QStringLiteral("Bill Generation (Material)"));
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
    form->addRow(QStringLiteral("Carting Charges/Ton"), txtLabour);
    top->addWidget(frame);
    auto* method = new QGroupBox(QStringLiteral("Bill Method (Tons)"), this);
    method->setObjectName(QStringLiteral("Frame3"));
    auto* ml = new QVBoxLayout(method);
    Option1 = new QRadioButton(QStringLiteral("Royalti Tons Billing"), method);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Total Tons Billing"), method);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setChecked(true);
    ml->addWidget(Option1);
    ml->addWidget(Option2);
    top->addWidget(method);
    top->addWidget(figures.build(this));
    outer->addLayout(top);

    const QStringList heads = {QStringLiteral("Select"), QStringLiteral("Tot.Qty(Y/n)"), QStringLiteral("Inv. Type"),
                               QStringLiteral("Party Name"), QStringLiteral("GST No"), QStringLiteral("Place"),
                               QString(), QString()};
    grdParty = runwindow::listGrid(this, "grdParty", heads, ColSelect);
    grdParty->setColWidthTwips(ColName, 3600);
    grdParty->setColWidthTwips(ColGst, 2000);
    grdParty->setColWidthTwips(ColPlace, 2000);
    grdParty->setColWidthTwips(ColCode, 60);
    for (int c : {ColTotQty, ColType})
        grdParty->setColHidden(c, true);
    for (int c : {ColTotQty, ColName, ColPlace, ColCode, ColSpare})
        grdParty->setColEditable(c, false);
    runwindow::addList(outer, grdParty);

    runwindow::addRunButtons(this, outer, QStringLiteral("&Generate"), "cmdOk", QStringLiteral("&Cancel"), "cmdCancel", &pb,
                             &cmdOk, &cmdCancel, [this] { cmdOk_Click(); });
    runwindow::connectPeriod(txtFDate, txtTDate, txtBillDate, [this] { listRows(); });
    connect(txtInvno, &QLineEdit::textEdited, this, [this] { m_numberTyped = true; });
}

void frmBillGenerationPlace::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_loaded)
        return;
    m_loaded = true;
    runwindow::loadPeriod(objectName(), txtFDate, txtTDate, txtBillDate);
    const ClsEntry entry;
    entry.FillCombo(cmbType, SqlCond(QStringLiteral("SELECT Tname, Type FROM GstType ORDER BY Type")), true,
                    QStringLiteral("Type"));
    entry.FillCombo(cmbPcodec, SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 11")), true,
                    QStringLiteral("pcode"));
    for (QComboBox* c : {cmbType, cmbPcodec})
        if (c->count() > 0)
            c->setCurrentIndex(0);
    showNextNumber();
}

void frmBillGenerationPlace::closeEvent(QCloseEvent* e)
{
    if (m_loaded)
        runwindow::savePeriod(objectName(), txtFDate, txtTDate);
    QDialog::closeEvent(e);
}

void frmBillGenerationPlace::showNextNumber()
{
    txtInvno->setText(billrun::NextPlaceBillNumber(CnYear(), ls().YearLabel));
    m_numberTyped = false;
}

void frmBillGenerationPlace::listRows()
{
    grdParty->setRows(grdParty->fixedRows());
    const bool withoutPassNo = ls().CompanyBusinessType != QLatin1String("B") || ls().SuperSupervisorMode;
    bool ok = false;
    const auto rows = billrun::PlaceRows(CnYear(), ParseDate(txtFDate->text()), ParseDate(txtTDate->text()),
                                         withoutPassNo, &ok);
    if (!ok) {
        ClsEntry().GenerateErr(CnYear());
        return;
    }
    for (const billrun::PlaceRow& p : rows) {
        const int r = grdParty->addRow({QString(), QString(), p.invType, p.name, p.gstNo, p.place,
                                        QString::number(p.pcode), QString()});
        grdParty->gridModel()->setCheckState(r, ColSelect, Qt::Unchecked);
    }
}

void frmBillGenerationPlace::cmdOk_Click()
{
    if (Option2->isChecked()
        && Ui::MsgBox(QStringLiteral("Are You Sure Generate Total Tons Billing ?"), Ui::Icon::Question,
                      Ui::Buttons::YesNo, QStringLiteral("Billing Method"))
               != Ui::Answer::Yes)
        return;
    for (QLineEdit* box : {txtFDate, txtTDate, txtBillDate})
        if (!IsValidDate(box, true))
            return;
    if (IsBlankField(cmbPcodec, QStringLiteral("Credit A/c")))
        return;
    billrun::PlaceBillRequest rq;
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.billDate = ParseDate(txtBillDate->text());
    rq.taxTypeName = cmbType->currentText();
    rq.salesAccount = cmbPcodec->currentData().toInt();
    rq.royaltyTons = Option1->isChecked();
    rq.yearLabel = ls().YearLabel;
    rq.firstNumber = txtInvno->text().trimmed();
    rq.numberProposed = !m_numberTyped;
    rq.royaltyPerTon = Decimal::fromDouble(ls().CompanyUperT);
    rq.loadingPerTon = Decimal::fromText(txtLabour->text());
    rq.discountP = figures.discountP();
    rq.freight = figures.freight();
    rq.other = figures.other();
    for (int r : runwindow::tickedRows(grdParty, ColSelect))
        rq.rows.push_back({int(ValInt(grdParty->textMatrix(r, ColCode))), grdParty->textMatrix(r, ColName),
                           grdParty->textMatrix(r, ColGst), grdParty->textMatrix(r, ColType),
                           grdParty->textMatrix(r, ColPlace)});
    pb->setRange(0, std::max(1, grdParty->rows() - grdParty->fixedRows()));
    pb->show();
    rq.progress = [this](int done) { pb->setValue(done); };
    billtax::SummaryTotals last;
    billrun::Result result;
    {
        WaitCursor wait;
        result = billrun::GeneratePlaceBills(CnYear(), rq, &last);
    }
    pb->hide();
    if (result.ok && !result.bills.empty())
        figures.show(last, rq.royaltyPerTon);
    if (runwindow::tellOutcome(result))
        close();
}
