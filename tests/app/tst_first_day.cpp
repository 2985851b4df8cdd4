// A new site's first day, as a person goes through it: the program starts on
// an empty data folder, the first-run setup is typed in, the user logs in,
// edits the company, adds a material and a party, and saves the first
// challan, on that database alone. Every key goes to the widget that has the
// focus; windows open from the menus.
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
#include "shell/setup/Setup.h"
#include "shell/startup/StartUp.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using qotest::WindowDriver;

// Reads one value from the year's database. The connection is asked for at each call, so a check
// reads the database the program has open at that moment, and nothing may call this before the
// start-up below.
QVariant value(const QString& sql) { return CnYear().scalar(sql); }

} // namespace

// One long test rather than several, because each step stands on the rows of the one before: the
// challan needs the material and the party entered earlier.
class tst_FirstDay : public QObject {
    Q_OBJECT

private slots:
    void fromSetupToTheFirstChallan()
    {
        // Declared first so that it is destroyed last, after the start-up object and the windows
        // that work on its folder.
        qotest::TestHome home;
        QTemporaryDir noPort;
        // Nothing is created under this name, so the challan window finds no indicator on its port
        // and the weights can come from the keyboard.
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), noPort.filePath(QStringLiteral("none")));
        Ui::ScriptedUi ui;

        // Each modal window is worked by the part of the test that opened it.
        std::function<int(QWidget*)> work;
        // The handlers are all alike and hold work by reference, so whichever answers a window
        // runs the function set just before that window was opened.
        for (int i = 0; i < 20; ++i)
            ui.onModal([&](QWidget* w) {
                // A modal window that no step prepared for is rejected at once, so the test fails
                // at a later check instead of waiting in it.
                if (!work)
                    return int(QDialog::Rejected);
                // Emptied before the run, so one function serves one window. A second modal window
                // opened meanwhile, say by Save, is rejected rather than worked by the same
                // function again.
                auto run = std::exchange(work, nullptr);
                return run(w);
            });

        // The first-run setup.
        work = [&](QWidget* w) {
            // QVERIFY and QCOMPARE leave by a plain return, which only a void function allows,
            // while the handler must return an int. A failed check therefore ends the inner lambda
            // alone.
            [&] {
                QCOMPARE(w->objectName(), QStringLiteral("frmSetup"));
                QVERIFY(qotest::showActive(w));
                // The financial year proposed is the current one.
                QCOMPARE(WindowDriver(w).read("txtFinYear"), CurrentFinancialYear(QDate::currentDate()));
                // The last three texts are typed again at the login and must match it. The company
                // name also gives the prefix SGS and the plant picked in the challan.
                QVERIFY(qotest::typeSetup(w, QStringLiteral("Shree Ganesh Stone Crusher"), QString(),
                                          QStringLiteral("ganesh"), QStringLiteral("admin"), QStringLiteral("first day")));
            }();
            return qobject_cast<QDialog*>(w)->result();
        };
        StartUp start(RegisterAllWindows);
        start.quitOnEnd = false;
        // The setup window is worked inside this call, so its function has to be set beforehand.
        QCOMPARE(start.begin(), std::nullopt);
        // Scripted messages are recorded and stop nothing, so they are checked after each step,
        // where they still point to the step that raised them.
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));

        // The login.
        frmLogin* login = start.loginWindow();
        QVERIFY(qotest::showActive(login));
        QVERIFY(qotest::typeLogin(login, QStringLiteral("ganesh"), QStringLiteral("admin"), QStringLiteral("first day")));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(login->loginCompleted());
        frmMain* main = start.mainWindow();
        QVERIFY(qotest::showActive(main));

        // Opens the n-th entry of a top menu from the keyboard.
        auto menu = [&](Qt::Key accessKey, int downs) {
            QVERIFY(qotest::showActive(main));
            QTest::keyClick(main, accessKey, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QWidget* popup = QApplication::activePopupWidget();
            // A menu opened by its access key has its first entry selected, so downs counts from
            // zero: Alt+1 with 0 opens the Party Master, with 1 the Item Master.
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(popup, Qt::Key_Down);
            // For a modal window this key click returns only once the window has closed. Hence
            // work is set before menu() is called, and the database can be checked right after it.
            QTest::keyClick(popup, Qt::Key_Return);
        };

        // Company Master: Edit, the address, GST number and state, Save.
        work = [&](QWidget* w) {
            [&] {
                QCOMPARE(w->objectName(), QStringLiteral("frmCMast"));
                QVERIFY(qotest::showActive(w));
                QVERIFY(WindowDriver(w).press("cmdEdit"));
                // The setup's invoice prefix, the company's initials; the
                // clerk types another.
                QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtPrefix"))->text(), QStringLiteral("SGS"));
                QVERIFY(WindowDriver(w).set("txtPrefix", QStringLiteral("gsc")));
                QVERIFY(WindowDriver(w).set("txtAdd1", QStringLiteral("Survey No. 12, Near Highway")));
                // The number begins with 24, the GST code of Gujarat, and so agrees with the state
                // chosen next.
                QVERIFY(WindowDriver(w).set("txtGSTNo", QStringLiteral("24ABCDE1234F1Z5")));
                QVERIFY(WindowDriver(w).set("cmbState", QStringLiteral("Guj")));
                QVERIFY(WindowDriver(w).press("cmdSave"));
                // Without Exit the modal window would stay open and menu() would not return.
                QVERIFY(WindowDriver(w).press("cmdExit"));
            }();
            return 0;
        };
        menu(Qt::Key_0, 0);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(value(QStringLiteral("SELECT Add1 FROM CompanyMast")).toString(),
                 QStringLiteral("Survey No. 12, Near Highway"));
        // Three letters were typed; the full name from the list is what is stored.
        QCOMPARE(value(QStringLiteral("SELECT State FROM CompanyMast")).toString(), QStringLiteral("Gujarat"));
        QCOMPARE(value(QStringLiteral("SELECT Prefix FROM CompanyMast")).toString(), QStringLiteral("GSC"));

        // Item Master: a material at 5 % GST.
        work = [&](QWidget* w) {
            [&] {
                QCOMPARE(w->objectName(), QStringLiteral("frmIMast"));
                QVERIFY(qotest::showActive(w));
                QVERIFY(WindowDriver(w).press("cmdAdd"));
                QVERIFY(WindowDriver(w).set("txtName", QStringLiteral("20 mm")));
                QVERIFY(WindowDriver(w).set("cmbGST_P", QStringLiteral("5")));
                // Tab takes the focus out of the rate box, so its leaving is handled before Save.
                WindowDriver::key(Qt::Key_Tab);
                QVERIFY(WindowDriver(w).press("cmdSave"));
                QVERIFY(WindowDriver(w).press("cmdExit"));
            }();
            return 0;
        };
        menu(Qt::Key_1, 1);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(value(QStringLiteral("SELECT Name FROM ItemMaster")).toString(), QStringLiteral("20 MM"));
        QCOMPARE(value(QStringLiteral("SELECT GST_P FROM ItemMaster")).toDouble(), 5.0);
        // Only the 5 was typed; the state's half, 5 / 2 = 2.5, is filled in by the program.
        QCOMPARE(value(QStringLiteral("SELECT SGST_P FROM ItemMaster")).toDouble(), 2.5);

        // Party Master: a customer in Gujarat.
        work = [&](QWidget* w) {
            [&] {
                QCOMPARE(w->objectName(), QStringLiteral("frmPMast"));
                QVERIFY(qotest::showActive(w));
                QVERIFY(WindowDriver(w).press("cmdAdd"));
                QVERIFY(WindowDriver(w).set("txtName", QStringLiteral("Ram Traders")));
                QVERIFY(WindowDriver(w).set("cmbState", QStringLiteral("guj")));
                QVERIFY(WindowDriver(w).press("cmdSave"));
                QVERIFY(WindowDriver(w).press("cmdExit"));
            }();
            return 0;
        };
        menu(Qt::Key_1, 0);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(value(QStringLiteral("SELECT StateName FROM PartyMaster WHERE Name = 'RAM TRADERS'")).toString(),
                 QStringLiteral("GUJARAT"));
        // The state's number was not typed either: it follows from the state picked.
        QCOMPARE(value(QStringLiteral("SELECT StateNo FROM PartyMaster WHERE Name = 'RAM TRADERS'")).toString(),
                 QStringLiteral("24"));

        // The first challan: truck, party, material, weights typed in.
        menu(Qt::Key_3, 0);
        // This window is not modal, so menu() returns while it is open, no work is set for it, and
        // the test drives it directly.
        QWidget* challan = main->findChild<QWidget*>(QStringLiteral("frmChallanEntryTerminal"));
        QVERIFY(challan);
        QTRY_VERIFY(challan->isVisible());
        QVERIFY(WindowDriver(challan).press("cmdAdd"));
        // The window opens with the focus in its empty date box, which Add
        // leaves without checking it.
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        ui.clear();
        QVERIFY(WindowDriver(challan).set("cmbTruckNo", QStringLiteral("GJ01AB1234")));
        // No step entered this plant as a party; its record comes from the company name given in
        // the setup. The beginning of a name is enough to pick it, as for the party and material
        // below.
        QVERIFY(WindowDriver(challan).set("cmbPlant", QStringLiteral("SHREE")));
        QVERIFY(WindowDriver(challan).set("cmbPcode", QStringLiteral("RAM")));
        QVERIFY(WindowDriver(challan).set("cmbIcode", QStringLiteral("20")));
        QVERIFY(WindowDriver(challan).set("txtTWT", QStringLiteral("8520")));
        QVERIFY(WindowDriver(challan).set("txtGWT", QStringLiteral("28540")));
        WindowDriver::key(Qt::Key_Tab);
        QVERIFY(WindowDriver(challan).press("cmdSave"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        // The joins are inner ones, so a challan saved with a party, plant or material that is in
        // no master gives no row and fails the next check. PartyMaster is joined twice, for the
        // customer and for the plant.
        QSqlQuery q = CnYear().query(QStringLiteral(
            "SELECT srno, VehicalNo, p.Name, i.Name, k.Name, NetWeight, InvoiceNo FROM RoyaltyPass r "
            "JOIN PartyMaster p ON p.Id = r.PartyMid JOIN PartyMaster k ON k.Id = r.PlantMid "
            "JOIN ItemMaster i ON i.Id = r.Imid"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("000001"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("GJ01AB1234"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("RAM TRADERS"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("20 MM"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("SHREE GANESH STONE CRUSHER"));
        // Gross less tare: 28540 - 8520 = 20020.
        QCOMPARE(q.value(5).toInt(), 20020);
        QCOMPARE(q.value(6).toString(), QStringLiteral("-"));
        // One press of Save has stored exactly one challan.
        QVERIFY(!q.next());
    }
};

// Makes the QApplication the widgets need. The include after it brings in the meta-object code,
// required here because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_FirstDay)
#include "tst_first_day.moc"
