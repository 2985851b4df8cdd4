// Cancel, closing the window and Exit reach every server connection a long
// work uses, whoever opened or took it, whatever its server process does
// (stopped here, as a network drop leaves a half-open socket): the session
// a report's Detail takes, kept from the Detail before; the backup's dump
// of the database, a connection the work opens itself; the column design a
// report of the station's own file reads from the year's database, on a
// connection of its own too. Each work ends while that process is still
// stopped (Cancel and a close past the station's server wait, Exit at
// once), nothing of it shown or kept, and its session does not outlive it.
// The program's end that asks no question (the change of password after
// too many attempts) ends every window's work before its event loop
// returns.
#include "HoldWork.h"
#include "MainWindowShown.h"
#include "ServerWaitWatch.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/ReportBook.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "reports/ReportWindows.h"
#include "shell/admin/AdminWindows.h"
#include "shell/admin/PasswordRules.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/BackupWindows.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <optional>

using qotest::WindowDriver;

namespace {

constexpr int kWaitSeconds = 2; // the station's server wait in these tests
const QString kQuestion = QStringLiteral("Are You Sure You Want to Exit ?");

// The work whose server process stops, and how it is stopped.
enum class Work { KeptSession, BackupDump, DesignRead };
enum class How { Cancel, Close, Exit };

// The main window of a station, shown, with its windows registered.
std::unique_ptr<frmMain> mainWindow()
{
    return qotest::mainWindowShown({registerReportWindows, registerBackupWindows, registerAdminWindows});
}

// Exit on the toolbar, answered Yes.
void exitTheProgram(frmMain& m, Ui::ScriptedUi& ui)
{
    ui.answer(Ui::Answer::Yes);
    for (auto* b : m.findChildren<QToolButton*>())
        if (b->text() == QLatin1String("Exit"))
            WindowDriver::mouseClick(b);
}

// The window's work, as its window holds it.
work::LongWork* workOf(QWidget* window) { return window ? window->findChild<work::LongWork*>() : nullptr; }

bool typeMay(QWidget* report)
{
    WindowDriver d(report);
    return d.set("txtFDate", QStringLiteral("01052024")) && d.set("txtTDate", QStringLiteral("31052024"));
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_WorkStops : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        work::LongWork::setConnectionObserver({});
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    void stopReachesEveryConnectionOfTheWork_data()
    {
        QTest::addColumn<int>("work");
        QTest::addColumn<int>("how");
        const std::pair<const char*, Work> works[] = {{"a kept session taken", Work::KeptSession},
                                                      {"the backup's dump", Work::BackupDump},
                                                      {"a report's design read", Work::DesignRead}};
        const std::pair<const char*, How> hows[] = {
            {"Cancel", How::Cancel}, {"window closed", How::Close}, {"Exit", How::Exit}};
        for (const auto& [workName, work] : works)
            for (const auto& [howName, how] : hows)
                QTest::addRow("%s, %s", workName, howName) << int(work) << int(how);
    }
    void stopReachesEveryConnectionOfTheWork()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        QFETCH(int, work);
        QFETCH(int, how);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), kWaitSeconds);
        QVERIFY(CnMain().reopen());
        const QVariant station = CnMain().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        std::unique_ptr<Connection> direct = db.openSecond();
        QTemporaryDir out;
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();

        std::optional<qotest::StoppedServerProcess> silent;
        // What holds the backup's work: it lives as long as the work, whose
        // thread asks it at each step.
        std::optional<qotest::HoldWork> hold;
        qint64 pid = 0;
        QPointer<QWidget> window;
        const char* cancel = "cmdExit";
        // Told on the design read's thread: its connection to the year's
        // database, held until its process has stopped.
        std::atomic<qint64> designPid{0};
        QSemaphore designStopped;
        const auto designLetGo = qScopeGuard([&designStopped] {
            work::LongWork::setConnectionObserver({});
            designStopped.release();
        });
        switch (Work(work)) {
        case Work::KeptSession: {
            m->findChild<QAction*>(QStringLiteral("mnuChallanReg_1"))->trigger();
            window = m->mdiArea()->subWindowList().value(0)->widget();
            QVERIFY(WindowDriver::worksEnded()); // the opening's reads, as the clerk waits for them
            QVERIFY(typeMay(window));
            QVERIFY(WindowDriver(window).press("cmdDetail"));
            QVERIFY(WindowDriver::worksEnded()); // the Detail, kept period and all
            const QStringList kept = qotest::worksSessions(*direct, station);
            QCOMPARE(kept.size(), 1);
            pid = kept.front().toLongLong();
            silent.emplace(pid);
            QVERIFY(WindowDriver(window).begin("cmdDetail"));
            QTest::qWait(300); // into its wait for the session (a stop before it ends the work as well)
            break;
        }
        case Work::BackupDump: {
            backup::BackupSettings s;
            s.Path = out.path();
            s.BackupType = QStringLiteral("D");
            s.EFTime = QStringLiteral("E");
            s.BackupTime = QStringLiteral("ON");
            s.EmailId = QStringLiteral("office@example.com");
            s.EmailPassword = QStringLiteral("mail-secret");
            s.MobileNo = QStringLiteral("9876543210");
            s.AutoEmail = true;
            entry::ErrNumDesc error;
            QVERIFY2(backup::SaveSettings(CnMain(), s, &error), qPrintable(error.desc));
            window = m->OpenWindow(QStringLiteral("frmAutoBackup"), false);
            QVERIFY(window);
            cancel = "cmdCancel";
            // Held once the dump has written a part of the database: its
            // session (the only one besides the station's) stops there.
            hold.emplace([](const QString& step, qint64 done) { return step.endsWith(".zip") && done > 0; },
                         [&] {
                             pid = qotest::worksSessions(*direct, station).value(0).toLongLong();
                             silent.emplace(pid);
                         });
            QVERIFY(WindowDriver(window).begin("cmdEmail"));
            QTRY_VERIFY_WITH_TIMEOUT(hold->acted(), 60000);
            QVERIFY(pid > 0);
            break;
        }
        case Work::DesignRead: {
            work::LongWork::setConnectionObserver([&](Connection& c) {
                if (!c.dialect().isPg())
                    return;
                designPid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                designStopped.acquire();
            });
            window =
                contracts::openReportForBook(QStringLiteral("rptWeightBridgeStatementLocal"), QStringLiteral("RCHL"));
            QVERIFY(window);
            QVERIFY(typeMay(window));
            QVERIFY(WindowDriver(window).begin("cmdDetail"));
            QTRY_VERIFY_WITH_TIMEOUT(designPid.load() > 0, 60000);
            pid = designPid.load();
            silent.emplace(pid);
            designStopped.release();
            break;
        }
        }
        if (QTest::currentTestFailed())
            return;
        const QPointer<work::LongWork> longWork = workOf(window);
        QVERIFY(longWork && longWork->running());
        const QPointer<QWidget> frame = window->parentWidget();
        ui.clear();

        switch (How(how)) {
        case How::Cancel: QVERIFY(WindowDriver::click(window->findChild<QWidget*>(QLatin1String(cancel)))); break;
        case How::Close: QVERIFY(!frame->close()); break; // put off until the work has ended
        case How::Exit: exitTheProgram(*m, ui); break;
        }
        // Ended, the process still stopped.
        QTRY_VERIFY_WITH_TIMEOUT(!longWork || !longWork->running(), 60000);
        QVERIFY(silent.has_value());
        QStringList told;
        if (How(how) == How::Exit)
            told << kQuestion;
        else if (Work(work) == Work::BackupDump)
            told << QStringLiteral("Backup Cancelled. No copy was kept.");
        QTRY_COMPARE(ui.messages(), told);
        if (How(how) == How::Close)
            QTRY_VERIFY(!frame || !frame->isVisible());
        if (How(how) == How::Cancel)
            QVERIFY(window && window->isVisible());
        QCOMPARE(filesIn(out.path()), QStringList());

        silent.reset();
        QVERIFY(qotest::serverProcessEnds(*direct, pid));
    }

    // The change of password refused once too often ends the program
    // without the exit question: a window's work still running then is
    // ended before the program's event loop returns.
    void quitWithoutTheQuestionEndsTheWorksFirst()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        changepw::resetAttempts();
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        auto* window = new QWidget(m.get(), Qt::Window);
        window->setWindowTitle(QStringLiteral("Renumbering"));
        window->show();
        auto* longWork = new work::LongWork(window);
        std::atomic_bool working{false};
        QVERIFY(longWork->startWithoutDatabase([&working](work::Progress& p) {
            working = true;
            while (!p.cancelled())
                QThread::msleep(5);
        }));
        QTRY_VERIFY(working.load());

        ui.onModal([](QWidget* w) {
            WindowDriver d(w);
            for (int i = 0; i <= changepw::kAllowedAttempts; ++i)
                if (!d.set("txtPassword", QStringLiteral("wrong")) || !d.press("cmdOk"))
                    break;
            return qobject_cast<QDialog*>(w)->result();
        });
        bool runningAtTheEnd = true;
        connect(qApp, &QCoreApplication::aboutToQuit, window, [&] { runningAtTheEnd = longWork->running(); });
        // The program's own loop, as it runs once the login is done.
        QTimer::singleShot(0, m.get(), [&] { m->findChild<QAction*>(QStringLiteral("mnuUtilityMenu_4"))->trigger(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!runningAtTheEnd);
        QVERIFY2(ui.messages().value(ui.messages().size() - 1).startsWith(QStringLiteral("You have Attempted 3 times")),
                 qPrintable(ui.messages().join('|')));
    }
};

QTEST_MAIN(tst_WorkStops)
#include "tst_work_stops.moc"
