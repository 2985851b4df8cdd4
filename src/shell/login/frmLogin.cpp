/*
 * Builds the login window and takes a user from the choice of company and year to an open main
 * window. Load() has to run first: it connects and fills the lists, or offers the offline
 * weighbridge window. cmdLogin_Click() then checks the site password, the user and his password
 * and stops at the first refusal; after that afterPasswordAccepted() loads year and company, opens
 * the year database and refreshes the local masters. What is learnt on the way goes into the
 * shared LoginState behind ls(). Closing the window before m_completed is set ends the program.
 */
#include "frmLogin.h"

#include "core/contracts/CompanyRequest.h"
#include "core/contracts/Contract.h"
#include "core/work/WorkEnd.h"
#include "masters/local/SyncLocalMasters.h"

#include "core/LoginState.h"
#include "core/Upgrades.h"
#include "core/WindowRegistry.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Rights.h"
#include "core/routines/Validation.h"
#include "core/sitekey/SiteKeyLogin.h"
#include "core/sitekey/SitePassword.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/ConnectionLoss.h"
#include "platform/Secrets.h"
#include "platform/StationSettings.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/xpbutton/XPButton.h"
#include "shell/mainwindow/StatusPanels.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/setup/DataIni.h"
#include "weighbridge/serial/MsCommRow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kNoInternet = QStringLiteral("Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet Connection..");
const QString kNoServer = QStringLiteral("Server Not Abaliable Please Contact Server Provider...");

// A connection that ended under a step of the login (the server silent and
// the wait stopped, or lost): Login connects again by itself.
QString atLogin(const QString& ended)
{
    return platform::withNextStep(
        ended, QStringLiteral("What you typed stays in the window: press Login once the server answers again."));
}

// The server not connected: the Part's words, then why in the program's
// own where the connection knows it (as Start Connection tells it).
QString noServer()
{
    const QString why = atLogin(CnMain().errorText());
    // Without a reason from the connection the sentence stands alone, with no empty line under it.
    return why.isEmpty() ? kNoServer : kNoServer + QStringLiteral("\r\n") + why;
}

// A hidden widget normally gives its space back to the layout; with the size retained, hiding it
// only leaves a blank.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}
} // namespace

// Only builds and connects the controls; the company and year lists stay empty until Load().
frmLogin::frmLogin(frmMain* mainWindow, QWidget* parent) : QWidget(parent), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login Here"));
    // Closing only hides the window, so loginCompleted() and programEnded() can still be asked
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* lay = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("Quarry Office"), this);
    product->setObjectName(QStringLiteral("lblProduct"));
    QFont pf = product->font();
    pf.setPointSize(16);
    pf.setBold(true);
    product->setFont(pf);
    lay->addWidget(product);
    auto* version = new QLabel(QStringLiteral("Version 3.0"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    lay->addWidget(version);
    auto* forWin = new QLabel(QStringLiteral("(For Linux)"), this);
    forWin->setObjectName(QStringLiteral("lblFor"));
    lay->addWidget(forWin);

    auto* form = new QFormLayout;
    cmbCompany = new QComboBox(this);
    cmbCompany->setObjectName(QStringLiteral("cmbCompany"));
    cmbCompany->setEditable(true);
    // Typed text never becomes an entry of the list, so each entry keeps the code it was loaded
    // with as its data.
    cmbCompany->setInsertPolicy(QComboBox::NoInsert);
    cmbYear = new QComboBox(this);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmbYear->setEditable(true);
    cmbYear->setInsertPolicy(QComboBox::NoInsert);
    txtSoftPw = new QLineEdit(this);
    txtSoftPw->setObjectName(QStringLiteral("txtSoftPw"));
    // The same ten characters as kPasswordLength in the site-password window. The two limits
    // belong together: a longer password saved there could not be typed here.
    txtSoftPw->setMaxLength(10);
    txtSoftPw->setEchoMode(QLineEdit::Password);
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtUser->setMaxLength(30);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(30);
    txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Company :"), cmbCompany);
    form->addRow(QStringLiteral("A/c Year :"), cmbYear);
    form->addRow(QStringLiteral("Software Passward :"), txtSoftPw);
    form->addRow(QStringLiteral("Login :"), txtUser);
    form->addRow(QStringLiteral("Password :"), txtPassword);
    lay->addLayout(form);

    auto* buttons = new QHBoxLayout;
    cmdLogin = new XPButton(QStringLiteral("cmdLogin"), this);
    cmdLogin->setCaption(QStringLiteral("&Login"));
    cmdLogin->setMinimumSize(75, 23);
    cmdExit = new XPButton(QStringLiteral("cmdExit"), this);
    cmdExit->setCaption(QStringLiteral("E&xit"));
    cmdExit->setMinimumSize(75, 23);
    buttons->addStretch();
    buttons->addWidget(cmdLogin);
    buttons->addWidget(cmdExit);
    lay->addLayout(buttons);

    lblProcess = new QLabel(QStringLiteral("Please Wait Connecting to Server....."), this);
    lblProcess->setObjectName(QStringLiteral("lblProcess"));
    lblProcess->setVisible(false);
    keepPlaceWhenHidden(lblProcess); // the blinking moves nothing
    lay->addWidget(lblProcess);
    lblUpdate = new QLabel(this);
    lblUpdate->setObjectName(QStringLiteral("lblUpdate"));
    lay->addWidget(lblUpdate);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setVisible(false);
    keepPlaceWhenHidden(pb);
    lay->addWidget(pb);
    stbMain = new QStatusBar(this);
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->setSizeGripEnabled(false);
    // The date, the time and the keyboard's state.
    QLabel* panels[5];
    for (int i = 0; i < 5; ++i)
        panels[i] = StatusPanels::addPanel(stbMain, QStringLiteral("stbPanel%1").arg(i + 1), i < 2 ? 1 : 0);
    new StatusPanels({panels[0], panels[1], panels[2], panels[3], panels[4]}, this);
    lay->addWidget(stbMain);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    // The timer runs all the time and m_blinking alone decides whether a tick flips the label. At
    // 300 ms a tick, one round of off and on takes 600 ms.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (m_blinking)
            lblProcess->setVisible(!lblProcess->isVisible());
    });
    Timer1->start();

    installComboAutoComplete(cmbCompany);
    installComboAutoComplete(cmbYear);
    // A company chosen by a click or completed by typing refills the years.
    connect(cmbCompany, &QComboBox::currentIndexChanged, this, [this] { cmbCompany_Click(); });
    connect(cmdLogin, &XPButton::Click, this, &frmLogin::cmdLogin_Click);
    // Enter in the password box presses Login.
    connect(txtPassword, &QLineEdit::returnPressed, cmdLogin, [this] { cmdLogin->click(); });
    // close() goes through closeEvent(), which ends the program as long as no login has completed.
    connect(cmdExit, &XPButton::Click, this, [this] { close(); });
    cmdLogin->installEventFilter(this);
    // editingFinished comes on Enter as well as when the focus leaves the box.
    handlers::connect(this, txtSoftPw, &QLineEdit::editingFinished, [this] { txtSoftPw_LostFocus(); });
    // An upgrade that changes the database says so while it does.
    m_upgrade = std::make_unique<SchemaUpgrade>([this](const QString& what) {
        lblUpdate->setText(QStringLiteral("Adding to the database: ") + what);
        // repaint() draws at once; update() would wait for the event loop, which may not turn
        // again before the change is done.
        lblUpdate->repaint();
    });
}

// Defined here because the unique_ptr needs the complete SchemaUpgrade to delete it, and the
// header only declares that class.
frmLogin::~frmLogin() = default;

// Can be reached twice: when the internet is gone, afterPasswordAccepted() calls it with
// m_completed still false, and a later closeEvent() calls it again. Whatever is added here has to
// stand being repeated.
void frmLogin::endProgram()
{
    m_ended = true;
    stopBlinking();
    work::endProgram(this, quitOnEnd);
}

// Undoes what cmdLogin_Click() sets before its pause. With no override cursor set,
// restoreOverrideCursor() does nothing, so endProgram() may come here before any login was tried.
void frmLogin::stopBlinking()
{
    m_blinking = false;
    lblProcess->setVisible(false);
    QApplication::restoreOverrideCursor();
}

// True has two meanings: the lists are filled and a login can follow, or the offline window was
// used and is closed again. On each false endProgram() has already been called.
bool frmLogin::Load()
{
    if (!AppEnv::internetConnected()) {
        Ui::MsgBox(kNoInternet, Ui::Icon::Information);
        endProgram();
        return false;
    }
    const QString mainDb = ReadDataIni();
    if (mainDb.isEmpty()) {
        // No database name given (Cancel): nothing to connect to.
        endProgram();
        return false;
    }
    SetServerValues(mainDb);
    if (!OpenMain()) {
        // offline fallback
        Ui::MsgBox(noServer(), Ui::Icon::Information);
        if (Ui::MsgBox(QStringLiteral("Are You Want to Countinue Offline WeightBridge System ?"), Ui::Icon::Question,
                       Ui::Buttons::YesNo, QStringLiteral("Local Invoice"))
            != Ui::Answer::Yes) {
            endProgram();
            return false;
        }
        m_offline = true;
        CnLocal().close();
        OpenLocal();
        OpenSiteKeyOffline();
        // The main window is switched off here; in this class only a completed login switches it
        // on again.
        if (m_main)
            m_main->setEnabled(false);
        // When no window is made under this name, the offline work is passed over and Load() still
        // returns true.
        if (QWidget* w = WindowRegistry::create(QStringLiteral("frmChallanEntryTerminalLocal"), this)) {
            // Nobody has logged in, so there are no rights of a user to go by: the offline window
            // is given all three.
            w->setProperty("CanAdd", true);
            w->setProperty("CanEdit", true);
            w->setProperty("CanDelete", true);
            Ui::showModal(w);
            delete w;
        }
        return true;
    }
    // The company table is upgraded before fillCompanies() reads it, and the accounts before a
    // login looks one up.
    UpgradeCompanyMast(*m_upgrade, CnMain());
    UpgradeUserAccounts(*m_upgrade, CnMain());
    // A database without the weighbridge's settings row gets it here, once,
    // rather than from an entry window's opening (a failure leaves the
    // windows on the defaults, as without a row).
    storeMissingReaderSettingsRow(CnMain());
    // The years an older version named by the main database's name follow
    // the main database from now on (a row left so is read as before).
    MarkYearsOfTheMain(CnMain());
    lblUpdate->clear();
    fillCompanies();
    return true;
}

void frmLogin::fillCompanies()
{
    {
        // clear() and the first addItem() move the current index, and each move would refill the
        // years. With the signals held back they are read once, by the direct call below the
        // block.
        const QSignalBlocker quiet(cmbCompany);
        cmbCompany->clear();
        QSqlQuery q = CnMain().query(QStringLiteral("SELECT cname, ccode FROM CompanyMast ORDER BY ccode"));
        while (q.next())
            cmbCompany->addItem(q.value(0).toString(), q.value(1).toInt());
        // The list is ordered by ccode, so the company with the lowest code is the one
        // preselected.
        if (cmbCompany->count() > 0)
            cmbCompany->setCurrentIndex(0);
    }
    // Called even when there is no company, which then leaves the year list empty.
    cmbCompany_Click();
}

void frmLogin::cmbCompany_Click()
{
    // Emptied before the index is looked at: with no company chosen, the years of the previous one
    // must not stay. The empty box then stops the login at its check for a blank year.
    cmbYear->clear();
    if (cmbCompany->currentIndex() < 0)
        return;
    QSqlQuery q = CnMain().query(QStringLiteral("SELECT finyear, YearId FROM tbYear WHERE cocode = ?"),
                                 {cmbCompany->currentData().toInt()});
    while (q.next())
        cmbYear->addItem(q.value(0).toString(), q.value(1).toInt());
    // Preselects the last row the query delivered: of three years that is index 2.
    if (cmbYear->count() > 0)
        cmbYear->setCurrentIndex(cmbYear->count() - 1);
}

// With wait the window is modal and deleted here once it closes. Without it the call returns at
// once, the login goes on beside the window, and the window deletes itself when closed.
void frmLogin::showSitePasswordWindow(bool wait, const SitePasswordRow& row)
{
    // Comes before the window is made, because saving there wraps the open key anew for each
    // changed password.
    OpenSiteKeyForPasswordChange(txtSoftPw->text(), row);
    // A window that is not waited for gets no parent, so that it can stay open after the login
    // window has closed.
    QWidget* w = WindowRegistry::create(QStringLiteral("frmSoftwarePassWardChange"), wait ? this : nullptr);
    if (!w)
        return;
    if (wait) {
        Ui::showModal(w);
        delete w;
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        // The QPointer turns null when the window deletes itself, which is what
        // afterPasswordAccepted() tests before it touches the window.
        m_sitePasswords = w;
        w->show();
    }
}

void frmLogin::txtSoftPw_LostFocus()
{
    // Whatever level an earlier password gave no longer counts once this box has been edited;
    // cmdLogin_Click() sets it again from the password it finds.
    ls().SuperSupervisorMode = false;
    if (!CnMain().isOpen() || txtSoftPw->text().isEmpty())
        return;
    // Tells a query that failed from one that found nothing, as there is no row in either case.
    bool read = false;
    const auto row = FindSitePassword(CnMain(), txtSoftPw->text(), &read);
    if (!read) {
        // A connection that ended under the read (the server silent, the
        // wait stopped) is told at once, the focus left where the clerk put
        // it; any other failure is told by Login, which reads again.
        if (!CnMain().isOpen())
            Ui::MsgBox(QStringLiteral("The site passwords cannot be read from the database: %1")
                           .arg(atLogin(CnMain().errorText())),
                       Ui::Icon::Critical, Ui::Buttons::Ok, Ui::programTitle());
        return;
    }
    // A password that is not found passes here in silence; it is refused when Login is pressed.
    if (row && row->ChangPw)
        showSitePasswordWindow(true, *row);
}

// The result is false throughout, so that a caller can report and leave in one return statement.
// The focus goes to the year, where another choice can be made.
bool frmLogin::failStep(const QString& message)
{
    // Comes before the message box, which would otherwise stand under the wait cursor with the
    // label still blinking behind it.
    stopBlinking();
    Ui::MsgBox(message, Ui::Icon::Critical, Ui::Buttons::Ok, Ui::programTitle());
    cmbYear->setFocus();
    return false;
}

// Takes its reason from CnMain(), so it suits only reads on that connection. It does not end the
// login by itself: the caller has to return after it.
void frmLogin::readFailed(const QString& what, QWidget* focus)
{
    stopBlinking();
    Ui::MsgBox(QStringLiteral("%1 cannot be read from the database: %2").arg(what, atLogin(CnMain().errorText())),
               Ui::Icon::Critical, Ui::Buttons::Ok, Ui::programTitle());
    focus->setFocus();
}

// Each refusal puts the focus where the entry can be corrected and returns. The user's id and name
// reach the login state only after the last check, so a refused attempt names no new user there.
void frmLogin::cmdLogin_Click()
{
    LoginState& s = ls();
    if (!CnMain().ensureOpen()) {
        Ui::MsgBox(noServer(), Ui::Icon::Information);
        return;
    }
    // Reset before the lookup, so that a refused password does not leave the mode of an earlier
    // attempt switched on.
    s.SuperSupervisorMode = false;

    // site password
    bool read = false;
    const auto site = FindSitePassword(CnMain(), txtSoftPw->text(), &read);
    if (!read) {
        readFailed(QStringLiteral("The site passwords"), txtSoftPw);
        return;
    }
    if (!site) {
        Ui::MsgBox(QStringLiteral("Invalid Software Passward !!!"), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Invalid Passward"));
        txtSoftPw->setFocus();
        return;
    }
    // The first level that is set wins, which is why two branches are empty. A row with both
    // SupervisorPw and sSupervisorPw does not get SuperSupervisorMode, and one with both NormalPw
    // and ChangPw does not open the change window here.
    if (site->SupervisorPw) {
    } else if (site->sSupervisorPw) {
        s.SuperSupervisorMode = true;
    } else if (site->NormalPw) {
    } else if (site->ChangPw) {
        showSitePasswordWindow(false, *site);
    }

    // Both boxes are checked before the wait cursor is set, so these two returns need no
    // stopBlinking().
    if (IsBlankField(cmbCompany, QStringLiteral("Company Name")))
        return;
    if (IsBlankField(cmbYear, QStringLiteral("Year")))
        return;

    // From here on each way out has to pass stopBlinking(), directly or through readFailed() or
    // failStep(). Qt keeps override cursors on a stack, and one that is not taken off stays for
    // the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblProcess->setVisible(true);
    m_blinking = true;
    // The pause with the blinking "processing" label (setting Login/WaitMs).
    WaitMs(AppEnv::registry()->value(QStringLiteral("Login/WaitMs"), 1000).toInt());

    // Rights from an earlier attempt must not carry over to the user now logging in.
    s.UserChlnEdit = false;
    s.CanChangeRate = false;
    s.CanChangeWeight = false;
    s.UserDeletePw.clear();

    // user and password: the name in any case, the password exactly. A
    // database made before accounts had keys may lack AccountKey.
    QSqlQuery q = CnMain().query(QStringLiteral("SELECT * FROM tbUserAccount WHERE ")
                                     + CnMain().dialect().ciEquals(QStringLiteral("UserName")),
                                 {txtUser->text()}, &read);
    if (!read) {
        readFailed(QStringLiteral("The users"), txtUser);
        return;
    }
    if (!q.next()) {
        stopBlinking();
        Ui::MsgBox(QStringLiteral("Invalid user name"), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Invalid user"));
        txtUser->setFocus();
        return;
    }
    // The values are copied out here because the query gives up its row at finish() below.
    const int userId = q.value(QStringLiteral("UserId")).toInt();
    const QString userName = q.value(QStringLiteral("UserName")).toString();
    const QString stored = q.value(QStringLiteral("Password")).toString();
    // SELECT * brings whatever columns the table has, so the record itself is asked. Without the
    // column the key stays empty, and AccountKeys passes the answer on to the rest of the program.
    const bool keys = FieldExists(q.record(), QStringLiteral("AccountKey"));
    const QString account = keys ? q.value(QStringLiteral("AccountKey")).toString() : QString();
    // The row is read: on SQLite a statement left open would hold off the
    // login's changes of the schema (an index dropped) on this connection.
    q.finish();
    // The user's flags (his rights in the entry windows) read, or no login.
    if (!LoadUserValues(userName) && !CnMain().errorText().isEmpty()) {
        // Only a failure that left an error text comes here; a false without one lets the login go
        // on to the password.
        readFailed(QStringLiteral("The users"), txtUser);
        return;
    }
    if (!Secrets::verifyPassword(stored, txtPassword->text())) {
        stopBlinking();
        Ui::MsgBox(QStringLiteral("Invalid password"), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Invalid password"));
        txtPassword->setFocus();
        return;
    }
    // The stored passwords' key, opened with the site password.
    if (!OpenSiteKeyAtLogin(txtSoftPw->text(), *site)) {
        stopBlinking();
        txtSoftPw->setFocus();
        return;
    }
    // The password and the site key have both been accepted by now, so the shared state may name
    // the user.
    s.LoginUserId = userId;
    s.LoginUserName = userName;
    s.AccountKeys = keys;
    s.LoginAccountKey = keys ? AccountKeyAtLogin(CnMain(), userId, account) : QString();
    afterPasswordAccepted();
}

// The values of the year and the company are loaded before OpenYear() is called. A failure returns
// through failStep() with the window still open for another try; only a lost internet connection
// ends the program.
bool frmLogin::afterPasswordAccepted()
{
    LoginState& s = ls();
    const int companyCode = cmbCompany->currentData().toInt();
    const int yearId = cmbYear->currentData().toInt();
    // One message for two cases: with an error text the read failed, without one the row has gone
    // since the lists were filled.
    auto missing = [&](const QString& what) {
        const QString err = atLogin(CnMain().errorText());
        return failStep(err.isEmpty() ? QStringLiteral("%1 is no longer in the database.").arg(what)
                                      : QStringLiteral("%1 cannot be read from the database: %2").arg(what, err));
    };
    // The year must be one of the chosen company's.
    bool read = false;
    const QVariant owner = CnMain().scalar(QStringLiteral("SELECT cocode FROM tbYear WHERE YearId = ?"), {yearId}, &read);
    // A year whose cocode is 2 is refused under company 1. A failed read or a missing row is let
    // through, because LoadYearValues() meets the same trouble next and missing() words it.
    if (read && owner.isValid() && owner.toInt() != companyCode)
        return failStep(QStringLiteral("The year %1 is not a year of %2.").arg(cmbYear->currentText(), cmbCompany->currentText()));
    if (!LoadYearValues(yearId))
        return missing(QStringLiteral("The financial year %1").arg(cmbYear->currentText()));
    if (!LoadCompanyValues(companyCode, cmbCompany->currentText()))
        return missing(QStringLiteral("The company %1").arg(cmbCompany->currentText()));
    if (m_main)
        m_main->ShowLoginValues();

    // Kept in a variable so that the reason below comes from the connection that failed. When the
    // main one is closed, OpenYear() is not tried at all.
    const bool mainOpen = CnMain().ensureOpen();
    if (!mainOpen || !OpenYear()) {
        if (!AppEnv::internetConnected()) {
            stopBlinking();
            Ui::MsgBox(kNoInternet, Ui::Icon::Information);
            endProgram();
            return false;
        }
        // The reason of the connection that failed.
        const QString err = atLogin(mainOpen ? CnYear().errorText() : CnMain().errorText());
        return failStep(err.isEmpty() ? kNoServer : err);
    }
    // What an older database lacks is added where it may be; the login goes
    // on without what may not (told below).
    UpgradeBillAndPartyTables(*m_upgrade, CnYear(), CnMain());
    UpgradeIndexes(*m_upgrade, CnYear(), CnMain());
    lblUpdate->clear();

    {
        QString error;
        // A second cursor on top of the wait cursor. The restore after the refresh takes off only
        // this one; stopBlinking() further down takes off the other.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        const bool ok = SyncLocalMasters(pb, lblUpdate, &error);
        QApplication::restoreOverrideCursor();
        // A failed refresh is told, but the login goes on.
        if (!ok)
            Ui::MsgBox(localcopy::notRefreshedMessage(error), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                       Ui::programTitle());
    }

    // Done before tellSchemaGaps(), whose message would otherwise open under the wait cursor.
    stopBlinking();
    tellSchemaGaps();
    s.IsOnline = true;
    if (m_main) {
        m_main->setEnabled(true);
        m_main->showMaximized();
    }
    // Has to be set before close() below, since closeEvent() ends the program while it is false.
    m_completed = true;
    // From now on the site-password window only closes.
    if (m_sitePasswords)
        m_sitePasswords->setProperty("EndsProgram", false);
    openImportWhenNeeded();
    close();
    return true;
}

void frmLogin::tellSchemaGaps()
{
    const QString text = SchemaGapsMessage(m_upgrade->gaps());
    if (text.isEmpty())
        return;
    // The hash stands for the whole text, which may be long. If the gaps change, say from one
    // missing index to two, the hash differs and the message is shown again.
    const QString told = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
    const QString key = QStringLiteral("Login/SchemaGapsTold");
    if (AppEnv::registry()->value(key).toString() == told)
        return;
    Ui::MsgBox(text, Ui::Icon::Exclamation, Ui::Buttons::Ok, Ui::programTitle());
    // Saved only after the message was closed, so a program that ends while it is up tells the
    // same again at the next login.
    StationSettings::save(key, told);
}

void frmLogin::openImportWhenNeeded()
{
    CnLocal().close();
    if (!OpenLocal())
        return;
    // Whether any weighing waits: the first row found is enough (a count
    // reads every row of a file offline for weeks).
    const bool waiting =
        CnLocal().scalar(QStringLiteral("SELECT 1 FROM RoyaltyPass") + CnLocal().dialect().limit(1)).isValid();
    // The scalar is valid only if a row was found. An empty table and a failed read both count as
    // nothing waiting.
    if (waiting && m_main)
        m_main->OpenWindow(QStringLiteral("frmImportQuarryDataFromWeight"), false);
}

bool frmLogin::eventFilter(QObject* o, QEvent* e)
{
    // the label starts blinking as soon as Login has the focus
    if (o == cmdLogin && e->type() == QEvent::FocusIn)
        m_blinking = true;
    // The focus event is only watched here; the base class lets it go on to the button.
    return QWidget::eventFilter(o, e);
}

// With no company chosen the request carries the code 0.
void frmLogin::ShowNewYearForCompany()
{
    contracts::showModal(QStringLiteral("frmNewYear"),
                         contracts::CompanyRequest{cmbCompany->currentText(), cmbCompany->currentData().toInt()}, this);
}

// The Exit button, the title bar and the end of a good login all arrive here, and m_completed
// alone tells them apart.
void frmLogin::closeEvent(QCloseEvent* e)
{
    if (!m_completed)
        endProgram();
    e->accept();
}
