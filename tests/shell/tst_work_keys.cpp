// The buttons of a window that works answer their access keys and Escape as
// they answer a click, once. In the main window's area of windows, as the
// program shows them: the backup's "&Email Data" (its buttons drawn by the
// program itself, its boxes in frames), a register's Detail and Bill
// Generation's run (the program's ordinary buttons), each begun by a click
// or by its key, then stopped by a click on Cancel, by Cancel's own key or
// by Escape while its work runs, or left to run to its end; and a window
// closed by its closing button's key when no work runs. The New Year
// Process, its message boxes shown for real: Start by its key makes the
// year once and says so once, as a click does; the year box's own check,
// when it shows a message as the focus leaves the box for Start, keeps the
// key from pressing Start, as it keeps a click.
#include "../billing/BillFixture.h"
#include "../billing/RunDriver.h"
#include "HoldWork.h"
#include "MainWindowShown.h"
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "billing/BillingWindows.h"
#include "platform/grid/GridModel.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportDetail.h"
#include "shell/admin/AdminWindows.h"
#include "shell/admin/frmNewYear.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/BackupWindows.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using qotest::WindowDriver;

namespace {

// How a button is pressed: a mouse click, or its access key (Alt and the
// letter its caption marks) on the control that has the focus.
enum class Press { Click, Key };
// How the running work is stopped: not at all, a click on Cancel, Cancel's
// access key, Escape.
enum class Stop { None, Click, Key, Escape };

// The works stopped: the backup's "&Email Data" (the program's own drawn
// buttons, its boxes in frames), the challan register's Detail and Bill
// Generation's run (the program's ordinary buttons).
enum class Work { Backup, Register, BillRun };

const char* workName(Work w)
{
    switch (w) {
    case Work::Backup: return "the backup";
    case Work::Register: return "a register's Detail";
    case Work::BillRun: return "a bill run";
    }
    return "";
}

const QString kBharatBilled = QStringLiteral("101=AB00001 102=AB00001 103=AB00001 104=- 105=- 106=-");
const QString kNoneBilled = QStringLiteral("101=- 102=- 103=- 104=- 105=- 106=-");

const char* pressName(Press p) { return p == Press::Click ? "a click" : "its key"; }
const char* stopName(Stop s)
{
    switch (s) {
    case Stop::None: return "not stopped";
    case Stop::Click: return "Cancel clicked";
    case Stop::Key: return "Alt+C";
    case Stop::Escape: return "Escape";
    }
    return "";
}

// The main window of a station, shown, with its windows registered.
std::unique_ptr<frmMain> mainWindow()
{
    return qotest::mainWindowShown(
        {registerBillingWindows, registerReportWindows, registerBackupWindows, registerAdminWindows});
}

// The button pressed as `how` says; the click waits for the work it began
// (WindowDriver), the key does not (the program's button presses a moment
// after its key, as it shows itself pressed).
bool pressButton(QWidget* window, const char* name, Press how, Qt::Key key)
{
    if (how == Press::Click)
        return WindowDriver::click(window->findChild<QWidget*>(QLatin1String(name)));
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    return true;
}

// While the work is held: Cancel clicked, its key or Escape pressed where
// the focus is (in the window, as the clerk's keys go).
void stopWork(QWidget* window, Stop how, const char* cancel)
{
    switch (how) {
    case Stop::None: break;
    case Stop::Click: QVERIFY(WindowDriver::click(window->findChild<QWidget*>(QLatin1String(cancel)))); break;
    case Stop::Key: QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier); break;
    case Stop::Escape: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    }
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

int yearCount(Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear")).toInt(); }

// The New Year Process given the company, as the company menu gives it,
// shown and the active window.
bool shownWithTheCompany(frmNewYear& w)
{
    w.take({ls().CompanyName, ls().CompanyCode});
    return qotest::showActive(&w);
}

} // namespace

class tst_WorkKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    void stoppedAsByAClick_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("work");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("stop");
        for (const auto& [engineName, engine] : qotest::engines())
            for (Work work : {Work::Backup, Work::Register, Work::BillRun})
                for (Press press : {Press::Click, Press::Key})
                    for (Stop stop : {Stop::None, Stop::Click, Stop::Key, Stop::Escape})
                        QTest::addRow("%s, %s begun by %s, %s", engineName, workName(work), pressName(press),
                                      stopName(stop))
                            << int(engine) << int(work) << int(press) << int(stop);
    }
    // Each work begun by its button's click or key in a window of the main
    // window's area, and held while it works: the focus stays in the window
    // (on Cancel where the control that had it is disabled, as the backup's
    // folder box inside its frame), so that Cancel's key and Escape stop
    // the work as a click on Cancel does: nothing of it is kept and the
    // window says what a click has it say, once. Not stopped, the work is
    // done and said once. The focus is on the button that began it once the
    // work has ended.
    void stoppedAsByAClick()
    {
        QFETCH(int, engine);
        QFETCH(int, work);
        QFETCH(int, press);
        QFETCH(int, stop);
        BILL_DB(db, engine);
        QTemporaryDir out;
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        QPointer<QWidget> w;
        const char* begin = nullptr;
        Qt::Key key = Qt::Key_unknown;
        QString heldAt;
        const char* cancel = "cmdCancel";
        switch (Work(work)) {
        case Work::Backup: {
            backup::BackupSettings s;
            s.Path = out.path();
            s.BackupType = QStringLiteral("D");
            s.EFTime = QStringLiteral("E");
            s.BackupTime = QStringLiteral("ON");
            s.MobileNo = QStringLiteral("9876543210");
            entry::ErrNumDesc error;
            QVERIFY2(backup::SaveSettings(CnMain(), s, &error), qPrintable(error.desc));
            w = m->OpenWindow(QStringLiteral("frmAutoBackup"), false);
            QVERIFY(w && WindowDriver(w).show());
            // The clerk is in the folder box, inside its frame.
            QVERIFY(WindowDriver::clickInto(w->findChild<QWidget*>(QStringLiteral("txtFileName"))));
            begin = "cmdEmail";
            key = Qt::Key_E;
            heldAt = QStringLiteral("Master.db");
            break;
        }
        case Work::Register: {
            m->findChild<QAction*>(QStringLiteral("mnuChallanReg_1"))->trigger();
            w = m->mdiArea()->subWindowList().value(0)->widget();
            QVERIFY(w);
            WindowDriver d(w);
            QVERIFY(d.set("txtFDate", QStringLiteral("01042024")) && d.set("txtTDate", QStringLiteral("30042024")));
            begin = "cmdDetail";
            key = Qt::Key_D;
            heldAt = reports::detailStep();
            cancel = "cmdExit"; // the report's Exit, reading "&Cancel" while it works
            break;
        }
        case Work::BillRun:
            w = m->OpenWindow(QStringLiteral("frmBillGeneration"), false);
            QVERIFY(w);
            QVERIFY(rundrive::readyToBill(w, {QStringLiteral("BHARAT BUILDERS")}));
            begin = "cmdOk";
            key = Qt::Key_G;
            heldAt = QStringLiteral("Making the bills");
            break;
        }
        ui.clear();

        bool acted = false;
        QString focusInWork, cancelCaption;
        const qotest::HoldWork hold([heldAt](const QString& step, qint64) { return step == heldAt; },
                                    [&] {
                                        acted = true;
                                        focusInWork = qotest::focusName();
                                        cancelCaption = WindowDriver(w).read(cancel);
                                        stopWork(w, Stop(stop), cancel);
                                    });
        QVERIFY(pressButton(w, begin, Press(press), key));
        QTRY_VERIFY_WITH_TIMEOUT(acted, 60000);
        QVERIFY(WindowDriver::worksEnded());
        QVERIFY(w && w->isVisible());
        QCOMPARE(cancelCaption, QStringLiteral("&Cancel"));
        QVERIFY2(focusInWork == QLatin1String(cancel) || focusInWork == QLatin1String(begin), qPrintable(focusInWork));
        const bool stopped = Stop(stop) != Stop::None;
        switch (Work(work)) {
        case Work::Backup:
            QCOMPARE(ui.messages(), stopped ? QStringList{"Backup Cancelled. No copy was kept."}
                                            : QStringList{"Backup Completed Successfully On HardDrive."});
            QCOMPARE(filesIn(out.path()).size(), stopped ? 0 : 2); // the master file and the year's copy
            break;
        case Work::Register: {
            QCOMPARE(ui.messages(), QStringList());
            const Grid* grid = w->findChild<Grid*>(QStringLiteral("grdReport"));
            QString shown;
            for (int r = 0; r < grid->rows(); ++r)
                shown += grid->gridModel()->rowTexts(r).join(QLatin1Char('|'));
            QCOMPARE(shown.contains(QStringLiteral("BHARAT BUILDERS")), !stopped);
            QCOMPARE(WindowDriver(w).read(cancel), QStringLiteral("E&xit"));
            break;
        }
        case Work::BillRun:
            QCOMPARE(ui.messages(), stopped ? QStringList{"Bill Generation Cancelled. No bill was made."}
                                            : QStringList{"Generate Successfully\nBill No : AB00001"});
            QCOMPARE(billfix::marks(db.main()), stopped ? kNoneBilled : kBharatBilled);
            break;
        }
        QCOMPARE(qotest::focusName(), QLatin1String(begin));
    }

    void closedByItsKey_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("key");
        for (Press press : {Press::Click, Press::Key}) {
            QTest::addRow("backup, Close by %s", pressName(press))
                << QStringLiteral("frmAutoBackup") << int(press) << int(Qt::Key_C);
            QTest::addRow("report, Exit by %s", pressName(press))
                << QStringLiteral("rptChlnRegDetail") << int(press) << int(Qt::Key_X);
        }
    }
    // No work running, the closing button's key closes the window as its
    // click does, and nothing is said.
    void closedByItsKey()
    {
        QFETCH(QString, window);
        QFETCH(int, press);
        QFETCH(int, key);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        QPointer<QWidget> w = m->OpenWindow(window, false);
        QVERIFY(w);
        QVERIFY(WindowDriver(w).show());
        const QPointer<QWidget> frame = w->parentWidget();
        QVERIFY(pressButton(w, window == QLatin1String("frmAutoBackup") ? "cmdCancel" : "cmdExit", Press(press),
                            Qt::Key(key)));
        QTRY_VERIFY(!frame || !frame->isVisible());
        QCOMPARE(m->mdiArea()->subWindowList().size(), 0);
        QCOMPARE(ui.messages(), QStringList());
    }

    void newYearOnce_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("press");
        for (const auto& [engineName, engine] : qotest::engines())
            for (Press press : {Press::Click, Press::Key})
                QTest::addRow("%s, Start by %s", engineName, pressName(press)) << int(engine) << int(press);
    }
    // The clerk in the year box, Start pressed: the year is made once and
    // "New year process completed successfully" shown once, the box's own
    // check of the year told before Start acts, as a click tells it (a
    // message box taking the focus from the box is no leaving of it).
    void newYearOnce()
    {
        QO_ENGINE_DB(db);
        QFETCH(int, press);
        Ui::ScriptedUi ui;
        frmNewYear w;
        QVERIFY(shownWithTheCompany(w));
        QVERIFY(qotest::tabTo("cmbYear") || qotest::tabTo("cmbYear", true));
        const int years = yearCount(db.main());
        // The first message box shown for real (taking the focus from the
        // box the clerk was in) and answered with Enter; a second one would
        // be recorded too.
        ui.showRealBox();
        qotest::pressOnNextBox(Qt::Key_Return);
        QVERIFY(pressButton(&w, "cmdStart", Press(press), Qt::Key_S));
        QTRY_VERIFY(!w.isVisible());
        QTest::qWait(300); // a second box would come now
        QCOMPARE(ui.messages(), QStringList{"New year process completed successfully"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(yearCount(db.main()), years + 1);
    }

    // A year typed whose following year is there already: leaving the box
    // for Start by its key tells so, once, and Start is not pressed (the
    // message took the focus from it), as a click's press is lost to the
    // message; nothing is written and the window stays.
    void newYearKeyStoppedByTheBoxsCheck()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmNewYear w;
        QVERIFY(shownWithTheCompany(w));
        auto* year = w.findChild<QComboBox*>(QStringLiteral("cmbYear"));
        QVERIFY(WindowDriver(&w).set("cmbYear", QStringLiteral("2023-2024")));
        QCOMPARE(year->currentText(), QStringLiteral("2023-2024"));
        const int years = yearCount(db.main());
        ui.showRealBox();
        qotest::pressOnNextBox(Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTest::qWait(400); // Start would have been pressed by now
        QCOMPARE(ui.messages(), QStringList{"New Year Alredy Created.."});
        QVERIFY(w.isVisible());
        QCOMPARE(yearCount(db.main()), years);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtFromDate"))->text(), QStringLiteral("01-04-2024"));
    }

    void newYearExit_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Exit clicked") << 0;
        QTest::newRow("Alt+X") << 1;
        QTest::newRow("Escape") << 2;
    }
    // Exit, its key and Escape close the window once, nothing written.
    void newYearExit()
    {
        QFETCH(int, how);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmNewYear w;
        QVERIFY(shownWithTheCompany(w));
        const int years = yearCount(db.main());
        if (how == 0)
            QVERIFY(WindowDriver(&w).press("cmdExit"));
        else
            QTest::keyClick(QApplication::focusWidget(), how == 1 ? Qt::Key_X : Qt::Key_Escape,
                            how == 1 ? Qt::AltModifier : Qt::NoModifier);
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(yearCount(db.main()), years);
    }
};

QTEST_MAIN(tst_WorkKeys)
#include "tst_work_keys.moc"
