/*
 * Drives the login and first-run windows with mouse and keys, as a person would. The free
 * functions work on a window that is already shown and go from box to box with Tab. LoginDriver
 * makes its own main and login windows; load() has to come before the typing, as it shows the
 * window.
 */
#include "LoginDriver.h"

#include "WindowDriver.h"
#include "core/LoginState.h"
#include "platform/Ui.h"
#include "shell/login/frmLogin.h"
#include "shell/mainwindow/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qotest {
namespace {
// Clicks into a box, empties it and types as the keyboard does.
void typeInto(QWidget* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    // The keys go to the control that has the focus after the click, not to the box itself, so a
    // box that refuses the focus is not filled.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Delete);
    QTest::keyClicks(focus, text);
}
} // namespace

bool typeSetup(QWidget* setup, const QString& company, const QString& year, const QString& site, const QString& user,
               const QString& password)
{
    WindowDriver d(setup);
    if (!d.set("txtCompany", company))
        return false;
    WindowDriver::key(Qt::Key_Tab);
    // The Tab before has already reached the year, so leaving it out still lets the loop's first
    // Tab move on to the site password.
    if (!year.isEmpty())
        WindowDriver::retype(year);
    for (const QString& text : {site, user, password, password}) {
        WindowDriver::key(Qt::Key_Tab);
        WindowDriver::type(text);
    }
    return d.press("cmdCreate");
}

bool typeLogin(frmLogin* login, const QString& site, const QString& user, const QString& password)
{
    if (!WindowDriver(login).set("txtSoftPw", site))
        return false;
    WindowDriver::key(Qt::Key_Tab);
    WindowDriver::type(user);
    WindowDriver::key(Qt::Key_Tab);
    WindowDriver::type(password);
    return WindowDriver(login).press("cmdLogin");
}

LoginDriver::LoginDriver()
{
    resetLoginState();
    m_main = std::make_unique<frmMain>();
    m_main->quitOnExit = false;
    m_login = std::make_unique<frmLogin>(m_main.get());
    m_login->quitOnEnd = false;
}

LoginDriver::~LoginDriver()
{
    // The login window was given a pointer to the main window, so it goes first.
    m_login.reset();
    m_main->hide();
}

bool LoginDriver::load()
{
    m_login->show();
    // A wait for the window, not a check: Load() runs either way, and the
    // typing that follows fails in a window that takes no keys.
    (void)QTest::qWaitForWindowActive(m_login.get());
    return m_login->Load() && !m_login->programEnded();
}

void LoginDriver::typeSitePassword(const QString& site)
{
    typeInto(m_login->findChild<QLineEdit*>(QStringLiteral("txtSoftPw")), site);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

bool LoginDriver::login(const QString& site, const QString& user, const QString& password)
{
    typeInto(m_login->findChild<QLineEdit*>(QStringLiteral("txtSoftPw")), site);
    typeInto(m_login->findChild<QLineEdit*>(QStringLiteral("txtUser")), user);
    typeInto(m_login->findChild<QLineEdit*>(QStringLiteral("txtPassword")), password);
    QTest::mouseClick(m_login->findChild<QWidget*>(QStringLiteral("cmdLogin")), Qt::LeftButton);
    return m_login->loginCompleted();
}

bool LoginDriver::loadAndLogInQuietly(QString* said)
{
    // Lives across both the load and the login, so messages from either are collected; "A" and "B"
    // come out as "A|B".
    Ui::ScriptedUi ui;
    const bool in = load() && login(QStringLiteral("site1"));
    *said = ui.messages().join(QLatin1Char('|'));
    // A login that fails without a message still gives the test a reason to print.
    if (!in && said->isEmpty())
        *said = QStringLiteral("the login did not complete");
    return in && ui.messages().isEmpty();
}

} // namespace qotest
