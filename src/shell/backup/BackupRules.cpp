/*
 * Builds backup file names and answers the schedule's yes-or-no questions from the settings and
 * the dates passed in. Both path builders clean their parts with FileNamePart and join them to a
 * folder that ends in a separator.
 */
#include "BackupRules.h"

#include "BackupSettings.h"

#include <QLocale>

namespace backup {

QString DateTag(const QDate& day) { return QLocale::c().toString(day, QStringLiteral("dd-MMM-yy")); }

QString FolderWithSeparator(const QString& folder)
{
    QString f = folder.trimmed();
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')) && !f.endsWith(QLatin1Char('\\')))
        f += QLatin1Char('/');
    return f;
}

QString FileNamePart(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        out += c;
    }
    return out.trimmed();
}

QString CopyPath(const QString& folder, const QDate& day, const QString& fileName)
{
    return FolderWithSeparator(folder) + DateTag(day) + QLatin1Char('_') + FileNamePart(fileName);
}

QString ArchivePath(const QString& folder, const QString& mobileNo, const QDate& day, const QString& dataFileName)
{
    // Folder "/bk", number "555", 11 December 2026 and "acme2026.db" give
    // "/bk/555_11-Dec-26_acme20.zip".
    return FolderWithSeparator(folder) + FileNamePart(mobileNo) + QLatin1Char('_') + DateTag(day) + QLatin1Char('_')
           + FileNamePart(dataFileName).left(6) + QStringLiteral(".zip");
}

bool TimeQualifies(const BackupSettings& s, bool loggedOn, bool forced)
{
    if (forced)
        return true;
    // A setting other than "ON" or "OF" qualifies in neither state.
    const QString t = s.BackupTime.trimmed().toUpper();
    return loggedOn ? t == QLatin1String("ON") : t == QLatin1String("OF");
}

bool DayQualifies(const BackupSettings& s, const QDate& day, bool forced)
{
    if (forced || !s.weekly())
        return true;
    // dayOfWeek counts from 1 for Monday, so days[0] is Monday; an invalid date would give index
    // -1.
    return day.isValid() && s.days[size_t(day.dayOfWeek() - 1)];
}

bool AlreadyRunToday(const BackupSettings& s, const QDate& day) { return s.firstTimeOnly() && s.Date == day; }

bool MailDue(const BackupSettings& s, const QDate& lastMailed, const QDate& day)
{
    // With EmailAfterDays 7, a backup mailed on the 1st is due on the 8th.
    return lastMailed.isValid() && lastMailed.daysTo(day) >= s.EmailAfterDays;
}

} // namespace backup
