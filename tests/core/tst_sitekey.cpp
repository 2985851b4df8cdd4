// The stored passwords' key at login, driven through the login window: a key
// file or stored key that cannot be read is told before anything is written
// (stopping there changes no file), going on keeps what cannot be read as it
// is, a station's copy mends a damaged stored key, a key lost for good is
// replaced only when asked; values saved with a station's own key file by an
// earlier version are carried over on that station; the site-password window
// asks before a change would lose the key; offline, the station's copy.
#include "LoginDriver.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/handover/PortalLogin.h"
#include "core/sitekey/SiteKey.h"
#include "core/sitekey/SitePassword.h"
#include "masters/company/frmCMast.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/KeyWrap.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/login/frmLogin.h"
#include "shell/login/frmSoftwarePassWardChange.h"
#include "shell/setup/DataIni.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kPortal = QStringLiteral("portal-pw'9");

enum Damage { KeyFile, StoredKey, StoredKeyNoCopy };

// The database files and the key file of the data folder, by name and content.
QByteArray folderDigest(const QString& dir)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.db"), QStringLiteral("*.db-*"),
                                                   QStringLiteral("secret.key")},
                                                  QDir::Files, QDir::Name);
    for (const QString& n : names) {
        QFile f(QDir(dir).filePath(n));
        f.open(QIODevice::ReadOnly);
        h.addData(n.toUtf8());
        h.addData(f.readAll());
    }
    return h.result();
}

QString storedWrap()
{
    return CnMain().scalar(QStringLiteral("SELECT KeyWrap FROM SoftwarePassward")).toString();
}

QString storedPortal() { return CnMain().scalar(QStringLiteral("SELECT WebPw FROM CompanyMast")).toString(); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A set-up site with the company's portal login stored, then damaged as
// asked.
struct Site {
    qotest::TestDb db;
    bool ok = false;
    explicit Site(int damage = -1)
    {
        if (!db.ok())
            return;
        ok = CnMain().exec(QStringLiteral("UPDATE CompanyMast SET WebLink = 'l', WebLogin = 'u', Place = 'm', "
                                          "DataPrefix = 'QO', DataPath = '/tmp', WebPw = ?"),
                           {StoredPortalPassword(kPortal)});
        const QString wrap = storedWrap();
        if (damage == KeyFile)
            ok = ok && writeFile(KeyWrap::stationKeyPath(), QByteArray("broken"));
        if (damage == StoredKey || damage == StoredKeyNoCopy) {
            QString bad = wrap;
            bad.replace(bad.size() - 6, 4, QStringLiteral("AAAA"));
            ok = ok && bad != wrap && CnMain().exec(QStringLiteral("UPDATE SoftwarePassward SET KeyWrap = ?"), {bad});
        }
        if (damage == StoredKeyNoCopy)
            ok = ok && QFile::remove(KeyWrap::stationKeyPath());
    }
    QString home() const { return db.home().path(); }
};

} // namespace

class tst_SiteKey : public QObject {
    Q_OBJECT

private slots:
    void damageStopsBeforeWriting_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("told");
        QTest::newRow("key file") << int(KeyFile) << "The key file ";
        QTest::newRow("stored key, station copy") << int(StoredKey) << "The stored key of this site password";
        QTest::newRow("stored key, no copy") << int(StoredKeyNoCopy) << "The stored key of this site password";
    }
    void damageStopsBeforeWriting()
    {
        QFETCH(int, damage);
        QFETCH(QString, told);
        Site site(damage);
        QVERIFY2(site.ok, qPrintable(site.db.error()));
        resetLoginState(); // every file closed
        const QByteArray before = folderDigest(site.home());
        {
            Ui::ScriptedUi ui;
            ui.answer(Ui::Answer::No);
            qotest::LoginDriver driver;
            QVERIFY(driver.load());
            QVERIFY(!driver.login(QStringLiteral("site1")));
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY2(ui.messages().first().startsWith(told), qPrintable(ui.messages().first()));
            QCOMPARE(ui.last()->buttons, Ui::Buttons::YesNo);
            QVERIFY(!Secrets::hasDataKey());
        }
        resetLoginState(); // every file closed
        QCOMPARE(folderDigest(site.home()), before);
    }

    void goingOnKeepsWhatCannotBeRead_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("newKey");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("wrapWritten");
        QTest::newRow("key file") << int(KeyFile) << false << true << false;
        QTest::newRow("stored key mended from the station copy") << int(StoredKey) << false << true << true;
        QTest::newRow("stored key lost, no new key") << int(StoredKeyNoCopy) << false << false << false;
        QTest::newRow("stored key lost, new key") << int(StoredKeyNoCopy) << true << false << true;
    }
    void goingOnKeepsWhatCannotBeRead()
    {
        QFETCH(int, damage);
        QFETCH(bool, newKey);
        QFETCH(bool, readable);
        QFETCH(bool, wrapWritten);
        Site site(damage);
        QVERIFY2(site.ok, qPrintable(site.db.error()));
        QFile keyFile(KeyWrap::stationKeyPath());
        QByteArray keyBytes;
        if (keyFile.open(QIODevice::ReadOnly))
            keyBytes = keyFile.readAll();
        keyFile.close();

        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        ui.answer(newKey ? Ui::Answer::Yes : Ui::Answer::No);
        qotest::LoginDriver driver;
        QVERIFY(driver.load());
        const QString wrapBefore = storedWrap();
        const QString portalBefore = storedPortal();
        QVERIFY(driver.login(QStringLiteral("site1")));
        // the question, then (for a key lost for good) whether to make a new one
        QCOMPARE(ui.messages().size(), damage == StoredKeyNoCopy ? 2 : 1);

        QCOMPARE(storedPortal(), portalBefore); // stays as stored
        QCOMPARE(PortalPassword(ls().CompanyWebPw), readable ? kPortal : QString());
        QCOMPARE(PortalPasswordUnreadable(ls().CompanyWebPw), !readable);
        QCOMPARE(storedWrap() != wrapBefore, wrapWritten);
        if (wrapWritten)
            QVERIFY(KeyWrap::unwrap(storedWrap(), QStringLiteral("SITE1")).ok);
        QCOMPARE(Secrets::hasDataKey(), readable || newKey);
        if (damage == KeyFile) { // never replaced
            QVERIFY(keyFile.open(QIODevice::ReadOnly));
            QCOMPARE(keyFile.readAll(), keyBytes);
        }
    }

    // The key's rows read by a connection whose reads fail: the login is
    // told, no key is made over what was not read, and nothing is written.
    void keyRowsNotReadMakeNoKey()
    {
        Site site;
        QVERIFY2(site.ok, qPrintable(site.db.error()));
        const std::optional<SitePasswordRow> row = FindSitePassword(CnMain(), QStringLiteral("site1"));
        QVERIFY(row);
        const QString wrap = storedWrap();
        Connection unanswered; // never opened: every read fails
        const sitekey::Finding f = sitekey::find(unanswered, CnLocal(), QStringLiteral("site1"), *row);
        QVERIFY2(f.problem.startsWith(QStringLiteral("The key of the stored passwords could not be read: ")),
                 qPrintable(f.problem));
        QVERIFY(f.key.isEmpty());
        QVERIFY(!f.fresh && !f.lostForGood && !f.rowWrapWanted && !f.cacheWanted);
        QVERIFY(sitekey::settle(CnMain(), CnLocal(), QStringLiteral("site1"), *row, f, false, nullptr));
        QCOMPARE(storedWrap(), wrap);
    }

    // Without the key a typed portal password is refused, the stored one kept.
    void noKeyNoNewSecret()
    {
        Site site(StoredKeyNoCopy);
        QVERIFY(site.ok);
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        ui.answer(Ui::Answer::No);
        qotest::LoginDriver driver;
        QVERIFY(driver.load());
        QVERIFY(driver.login(QStringLiteral("site1")));
        const QString before = storedPortal();
        ui.clear();
        frmCMast w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(qotest::WindowDriver::worksEnded()); // the opening's reads, as the clerk waits for them
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("cmdEdit")), Qt::LeftButton);
        QTest::mouseClick(w.txtWebPw, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed-again"));
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QVERIFY2(ui.messages().size() == 1, qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The stored passwords cannot be read at this login")),
                 qPrintable(ui.messages().first()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtWebPw));
        QCOMPARE(storedPortal(), before);
    }

    // An earlier version encrypted with the station's key file: its values
    // are carried over to the site's key once that station logs in; another
    // station's stay until that station does.
    void stationValuesCarriedOver()
    {
        Site site;
        QVERIFY(site.ok);
        const KeyWrap::StationKey own = KeyWrap::readStationKey();
        QCOMPARE(own.state, KeyWrap::FileState::Ok);
        auto old = [](const QString& plain, const QByteArray& key) {
            return QStringLiteral("enc:") + QString::fromLatin1(Secrets::seal(plain.toUtf8(), key).toBase64());
        };
        const QString others = old(QStringLiteral("quarry-pw"), KeyWrap::newKey());
        QVERIFY(CnMain().exec(QStringLiteral("UPDATE CompanyMast SET WebPw = ?"), {old(kPortal, own.key)}));
        QVERIFY(CnMain().exec(QStringLiteral("INSERT INTO Backup (Path, EmailPassword) VALUES ('/tmp/', ?)"),
                              {old(QStringLiteral("mail-pw"), own.key)}));
        QVERIFY(CnMain().exec(QStringLiteral("INSERT INTO MinesMaster (Id, Name, WebPw) VALUES (1, 'Q', ?)"), {others}));

        Ui::ScriptedUi ui;
        qotest::LoginDriver driver;
        QVERIFY(driver.load());
        QVERIFY(driver.login(QStringLiteral("site1")));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(QLatin1Char('|'))));
        const QString portal = storedPortal();
        QVERIFY(portal.startsWith(QLatin1String("dk1:")));
        QCOMPARE(PortalPassword(portal), kPortal);
        const QString mail = CnMain().scalar(QStringLiteral("SELECT EmailPassword FROM Backup")).toString();
        QVERIFY(mail.startsWith(QLatin1String("dk1:")));
        QCOMPARE(Secrets::decrypt(mail), QStringLiteral("mail-pw"));
        QCOMPARE(CnMain().scalar(QStringLiteral("SELECT WebPw FROM MinesMaster")).toString(), others);
    }

    // A site password changed while the key cannot be read would no longer
    // open it: the window asks first.
    void passwordChangeWithoutKeyAsks()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        const QString wrap = storedWrap();
        Secrets::clearDataKey();
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::No);
        frmSoftwarePassWardChange w;
        w.quitOnEnd = false;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Grid* g = w.grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->gridModel()->cellIndex(1, 0)).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("other"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(g->textMatrix(1, 0), QStringLiteral("other"));
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().first().startsWith(QStringLiteral("The stored passwords cannot be read now")));
        QVERIFY(!w.programEnded());
        QCOMPARE(storedWrap(), wrap);
        QVERIFY(FindSitePassword(CnMain(), QStringLiteral("site1")).has_value());
    }

    // Offline, the station's copy is opened with its key file; a damaged key
    // file is told and nothing is written.
    void offlineStationCopy_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("copy opens") << false;
        QTest::newRow("key file damaged") << true;
    }
    void offlineStationCopy()
    {
        QFETCH(bool, damaged);
        Site site(damaged ? KeyFile : -1);
        QVERIFY(site.ok);
        // the local copy of an earlier online login
        QVERIFY(CnLocal().exec(QStringLiteral("INSERT INTO CompanyMast (CName, CCode, WebPw) VALUES ('C', 1, ?)"),
                               {storedPortal()}));
        QVERIFY(WriteDataIni(QStringLiteral("NotThere"))); // the server cannot be reached
        resetLoginState();
        const QByteArray before = folderDigest(site.home());
        {
            Ui::ScriptedUi ui;
            ui.answer(Ui::Answer::Ok);
            ui.answer(Ui::Answer::Yes);
            qotest::LoginDriver driver;
            QVERIFY(driver.load());
            QStringList told = ui.messages().mid(2);
            told.removeIf([](const QString& m) { return m.startsWith(QStringLiteral("This window is not available")); });
            QVERIFY2(told.size() == (damaged ? 1 : 0), qPrintable(ui.messages().join('|')));
            if (damaged)
                QVERIFY(told.first().startsWith(QStringLiteral("The key file ")));
            QCOMPARE(Secrets::hasDataKey(), !damaged);
            if (!damaged)
                QCOMPARE(Secrets::decrypt(CnLocal().scalar(QStringLiteral("SELECT WebPw FROM CompanyMast")).toString()),
                         kPortal);
        }
        resetLoginState();
        QCOMPARE(folderDigest(site.home()), before);
    }
};

QTEST_MAIN(tst_SiteKey)
#include "tst_sitekey.moc"
