#include "AppEnv.h"
#include "Registration.h"
#include "login/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "DataIni.h"
#include "LoginState.h"
#include "Setup.h"
#include "SetupWindow.h"
#include "Ui.h"
#include "handover/PassHandOver.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

namespace {

// quarryoffice --home DIR --setup --company NAME --year 2026-2027
//              --site-password PW --user NAME --password PW
int runScriptedSetup(const QCommandLineParser& p)
{
    SetupValues v;
    v.company = p.value(QStringLiteral("company"));
    v.finYear = p.value(QStringLiteral("year"));
    v.sitePassword = p.value(QStringLiteral("site-password"));
    v.user = p.value(QStringLiteral("user"));
    v.password = p.value(QStringLiteral("password"));
    if (p.isSet(QStringLiteral("database")))
        v.database = p.value(QStringLiteral("database"));
    QString error;
    if (!RunSetup(v, &error)) {
        std::fprintf(stderr, "quarryoffice: setup refused: %s\n", qPrintable(error));
        return 2;
    }
    std::printf("Quarry Office is set up in %s\n", qPrintable(AppEnv::home()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuarryOffice"));
    QApplication::setOrganizationName(QStringLiteral("QuarryOffice"));
    // Password boxes show each typed character as "X".
    app.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));

    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("Data folder."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("setup"), QStringLiteral("Set up a new data folder without a window and exit.")});
    p.addOption({QStringLiteral("company"), QStringLiteral("Company name (setup)."), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("year"), QStringLiteral("Financial year, e.g. 2026-2027 (setup)."), QStringLiteral("YEAR")});
    p.addOption({QStringLiteral("site-password"), QStringLiteral("Site password (setup)."), QStringLiteral("PW")});
    p.addOption({QStringLiteral("user"), QStringLiteral("First user's name (setup)."), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("password"), QStringLiteral("First user's password (setup)."), QStringLiteral("PW")});
    p.addOption({QStringLiteral("database"), QStringLiteral("Main database name (setup)."), QStringLiteral("NAME")});
    p.process(app);

    AppEnv::initHome(app.arguments());
    if (p.isSet(QStringLiteral("setup")))
        return runScriptedSetup(p);

    // A second copy ends at once, silently.
    AppEnv::SingleInstance single;
    if (!single.acquire())
        return 0;

    // A portal password left in the pass hand-over by a copy that did not end.
    handover::clearHandedPassword();
    SetPrinterStrings();
    if (!IsSetUp()) {
        frmSetup setup;
        if (Ui::showModal(&setup) != QDialog::Accepted)
            return 0;
    }
    RegisterAllWindows();

    // The main window is loaded hidden; the login shows it.
    frmMain mainWindow;
    frmLogin login(&mainWindow);
    if (!login.Load() || login.programEnded())
        return 0;
    if (!login.loginCompleted())
        login.show();
    return app.exec();
}
