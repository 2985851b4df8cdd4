/*
 * Decides whether a database file is due for a full read, going from the cheapest reason to the
 * stored date. The date is kept under the bare file name, so files of one name in different
 * folders share it.
 */
#include "IntegritySchedule.h"

#include "platform/AppEnv.h"
#include "platform/StationSettings.h"

#include <QFileInfo>

namespace {
QString checkedKey(const QString& file) { return QStringLiteral("StartUpCheck/") + QFileInfo(file).fileName(); }
} // namespace

IntegritySchedule::IntegritySchedule(bool earlierRunDidNotEnd, const QDate& today)
    : m_unclean(earlierRunDidNotEnd), m_today(today)
{
}

bool IntegritySchedule::due(const QString& file) const
{
    const QFileInfo fi(file);
    if (!fi.isFile())
        return false;
    if (m_unclean)
        return true;
    const auto reg = AppEnv::registry();
    const qint64 everyStartMb = reg->value(QStringLiteral("StartUp/CheckEveryStartUpToMB"), 64).toLongLong();
    if (fi.size() <= everyStartMb * 1024 * 1024)
        return true;
    // A missing or unreadable date parses to an invalid QDate, which differs from today, so a file
    // never checked is due.
    return QDate::fromString(reg->value(checkedKey(file)).toString(), Qt::ISODate) != m_today;
}

void IntegritySchedule::passed(const QString& file) const
{
    StationSettings::save(checkedKey(file), m_today.toString(Qt::ISODate));
}

void IntegritySchedule::checkAtNextStart(const QString& file) { StationSettings::remove(checkedKey(file)); }
