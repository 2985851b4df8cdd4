// The splash window, the system-information start and the repair window with
// the compact and repair of a local database file.
#include "TestDb.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/repair/RepairDatabase.h"
#include "shell/repair/frmRepairData.h"
#include "shell/splash/frmSplash.h"
#include "shell/sysinfo/SysInfo.h"
#include "shell/utility/MiscWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// A key is written as root, path and value name joined by slashes, the form under which
// GetKeyValue() later finds it.
void setRegistry(const QString& key, const QVariant& value)
{
    AppEnv::registry()->setValue(key, value);
}

// A SQLite file with a table of n rows, the first half deleted again.
bool makeDatabase(const QString& path, int n)
{
    // Leaves n - n/2 rows: 10 gives 5, 2000 gives 1000 and 4000 gives 2000, the counts the tests
    // expect. It returns false at the first failing step, so callers wrap it in QVERIFY.
    Connection c;
    ConnectionParams p;
    p.database = path;
    if (!c.open(p) || !c.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, txt TEXT)")))
        return false;
    // One transaction for all rows; otherwise SQLite would commit each insert to disk on its own,
    // which is slow for thousands of rows.
    c.BeginTrans();
    QSqlQuery ins = c.prepare(QStringLiteral("INSERT INTO t (id, txt) VALUES (?, ?)"));
    // 200 characters a row make the table span many pages, so deleting half of it leaves free
    // pages for the repair to drop.
    for (int i = 1; i <= n; ++i)
        if (!c.run(ins, {i, QString(200, QLatin1Char('x'))}))
            return false;
    c.CommitTrans();
    const bool ok = c.exec(QStringLiteral("DELETE FROM t WHERE id <= ?"), {n / 2});
    // Closed before the caller reads, copies or repairs the file.
    c.close();
    return ok;
}

// Gives -1 when the file can't be opened, which no expected count can match.
int rowCount(const QString& path)
{
    Connection c;
    ConnectionParams p;
    p.database = path;
    if (!c.open(p))
        return -1;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt();
}

// Stands in for the login window.
class LoginStandIn : public QWidget {
public:
    // The object name is what the splash test searches for among the top-level windows.
    explicit LoginStandIn(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frmLogin")); }
};
} // namespace

class tst_MiscWindows : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { WindowRegistry::clear(); }

    void registeredByName()
    {
        // Emptied first, so the names found below come from registerMiscCoreWindows() alone.
        WindowRegistry::clear();
        registerMiscCoreWindows();
        // The name goes along as the failure text, so a missing window is told by name.
        for (const char* name : {"frmSplash", "frmRepairData", "Form1", "frmDeskTop"})
            QVERIFY2(WindowRegistry::isRegistered(QLatin1String(name)), name);
    }

    void splashClosesOnEnterAndEscape_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void splashClosesOnEnterAndEscape()
    {
        QFETCH(int, key);
        frmSplash w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QVERIFY(ok && ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
        // the platform named is this one
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblPlatform"))->text(), QStringLiteral("For Linux"));
        // Sent to the window and not to a button: Return has to reach the default button and
        // Escape has to close the window by itself.
        QTest::keyClick(&w, Qt::Key(key));
        QVERIFY(!w.isVisible());
    }

    // Which settings lead to the system-information program.
    void sysInfoUnavailable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // An empty key means that the test writes no setting at all.
        QTest::newRow("nothing configured") << QString() << QString();
        QTest::newRow("PATH names no program")
            << "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH" << "/nonexistent/msinfo";
        // "HOME" stands for the temporary folder, whose path isn't known until the test runs. The
        // folder exists but has no MSINFO32.EXE in it, so a valid folder alone isn't enough.
        QTest::newRow("folder without MSINFO32.EXE")
            << "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools Location/MSINFO" << "HOME";
    }
    void sysInfoUnavailable()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        qotest::TestHome home;
        if (!key.isEmpty())
            setRegistry(key, value == QLatin1String("HOME") ? home.path() : value);
        Ui::ScriptedUi ui;
        frmSplash w;
        w.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
        QCOMPARE(ui.messages(), QStringList{kUnavailable});
        QCOMPARE(ui.last()->icon, Ui::Icon::None);
        QCOMPARE(ui.last()->buttons, Ui::Buttons::Ok);
    }

    void sysInfoFound()
    {
        qotest::TestHome home;
        // the folder value: its MSINFO32.EXE is the program
        QFile exe(home.file(QStringLiteral("MSINFO32.EXE")));
        // Opening for writing creates an empty file. That is enough here, because the program is
        // only looked up and not started.
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        setRegistry(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools Location/MSINFO"), home.path());
        QCOMPARE(sysinfo::SysInfoProgram(), QDir(home.path()).filePath(QStringLiteral("MSINFO32.EXE")));
        // the PATH value comes first and is run
        setRegistry(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH"),
                    QStringLiteral("/bin/true"));
        // Both values are set at this point, so the answer shows that PATH wins over the folder.
        QCOMPARE(sysinfo::SysInfoProgram(), QStringLiteral("/bin/true"));
        Ui::ScriptedUi ui;
        frmSplash w;
        // /bin/true can be started and ends at once, so a start that works shows no message.
        w.StartSysInfo();
        QVERIFY(ui.messages().isEmpty());
    }

    void getKeyValue()
    {
        qotest::TestHome home;
        // Stored as a number and read back as the text "4096".
        setRegistry(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Test/Number"), 4096);
        setRegistry(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Test/Text"), QStringLiteral("C:\\Tools\\x.exe"));
        // Too long for GetKeyValue(), which refuses it as it does a missing value and doesn't
        // return a shortened text.
        setRegistry(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Test/Long"), QString(1024, QLatin1Char('a')));
        // Filled beforehand so that every later value proves that the call wrote to it.
        QString v = QStringLiteral("left over");
        // The path comes with backslashes although the setting was stored with slashes, so the
        // function has to translate it.
        QVERIFY(sysinfo::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\Test"),
                                     QStringLiteral("Number"), v));
        QCOMPARE(v, QStringLiteral("4096"));
        QVERIFY(sysinfo::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\Test"),
                                     QStringLiteral("Text"), v));
        // Only the key is translated; backslashes inside the value stay as they are.
        QCOMPARE(v, QStringLiteral("C:\\Tools\\x.exe"));
        v = QStringLiteral("left over");
        QVERIFY(!sysinfo::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\Test"),
                                      QStringLiteral("Missing"), v));
        // A failed read empties the variable, so a caller can't go on with an old value.
        QCOMPARE(v, QString());
        QVERIFY(!sysinfo::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\Test"),
                                      QStringLiteral("Long"), v));
        QCOMPARE(v, QString());
    }

    void splashTickShowsLoginFromTheSecondTick()
    {
        WindowRegistry::add<LoginStandIn>("frmLogin");
        frmSplash w;
        w.show();
        // Ticks are called directly, so the test doesn't depend on the timer. The first one leaves
        // the splash up and the second swaps it for the login window.
        w.SplashTimerTick();
        QVERIFY(w.isVisible());
        w.SplashTimerTick();
        QVERIFY(!w.isVisible());
        QWidget* login = nullptr;
        // The splash opens the login itself and gives the test no pointer, so it is searched for
        // by name. Hidden windows don't count.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("frmLogin") && t->isVisible())
                login = t;
        QVERIFY(login);
        // It would otherwise stay visible for the tests that follow.
        login->close();
    }

    void repairWindow()
    {
        qotest::TestHome home;
        Ui::ScriptedUi ui;
        frmRepairData w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Compact & Repair Database"));
        auto* txt = w.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        QVERIFY(txt && txt->isReadOnly());
        auto* browse = w.findChild<QPushButton*>(QStringLiteral("cmdBrowse"));
        auto* repair = w.findChild<QPushButton*>(QStringLiteral("cmdExport"));
        QCOMPARE(repair->text(), QStringLiteral("&Repair"));

        const QString db = home.file(QStringLiteral("Master.db"));
        QVERIFY(makeDatabase(db, 10));
        ui.file(db);
        browse->click();
        QCOMPARE(ui.last()->kind, Ui::Shown::FileOpen);
        QCOMPARE(ui.last()->text, QStringLiteral("Export To"));
        QCOMPARE(txt->text(), QDir::toNativeSeparators(db));
        // cancelled: the box stays as it was
        browse->click();
        // No file was set for this click, so the dialog counts as cancelled and the earlier choice
        // remains.
        QCOMPARE(txt->text(), QDir::toNativeSeparators(db));

        // "&Repair" repairs the chosen file in its place and keeps the old one
        QFile junk(home.file(QStringLiteral("junk.db")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The bytes lack the header that every SQLite file begins with, so this can't be read as a
        // database.
        junk.write(QByteArray(4096, '#'));
        junk.close();
        ui.file(junk.fileName());
        browse->click();
        // Empties the record, so the message count below starts at the repair.
        ui.clear();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(repair, Qt::LeftButton);
        // The repair runs beside the window, so the message is waited for with the event loop
        // running.
        QTRY_COMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith(QDir::toNativeSeparators(junk.fileName()) +
                                                  QStringLiteral(" cannot be repaired: ")),
                 qPrintable(ui.messages().first()));
        QCOMPARE(QFileInfo(junk.fileName()).size(), qint64(4096)); // left as it was

        ui.file(db);
        // This click works because a failed repair leaves the window open for another choice.
        QTest::mouseClick(browse, Qt::LeftButton);
        ui.clear();
        QTest::mouseClick(repair, Qt::LeftButton);
        QTRY_COMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith(QDir::toNativeSeparators(db) + QStringLiteral(" has been repaired.")),
                 qPrintable(ui.messages().first()));
        QCOMPARE(rowCount(db), 5);
        // The old file stays in the same folder under its name plus ".damaged-" and an ending that
        // isn't fixed, hence the pattern.
        const QStringList kept = QDir(home.path()).entryList({QStringLiteral("Master.db.damaged-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        // The kept file is still a readable database with the same five rows, so nothing is lost
        // if the repaired one is unwanted.
        QCOMPARE(rowCount(home.file(kept.first())), 5);
        QVERIFY(!w.isVisible()); // done

        w.show();
        // With no repair running, Cancel simply closes the window.
        w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QVERIFY(!w.isVisible());
    }

    // The repair runs while the window goes on: it shows the file and the
    // step at once, and Cancel pressed before the repaired copy has taken
    // the file's place leaves every file as it was (clicked at once, while
    // the check runs, or its key or Escape pressed where the focus is, as
    // the click: the window stays; the window's close closes it once the
    // repair has stopped).
    void repairCancelled_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Alt+C") << 1;
        QTest::newRow("Escape") << 2;
        QTest::newRow("the window closed") << 3;
    }
    void repairCancelled()
    {
        QFETCH(int, how);
        qotest::TestHome home;
        Ui::ScriptedUi ui;
        const QString db = home.file(QStringLiteral("Main.db"));
        // The largest file of these tests: the cancel has to arrive while the repair is still
        // running, and a small file could be finished first.
        QVERIFY(makeDatabase(db, 4000));
        QFile f(db);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // Compared again at the end, which shows any half-made copy left in the folder.
        const QStringList filesBefore = QDir(home.path()).entryList(QDir::Files);

        frmRepairData w;
        // Sets the file without going through the dialog.
        w.setFileName(db);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* repair = w.findChild<QPushButton*>(QStringLiteral("cmdExport"));
        auto* cancel = w.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        auto* progress = w.findChild<QLabel*>(QStringLiteral("lblProgress"));
        QTest::mouseClick(repair, Qt::LeftButton);
        // Read right after the click and without waiting, so the text has to be set before the
        // work begins.
        QCOMPARE(progress->text(), QStringLiteral("Step 1 of 3: checking ") + QDir::toNativeSeparators(db));
        // Locked while a repair runs, so a second one can't start on the same file.
        QVERIFY(!repair->isEnabled());
        if (how == 0)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else if (how == 3)
            QVERIFY(!w.close()); // put off until the repair has stopped
        else
            QTest::keyClick(QApplication::focusWidget(), how == 1 ? Qt::Key_C : Qt::Key_Escape,
                            how == 1 ? Qt::AltModifier : Qt::NoModifier);
        QVERIFY(progress->text().startsWith(QStringLiteral("Cancelling the repair of ")));
        QTRY_COMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.messages().first(),
                 QStringLiteral("The repair was cancelled. %1 is left as it was.").arg(QDir::toNativeSeparators(db)));
        // Only the request to close the window ends it after the repair stops; the other three
        // ways leave it open for another try.
        QCOMPARE(w.isVisible(), how != 3); // the window's close closes it once the repair has stopped
        QVERIFY(repair->isEnabled());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == before);
        f.close();
        // entryList() sorts by name by default, so equal folders give equal lists.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(rowCount(db), 2000);
        // One way of cancelling is enough to show that a second run works; the other rows end
        // here.
        if (how != 0)
            return;
        // Pressed again, it repairs the file to its end.
        ui.clear();
        // A cancel still remembered from the first run would stop this one as well.
        QTest::mouseClick(repair, Qt::LeftButton);
        QTRY_COMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith(QDir::toNativeSeparators(db) + QStringLiteral(" has been repaired.")),
                 qPrintable(ui.messages().first()));
        QCOMPARE(rowCount(db), 2000);
        QVERIFY(!w.isVisible());
    }

    // The steps a repair goes through are told as it goes, each beginning
    // at 0 and the last ending at 100; a cancel asked for during a step
    // stops that step.
    void repairTellsItsSteps()
    {
        qotest::TestHome home;
        const QString src = home.file(QStringLiteral("Main.db"));
        QVERIFY(makeDatabase(src, 2000));
        QList<QPair<RepairStep, int>> told;
        RepairProgress p;
        p.report = [&](RepairStep step, int percent) { told.append({step, percent}); };
        RepairResult r = RepairDatabase(src, home.file(QStringLiteral("copy.db")), p);
        QVERIFY2(r.ok, qPrintable(r.message));
        // Four is the least that meets the checks below: the start of each of the three steps and
        // the 100 at the end.
        QVERIFY(told.size() >= 4);
        QCOMPARE(told.first(), qMakePair(RepairStep::Check, 0));
        QVERIFY(told.contains(qMakePair(RepairStep::Copy, 0)));
        QVERIFY(told.contains(qMakePair(RepairStep::CheckCopy, 0)));
        QCOMPARE(told.last(), qMakePair(RepairStep::CheckCopy, 100));

        // Cancelled as the copy begins: the check's statement ran, the copy
        // is stopped and removed.
        std::atomic_bool cancel{false};
        // The repair reads the flag through this pointer, so it has to outlive the call.
        p.cancel = &cancel;
        // Sets the flag from inside the report, which makes the moment exact: the check of the
        // source is over and the copy has just begun.
        p.report = [&](RepairStep step, int) {
            if (step == RepairStep::Copy)
                cancel = true;
        };
        // A new name, because a destination that exists is refused and copy.db is there from the
        // first run.
        const QString dst = home.file(QStringLiteral("copy2.db"));
        r = RepairDatabase(src, dst, p);
        QVERIFY(!r.ok);
        // ok is false for a failure too; only this tells that the user stopped it.
        QVERIFY(r.cancelled);
        QVERIFY(!QFileInfo::exists(dst));
        QCOMPARE(rowCount(src), 1000);
    }

    void repairDatabaseCompacts()
    {
        qotest::TestHome home;
        const QString src = home.file(QStringLiteral("Royalty.db"));
        const QString dst = home.file(QStringLiteral("Royalty2.db"));
        QVERIFY(makeDatabase(src, 2000));
        // Called without the progress argument, so reporting and cancelling are optional.
        const RepairResult r = RepairDatabase(src, dst);
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(r.problems.isEmpty());
        QCOMPARE(rowCount(dst), 1000);
        QCOMPARE(rowCount(src), 1000);
        // SQLite keeps the pages of deleted rows in the file by default. Half the rows are gone,
        // so a copy with just the living ones has to be smaller.
        QVERIFY(QFileInfo(dst).size() < QFileInfo(src).size());
    }

    void repairDatabaseRefuses_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::newRow("missing source") << "missing.db" << "out.db";
        // Here the destination exists as well, so its five rows are counted again afterwards.
        QTest::newRow("same file") << "a.db" << "a.db";
        QTest::newRow("no destination") << "a.db" << "";
        QTest::newRow("destination exists") << "a.db" << "b.db";
        // The only row whose source exists but can't be read.
        QTest::newRow("not a database") << "junk.db" << "out.db";
    }
    void repairDatabaseRefuses()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        qotest::TestHome home;
        QVERIFY(makeDatabase(home.file(QStringLiteral("a.db")), 10));
        QVERIFY(makeDatabase(home.file(QStringLiteral("b.db")), 10));
        QFile junk(home.file(QStringLiteral("junk.db")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'j'));
        junk.close();
        // An empty name is kept empty; passing it to file() could give the folder's path in its
        // place.
        const QString dst = destination.isEmpty() ? QString() : home.file(destination);
        // Noted before the call, because afterwards a file already there couldn't be told from one
        // the repair made.
        const bool existed = !dst.isEmpty() && QFileInfo::exists(dst);
        const RepairResult r = RepairDatabase(home.file(source), dst);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        // A refused repair leaves no new file behind.
        if (!dst.isEmpty() && !existed)
            QVERIFY(!QFileInfo::exists(dst));
        // A file that was there before keeps its 10 - 5 = 5 rows, so it was neither overwritten
        // nor removed.
        if (existed)
            QCOMPARE(rowCount(dst), 5);
    }
};

// The windows need a full application object, which the main() made here provides before the first
// test runs.
QTEST_MAIN(tst_MiscWindows)
#include "tst_misc_windows.moc"
