#pragma once
// The data folder, the settings files in it, the internet test and the
// single-instance guard.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QLockFile;

namespace AppEnv {

// The data folder: --home DIR, else $QUARRY_OFFICE_HOME, else the user's data
// location. Created when missing.
void initHome(const QStringList& args);
void setHome(const QString& dir);
QString home();
QString path(const QString& fileName); // a file of the data folder

// Server.ini of the data folder; values missing there come from the shipped
// defaults.
struct ServerSettings {
    QString driver;
    QString host;
    int port = 0;
    QString login;
    QString password;
};
ServerSettings serverSettings();
void writeServerSettings(const ServerSettings& s);

// The settings that the original kept in the registry.
std::unique_ptr<QSettings> registry();

// True when a non-loopback interface is up and a default route exists. The
// setting Internet/Force ("online" or "offline") or forceInternet() fixes it.
bool internetConnected();
void forceInternet(std::optional<bool> v);

// Holds the lock while the program runs; false when another copy holds it.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace AppEnv
