#pragma once
// The one row of backup settings in the table Backup of the main database:
// the backup folder, the schedule and the mail settings. The mail password is
// stored encrypted with the site's data key; a row written by an older
// version may still hold it as typed and is read either way.
#include "core/entry/DbErrors.h"
#include "core/entry/ShownRecord.h"

#include <QDate>
#include <QString>
#include <array>

class Connection;

namespace backup {

struct BackupSettings {
    QString Path;                   // backup folder, trimmed
    QString BackupType = QStringLiteral("D"); // "D" daily, "W" weekly
    std::array<bool, 7> days{};     // weekly backup days, Monday first
    QString EFTime = QStringLiteral("E");     // "E" every time, "F" first time of a day
    QString BackupTime = QStringLiteral("ON"); // "ON" when logged on, "OF" when logged off
    QDate Date;                     // day of the last run under "F"
    QString EmailId;
    QString EmailPassword;          // as typed (decrypted)
    // The stored password when it cannot be opened at this login: kept as it
    // is while no other password is typed.
    QString EmailPasswordKept;
    QString MobileNo;
    bool AutoEmail = false;
    int EmailAfterDays = 10;

    bool weekly() const { return BackupType.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) != 0; }
    bool firstTimeOnly() const { return EFTime.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) != 0; }
    // Mailing is asked for: AutoEmail and an address.
    bool mailing() const { return AutoEmail && !EmailId.trimmed().isEmpty(); }
};

// The weekday flag columns, Monday first.
extern const std::array<const char*, 7> kDayColumns;

// Adds the columns that databases of older versions lack: BackupDate of
// tbYear (set to today in every row), and the mail columns of Backup
// (EmailAfterDays set to 10 in every row). False when a statement fails.
bool UpgradeBackupColumns(Connection& main);

// The settings row. *found is false when the table holds none (out is then
// left alone). False when the query fails.
bool LoadSettings(Connection& main, BackupSettings* out, bool* found);

// Why a save is refused before it reaches the database.
enum class SaveRefusal { None, MobileMissing, PathEmpty };
SaveRefusal CheckSettings(const BackupSettings& s);

// Replaces the row whole in one transaction (joining the caller's when there
// is one); texts are stored trimmed and the password encrypted (an empty one
// keeps EmailPasswordKept). Date is the run's own: the stored one is kept, so
// a save does not make a "first time" backup run again the same day. False
// with the error (the old row kept) on failure.
bool SaveSettings(Connection& main, const BackupSettings& s, entry::ErrNumDesc* error);

// The settings row as a window shows it, for its save to tell another
// station's save: the whole row but the run's Date.
RecordShape SettingsShape();

// The day of the last run under "F".
bool SetLastRunDate(Connection& main, const QDate& day);

} // namespace backup
