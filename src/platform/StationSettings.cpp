/*
 * Saves the station's settings to Registry.ini and tells the clerk once when a setting was not
 * kept or a settings file is not the clerk's own. A refused save stores its reason in
 * g_saveFailure, then calls tellProblemOnce, which shows what problem() gathers from both files
 * and that reason. The box opens on the window's thread only: a failure on another thread stays
 * stored for a later call there, unless a good save or forgetTold clears it first.
 */
#include "StationSettings.h"

#include "AppEnv.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <unistd.h>

namespace StationSettings {

namespace {

std::atomic<bool> g_told{false};
QMutex g_mutex;
QString g_saveFailure; // under g_mutex: why the last save was not kept

QString registryFile() { return AppEnv::path(QStringLiteral("Registry.ini")); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString ownerOf(const QFileInfo& fi)
{
    // Without an owner name the numeric user id is told instead.
    return fi.owner().isEmpty() ? QString::number(fi.ownerId()) : fi.owner();
}

// What keeps a settings file from being the clerk's own (a link's target is
// looked at); `written`: the program writes settings into it.
QString fileProblem(const QString& file, const QString& holds, bool written)
{
    const QFileInfo fi(file);
    if (!fi.exists())
        return {};
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    const bool theirs = fi.ownerId() != uint(::geteuid());
    // The clerk's own file never counts as open, whatever its mode. Another user's file with mode
    // 0644 is open, and also unwritable to an ordinary clerk when `written` is set; the clerk's
    // own with mode 0444 is only unwritable.
    const bool open = theirs && (fi.permissions() & others);
    const bool unwritable = written && !fi.isWritable();
    if (!open && !unwritable)
        return {};
    QString text = QStringLiteral("%1 are in %2, which ").arg(holds, native(file));
    if (theirs)
        text += QStringLiteral("belongs to the user %1").arg(ownerOf(fi));
    else
        text += QStringLiteral("you may not write");
    if (open && unwritable)
        return text + QStringLiteral(": Quarry Office can neither make it readable by you alone nor save in it a "
                                     "setting changed here. It goes on with the settings as the file holds them; a "
                                     "setting changed now is not kept until the file is made yours.");
    if (open)
        return text + QStringLiteral(" and others can read: Quarry Office cannot make it readable by you alone "
                                     "until the file is made yours.");
    return text + QStringLiteral(": Quarry Office goes on with the settings as the file holds them; a setting "
                                 "changed now is not kept until the file %1.")
                      .arg(theirs ? QStringLiteral("is made yours") : QStringLiteral("can be written"));
}

QString registryProblem()
{
    return fileProblem(registryFile(), QStringLiteral("The settings of this station"), true);
}

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void setSaveFailure(const QString& why)
{
    const QMutexLocker lock(&g_mutex);
    g_saveFailure = why;
}

bool refused(const QString& why)
{
    // Stored before telling, as problem() reads it back; setSaveFailure has let go of the mutex by
    // then, which problem() locks again.
    setSaveFailure(why);
    tellProblemOnce();
    return false;
}

} // namespace

bool save(const QList<std::pair<QString, QVariant>>& values)
{
    if (AppEnv::registry()->write(values)) {
        setSaveFailure({});
        return true;
    }
    const QString why = registryProblem();
    // A registry problem alone does not explain the failure: another user's file may be open to
    // others and still writable, and then the reason is looked for below.
    if (!why.isEmpty() && !QFileInfo(registryFile()).isWritable())
        return refused(why);
    // Not kept (no room left, the folder not writable): the program goes on
    // with what the file holds.
    QString reason = AppEnv::probeWritable();
    if (reason.isEmpty())
        reason = QStringLiteral("the file cannot be written");
    return refused(QStringLiteral("A setting changed here could not be saved in %1 (%2). Quarry Office goes on with "
                                  "the settings as the file holds them.")
                       .arg(native(registryFile()), reason));
}

bool save(const QString& key, const QVariant& value) { return save({{key, value}}); }

bool remove(const QString& key) { return save({{key, QVariant()}}); }

QString problem()
{
    QStringList out;
    const QString registry = registryProblem();
    if (!registry.isEmpty())
        out << registry;
    {
        const QMutexLocker lock(&g_mutex);
        // A refused save may have stored the very text registryProblem gives; it is told once.
        if (!g_saveFailure.isEmpty() && !out.contains(g_saveFailure))
            out << g_saveFailure;
    }
    const QString server = fileProblem(AppEnv::path(QStringLiteral("Server.ini")),
                                       QStringLiteral("The server's settings and password"), false);
    if (!server.isEmpty())
        out << server;
    return out.join(QStringLiteral("\r\n\r\n"));
}

void tellProblemOnce()
{
    if (g_told.load() || !onWindowThread())
        return;
    const QString text = problem();
    // An empty text leaves g_told unset, so a later problem is still told. The flag is set before
    // the box opens: a save refused meanwhile opens no second one.
    if (text.isEmpty() || g_told.exchange(true))
        return;
    Ui::MsgBox(text, Ui::Icon::Exclamation, Ui::Buttons::Ok, Ui::programTitle());
}

void forgetTold()
{
    g_told.store(false);
    setSaveFailure({});
}

} // namespace StationSettings
