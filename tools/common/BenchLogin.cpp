/*
 * Logs a benchmark in to a generated folder and measures the heap a step holds. The login goes
 * from the settings to the main database, then to the newest year found there, and ends with the
 * local copy of the masters. HeldMemory is independent of it: construct it before the step, as
 * megabytes() subtracts that first reading from a new one.
 */
#include "BenchLogin.h"

#include "AppEnv.h"
#include "Connection.h"
#include "DataIni.h"
#include "LoginState.h"
#include "local/SyncLocalMasters.h"

#include <QDir>

#include <algorithm>
#include <malloc.h>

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

double heapInUse()
{
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    // Large blocks are mapped apart from the heap and counted in hblkhd, so uordblks alone would
    // miss them.
    return double(m.uordblks) + double(m.hblkhd);
#else
    return 0;
#endif
}

} // namespace

HeldMemory::HeldMemory() : m_start(heapInUse()) {}

double HeldMemory::megabytes() const { return std::max(0.0, heapInUse() - m_start) / (1024.0 * 1024.0); }

} // namespace bench
