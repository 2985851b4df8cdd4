// Enter as desktop users expect it, across the program: on a focused button
// (the program's own button control and the ordinary buttons) it presses
// that button, even when the window's default button is another; in a
// control that does not use Enter itself it presses the window's default
// button; in the entry boxes it still moves on.
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "masters/MasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/state/frmStateMast.h"
#include "masters/tax/frmVatTax.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/admin/frmChangeYear.h"
#include "shell/admin/frmRemoveYear.h"
#include "shell/login/frmLogin.h"
#include "shell/mainwindow/frmMain.h"
#include "weighbridge/settings/frmMsCommPW.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A window opened and filled in as a person would, and whatever it needs
// kept alive.
struct Opened {
    // Owns whatever the window needs, with the type erased. Releasing the last copy destroys it,
    // so the bare pointer beside it must not be used after that.
    std::shared_ptr<void> keep;
    QWidget* window = nullptr;
};

// One row of the test: open builds the window, Tab then moves to target, Enter is pressed, and
// afterEnter checks the result.
struct Case {
    const char* name;
    std::function<Opened()> open;
    const char* target; // the control Tab goes to before Enter
    std::function<void(Ui::ScriptedUi&, QWidget*)> afterEnter;
};

// A query that finds nothing gives 0, because toInt on an invalid QVariant is 0.
int scalar(const char* sql) { return CnYear().scalar(QLatin1String(sql)).toInt(); }

template <class W> Opened keepOnly(W* w)
{
    // The QPointer turns null if the window is deleted earlier, for instance on close, and
    // deleting null does nothing. The shared_ptr runs its deleter even though it holds nullptr; a
    // unique_ptr would skip it.
    QPointer<W> guard(w);
    return {std::shared_ptr<void>(nullptr, [guard](void*) { delete guard.data(); }), w};
}

// Building the list opens nothing: each lambda runs only when called, so the data function can use
// it before any database exists.
std::vector<Case> cases()
{
    return {
        {"login: Login",
         [] {
             // Member order matters: the login window takes the address of main, so main is built
             // first and destroyed last.
             struct Held {
                 frmMain main;
                 frmLogin login{&main};
             };
             resetLoginState();
             auto held = std::make_shared<Held>();
             held->main.quitOnExit = false;
             held->login.quitOnEnd = false;
             qotest::showActive(&held->login);
             held->login.Load();
             qotest::WindowDriver::clickInto(held->login.findChild<QWidget*>(QStringLiteral("txtSoftPw")));
             qotest::WindowDriver::type(QStringLiteral("site1"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             qotest::WindowDriver::type(QStringLiteral("admin"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             qotest::WindowDriver::type(QStringLiteral("secret"));
             // The shared_ptr to Held converts to shared_ptr<void> and still runs Held's
             // destructor.
             return Opened{held, &held->login};
         },
         "cmdLogin",
         [](Ui::ScriptedUi& ui, QWidget* w) {
             QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
             QVERIFY(static_cast<frmLogin*>(w)->loginCompleted());
         }},
        {"serial settings access code: Ok",
         [] {
             auto* w = new frmMsCommPW(nullptr);
             qotest::showActive(w);
             qotest::WindowDriver::clickInto(w->findChild<QWidget*>(QStringLiteral("txtPassWord")));
             // A wrong code on purpose: the refusal message shows that Enter pressed Ok, and no
             // serial settings are needed.
             qotest::WindowDriver::type(QStringLiteral("nope"));
             return keepOnly(w);
         },
         "cmdOk", [](Ui::ScriptedUi& ui, QWidget*) { QCOMPARE(ui.messages(), QStringList{"Invalid Password"}); }},
        {"GST master: Save",
         [] {
             CnYear().exec(QStringLiteral("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES "
                                          "(1, 'B.GST 5.00%', 2.5, 2.5, 5)"));
             auto* w = new frmVatTax;
             qotest::showActive(w);
             return keepOnly(w);
         },
         "cmdSave",
         [](Ui::ScriptedUi& ui, QWidget*) { QCOMPARE(ui.messages(), QStringList{"Tax saved successfully"}); }},
        {"state master: Save after Enter moved through the boxes",
         [] {
             auto* w = new frmStateMast;
             // The window is created directly here, so the case sets the rights itself, before Add
             // is clicked.
             w->CanAdd = w->CanEdit = w->CanDelete = true;
             qotest::showActive(w);
             // The typing below goes to whatever has the focus, so this case relies on Add putting
             // it in the name box.
             QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
             qotest::WindowDriver::type(QStringLiteral("KERALA"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // moves on, saves nothing
             qotest::WindowDriver::type(QStringLiteral("32"));
             return keepOnly(w);
         },
         "cmdSave",
         [](Ui::ScriptedUi&, QWidget*) {
             QCOMPARE(scalar("SELECT COUNT(*) FROM StateMast WHERE Name = 'KERALA' AND StateNo = '32'"), 1);
         }},
        {"change year: Enter in the year list presses Ok, the default",
         [] {
             auto* w = new frmChangeYear;
             qotest::showActive(w);
             return keepOnly(w);
         },
         "lstYear",
         [](Ui::ScriptedUi&, QWidget* w) {
             // The case selects no row, so it needs the newer year to be the list's current row
             // once Tab arrives. The year in use was 2024-2025.
             QCOMPARE(ls().CurrentFinYear, QStringLiteral("2025-2026"));
             QVERIFY(!w->isVisible());
         }},
        {"change year: Cancel focused, Ok the default",
         [] {
             auto* w = new frmChangeYear;
             qotest::showActive(w);
             return keepOnly(w);
         },
         "cmdCancel",
         [](Ui::ScriptedUi&, QWidget* w) {
             // Had Enter pressed the default Ok instead, the year could have moved on to
             // 2025-2026, as in the case above.
             QCOMPARE(ls().CurrentFinYear, QStringLiteral("2024-2025"));
             QVERIFY(!w->isVisible());
         }},
        {"remove year: Cancel focused, Delete the default",
         [] {
             auto* w = new frmRemoveYear;
             qotest::showActive(w);
             return keepOnly(w);
         },
         "cmdCancel",
         [](Ui::ScriptedUi& ui, QWidget* w) {
             QVERIFY(ui.shown().empty());
             // The year in use and the one the test added are both still there: 1 + 1 = 2.
             QCOMPARE(CnMain().scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear")).toInt(), 2);
             QVERIFY(!w->isVisible());
         }},
    };
}

} // namespace

class tst_ButtonKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerListWindows();
        registerMasterWindows();
    }

    // Each row carries only an index, since a std::function is not a ready-made QTest column type;
    // the test looks its case up again by that index.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<Case> all = cases();
        for (int i = 0; i < int(all.size()); ++i)
            QTest::newRow(all[size_t(i)].name) << i;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, index);
        // A copy, not a reference: the vector returned by cases() is gone at the end of this
        // statement.
        const Case k = cases()[size_t(index)];
        // Declared before the window's owner, so the database outlives the window when the locals
        // are destroyed in reverse order.
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // A second year of the company, newer than the one in use.
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tbYear (YearId, CoCode, FromDate, ToDate, FinYear, "
                                              "DataBaseName, EndYrP, CloseYrP, EndYrC, CloseYrC) "
                                              "SELECT 2, CoCode, '2025-04-01', '2026-03-31', '2025-2026', "
                                              "DataBaseName, 0, 0, 0, 0 FROM tbYear WHERE YearId = 1")));
        Ui::ScriptedUi ui;
        const Opened o = k.open();
        // A failed check inside a helper returns only from that helper, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        // Without an active window, QApplication::focusWidget() may be null and the keys below
        // would have nowhere to go.
        QVERIFY(o.window->isActiveWindow());
        // Drops what opening the window reported, so that afterEnter judges only what came later.
        ui.clear();
        QVERIFY2(qotest::tabTo(k.target), qPrintable(qotest::focusName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        k.afterEnter(ui, o.window);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(tst_ButtonKeys)
#include "tst_button_keys.moc"
