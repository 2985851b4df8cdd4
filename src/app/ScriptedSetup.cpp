/*
 * Turns command-line options into the values for setting up a data folder, runs the setup and
 * hands back a process exit code. The options are declared on the caller's parser first; the run
 * reads them only after that parser has processed the arguments. Both passwords draw on one text
 * stream over standard input, so the order in which they are read decides which line each one
 * gets. The outcome is printed to stdout, a refusal to stderr.
 */
#include "ScriptedSetup.h"

#include "platform/AppEnv.h"
#include "shell/setup/Setup.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {
QString opt(const char* name) { return QLatin1String(name); }

// The password of `--<name>` or `--<name>-file`; false with the reason.
bool readPassword(const QCommandLineParser& p, const char* name, QTextStream& input, QString* value,
                  QString* error)
{
    const QString plain = opt(name);
    const QString file = plain + QStringLiteral("-file");
    // Refused rather than ranked, so a script that gives both never runs with a password it did
    // not expect.
    if (p.isSet(plain) && p.isSet(file)) {
        *error = QStringLiteral("give --%1 or --%2, not both").arg(plain, file);
        return false;
    }
    if (p.isSet(plain)) {
        std::fprintf(stderr,
                     "quarryoffice: warning: other users of this computer can read --%s on the command line; "
                     "use --%s FILE (or - for standard input)\n",
                     qPrintable(plain), qPrintable(file));
        *value = p.value(plain);
        return true;
    }
    if (!p.isSet(file))
        return true; // the check of the values names what is missing
    const QString source = p.value(file);
    // The stream belongs to the caller because QTextStream reads ahead: a second stream on stdin
    // could miss a line that the first had already buffered.
    if (source == QLatin1String("-")) {
        if (input.atEnd()) {
            *error = QStringLiteral("standard input ended before the %1").arg(plain);
            return false;
        }
        *value = input.readLine();
        return true;
    }
    // Only the first line counts, without its line end, so a closing newline in the file does not
    // become part of the password.
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(source, f.errorString());
        return false;
    }
    *value = QTextStream(&f).readLine();
    return true;
}
} // namespace

void addScriptedSetupOptions(QCommandLineParser& p)
{
    p.addOption({opt("setup"), QStringLiteral("Set up a new data folder without a window and exit.")});
    p.addOption({opt("company"), QStringLiteral("Company name (setup)."), QStringLiteral("NAME")});
    p.addOption({opt("year"), QStringLiteral("Financial year, e.g. 2026-2027 (setup)."), QStringLiteral("YEAR")});
    p.addOption({opt("site-password-file"),
                 QStringLiteral("File whose first line is the site password, - for standard input (setup)."),
                 QStringLiteral("FILE")});
    p.addOption({opt("site-password"), QStringLiteral("Site password (setup; readable by other users)."),
                 QStringLiteral("PW")});
    p.addOption({opt("user"), QStringLiteral("First user's name (setup)."), QStringLiteral("NAME")});
    p.addOption({opt("password-file"),
                 QStringLiteral("File whose first line is the first user's password, - for standard input (setup)."),
                 QStringLiteral("FILE")});
    p.addOption({opt("password"), QStringLiteral("First user's password (setup; readable by other users)."),
                 QStringLiteral("PW")});
    p.addOption({opt("database"), QStringLiteral("Main database name (setup)."), QStringLiteral("NAME")});
}

int runScriptedSetup(const QCommandLineParser& p)
{
    SetupValues v;
    v.company = p.value(opt("company"));
    v.finYear = p.value(opt("year"));
    v.user = p.value(opt("user"));
    // The option wins over the server settings' database; with neither, v.database keeps the
    // default of SetupValues.
    const QString serverDb = AppEnv::serverSettings().database;
    if (p.isSet(opt("database")))
        v.database = p.value(opt("database"));
    else if (!serverDb.isEmpty())
        v.database = serverDb;
    QTextStream input(stdin);
    QString error;
    // The && stops at the first failure, so the reason in error is not overwritten by the second
    // read.
    const bool read = readPassword(p, "site-password", input, &v.sitePassword, &error)
        && readPassword(p, "password", input, &v.password, &error);
    if (!read || !RunSetup(v, &error)) {
        std::fprintf(stderr, "quarryoffice: setup refused: %s\n", qPrintable(error));
        return 2;
    }
    std::printf("Quarry Office is set up in %s\n", qPrintable(AppEnv::home()));
    return 0;
}
