// A new site on a PostgreSQL server under the database name its Server.ini
// gives (the README's "QuarryOffice", and a name longer than the company's
// 20-character data prefix), set up as a person does it: the scripted setup
// run as the program, or the setup window typed in at the first start; then
// the program started again and a user logged in through the login window.
// A name the server cannot take is refused before anything is made.
#include "Keys.h"
#include "LoginDriver.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/Registration.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/login/frmLogin.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/setup/DataIni.h"
#include "shell/startup/StartUp.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

using qotest::WindowDriver;

QString program() { return qEnvironmentVariable("QO_BINARY_DIR") + QStringLiteral("/quarryoffice"); }

// The databases on the server whose name is `name` in any case.
QStringList onServer(const QString& name)
{
    Connection admin;
    QStringList out;
    if (!admin.open(qotest::pgParams(QStringLiteral("postgres"))))
        return {QStringLiteral("(server not reached)")};
    QSqlQuery q = admin.query(QStringLiteral("SELECT datname FROM pg_database WHERE LOWER(datname) = LOWER(?)"), {name});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void dropFromServer(const QString& name)
{
    Connection admin;
    if (admin.open(qotest::pgParams(QStringLiteral("postgres"))))
        for (const QString& db : onServer(name))
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(db));
}

void writeServerIni(const QString& database)
{
    AppEnv::writeServerSettings({QStringLiteral("QPSQL"), qEnvironmentVariable("QO_PG_HOST"),
                                 qEnvironmentVariableIntValue("QO_PG_PORT"), qEnvironmentVariable("QO_PG_USER"),
                                 QString(), database});
}

int runProgram(const QStringList& args, const QByteArray& input, QString* err)
{
    QProcess p;
    p.start(program(), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QStringList scriptedArgs(const QString& home)
{
    return {QStringLiteral("--home"), home, QStringLiteral("--setup"), QStringLiteral("--company"),
            QStringLiteral("Shree Ganesh Stone Crusher"), QStringLiteral("--year"), QStringLiteral("2026-2027"),
            QStringLiteral("--site-password-file"), QStringLiteral("-"), QStringLiteral("--user"),
            QStringLiteral("admin"), QStringLiteral("--password-file"), QStringLiteral("-")};
}

} // namespace

class tst_ServerSetup : public QObject {
    Q_OBJECT

private slots:
    void setUpThenLogIn_data()
    {
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<QString>("database");
        const QString longName = QStringLiteral("QuarryOffice_Shree_Ganesh_Stone_Crusher");
        QTest::newRow("scripted, QuarryOffice") << true << "QuarryOffice";
        QTest::newRow("window, QuarryOffice") << false << "QuarryOffice";
        QTest::newRow("scripted, long name") << true << longName;
        QTest::newRow("window, long name") << false << longName;
    }
    void setUpThenLogIn()
    {
        if (!qotest::pgAvailable())
            QSKIP("PostgreSQL is not available (QO_PG_HOST unset)");
        QFETCH(bool, scripted);
        QFETCH(QString, database);
        dropFromServer(database);
        qotest::TestHome home;
        writeServerIni(database);
        Ui::ScriptedUi ui;
        std::function<int(QWidget*)> work;
        for (int i = 0; i < 4; ++i)
            ui.onModal([&](QWidget* w) { return work ? std::exchange(work, nullptr)(w) : int(QDialog::Rejected); });

        if (scripted) {
            QString err;
            QCOMPARE(runProgram(scriptedArgs(home.path()), "ganesh\nfirst day\n", &err), 0);
            QVERIFY2(!err.contains(QStringLiteral("refused")), qPrintable(err));
        } else {
            // The first start: the setup window, typed in.
            work = [&](QWidget* w) {
                [&] {
                    QCOMPARE(w->objectName(), QStringLiteral("frmSetup"));
                    QVERIFY(qotest::showActive(w));
                    QVERIFY(qotest::typeSetup(w, QStringLiteral("Shree Ganesh Stone Crusher"),
                                              QStringLiteral("2026-2027"), QStringLiteral("ganesh"),
                                              QStringLiteral("admin"), QStringLiteral("first day")));
                }();
                return qobject_cast<QDialog*>(w)->result();
            };
            {
                StartUp first([] {});
                first.quitOnEnd = false;
                QCOMPARE(first.begin(), std::nullopt);
                QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
                QVERIFY(!work); // the setup window was shown
            } // the program ends on the login window
            resetLoginState();
        }
        // One database on the server, under the name as the server writes it.
        QCOMPARE(onServer(database), QStringList{database.toLower()});
        QCOMPARE(PeekDataIni(), database);

        // The site opens: the program started again, the user logs in.
        StartUp start(RegisterAllWindows);
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::nullopt);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        frmLogin* login = start.loginWindow();
        QVERIFY(qotest::showActive(login));
        QVERIFY(qotest::typeLogin(login, QStringLiteral("ganesh"), QStringLiteral("admin"), QStringLiteral("first day")));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(login->loginCompleted());
        QVERIFY(start.mainWindow()->isVisible());
        QCOMPARE(ls().CompanyName, QStringLiteral("Shree Ganesh Stone Crusher"));
        QCOMPARE(ls().CurrentFinYear, QStringLiteral("2026-2027"));
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT DataBaseName FROM tbYear")).toString(), QString());
        QCOMPARE(CnYear().params().database, CnMain().params().database);
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT DataPrefix FROM CompanyMast")).toString(), database.left(20));
        resetLoginState();
        // Another folder setting up another database on the same server (its
        // Server.ini naming none) is not taken for this site.
        {
            qotest::TestDb other(qotest::Engine::PostgreSQL);
            QVERIFY2(other.ok(), qPrintable(other.error()));
        }
        dropFromServer(database);
    }

    // A name the server cannot take is refused with the reason, and nothing
    // is made: no database on the server, no file in the folder.
    void refusesANameBeforeMakingAnything_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("reason");
        QTest::newRow("space") << "Quarry Office" << "may hold only letters, digits and _";
        QTest::newRow("hyphen") << "Quarry-Office" << "may hold only letters, digits and _";
        QTest::newRow("64 characters") << QString(64, QLatin1Char('q')) << "at most 63 characters";
        QTest::newRow("the server's own") << "Postgres" << "the server's own database";
    }
    void refusesANameBeforeMakingAnything()
    {
        if (!qotest::pgAvailable())
            QSKIP("PostgreSQL is not available (QO_PG_HOST unset)");
        QFETCH(QString, database);
        QFETCH(QString, reason);
        const QStringList before = onServer(database);
        qotest::TestHome home;
        writeServerIni(database);
        QString err;
        QVERIFY(runProgram(scriptedArgs(home.path()), "ganesh\nfirst day\n", &err) != 0);
        QVERIFY2(err.contains(QStringLiteral("setup refused")) && err.contains(reason), qPrintable(err));
        QCOMPARE(onServer(database), before);
        QCOMPARE(QDir(home.path()).entryList({QStringLiteral("*.db"), QStringLiteral("Data.Ini")}, QDir::Files),
                 QStringList());
    }
};

QTEST_MAIN(tst_ServerSetup)
#include "tst_server_setup.moc"
