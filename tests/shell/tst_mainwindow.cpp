// The main window: the menu tree, the rights openings, the window registry's
// answer for windows not built yet, the utilities and the exit question.
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {
// An entry window of the tests' own: it only carries the rights members.
class FakeEntry : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool CanAdd MEMBER CanAdd)
    Q_PROPERTY(bool CanEdit MEMBER CanEdit)
    Q_PROPERTY(bool CanDelete MEMBER CanDelete)
    Q_PROPERTY(int Module_Id MEMBER Module_Id)
public:
    using QWidget::QWidget;
    // The flags start false, so a true seen later can only have been set from outside. They are
    // properties as well as members, which lets a caller that knows just a QWidget set them by
    // name.
    bool CanAdd = false, CanEdit = false, CanDelete = false;
    // No test expects -1: rights() demands a module above 0, so a leftover -1 shows that the id
    // was never handed over.
    int Module_Id = -1;
};

// Turns a menu into plain text so that one comparison covers order, captions and check marks. A
// separator becomes "-" and a checked action gets " [x]" behind its caption. It doesn't go down
// into submenus; those are looked up and compared on their own.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral(" [x]") : QString()));
    return out;
}
} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own home or database and its own main window, so the window
// registry is the state they share.
class tst_MainWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and every data row. The registry is static: a factory left in it would
    // answer in the next test, and the one in modelessOpensOnceAndComesToFront() holds a reference
    // to a local counter that is gone by then.
    void cleanup() { WindowRegistry::clear(); }

    void menuTree()
    {
        // Declared before the window, so it is destroyed after it and the window has its home for
        // its whole life.
        qotest::TestHome home;
        frmMain m;
        const QStringList tops = captions(m.menuBar()->actions());
        // The captions are compared exactly, so the accelerator signs and the blank at the end of
        // "&2-Royalty-Mines " count too.
        QCOMPARE(tops, (QStringList{"&0Company", "&1-Master", "&2-Royalty-Mines ", "&3-Royalty-DC", "&4-Sales-Invoice",
                                    "&5-Utility", "&6-Support", "Start Connection"}));
        // Menus and actions are found by object name, not by caption, so a renamed object fails
        // here even if the menu looks the same.
        auto* master = m.findChild<QMenu*>(QStringLiteral("frmMainMenu_1"));
        QVERIFY(master);
        QCOMPARE(captions(master->actions()),
                 (QStringList{"Party Master [x]", "Item Master [x]", "Tax Master", "-", "State Master [x]",
                              "Vehicle  Master (Challan Entry) [x]", "Vehicle  Master (Inward Entry) [x]",
                              "Place Master [x]", "Mines Master [x]", "-", "District Master", "Taluka Master",
                              "SSP Range (D.C.)", "SSP Range (Mines)", "-", "Plant Opening Stock [x]"}));
        auto* tax = m.findChild<QMenu*>(QStringLiteral("mnuTax"));
        QVERIFY(tax);
        QCOMPARE(captions(tax->actions()),
                 (QStringList{"Type of Taxes (Material) [x]", "Type of Taxes (Carting) [x]", "Define GST"}));
        auto* dc = m.findChild<QMenu*>(QStringLiteral("frmMainMenu_3"));
        QCOMPARE(captions(dc->actions()),
                 (QStringList{"Challan Entry (D.C) [x]", "-", "Challan Register", "Sales Statment", "Sales Summary", "-",
                              "Bill Generation From D.C Challan", "Cash Bill Generation", "-", "J-Forn  Javak Register",
                              "Plant Wise Stock Statement"}));
        auto* calc = m.findChild<QAction*>(QStringLiteral("mnuUtilityMenu_3"));
        QVERIFY(calc);
        QCOMPARE(calc->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        // the status bar has seven panels, the toolbar eight buttons
        QVERIFY(m.panel(7) && !m.panel(8));
        // The buttons are numbered from 1, like the panels, so the loop runs from Toolbar1_1 to
        // Toolbar1_8.
        for (int i = 1; i <= 8; ++i)
            QVERIFY(m.findChild<QWidget*>(QStringLiteral("Toolbar1_%1").arg(i)));
    }

    void lockPanelsWithoutADisplay()
    {
        // Without a display the platform tells nothing of the lock keys: the
        // Caps and Num panels stay empty; the text boxes always insert.
        qotest::TestHome home;
        frmMain m;
        QCOMPARE(m.panel(5)->text(), QString());
        QCOMPARE(m.panel(6)->text(), QString());
        QCOMPARE(m.panel(7)->text(), QStringLiteral("INS"));
        QVERIFY(m.panel(7)->isEnabled());
    }

    void rights_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("del");
        // This row adds no rights row for user 1, so the full rights have to come from the user
        // id.
        QTest::newRow("user 1 has every right") << 1 << false << true << true << true;
        QTest::newRow("no rights row: none") << 2 << false << false << false << false;
        // Edit differs from both its neighbours: if it were mixed up with Add or Delete, this row
        // would fail. The values repeat the 1, 0, 1 written in the INSERT of rights() and have to
        // change together with it.
        QTest::newRow("rights row") << 2 << true << true << false << true;
    }
    void rights()
    {
        QFETCH(int, user);
        QFETCH(bool, withRow);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, del);
        qotest::TestDb db;
        QVERIFY(db.ok());
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (2, 'clerk', 'x')")));
        // The module is found by menu name and index, the same two parts that make up the action
        // name mnuMasterMenu_0 triggered below. Index is an SQL keyword, so the column name goes
        // through ident().
        const int module = c.scalar(QStringLiteral("SELECT ModuleId FROM tbModule WHERE Menu_Name = 'mnuMasterMenu' AND %1 = 0")
                                        .arg(c.dialect().ident(QStringLiteral("Index"))))
                               .toInt();
        // toInt() turns a missing row into 0, so this stops the test before it compares against a
        // module that doesn't exist.
        QVERIFY(module > 0);
        if (withRow)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, %1, %2, %3) VALUES (2, ?, 1, 0, 1)")
                               .arg(c.dialect().ident(QStringLiteral("Add")), c.dialect().ident(QStringLiteral("Edit")),
                                    c.dialect().ident(QStringLiteral("Delete"))),
                           {module}));
        // The user has to be set before the menu entry is triggered, because the rights handed to
        // the window are those of the acting user.
        QVERIFY(qotest::actAsUser(user));
        // Has to be registered before the trigger. With no factory the entry answers with the
        // message seen in windowNotBuiltYet() and opened stays false.
        WindowRegistry::registerWindow(QStringLiteral("frmPMast"), [](QWidget* p) { return new FakeEntry(p); });
        frmMain m;
        m.quitOnExit = false;
        Ui::ScriptedUi ui;
        bool opened = false;
        // The values are copied into this object because the modal window need not outlive the
        // trigger.
        FakeEntry got;
        // Called with the window in place of a real modal loop, so the test doesn't wait for a
        // user. The 0 it returns serves as the modal result.
        ui.onModal([&](QWidget* w) {
            auto* e = qobject_cast<FakeEntry*>(w);
            // The cast gives null for any other kind of window, so opened also proves that the
            // registered factory was used.
            opened = e != nullptr;
            if (e) {
                got.CanAdd = e->CanAdd;
                got.CanEdit = e->CanEdit;
                got.CanDelete = e->CanDelete;
                got.Module_Id = e->Module_Id;
            }
            return 0;
        });
        // trigger() calls its slots directly, so opened and got are filled once it returns.
        m.findChild<QAction*>(QStringLiteral("mnuMasterMenu_0"))->trigger();
        QVERIFY(opened);
        QCOMPARE(got.CanAdd, add);
        QCOMPARE(got.CanEdit, edit);
        QCOMPARE(got.CanDelete, del);
        QCOMPARE(got.Module_Id, module);
        // the window's module is recorded under its name
        QCOMPARE(c.scalar(QStringLiteral("SELECT ModuleId FROM tbModuleFormId WHERE UPPER(FormName) = 'FRMPMAST'")).toInt(),
                 module);
    }

    void modelessOpensOnceAndComesToFront()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        // Counts the factory calls, which tells a window found again from one built anew.
        int made = 0;
        WindowRegistry::registerWindow(QStringLiteral("frmChallanEntryTerminal"), [&](QWidget* p) {
            ++made;
            return new FakeEntry(p);
        });
        frmMain m;
        m.quitOnExit = false;
        QWidget* first = m.OpenWindow(QStringLiteral("frmChallanEntryTerminal"), false, QStringLiteral("mnuDCMenu"), 0);
        // Menu name and index differ from the first call, yet the same window has to come back: an
        // open window is found by its own name, not by the entry that asked for it.
        QWidget* second = m.OpenWindow(QStringLiteral("frmChallanEntryTerminal"), false, QStringLiteral("mnuQuarryMenu"), 1,
                                       QStringLiteral("frmChallanEntryTerminal"));
        QCOMPARE(made, 1);
        QCOMPARE(first, second);
        QCOMPARE(m.mdiArea()->subWindowList().size(), 1);
        // FakeEntry starts with false, so true proves that the rights reach modeless windows too.
        QCOMPARE(first->property("CanAdd").toBool(), true);
        // the window's own Exit leaves no empty frame behind
        first->close();
        // The frame may go only once the event loop runs, so the count is polled instead of read
        // once.
        QTRY_COMPARE(m.mdiArea()->subWindowList().size(), 0);
        // and the frame's close box takes the window with it
        QVERIFY(m.OpenWindow(QStringLiteral("frmChallanEntryTerminal"), false));
        // A second factory call shows that the closed window was forgotten and not brought back.
        QCOMPARE(made, 2);
        m.mdiArea()->subWindowList().first()->close();
        QTRY_COMPARE(m.mdiArea()->subWindowList().size(), 0);
        QCoreApplication::processEvents();
    }

    void windowNotBuiltYet()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        frmMain m;
        Ui::ScriptedUi ui;
        // This test registers no factory, so the entry has nothing to build. The scripted
        // interface is already in place and records the message.
        m.findChild<QAction*>(QStringLiteral("mnuMasterMenu_10"))->trigger(); // District Master
        QCOMPARE(ui.messages(), QStringList{WindowRegistry::notAvailableText()});
        // Never named by the window's class name.
        QCOMPARE(ui.messages().last(), QStringLiteral("This window is not available yet."));
    }

    void deleteReportDesignFails()
    {
        // A delete that fails is told as it is, never as "Deleted".
        qotest::TestDb db;
        QVERIFY(db.ok());
        frmMain m;
        m.quitOnExit = false;
        Ui::ScriptedUi ui;
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tbReportDesign (Report) VALUES ('rptX')")));
        // Takes the table away from under its name, so the delete statement fails while the row
        // lives on under the new name and can be counted at the end.
        QVERIFY(db.main().exec(QStringLiteral("ALTER TABLE tbReportDesign RENAME TO tbReportDesignKept")));
        m.findChild<QAction*>(QStringLiteral("mnuUtilityMenu_12"))->trigger();
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().last() != QStringLiteral("Deleted"));
        QCOMPARE(ui.last()->title, QStringLiteral("Error"));
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesignKept")).toInt(), 1);
    }

    void utilities()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        frmMain m;
        m.quitOnExit = false;
        Ui::ScriptedUi ui;
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tbReportDesign (Report) VALUES ('rptX')")));
        // The same entry as in deleteReportDesignFails(), now with its table in place.
        m.findChild<QAction*>(QStringLiteral("mnuUtilityMenu_12"))->trigger();
        QCOMPARE(ui.messages().last(), QStringLiteral("Deleted"));
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign")).toInt(), 0);

        // no calculator configured: nothing happens
        m.findChild<QAction*>(QStringLiteral("mnuUtilityMenu_3"))->trigger();
        // The one message is still the "Deleted" from above, so the calculator entry added none.
        QCOMPARE(ui.messages().size(), 1);

        // Start Connection without internet: the message, the year database
        // opened again, no "Server Contact"
        AppEnv::forceInternet(false);
        // The forced answer replaces the real check, so the result doesn't depend on the network
        // of the machine.
        m.StartConnection();
        QVERIFY(ui.messages().last().startsWith(QStringLiteral("Your Internet Connection Not Abaliable ...")));
        QVERIFY(ls().IsOnline);
        QVERIFY(CnYear().isOpen());
        AppEnv::forceInternet(true);
        m.StartConnection();
        QCOMPARE(ui.messages().last(), QStringLiteral("Server Contact"));

        // the exit question: No keeps everything, Yes ends
        ui.answer(Ui::Answer::No);
        // AskExit() is called directly and its result read, so both answers can be tried on one
        // window.
        QVERIFY(!m.AskExit());
        QCOMPARE(ui.last()->title, QStringLiteral("Exit From Quarry Office"));
        QCOMPARE(ui.last()->text, QStringLiteral("Are You Sure You Want to Exit ?"));
        ui.answer(Ui::Answer::Yes);
        QVERIFY(m.AskExit());
    }
};

// Makes the main() that sets up the application and runs the slots. The class is declared in a
// source file, so its moc output has to be included below.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
