#pragma once
// The data folder, the settings files in it, the internet test and the
// single-instance guard.
#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

class QLockFile;

namespace AppEnv {

// The data folder: --home DIR, else $QUARRY_OFFICE_HOME, else the user's data
// location. Created when missing, readable by its owner only; from then on
// every file and folder the program makes is its owner's alone.
void initHome(const QStringList& args);
void setHome(const QString& dir);
QString home();
QString path(const QString& fileName); // a file of the data folder

// Server.ini of the data folder; values missing there come from the shipped
// defaults.
struct ServerSettings {
    QString driver; // upper-cased as written; see driverKnown()
    QString host;
    int port = 0;
    QString login;
    QString password;
    QString database{}; // the site's main database (optional; Data.Ini names it otherwise)
    bool driverKnown() const;
};
ServerSettings serverSettings();
void writeServerSettings(const ServerSettings& s);
// "" when Server.ini can be used, else what is wrong with it.
QString serverSettingsProblem();

// Creates an empty file readable and writable by its owner only; true when
// the file is there afterwards (an existing file is left as it is).
bool createPrivateFile(const QString& path);

// This station's own settings (Registry.ini in the data folder): what
// belongs to the machine rather than to the company's databases. The file
// is its owner's alone: one written by hand with wider permissions loses
// them here, before anything is read or written.
//
// The file is read once: at the first read of a setting (and again when the
// data folder changes); every read after that is answered from what was
// read, looking at no file, from any thread. A write goes to the file at
// once and is synced before it returns, and from then on every thread reads
// the new value; the file is read again as it is written, so that the
// program goes on with what the file holds. A change made to the file by
// hand while the program runs counts from the program's next start or its
// next write of a setting.
class Registry {
public:
    // Keys as QSettings takes them ("Group/Key").
    QVariant value(QAnyStringView key, const QVariant& defaultValue = {}) const;
    bool contains(QAnyStringView key) const;
    // True when some setting lies under the group ("A/B" holds "A/B/C").
    bool holdsGroup(QAnyStringView group) const;

    // Writes the values into the file (an invalid QVariant removes its key,
    // and a group's key everything under it). True when the file holds them;
    // else what is read is left as it was (no value the file did not take is
    // read back as if it were kept).
    bool write(const QList<std::pair<QString, QVariant>>& values);
    bool setValue(QAnyStringView key, const QVariant& value) { return write({{key.toString(), value}}); }
    bool remove(QAnyStringView key) { return write({{key.toString(), QVariant()}}); }
};

Registry* registry();

// True when a non-loopback interface is up and a default route exists. The
// setting Internet/Force ("online" or "offline") or forceInternet() fixes it.
bool internetConnected();
void forceInternet(std::optional<bool> v);

// Holds the lock while the program runs. Only a lock held by a running copy
// counts as "already running"; a folder where the lock cannot be written
// (read-only, full) is told apart, with the reason.
class SingleInstance {
public:
    enum class Result { Acquired, Running, CannotWrite };
    SingleInstance();
    ~SingleInstance();
    Result acquire(QString* reason = nullptr);
    // After Acquired: the lock of an earlier run was still there, so that run
    // did not end as a program ends (a crash, a power cut, a killed process).
    bool earlierRunDidNotEnd() const { return m_takenOver; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_takenOver = false;
};

// Writes and removes a small probe file: "" when the data folder takes it,
// else the reason (read-only, no space left, ...).
QString probeWritable();

} // namespace AppEnv
