#include "Registration.h"
#include "ScriptedSetup.h"
#include "core/handover/PassHandOver.h"
#include "invoicing/einvoice/EInvoiceAccount.h"
#include "platform/AppEnv.h"
#include "platform/HeapSettings.h"
#include "platform/LocalZone.h"
#include "platform/ProgramIcon.h"
#include "shell/startup/StartUp.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    HeapSettings::setUp();
    LocalZone::readOnce();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuarryOffice"));
    QApplication::setOrganizationName(QStringLiteral("QuarryOffice"));
    ProgramIcon::apply();
    // Password boxes show each typed character as "X".
    app.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 88; }"));

    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("Data folder."), QStringLiteral("DIR")});
    addScriptedSetupOptions(p);
    p.process(app);

    AppEnv::initHome(app.arguments());
    if (p.isSet(QStringLiteral("setup")))
        return runScriptedSetup(p);

    StartUp start([] {
        // A portal password left in the pass hand-over by a copy that did not end.
        handover::clearHandedPassword();
        // An e-invoice password left in Main.db likewise.
        einvoice::ClearHandedAccountPassword();
        RegisterAllWindows();
    });
    if (const auto code = start.begin())
        return *code;
    return app.exec();
}
