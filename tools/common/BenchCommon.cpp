/*
 * Sets up a benchmark's process and gives its work a database to run on. A program that shows
 * windows calls prepareWindowProcess before it makes its QApplication; onEveryEngine then takes
 * one generate and measure pair through a temporary SQLite file and, when a server is named,
 * through a scratch PostgreSQL database. The server's values come from the environment each time
 * they are needed, so nothing is kept between calls. Failures are passed up as false or as a
 * count.
 */
#include "BenchCommon.h"

#include "core/schema/Schema.h"
#include "platform/HeapSettings.h"
#include "platform/LocalZone.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

namespace {

// The offscreen platform's notes on every window shown are no news here.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

void quietWindowNotes() { qInstallMessageHandler(quietMessages); }

void setUpHeap()
{
    HeapSettings::setUp();
#if defined(__GLIBC__)
    // This must follow HeapSettings::setUp, as the later setting is the one that holds. With an
    // eight-byte size_t the limit comes to 128 bytes.
    if (qgetenv("QO_BENCH_HEAP") == "fastbins") {
        mallopt(M_MXFAST, int(64 * sizeof(size_t) / 4)); // the C library's default
        std::fprintf(stderr, "the heap's small blocks set aside as they are freed (QO_BENCH_HEAP=fastbins)\n");
    }
#endif
}

void prepareWindowProcess()
{
    setUpHeap();
    LocalZone::readOnce();
    quietWindowNotes();
    // Qt picks its platform while the QApplication is constructed, so setting this later would
    // have no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool pgServerNamed() { return !qEnvironmentVariableIsEmpty("QO_PG_HOST"); }

ConnectionParams pgServerParams(const QString& database)
{
    ConnectionParams p;
    p.driver = QStringLiteral("QPSQL");
    p.database = database;
    p.host = qEnvironmentVariable("QO_PG_HOST");
    p.port = qEnvironmentVariableIntValue("QO_PG_PORT");
    p.login = qEnvironmentVariable("QO_PG_USER");
    return p;
}

// The name goes into the SQL unquoted, where PostgreSQL folds it to lower case, while the work
// gets it as written; the prefix must therefore be a plain lower-case identifier.
bool onPgScratchDatabase(const QString& prefix, const std::function<bool(const QString& database)>& work)
{
    if (!pgServerNamed())
        return true;
    const QString name = prefix + QString::number(QCoreApplication::applicationPid());
    Connection admin;
    // The connection is to the postgres database because a database cannot be dropped from a
    // session connected to it.
    if (!admin.open(pgServerParams(QStringLiteral("postgres"))) ||
        !admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
        std::fprintf(stderr, "postgresql: cannot create the database: %s\n", qPrintable(admin.errorText()));
        return false;
    }
    const bool ok = work(name);
    // FORCE ends sessions still open on the database, which would otherwise block the drop. The
    // work's result is kept, whatever the drop returns.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    return ok;
}

bool runDatagen(const QString& home, int weighings, int firstSerial, const QString& database)
{
    QStringList args{QStringLiteral("--home"), home, QStringLiteral("--weighings"), QString::number(weighings),
                     QStringLiteral("--first-serial"), QString::number(firstSerial)};
    if (!database.isEmpty())
        args << QStringLiteral("--database") << database;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/datagen"), args);
    // Waits without a time limit. A generator that could not be started, crashed or returned a
    // code other than 0 counts as failed.
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool createYearTables(Connection& c)
{
    QString error;
    if (schema::create(c, schema::Db::Year, &error))
        return true;
    std::fprintf(stderr, "cannot create the tables: %s\n", qPrintable(error));
    return false;
}

double bestOfThree(const std::function<bool()>& work, bool* ok)
{
    // *ok must be true on entry, or nothing runs and this value is returned. A failed run's time
    // is counted too, so the result means something only while *ok stays true.
    double ms = 1e300;
    for (int i = 0; i < 3 && *ok; ++i) {
        QElapsedTimer t;
        t.start();
        *ok = work();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

int onEveryEngine(const QString& prefix, int rows, const std::function<bool(Connection&, int)>& generate,
                  const std::function<bool(const QString& engine, Connection&)>& measure)
{
    // The connection lives only inside this call, so it is gone before the scratch database is
    // dropped or the temporary folder removed.
    auto run = [&](const QString& engine, const ConnectionParams& p) {
        Connection c;
        QElapsedTimer t;
        t.start();
        if (!c.open(p) || !generate(c, rows))
            return false;
        std::printf("%-10s %d rows generated in %.1f s\n", qPrintable(engine), rows, t.elapsed() / 1000.0);
        return measure(engine, c);
    };
    int failures = 0;
    QTemporaryDir dir;
    ConnectionParams sqlite;
    sqlite.database = dir.filePath(QStringLiteral("year.db"));
    if (!run(QStringLiteral("sqlite"), sqlite))
        ++failures;
    // Without a named server this returns true and adds no failure.
    if (!onPgScratchDatabase(prefix, [&](const QString& name) { return run(QStringLiteral("postgresql"), pgServerParams(name)); }))
        ++failures;
    return failures;
}

void addYearOptions(QCommandLineParser& p)
{
    // The default lists both engines either way; the caller has to leave out postgresql when
    // pgServerNamed() is false.
    p.addOption({QStringLiteral("engines"),
                 QStringLiteral("Engines (default sqlite, and postgresql when a server is named)."),
                 QStringLiteral("LIST"), QStringLiteral("sqlite,postgresql")});
    p.addOption({QStringLiteral("keep"), QStringLiteral("Keep the data folders (and their server databases) in DIR."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("reuse"), QStringLiteral("With --keep: measure the folders a run kept, as they are.")});
}

} // namespace bench
