#pragma once
// The names of the backup files and the schedule's decisions, without any
// database or file work.
#include <QDate>
#include <QString>

namespace backup {

struct BackupSettings;

// The day as it appears in backup names: "dd-MMM-yy" with English month
// names, 11 December 2026 gives "11-Dec-26".
QString DateTag(const QDate& day);

// The folder trimmed, with a trailing separator added when missing, so that a
// name appended to it lands inside the folder.
QString FolderWithSeparator(const QString& folder);

// A text made fit to be part of a file name: path separators and the
// characters that file systems refuse are dropped.
QString FileNamePart(const QString& text);

// folder + date + "_" + file name: the copy of one database.
QString CopyPath(const QString& folder, const QDate& day, const QString& fileName);
// folder + mobile number + "_" + date + "_" + the first six characters of the
// data file name + ".zip": the archive of the copies.
QString ArchivePath(const QString& folder, const QString& mobileNo, const QDate& day, const QString& dataFileName);

// The schedule gate: logged on with "ON", logged off with "OF", or forced.
bool TimeQualifies(const BackupSettings& s, bool loggedOn, bool forced);
// Daily: every day; weekly: the days ticked. A forced run qualifies always.
bool DayQualifies(const BackupSettings& s, const QDate& day, bool forced);
// Under "first time of a day": a run already made today.
bool AlreadyRunToday(const BackupSettings& s, const QDate& day);
// The mail interval: days since the last mailed backup at least
// EmailAfterDays. A year without a date of its last mailed backup is not due.
bool MailDue(const BackupSettings& s, const QDate& lastMailed, const QDate& day);

} // namespace backup
