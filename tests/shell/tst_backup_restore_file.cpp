// An SQLite site's backup put back as the README says, the program closed,
// whatever the station left beside the data file. A run that did not end
// leaves the file's write-ahead journal (-wal) and its index (-shm); they
// belong to the file the copy replaces, and SQLite would play that journal
// into the copy. The README's commands put the copy back alone; should the
// journal be left there all the same, the program's start sets it aside.
// Either way the clerk logs in to the rows the backup holds.
#include "LoginDriver.h"
#include "Restore.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/login/CoreWindows.h"
#include "shell/login/frmLogin.h"
#include "shell/startup/StartUp.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
    out << (c.tableExists(QStringLiteral("AfterTheBackup")) ? QStringLiteral("AfterTheBackup there")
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
            commands.prepend(QStringLiteral("rm -f QuarryOffice.db-wal QuarryOffice.db-shm\n"));
        QString said;
        QVERIFY2(qotest::shell(db.home().path(), commands, &said) == 0, qPrintable(said));
        QCOMPARE(contents(file), contents(copy));

        Ui::ScriptedUi ui;
        StartUp start([] { registerCoreWindows(); });
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::nullopt);
        const QStringList aside =
            QDir(db.home().path()).entryList({QStringLiteral("QuarryOffice.db-wal.stale-*")}, QDir::Files);
        if (readmeSteps) {
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
            QVERIFY(aside.isEmpty());
        } else {
            QCOMPARE(aside.size(), 1);
            QCOMPARE(contents(db.home().file(aside.first())), journal);
            QCOMPARE(ui.messages(),
                     QStringList{QStringLiteral("The database file %1 was put back without the journal beside it: "
                                                "%1-wal, left by a run that did not end, belongs to the file that "
                                                "was there before. It was set aside as %2, and %1 is used as it "
                                                "was put back.")
                                     .arg(QDir::toNativeSeparators(file),
                                          QDir::toNativeSeparators(db.home().file(aside.first())))});
            ui.clear();
        }
        QVERIFY(qotest::typeLogin(start.loginWindow(), QStringLiteral("site1"), QStringLiteral("admin"),
                                  QStringLiteral("secret")));
        QVERIFY2(start.loginWindow()->loginCompleted(), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(probeOf(CnMain()), backedUp);
    }
};

QTEST_MAIN(tst_BackupRestoreFile)
#include "tst_backup_restore_file.moc"
