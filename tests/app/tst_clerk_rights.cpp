// A clerk's rights on every route, the clerk logged in through the login
// window of a new site's database, on both engines: a sales bill opened from
// a report row or from the bill selection window is taken into edit mode
// only with the Edit right of Sales Bill Entry, and "Update" saves no bill
// without it; every bill generation window makes bills only with its Add
// right; the weighbridge windows open each other with the clerk's own
// rights; a clerk renamed or given a new password at another station while
// logged in keeps his rights, and one removed there has no right at all,
// though the next user made there takes his code or his name.
#include "../billing/BillFixture.h"
#include "../billing/RunDriver.h"
#include "LoginDriver.h"
#include "RightsFixture.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/Registration.h"
#include "billing/windows/frmSales.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/SlipPrintRequest.h"
#include "invoicing/bills/frmBillPrintingSelect.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/admin/UserRules.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using qotest::WindowDriver;
using rightsfix::grant;
using rightsfix::salesModule;
using rightsfix::shown;

const QString kClerk = QStringLiteral("clerk");
const QString kClerkPassword = QStringLiteral("clerk pw");

// The clerk (user 2) with his password, and his rights on Sales Bill Entry
// alone.
bool addClerk(Connection& cn, bool add, bool edit)
{
    return cn.exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (2, ?, ?)"),
                   {kClerk, Secrets::hashPassword(kClerkPassword)})
           && grant(cn, 2, salesModule(cn), add, edit, false);
}

QString billAmount(Connection& cn)
{
    return Decimal::fromVariant(cn.scalar(QStringLiteral("SELECT BillAmt FROM Sale WHERE InvoiceNo = 'AB00001'")))
        .toString(2);
}

} // namespace

class tst_ClerkRights : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAllWindows(); }
    void cleanup() { AppEnv::forceInternet(std::nullopt); }

    void billOpenedByAnotherWindow_data();
    void billOpenedByAnotherWindow();
    void generationNeedsTheAddRight_data();
    void generationNeedsTheAddRight();
    void weighbridgeWindowsOpenEachOther_data() { QO_ENGINE_DATA(); }
    void weighbridgeWindowsOpenEachOther();
    void removedClerkHasNoRights_data();
    void removedClerkHasNoRights();
    void accountChangedElsewhere_data();
    void accountChangedElsewhere();
};

void tst_ClerkRights::billOpenedByAnotherWindow_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("canEdit");
    QList<std::pair<QString, int>> engines{{"sqlite", int(qotest::Engine::SQLite)}};
    if (qotest::pgAvailable())
        engines.append({"postgresql", int(qotest::Engine::PostgreSQL)});
    for (const auto& [name, engine] : engines) {
        QTest::newRow(qPrintable(name + " without the Edit right")) << engine << false;
        QTest::newRow(qPrintable(name + " with the Edit right")) << engine << true;
    }
}

// The bill of 640.00 opened from a row of the GST sales register and from
// the bill selection window: in edit mode with the Edit right; shown in
// browse mode without it, nothing to type into, and "Update" refused.
void tst_ClerkRights::billOpenedByAnotherWindow()
{
    QFETCH(int, engine);
    QFETCH(bool, canEdit);
    BILL_DB(db, engine);
    QVERIFY(sales::GenerateBills(db.main(), billfix::request("AB00001", {11})).ok);
    QCOMPARE(billAmount(db.main()), QStringLiteral("640.00"));
    QVERIFY2(addClerk(db.main(), true, canEdit), qPrintable(db.main().errorText()));
    Ui::ScriptedUi ui;
    qotest::LoginDriver login;
    QVERIFY(login.load());
    QVERIFY2(login.login(QStringLiteral("site1"), kClerk, kClerkPassword), qPrintable(ui.messages().join('|')));
    frmMain& main = login.mainWindow();

    // A report row: Enter on the bill's row of the register.
    QPointer<frmSales> bill = rightsfix::billFromRegister(main);
    QVERIFY(bill);
    QCOMPARE(bill->txtInvno->text(), QStringLiteral("AB00001"));
    QCOMPARE(bill->Mode, int(canEdit ? EntryWindow::Editing : EntryWindow::Browse));
    if (canEdit) {
        QVERIFY(WindowDriver::click(bill->cmdCancel));
    } else {
        QVERIFY(!bill->cmdEdit->isEnabled());
        QVERIFY(bill->cmdSave->isHidden());
        // The rate cell takes no typing; "Update" saves no bill.
        const int line = bill->grdItem->fixedRows();
        const QString rate = bill->grdItem->textMatrix(line, frmSales::ColRate);
        QVERIFY(WindowDriver::typeCell(bill->grdItem, line, frmSales::ColRate, "940"));
        QCOMPARE(bill->grdItem->textMatrix(line, frmSales::ColRate), rate);
        QCOMPARE(bill->Mode, int(EntryWindow::Browse));
        ui.clear();
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(bill->cmdUpdate));
        QCOMPARE(ui.messages(), QStringList{"You have no right to edit sales bills."});
        QVERIFY(WindowDriver::click(bill->cmdExit));
    }
    QTRY_VERIFY(!bill);
    QCOMPARE(billAmount(CnYear()), QStringLiteral("640.00"));

    // The bill selection window: Enter on the bill's row.
    AppEnv::forceInternet(true);
    invoices::frmBillPrintingSelect select(&main);
    SlipPrintRequest rq;
    rq.PrintingName = rq.FileName = rq.xDbc = QStringLiteral("SALE");
    rq.BillType = QStringLiteral("SALES");
    rq.BillDate = billfix::day(1);
    select.setSlipPrint(rq);
    QVERIFY(qotest::showActive(&select));
    int mode = -1;
    bool editEnabled = true;
    ui.onModal([&](QWidget* w) {
        auto* s = qobject_cast<frmSales*>(w);
        if (!s || !qotest::showActive(s))
            return int(QDialog::Rejected);
        mode = s->Mode;
        editEnabled = s->cmdEdit->isEnabled();
        WindowDriver::click(s->Mode == EntryWindow::Browse ? s->cmdExit : s->cmdCancel);
        return 0;
    });
    QVERIFY(WindowDriver::clickCell(select.grdBill, select.grdBill->fixedRows(), 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(mode, int(canEdit ? EntryWindow::Editing : EntryWindow::Browse));
    if (!canEdit)
        QVERIFY(!editEnabled);
    QCOMPARE(billAmount(CnYear()), QStringLiteral("640.00"));
}

void tst_ClerkRights::generationNeedsTheAddRight_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QList<std::pair<QString, int>> engines{{"sqlite", int(qotest::Engine::SQLite)}};
    if (qotest::pgAvailable())
        engines.append({"postgresql", int(qotest::Engine::PostgreSQL)});
    const std::pair<const char*, const char*> windows[] = {
        {"frmBillGeneration", "cmdOk"},     {"frmCashBillGen", "cmdDetail"}, {"frmBillGenerationPlace", "cmdOk"},
        {"frmBillGenerationCASH", "cmdOk"}, {"frmBillGenCarting", "cmdOk"},
    };
    for (const auto& [name, engine] : engines)
        for (const auto& [window, button] : windows)
            QTest::newRow(qPrintable(name + ' ' + window)) << engine << window << button;
}

// A clerk who may edit sales bills but not add them presses the run button
// of each bill generation window: told so before anything else, and no bill
// is made.
void tst_ClerkRights::generationNeedsTheAddRight()
{
    QFETCH(int, engine);
    QFETCH(QString, window);
    QFETCH(QString, button);
    BILL_DB(db, engine);
    QVERIFY2(
        addClerk(db.main(), false, true)
            && db.main().exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype) VALUES (100, 'CASH A/C', 10)")),
        qPrintable(db.main().errorText()));
    Ui::ScriptedUi ui;
    qotest::LoginDriver login;
    QVERIFY(login.load());
    QVERIFY(login.login(QStringLiteral("site1"), kClerk, kClerkPassword));
    std::unique_ptr<QWidget> w(WindowRegistry::create(window, &login.mainWindow()));
    QVERIFY(w);
    WindowDriver d(w.get());
    QVERIFY(d.show());
    if (window == QLatin1String("frmCashBillGen"))
        QVERIFY(d.set("cmbPcode", QStringLiteral("CASH A/C")));
    if (window == QLatin1String("frmBillGeneration")) {
        QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
        QVERIFY(d.press("cmdDetail"));
        rundrive::tickAll(w->findChild<Grid*>());
    }
    ui.clear();
    QVERIFY(d.press(qPrintable(button)));
    QVERIFY2(ui.messages() == QStringList{"You have no right to add sales bills."},
             qPrintable(ui.messages().join('|')));
    QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
    QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt(), 0);
    QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM CSAL")).toInt(), 0);
    QCOMPARE(billfix::marks(CnYear()).count(QStringLiteral("=AB")), 0);
}

// The inward window's "&D.C Pass Entry" opens the challan window with the
// clerk's rights there (none: he may only enter inward passes), and the
// challan window's way back opens the inward window with his rights there.
void tst_ClerkRights::weighbridgeWindowsOpenEachOther()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), billfix::newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    const int inward = db.main()
                           .scalar(QStringLiteral("SELECT ModuleId FROM tbModule WHERE Menu_Name = 'mnuQuarryMenu' "
                                                  "AND %1 = 0")
                                       .arg(db.main().dialect().ident(QStringLiteral("Index"))))
                           .toInt();
    QVERIFY(inward > 0);
    QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (2, ?, ?)"),
                           {kClerk, Secrets::hashPassword(kClerkPassword)})
            && grant(db.main(), 2, inward, true, true, false));
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), db.home().file(QStringLiteral("no-port")));
    Ui::ScriptedUi ui;
    qotest::LoginDriver login;
    QVERIFY(login.load());
    QVERIFY(login.login(QStringLiteral("site1"), kClerk, kClerkPassword));
    frmMain& main = login.mainWindow();

    main.findChild<QAction*>(QStringLiteral("mnuQuarryMenu_0"))->trigger();
    auto* pass = shown<EntryWindow>(main, QStringLiteral("frmNewProduction"));
    QVERIFY(pass);
    QVERIFY(pass->CanAdd && pass->CanEdit && !pass->CanDelete);
    QVERIFY(WindowDriver(pass).press("cmdInward"));
    QPointer<EntryWindow> challan = shown<EntryWindow>(main, QStringLiteral("frmChallanEntryTerminal"));
    QVERIFY(challan);
    QVERIFY(!challan->CanAdd && !challan->CanEdit && !challan->CanDelete);
    QVERIFY(!challan->cmdAdd->isEnabled());
    QVERIFY(WindowDriver(challan).press("cmdInward"));
    pass = shown<EntryWindow>(main, QStringLiteral("frmNewProduction"));
    QVERIFY(pass);
    QVERIFY(pass->CanAdd && pass->CanEdit && !pass->CanDelete);
    QVERIFY(pass->cmdAdd->isEnabled());
    pass->close();
}

void tst_ClerkRights::removedClerkHasNoRights_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("keyWritten"); // the station that makes the new user gives accounts a key
    QList<std::pair<QString, int>> engines{{"sqlite", int(qotest::Engine::SQLite)}};
    if (qotest::pgAvailable())
        engines.append({"postgresql", int(qotest::Engine::PostgreSQL)});
    for (const auto& [name, engine] : engines) {
        QTest::newRow(qPrintable(name + " made again in the user window")) << engine << true;
        QTest::newRow(qPrintable(name + " made again by a station that writes no key")) << engine << false;
    }
}

// The clerk, whose account was made before accounts had keys, may add
// sales bills. At another station the administrator removes him and makes
// a new user, who takes his code and every right on sales bills: in the
// user window, or at a station of an older version that gives accounts no
// key, with the clerk's own name. The clerk's station, still logged in as
// him, gets no right: in Sales Bill Entry from the menu, nor to generate
// bills.
void tst_ClerkRights::removedClerkHasNoRights()
{
    QFETCH(int, engine);
    QFETCH(bool, keyWritten);
    BILL_DB(db, engine);
    QVERIFY2(addClerk(db.main(), true, true), qPrintable(db.main().errorText()));
    std::unique_ptr<Connection> office = db.openSecond();
    QVERIFY(office && office->isOpen());
    Ui::ScriptedUi ui;
    qotest::LoginDriver login;
    QVERIFY(login.load());
    QVERIFY(login.login(QStringLiteral("site1"), kClerk, kClerkPassword));
    frmMain& main = login.mainWindow();
    main.findChild<QAction*>(QStringLiteral("mnuAc_0"))->trigger();
    QPointer<frmSales> bills = shown<frmSales>(main, QStringLiteral("frmSales"));
    QVERIFY(bills);
    QVERIFY(bills->cmdAdd->isEnabled());
    QVERIFY(WindowDriver::click(bills->cmdExit));
    QTRY_VERIFY(!bills);

    entry::ErrNumDesc error;
    QVERIFY(useradmin::deleteUser(*office, 2, &error));
    if (keyWritten) {
        useradmin::UserSave manager;
        manager.adding = true;
        manager.userName = QStringLiteral("manager");
        manager.passwordHash = Secrets::hashPassword(QStringLiteral("manager pw"));
        const useradmin::SaveOutcome made = useradmin::saveUser(*office, manager);
        QVERIFY(made.ok);
        QCOMPARE(made.userId, 2); // the removed clerk's code
    } else {
        QVERIFY(office->exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (2, ?, ?)"),
                             {kClerk, Secrets::hashPassword(QStringLiteral("new clerk pw"))}));
    }
    QVERIFY(grant(*office, 2, salesModule(*office), true, true, true));

    main.findChild<QAction*>(QStringLiteral("mnuAc_0"))->trigger();
    bills = shown<frmSales>(main, QStringLiteral("frmSales"));
    QVERIFY(bills);
    QVERIFY(!bills->CanAdd && !bills->CanEdit && !bills->CanDelete);
    QVERIFY(!bills->cmdAdd->isEnabled());
    QVERIFY(WindowDriver::click(bills->cmdExit));

    std::unique_ptr<QWidget> g(WindowRegistry::create(QStringLiteral("frmBillGeneration"), &main));
    QVERIFY(WindowDriver(g.get()).show());
    ui.clear();
    QVERIFY(WindowDriver(g.get()).press("cmdOk"));
    QCOMPARE(ui.messages(), QStringList{"You have no right to add sales bills."});
}

void tst_ClerkRights::accountChangedElsewhere_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QList<std::pair<QString, int>> engines{{"sqlite", int(qotest::Engine::SQLite)}};
    if (qotest::pgAvailable())
        engines.append({"postgresql", int(qotest::Engine::PostgreSQL)});
    for (const auto& [name, engine] : engines) {
        QTest::newRow(qPrintable(name + " renamed")) << engine << "renamed" << true;
        QTest::newRow(qPrintable(name + " new password")) << engine << "new password" << true;
        QTest::newRow(qPrintable(name + " removed, made again")) << engine << "made again" << false;
    }
}

// RAMESH, made in the user window with the rights to add and edit sales
// bills, is logged in at his station. At the office's station the
// administrator renames him "RAMESH P", or gives him a new password, or
// removes him and makes a new RAMESH, who takes his code and every right on
// sales bills. Renamed or with a new password, RAMESH keeps his rights at
// his station: in Sales Bill Entry from the menu and in the bill a register
// row opens; the station of the removed RAMESH gets none.
void tst_ClerkRights::accountChangedElsewhere()
{
    QFETCH(int, engine);
    QFETCH(QString, change);
    QFETCH(bool, kept);
    BILL_DB(db, engine);
    QVERIFY(sales::GenerateBills(db.main(), billfix::request("AB00001", {11})).ok);
    std::unique_ptr<Connection> office = db.openSecond();
    QVERIFY(office && office->isOpen());
    useradmin::UserSave ramesh;
    ramesh.adding = true;
    ramesh.userName = QStringLiteral("RAMESH");
    ramesh.passwordHash = Secrets::hashPassword(kClerkPassword);
    const useradmin::SaveOutcome made = useradmin::saveUser(*office, ramesh);
    QVERIFY(made.ok);
    QCOMPARE(made.userId, 2);
    QVERIFY(grant(*office, 2, salesModule(*office), true, true, false));

    Ui::ScriptedUi ui;
    qotest::LoginDriver login;
    QVERIFY(login.load());
    QVERIFY2(login.login(QStringLiteral("site1"), QStringLiteral("RAMESH"), kClerkPassword),
             qPrintable(ui.messages().join('|')));
    frmMain& main = login.mainWindow();
    ui.clear();

    useradmin::UserSave edit = ramesh;
    edit.adding = false;
    edit.userId = 2;
    edit.passwordHash.clear();
    if (change == QLatin1String("renamed")) {
        edit.userName = QStringLiteral("RAMESH P");
        QVERIFY(useradmin::saveUser(*office, edit).ok);
    } else if (change == QLatin1String("new password")) {
        edit.passwordHash = Secrets::hashPassword(QStringLiteral("another pw"));
        QVERIFY(useradmin::saveUser(*office, edit).ok);
    } else {
        entry::ErrNumDesc error;
        QVERIFY(useradmin::deleteUser(*office, 2, &error));
        const useradmin::SaveOutcome again = useradmin::saveUser(*office, ramesh);
        QVERIFY(again.ok);
        QCOMPARE(again.userId, 2);
        QVERIFY(grant(*office, 2, salesModule(*office), true, true, true));
    }

    main.findChild<QAction*>(QStringLiteral("mnuAc_0"))->trigger();
    QPointer<frmSales> bills = shown<frmSales>(main, QStringLiteral("frmSales"));
    QVERIFY(bills);
    QCOMPARE(bills->CanAdd, kept);
    QCOMPARE(bills->CanEdit, kept);
    QVERIFY(!bills->CanDelete);
    QCOMPARE(bills->cmdAdd->isEnabled(), kept);
    QVERIFY(WindowDriver::click(bills->cmdExit));
    QTRY_VERIFY(!bills);

    QPointer<frmSales> bill = rightsfix::billFromRegister(main);
    QVERIFY(bill);
    QCOMPARE(bill->txtInvno->text(), QStringLiteral("AB00001"));
    QCOMPARE(bill->Mode, int(kept ? EntryWindow::Editing : EntryWindow::Browse));
    QCOMPARE(bill->cmdEdit->isEnabled() || bill->Mode == EntryWindow::Editing, kept);
    QVERIFY(!bill->cmdDelete->isEnabled());
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    delete bill.data();
}

QTEST_MAIN(tst_ClerkRights)
#include "tst_clerk_rights.moc"
