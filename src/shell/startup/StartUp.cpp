#include "StartUp.h"

#include "DatabaseFileCheck.h"
#include "FileCheckWindow.h"
#include "ForeignJournals.h"
#include "IntegritySchedule.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/ConnectionLoss.h"
#include "platform/StationSettings.h"
#include "platform/Ui.h"
#include "shell/login/frmLogin.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/repair/frmRepairData.h"
#include "shell/setup/DataIni.h"
#include "shell/setup/Setup.h"
#include "shell/setup/SetupWindow.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A start-up message is also written to standard error, for a start from a
// terminal or a script.
Ui::Answer tell(const QString& text, Ui::Icon icon, Ui::Buttons buttons = Ui::Buttons::Ok)
{
    std::fprintf(stderr, "quarryoffice: %s\n", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    return Ui::MsgBox(text, icon, buttons);
}
} // namespace

StartUp::StartUp(std::function<void()> registerWindows) : m_register(std::move(registerWindows)) {}

StartUp::~StartUp()
{
    m_login.reset(); // before the main window it refers to
    m_main.reset();
}

std::optional<int> StartUp::begin()
{
    const QString home = AppEnv::home();
    if (!QFileInfo(home).isDir()) {
        tell(QStringLiteral("The data folder %1 cannot be created. Name another with --home DIR.").arg(native(home)),
             Ui::Icon::Critical);
        return FolderNotWritable;
    }
    const QString settings = AppEnv::serverSettingsProblem();
    if (!settings.isEmpty()) {
        tell(settings, Ui::Icon::Critical);
        return BadSettings;
    }

    QString why;
    const auto lock = m_single.acquire(&why);
    if (lock == AppEnv::SingleInstance::Result::Running) {
        tell(QStringLiteral("Quarry Office is already running on the data folder %1.").arg(native(home)),
             Ui::Icon::Information);
        return Ended;
    }
    if (lock == AppEnv::SingleInstance::Result::Acquired)
        why = AppEnv::probeWritable();
    if (!why.isEmpty()) {
        tell(QStringLiteral("The data folder %1 cannot be written: %2.\r\nQuarry Office keeps its databases and "
                            "settings there: make room on the disk or allow writing to the folder, then start it "
                            "again.")
                 .arg(native(home), why),
             Ui::Icon::Critical);
        return FolderNotWritable;
    }

    // A settings file the clerk cannot keep his own is told once, here.
    StationSettings::tellProblemOnce();

    // A database file put back from a backup beside the journal the file it
    // replaced left: the journal is set aside before anything opens the file.
    for (const SetAsideJournal& j : SetAsideForeignJournals(home, QDateTime::currentDateTime()))
        tell(QStringLiteral("The database file %1 was put back without the journal beside it: %2, left by a run that "
                            "did not end, belongs to the file that was there before. It was set aside as %3, and %1 "
                            "is used as it was put back.")
                 .arg(native(j.file), native(j.journal), native(j.aside)),
             Ui::Icon::Information);

    SetPrinterStrings();
    QString mainDb;
    const SetupState state = FindSetupState(&mainDb);
    if (state == SetupState::NeverSetUp) {
        frmSetup setup;
        if (Ui::showModal(&setup) != QDialog::Accepted)
            return Ended;
        mainDb = PeekDataIni();
    }
    if (state != SetupState::Unreachable) {
        m_schedule = std::make_unique<IntegritySchedule>(m_single.earlierRunDidNotEnd(), QDate::currentDate());
        if (const auto code = checkDatabaseFiles(mainDb))
            return code;
    }
    if (state == SetupState::SetUp && PeekDataIni().isEmpty()) {
        // A station joining a site: from now on Data.Ini names the site's
        // database, and the station gets its local database.
        WriteDataIni(mainDb);
        QString error;
        if (!EnsureLocalDatabase(&error))
            tell(QStringLiteral("The local database %1 cannot be made: %2")
                     .arg(native(AppEnv::path(QStringLiteral("Master.db"))), error),
                 Ui::Icon::Exclamation);
    }

    if (m_register)
        m_register();
    // The main window is loaded hidden; the login shows it.
    m_main = std::make_unique<frmMain>();
    m_main->quitOnExit = quitOnEnd;
    m_login = std::make_unique<frmLogin>(m_main.get());
    m_login->quitOnEnd = quitOnEnd;
    if (!m_login->Load() || m_login->programEnded())
        return Ended;
    if (!m_login->loginCompleted())
        m_login->show();
    return std::nullopt;
}

std::optional<int> StartUp::checkDatabaseFiles(const QString& mainDbName)
{
    SetServerValues(mainDbName);
    const ConnectionParams p = GetConnectionParams(mainDbName);
    const QString local = AppEnv::path(QStringLiteral("Master.db"));
    QStringList checked{QFileInfo(local).absoluteFilePath()};
    if (p.driver == QLatin1String("QSQLITE"))
        checked << QFileInfo(p.database).absoluteFilePath();
    // A file of these found damaged while the program runs is read whole at
    // the next start, which offers to repair it.
    Connection::setDamagedFileHandler([checked](const QString& path) {
        if (!checked.contains(QFileInfo(path).absoluteFilePath()))
            return QString();
        IntegritySchedule::checkAtNextStart(path);
        return QStringLiteral("Close Quarry Office and start it again: it checks the file as it starts and offers to "
                              "repair it. If the file was put back from a backup copy just now, put that copy back "
                              "again, %1.")
            .arg(platform::putBackAlone(path));
    });
    if (p.driver == QLatin1String("QSQLITE")) {
        if (const auto code = checkDatabaseFile(p.database, {QStringLiteral("CompanyMast"), QStringLiteral("tbYear")}))
            return code;
    }
    return checkDatabaseFile(local, {QStringLiteral("RoyaltyPass")});
}

// What is wrong with the file: its header and tables, then, when the
// schedule calls for it or `always`, every page of it.
QString StartUp::fileProblem(const QString& file, const QStringList& requiredTables, bool always) const
{
    QString problem = DatabaseFileProblem(file, requiredTables);
    if (problem.isEmpty() && (always || m_schedule->due(file))) {
        problem = RunFileCheck(file, [&file] { return DatabaseFileDamage(file); });
        if (problem.isEmpty())
            m_schedule->passed(file);
    }
    return problem;
}

std::optional<int> StartUp::checkDatabaseFile(const QString& file, const QStringList& requiredTables)
{
    const QString problem = fileProblem(file, requiredTables, false);
    if (problem.isEmpty())
        return std::nullopt;
    // Nothing is written to the file before the user chooses.
    const Ui::Answer a = tell(QStringLiteral("The database file %1 cannot be used: it %2.\r\nNothing has been written "
                                             "to it. If it was put back from a backup copy just now, put that copy "
                                             "back again, %3.\r\n\r\nOpen the repair window?")
                                  .arg(native(file), problem, platform::putBackAlone(file)),
                              Ui::Icon::Exclamation, Ui::Buttons::YesNo);
    if (a != Ui::Answer::Yes)
        return DamagedDatabase;
    frmRepairData repair;
    repair.setFileName(file);
    Ui::showModal(&repair);
    const QString still = fileProblem(file, requiredTables, true);
    if (still.isEmpty())
        return std::nullopt;
    tell(QStringLiteral("The database file %1 still cannot be used: it %2.\r\nRestore it from a backup copy, %3, "
                        "then start Quarry Office again.")
             .arg(native(file), still, platform::putBackAlone(file)),
         Ui::Icon::Critical);
    return DamagedDatabase;
}
