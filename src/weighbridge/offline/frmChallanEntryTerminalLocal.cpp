// The offline challan window: what it does differently from the online one.
#include "frmChallanEntryTerminalLocal.h"

#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/ReportBook.h"
#include "core/entry/Recordset.h"
#include "core/routines/DataAccess.h"
#include "core/schema/Schema.h"
#include "core/work/WorkEnd.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"
#include "weighbridge/challan/ChallanNumbering.h"
#include "weighbridge/common/PassLists.h"
#include "weighbridge/serial/WeightPoller.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace {

// The portal values of the first company of the local copy.
struct LocalCompany {
    bool found = false;
    QString webLink, webPw, webLogin, place;
};

LocalCompany readLocalCompany()
{
    LocalCompany c;
    Connection& local = CnLocal();
    if (!local.ensureOpen())
        return c;
    Recordset r;
    if (!r.open(local, SqlCond(QStringLiteral("SELECT WebLink, WebPw, WebLogin, Place FROM CompanyMast ORDER BY CCode") +
                               local.dialect().limit(1)))
        || r.eof())
        return c;
    c.found = true;
    c.webLink = r.text(QStringLiteral("WebLink"));
    c.webPw = r.text(QStringLiteral("WebPw"));
    c.webLogin = r.text(QStringLiteral("WebLogin"));
    c.place = r.text(QStringLiteral("Place"));
    return c;
}

} // namespace

frmChallanEntryTerminalLocal::frmChallanEntryTerminalLocal(QWidget* parent) : frmChallanEntryTerminal(parent)
{
    setObjectName(QStringLiteral("frmChallanEntryTerminalLocal"));
    Cn = &CnLocal();
    // No year is chosen offline: the year code is the empty text, which the
    // rows store and the filter selects (a null text would be bound as NULL
    // and select nothing).
    if (ls().YearCode.isEmpty())
        ls().YearCode = QString::fromLatin1("", 0);
    Filter = SqlCond(QStringLiteral("dbc = ? AND YearId = ?"), {QLatin1String(challan::Dbc), ls().YearCode});
    Caption = QStringLiteral("D.C. Pass OffLine");
    setWindowTitle(QStringLiteral("D.C. Pass"));

    // Not on this window: the inward button (moved out of sight, where the
    // mode switches cannot bring it back) and the bill number.
    cmdInward->setParent(outOfSight);
    cmdInward->setEnabled(false);
    lblInvoiceNo->hide();
    for (QLabel* l : form()->findChildren<QLabel*>())
        if (l->buddy() == lblInvoiceNo)
            l->hide();

    // The report button leaves the program running with the statement open.
    disconnect(XPButton5, nullptr, this, nullptr);
    connect(XPButton5, &XPButton::clicked, this, [this] { openLocalReport(); });
}

Connection& frmChallanEntryTerminalLocal::settingsConnection() const { return CnLocal(); }

void frmChallanEntryTerminalLocal::fillCombos()
{
    // A file of an older version gains what this window writes; then the
    // company and year of the master copies, which each new row carries.
    // Read with the window's other reads of the local file, in turn.
    struct Local {
        QString error;
        std::optional<localcopy::MasterSource> source;
        LocalCompany company;
    };
    auto got = std::make_shared<Local>();
    readAtOpening(CnLocal(), {[got](Connection& local) {
                                  if (!CreateLocalSchema(local, &got->error) && got->error.isEmpty())
                                      got->error = QStringLiteral("The local file could not be brought up to date.");
                                  got->source = localcopy::ReadMasterSource(local);
                                  got->company = readLocalCompany();
                                  return true;
                              },
                              [this, got] {
                                  if (!got->error.isEmpty())
                                      Ui::MsgBox(got->error, Ui::Icon::Critical, Ui::Buttons::Ok,
                                                 QStringLiteral("Master.db"));
                                  m_source = got->source;
                                  if (got->company.found) {
                                      LoginState& s = ls();
                                      s.CompanyWebLink = got->company.webLink;
                                      s.CompanyWebPw = got->company.webPw;
                                      s.CompanyWebLogin = got->company.webLogin;
                                      s.CompanyPlace = got->company.place;
                                  }
                              }});
    frmChallanEntryTerminal::fillCombos();
}

void frmChallanEntryTerminalLocal::fillPlantList()
{
    // Every party of the local copy may be the plant.
    Connection& local = CnLocal();
    readLists(local, {{cmbPlant,
                       SqlCond(QStringLiteral("SELECT Pname, Pcode FROM PartyMaster")
                               + passes::caselessOrder(&local, QStringLiteral("Pname")) + QStringLiteral(", Pcode")),
                       QStringLiteral("Pcode"), plantChosen()}});
}

void frmChallanEntryTerminalLocal::Display(Recordset& r)
{
    frmChallanEntryTerminal::Display(r);
    // Nothing bills a local challan: an edit writes "-" again.
    lblInvoiceNo->setText(QStringLiteral("-"));
}

std::optional<challan::Rates> frmChallanEntryTerminalLocal::findRates(int partyKey, int itemKey, const QDate&,
                                                                      bool* ok) const
{
    return challan::ratesFromWeighings(data(), partyKey, itemKey, ok);
}

handover::PortalLogin frmChallanEntryTerminalLocal::portalLogin() const
{
    const LocalCompany c = readLocalCompany();
    return {c.webLink, c.webLogin, c.webPw, c.place};
}

std::optional<QString> frmChallanEntryTerminalLocal::partyMobile(const QString& party) const
{
    Connection& local = CnLocal();
    const std::optional<QString> mobile = LookupValue(local, QStringLiteral("PartyMaster"), QStringLiteral("MobileNo"),
                                                      local.dialect().ciEquals(QStringLiteral("Pname")), {party});
    if (!mobile)
        entry().GenerateErr(local);
    return mobile;
}

QString frmChallanEntryTerminalLocal::printDialog(int button) const
{
    return button == 2 ? QStringLiteral("frmWtPrintLocal") : frmChallanEntryTerminal::printDialog(button);
}

SlipFilter frmChallanEntryTerminalLocal::printFilter(int button, const QDate& challanDate) const
{
    if (button != 2)
        return frmChallanEntryTerminal::printFilter(button, challanDate);
    // Every local challan; the year code is the login's (empty offline).
    return {.dbc = QLatin1String(challan::Dbc), .yearId = ls().YearCode};
}

void frmChallanEntryTerminalLocal::openLocalReport()
{
    // Offline this window is all the program shows (the main window stays
    // disabled): it stays open below the statement, entry in progress
    // included, and the operator comes back to it when the statement closes.
    QPointer<QWidget> w = contracts::create(QStringLiteral("rptWeightBridgeStatementLocal"),
                                           contracts::ReportBookRequest{QLatin1String(challan::Dbc)}, this);
    if (!w)
        return;
    w->setWindowFlags(w->windowFlags() | Qt::Window); // a window of its own over this one
    Ui::showModal(w);
    delete w.data();
}

void frmChallanEntryTerminalLocal::closeEvent(QCloseEvent* e)
{
    endProgram();
    frmChallanEntryTerminal::closeEvent(e);
}

RowValues frmChallanEntryTerminalLocal::newRowColumns() const
{
    // A new weighing carries the company and year of the master copies its
    // keys came from; the import files it only there.
    if (!m_source)
        return {};
    return {{QStringLiteral("CompanyCode"), m_source->companyCode}, {QStringLiteral("MasterYear"), m_source->yearCode}};
}

void frmChallanEntryTerminalLocal::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    poller()->stop();
    if (!quitOnEnd)
        return;
    // The login that showed this window ends the program when it closes
    // before a login is completed; a running event loop is told as well.
    if (QWidget* owner = parentWidget())
        owner->window()->close();
    work::endProgram(this, true);
}
