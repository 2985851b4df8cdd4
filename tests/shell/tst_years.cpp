// The financial-year windows: the proposal and creation of the following
// year, the change of company or year of the running program, and the
// removal of a year (on the server also while another station, this test
// program run again, keeps a session on the year or works there).
#include "Stations.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "core/routines/NextNumber.h"
#include "core/schema/Schema.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/admin/AdminWindows.h"
#include "shell/admin/YearRules.h"
#include "shell/admin/frmChangeYear.h"
#include "shell/admin/frmNewYear.h"
#include "shell/admin/frmRemoveYear.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {
bool addYear(Connection& c, int id, int co, const QString& finYear, const QString& db = QString())
{
    QDate from, to;
    const int y = finYear.left(4).toInt();
    from = QDate(y, 4, 1);
    to = QDate(y + 1, 3, 31);
    return c.exec(QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear, FromDate, ToDate, DataBaseName) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, co, finYear, from, to, db.isEmpty() ? ls().MainDbName : db});
}

int yearCount(Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear")).toInt(); }

QStringList texts(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

void choose(QListWidget* l, const QString& text)
{
    const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    l->setCurrentItem(found.first());
}

// A window that the change of year must close.
class Child : public QWidget {
public:
    using QWidget::QWidget;
};

// A line the program prints for the test that runs it (flushed at once).
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Events handled until `done` answers true, for up to two minutes.
bool handleEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(120000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(5);
    }
    return done();
}

// Another station: this test program run again (--station HOME MAIN YEAR
// MODE [FLAG]), logged in to the year YEAR of the data folder HOME.
// Mode "holds": in the year, says "ready" and waits for a line. Mode
// "down": its connection to the year down (closed; on a server, as a lost
// session is), says "ready" and waits for a line; then begins a work there,
// and connects the window's own connection again, and says what each was
// told ("work: ...", "window: ...", line breaks as " / ").
// In the other modes it works there once (a read: its server sessions are
// kept for the next work), and leaves the year for the first one as a
// station does whose kept session outlives its stay (a copy of the program
// not answering, an older copy): the session stays on the year. Mode
// "kept": says "ready" and waits for a line. Mode "working": first begins a
// work there on that kept session, which reads until the file FLAG is
// there; says "ready" once the work reads, and at its end "done" (or why
// not).
int runStation(const QStringList& a)
{
    const QString home = a.value(0), mainDb = a.value(1), mode = a.value(3), flag = a.value(4);
    AppEnv::setHome(home);
    AppEnv::forceInternet(true);
    SetServerValues(mainDb);
    if (!OpenMain() || !LoadYearValues(a.value(2).toInt()) || !LoadCompanyValues(1, QString()) || !OpenYear()) {
        say(QStringLiteral("cannot log in: ") + CnYear().errorText());
        return 2;
    }
    QWidget window;
    work::LongWork work(&window);
    std::optional<work::LongWork::Outcome> outcome;
    const auto run = [&](std::function<void(work::Progress&)> w) {
        outcome.reset();
        return work.start(std::move(w), [&](work::LongWork::Outcome o) { outcome = o; });
    };
    const auto ended = [&] { return outcome.has_value(); };
    const auto waitForALine = [] {
        std::string line;
        std::getline(std::cin, line);
    };
    const auto oneLine = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")); };
    if (mode == QLatin1String("holds")) {
        say(QStringLiteral("ready"));
        waitForALine();
        return 0;
    }
    if (mode == QLatin1String("down")) {
        CnYear().close();
        say(QStringLiteral("ready"));
        waitForALine();
        if (!run([](work::Progress&) { CnYear().scalar(QStringLiteral("SELECT 1")); }) || !handleEventsUntil(ended))
            say(QStringLiteral("the work did not end"));
        else
            say(QStringLiteral("work: ") + oneLine(work.error().desc));
        say(QStringLiteral("window: ")
            + oneLine(CnYear().ensureOpen() ? QStringLiteral("connected") : CnYear().errorText()));
        return 0;
    }
    if (!run([](work::Progress&) { CnYear().scalar(QStringLiteral("SELECT 1")); }) || !handleEventsUntil(ended)) {
        say(QStringLiteral("the first work did not end"));
        return 2;
    }
    const auto leaveTheYear = [] { return LoadYearValues(1) && OpenYear(); };
    if (mode == QLatin1String("kept")) {
        leaveTheYear();
        say(QStringLiteral("ready"));
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    const auto reading = std::make_shared<std::atomic_bool>(false);
    const auto failed = std::make_shared<QString>();
    run([reading, failed, flag](work::Progress&) {
        Connection& c = CnYear();
        bool ok = c.scalar(QStringLiteral("SELECT 1")).isValid();
        *reading = true;
        while (ok && !QFile::exists(flag))
            ok = c.exec(QStringLiteral("SELECT pg_sleep(0.05)"));
        if (!ok)
            *failed = c.errorText();
    });
    leaveTheYear();
    if (!handleEventsUntil([&] { return reading->load(); })) {
        say(QStringLiteral("the work did not read"));
        return 2;
    }
    say(QStringLiteral("ready"));
    if (!handleEventsUntil(ended))
        say(QStringLiteral("the work did not end"));
    else if (*outcome != work::LongWork::Outcome::Done || !failed->isEmpty())
        say(QStringLiteral("failed: ") + *failed);
    else
        say(QStringLiteral("done"));
    return 0;
}

// The next line the station says (empty when it ends first or within two minutes says nothing).
QString nextLine(QProcess& station)
{
    QDeadlineTimer deadline(120000);
    while (!station.canReadLine() && station.state() != QProcess::NotRunning && !deadline.hasExpired())
        station.waitForReadyRead(1000);
    return QString::fromUtf8(station.readLine()).trimmed();
}
} // namespace

class tst_Years : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { WindowRegistry::clear(); }

    void proposal_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("newFrom");
        QTest::addColumn<QString>("newTo");
        QTest::newRow("April to March") << "2024-2025" << "01-04-2024" << "31-03-2025" << "01-04-2025" << "31-03-2026";
        QTest::newRow("calendar year") << "2024-2024" << "01-01-2024" << "31-12-2024" << "01-01-2025" << "31-12-2025";
        QTest::newRow("leap day") << "2023-2024" << "01-03-2023" << "29-02-2024" << "01-03-2024" << "28-02-2025";
        QTest::newRow("not a label") << "2024" << "01-04-2024" << "31-03-2025" << "" << "";
        QTest::newRow("no dates") << "2024-2025" << "" << "" << "" << "";
    }
    void proposal()
    {
        QFETCH(QString, label);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, newFrom);
        QFETCH(QString, newTo);
        const years::Proposal p = years::proposeNextYear(label, ParseDate(from), ParseDate(to));
        QCOMPARE(p.ok, !newFrom.isEmpty());
        if (p.ok) {
            QCOMPARE(FormatDate(p.from), newFrom);
            QCOMPARE(FormatDate(p.to), newTo);
            QCOMPARE(years::yearEndFrom(p.from), p.to);
        }
    }

    // Old year 2024-2025 gives 01-04-2025 to 31-03-2026, written as one row
    // on the database of the year before.
    void newYear_data() { QO_ENGINE_DATA(); }
    void newYear()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        frmNewYear w;
        w.take({ls().CompanyName, ls().CompanyCode});
        Ui::ScriptedUi ui;
        w.load();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(w.windowTitle(), QStringLiteral("New Year Process"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblCompany"))->text(),
                 QStringLiteral("New Year process for \nTest Stone Crusher"));
        auto* cmb = w.findChild<QComboBox*>(QStringLiteral("cmbYear"));
        QCOMPARE(cmb->count(), 1);
        QCOMPARE(cmb->currentText(), QStringLiteral("2024-2025"));
        auto* from = w.findChild<QLineEdit*>(QStringLiteral("txtFromDate"));
        auto* to = w.findChild<QLineEdit*>(QStringLiteral("txtToDate"));
        QCOMPARE(from->text(), QStringLiteral("01-04-2025"));
        QCOMPARE(to->text(), QStringLiteral("31-03-2026"));
        QVERIFY(from->isReadOnly() && to->isReadOnly());

        w.findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QCOMPARE(ui.messages(), QStringList{"New year process completed successfully"});
        QCOMPARE(ui.last()->title, QStringLiteral("Done"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QSqlQuery q = c.query(QStringLiteral("SELECT YearId, cocode, FromDate, ToDate, finyear, DataBaseName, EndYrP, "
                                             "CloseYrP, EndYrC, CloseYrC FROM tbYear WHERE YearId = 2"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(DateFromDb(q.value(2)), QDate(2025, 4, 1));
        QCOMPARE(DateFromDb(q.value(3)), QDate(2026, 3, 31));
        QCOMPARE(q.value(4).toString(), QStringLiteral("2025-2026"));
        QCOMPARE(q.value(5).toString(), ls().YearDbName);
        for (int i = 6; i <= 9; ++i)
            QCOMPARE(q.value(i).toInt(), 0);
        QCOMPARE(yearCount(c), 2);
        // the company and year in use stay
        QCOMPARE(ls().CurrentYearId, 1);
        QCOMPARE(ls().CurrentFinYear, QStringLiteral("2024-2025"));
    }

    // A year already there: the message on choosing it; Start writes nothing
    // and says so again.
    void newYearAlreadyThere()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        QVERIFY(addYear(db.main(), 2, 1, QStringLiteral("2025-2026")));
        frmNewYear w;
        Ui::ScriptedUi ui;
        w.load();
        QCOMPARE(ui.messages(), QStringList{"New Year Alredy Created.."});
        QCOMPARE(ui.last()->title, Ui::programTitle());
        QCOMPARE(ui.last()->buttons, Ui::Buttons::Ok);
        ui.clear();
        w.cmdStart_Click();
        QCOMPARE(ui.messages(), QStringList{"New Year Alredy Created.."});
        QCOMPARE(yearCount(db.main()), 2);
    }

    // The company menu's "New Year Process" gives the window the company.
    void newYearFromMenu()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        registerAdminWindows();
        frmMain m;
        m.quitOnExit = false;
        Ui::ScriptedUi ui;
        QString heading;
        ui.onModal([&](QWidget* w) {
            auto* ny = qobject_cast<frmNewYear*>(w);
            if (!ny)
                return 0;
            ny->load();
            heading = ny->findChild<QLabel*>(QStringLiteral("lblCompany"))->text();
            return 0;
        });
        m.findChild<QAction*>(QStringLiteral("mnuComp_5"))->trigger();
        QCOMPARE(heading, QStringLiteral("New Year process for \nTest Stone Crusher"));
    }

    // Two stations make the same new year at the same moment: the other one
    // holds its new row, not yet committed, while Start is pressed here;
    // this station waits for it and then finds the year there, says so and
    // writes nothing.
    void newYearAtTwoStations_data() { QO_ENGINE_DATA(); }
    void newYearAtTwoStations()
    {
        QO_ENGINE_DB(db);
        const ConnectionParams params = GetConnectionParams(db.dbName());
        const QString dbName = ls().YearDbName;
        QSemaphore holding;
        QString error;
        std::unique_ptr<QThread> other(QThread::create([&] {
            Connection c; // the other station's own connection, in its own thread
            const QString insert = QStringLiteral(
                "INSERT INTO tbYear (YearId, cocode, FromDate, ToDate, finyear, DataBaseName, EndYrP, CloseYrP, "
                "EndYrC, CloseYrC) VALUES (9, 1, ?, ?, '2025-2026', ?, 0, 0, 0, 0)");
            if (!c.open(params) || !c.BeginTrans()
                || !QueueForKeys(c, QStringLiteral("tbYear"), QStringLiteral("YearId"))
                || !c.exec(insert, {DateToDb(QDate(2025, 4, 1)), DateToDb(QDate(2026, 3, 31)), dbName})) {
                error = c.errorText();
                holding.release();
                return;
            }
            holding.release();
            qotest::holdUntilAnotherWaits(c); // this station waits for the numbers' queue
            if (!c.CommitTrans())
                error = c.errorText();
        }));
        other->start();
        holding.acquire();
        frmNewYear w;
        w.take({ls().CompanyName, ls().CompanyCode});
        Ui::ScriptedUi ui;
        w.load();
        ui.clear();
        QVERIFY(qotest::WindowDriver(&w).press("cmdStart"));
        other->wait();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // (Leaving the year box for the button proposes the year again: where
        // the other station's year could be seen by then, it says so too.)
        QStringList said = ui.messages();
        said.removeDuplicates();
        QCOMPARE(said, QStringList{"New Year Alredy Created.."});
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear WHERE FromDate = ?"),
                                  {DateToDb(QDate(2025, 4, 1))})
                     .toInt(),
                 1);
        QCOMPARE(yearCount(db.main()), 2);
    }

    // Ids are counted over all companies; an empty table starts at 1; an id
    // above 32767 cannot be formed.
    void newYearIds_data() { QO_ENGINE_DATA(); }
    void newYearIds()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname) VALUES (2, 'Other')")));
        QVERIFY(addYear(c, 5, 2, QStringLiteral("2024-2025")));
        years::NewYearOutcome r = years::createYear(c, 1, QDate(2025, 4, 1), QDate(2026, 3, 31), ls().MainDbName);
        QVERIFY(r.ok && !r.existed);
        QCOMPARE(r.yearId, 6);
        r = years::createYear(c, 1, QDate(2025, 4, 1), QDate(2026, 3, 31), ls().MainDbName);
        QVERIFY(r.ok && r.existed);
        QCOMPARE(yearCount(c), 3);

        QVERIFY(c.exec(QStringLiteral("DELETE FROM tbYear")));
        r = years::createYear(c, 1, QDate(2030, 4, 1), QDate(2031, 3, 31), ls().MainDbName);
        QCOMPARE(r.yearId, 1);

        QVERIFY(addYear(c, years::kMaxYearId, 2, QStringLiteral("2020-2021")));
        frmNewYear w;
        Ui::ScriptedUi ui;
        w.load();
        w.cmdStart_Click();
        QCOMPARE(ui.messages(), QStringList{"Overflow\n6"});
        QCOMPARE(ui.last()->title, Ui::programTitle());
        QCOMPARE(w.result(), 0); // the window stays
        QCOMPARE(yearCount(c), 2);
    }

    // The change of year refills the login state, reopens the year
    // connection, sets the caption and closes every other window.
    void changeYear_data() { QO_ENGINE_DATA(); }
    void changeYear()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname, BRmk3, Phone, UperT) "
                                      "VALUES (2, 'Alpha Metals', 'Subject to jurisdiction', '98 765', 12.5)")));
        QVERIFY(addYear(c, 2, 1, QStringLiteral("2023-2024")));
        QVERIFY(addYear(c, 3, 2, QStringLiteral("2022-2023")));
        QVERIFY(addYear(c, 4, 2, QStringLiteral("2023-2024")));

        frmMain m;
        m.quitOnExit = false;
        WindowRegistry::registerWindow(QStringLiteral("frmChild"), [](QWidget* p) { return new Child(p); });
        WindowRegistry::registerWindow(QStringLiteral("frmChildDialog"), [](QWidget* p) { return new QDialog(p); });
        QPointer<QWidget> child = m.OpenWindow(QStringLiteral("frmChild"), false);
        QPointer<QWidget> dialog = m.OpenWindow(QStringLiteral("frmChildDialog"), false);
        QVERIFY(child && dialog);
        QCOMPARE(m.mdiArea()->subWindowList().size(), 1);

        frmChangeYear w(&m);
        auto* companies = w.findChild<QListWidget*>(QStringLiteral("lstCompany"));
        auto* yearsList = w.findChild<QListWidget*>(QStringLiteral("lstYear"));
        QCOMPARE(texts(companies), (QStringList{"Alpha Metals", "Test Stone Crusher"}));
        QCOMPARE(texts(yearsList), (QStringList{"2023-2024", "2022-2023"}));
        QCOMPARE(yearsList->currentItem()->text(), QStringLiteral("2023-2024"));
        choose(companies, QStringLiteral("Test Stone Crusher"));
        QCOMPARE(texts(yearsList), (QStringList{"2024-2025", "2023-2024"}));
        QCOMPARE(yearsList->currentRow(), 0);
        choose(yearsList, QStringLiteral("2023-2024"));
        Ui::ScriptedUi ui;
        w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const LoginState& s = ls();
        QCOMPARE(s.CurrentYearId, 2);
        QCOMPARE(s.CurrentFinYear, QStringLiteral("2023-2024"));
        QCOMPARE(s.YearCode, QStringLiteral("2324"));
        QCOMPARE(s.YearLabel, QStringLiteral("23-24"));
        QCOMPARE(s.FinYearFrom, QDate(2023, 4, 1));
        QCOMPARE(s.FinYearTo2, QDate(2024, 3, 31));
        QVERIFY(CnYear().isOpen());
        QCOMPARE(&CnYear(), &CnMain()); // one database: one connection
        QCOMPARE(m.windowTitle(), QStringLiteral("Test Stone Crusher - (2023-2024)"));
        QCOMPARE(m.panel(1)->text(), QStringLiteral("1. Test Stone Crusher - (2023-2024)"));
        QTRY_VERIFY(child.isNull() || !child->isVisible());
        QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
        QVERIFY(m.mdiArea()->subWindowList().isEmpty() || !m.mdiArea()->subWindowList().first()->isVisible());

        // another company: its values, the listed name, the user left alone
        ls().LoginUserName = QStringLiteral("admin");
        frmChangeYear w2(&m);
        choose(w2.findChild<QListWidget*>(QStringLiteral("lstCompany")), QStringLiteral("Alpha Metals"));
        w2.cmdOk_Click();
        QCOMPARE(s.CompanyCode, 2);
        QCOMPARE(s.CompanyName, QStringLiteral("Alpha Metals"));
        QCOMPARE(s.CurrentYearId, 4);
        QCOMPARE(s.BillRemark3, QStringLiteral("Subject to jurisdiction"));
        QCOMPARE(s.CompanyPhoneLine, QStringLiteral("Phone No.: 98 765"));
        QCOMPARE(s.CompanyUperT, 12.5);
        QCOMPARE(s.LoginUserName, QStringLiteral("admin"));
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear")).toInt(), 4);
    }

    // The chosen year's or company's row not read (its table renamed by
    // another station after the window read its lists): the program stays
    // in the year and company it was in, with their values, and says why.
    void changeYearReadFails_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("table");
        for (const qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const char* name = e == qotest::Engine::SQLite ? "sqlite" : "postgresql";
            for (const char* table : {"tbYear", "CompanyMast"})
                QTest::addRow("%s, %s", name, table) << int(e) << QString::fromLatin1(table);
        }
    }
    void changeYearReadFails()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, table);
        Connection& c = db.main();
        const QString yearDb = db.dbName() + QStringLiteral("_y2023");
        QVERIFY(makeDatabase(yearDb));
        const auto dropYear = qScopeGuard([&] { dropDatabase(yearDb); });
        QVERIFY(c.exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname, GSTNo) VALUES (2, 'Alpha Metals', "
                                      "'27ALPHA')")));
        QVERIFY(addYear(c, 2, 2, QStringLiteral("2023-2024"), yearDb));
        const LoginState before = ls();

        frmChangeYear w;
        choose(w.findChild<QListWidget*>(QStringLiteral("lstCompany")), QStringLiteral("Alpha Metals"));
        choose(w.findChild<QListWidget*>(QStringLiteral("lstYear")), QStringLiteral("2023-2024"));
        std::unique_ptr<Connection> other = db.openSecond();
        QVERIFY(other);
        QVERIFY(other->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1Gone").arg(table)));
        const auto back = qScopeGuard([&] { other->exec(QStringLiteral("ALTER TABLE %1Gone RENAME TO %1").arg(table)); });
        Ui::ScriptedUi ui;
        QVERIFY(qotest::WindowDriver(&w).press("cmdOk"));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.last()->text.startsWith(QStringLiteral("Server Not Abaliable Please Contact Server Provider...\n")),
                 qPrintable(ui.last()->text));
        QVERIFY2(ui.last()->text.size() > int(qstrlen("Server Not Abaliable Please Contact Server Provider...\n")),
                 qPrintable(ui.last()->text)); // the reason follows
        QCOMPARE(w.result(), 0);
        const LoginState& s = ls();
        QCOMPARE(s.CompanyCode, before.CompanyCode);
        QCOMPARE(s.CompanyName, before.CompanyName);
        QCOMPARE(s.CompanyGstNo, before.CompanyGstNo);
        QCOMPARE(s.CurrentYearId, before.CurrentYearId);
        QCOMPARE(s.CurrentFinYear, before.CurrentFinYear);
        QCOMPARE(s.YearDbName, before.YearDbName);
        QVERIFY(CnYear().isOpen());
        QCOMPARE(CnYear().params().database, before.CnYear->params().database);

        // read again once the table is back: the change is made
        QVERIFY(other->exec(QStringLiteral("ALTER TABLE %1Gone RENAME TO %1").arg(table)));
        ui.clear();
        QVERIFY(qotest::WindowDriver(&w).press("cmdOk"));
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(s.CompanyCode, 2);
        QCOMPARE(s.CompanyGstNo, QStringLiteral("27ALPHA"));
        QCOMPARE(s.CurrentYearId, 2);
        QCOMPARE(CnYear().params().database, GetConnectionParams(yearDb).database);
        CnYear().close(); // before its database goes
    }

    // A company without years: OK does nothing.
    void changeYearWithoutYears()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname) VALUES (2, 'Empty Co')")));
        frmChangeYear w;
        choose(w.findChild<QListWidget*>(QStringLiteral("lstCompany")), QStringLiteral("Empty Co"));
        QCOMPARE(w.findChild<QListWidget*>(QStringLiteral("lstYear"))->count(), 0);
        Ui::ScriptedUi ui;
        w.cmdOk_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(ls().CompanyCode, 1);
        QCOMPARE(ls().CurrentYearId, 1);
        QCOMPARE(w.result(), 0);
    }

    // The year in use is refused; any other year, of another company with the
    // same label too, is deleted after the question.
    void removeYear_data() { QO_ENGINE_DATA(); }
    void removeYear()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname) VALUES (2, 'Other')")));
        QVERIFY(addYear(c, 2, 1, QStringLiteral("2023-2024")));
        QVERIFY(addYear(c, 3, 2, QStringLiteral("2024-2025")));
        frmRemoveYear w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Remove Year"));
        auto* companies = w.findChild<QListWidget*>(QStringLiteral("lstCompany"));
        auto* yearsList = w.findChild<QListWidget*>(QStringLiteral("lstYear"));
        choose(companies, QStringLiteral("Test Stone Crusher"));
        QCOMPARE(yearsList->currentItem()->text(), QStringLiteral("2024-2025"));
        Ui::ScriptedUi ui;
        w.cmdDelete_Click();
        QCOMPARE(ui.messages(), QStringList{"You can't delete you working data !!!"});
        QCOMPARE(ui.last()->title, QStringLiteral("Existing Data"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QCOMPARE(yearCount(c), 3);

        ui.clear();
        choose(yearsList, QStringLiteral("2023-2024"));
        ui.answer(Ui::Answer::No);
        w.cmdDelete_Click();
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(ui.last()->title, QStringLiteral("Carefull!!"));
        QCOMPARE(yearCount(c), 3);
        ui.clear();
        w.cmdDelete_Click();
        QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to delete this record?", "Deleted Successfully"}));
        QCOMPARE(ui.last()->title, QStringLiteral("Done"));
        QCOMPARE(texts(yearsList), QStringList{"2024-2025"});
        QCOMPARE(yearCount(c), 2);

        // the same label in another company is not the year in use
        ui.clear();
        choose(companies, QStringLiteral("Other"));
        QCOMPARE(yearsList->currentItem()->text(), QStringLiteral("2024-2025"));
        w.cmdDelete_Click();
        QCOMPARE(ui.messages().last(), QStringLiteral("Deleted Successfully"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear WHERE cocode = 2")).toInt(), 0);
        QVERIFY(CnMain().isOpen());

        // a company without years: Delete does nothing
        ui.clear();
        w.cmdDelete_Click();
        QCOMPARE(ui.messages(), QStringList());
    }

    // A year's own database is dropped with it; one that another year still
    // names, or the one in use, stays; a missing one stops the removal.
    void removeYearDatabase_data() { QO_ENGINE_DATA(); }
    void removeYearDatabase()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const QString own = db.dbName() + QStringLiteral("_y2022");
        const QString shared = db.dbName() + QStringLiteral("_y2021");
        for (const QString& name : {own, shared})
            QVERIFY(makeDatabase(name));
        QVERIFY(addYear(c, 2, 1, QStringLiteral("2022-2023"), own));
        QVERIFY(addYear(c, 3, 1, QStringLiteral("2021-2022"), shared));
        QVERIFY(addYear(c, 4, 1, QStringLiteral("2020-2021"), shared));
        QVERIFY(addYear(c, 5, 1, QStringLiteral("2019-2020"), db.dbName() + QStringLiteral("_gone")));
        QVERIFY(addYear(c, 6, 1, QStringLiteral("2018-2019")));
        // The year was worked in just before (a long work read there, and
        // its server session may be kept for the next work).
        const ConnectionParams inUse = CnYear().params();
        QVERIFY(CnYear().open(GetConnectionParams(own)));
        std::optional<work::LongWork::Outcome> outcome;
        QWidget window;
        work::LongWork readThere(&window);
        QVERIFY(readThere.start([](work::Progress&) { CnYear().scalar(QStringLiteral("SELECT 1")); },
                                [&](work::LongWork::Outcome o) { outcome = o; }));
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(int(*outcome), int(work::LongWork::Outcome::Done));
        QVERIFY(CnYear().open(inUse));

        years::RemoveOutcome r = years::removeYear(c, 2);
        QCOMPARE(int(r.result), int(years::RemoveResult::Deleted));
        QVERIFY(!databaseThere(own));
        r = years::removeYear(c, 3);
        QCOMPARE(int(r.result), int(years::RemoveResult::Deleted));
        QVERIFY(databaseThere(shared)); // year 4 still names it
        r = years::removeYear(c, 6);
        QCOMPARE(int(r.result), int(years::RemoveResult::Deleted));
        QVERIFY(databaseThere(db.dbName()));
        QVERIFY(CnMain().isOpen());

        frmRemoveYear w;
        auto* yearsList = w.findChild<QListWidget*>(QStringLiteral("lstYear"));
        choose(yearsList, QStringLiteral("2019-2020"));
        Ui::ScriptedUi ui;
        w.cmdDelete_Click();
        QCOMPARE(ui.messages().size(), 2);
        QVERIFY(ui.messages().last().startsWith(QStringLiteral("Data file not found : ")));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear WHERE YearId = 5")).toInt(), 1);
        QCOMPARE(yearsList->count(), 3);
        dropDatabase(shared);
    }

    // A year's row that names no year database of its own data folder (the
    // folder's other files, a file outside it, a file without the year's
    // tables, the server's own database): the year goes, the file or
    // database stays, and the window says so.
    void removeYearLeavesOtherFiles_data() { QO_ENGINE_DATA(); }
    void removeYearLeavesOtherFiles()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const QString outside =
            QStringLiteral("../") + QFileInfo(db.home().path()).fileName() + QStringLiteral("_outside");
        const QStringList names = isPg() ? QStringList{QStringLiteral("postgres"), QStringLiteral("template1")}
                                         : QStringList{QStringLiteral("Master"), QStringLiteral("Royalty"),
                                                       QStringLiteral("Main"), outside, QStringLiteral("Notes")};
        if (!isPg()) {
            for (const QString& name : names) {
                if (QFile::exists(GetConnectionParams(name).database))
                    continue;
                Connection file; // an SQLite file, without the year's tables
                QVERIFY(file.open(GetConnectionParams(name)) && file.exec(QStringLiteral("CREATE TABLE t (a INT)")));
            }
        }
        auto label = [](int i) { return QStringLiteral("%1-%2").arg(2010 + i).arg(2011 + i); };
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(addYear(c, 10 + i, 1, label(i), names[i]));
        frmRemoveYear w;
        auto* yearsList = w.findChild<QListWidget*>(QStringLiteral("lstYear"));
        Ui::ScriptedUi ui;
        for (int i = 0; i < names.size(); ++i) {
            choose(yearsList, label(i));
            ui.clear();
            QVERIFY(qotest::WindowDriver(&w).press("cmdDelete"));
            const QString named = isPg() ? names[i] : GetConnectionParams(names[i]).database;
            QCOMPARE(ui.messages(),
                     (QStringList{"Are you sure you want to delete this record?", "Deleted Successfully",
                                  "The database " + named
                                      + " could not be removed: it is not a year database of the data folder."}));
            QVERIFY2(databaseThere(names[i]), qPrintable(names[i]));
        }
        QCOMPARE(yearCount(c), 1);
        QVERIFY(CnMain().isOpen());
        if (!isPg())
            QFile::remove(GetConnectionParams(outside).database);
    }

    // The change of year lets this station's server sessions kept for the
    // next work go: none stays on the year it has left.
    // A year whose data file cannot be read (its catalogue's page written
    // over): whose the file is is not learnt, so neither the year nor the
    // file goes, and the window says why.
    void removeYearWithAnUnreadableFile()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        const QString file = GetConnectionParams(QStringLiteral("Damaged")).database;
        {
            Connection year;
            QVERIFY(year.open(GetConnectionParams(QStringLiteral("Damaged"))));
            QVERIFY(year.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
            QVERIFY(year.exec(QStringLiteral("CREATE TABLE RoyaltyPass (a INT)")));
            QVERIFY(year.exec(QStringLiteral("CREATE TABLE Sale (a INT)")));
        }
        {
            // The page's own header and cells after the file's header: the
            // file still opens, its tables cannot be read.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(100));
            QVERIFY(f.write(QByteArray(400, '\xA5')) == 400);
        }
        QVERIFY(addYear(c, 20, 1, QStringLiteral("2030-2031"), QStringLiteral("Damaged")));
        const int years = yearCount(c);
        frmRemoveYear w;
        Ui::ScriptedUi ui;
        choose(w.findChild<QListWidget*>(QStringLiteral("lstYear")), QStringLiteral("2030-2031"));
        QVERIFY(qotest::WindowDriver(&w).press("cmdDelete"));
        QCOMPARE(ui.messages().size(), 2);
        QVERIFY2(ui.messages().last().startsWith(QStringLiteral("The year 2030-2031 was not removed: its data file ")
                                                 + QDir::toNativeSeparators(file) + QStringLiteral(" could not be read (")),
                 qPrintable(ui.messages().last()));
        QCOMPARE(yearCount(c), years);
        QVERIFY(QFile::exists(file));
    }

    void changeYearEndsKeptSessions()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(addYear(db.main(), 2, 1, QStringLiteral("2023-2024")));
        std::unique_ptr<Connection> direct = db.openSecond();
        const QVariant stationPid = CnMain().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        const auto worksSessions = [&] { return qotest::worksSessions(*direct, stationPid).size(); };
        QWidget window;
        work::LongWork readThere(&window);
        std::optional<work::LongWork::Outcome> outcome;
        QVERIFY(readThere.start([](work::Progress&) { CnYear().scalar(QStringLiteral("SELECT 1")); },
                                [&](work::LongWork::Outcome o) { outcome = o; }));
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(worksSessions(), 1); // kept for the next work

        frmChangeYear w;
        choose(w.findChild<QListWidget*>(QStringLiteral("lstYear")), QStringLiteral("2023-2024"));
        Ui::ScriptedUi ui;
        w.cmdOk_Click();
        QCOMPARE(ls().CurrentYearId, 2);
        QTRY_COMPARE(worksSessions(), 0);
    }

    // Another station (a program of its own) left a year while its server
    // session kept for the next work stayed on it: Remove Year ends that
    // idle session, drops the year's database and deletes its row. A work
    // of that station running there on the session it kept is never ended:
    // the removal says why it did not remove the year and keeps it, and the
    // work goes on to its end.
    void removeYearWhileAnotherStationKeepsASession_data()
    {
        QTest::addColumn<bool>("working");
        QTest::newRow("its session idle") << false;
        QTest::newRow("a work on its session") << true;
    }
    void removeYearWhileAnotherStationKeepsASession()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        QFETCH(bool, working);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        const QString year = db.dbName() + QStringLiteral("_y2023");
        QVERIFY(makeDatabase(year));
        const auto cleanUp = qScopeGuard([&] { dropDatabase(year); });
        QVERIFY(addYear(c, 2, 1, QStringLiteral("2023-2024"), year));
        const QString flag = db.home().file(QStringLiteral("the-work-may-end"));
        QProcess station;
        station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--station"), db.home().path(), db.dbName(), QStringLiteral("2"),
                       working ? QStringLiteral("working") : QStringLiteral("kept"), flag});
        const auto stationEnds = qScopeGuard([&] {
            QFile(flag).open(QIODevice::WriteOnly);
            station.write("\n");
            if (!station.waitForFinished(60000))
                station.kill();
        });
        QCOMPARE(nextLine(station), QStringLiteral("ready"));
        std::unique_ptr<Connection> direct = db.openSecond();
        const auto sessionsThere = [&] {
            return direct->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"), {year})
                .toInt();
        };
        QCOMPARE(sessionsThere(), 1); // the station's, kept or working

        frmRemoveYear w;
        auto* yearsList = w.findChild<QListWidget*>(QStringLiteral("lstYear"));
        choose(yearsList, QStringLiteral("2023-2024"));
        Ui::ScriptedUi ui;
        QVERIFY(qotest::WindowDriver(&w).press("cmdDelete"));
        const int rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear WHERE YearId = 2")).toInt();
        if (!working) {
            QCOMPARE(ui.messages(),
                     (QStringList{"Are you sure you want to delete this record?", "Deleted Successfully"}));
            QVERIFY(!databaseThere(year));
            QCOMPARE(rows, 0);
            QCOMPARE(texts(yearsList), QStringList{"2024-2025"});
            return;
        }
        QCOMPARE(ui.messages(),
                 (QStringList{"Are you sure you want to delete this record?",
                              "The year 2023-2024 was not removed: another station is still working in it (its "
                              "database "
                                  + year + " is in use).\r\nTry again once every station has left that year."}));
        QCOMPARE(ui.last()->title, QStringLiteral("Remove Year"));
        QVERIFY(databaseThere(year));
        QCOMPARE(rows, 1);
        QCOMPARE(texts(yearsList), (QStringList{"2024-2025", "2023-2024"}));
        QVERIFY(QFile(flag).open(QIODevice::WriteOnly));
        QCOMPARE(nextLine(station), QStringLiteral("done"));
    }

    // A year's own data file that a connection has open is not removed, as
    // the server refuses to drop a database in use: a second connection of
    // this program, a window's long work there, another copy of the program
    // on the files. The window says who has it open; once it is let go the
    // year goes with its file and the file's journals.
    void removeYearWhileItsFileIsOpen_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("holder");
        QTest::newRow("a connection of this program") << 0 << "a window of this program";
        QTest::newRow("a window's work") << 1 << "the window \"Bill Generation\" of this program";
        QTest::newRow("another copy of the program") << 2 << "another station or another copy of Quarry Office";
    }
    void removeYearWhileItsFileIsOpen()
    {
        QFETCH(int, held);
        QFETCH(QString, holder);
        qotest::TestDb db(qotest::Engine::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        const QString year = db.dbName() + QStringLiteral("_y2022");
        const QString file = GetConnectionParams(year).database;
        QVERIFY(makeDatabase(year));
        QVERIFY(addYear(c, 2, 1, QStringLiteral("2022-2023"), year));

        std::unique_ptr<Connection> second;
        QWidget window;
        window.setWindowTitle(QStringLiteral("Bill Generation"));
        work::LongWork work(&window);
        std::optional<work::LongWork::Outcome> outcome;
        const auto reading = std::make_shared<std::atomic_bool>(false);
        const auto letGo = std::make_shared<std::atomic_bool>(false);
        QProcess station;
        if (held == 0) {
            second = std::make_unique<Connection>();
            QVERIFY(second->open(GetConnectionParams(year)));
        } else if (held == 1) {
            const ConnectionParams inUse = CnYear().params();
            QVERIFY(CnYear().open(GetConnectionParams(year)));
            QVERIFY(work.start(
                [reading, letGo](work::Progress& p) {
                    CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale"));
                    *reading = true;
                    while (!*letGo && !p.cancelled())
                        QThread::msleep(5);
                },
                [&](work::LongWork::Outcome o) { outcome = o; }));
            QVERIFY(CnYear().open(inUse));
            QTRY_VERIFY(reading->load());
        } else {
            station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            station.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--station"), db.home().path(), db.dbName(), QStringLiteral("2"),
                           QStringLiteral("holds")});
            QCOMPARE(nextLine(station), QStringLiteral("ready"));
        }

        frmRemoveYear w;
        auto* yearsList = w.findChild<QListWidget*>(QStringLiteral("lstYear"));
        choose(yearsList, QStringLiteral("2022-2023"));
        Ui::ScriptedUi ui;
        QVERIFY(qotest::WindowDriver(&w).press("cmdDelete"));
        QCOMPARE(ui.messages(),
                 (QStringList{"Are you sure you want to delete this record?",
                              "The year 2022-2023 was not removed: its data file " + QDir::toNativeSeparators(file)
                                  + " is in use: " + holder
                                  + " has it open.\r\nTry again once every station has left that year and its "
                                    "works have ended."}));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear WHERE YearId = 2")).toInt(), 1);
        QCOMPARE(texts(yearsList), (QStringList{"2024-2025", "2022-2023"}));

        // let go: the connection closed, the work ended, the other copy ended
        second.reset();
        *letGo = true;
        if (work.running())
            QTRY_VERIFY(outcome.has_value());
        if (station.state() != QProcess::NotRunning) {
            station.write("\n");
            QVERIFY(station.waitForFinished(60000));
        }
        ui.clear();
        QVERIFY(qotest::WindowDriver(&w).press("cmdDelete"));
        QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to delete this record?", "Deleted Successfully"}));
        for (const char* end : {"", "-wal", "-shm", "-journal"})
            QVERIFY2(!QFileInfo::exists(file + QLatin1String(end)), end);
        QCOMPARE(yearCount(c), 1);
    }

    // Another station removes the year this one is in while its connection
    // to it is down (a session the server lost; closed on SQLite): a work
    // begun there, and the window's own connection made again, say that
    // the year was removed, and its data file is not made anew.
    void workBegunAsItsYearIsRemoved_data() { QO_ENGINE_DATA(); }
    void workBegunAsItsYearIsRemoved()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const QString year = db.dbName() + QStringLiteral("_y2022");
        QVERIFY(makeDatabase(year));
        const auto cleanUp = qScopeGuard([&] { dropDatabase(year); });
        QVERIFY(addYear(c, 2, 1, QStringLiteral("2022-2023"), year));
        QProcess station;
        station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--station"), db.home().path(), db.dbName(), QStringLiteral("2"), QStringLiteral("down")});
        const auto stationEnds = qScopeGuard([&] {
            station.write("\n");
            if (!station.waitForFinished(60000))
                station.kill();
        });
        QCOMPARE(nextLine(station), QStringLiteral("ready"));

        frmRemoveYear w;
        choose(w.findChild<QListWidget*>(QStringLiteral("lstYear")), QStringLiteral("2022-2023"));
        Ui::ScriptedUi ui;
        QVERIFY(qotest::WindowDriver(&w).press("cmdDelete"));
        QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to delete this record?", "Deleted Successfully"}));
        QVERIFY(!databaseThere(year));

        station.write("\n");
        const QString told = "The year 2022-2023 was removed (Remove A/c Year), at this station or another: its "
                             "database "
                             + year
                             + " is no longer there. / Choose another year with Change Company "
                               "or Accounting Year.";
        QCOMPARE(nextLine(station), "work: " + told);
        QCOMPARE(nextLine(station), "window: " + told);
        QVERIFY(!databaseThere(year));
    }

private:
    static bool isPg() { return ls().DbDriver == QLatin1String("QPSQL"); }
    // A year database of its own: a data file, or a database on the server.
    static bool makeDatabase(const QString& name)
    {
        if (!isPg()) {
            Connection file; // a year's data file: the year's tables
            return file.open(GetConnectionParams(name)) && schema::create(file, schema::Db::Year);
        }
        Connection admin;
        return admin.open(GetConnectionParams(QStringLiteral("postgres")))
               && admin.exec(QStringLiteral("CREATE DATABASE ") + name.toLower());
    }
    static bool databaseThere(const QString& name)
    {
        if (!isPg())
            return QFileInfo::exists(GetConnectionParams(name).database);
        Connection admin;
        return admin.open(GetConnectionParams(QStringLiteral("postgres")))
               && admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name.toLower()}).isValid();
    }
    static void dropDatabase(const QString& name)
    {
        Connection admin;
        if (isPg() && admin.open(GetConnectionParams(QStringLiteral("postgres"))))
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name.toLower());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args.at(1) == QLatin1String("--station"))
        return runStation(args.mid(2));
    tst_Years t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_years.moc"
