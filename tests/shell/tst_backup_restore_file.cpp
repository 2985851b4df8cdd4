// An SQLite site's backup put back as the README says, the program closed,
// whatever the station left beside the data file. A run that did not end
// leaves the file's write-ahead journal (-wal) and its index (-shm), or its
// rollback journal (-journal); they belong to the file the copy replaces,
// and SQLite would play that journal into the copy. The README's commands
// put the copy back alone; should the journal be left there all the same,
// the program's start sets it aside, where it can tell it is not the
// copy's. Either way the clerk logs in to the rows the backup holds. A
// file's own rollback journal (a run that did not end while writing it)
// is played into it, never set aside. A copy put back under another name
// keeps its year, which is kept in it.
#include "LoginDriver.h"
#include "Restore.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/login/CoreWindows.h"
#include "shell/login/frmLogin.h"
#include "shell/setup/DataIni.h"
#include "shell/startup/StartUp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sqlite3.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The rows of the probe table, and whether the table made after the backup
// is there, in the SQLite file.
QStringList probeOf(Connection& c)
{
    QStringList out;
    QSqlQuery q = c.query(QStringLiteral("SELECT Name FROM BackupProbe ORDER BY Id"));
    while (q.next())
        out << q.value(0).toString();
    out << (c.hasTable(QStringLiteral("AfterTheBackup")).value_or(false) ? QStringLiteral("AfterTheBackup there")
                                                            : QStringLiteral("AfterTheBackup not there"));
    return out;
}

// A station's work after the backup, ended by a crash: the work's pages
// are in the data file's journal, which the crash leaves beside the file
// with its index. Returns the journal as it was left.
QByteArray workThenCrash(const QString& file)
{
    QByteArray wal, shm;
    {
        ConnectionParams p;
        p.database = file;
        Connection c;
        if (!c.open(p) || !c.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"))
            || !c.exec(QStringLiteral("CREATE TABLE AfterTheBackup (Id INTEGER, Body TEXT)")))
            return {};
        for (int i = 0; i < 300; ++i)
            c.exec(QStringLiteral("INSERT INTO AfterTheBackup VALUES (?, ?)"), {i, QString(200, QLatin1Char('x'))});
        c.exec(QStringLiteral("UPDATE BackupProbe SET Name = 'changed after the backup'"));
        wal = contents(file + QStringLiteral("-wal"));
        shm = contents(file + QStringLiteral("-shm"));
    } // a clean close would fold the journal into the file: the crash left them
    if (wal.isEmpty() || !write(file + QStringLiteral("-wal"), wal) || !write(file + QStringLiteral("-shm"), shm))
        return {};
    return wal;
}

// A transaction on a copy of `file` (a file in the older journal mode, as
// a backup copy is) ended by a crash: the copy and its rollback journal as
// the crash left them, in `crashed` and `crashed`-journal. The transaction
// changes the first page (a table made) or not, and writes more pages than
// the cache holds, so some reach the file before the end.
bool crashedTransaction(const QString& file, const QString& crashed, bool firstPage)
{
    const QString scratch = crashed + QStringLiteral(".writing");
    if (!QFile::copy(file, scratch))
        return false;
    sqlite3* h = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(scratch).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const auto run = [&](const char* sql) { ok = ok && sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    run("PRAGMA cache_size = 2");
    run("BEGIN");
    if (firstPage)
        run("CREATE TABLE MadeThen (Id INTEGER)");
    run("UPDATE Filler SET Body = upper(Body)");
    run("UPDATE BackupProbe SET Name = 'changed by the crashed save'");
    ok = ok && QFile::copy(scratch, crashed) && QFile::copy(scratch + QStringLiteral("-journal"), crashed + "-journal");
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    QFile::remove(scratch);
    return ok && QFileInfo(crashed + QStringLiteral("-journal")).size() > 0;
}

} // namespace

class tst_BackupRestoreFile : public QObject {
    Q_OBJECT

private slots:
    void putBackWhateverTheStationLeft_data()
    {
        QTest::addColumn<bool>("readmeSteps");
        QTest::newRow("the README's commands") << true;
        QTest::newRow("the copy put back alone") << false;
    }
    void putBackWhateverTheStationLeft()
    {
        QFETCH(bool, readmeSteps);
        qotest::SeedValues seed;
        seed.database = QStringLiteral("QuarryOffice");
        qotest::TestDb db(qotest::Engine::SQLite, seed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.main().exec(QStringLiteral("CREATE TABLE BackupProbe (Id INTEGER, Name VARCHAR(60))")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(db.main().exec(QStringLiteral("INSERT INTO BackupProbe VALUES (?, ?)"),
                                   {i, QStringLiteral("row %1").arg(i)}));
        const QStringList backedUp{"row 1", "row 2", "row 3", "AfterTheBackup not there"};
        QTemporaryDir out;
        QString why;
        QStringList written;
        {
            Ui::ScriptedUi ui;
            written = qotest::takeBackup(out.path(), &why);
            QVERIFY2(!written.isEmpty(), qPrintable(why + ui.messages().join('|')));
        }
        const QString copy = written.first();
        QVERIFY2(copy.endsWith(QLatin1String("_QuarryOffice.db")), qPrintable(copy));

        resetLoginState();
        const QString file = db.home().file(QStringLiteral("QuarryOffice.db"));
        const QByteArray journal = workThenCrash(file);
        QVERIFY(!journal.isEmpty());

        // The program closed, the copy is put back.
        QString commands = QStringLiteral("cp '%1' QuarryOffice.db\n").arg(copy);
        if (readmeSteps)
            commands.prepend(QStringLiteral(
                "rm -f QuarryOffice.db-journal QuarryOffice.db-wal QuarryOffice.db-shm QuarryOffice.db-mj*\n"));
        QString said;
        QVERIFY2(qotest::shell(db.home().path(), commands, &said) == 0, qPrintable(said));
        QCOMPARE(contents(file), contents(copy));

        Ui::ScriptedUi ui;
        std::unique_ptr<StartUp> start;
        startAndLogIn(file, QStringLiteral("-wal"), readmeSteps ? QByteArray() : journal, &start, ui);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(probeOf(CnMain()), backedUp);
    }

    // A rollback journal beside a copy put back: one another copy's crashed
    // save left (the copy the site had put back before, being written when
    // the power went) is set aside as not the copy's; the copy's own is
    // played into it, undoing its crashed save. Either way the clerk logs in
    // to the rows the copy holds. The save changed the file's first page or
    // not: the journal keeps that page or not.
    void rollbackJournalBesideACopy_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("firstPage");
        QTest::newRow("another copy's, its first page kept") << false << true;
        QTest::newRow("another copy's, without its first page") << false << false;
        QTest::newRow("the copy's own, its first page kept") << true << true;
        QTest::newRow("the copy's own, without its first page") << true << false;
    }
    void rollbackJournalBesideACopy()
    {
        QFETCH(bool, own);
        QFETCH(bool, firstPage);
        qotest::SeedValues seed;
        seed.database = QStringLiteral("QuarryOffice");
        qotest::TestDb db(qotest::Engine::SQLite, seed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE BackupProbe (Id INTEGER, Name VARCHAR(60))")));
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE Filler (Id INTEGER, Body TEXT)")));
        const auto addRows = [&](int from, int to) {
            for (int i = from; i <= to; ++i)
                c.exec(QStringLiteral("INSERT INTO Filler VALUES (?, ?)"), {i, QString(300, QLatin1Char('f'))});
        };
        for (int i = 1; i <= 3; ++i)
            QVERIFY(
                c.exec(QStringLiteral("INSERT INTO BackupProbe VALUES (?, ?)"), {i, QStringLiteral("row %1").arg(i)}));
        addRows(1, 200);
        QTemporaryDir older, newer;
        QString why;
        QStringList written;
        {
            Ui::ScriptedUi ui;
            written = qotest::takeBackup(older.path(), &why);
            QVERIFY2(!written.isEmpty(), qPrintable(why + ui.messages().join('|')));
            QVERIFY(c.exec(QStringLiteral("INSERT INTO BackupProbe VALUES (4, 'row 4')")));
            addRows(201, 400);
            const QStringList again = qotest::takeBackup(newer.path(), &why);
            QVERIFY2(!again.isEmpty(), qPrintable(why + ui.messages().join('|')));
            if (!own)
                written = again;
        }
        const QString olderCopy = older.filePath(QFileInfo(written.first()).fileName());
        const QString crashed = older.filePath(QStringLiteral("crashed.db"));
        QVERIFY(crashedTransaction(olderCopy, crashed, firstPage));
        const QByteArray journal = contents(crashed + QStringLiteral("-journal"));

        // The program closed; put back: the newer copy beside the older
        // one's journal, or the older copy as its crash left it.
        resetLoginState();
        const QString file = db.home().file(QStringLiteral("QuarryOffice.db"));
        for (const char* end : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(end));
        QVERIFY(QFile::copy(own ? crashed : written.first(), file));
        QVERIFY(write(file + QStringLiteral("-journal"), journal));

        Ui::ScriptedUi ui;
        std::unique_ptr<StartUp> start;
        startAndLogIn(file, QStringLiteral("-journal"), own ? QByteArray() : journal, &start, ui);
        if (QTest::currentTestFailed())
            return;
        if (own)
            QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal"))); // played
        QCOMPARE(CnMain().scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        const QStringList rows =
            own ? QStringList{"row 1", "row 2", "row 3"} : QStringList{"row 1", "row 2", "row 3", "row 4"};
        QCOMPARE(probeOf(CnMain()).mid(0, rows.size()), rows);
        QCOMPARE(CnMain().scalar(QStringLiteral("SELECT COUNT(*) FROM Filler WHERE Body = lower(Body)")).toInt(),
                 own ? 200 : 400);
        QCOMPARE(CnMain().hasTable(QStringLiteral("MadeThen")), std::optional<bool>(false));
    }

    // A copy put back under another name (Data.Ini's first line naming
    // it), beside the file it was copied from: the year, kept in the main
    // database, is the copy's. Its row names the main database by its name
    // as an older version wrote it: the login before the backup makes it say
    // "the main database". A challan and a bill saved land in the copy and
    // nothing in the file backed up; with that file gone, the login works as
    // before.
    void copyUnderAnotherNameKeepsItsYear()
    {
        qotest::SeedValues seed;
        seed.database = QStringLiteral("QuarryOffice");
        qotest::TestDb db(qotest::Engine::SQLite, seed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.main().exec(QStringLiteral("UPDATE tbYear SET DataBaseName = 'QuarryOffice'")));
        resetLoginState();
        QTemporaryDir out;
        QString why;
        QStringList written;
        {
            qotest::LoginDriver login;
            QVERIFY2(login.loadAndLogInQuietly(&why), qPrintable(why));
            QCOMPARE(CnMain().scalar(QStringLiteral("SELECT DataBaseName FROM tbYear WHERE YearId = 1")).toString(),
                     QString());
            Ui::ScriptedUi ui;
            written = qotest::takeBackup(out.path(), &why);
            QVERIFY2(!written.isEmpty(), qPrintable(why + ui.messages().join('|')));
        }
        resetLoginState();
        const QString file = db.home().file(QStringLiteral("QuarryOffice.db"));
        const QString copy = db.home().file(QStringLiteral("Restored.db"));
        QVERIFY(QFile::copy(written.first(), copy));
        QVERIFY(WriteDataIni(QStringLiteral("Restored")));
        const QByteArray backedUp = contents(file);
        {
            qotest::LoginDriver login;
            QVERIFY2(login.loadAndLogInQuietly(&why), qPrintable(why));
            QCOMPARE(QFileInfo(CnYear().params().database).fileName(), QStringLiteral("Restored.db"));
            QVERIFY2(qotest::saveChallanAndBill(&why), qPrintable(why));
        }
        resetLoginState();
        QCOMPARE(contents(file), backedUp);
        ConnectionParams p;
        p.database = copy;
        {
            Connection c;
            QVERIFY(c.open(p));
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass")).toInt(), 1);
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt(), 1);
        }

        QVERIFY(QFile::remove(file));
        qotest::LoginDriver login;
        QVERIFY2(login.loadAndLogInQuietly(&why), qPrintable(why));
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt(), 1);
        QVERIFY(!QFileInfo::exists(file));
    }

private:
    // The program started on the data folder of `file` as the clerk starts
    // it, and logged into: the journal `file``end` set aside, as the start
    // says, where `setAside` holds what it was; else nothing said.
    static void startAndLogIn(const QString& file, const QString& end, const QByteArray& setAside,
                              std::unique_ptr<StartUp>* start, Ui::ScriptedUi& ui)
    {
        *start = std::make_unique<StartUp>([] { registerCoreWindows(); });
        (*start)->quitOnEnd = false;
        QCOMPARE((*start)->begin(), std::nullopt);
        const QDir home = QFileInfo(file).dir();
        const QStringList aside =
            home.entryList({QFileInfo(file).fileName() + end + QStringLiteral(".stale-*")}, QDir::Files);
        if (setAside.isEmpty()) {
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
            QVERIFY(aside.isEmpty());
        } else {
            QCOMPARE(aside.size(), 1);
            QCOMPARE(contents(home.filePath(aside.first())), setAside);
            QCOMPARE(ui.messages(),
                     QStringList{QStringLiteral("The database file %1 was put back without the journal beside it: "
                                                "%2, left by a run that did not end, belongs to the file that was "
                                                "there before. It was set aside as %3, and %1 is used as it was put "
                                                "back.")
                                     .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(file + end),
                                          QDir::toNativeSeparators(home.filePath(aside.first())))});
            ui.clear();
        }
        QVERIFY(qotest::typeLogin((*start)->loginWindow(), QStringLiteral("site1"), QStringLiteral("admin"),
                                  QStringLiteral("secret")));
        QVERIFY2((*start)->loginWindow()->loginCompleted(), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }
};

QTEST_MAIN(tst_BackupRestoreFile)
#include "tst_backup_restore_file.moc"
