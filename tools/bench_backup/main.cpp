// The backup at a year of weighings, on each engine: a data folder filled
// by the data generator (N weighings), logged in to, and "&Email Data"
// pressed in the backup window as a clerk presses it, twice: the copies
// alone, then with the mail settings' archive of them. A timer of the
// window's thread ticks every 20 ms meanwhile: the longest wait between two
// ticks is the longest the window could not paint nor take a click. Each
// run prints its time, that wait, the database's size and the disk the
// backup needed (the files it wrote), and the bare work of the same copy
// beside it: SQLite's own VACUUM INTO of the file on a connection of its
// own, or psql's \copy of every table into files (PostgreSQL).
//
//   bench_backup [--weighings 100000,1000000] [--engines sqlite,postgresql]
#include "BenchCommon.h"
#include "BenchFolder.h"
#include "Watch.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/DatabaseCopy.h"
#include "shell/backup/frmAutoBackup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

double mb(qint64 bytes) { return bytes / 1048576.0; }

qint64 sizeOf(const QStringList& files)
{
    qint64 n = 0;
    for (const QString& f : files)
        n += QFileInfo(f).size();
    return n;
}

// The main database's size: its file, or the server's count of it.
qint64 databaseSize(Connection& main)
{
    if (main.dialect().isPg())
        return main.scalar(QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong();
    QString unread;
    const std::vector<backup::BackupSource> sources = backup::BackupSources(main, &unread);
    return sources.empty() ? 0 : QFileInfo(sources.front().source).size();
}

struct Run {
    double ms = 0, longestWaitMs = 0;
    qint64 written = 0;
    QString said;
};

// "&Email Data" pressed, the window watched until the run has ended.
Run emailData(const QString& folder, bool mailing)
{
    backup::BackupSettings s;
    s.Path = folder;
    s.BackupType = QStringLiteral("D");
    s.EFTime = QStringLiteral("E");
    s.BackupTime = QStringLiteral("ON");
    if (mailing) {
        s.EmailId = QStringLiteral("office@example.com");
        s.MobileNo = QStringLiteral("9876543210");
        s.AutoEmail = true;
    }
    entry::ErrNumDesc error;
    Run r;
    if (!backup::SaveSettings(CnMain(), s, &error)) {
        r.said = error.desc;
        return r;
    }
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(folder).filePath(f));
    Ui::ScriptedUi ui;
    frmAutoBackup w;
    w.show();
    QCoreApplication::processEvents();
    bench::LoopWatch watch;
    watch.start();
    bench::click(w.findChild<QWidget*>(QStringLiteral("cmdEmail")));
    watch.stop();
    r.ms = watch.ms();
    r.longestWaitMs = watch.longestWaitMs();
    r.written = sizeOf(w.lastWritten());
    r.said = ui.messages().join(QStringLiteral(" / "));
    return r;
}

// The bare copy of the main database: SQLite's VACUUM INTO, or psql's
// \copy of each table into a file of its own.
double bareCopy(Connection& main, const QString& folder, qint64* written)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer t;
    if (!main.dialect().isPg()) {
        QString unread;
        const std::vector<backup::BackupSource> sources = backup::BackupSources(main, &unread);
        if (sources.empty()) {
            std::fprintf(stderr, "no database to copy: %s\n", qPrintable(unread));
            std::exit(1);
        }
        ConnectionParams p;
        p.driver = QStringLiteral("QSQLITE");
        p.database = sources.front().source;
        Connection c;
        const QString target = QDir(folder).filePath(QStringLiteral("bare.db"));
        t.start();
        if (!c.open(p) || !c.exec(QStringLiteral("VACUUM INTO ?"), {target}))
            return -1;
        *written = QFileInfo(target).size();
        return t.nsecsElapsed() / 1e6;
    }
    QStringList script;
    QSqlQuery q = main.query(QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' "
                                            "AND relnamespace = current_schema()::regnamespace ORDER BY 1"));
    while (q.next())
        script << QStringLiteral("\\copy \"%1\" TO '%1.tsv'").arg(q.value(0).toString());
    QFile f(QDir(folder).filePath(QStringLiteral("copy.sql")));
    if (!f.open(QIODevice::WriteOnly) || f.write(script.join(QLatin1Char('\n')).toUtf8() + '\n') < 0)
        return -1;
    f.close();
    const ConnectionParams p = main.params();
    QProcess psql;
    psql.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), p.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(p.port));
    env.insert(QStringLiteral("PGUSER"), p.login);
    psql.setProcessEnvironment(env);
    t.start();
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-d"), p.database, QStringLiteral("-f"), QStringLiteral("copy.sql")});
    if (!psql.waitForFinished(-1) || psql.exitCode() != 0)
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.tsv")}, QDir::Files))
        files << QDir(folder).filePath(name);
    *written = sizeOf(files);
    return ms;
}

bool measure(const QString& engine, int weighings, const QString& work)
{
    const QString home = QDir(work).filePath(engine + QStringLiteral("-home"));
    const QString database = QStringLiteral("qo_bk%1_%2").arg(QCoreApplication::applicationPid()).arg(weighings);
    QElapsedTimer made;
    made.start();
    if (!bench::makeDataFolder(engine, home, weighings, weighings >= 1000000 ? 400000 : 0, database))
        return false;
    std::printf("%s, %d weighings: made in %.0f s\n", qPrintable(engine), weighings, made.elapsed() / 1000.0);
    QString error;
    bool ok = bench::loginToFolder(home, &error);
    if (ok) {
        const qint64 size = databaseSize(CnMain());
        const QString folder = QDir(work).filePath(engine + QStringLiteral("-backup"));
        QDir().mkpath(folder);
        std::printf("  database %.1f MB\n", mb(size));
        double bare = -1;
        for (const bool mailing : {false, true}) {
            const Run r = emailData(folder, mailing);
            if (bare < 0) {
                // after the first run, both read the database as it stands in the cache
                qint64 bareWritten = 0;
                bare = bareCopy(CnMain(), QDir(work).filePath(engine + QStringLiteral("-bare")), &bareWritten);
                std::printf("  %-20s %7.1f s  disk %.1f MB\n", "bare copy", bare / 1000.0, mb(bareWritten));
            }
            std::printf("  %-20s %7.1f s  (%.2f x bare)  longest wait %5.0f ms  disk %7.1f MB  said: %s\n",
                        mailing ? "copies and archive" : "copies", r.ms / 1000.0, bare > 0 ? r.ms / bare : 0,
                        r.longestWaitMs, mb(r.written), qPrintable(r.said));
            ok = ok && r.said.startsWith(QLatin1String("Backup Completed Successfully On HardDrive."));
        }
    } else {
        std::fprintf(stderr, "%s: %s\n", qPrintable(engine), qPrintable(error));
    }
    std::fflush(stdout);
    resetLoginState();
    if (engine == QLatin1String("postgresql"))
        bench::dropPgDatabases({database});
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWindowProcess();
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("weighings"), QStringLiteral("The years' weighings (default 100000,1000000)."),
                 QStringLiteral("LIST"), QStringLiteral("100000,1000000")});
    p.addOption({QStringLiteral("engines"), QStringLiteral("sqlite, postgresql (when QO_PG_HOST names a server)."),
                 QStringLiteral("LIST"), QStringLiteral("sqlite,postgresql")});
    p.process(app);
    QTemporaryDir work;
    int failed = 0;
    for (const QString& engine : p.value(QStringLiteral("engines")).split(QLatin1Char(','))) {
        if (engine == QLatin1String("postgresql") && !bench::pgServerNamed())
            continue;
        for (const QString& n : p.value(QStringLiteral("weighings")).split(QLatin1Char(',')))
            if (!measure(engine, n.toInt(), work.path()))
                ++failed;
    }
    return failed == 0 ? 0 : 1;
}
