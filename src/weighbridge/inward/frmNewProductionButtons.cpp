// The inward window's buttons that leave the entry work: the slip dialog, the
// mines report, the hand-over to the online pass program, and the switch to
// the challan window.
#include "frmNewProduction.h"

#include "InwardHandOver.h"
#include "InwardRules.h"
#include "core/LoginState.h"
#include "core/contracts/ReportBook.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"
#include "weighbridge/common/PassWindowOpen.h"
#include "weighbridge/common/PassWindowParts.h"

#include "platform/PushButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

using passes::xpButton;

void frmNewProduction::buildSideButtons(QWidget* f)
{
    XPButton3 = xpButton(f, "XPButton3", QStringLiteral("&Print Slip Laser Printer (A4-Paper)"));
    XPButton5 = xpButton(f, "XPButton5", QStringLiteral("Mines Report"));
    cmdRoyalti = xpButton(f, "cmdRoyalti", QStringLiteral("&Create Online Royalty Pass"));
    cmdInward = xpButton(f, "cmdInward", QStringLiteral("&D.C Pass Entry"));
    auto* row = new QWidget(f);
    row->setObjectName(QStringLiteral("sideButtons"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    for (XPButton* b : {XPButton3, XPButton5, cmdRoyalti, cmdInward})
        h->addWidget(b);
    // The row keeps its place while its buttons are hidden (add, edit), so
    // the window keeps one size in every mode.
    row->setMinimumHeight(XPButton3->sizeHint().height());
    QSizePolicy keep = row->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    row->setSizePolicy(keep);
    if (auto* g = qobject_cast<QGridLayout*>(f->layout()))
        g->addWidget(row, g->rowCount(), 0, 1, g->columnCount());
    // Beyond the window's right edge in its design: never seen in use.
    outOfSight = new QWidget(f);
    outOfSight->setObjectName(QStringLiteral("outOfSight"));
    outOfSight->hide();
    auto* oh = new QHBoxLayout(outOfSight);
    XPButton1 = new PushButton(QString(), outOfSight);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    XPButton1->setToolTip(QStringLiteral("Print Weigh-Bridge Slip"));
    oh->addWidget(XPButton1);
    connect(XPButton1, &QPushButton::clicked, this, [this] { printContinuous(); });
    connect(XPButton3, &XPButton::clicked, this, [this] { printSlip(); });
    connect(XPButton5, &XPButton::clicked, this, [this] { minesReport(); });
    connect(cmdRoyalti, &XPButton::clicked, this, [this] { handOver(); });
    connect(cmdInward, &XPButton::clicked, this, [this] { switchToChallan(); });
}

void frmNewProduction::printSlip()
{
    // The passes offered run from three days before the pass date; a box
    // without a date has no such days.
    if (!IsValidDate(txtDate, false))
        return;
    SlipPrintRequest r;
    r.PrintingName = r.BillType = QStringLiteral("Royal2");
    r.FileName = QStringLiteral("RoyaltyPass");
    r.xDbc = QLatin1String(inward::Dbc);
    r.strFltr = inward::slipFilter(ls().YearCode, ParseDate(txtDate->text()), ls().SuperSupervisorMode);
    r.InvString = txtInvNo->text();
    showPrintDialog(this, QStringLiteral("frmWtPrint"), r);
}

void frmNewProduction::printContinuous()
{
    const LoginState& s = ls();
    SlipPrintRequest r;
    r.PrintingName = r.BillType = QStringLiteral("Royal3");
    r.FileName = QStringLiteral("RoyltyPass");
    r.xDbc = QLatin1String(inward::Dbc);
    r.strFltr = {.dbc = QLatin1String(inward::Dbc), .yearId = s.YearCode, .from = s.FinYearFrom2, .to = s.FinYearTo2};
    r.InvString = txtInvNo->text();
    showPrintDialog(this, QStringLiteral("frmWtPrintCounti"), r);
}

void frmNewProduction::minesReport()
{
    if (ls().LoginUserId != 1) {
        Ui::MsgBox(QStringLiteral("This Option Not Allowed"), Ui::Icon::Critical);
        return;
    }
    contracts::openReportForBook(QStringLiteral("rptWeightBridgeStatement"), QLatin1String(inward::Dbc));
}

void frmNewProduction::handOver()
{
    if (Mode != Browse)
        return;
    handover::PassData p;
    p.passTons = txtPassTon->text();
    p.truck = cmbTruckNo->currentText();
    p.vhlType = cmbVhlType->currentText();
    p.km = txtTotalKM->text();
    p.driver = cmbDriverName->currentText();
    p.licNo = txtLicNo->text();
    p.transporter = txtTransName->text();
    p.sspRange = cmbSSPRange->currentText();
    p.sspNo = txtSSPNo->text();
    p.district = cmbDelDist->currentText();
    p.taluka = cmbTaluka->currentText();
    p.village = cmbDelVillage->currentText();
    p.party = cmbPcode->currentText();
    p.material = cmbIcode->currentText();
    inward::handOverInwardPass(CnYear(), txtPassNo->text(), cmbMcode->currentText(), p);
}

void frmNewProduction::switchToChallan()
{
    // A pass being entered is given up.
    closeWindow();
    passes::openModeless(QStringLiteral("frmChallanEntryTerminal"));
}
