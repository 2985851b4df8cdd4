#include "SettingWrites.h"

#include "Connection.h"
#include "FileBusy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <utility>
#include <vector>

namespace platform {

namespace {

struct PutOff {
    Connection* cn;
    ConnectionParams params; // the values it was opened on when the write was asked
    std::function<bool(Connection&)> write;
};

// The window's thread's own.
std::vector<PutOff> g_putOff;
QTimer* g_look = nullptr;

// How often the writes put off look whether they may be made.
constexpr int kLookEveryMs = 100;

bool sameValues(const ConnectionParams& a, const ConnectionParams& b)
{
    return a.driver == b.driver && a.database == b.database && a.host == b.host && a.port == b.port
           && a.login == b.login;
}

// Nothing the write would wait for: the connection serves no other call,
// and no work of this program holds the data file.
bool mayWriteNow(Connection& cn)
{
    if (!cn.isOpen() || cn.waitingOnServer())
        return false;
    const ConnectionParams& p = cn.params();
    return p.driver != QLatin1String("QSQLITE") || !heldByThisProgram(QFileInfo(p.database).absoluteFilePath());
}

// The writes put off that may be made now are made; `all`: every one whose
// connection is still open on the same values.
void makeWrites(bool all)
{
    std::vector<PutOff> waiting;
    std::vector<PutOff> now;
    for (PutOff& w : std::exchange(g_putOff, {})) {
        if (!w.cn->isOpen() || !sameValues(w.cn->params(), w.params))
            continue; // another company or year opened meanwhile, or the connection closed
        (all || mayWriteNow(*w.cn) ? now : waiting).push_back(std::move(w));
    }
    g_putOff = std::move(waiting);
    // A write made here may put off another (the same connection asked
    // again): it joins the list.
    for (PutOff& w : now)
        w.write(*w.cn);
    if (g_putOff.empty() && g_look)
        g_look->stop();
}

} // namespace

bool writeSetting(Connection& cn, std::function<bool(Connection&)> write)
{
    if (mayWriteNow(cn) || !cn.isOpen())
        return write(cn);
    g_putOff.push_back({&cn, cn.params(), std::move(write)});
    if (!g_look) {
        g_look = new QTimer(QCoreApplication::instance());
        g_look->setInterval(kLookEveryMs);
        QObject::connect(g_look, &QTimer::timeout, [] { makeWrites(false); });
        QObject::connect(g_look, &QObject::destroyed, [] { g_look = nullptr; });
    }
    g_look->start();
    return true;
}

void makeSettingWritesPutOff() { makeWrites(true); }

int settingWritesPutOff() { return int(g_putOff.size()); }

void forgetSettingWrites(const Connection* cn)
{
    // The list is the window's thread's: a work's own connections never
    // stand in it, and another thread reads nothing of it (the thread is
    // looked at first).
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || g_putOff.empty())
        return;
    std::erase_if(g_putOff, [cn](const PutOff& w) { return w.cn == cn; });
}

} // namespace platform
