// The start-up's look at the database files of a data folder (made by
// datagen): the header and table check run at every start, and the read of
// every page (quick check) that the start runs when it is due. Each is timed
// with the file's pages out of the system's cache (as at the first start after
// switching the computer on) and in it (a start soon after the last).
//
//   bench_startup --home DIR [--runs N]
#include "platform/AppEnv.h"
#include "shell/startup/DatabaseFileCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Asks the system to drop the file's cached pages (its own only; written
// pages are flushed first).
void evict(const QString& path)
{
    for (const QString& f : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Median milliseconds of `runs` calls, cold (evicted before each) or warm.
double timeIt(const QString& path, int runs, bool cold, const std::function<QString()>& check, QString* result)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (cold)
            evict(path);
        QElapsedTimer t;
        t.start();
        *result = check();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("Data folder."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each measurement (default 3)."), QStringLiteral("N"),
                 QStringLiteral("3")});
    p.process(app);
    if (!p.isSet(QStringLiteral("home"))) {
        std::fprintf(stderr, "bench_startup: --home DIR is needed\n");
        return 2;
    }
    AppEnv::initHome(app.arguments());
    const int runs = std::max(1, p.value(QStringLiteral("runs")).toInt());

    std::printf("%-20s %10s %12s %12s %14s %14s  %s\n", "file", "MB", "header cold", "header warm", "quick cold",
                "quick warm", "result");
    for (const QFileInfo& fi : QDir(AppEnv::home()).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name)) {
        const QString path = fi.absoluteFilePath();
        QString header, damage;
        auto headerCheck = [&] { return DatabaseFileProblem(path, {}); };
        auto quickCheck = [&] { return DatabaseFileDamage(path); };
        const double hc = timeIt(path, runs, true, headerCheck, &header);
        const double hw = timeIt(path, runs, false, headerCheck, &header);
        const double qc = timeIt(path, runs, true, quickCheck, &damage);
        const double qw = timeIt(path, runs, false, quickCheck, &damage);
        const QString result = !header.isEmpty() ? header : !damage.isEmpty() ? damage : QStringLiteral("sound");
        std::printf("%-20s %10.1f %9.1f ms %9.1f ms %11.1f ms %11.1f ms  %s\n", qPrintable(fi.fileName()),
                    double(fi.size()) / 1048576.0, hc, hw, qc, qw, qPrintable(result));
    }
    return 0;
}
