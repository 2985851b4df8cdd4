#include "BenchLogin.h"

#include "AppEnv.h"
#include "Connection.h"
#include "DataIni.h"
#include "LoginState.h"
#include "local/SyncLocalMasters.h"

#include <QDir>
#include <QFile>

namespace bench {

bool loginToFolder(const QString& home, QString* error)
{
    resetLoginState();
    AppEnv::setHome(home);
    AppEnv::forceInternet(true);
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), QDir(home).filePath(QStringLiteral("no-port")));
    SetServerValues(PeekDataIni());
    if (!OpenMain()) {
        *error = QStringLiteral("cannot open the main database: ") + CnMain().errorText();
        return false;
    }
    const int yearId = CnMain().scalar(QStringLiteral("SELECT MAX(YearId) FROM tbYear")).toInt();
    if (!LoadYearValues(yearId) || !LoadCompanyValues(1, QString()) || !OpenYear() || !OpenLocal()) {
        *error = QStringLiteral("cannot load the login values");
        return false;
    }
    ls().LoginUserId = 1;
    return localcopy::CopyMasters(CnYear(), CnMain(), CnLocal(), {}, error);
}

namespace {

// A value of /proc/self/status in kB.
double statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

} // namespace

MemoryPeak::MemoryPeak()
{
    // Writing 5 sets the peak back to what is resident now.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    m_startKb = statusKb("VmRSS");
}

double MemoryPeak::megabytes() const { return std::max(0.0, statusKb("VmHWM") - m_startKb) / 1024.0; }

} // namespace bench
