/*
 * Keeps two process-wide lists behind one lock, the connections now writing to a data file and the
 * connections that have one open, and words them for messages to the clerk. A connection is told
 * apart by its address alone, which is compared and never followed. Files are compared as plain
 * text, so callers must spell a path the same way each time. Functions that word an answer copy
 * the names under the lock and build the sentence after letting it go.
 */
#include "FileBusy.h"

#include "Ui.h"

#include <QMutex>

#include <algorithm>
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
std::vector<Writer> g_users;   // the connections that have a file open, under g_lock

} // namespace

void fileWriteBegins(const QString& file, const void* connection, const QString& work)
{
    const QMutexLocker hold(&g_lock);
    g_writers.push_back({file, connection, work});
}

// Drops every write entry of the connection, whatever the file; one that has none is left without
// effect.
void fileWriteEnds(const void* connection)
{
    const QMutexLocker hold(&g_lock);
    std::erase_if(g_writers, [connection](const Writer& w) { return w.connection == connection; });
}

bool heldByThisProgram(const QString& file)
{
    const QMutexLocker hold(&g_lock);
    return std::any_of(g_writers.cbegin(), g_writers.cend(), [&file](const Writer& w) { return w.file == file; });
}

// An earlier entry of the connection is replaced, so it stands in g_users once at most, under the
// file it opened last.
void fileOpened(const QString& file, const void* connection, const QString& work)
{
    const QMutexLocker hold(&g_lock);
    std::erase_if(g_users, [connection](const Writer& w) { return w.connection == connection; });
    g_users.push_back({file, connection, work});
}

void fileUserNamed(const void* connection, const QString& work)
{
    const QMutexLocker hold(&g_lock);
    for (Writer& w : g_users)
        if (w.connection == connection)
            w.work = work;
}

void fileClosed(const void* connection)
{
    const QMutexLocker hold(&g_lock);
    std::erase_if(g_users, [connection](const Writer& w) { return w.connection == connection; });
}

// Named windows win over unnamed ones, and a name is listed once: two connections named "Bills"
// and one without a name give only the window "Bills".
QString fileUsersHere(const QString& file)
{
    QStringList works;
    bool unnamed = false;
    {
        const QMutexLocker hold(&g_lock);
        for (const Writer& w : g_users) {
            if (w.file != file)
                continue;
            if (w.work.isEmpty())
                unnamed = true;
            else if (!works.contains(w.work))
                works << w.work;
        }
    }
    if (!works.isEmpty())
        return worksOf(works);
    return unnamed ? QStringLiteral("a window of this program") : QString();
}

QString fileHolder(const QString& file)
{
    QStringList works;
    {
        const QMutexLocker hold(&g_lock);
        for (const Writer& w : g_writers)
            if (w.file == file && !works.contains(w.work))
                works << w.work;
    }
    // Reached by elimination: no writer of this program is listed for the file, so the holder must
    // be outside it.
    if (works.isEmpty())
        return QStringLiteral("another station or another copy of %1").arg(Ui::programTitle());
    return worksOf(works);
}

// Callers pass at least one name. "A" alone gives the window "A" of this program; "A" and "B" give
// the windows "A" and "B" of this program.
QString worksOf(const QStringList& windows)
{
    QStringList named;
    for (const QString& w : windows)
        named << QStringLiteral("\"%1\"").arg(w);
    return (named.size() == 1 ? QStringLiteral("the window %1 of this program")
                              : QStringLiteral("the windows %1 of this program"))
        .arg(named.join(QStringLiteral(" and ")));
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
