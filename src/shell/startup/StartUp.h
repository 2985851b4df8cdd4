#pragma once
// The program's start, up to its first window: the data folder must be
// writable, Server.ini must name a known driver, no other copy may run on the
// folder, and the database files must be readable (and, as IntegritySchedule
// says, sound in every page); then the first-run setup
// (only for a folder never set up), or the site's database found on the
// server by a joining station, and the login window.
#include "platform/AppEnv.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class IntegritySchedule;
class frmLogin;
class frmMain;

class StartUp {
public:
    // Exit codes of a start that ends before the event loop.
    enum Exit { Ended = 0, BadSettings = 2, FolderNotWritable = 3, DamagedDatabase = 4 };

    // registerWindows: registers every window before the first one opens.
    explicit StartUp(std::function<void()> registerWindows);
    ~StartUp();

    // Runs up to the first window. An exit code when the program ends now;
    // none when the event loop is to run.
    std::optional<int> begin();

    frmMain* mainWindow() const { return m_main.get(); }
    frmLogin* loginWindow() const { return m_login.get(); }
    // Set false by tests: ending the program only marks the windows.
    bool quitOnEnd = true;

private:
    std::optional<int> checkDatabaseFiles(const QString& mainDbName);
    std::optional<int> checkDatabaseFile(const QString& file, const QStringList& requiredTables);
    QString fileProblem(const QString& file, const QStringList& requiredTables, bool always) const;

    std::function<void()> m_register;
    AppEnv::SingleInstance m_single;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmLogin> m_login;
    std::unique_ptr<IntegritySchedule> m_schedule;
};
