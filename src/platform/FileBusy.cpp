#include "FileBusy.h"

#include "Ui.h"

#include <QMutex>

#include <vector>

namespace platform {

namespace {

struct Writer {
    QString file;
    const void* connection;
    QString work;
};

QMutex g_lock;
std::vector<Writer> g_writers; // under g_lock; a few at most

} // namespace

void fileWriteBegins(const QString& file, const void* connection, const QString& work)
{
    const QMutexLocker hold(&g_lock);
    g_writers.push_back({file, connection, work});
}

void fileWriteEnds(const void* connection)
{
    const QMutexLocker hold(&g_lock);
    std::erase_if(g_writers, [connection](const Writer& w) { return w.connection == connection; });
}

QString fileHolder(const QString& file)
{
    {
        const QMutexLocker hold(&g_lock);
        for (const Writer& w : g_writers)
            if (w.file == file)
                return QStringLiteral("the window \"%1\" of this program").arg(w.work);
    }
    return QStringLiteral("another station or another copy of %1").arg(Ui::programTitle());
}

QString fileBusyMessage(const QString& holder)
{
    return QStringLiteral("The data file is busy: %1 is writing to it, and it was not free in time.\r\n"
                          "What was being saved is not saved. Try again once that work has finished.")
        .arg(holder);
}

QString fileWaitStoppedMessage(const QString& holder)
{
    return QStringLiteral("The save was stopped while the data file was busy: %1 was writing to it.\r\n"
                          "Nothing was saved, and what you typed stays in the window: save it again once that "
                          "work has finished.")
        .arg(holder);
}

} // namespace platform
