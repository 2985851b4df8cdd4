// The program ends while a window's long work runs, on a new site's
// database on both engines, the main window driven as the clerk drives it:
// Exit on the toolbar, or the main window closed, answered Yes. Every work
// stops as its Cancel stops it (a bill run stopped halfway keeps no bill),
// nothing follows the question but the wait window, and the windows go
// without waiting behind the program's own work: a report's period is kept
// as the main window goes. A work whose commit is out is waited for, the
// wait window naming its window and what it waits for; on PostgreSQL its
// Stop ends a commit the server does not answer, and a work whose server
// process is stopped ends at once, the process of a kept session it takes
// among them.
#include "BillFixture.h"
#include "HoldWork.h"
#include "Keys.h"
#include "RunDriver.h"
#include "ServerWaitWatch.h"
#include "WindowDriver.h"
#include "billing/BillingWindows.h"
#include "billing/windows/frmBillGeneration.h"
#include "core/WindowRegistry.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/FileBusy.h"
#include "platform/SettingWrites.h"
#include "platform/Ui.h"
#include "platform/WorkStop.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridSort.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <optional>

using qotest::WindowDriver;

namespace {

// How long a test waits for a work's thread to reach the point it waits for:
// a loaded machine (the suite runs its tests side by side) can take seconds
// to open a connection, which the work's steps wait on; never a measure of
// speed.
constexpr int kReached = 60000;

const QString kQuestion = QStringLiteral("Are You Sure You Want to Exit ?");
const QStringList kBothParties{QStringLiteral("BHARAT BUILDERS"), QStringLiteral("ANAND INFRA")};

// The main window of a station, shown, with its windows registered; a
// confirmed exit ends no test run.
std::unique_ptr<frmMain> mainWindow()
{
    WindowRegistry::clear();
    registerReportWindows();
    registerBillingWindows();
    AppEnv::forceInternet(true);
    auto m = std::make_unique<frmMain>();
    m->quitOnExit = false;
    m->showMaximized();
    return m;
}

QToolButton* exitButton(frmMain& m)
{
    for (auto* b : m.findChildren<QToolButton*>())
        if (b->text() == QLatin1String("Exit"))
            return b;
    return nullptr;
}

// Exit on the toolbar, or the main window closed; the question answered Yes.
void exitTheProgram(frmMain& m, Ui::ScriptedUi& ui, bool closeMain)
{
    ui.answer(Ui::Answer::Yes);
    if (closeMain)
        m.close();
    else
        WindowDriver::mouseClick(exitButton(m));
}

// Bharat's April: 300 challans more, so that the run writes a slice of its
// bills before it plans the next party's.
bool manyChallans(Connection& cn)
{
    for (int i = 0; i < 300; ++i)
        if (!billfix::addChallan(cn, {1000 + i, 11, 21, billfix::day(1 + i % 28), "1", "1.000", "1.000", "100"}))
            return false;
    return true;
}

// The period the challan register keeps.
QString keptPeriod(Connection& cn)
{
    return billfix::pairs(cn,
                          QStringLiteral("SELECT FromDate, ToDate FROM tbReportDate WHERE Report = 'rptChlnRegDetail'"),
                          QLatin1Char('~'));
}

// The run's transaction is open: on SQLite it holds the data file, on
// PostgreSQL its session is inside a transaction.
bool runWriting(qotest::TestDb& db)
{
    if (!CnYear().dialect().isPg())
        return platform::heldByThisProgram(QFileInfo(CnYear().params().database).absoluteFilePath());
    std::unique_ptr<Connection> other = db.openSecond();
    return other
               ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND state LIKE 'idle in transaction%'"))
               .toInt()
           > 0;
}

// A window of the main window's with a long work of its own.
struct WorkWindow {
    explicit WorkWindow(frmMain& m, const QString& caption) : window(new QWidget(&m, Qt::Window))
    {
        window->setWindowTitle(caption);
        window->show();
        work = new work::LongWork(window);
    }
    QWidget* window;
    work::LongWork* work;
};

} // namespace

class TestExitWhileWorking : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    // A bill run of two parties held after it has written the first
    // party's bill inside its transaction; the challan register open with
    // a period typed. Exit answered Yes: the run stops there and nothing of
    // it stays, the question is all the clerk is told (no "Cancelled" nor
    // "Done"), and as the main window goes the register keeps its period at
    // once.
    void exitWhileABillRunWorks_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("closeMain");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, Exit on the toolbar", name) << int(engine) << false;
            QTest::addRow("%s, the main window closed", name) << int(engine) << true;
        }
    }
    void exitWhileABillRunWorks()
    {
        QFETCH(int, engine);
        QFETCH(bool, closeMain);
        BILL_DB(db, engine);
        QVERIFY(manyChallans(db.main()));
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        m->findChild<QAction*>(QStringLiteral("mnuChallanReg_1"))->trigger();
        const QList<QMdiSubWindow*> open = m->mdiArea()->subWindowList();
        QCOMPARE(open.size(), 1);
        WindowDriver report(open.front()->widget());
        QVERIFY(report.set("txtFDate", QStringLiteral("01052024"))
                && report.set("txtTDate", QStringLiteral("31052024")));
        auto* bills = qobject_cast<frmBillGeneration*>(m->OpenWindow(QStringLiteral("frmBillGeneration"), false));
        QVERIFY(bills);
        QVERIFY(rundrive::readyToBill(bills, kBothParties));
        ui.clear();

        bool writing = false, stopped = false;
        qotest::HoldWork hold([](const QString& step, qint64 done) { return step == "Making the bills" && done == 1; },
                              [&] {
                                  writing = runWriting(db);
                                  exitTheProgram(*m, ui, closeMain);
                                  stopped = !bills->findChild<work::LongWork*>()->running();
                              },
                              true);
        QVERIFY(WindowDriver(bills).press("cmdOk"));
        QVERIFY(hold.acted());
        QVERIFY2(writing, "the run was not inside its transaction when Exit was pressed");
        QVERIFY2(stopped, "the run still worked after Exit's Yes");
        QCOMPARE(ui.messages(), QStringList{kQuestion});
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt(), 0);
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo <> '-'")).toInt(),
                 0);

        m.reset(); // the program's end takes its windows
        QCOMPARE(ui.messages(), QStringList{kQuestion});
        QCOMPARE(keptPeriod(db.main()).left(10), QStringLiteral("2024-05-01"));
    }

    // SQLite: the challan register closed while this program's own bill run
    // holds the data file (inside its transaction). The window closes at
    // once, without the wait window; its period is kept once the run has
    // let go of the file.
    void closingAReportWhileTheProgramsRunHoldsTheFile()
    {
        BILL_DB(db, qotest::Engine::SQLite);
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        m->findChild<QAction*>(QStringLiteral("mnuChallanReg_1"))->trigger();
        QPointer<QMdiSubWindow> frame = m->mdiArea()->subWindowList().value(0);
        QVERIFY(frame);
        WindowDriver report(frame->widget());
        QVERIFY(report.set("txtFDate", QStringLiteral("01052024"))
                && report.set("txtTDate", QStringLiteral("31052024")));
        const QString before = keptPeriod(db.main());
        auto* bills = qobject_cast<frmBillGeneration*>(m->OpenWindow(QStringLiteral("frmBillGeneration"), false));
        QVERIFY(bills);
        QVERIFY(rundrive::readyToBill(bills, kBothParties));
        ui.clear();

        bool writing = false, closed = false;
        int putOff = -1, waitLooks = -1;
        QString keptMeanwhile;
        qotest::HoldWork hold([](const QString& step, qint64 done) { return step == "Making the bills" && done == 1; },
                              [&] {
                                  writing = runWriting(db);
                                  qotest::ServerWaitWatch watch(
                                      [](QWidget* wait) { return qotest::pressServerWaitStop(wait); });
                                  frame->close();
                                  closed = !frame || !frame->isVisible();
                                  putOff = platform::settingWritesPutOff();
                                  keptMeanwhile = keptPeriod(db.main());
                                  waitLooks = watch.looksWithWindow();
                              });
        QVERIFY(WindowDriver(bills).press("cmdOk"));
        QVERIFY(hold.acted());
        QVERIFY(writing);
        QVERIFY(closed);
        QCOMPARE(waitLooks, 0);
        QCOMPARE(putOff, 1);
        QCOMPARE(keptMeanwhile, before);
        QTRY_COMPARE_WITH_TIMEOUT(keptPeriod(db.main()).left(10), QStringLiteral("2024-05-01"), kReached);
        QCOMPARE(platform::settingWritesPutOff(), 0);
        QVERIFY2(ui.messages().last().startsWith(QStringLiteral("Generate Successfully")),
                 qPrintable(ui.messages().join(QLatin1Char('|'))));
    }

    // A work still running when Exit is answered: the program waits for it,
    // past the station's wait with the wait window naming its window and
    // telling what it waits for: a commit out (nothing can stop it halfway;
    // on SQLite the window has no Stop: a write to the file is not stopped
    // halfway), or a work whose connections are shut but that is finishing
    // a step of its own (no Stop: there is nothing more to shut). It ends,
    // and nothing else is told.
    void exitWaitsForWhatHoldsAWork_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("commit");
        for (const auto& [name, engine] : qotest::engines()) {
            QTest::addRow("%s, a commit out", name) << int(engine) << true;
            QTest::addRow("%s, a step of its own", name) << int(engine) << false;
        }
    }
    void exitWaitsForWhatHoldsAWork()
    {
        QO_ENGINE_DB(db);
        QFETCH(bool, commit);
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 1);
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        WorkWindow w(*m, QStringLiteral("Renumbering"));
        std::atomic<const WorkStop*> stop{nullptr};
        std::atomic_bool letGo{false};
        bool thenRan = false;
        QVERIFY(w.work->start(
            [&, commit](work::Progress& p) {
                if (commit)
                    p.stop().commitStarts(); // as a connection's commit tells it
                stop = &p.stop();
                while (!letGo)
                    QThread::msleep(5);
                if (commit)
                    p.stop().commitEnded();
            },
            [&](work::LongWork::Outcome) { thenRan = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(stop.load() != nullptr, kReached);

        QString shown, title;
        bool stopOffered = false;
        qotest::ServerWaitWatch watch([&](QWidget* wait) {
            shown = qotest::serverWaitText(wait);
            title = wait->windowTitle();
            stopOffered = wait->findChild<QPushButton*>(QStringLiteral("cmdStop"))->isVisible();
            letGo = true;
            return true;
        });
        exitTheProgram(*m, ui, false);
        QVERIFY(watch.looksWithWindow() > 0);
        const bool pg = CnYear().dialect().isPg();
        if (commit) {
            QVERIFY2(shown.startsWith(QStringLiteral("Renumbering: finishing its save before Quarry Office ends.\n")),
                     qPrintable(shown));
            QVERIFY2(shown.contains(pg ? QStringLiteral("The server has not answered for ")
                                       : QStringLiteral("the window \"Renumbering\" of this program is writing to it")),
                     qPrintable(shown));
            QCOMPARE(title,
                     pg ? QStringLiteral("Waiting for the server") : QStringLiteral("Waiting for the data file"));
            QCOMPARE(stopOffered, pg);
        } else {
            QVERIFY2(shown.startsWith(QStringLiteral("Renumbering: stopping its work before Quarry Office ends.\n")),
                     qPrintable(shown));
            QVERIFY2(shown.contains(pg ? QStringLiteral("Its connections to the server have been closed; it has not "
                                                        "ended for ")
                                       : QStringLiteral("Its statement on the data file has been stopped; it has not "
                                                        "ended for ")),
                     qPrintable(shown));
            QVERIFY2(!shown.contains(QStringLiteral("finishing its save")), qPrintable(shown));
            QCOMPARE(title, QStringLiteral("Waiting for the work to stop"));
            QVERIFY(!stopOffered);
        }
        QVERIFY(!w.work->running());
        QVERIFY(!thenRan);
        QCOMPARE(ui.messages(), QStringList{kQuestion});
        m.reset();
        QCOMPARE(ui.messages(), QStringList{kQuestion});
    }

    // PostgreSQL: the server session a work takes, kept from its window's
    // work before, has a server process that has stopped; the work waits on
    // it as it takes the session. Exit answered Yes ends the work at once
    // (the session is shut; no wait window, nothing told but the question),
    // the process still stopped, and the work wrote nothing.
    void exitWhileAKeptSessionsProcessIsStopped()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server");
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(billfix::addMasters(db.main()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 1);
        QVERIFY(CnMain().reopen());
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        WorkWindow w(*m, QStringLiteral("Renumbering"));
        auto pid = std::make_shared<std::atomic<qint64>>(0);
        std::optional<work::LongWork::Outcome> outcome;
        QVERIFY(w.work->start(
            [pid](work::Progress&) { *pid = CnYear().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); },
            [&](work::LongWork::Outcome o) { outcome = o; }));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kReached);
        QCOMPARE(int(*outcome), int(work::LongWork::Outcome::Done));

        std::optional<qotest::StoppedServerProcess> silent(pid->load());
        QVERIFY(w.work->start([](work::Progress&) {
            Connection& year = CnYear();
            TransactionGuard tr(year);
            if (tr.ok() && year.exec(QStringLiteral("UPDATE PartyMaster SET MobileNo = '9800000099' WHERE Id = 11")))
                tr.commit();
        }));
        QTest::qWait(300); // into its wait for the session (Exit before it ends the work as well)
        QString shown;
        qotest::ServerWaitWatch watch([&](QWidget* wait) {
            shown = qotest::serverWaitText(wait);
            silent.reset(); // the process let go, so that a wait that would not end ends
            return true;
        });
        exitTheProgram(*m, ui, false);
        QVERIFY(!w.work->running());
        QVERIFY2(silent.has_value(), qPrintable(shown)); // ended while the process was stopped
        QCOMPARE(watch.looksWithWindow(), 0);
        QCOMPARE(ui.messages(), QStringList{kQuestion});
        silent.reset();
        std::unique_ptr<Connection> other = db.openSecond();
        QVERIFY(qotest::serverProcessEnds(*other, pid->load()));
        QCOMPARE(other->scalar(QStringLiteral("SELECT MobileNo FROM PartyMaster WHERE Id = 11")).toString(), QString());
    }

    // PostgreSQL: a work's server process stops while the work is inside
    // its transaction, its next statement or its commit waiting on it.
    // Exit answered Yes ends a statement at once (the work's connection
    // shut, nothing of the transaction kept), without the wait window; a
    // commit is waited for with the wait window, whose Stop shuts the
    // connection and lets the program's end go on. Nothing is told but the
    // question.
    void exitWhileAWorksServerProcessIsStopped_data()
    {
        QTest::addColumn<bool>("inCommit");
        QTest::newRow("in a statement") << false;
        QTest::newRow("in its commit") << true;
    }
    void exitWhileAWorksServerProcessIsStopped()
    {
        QFETCH(bool, inCommit);
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server");
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(billfix::addMasters(db.main()));
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 1);
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        WorkWindow w(*m, QStringLiteral("Renumbering"));
        std::atomic<qint64> pid{0};
        std::atomic<const WorkStop*> stop{nullptr};
        std::atomic_bool past{false};
        std::optional<qotest::StoppedServerProcess> silent;
        qotest::HoldWork hold([](const QString& step, qint64) { return step == QLatin1String("Writing"); },
                              [&] { silent.emplace(pid.load()); });
        QVERIFY(w.work->start([&, inCommit](work::Progress& p) {
            Connection& year = CnYear();
            pid = year.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            stop = &p.stop();
            year.BeginTrans();
            year.exec(QStringLiteral("UPDATE PartyMaster SET MobileNo = '9800000099' WHERE Id = 11"));
            p.step(QStringLiteral("Writing"));
            past = true;
            if (inCommit)
                year.CommitTrans();
            else
                year.exec(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass"));
        }));
        QTRY_VERIFY_WITH_TIMEOUT(past.load(), kReached);
        if (inCommit)
            QTRY_VERIFY_WITH_TIMEOUT(stop.load()->committing(), kReached);

        QString shown;
        qotest::ServerWaitWatch watch([&](QWidget* wait) {
            shown = qotest::serverWaitText(wait);
            return qotest::pressServerWaitStop(wait);
        });
        exitTheProgram(*m, ui, false);
        QVERIFY(!w.work->running());
        QCOMPARE(ui.messages(), QStringList{kQuestion});
        if (inCommit) {
            QVERIFY(watch.looksWithWindow() > 0);
            QVERIFY2(shown.contains(QStringLiteral("The server has not answered for ")), qPrintable(shown));
        } else {
            QCOMPARE(watch.looksWithWindow(), 0);
        }
        silent.reset();
        if (!inCommit)
            QCOMPARE(
                db.openSecond()->scalar(QStringLiteral("SELECT MobileNo FROM PartyMaster WHERE Id = 11")).toString(),
                QString());
    }

    // Exit answered Yes while a work's commit holds the program's end, the
    // wait window up; a window a timer opens then asks for work every way a
    // window begins one: a work on a thread of its own, one without the
    // data, one on the window's thread, a list's read and a sort. None
    // begins and nothing is told: the end returns with no work running, and
    // nothing runs after it.
    void nothingBeginsOnceExitIsAnswered_data() { QO_ENGINE_DATA(); }
    void nothingBeginsOnceExitIsAnswered()
    {
        QO_ENGINE_DB(db);
        AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), 1);
        Ui::ScriptedUi ui;
        std::unique_ptr<frmMain> m = mainWindow();
        WorkWindow w(*m, QStringLiteral("Renumbering"));
        std::atomic_bool holding{false}, letGo{false};
        QVERIFY(w.work->start([&](work::Progress& p) {
            p.stop().commitStarts(); // as a connection's commit tells it
            holding = true;
            while (!letGo)
                QThread::msleep(5);
            p.stop().commitEnded();
        }));
        QTRY_VERIFY_WITH_TIMEOUT(holding.load(), kReached);

        auto begun = std::make_shared<std::atomic_int>(0);
        const auto count = [begun](work::Progress&) { ++*begun; };
        bool started = true, startedApart = true, reading = true, sorting = true;
        std::optional<work::LongWork::Outcome> here;
        QPointer<QWidget> late;
        qotest::ServerWaitWatch watch([&](QWidget*) {
            WorkWindow opened(*m, QStringLiteral("Challan List"));
            late = opened.window;
            auto* grid = new Grid(opened.window);
            grid->gridModel()->startRows({QStringLiteral("Challan No")});
            for (int i = 1; i <= 500; ++i)
                grid->gridModel()->addRow({QString::number(i)});
            started = opened.work->start(count);
            startedApart = opened.work->startWithoutDatabase(count);
            here = opened.work->runHere(count);
            auto* feed = new GridFeed(grid->gridModel(), opened.window);
            feed->start(CnYear().params(), QStringLiteral("SELECT ChallanNo FROM RoyaltyPass"), {});
            reading = feed->running();
            auto* sort = new GridSort(grid, opened.window);
            sort->start(0, Qt::DescendingOrder, GridModel::SortMode::Numeric);
            sorting = sort->running();
            letGo = true;
            return true;
        });
        exitTheProgram(*m, ui, false);
        QVERIFY(watch.looksWithWindow() > 0);
        QVERIFY(late);
        QVERIFY(!w.work->running());
        QVERIFY(!started);
        QVERIFY(!startedApart);
        QVERIFY(here.has_value());
        QCOMPARE(int(*here), int(work::LongWork::Outcome::Ended));
        QVERIFY(!reading);
        QVERIFY(!sorting);
        QCOMPARE(GridFeed::readsRunning(), 0);
        QVERIFY(!late->findChild<work::LongWork*>()->running());
        QCOMPARE(begun->load(), 0);
        QCOMPARE(ui.messages(), QStringList{kQuestion});
        QTest::qWait(100);
        m.reset();
        QCOMPARE(begun->load(), 0);
        QCOMPARE(ui.messages(), QStringList{kQuestion});
    }

    // A work that commits again and again, each commit its own, and does
    // not commit in parts (Exit's stop is refused once its first commit has
    // begun: the end waits for each commit out and cuts between two).
    // Exit answered Yes at a different moment each round: the program's end
    // returns once the work has ended, no commit was cut (one either went
    // through, or was refused before it began), and the rows kept are
    // exactly those whose commit went through.
    void exitRacesTheCommitsOfAWork_data() { QO_ENGINE_DATA(); }
    void exitRacesTheCommitsOfAWork()
    {
        QO_ENGINE_DB(db);
        std::unique_ptr<Connection> other = db.openSecond();
        QVERIFY(other->exec(QStringLiteral("CREATE TABLE end_race (round INT, n INT)")));
        Ui::ScriptedUi ui;
        constexpr int kRounds = 40;
        int refused = 0;
        for (int round = 0; round < kRounds; ++round) {
            struct Seen {
                std::atomic_int committed{0};
                std::atomic_bool done{false};
                QString failure; // the work's thread's until `done`
            };
            auto seen = std::make_shared<Seen>();
            std::unique_ptr<frmMain> m = mainWindow();
            WorkWindow w(*m, QStringLiteral("Renumbering"));
            QVERIFY(w.work->start([seen, round](work::Progress&) {
                Connection& c = CnYear();
                for (int n = 0; n < 100000; ++n) {
                    if (!c.BeginTrans())
                        break;
                    if (!c.exec(QStringLiteral("INSERT INTO end_race (round, n) VALUES (?, ?)"), {round, n})) {
                        c.RollbackTrans();
                        break;
                    }
                    if (!c.CommitTrans()) {
                        seen->failure = c.errorCode() + QLatin1Char(' ') + c.errorText();
                        break;
                    }
                    ++seen->committed;
                }
                seen->done.store(true, std::memory_order_release);
            }));
            QTRY_VERIFY_WITH_TIMEOUT(seen->committed.load() >= 1 + round % 4, kReached);
            QThread::usleep(unsigned(round * 113 % 1500));
            exitTheProgram(*m, ui, false);
            QVERIFY2(seen->done.load(std::memory_order_acquire), "the program's end returned with the work running");
            QVERIFY(!w.work->running());
            QVERIFY2(seen->failure.isEmpty() || seen->failure.startsWith(QLatin1String("cancelled ")),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(seen->failure)));
            refused += seen->failure.isEmpty() ? 0 : 1;
            QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM end_race WHERE round = ?"), {round}).toInt(),
                     seen->committed.load());
            m.reset();
        }
        qInfo("%d rounds, a commit refused at the cut in %d", kRounds, refused);
        QCOMPARE(ui.messages(), QStringList(kRounds, kQuestion));
    }
};

QTEST_MAIN(TestExitWhileWorking)
#include "tst_exit_while_working.moc"
