// The scripted first-run setup and the single-instance guard, run as the real
// program: what a new data folder holds, owner-only, and the passwords taken
// from files or standard input.
#include "TestDb.h"
#include "core/sitekey/SitePassword.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "shell/setup/DataIni.h"
#include "shell/startup/StartUp.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sodium.h>

// Runs the built program as a child process on temporary data folders and judges it by its exit
// code, its standard error and the files it leaves. The helpers start the program, build a valid
// set of setup arguments and test file permissions; each test changes those arguments or runs them
// as they are. Results are then read back inside the test process, through a database connection,
// or through a second start-up object in the test of two copies. Each test makes its own folder,
// so they do not depend on one another.
class tst_SetupCli : public QObject {
    Q_OBJECT

    static QString program() { return qEnvironmentVariable("QO_BINARY_DIR") + QStringLiteral("/quarryoffice"); }

    // Gives the program's exit code, or -1 when it does not start or does not end within 60
    // seconds. As -1 is also non-zero, tests that expect a refusal check the message in err too.
    // err is replaced by each finished run, not added to.
    static int run(const QStringList& args, QString* err = nullptr, const QByteArray& input = {})
    {
        QProcess p;
        p.start(program(), args);
        if (!input.isEmpty())
            p.write(input);
        // Ends the program's standard input, so a password read from "-" meets the end of the
        // input instead of waiting for more.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) {
            p.kill();
            return -1;
        }
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }

    // Each option is followed directly by its value; the tests rely on this when they remove two
    // entries or replace the one after an option. The apostrophe in the company name and the space
    // in the password are there to be carried through unchanged.
    static QStringList setupArgs(const QString& home, const QString& year)
    {
        return {QStringLiteral("--home"), home, QStringLiteral("--setup"), QStringLiteral("--company"),
                QStringLiteral("Shree Stone O'Crusher"), QStringLiteral("--year"), year,
                QStringLiteral("--site-password"), QStringLiteral("site1"), QStringLiteral("--user"),
                QStringLiteral("admin"), QStringLiteral("--password"), QStringLiteral("pw one")};
    }

    // Masks out the owner's own bits: mode 0600 leaves nothing and passes, while 0644 leaves group
    // and other read and fails.
    static bool ownerOnly(const QString& path)
    {
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        return (QFile::permissions(path) & others) == 0;
    }

private slots:
    void createsWhatTheLoginNeeds()
    {
        QTemporaryDir parent;
        // The folder is made by the program, the passwords come from a file
        // and from standard input.
        const QString home = parent.filePath(QStringLiteral("site"));
        QFile pw(parent.filePath(QStringLiteral("pw.txt")));
        QVERIFY(pw.open(QIODevice::WriteOnly));
        // The second line shows that only the first line of the file is taken: the password
        // verified further down is "pw one" alone.
        pw.write("pw one\nnot this line\n");
        pw.close();
        QStringList args = setupArgs(home, QStringLiteral("2026-2027"));
        // indexOf matches whole entries, so looking for --password does not stop at
        // --site-password.
        args.remove(args.indexOf(QStringLiteral("--site-password")), 2);
        args.remove(args.indexOf(QStringLiteral("--password")), 2);
        args << QStringLiteral("--site-password-file") << QStringLiteral("-") << QStringLiteral("--password-file")
             << pw.fileName();
        QString err;
        QCOMPARE(run(args, &err, "site1\n"), 0);
        // Neither password is on the command line in this run, so no warning may appear;
        // commandLinePasswordsWarn covers the opposite case.
        QVERIFY2(!err.contains(QStringLiteral("warning:")), qPrintable(err));
        QDir dir(home);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Data.Ini"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("QuarryOffice.db"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Master.db"))));
        // Only the owner reads the folder and its databases.
        QVERIFY(ownerOnly(home));
        for (const char* file : {"QuarryOffice.db", "Master.db", "Server.ini"})
            QVERIFY2(ownerOnly(dir.filePath(QLatin1String(file))), file);

        qotest::TestHome scope; // resets the login state
        AppEnv::setHome(dir.path());
        QCOMPARE(PeekDataIni(), QStringLiteral("QuarryOffice"));
        // Stays open through the second setup call at the end, so the last count reads the same
        // database after the refusal.
        Connection c;
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("QuarryOffice.db"));
        QVERIFY(c.open(p));
        QCOMPARE(c.scalar(QStringLiteral("SELECT cname FROM CompanyMast WHERE ccode = 1")).toString(),
                 QStringLiteral("Shree Stone O'Crusher"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT finyear FROM tbYear WHERE cocode = 1")).toString(), QStringLiteral("2026-2027"));
        // The year is kept in the main database, whatever its name.
        QCOMPARE(c.scalar(QStringLiteral("SELECT DataBaseName FROM tbYear")).toString(), QString());
        QCOMPARE(QDate::fromString(c.scalar(QStringLiteral("SELECT FromDate FROM tbYear")).toString(), Qt::ISODate), QDate(2026, 4, 1));
        const QString stored = c.scalar(QStringLiteral("SELECT Password FROM tbUserAccount WHERE UserId = 1")).toString();
        QVERIFY(!stored.contains(QStringLiteral("pw one")));
        QVERIFY(Secrets::verifyPassword(stored, QStringLiteral("pw one")));
        // One trailing space makes it a different password, so nothing may trim what was stored or
        // typed.
        QVERIFY(!Secrets::verifyPassword(stored, QStringLiteral("pw one ")));
        // The program hashes at the interactive cost; only test programs link a lower one.
        const QString programCost = QStringLiteral("$m=%1,t=%2,")
                                        .arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)
                                        .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE);
        // libsodium gives the memory limit in bytes but writes KiB into the hash: 67108864 / 1024
        // gives "$m=65536,t=2,". The closing comma keeps t=2 from matching t=20.
        QVERIFY2(stored.contains(programCost), qPrintable(stored));
        // This process hashes at the lower cost, so the hash stored above can only have come from
        // the program. It still verifies here because a hash carries its own cost.
        QVERIFY(!Secrets::hashPassword(QStringLiteral("pw one")).contains(programCost));
        // Set up as "site1" and matched as "SITE1": letter case does not count in the site
        // password.
        QVERIFY(SitePasswordMatches(c.scalar(QStringLiteral("SELECT Passward FROM SoftwarePassward")).toString(),
                                    QStringLiteral("SITE1")));
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbModule WHERE AED = 1")).toInt() > 10);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MsCommSeting")).toInt(), 1);
        // What the company master requires, and the masters a first challan needs.
        QCOMPARE(c.scalar(QStringLiteral("SELECT DataPrefix FROM CompanyMast")).toString(), QStringLiteral("QuarryOffice"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT DataPath FROM CompanyMast")).toString(), home);
        // A rate counts only if its two parts add up to it, so a missing row or a wrong split
        // brings the count below 5.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM GstTax WHERE GST_P IN (0, 5, 12, 18, 28) "
                                         "AND Tax_P + Tax_P1 = GST_P")).toInt(), 5);
        QCOMPARE(c.scalar(QStringLiteral("SELECT StateNo FROM StateMast WHERE Name = 'GUJARAT'")).toString(), QStringLiteral("24"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM PartyMaster WHERE isPlant = 1")).toString(),
                 QStringLiteral("SHREE STONE O'CRUSHER"));

        // a second call refuses and changes nothing
        QVERIFY(run(setupArgs(dir.path(), QStringLiteral("2027-2028")), &err) != 0);
        // The arguments are valid apart from the folder being in use, so this text ties the
        // refusal to that. Had the call gone through, its different year could show as a second
        // tbYear row.
        QVERIFY(err.contains(QStringLiteral("already set up")));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear")).toInt(), 1);
    }

    void refusesBadValues_data()
    {
        QTest::addColumn<QStringList>("change"); // option, value ("" removes the option)
        QTest::newRow("short year") << QStringList{"--year", "2026-27"};
        QTest::newRow("year not consecutive") << QStringList{"--year", "2026-2028"};
        QTest::newRow("no company") << QStringList{"--company", ""};
        QTest::newRow("no password") << QStringList{"--password", ""};
        QTest::newRow("site password too long") << QStringList{"--site-password", "12345678901"};
    }
    // Makes one change to otherwise valid arguments, so a refusal can be put down to that change.
    void refusesBadValues()
    {
        QFETCH(QStringList, change);
        QTemporaryDir dir;
        QStringList args = setupArgs(dir.path(), QStringLiteral("2026-2027"));
        // Every data row must name an option that setupArgs gives; otherwise the index is -1 and
        // the edits below have no entry to work on.
        const int i = args.indexOf(change.at(0));
        if (change.at(1).isEmpty())
            args.remove(i, 2);
        else
            args[i + 1] = change.at(1);
        QString err;
        QVERIFY(run(args, &err) != 0);
        QVERIFY(err.contains(QStringLiteral("setup refused")));
        // nothing was created
        QCOMPARE(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.db"), QStringLiteral("Data.Ini")}, QDir::Files),
                 QStringList());
    }

    // Passwords on the command line still work, with a warning.
    void commandLinePasswordsWarn()
    {
        QTemporaryDir dir;
        QString err;
        QCOMPARE(run(setupArgs(dir.path(), QStringLiteral("2026-2027")), &err), 0);
        QVERIFY2(err.contains(QStringLiteral("warning: other users of this computer can read --site-password")),
                 qPrintable(err));
        // "can read --site-password" does not contain this text, so the two warnings are checked
        // separately.
        QVERIFY(err.contains(QStringLiteral("can read --password")));
        // The warnings name the options but must not repeat the passwords themselves.
        QVERIFY(!err.contains(QStringLiteral("site1")) && !err.contains(QStringLiteral("pw one")));
    }

    void secondCopyIsRefused()
    {
        // Declared before the process, so it is destroyed after it: the folder outlives the first
        // copy even when a check fails early.
        QTemporaryDir dir;
        QCOMPARE(run(setupArgs(dir.path(), QStringLiteral("2026-2027"))), 0);
        QProcess first;
        first.start(program(), {QStringLiteral("--home"), dir.path()});
        QVERIFY(first.waitForStarted());
        // the first copy holds its lock once it runs its window
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("quarryoffice.lock"))), 20000);
        // The second start, on the same folder, says so and ends.
        qotest::TestHome scope;
        // Must come before the second start, which has to look at the folder the first copy has
        // locked.
        AppEnv::setHome(dir.path());
        Ui::ScriptedUi ui;
        StartUp second({});
        second.quitOnEnd = false;
        // A value means the start is over; begin gives nullopt when the program goes on to its
        // login window.
        QCOMPARE(second.begin(), std::optional<int>(StartUp::Ended));
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Quarry Office is already running on the data folder %1.")
                                                .arg(QDir::toNativeSeparators(dir.path()))});
        QVERIFY(!second.loginWindow());
        // The refusal must leave the first copy running.
        QCOMPARE(first.state(), QProcess::Running);
        // The first copy sits at its window and would not end by itself.
        first.kill();
        first.waitForFinished();
    }
};

// Also creates the application object that the start-up run inside this process needs.
QTEST_MAIN(tst_SetupCli)
#include "tst_setup_cli.moc"
