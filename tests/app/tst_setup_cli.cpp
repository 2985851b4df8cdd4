// The scripted first-run setup and the single-instance guard, run as the real
// program.
#include "AppEnv.h"
#include "Connection.h"
#include "DataIni.h"
#include "Secrets.h"
#include "TestDb.h"
#include "login/SitePassword.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sodium.h>

class tst_SetupCli : public QObject {
    Q_OBJECT

    static QString program() { return qEnvironmentVariable("QO_BINARY_DIR") + QStringLiteral("/quarryoffice"); }

    static int run(const QStringList& args, QString* err = nullptr)
    {
        QProcess p;
        p.start(program(), args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            return -1;
        }
        if (err)
            *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }

    static QStringList setupArgs(const QString& home, const QString& year)
    {
        return {QStringLiteral("--home"), home, QStringLiteral("--setup"), QStringLiteral("--company"),
                QStringLiteral("Shree Stone O'Crusher"), QStringLiteral("--year"), year,
                QStringLiteral("--site-password"), QStringLiteral("site1"), QStringLiteral("--user"),
                QStringLiteral("admin"), QStringLiteral("--password"), QStringLiteral("pw one")};
    }

private slots:
    void createsWhatTheLoginNeeds()
    {
        QTemporaryDir dir;
        QCOMPARE(run(setupArgs(dir.path(), QStringLiteral("2026-2027"))), 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Data.Ini"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("QuarryOffice.db"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Master.db"))));

        qotest::TestHome scope; // resets the login state
        AppEnv::setHome(dir.path());
        QCOMPARE(PeekDataIni(), QStringLiteral("QuarryOffice"));
        Connection c;
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("QuarryOffice.db"));
        QVERIFY(c.open(p));
        QCOMPARE(c.scalar(QStringLiteral("SELECT cname FROM CompanyMast WHERE ccode = 1")).toString(),
                 QStringLiteral("Shree Stone O'Crusher"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT finyear FROM tbYear WHERE cocode = 1")).toString(), QStringLiteral("2026-2027"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT DataBaseName FROM tbYear")).toString(), QStringLiteral("QuarryOffice"));
        QCOMPARE(QDate::fromString(c.scalar(QStringLiteral("SELECT FromDate FROM tbYear")).toString(), Qt::ISODate), QDate(2026, 4, 1));
        const QString stored = c.scalar(QStringLiteral("SELECT Password FROM tbUserAccount WHERE UserId = 1")).toString();
        QVERIFY(!stored.contains(QStringLiteral("pw one")));
        QVERIFY(Secrets::verifyPassword(stored, QStringLiteral("pw one")));
        QVERIFY(!Secrets::verifyPassword(stored, QStringLiteral("pw one ")));
        // The program hashes at the interactive cost; only test programs link a lower one.
        const QString programCost = QStringLiteral("$m=%1,t=%2,")
                                        .arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)
                                        .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE);
        QVERIFY2(stored.contains(programCost), qPrintable(stored));
        QVERIFY(!Secrets::hashPassword(QStringLiteral("pw one")).contains(programCost));
        QVERIFY(SitePasswordMatches(c.scalar(QStringLiteral("SELECT Passward FROM SoftwarePassward")).toString(),
                                    QStringLiteral("SITE1")));
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbModule WHERE AED = 1")).toInt() > 10);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM MsCommSeting")).toInt(), 1);

        // a second call refuses and changes nothing
        QString err;
        QVERIFY(run(setupArgs(dir.path(), QStringLiteral("2027-2028")), &err) != 0);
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
    void refusesBadValues()
    {
        QFETCH(QStringList, change);
        QTemporaryDir dir;
        QStringList args = setupArgs(dir.path(), QStringLiteral("2026-2027"));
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

    void secondCopyEndsSilently()
    {
        QTemporaryDir dir;
        QCOMPARE(run(setupArgs(dir.path(), QStringLiteral("2026-2027"))), 0);
        QProcess first;
        first.start(program(), {QStringLiteral("--home"), dir.path()});
        QVERIFY(first.waitForStarted());
        // the first copy holds its lock once it runs its window
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("quarryoffice.lock"))), 20000);
        QProcess second;
        second.start(program(), {QStringLiteral("--home"), dir.path()});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().isEmpty());
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(tst_SetupCli)
#include "tst_setup_cli.moc"
