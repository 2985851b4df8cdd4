// The challan window's print, report, inward and online pass buttons.
#include "frmChallanEntryTerminal.h"

#include "ChallanNumbering.h"
#include "ChallanRules.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/ReportBook.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/DataAccess.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "weighbridge/common/PassWindowOpen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The two texts that tell one print button's request from another's. The pointers refer to string
// literals, so a copy stays valid.
struct PrintMembers {
    const char* printingName;
    const char* billType;
};

PrintMembers printMembers(int button)
{
    // Uses the same button numbers as printDialog, so a new button needs a case in both. Button 7
    // has its own printing name but shares the bill type of button 6; an unlisted number gets the
    // plain slip.
    switch (button) {
    case 6: return {"Royal5", "Royal5"};
    case 7: return {"Royal7", "Royal5"};
    default: return {"Royal", "Royal"};
    }
}

} // namespace

// Yes for every button, so printSlip tests the connection before it does anything else.
bool frmChallanEntryTerminal::printNeedsInternet(int) const { return true; }

QString frmChallanEntryTerminal::printDialog(int button) const
{
    switch (button) {
    case 6: return QStringLiteral("frmWtPrintFormat2");
    case 7: return QStringLiteral("frmWtPrintFormat3");
    default: return QStringLiteral("frmWtPrint");
    }
}

SlipFilter frmChallanEntryTerminal::printFilter(int, const QDate& challanDate) const
{
    // The button makes no difference to the range: a challan dated the 10th takes in the 7th to
    // the 10th. The year is that of the login, not one worked out from the date.
    return challan::printFilter(ls().YearCode, challanDate);
}

void frmChallanEntryTerminal::printSlip(int button)
{
    if (printNeedsInternet(button) && !CheckInternetConnection())
        return;
    // An empty or unreadable date box falls back to today, so the filter is built from a valid
    // date.
    QDate date = ParseDate(txtDate->text());
    if (!date.isValid())
        date = QDate::currentDate();
    const PrintMembers m = printMembers(button);
    SlipPrintRequest r;
    r.PrintingName = QLatin1String(m.printingName);
    r.FileName = QStringLiteral("RoyaltyPass");
    r.BillType = QLatin1String(m.billType);
    r.xDbc = QLatin1String(challan::Dbc);
    r.strFltr = printFilter(button, date);
    r.InvString = txtInvNo->text();
    // When the dialog returns false the window keeps its mode and the challan it shows.
    if (!showPrintDialog(this, printDialog(button), r))
        return;
    browseAfterCancel(button == 7 ? 0 : Module_Id);
    // Set after the return to browsing, so that this is the last word on the button: Delete is
    // open to a super supervisor only.
    cmdDelete->setEnabled(ls().SuperSupervisorMode);
}

void frmChallanEntryTerminal::openReport()
{
    // The window is closed first; the call that follows needs nothing from it.
    closeWindow();
    contracts::openReportForBook(QStringLiteral("rptWeightBridgeStatementLocal"), QLatin1String(challan::Dbc));
}

void frmChallanEntryTerminal::openInward()
{
    closeWindow();
    passes::openModeless(QStringLiteral("frmNewProduction"));
}

handover::PortalLogin frmChallanEntryTerminal::portalLogin() const
{
    const LoginState& s = ls();
    // Filled by position, so the order must match the fields of PortalLogin: link, login,
    // password, place.
    return {s.CompanyWebLink, s.CompanyWebLogin, s.CompanyWebPw, s.CompanyPlace};
}

std::optional<QString> frmChallanEntryTerminal::partyMobile(const QString& party) const
{
    Connection& year = CnYear();
    const std::optional<QString> mobile = LookupValue(year, QStringLiteral("PartyMaster"), QStringLiteral("MobileNo"),
                                                      year.dialect().ciEquals(QStringLiteral("Name")), {party});
    // An empty result is treated as a failed read and its error is told here, so handOver can
    // return without a message of its own.
    if (!mobile)
        entry().GenerateErr(year);
    return mobile;
}

void frmChallanEntryTerminal::handOver()
{
    // Outside browsing the boxes may hold values not yet saved, and the handover reads the boxes,
    // not the table.
    if (Mode != Browse)
        return;
    if (!handover::royaltyDbExists()) {
        Ui::MsgBox(handover::royaltyDbMissingMessage());
        return;
    }
    // Only the first letter is tested, and its case counts: "Online" goes on, while "Manual" or an
    // empty box stops here.
    if (!cmbChlnType->currentText().startsWith(QLatin1Char('O'))) {
        Ui::MsgBox(QStringLiteral("This is Manual Pass Entry"), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Manual Pass"));
        return;
    }
    if (txtPassNo->text().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Enter Valid Pass No"), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Empty Pass No"));
        return;
    }
    const handover::PortalLogin login = portalLogin();
    handover::PassData p;
    // Looked up by the party name shown, before the login is checked; a failed read ends the
    // handover with nothing written.
    const std::optional<QString> mobile = partyMobile(cmbPcode->currentText());
    if (!mobile)
        return;
    p.partyMobile = *mobile;
    const QString missing = handover::portalCheck(login);
    if (!missing.isEmpty()) {
        Ui::MsgBox(missing);
        return;
    }
    // The boxes are copied as text, with no number check at this point.
    p.passTons = txtBTqty->text();
    p.truck = cmbTruckNo->currentText();
    p.vhlType = cmbVhlType->currentText();
    p.km = txtTotalKM->text();
    p.driver = cmbDriverName->currentText();
    p.licNo = txtLicNo->text();
    p.transporter = cmbTransName->currentText();
    p.sspRange = cmbSSPRange->currentText();
    p.sspNo = txtSSPNo->text();
    p.district = cmbDelDist->currentText();
    p.taluka = cmbTaluka->currentText();
    p.village = cmbDelVillage->currentText();
    p.cashParty = cmbCashParty->currentText();
    p.party = cmbPcode->currentText();
    p.material = cmbIcode->currentText();

    QString error;
    bool written = false;
    {
        // The inner block ends the wait cursor before a message box can open.
        WaitCursor wait;
        written = handover::writeWeightEntry(handover::rowValues(login, p, QStringLiteral("D")), &error);
    }
    if (!written) {
        Ui::MsgBox(error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    // Started only after the entry is written, as the program is there to work on it. If the start
    // fails, the user is told and the written entry stays.
    if (!handover::startPassProgram(&error))
        Ui::MsgBox(error, Ui::Icon::Information);
}
