// The change of one's own password: the old one checked against the stored
// hash, the new one stored as a hash, and the failed attempts counted over
// the whole run of the program.
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "shell/admin/PasswordRules.h"
#include "shell/admin/frmChangePassWord.h"
#include "shell/admin/frmUserMasterAllCmp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Asks the database again at every call, so a test compares what is really stored and not a text
// the dialog holds.
QString stored(int user)
{
    return CnMain().scalar(QStringLiteral("SELECT Password FROM tbUserAccount WHERE UserId = ?"), {user}).toString();
}

struct Dlg {
    frmChangePassWord w;
    // The fourth failed attempt ends the program. With quitOnEnd off the test process goes on, and
    // the end is read from programEnded() instead.
    Dlg() { w.quitOnEnd = false; }
    // The name must be the object name of a line edit in the dialog. findChild gives a null
    // pointer for any other name, and the callers use the result at once.
    QLineEdit* box(const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name)); }
    void fill(const QString& old, const QString& nw, const QString& confirm)
    {
        box("txtPassword")->setText(old);
        box("txtNewPassword")->setText(nw);
        box("txtConfirmPassword")->setText(confirm);
    }
    // click() runs the button's handler before it returns, so messages, result and stored hash can
    // be read on the next line.
    void ok(const QString& old, const QString& nw, const QString& confirm)
    {
        fill(old, nw, confirm);
        w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    }
};
} // namespace

// The database is declared ahead of the dialog in these tests, so it is still there when the
// dialog is destroyed at the end of the function.
class tst_ChangePassword : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row. The count lives outside
    // the dialog, so a new Dlg does not clear it: without this, the one failure of the first
    // refusals row would still stand in the second, which expects 0.
    void init() { changepw::resetAttempts(); }

    void changesToHash_data() { QO_ENGINE_DATA(); }
    void changesToHash()
    {
        QO_ENGINE_DB(db);
        Dlg d;
        Ui::ScriptedUi ui;
        QCOMPARE(d.w.windowTitle(), QStringLiteral("Change Password"));
        QCOMPARE(d.box("txtUserName")->text(), QStringLiteral("admin"));
        QCOMPARE(d.box("txtPassword")->echoMode(), QLineEdit::Password);
        d.box("txtUserName")->setText(QStringLiteral("somebody")); // the box is not used
        d.ok(QStringLiteral("secret"), QStringLiteral("n3w"), QStringLiteral("n3w"));
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(d.w.result(), int(QDialog::Accepted));
        // The text must be a hash, prove the new password and no longer prove the old one. The
        // last check would catch a dialog that reports success without writing.
        QVERIFY(Secrets::looksHashed(stored(1)));
        QVERIFY(Secrets::verifyPassword(stored(1), QStringLiteral("n3w")));
        QVERIFY(!Secrets::verifyPassword(stored(1), QStringLiteral("secret")));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("focus");
        // "Secret" differs from the stored "secret" in case only, so the row proves that case
        // counts. The confirmation equals the new password "n", which leaves the old password as
        // the one thing wrong.
        QTest::newRow("wrong old password") << "Secret" << "n" << "Invalid User Old Password" << 1 << "txtUserName";
        // The old password is right here and "m" stands against "n". A mismatch is refused but is
        // no failed attempt, so the count stays at 0.
        QTest::newRow("mismatch") << "secret" << "m"
                                  << "Password and ConfirmPassword Doesn't Match. Enter Valid Password" << 0
                                  << "txtConfirmPassword";
    }
    void refusals()
    {
        QFETCH(QString, old);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(int, attempts);
        QFETCH(QString, focus);
        qotest::TestDb db;
        QVERIFY(db.ok());
        const QString before = stored(1);
        Dlg d;
        Ui::ScriptedUi ui;
        d.ok(old, QStringLiteral("n"), confirm);
        QCOMPARE(ui.messages(), QStringList{message});
        QCOMPARE(ui.last()->title, QStringLiteral("Error"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        QCOMPARE(changepw::failedAttempts(), attempts);
        // The dialog is never shown, so it has no real keyboard focus. QWidget::focusWidget()
        // still tells which child last asked for it.
        QCOMPARE(d.w.focusWidget()->objectName(), focus);
        QCOMPARE(stored(1), before);
        QVERIFY(!d.w.programEnded());
    }

    // An empty new password with an empty confirmation is a password too.
    void emptyNewPassword()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        Dlg d;
        Ui::ScriptedUi ui;
        d.ok(QStringLiteral("secret"), QString(), QString());
        QCOMPARE(ui.messages(), QStringList());
        QVERIFY(Secrets::verifyPassword(stored(1), QString()));
    }

    // Three failures, then the right password, succeed; a fourth failure ends
    // the program, also when the failures were spread over several openings.
    void attemptsLastTheWholeRun()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        // One ScriptedUi serves all the openings, so its list of messages runs on until clear() is
        // called.
        Ui::ScriptedUi ui;
        {
            // This dialog takes two failures with it when the block ends. The third comes in the
            // next one, which shows that the count belongs to the run and not to the window.
            Dlg d;
            d.ok(QStringLiteral("x"), QString(), QString());
            d.ok(QStringLiteral("y"), QString(), QString());
        }
        {
            Dlg d;
            d.ok(QStringLiteral("z"), QString(), QString());
            QVERIFY(!d.w.programEnded());
            // The count stands at 3 and the right password is still taken. "secret" is still the
            // old one, as the failures wrote nothing.
            d.ok(QStringLiteral("secret"), QStringLiteral("a"), QStringLiteral("a"));
            QVERIFY(!d.w.programEnded());
            QCOMPARE(d.w.result(), int(QDialog::Accepted));
        }
        const QString after = stored(1);
        QVERIFY(Secrets::verifyPassword(after, QStringLiteral("a")));
        ui.clear();
        Dlg d;
        // Success did not reset the count: this is the first failure since the change, but the
        // fourth of the run, and so the one that ends it.
        d.ok(QStringLiteral("wrong"), QStringLiteral("b"), QStringLiteral("b"));
        // The last failure gives its usual message first and then the one that ends the program.
        // The outer parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(ui.messages(), (QStringList{"Invalid User Old Password",
                                             "You have Attempted 3 times, now you can't go further"}));
        QVERIFY(d.w.programEnded());
        QCOMPARE(stored(1), after);
    }

    // The logged-in user's row is gone: "Invalid User Name", and after the
    // fourth failure the other wording.
    void noUserRow()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        // No account has this name, so the right password text does not help, and the failures
        // count as wrong passwords do.
        ls().LoginUserName = QStringLiteral("ghost");
        Ui::ScriptedUi ui;
        Dlg d;
        for (int i = 0; i < 3; ++i)
            d.ok(QStringLiteral("secret"), QString(), QString());
        QCOMPARE(ui.messages(), (QStringList{"Invalid User Name", "Invalid User Name", "Invalid User Name"}));
        QVERIFY(!d.w.programEnded());
        d.ok(QStringLiteral("secret"), QString(), QString());
        // This text has "not" where the one after a wrong password has "now". The comparison is
        // exact, so the two cannot share one constant.
        QCOMPARE(ui.messages().last(), QStringLiteral("You have Attempted 3 times, not you can't go further"));
        QVERIFY(d.w.programEnded());
    }

    // Cancel and Esc close without writing.
    void cancelWritesNothing()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        const QString before = stored(1);
        Dlg d;
        d.fill(QStringLiteral("secret"), QStringLiteral("q"), QStringLiteral("q"));
        // The window has to be shown first, or the check that it is no longer visible would hold
        // without Esc having done anything.
        d.w.show();
        QTest::keyClick(&d.w, Qt::Key_Escape);
        QCOMPARE(d.w.result(), int(QDialog::Rejected));
        QVERIFY(!d.w.isVisible());
        // Shown again for the same reason, now for the Cancel button. The boxes were filled with a
        // valid change, so only the way of closing keeps it from being stored.
        d.w.show();
        d.w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QVERIFY(!d.w.isVisible());
        QCOMPARE(stored(1), before);
    }

    // A password given in the user window is proved here by the same text.
    void passwordFromUserWindow()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        Ui::ScriptedUi ui;
        {
            frmUserMasterAllCmp u;
            // The right to add is given by hand before load(), as no menu opens this window here.
            // The boxes are filled after cmdAdd_Click() and before the save.
            u.CanAdd = true;
            u.load();
            u.cmdAdd_Click();
            u.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("clerk"));
            u.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Typed Text"));
            u.findChild<QLineEdit*>(QStringLiteral("txtConfirmPassword"))->setText(QStringLiteral("Typed Text"));
            u.cmdSave_Click();
        }
        QCOMPARE(ui.messages(), QStringList());
        ls().LoginUserId = 2;
        // The name was typed as "clerk". The dialog finds the account all the same, so the case of
        // the login name does not matter, while that of the password does.
        ls().LoginUserName = QStringLiteral("CLERK");
        Dlg d;
        d.ok(QStringLiteral("Typed Text"), QStringLiteral("other"), QStringLiteral("other"));
        QCOMPARE(ui.messages(), QStringList());
        QVERIFY(Secrets::verifyPassword(stored(2), QStringLiteral("other")));
    }
};

QTEST_MAIN(tst_ChangePassword)
#include "tst_changepassword.moc"
