// The login window against a set-up database: every failure of the login
// with its message, icon, title and focus; a successful login; the offline
// fallback when the main database cannot be opened.
#include "Environment.h"
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/sitekey/SitePassword.h"
#include "masters/local/SyncLocalMasters.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xpbutton/XPButton.h"
#include "shell/login/CoreWindows.h"
#include "shell/login/frmLogin.h"
#include "shell/login/frmSoftwarePassWardChange.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/setup/DataIni.h"
#include "weighbridge/import/frmImportQuarryDataFromWeight.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <optional>

namespace {
// One test's set-up: a database, the main window, the login window working for it, and a second
// connection to the same database. Members are built in this order and destroyed in reverse, so
// the login window goes before the main window whose address it was given, and the database goes
// last.
struct Fixture {
    qotest::TestDb db;
    frmMain main;
    frmLogin login{&main};
    // Changes rows behind the program's back. Used before Load() it prepares what the lists will
    // show; used after Load() it makes the database differ from lists already filled.
    std::unique_ptr<Connection> station; // another workstation's connection
    Fixture(qotest::Engine e = qotest::Engine::SQLite) : db(e)
    {
        station = db.openSecond();
        // start as the program does: nothing in the login state yet
        resetLoginState();
        // With both flags off, a test can go on after the program would have ended, and ask
        // programEnded() instead.
        main.quitOnExit = false;
        login.quitOnEnd = false;
    }
    // Finds a child of the login window by object name and type. The result is null when either
    // does not match, and the callers use it unchecked, so the names passed here must follow the
    // object names set in the window.
    template <class T> T* w(const char* name) { return login.findChild<T*>(QLatin1String(name)); }
    // Clicks into a box and types over its text, as a person does: the keys
    // go to the widget that has the focus.
    void typeInto(const char* name, const QString& text)
    {
        // Tests that only call Load() get their window shown here, at the first box they type
        // into. A failed wait returns from this function alone: the test is marked as failed, but
        // its body runs on.
        if (!login.isActiveWindow()) {
            login.show();
            login.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&login));
        }
        QWidget* box = w<QWidget>(name);
        // A combo box that can be typed in takes its keys through the line edit inside it, so the
        // click has to land there. lineEdit() is null for a combo box that is not editable.
        if (auto* combo = qobject_cast<QComboBox*>(box))
            box = combo->lineEdit();
        QTest::mouseClick(box, Qt::LeftButton);
        // Selecting everything first makes the first typed key replace the old text instead of
        // adding to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // An empty text would send no key at all and leave the old text selected but still there,
        // so Delete clears it.
        if (text.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        else
            QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Fills the boxes in the order a clerk does. Clicking into the next box leaves the one before,
    // so whatever the login does on leaving a box runs here too, such as reading the site
    // passwords. The focus ends in the password box, which typedCompanyLogsInWithItsOwnYear()
    // relies on when it presses Enter.
    void type(const QString& site, const QString& user, const QString& pw)
    {
        typeInto("txtSoftPw", site);
        typeInto("txtUser", user);
        typeInto("txtPassword", pw);
    }
    // The click is handled before this returns, so a test can look at messages and login state on
    // its next line.
    void pressLogin() { QTest::mouseClick(w<XPButton>("cmdLogin"), Qt::LeftButton); }
};
} // namespace

// The test slots run one after another in one process and share no members. What they do share is
// global: the login state behind ls() and the connections CnMain(), CnYear() and CnLocal(), so a
// test starts from its own Fixture or TestHome. A slot ending in _data fills the table for the
// slot of the same name. A ScriptedUi stands in for the message boxes, records them and gives the
// queued answers, so no box waits for a person.
class tst_Login : public QObject {
    Q_OBJECT

private slots:
    // A row spoils one of the three entries and leaves the other two right, so the message, title
    // and focus expected can come from that entry alone.
    void refusals_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        // The icon travels through the table as an int, and refusals() casts the recorded icon the
        // same way before comparing.
        const int ex = int(Ui::Icon::Exclamation);
        QTest::newRow("wrong site password") << "nope" << "admin" << "secret" << "Invalid Software Passward !!!" << ex
                                             << "Invalid Passward" << "txtSoftPw";
        // The apostrophes have to be taken as part of the text. The row expects the very refusal
        // that an ordinary wrong site password gets, not a database error and not a login.
        QTest::newRow("site password with apostrophe") << "x' OR '1'='1" << "admin" << "secret"
                                                       << "Invalid Software Passward !!!" << ex << "Invalid Passward"
                                                       << "txtSoftPw";
        QTest::newRow("wrong user") << "site1" << "someone" << "secret" << "Invalid user name" << ex << "Invalid user"
                                    << "txtUser";
        QTest::newRow("user with apostrophe") << "site1" << "admin' --" << "secret" << "Invalid user name" << ex
                                              << "Invalid user" << "txtUser";
        // Letter case counts in the user's password: "Secret" is refused where "secret" logs in.
        // The site password and the user name differ here, as success() enters them as "SITE1" and
        // "Admin".
        QTest::newRow("wrong password") << "site1" << "admin" << "Secret" << "Invalid password" << ex
                                        << "Invalid password" << "txtPassword";
        // The blank at the end is part of the password and must not be trimmed away before the
        // comparison.
        QTest::newRow("trailing blank in password") << "site1" << "admin" << "secret " << "Invalid password" << ex
                                                    << "Invalid password" << "txtPassword";
    }
    void refusals()
    {
        QFETCH(QString, site);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        Fixture f;
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        Ui::ScriptedUi ui;
        f.login.show();
        QVERIFY(f.login.Load());
        f.type(site, user, password);
        f.pressLogin();
        // last() is tested before it is followed, so a login that said nothing fails here instead
        // of crashing on the next line.
        QVERIFY(ui.last());
        QCOMPARE(ui.last()->text, message);
        QCOMPARE(int(ui.last()->icon), icon);
        QCOMPARE(ui.last()->title, title);
        // The focus may settle only once events have run, so the comparison is retried for a
        // while. With no focus widget the name counts as empty, which fails the comparison without
        // following a null pointer.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QVERIFY(!f.login.loginCompleted());
        QVERIFY(!f.main.isVisible());
    }

    // Choosing a company refills the year list, down to an empty one, and Login then asks for a
    // year although the other entries are right.
    void companyWithoutYears()
    {
        Fixture f;
        QVERIFY(f.db.ok());
        // Company 2 gets no year. Its name sorts before "Test Stone Crusher" while its code sorts
        // after, so the check on the preselected company can tell order by code from order by
        // name.
        QVERIFY(f.station->exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname) VALUES (2, 'Aaa No Years')")));
        // This year has cocode 1 and so belongs to the first company, which now has two years.
        // That lets the test see that the later one is preselected.
        QVERIFY(f.station->exec(QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear, FromDate, ToDate, DataBaseName) "
                                                "VALUES (2, 1, '2025-2026', ?, ?, ?)"),
                                 {QDate(2025, 4, 1), QDate(2026, 3, 31), f.db.dbName()}));
        Ui::ScriptedUi ui;
        f.login.show();
        QVERIFY(f.login.Load());
        auto* company = f.w<QComboBox>("cmbCompany");
        auto* year = f.w<QComboBox>("cmbYear");
        QCOMPARE(company->count(), 2);
        QCOMPARE(company->currentText(), QStringLiteral("Test Stone Crusher")); // ordered by ccode
        QCOMPARE(year->count(), 2);
        QCOMPARE(year->currentText(), QStringLiteral("2025-2026")); // the last is preselected
        // Two letters are enough: the box completes them to the one company whose name begins so.
        // The year list has to follow the completed name, hence the count of 0 below.
        f.typeInto("cmbCompany", QStringLiteral("Aa"));
        QCOMPARE(company->currentText(), QStringLiteral("Aaa No Years"));
        QCOMPARE(year->count(), 0);
        f.type(QStringLiteral("site1"), QStringLiteral("admin"), QStringLiteral("secret"));
        f.pressLogin();
        QCOMPARE(ui.last()->text, QStringLiteral("Select valid Year"));
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Year"));
        QCOMPARE(int(ui.last()->icon), int(Ui::Icon::Information));
    }

    // Supplies the "engine" column that success() fetches, so the same login runs against the
    // database engines the tests support.
    void success_data() { QO_ENGINE_DATA(); }
    void success()
    {
        QFETCH(int, engine);
        Fixture f(static_cast<qotest::Engine>(engine));
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        Ui::ScriptedUi ui;
        f.login.show();
        QVERIFY(f.login.Load());
        // the site password is found in any letter case, the user name too
        f.type(QStringLiteral("SITE1"), QStringLiteral("Admin"), QStringLiteral("secret"));
        f.pressLogin();
        // Should a message appear, its text is printed with the failure, several being joined by a
        // bar.
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(QLatin1Char('|'))));
        QVERIFY(f.login.loginCompleted());
        QVERIFY(!f.login.isVisible());
        QVERIFY(f.main.isVisible());
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Test Stone Crusher - (2024-2025)"));
        QCOMPARE(f.main.panel(1)->text(), QStringLiteral("1. Test Stone Crusher - (2024-2025)"));
        // The name shown is the stored "admin", not the "Admin" that was typed.
        QCOMPARE(f.main.panel(4)->text(), QStringLiteral("User : admin"));
        QVERIFY(CnYear().isOpen());
        QCOMPARE(ls().LoginUserId, 1);
        // The year 2024-2025 carries the code 2425. The local copy of the masters is checked
        // against the same code below.
        QCOMPARE(ls().YearCode, QStringLiteral("2425"));
        QVERIFY(!ls().SuperSupervisorMode);
        // the login itself refreshed the local copy of the masters, for this company and year
        const std::optional<localcopy::MasterSource> copied = localcopy::ReadMasterSource(CnLocal());
        // The result is optional and is empty when no source could be read, so this check has to
        // come before the two that look inside it.
        QVERIFY(copied);
        QCOMPARE(copied->companyName, QStringLiteral("Test Stone Crusher"));
        QCOMPARE(copied->yearCode, QStringLiteral("2425"));
    }

    // The mode is on when the super flag is set and the supervisor flag is not: 0 and 1 give true,
    // while 1 and 1 give false, as does 1 and 0.
    void supervisorLevels_data()
    {
        QTest::addColumn<int>("supervisor");
        QTest::addColumn<int>("super");
        QTest::addColumn<bool>("mode");
        QTest::newRow("top level") << 0 << 1 << true;
        QTest::newRow("both flags: supervisor wins") << 1 << 1 << false;
        QTest::newRow("supervisor only") << 1 << 0 << false;
    }
    void supervisorLevels()
    {
        QFETCH(int, supervisor);
        QFETCH(int, super);
        QFETCH(bool, mode);
        Fixture f;
        QVERIFY(f.db.ok());
        // The table holds the hash of a site password, so the row is written with
        // SitePasswordHash() for the plain "boss" typed below to be found. ChangPw stays 0, which
        // keeps the window for changing the site password out of this test.
        QVERIFY(f.station->exec(QStringLiteral("INSERT INTO SoftwarePassward (Passward, NormalPw, SupervisorPw, "
                                                "sSupervisorPw, ChangPw) VALUES (?, 0, ?, ?, 0)"),
                                 {SitePasswordHash(QStringLiteral("boss")), supervisor, super}));
        Ui::ScriptedUi ui;
        QVERIFY(f.login.Load());
        f.type(QStringLiteral("boss"), QStringLiteral("admin"), QStringLiteral("secret"));
        f.pressLogin();
        QVERIFY(f.login.loginCompleted());
        QCOMPARE(ls().SuperSupervisorMode, mode);
    }

    // A company chosen by typing in its box logs in with a year of its own.
    void typedCompanyLogsInWithItsOwnYear()
    {
        Fixture f;
        QVERIFY(f.db.ok());
        QVERIFY(f.station->exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname) VALUES (2, 'Aaa Granite')")));
        // Both cocode and YearId are 2 here, while the set-up data has company 1 with its year 1.
        // Logging in with a year left over from the first company would therefore show in
        // CurrentYearId and in the title.
        QVERIFY(f.station->exec(QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear, FromDate, ToDate, "
                                                "DataBaseName) VALUES (2, 2, '2025-2026', ?, ?, ?)"),
                                 {QDate(2025, 4, 1), QDate(2026, 3, 31), f.db.dbName()}));
        Ui::ScriptedUi ui;
        QVERIFY(f.login.Load());
        QCOMPARE(f.w<QComboBox>("cmbYear")->currentText(), QStringLiteral("2024-2025"));
        // One small letter finds "Aaa Granite", so completion ignores letter case.
        f.typeInto("cmbCompany", QStringLiteral("a"));
        QCOMPARE(f.w<QComboBox>("cmbCompany")->currentText(), QStringLiteral("Aaa Granite"));
        // Enter moves on to the year, which is the company's own.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w<QComboBox>("cmbYear")));
        // A count of 1 shows that the list was replaced: had the new year been added to the old
        // list, there would be 2.
        QCOMPARE(f.w<QComboBox>("cmbYear")->count(), 1);
        QCOMPARE(f.w<QComboBox>("cmbYear")->currentText(), QStringLiteral("2025-2026"));
        f.type(QStringLiteral("site1"), QStringLiteral("admin"), QStringLiteral("secret"));
        // Enter in the password box presses Login.
        QCOMPARE(QApplication::focusWidget(), f.w<QWidget>("txtPassword"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(QLatin1Char('|'))));
        QVERIFY(f.login.loginCompleted());
        QCOMPARE(ls().CompanyCode, 2);
        QCOMPARE(ls().CurrentYearId, 2);
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Aaa Granite - (2025-2026)"));
    }

    // A year kept in a database of its own that is not there: the login
    // says which year and which database its row names (not the server's
    // settings, which are right), and the year's database is not made.
    void yearsMissingDatabaseNamed_data() { QO_ENGINE_DATA(); }
    void yearsMissingDatabaseNamed()
    {
        QFETCH(int, engine);
        Fixture f(static_cast<qotest::Engine>(engine));
        QVERIFY(f.db.ok());
        Ui::ScriptedUi ui;
        QVERIFY(f.login.Load());
        // The row is changed after Load(), with the year already in the list. The message can name
        // NoSuchYear only if the login reads the year's row again when Login is pressed.
        QVERIFY(f.station->exec(QStringLiteral("UPDATE tbYear SET DataBaseName = 'NoSuchYear'")));
        f.type(QStringLiteral("site1"), QStringLiteral("admin"), QStringLiteral("secret"));
        f.pressLogin();
        const bool pg = f.db.engine() == qotest::Engine::PostgreSQL;
        // The path is turned to the platform's separators because the message shows it that way.
        // With SQLite a database name stands for a file in the test's home with .db added.
        const QString file = QDir::toNativeSeparators(f.db.home().file(QStringLiteral("NoSuchYear.db")));
        QCOMPARE(ui.messages(),
                 QStringList{pg ? QStringLiteral("The year 2024-2025 is kept in the database NoSuchYear, as its "
                                                 "row in the list of years (tbYear, DataBaseName) names it, and the "
                                                 "server has no database of that name.\r\nRestore that database "
                                                 "from its backup under that name, or write the name it was restored "
                                                 "under into the year's row. Meanwhile choose another year.")
                                : QStringLiteral("The year 2024-2025 is kept in the data file %1, as its row in the "
                                                 "list of years (tbYear, DataBaseName) names it, and that file is not "
                                                 "there.\r\nPut the file back from its backup copy under that name, "
                                                 "or write the name it was put back under into the year's row. "
                                                 "Meanwhile choose another year.")
                                      .arg(file)});
        QVERIFY(!f.login.loginCompleted());
        // SQLite by default creates a file that is not there when it is opened, so a login that
        // simply tried the name would leave an empty database behind. On PostgreSQL there is no
        // such file to look for.
        if (!pg)
            QVERIFY(!QFileInfo::exists(file));
    }

    // A failing read or step keeps the login window, with a message.
    void failuresKeepTheLoginWindow_data()
    {
        QTest::addColumn<QStringList>("breakIt"); // run by another station after the lists were filled
        QTest::addColumn<QString>("message");     // the message begins so
        QTest::addColumn<QString>("focus");
        // This wording, "in the data file", is the one for SQLite, which is the engine Fixture
        // takes when none is given.
        QTest::newRow("year database cannot be opened") << QStringList{"UPDATE tbYear SET DataBaseName = 'NoSuchYear'"}
                                                        << "The year 2024-2025 is kept in the data file "
                                                        << "cmbYear";
        QTest::newRow("year gone") << QStringList{"DELETE FROM tbYear"}
                                   << "The financial year 2024-2025 is no longer in the database." << "cmbYear";
        // Deleting the rows and renaming the table are two different failures. After a DELETE the
        // read works and finds nothing, so the company is "no longer in the database"; after a
        // RENAME the read itself fails, so it "cannot be read".
        QTest::newRow("company gone") << QStringList{"DELETE FROM CompanyMast"}
                                      << "The company Test Stone Crusher is no longer in the database." << "cmbYear";
        QTest::newRow("company read fails") << QStringList{"ALTER TABLE CompanyMast RENAME TO CompanyKept"}
                                            << "The company Test Stone Crusher cannot be read from the database: "
                                            << "cmbYear";
        QTest::newRow("user read fails") << QStringList{"ALTER TABLE tbUserAccount RENAME TO UsersKept"}
                                         << "The users cannot be read from the database: " << "txtUser";
        QTest::newRow("site password read fails") << QStringList{"ALTER TABLE SoftwarePassward RENAME TO PwKept"}
                                                  << "The site passwords cannot be read from the database: "
                                                  << "txtSoftPw";
    }
    void failuresKeepTheLoginWindow()
    {
        QFETCH(QStringList, breakIt);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        QVERIFY(f.db.ok());
        Ui::ScriptedUi ui;
        QVERIFY(f.login.Load());
        // The order matters: Load() has to fill the lists while the tables are whole, and the
        // break has to come before typing, because the site passwords are already read on leaving
        // their box.
        for (const QString& sql : breakIt)
            QVERIFY2(f.station->exec(sql), qPrintable(f.station->errorText()));
        f.type(QStringLiteral("site1"), QStringLiteral("admin"), QStringLiteral("secret"));
        f.pressLogin();
        // Counts everything from Load() to the press of Login, so one failure must not be told
        // twice, once on leaving a box and again at Login.
        QCOMPARE(ui.messages().size(), 1);
        // The rows give just the beginning of the text, since the rest may hold the database's own
        // error or a path.
        QVERIFY2(!ui.messages().first().isEmpty() && ui.messages().first().startsWith(message),
                 qPrintable(ui.messages().first()));
        QCOMPARE(int(ui.last()->icon), int(Ui::Icon::Critical));
        QCOMPARE(ui.last()->title, QStringLiteral("Quarry Office"));
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QVERIFY(!f.login.loginCompleted());
        // Not completed and not ended are separate states: the window must still be there for
        // another try.
        QVERIFY(!f.login.programEnded());
        QVERIFY(f.login.isVisible());
        QVERIFY(!f.main.isVisible());
    }

    // The server's process silent once the window has loaded: past the
    // station's wait the wait window shows, saying that what was typed stays.
    // After Stop it has: the boxes filled before, and the keys the clerk typed
    // on while the program waited; the clerk is told the server did not
    // answer, with the login's next step. Once the server answers again,
    // Login logs in.
    void stopWhileTheServerIsSilent_data()
    {
        QTest::addColumn<bool>("atLogin"); // silent as Login is pressed, else as the site password is left
        QTest::newRow("leaving the site password") << false;
        QTest::newRow("pressing Login") << true;
    }
    void stopWhileTheServerIsSilent()
    {
        QFETCH(bool, atLogin);
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server: the wait for an answer is the server's");
        Fixture f(qotest::Engine::PostgreSQL);
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 1);
        Ui::ScriptedUi ui;
        f.login.show();
        QVERIFY(f.login.Load());
        // Asks for the server process that serves the program's main connection. This has to
        // happen while it still answers, as the number is needed to silence exactly that process.
        const qint64 pid = CnMain().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(pid > 0);
        // Being optional, the silence can begin at emplace() and end at reset(), at the points the
        // test chooses. It is declared after the Fixture, so if a check fails in between it is
        // destroyed first, and the server answers again before the database is taken down.
        std::optional<qotest::StoppedServerProcess> silent;
        QString shown;
        // The watch has to be in place before the server falls silent, because the key or click
        // that starts the wait does not return until the wait is over. The callback runs during
        // that wait: it notes the window's text, types on where the row asks for it, and presses
        // Stop.
        qotest::ServerWaitWatch watch([&](QWidget* wait) {
            shown = qotest::serverWaitText(wait);
            if (!atLogin) {
                // The clerk types on into the window in front.
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("admin"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
            }
            return qotest::pressServerWaitStop(wait);
        });
        if (atLogin) {
            f.type(QStringLiteral("site1"), QStringLiteral("admin"), QStringLiteral("secret"));
            silent.emplace(pid);
            f.pressLogin();
        } else {
            // Only the site password is filled in before the silence. The user and the password
            // are typed during the wait, so finding them in their boxes afterwards shows that
            // those keys were kept and delivered in order.
            f.typeInto("txtSoftPw", QStringLiteral("site1"));
            silent.emplace(pid);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The text stays empty if the wait window never came, so this check also proves that it
        // was shown.
        QVERIFY2(shown.contains(QStringLiteral("what you typed stays in the window")), qPrintable(shown));
        QVERIFY(!qotest::serverWaitWindow());
        // Keys typed during the wait may reach the boxes only after it, when events run again,
        // hence the retry.
        QTRY_COMPARE(f.w<QLineEdit>("txtUser")->text(), QStringLiteral("admin"));
        QTRY_COMPARE(f.w<QLineEdit>("txtPassword")->text(), QStringLiteral("secret"));
        QCOMPARE(f.w<QLineEdit>("txtSoftPw")->text(), QStringLiteral("site1"));
        QCOMPARE(ui.messages().size(), 1);
        const QString told = ui.messages().first();
        // Only the beginning and the end are compared, because the part between them tells how
        // long the server was silent.
        QVERIFY2(told.startsWith(QStringLiteral("The site passwords cannot be read from the database: The server "
                                                "had not answered for "))
                     && told.endsWith(QStringLiteral(
                         "\r\nWhat you typed stays in the window: press Login once the server answers again.")),
                 qPrintable(told));
        QVERIFY(!f.login.loginCompleted());
        QVERIFY(f.login.isVisible());

        // The server answers again: Login connects anew and logs in.
        silent.reset();
        // Forgets the message about the silence, so the check below sees the second attempt alone.
        // Nothing is typed again: the login has to succeed with what stayed in the boxes.
        ui.clear();
        f.pressLogin();
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(QLatin1Char('|'))));
        QVERIFY(f.login.loginCompleted());
        QVERIFY(f.main.isVisible());
    }

    void importWindowOpensWhenLocalWeighingsWait()
    {
        Fixture f;
        QVERIFY(f.db.ok());
        // Has to come before the login, which opens the import window by itself once it finds a
        // weighing waiting.
        registerImportWindows();
        // An offline weighing waits in the local file.
        Connection local;
        ConnectionParams p;
        // Master.db in the test's home is the local file. The test writes to it through a
        // connection of its own and closes that before the login starts.
        p.database = f.db.home().file(QStringLiteral("Master.db"));
        QVERIFY(local.open(p));
        QVERIFY2(local.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, Date, dbc, YearId, IO, InvoiceNo) "
                                           "VALUES (1, '000001', ?, 'RCHL', '', 'O', '-')"),
                            {QDate(2024, 6, 1)}),
                 qPrintable(local.errorText()));
        local.close();
        Ui::ScriptedUi ui;
        QVERIFY(f.login.Load());
        f.type(QStringLiteral("site1"), QStringLiteral("admin"), QStringLiteral("secret"));
        f.pressLogin();
        QVERIFY(f.login.loginCompleted());
        QVERIFY(f.main.isVisible());
        // The window opens some time after the login has completed, so it is waited for. It is
        // looked for by object name among the main window's children.
        QTRY_VERIFY(f.main.findChild<QWidget*>(QStringLiteral("frmImportQuarryDataFromWeight")));
        // Its list is read after it shows.
        auto* import =
            f.main.findChild<frmImportQuarryDataFromWeight*>(QStringLiteral("frmImportQuarryDataFromWeight"));
        QVERIFY(import);
        QTRY_VERIFY(!import->reading());
        // Two grid rows go with the one weighing put in above, so rows() is not the number of
        // weighings.
        QCOMPARE(import->grid()->rows(), 2);
    }

    void buttonsStayInPlaceAfterAFailedAttempt()
    {
        Fixture f;
        QVERIFY(f.db.ok());
        Ui::ScriptedUi ui;
        QVERIFY(f.login.Load());
        f.login.show();
        // The window must be on the screen before the first measurement; until then the layout may
        // not have given the buttons their final places.
        QVERIFY(QTest::qWaitForWindowExposed(&f.login));
        // Gives a widget's rectangle in the login window's own coordinates, so it makes no
        // difference how deep the widget is nested or where the window stands on the screen.
        auto place = [&](const char* name) {
            QWidget* b = f.w<QWidget>(name);
            return QRect(b->mapTo(&f.login, QPoint(0, 0)), b->size());
        };
        const QRect login = place("cmdLogin"), exit = place("cmdExit");
        f.type(QStringLiteral("site1"), QStringLiteral("admin"), QStringLiteral("wrong"));
        f.pressLogin();
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Invalid password")});
        QCOMPARE(place("cmdLogin"), login);
        QCOMPARE(place("cmdExit"), exit);
    }

    // The site-password window of a ChangPw password, still open when the
    // main window is in use, closes without ending the program.
    void sitePasswordWindowAfterLoginOnlyCloses()
    {
        Fixture f;
        QVERIFY(f.db.ok());
        registerCoreWindows();
        // ChangPw is 1 in this row, which makes the login show the window for changing the site
        // password when the box is left.
        QVERIFY(f.station->exec(QStringLiteral("INSERT INTO SoftwarePassward (Passward, NormalPw, SupervisorPw, "
                                                "sSupervisorPw, ChangPw) VALUES (?, 0, 0, 0, 1)"),
                                 {SitePasswordHash(QStringLiteral("chg"))}));
        Ui::ScriptedUi ui; // the window shown on leaving the password box is closed
        QVERIFY(f.login.Load());
        f.type(QStringLiteral("chg"), QStringLiteral("admin"), QStringLiteral("secret"));
        f.pressLogin();
        QVERIFY(f.login.loginCompleted());
        QVERIFY(f.main.isVisible());
        // A QPointer turns null when its window is deleted. That is how the last line of this test
        // can ask whether closing also disposed of the window.
        QPointer<frmSoftwarePassWardChange> window;
        // The window is searched for among the program's top-level windows, and only a visible one
        // counts.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<frmSoftwarePassWardChange*>(top); w && w->isVisible())
                window = w;
        QVERIFY(window);
        // This window has a flag of its own that the Fixture does not reach, so it is cleared
        // before Exit is pressed.
        window->quitOnEnd = false;
        QTest::mouseClick(window->findChild<XPButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
        QVERIFY(!window->programEnded());
        QVERIFY(!window->isVisible());
        QVERIFY(!ui.messages().contains(QStringLiteral("Please Re-Open Software !!")));
        QVERIFY(f.main.isVisible());
        // Deletion may wait for the event loop, so the pointer is checked repeatedly until it is
        // null.
        QTRY_VERIFY(!window);
    }

    void unreachableServerOffersOffline_data()
    {
        QTest::addColumn<bool>("goOffline");
        QTest::newRow("No ends the program") << false;
        QTest::newRow("Yes opens the offline window") << true;
    }
    void unreachableServerOffersOffline()
    {
        QFETCH(bool, goOffline);
        // Only a home directory is set up, with no Fixture, because a working main database is
        // just what this test must not have.
        qotest::TestHome home;
        QVERIFY(WriteDataIni(QStringLiteral("NotThere"))); // no such database file
        frmMain main;
        frmLogin login(&main);
        login.quitOnEnd = false;
        Ui::ScriptedUi ui;
        // The answers are used up in the order they are queued: Ok for the message that the server
        // is not available, then Yes or No for the question about going offline.
        ui.answer(Ui::Answer::Ok);
        ui.answer(goOffline ? Ui::Answer::Yes : Ui::Answer::No);
        const bool loaded = login.Load();
        // value() gives an empty string when there is no such message, so a message that never
        // came fails the comparison instead of reading past the end of the list.
        QCOMPARE(ui.messages().value(0), QStringLiteral("Server Not Abaliable Please Contact Server Provider..."));
        QCOMPARE(ui.messages().value(1), QStringLiteral("Are You Want to Countinue Offline WeightBridge System ?"));
        QCOMPARE(ui.shown().at(1).title, QStringLiteral("Local Invoice"));
        // Load() returns true when the clerk goes on offline and false when the program ends, the
        // opposite of programEnded() in both rows.
        QCOMPARE(loaded, goOffline);
        QCOMPARE(login.programEnded(), !goOffline);
        if (goOffline) {
            // Going offline opens the local database. The main window stays disabled, and the
            // company list stays empty since the main database could not be read.
            QVERIFY(CnLocal().isOpen());
            QVERIFY(!main.isEnabled());
            QCOMPARE(login.findChild<QComboBox*>(QStringLiteral("cmbCompany"))->count(), 0);
        }
    }

    // A server that answers and refuses this station: the login tells why in
    // the program's words after the Part's, never as a server not reached
    // nor in the client library's text, and offers the offline weighbridge.
    void serverRefusesTheStation_data()
    {
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<QString>("database"); // the site's database Data.Ini names; empty: the test's
        QTest::addColumn<QString>("login");    // Server.ini's; empty: the test's
        QTest::addColumn<QString>("told");     // after the server's name
        // libpq reads PGSSLMODE from the environment, so the requirement can be set without
        // touching the station's files. The row needs a test server that has encryption turned
        // off.
        QTest::newRow("encryption required, none offered")
            << QByteArrayList{"PGSSLMODE=require"} << QString() << QString()
            << " offers no encrypted connection, and this station's settings require one.\r\nAsk the server's "
               "administrator to turn encryption on, or change the station's requirement (sslmode).";
        QTest::newRow("no such database") << QByteArrayList{} << "qo_no_such_site" << QString()
                                          << " has no database named qo_no_such_site.\r\nCheck the server's settings "
                                             "of this station (Server.ini), or ask the server's administrator.";
        QTest::newRow("no such login") << QByteArrayList{} << QString() << "qo_no_such_clerk"
                                       << " has no login named qo_no_such_clerk.\r\nCheck the server's settings of "
                                          "this station (Server.ini), or ask the server's administrator.";
    }
    void serverRefusesTheStation()
    {
        QFETCH(QByteArrayList, environment);
        QFETCH(QString, database);
        QFETCH(QString, login);
        QFETCH(QString, told);
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server: the refusal is the server's");
        Fixture f(qotest::Engine::PostgreSQL);
        QVERIFY2(f.db.ok(), qPrintable(f.db.error()));
        const ConnectionParams p = qotest::pgParams(QString());
        if (!database.isEmpty())
            QVERIFY(WriteDataIni(database));
        // The driver, host and port stay those of the test server and only the login name changes,
        // so the server is reached and it is the server that refuses.
        if (!login.isEmpty())
            AppEnv::writeServerSettings({p.driver, p.host, p.port, login, QString()});
        // The main connection is closed so that Load() has to connect anew, under the settings
        // just written and the environment set on the next line.
        CnMain().close();
        const qotest::Environment set(environment);
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Ok);
        // Declines the offline weighbridge, which is why Load() returns false and the program
        // counts as ended.
        ui.answer(Ui::Answer::No);
        QVERIFY(!f.login.Load());
        // The row's text is joined on after host and port are filled in. For host "localhost" and
        // port 5432 the last row gives "The database server (localhost, port 5432) has no login
        // named qo_no_such_clerk." and then the advice.
        const QString expected = QStringLiteral("Server Not Abaliable Please Contact Server Provider...\r\nThe "
                                                "database server (%1, port %2)")
                                     .arg(p.host)
                                     .arg(p.port)
                                 + told;
        QCOMPARE(ui.messages().value(0), expected);
        QCOMPARE(ui.messages().value(1), QStringLiteral("Are You Want to Countinue Offline WeightBridge System ?"));
        QVERIFY(f.login.programEnded());
    }

    // The status bar tells the date, the time and the keyboard's state.
    // Without a display the platform tells nothing of the lock keys: Caps
    // and Num stay empty; the text boxes always insert.
    void statusBarPanels()
    {
        qotest::TestHome home;
        // The date is taken before the window is built, and the check accepts either this date or
        // the current one, so a run across midnight still passes.
        const QDate before = QDate::currentDate();
        frmLogin login(nullptr);
        login.quitOnEnd = false;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        const auto* bar = login.findChild<QStatusBar*>(QStringLiteral("stbMain"));
        QVERIFY(bar && bar->isVisible());
        QStringList shown;
        // Panels are picked by the beginning of their object name, and hidden ones are left out.
        // The five that remain are, in order, the date, the time, Caps, Num and the insert state.
        for (const QLabel* panel : bar->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^stbPanel"))))
            if (panel->isVisible())
                shown << panel->text();
        QCOMPARE(shown.size(), 5);
        QVERIFY(shown[0] == before.toString(QStringLiteral("dd-MM-yyyy"))
                || shown[0] == QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        // Only the form of the time is checked, for example "09:05 AM", since the minute can
        // change while the test runs.
        QVERIFY2(QTime::fromString(shown[1], QStringLiteral("hh:mm AP")).isValid(), qPrintable(shown[1]));
        QCOMPARE(shown.mid(2), (QStringList{QString(), QString(), QStringLiteral("INS")}));
    }

    void noInternetEndsTheProgram()
    {
        qotest::TestHome home;
        // Makes the program believe there is no internet connection, whatever the machine running
        // the test has.
        AppEnv::forceInternet(false);
        frmLogin login(nullptr);
        login.quitOnEnd = false;
        Ui::ScriptedUi ui;
        QVERIFY(!login.Load());
        // This is the whole list of messages: without internet the program ends at once, and the
        // question about going on offline is not asked.
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Your Internet Connection Not Abaliable ...\r\n"
                                                           "Please Check Your Internet Connection..")});
        QVERIFY(login.programEnded());
    }
};

// Supplies main() with a QApplication and runs the slots above. The .moc file has to be included
// after the class because a Q_OBJECT class declared in a .cpp file has no header through which its
// generated code would be built.
QTEST_MAIN(tst_Login)
#include "tst_login.moc"
