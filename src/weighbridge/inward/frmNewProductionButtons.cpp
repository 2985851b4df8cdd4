// The inward window's buttons that leave the entry work: the slip dialog, the
// mines report, the hand-over to the online pass program, and the switch to
// the challan window.
#include "frmNewProduction.h"

#include "Connection.h"
#include "InwardHandOver.h"
#include "InwardRules.h"
#include "LoginState.h"
#include "Ui.h"
#include "WindowRegistry.h"
#include "routines/Dates.h"
#include "routines/Validation.h"
#include "xpbutton/XPButton.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

XPButton* xpButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new XPButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    return b;
}

// Shows a window of the registry modeless inside the main window (a dialog
// as a window of its own above it); it is deleted when closed.
void showModeless(QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMainWindow* main = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(top); m && !main)
            main = m;
    auto* area = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
    if (main && qobject_cast<QDialog*>(w)) {
        w->setParent(main, w->windowFlags() | Qt::Dialog);
    } else if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    }
    w->show();
}

} // namespace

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
    if (auto* g = qobject_cast<QGridLayout*>(f->layout()))
        g->addWidget(row, g->rowCount(), 0, 1, g->columnCount());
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
    const QString name = QStringLiteral("frmWtPrint");
    QPointer<QWidget> w = WindowRegistry::create(name, this);
    if (!w)
        return;
    w->setProperty("PrintingName", QStringLiteral("Royal2"));
    w->setProperty("FileName", QStringLiteral("RoyaltyPass"));
    w->setProperty("BillType", QStringLiteral("Royal2"));
    w->setProperty("xDbc", QLatin1String(inward::Dbc));
    w->setProperty("strFltr",
                   inward::slipFilter(ls().YearCode, ParseDate(txtDate->text()), ls().SuperSupervisorMode));
    w->setProperty("InvString", txtInvNo->text());
    Ui::showModal(w);
    if (w)
        delete w.data();
}

void frmNewProduction::minesReport()
{
    if (ls().LoginUserId != 1) {
        Ui::MsgBox(QStringLiteral("This Option Not Allowed"), Ui::Icon::Critical);
        return;
    }
    QWidget* w = WindowRegistry::create(QStringLiteral("rptWeightBridgeStatement"), nullptr);
    if (!w)
        return;
    w->setProperty("PRBook", QLatin1String(inward::Dbc));
    showModeless(w);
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
    QWidget* w = WindowRegistry::create(QStringLiteral("frmChallanEntryTerminal"), nullptr);
    if (!w)
        return;
    w->setProperty("CanAdd", true);
    w->setProperty("CanEdit", true);
    w->setProperty("CanDelete", true);
    showModeless(w);
}
