// Stored secrets on every station of a site: two data folders on one
// PostgreSQL database, the second joining with only its Server.ini and
// Data.Ini. A portal password saved in the company master on the first
// station is handed over to the online pass program from the second; after
// the site password is changed in the site-password window both stations
// still hand it over; a dump of the database alone holds neither the password
// nor the key that opens it.
#include "Keys.h"
#include "LoginDriver.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/schema/Schema.h"
#include "core/sitekey/SitePassword.h"
#include "masters/company/frmCMast.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/login/CoreWindows.h"
#include "shell/login/frmSoftwarePassWardChange.h"
#include "shell/setup/DataIni.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include "ChildProgram.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPortal = QStringLiteral("Portal'S3cret");

using qotest::WindowDriver;

// What the online pass program finds after the operator's hand-over of the
// challan that this station's challan window opens on (the only one).
QStringList handOver()
{
    frmChallanEntryTerminal w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    w.load();
    qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
    WindowDriver d(&w);
    if (!d.press("cmdRoyalti"))
        return {};
    return qotest::weightEntryRows().value(0);
}

// What a station holds besides its Server.ini and Data.Ini: the online pass
// program's hand-over file and its command.
bool stationFiles()
{
    QFile f(AppEnv::path(QStringLiteral("Royalty.db")));
    AppEnv::registry()->setValue(QStringLiteral("Programs/OnlinePass"), QStringLiteral("true"));
    return f.open(QIODevice::WriteOnly);
}

QByteArray pgDump(const QString& db)
{
    const QString bin = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    const qotest::ChildRun run = qotest::runChild(
        QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(bin),
        {QStringLiteral("-h"), qEnvironmentVariable("QO_PG_HOST"), QStringLiteral("-p"), qEnvironmentVariable("QO_PG_PORT"),
         QStringLiteral("-U"), qEnvironmentVariable("QO_PG_USER"), db});
    return run.ok() ? run.output : QByteArray();
}

} // namespace

class tst_SiteSecrets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerCoreWindows(); }

    void portalPasswordOnEveryStation()
    {
        if (!qotest::pgAvailable())
            QSKIP("needs the PostgreSQL cluster that ./test.sh starts");
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedMasters());
        qotest::PastRow online{3, QStringLiteral("000003"), QDate(2024, 5, 3)};
        online.passNo = QStringLiteral("46");
        QVERIFY(qotest::insertPast(online));
        QVERIFY(CnMain().exec(QStringLiteral("UPDATE CompanyMast SET DataPrefix = 'QO', DataPath = '/srv/qo'")));
        // a second site password, which opens the site-password window
        QVERIFY(CnMain().exec(QStringLiteral("INSERT INTO SoftwarePassward (Passward, NormalPw, SupervisorPw, "
                                             "sSupervisorPw, ChangPw) VALUES (?, 0, 1, 0, 1)"),
                              {SitePasswordHash(QStringLiteral("Alpha"))}));
        QVERIFY(stationFiles());
        const QString first = db.home().path();
        const AppEnv::ServerSettings server = AppEnv::serverSettings();

        // The first station saves the company's portal login.
        {
            Ui::ScriptedUi ui;
            qotest::LoginDriver login;
            QVERIFY(login.load());
            QVERIFY(login.login(QStringLiteral("site1")));
            frmCMast w;
            w.CanAdd = w.CanEdit = w.CanDelete = true;
            w.load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            WindowDriver d(&w);
            QVERIFY(d.press("cmdEdit"));
            QVERIFY(d.set("txtWebLogin", QStringLiteral("crusher1")));
            QVERIFY(d.set("txtWebPw", kPortal));
            QVERIFY(d.set("txtPlace", QStringLiteral("9900000000")));
            QVERIFY(d.set("txtWebLink", QStringLiteral("https://portal/login")));
            QVERIFY(d.press("cmdSave"));
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(QLatin1Char('|'))));
        }

        // The second station joins: Server.ini and Data.Ini of the site, and
        // the local file it makes at its first start.
        QTemporaryDir second;
        AppEnv::setHome(second.path());
        AppEnv::writeServerSettings(server);
        QVERIFY(WriteDataIni(db.dbName()));
        {
            Connection local;
            ConnectionParams p;
            p.database = AppEnv::path(QStringLiteral("Master.db"));
            QString error;
            QVERIFY2(local.open(p) && CreateLocalSchema(local, &error), qPrintable(error));
        }
        QVERIFY(stationFiles());
        {
            Ui::ScriptedUi ui;
            qotest::LoginDriver login;
            QVERIFY(login.load());
            QVERIFY(login.login(QStringLiteral("site1")));
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(QLatin1Char('|'))));
            const QStringList row = handOver();
            QCOMPARE(row.value(1), QStringLiteral("crusher1"));
            QCOMPARE(row.value(2), kPortal);
        }

        // The first station changes the site password "site1" in the window
        // that "Alpha" opens; the program then ends.
        AppEnv::setHome(first);
        {
            Ui::ScriptedUi ui;
            bool saved = false;
            ui.onModal([&saved](QWidget* window) {
                auto* w = qobject_cast<frmSoftwarePassWardChange*>(window);
                if (!w)
                    return 0;
                w->quitOnEnd = false;
                // shown over the login window, which the window manager leaves
                if (!qotest::showActive(w))
                    return 0;
                // the normal-level password's row ("site1")
                Grid* g = w->grid();
                int row = g->fixedRows();
                while (row < g->rows() && g->gridModel()->checkState(row, 1) != Qt::Checked)
                    ++row;
                if (!WindowDriver::typeCell(g, row, 0, QStringLiteral("NewSite")) || !WindowDriver(w).press("cmdSave"))
                    return 0;
                saved = w->programEnded();
                return 0;
            });
            qotest::LoginDriver login;
            QVERIFY(login.load());
            login.typeSitePassword(QStringLiteral("Alpha"));
            QVERIFY2(saved, qPrintable(ui.messages().join(QLatin1Char('|'))));
            QCOMPARE(ui.messages(), (QStringList{"Saved Successfully", "Please Re-Open Software !!"}));
        }

        // Both stations, started again, hand the password over.
        for (const QString& home : {first, second.path()}) {
            AppEnv::setHome(home);
            Ui::ScriptedUi ui;
            qotest::LoginDriver login;
            QVERIFY(login.load());
            QVERIFY(!login.login(QStringLiteral("site1")));
            QVERIFY(login.login(QStringLiteral("NewSite")));
            QCOMPARE(ui.messages(), QStringList{"Invalid Software Passward !!!"});
            QCOMPARE(handOver().value(2), kPortal);
        }

        // A copy of the database without a site password opens nothing.
        const QByteArray key = Secrets::dataKey();
        QCOMPARE(key.size(), 32);
        const QByteArray dump = pgDump(db.dbName());
        QVERIFY(dump.contains("crusher1"));
        QVERIFY(!dump.contains(kPortal.toUtf8()));
        for (const QByteArray& form : {key, key.toHex(), key.toBase64()})
            QVERIFY(!dump.contains(form));
        QVERIFY(!dump.contains("NewSite") && !dump.contains("NEWSITE"));
    }
};

QTEST_MAIN(tst_SiteSecrets)
#include "tst_site_secrets.moc"
