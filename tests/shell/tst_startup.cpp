// The program's start up to its first window, run in this process with the
// scripted responder: a server that does not answer, Server.ini naming an
// unknown driver (and a hand-written one made private), a read-only and a
// full data folder, damaged database files (pages overwritten inside too, and
// when the whole file is read), a copy already running, and a second station
// joining a server site. Every
// refusal shows its message and leaves every database file as it was.
#include "DamagedFile.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"
#include "shell/login/CoreWindows.h"
#include "shell/login/frmLogin.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/repair/frmRepairData.h"
#include "shell/setup/DataIni.h"
#include "shell/setup/Setup.h"
#include "shell/startup/StartUp.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTcpServer>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Every database file of the folder (journals included) with its checksum.
QMap<QString, QByteArray> databaseFiles(const QString& dir)
{
    // Maps file name to SHA-256, so comparing the map from before a start with the one from after
    // shows a changed, added or removed file in a single QCOMPARE.
    QMap<QString, QByteArray> sums;
    // The pattern has a star on both sides of .db: besides QuarryOffice.db it takes in its journal
    // and a name such as QuarryOffice.db.damaged-1, so a leftover copy of a repair shows up as a
    // difference too.
    for (const QFileInfo& fi : QDir(dir).entryInfoList({QStringLiteral("*.db*")}, QDir::Files)) {
        QFile f(fi.absoluteFilePath());
        // A file that cannot be opened gets no entry, while an empty one still gets the checksum
        // of no bytes.
        if (f.open(QIODevice::ReadOnly))
            sums.insert(fi.fileName(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return sums;
}

// A data folder made by the first-run setup, every connection closed again.
bool setUp(QString* error, const QString& database = QStringLiteral("QuarryOffice"))
{
    // The company name is looked for again in the login window's list, so it must stay the same as
    // the text in repairWindowOffered.
    SetupValues v;
    v.company = QStringLiteral("Shree Stone Crusher");
    v.finYear = QStringLiteral("2024-2025");
    v.sitePassword = QStringLiteral("site1");
    v.user = QStringLiteral("admin");
    v.password = QStringLiteral("secret");
    v.database = database;
    const bool ok = RunSetup(v, error);
    // The setup runs in the same process as the start that is tested afterwards, so the login
    // state it filled is cleared whether it succeeded or not.
    resetLoginState();
    return ok;
}

// A TCP port on which nothing listens.
int closedPort()
{
    QTcpServer s;
    // Port 0 lets the system pick a free port, so the test does not depend on a fixed number that
    // another program may hold.
    s.listen(QHostAddress::LocalHost, 0);
    // The number must be read while the server still listens; after close() serverPort() gives 0.
    const int port = s.serverPort();
    s.close();
    return port;
}

// Writes the server settings of the current home folder. It must be called after that home is
// chosen and before StartUp::begin reads them.
void writeServerIni(const QString& driver, const QString& host, int port, const QString& login,
                    const QString& database)
{
    // The fifth value is the password, left empty for each caller of this helper.
    AppEnv::writeServerSettings({driver, host, port, login, QString(), database});
}

// A filesystem mounted over a folder for the length of a test (root only).
class Mount {
public:
    // A small tmpfs of `size` ("4m").
    static std::unique_ptr<Mount> tmpfs(const QString& dir, const char* size)
    {
        // Mounting needs root. A null result means "not possible here", which the caller turns
        // into a skipped test and not a failure.
        if (::geteuid() != 0)
            return nullptr;
        const QByteArray d = QFile::encodeName(dir);
        // The size limit is what lets fill() reach the end of the space quickly; mode 0700 keeps
        // the new root folder open to its owner alone.
        const QByteArray opts = QByteArray("size=") + size + ",mode=0700";
        if (::mount("tmpfs", d.constData(), "tmpfs", 0, opts.constData()) != 0)
            return nullptr;
        // The constructor is private, so std::make_unique could not call it.
        return std::unique_ptr<Mount>(new Mount(d));
    }
    // The folder itself again, read-only.
    static std::unique_ptr<Mount> readOnly(const QString& dir)
    {
        if (::geteuid() != 0)
            return nullptr;
        const QByteArray d = QFile::encodeName(dir);
        // Binding the folder onto itself makes it a mount of its own, so the read-only flag set
        // below touches this folder and not the whole filesystem it lies on.
        if (::mount(d.constData(), d.constData(), nullptr, MS_BIND, nullptr) != 0)
            return nullptr;
        // The object takes over the mount before the second call: if the remount fails, returning
        // null destroys m and its destructor undoes the bind.
        auto m = std::unique_ptr<Mount>(new Mount(d));
        // Linux ignores the read-only flag in the first bind call, so it takes this second one, a
        // remount of the bind, to set it.
        if (::mount(nullptr, d.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return nullptr;
        return m;
    }
    // MNT_DETACH takes the mount out of the folder tree at once even if a file in it is still
    // open; a plain unmount would fail as busy.
    ~Mount() { ::umount2(m_dir.constData(), MNT_DETACH); }

private:
    // An object exists just for a folder that has been mounted, so the destructor can unmount
    // without asking.
    explicit Mount(QByteArray dir) : m_dir(std::move(dir)) {}
    QByteArray m_dir;
};

// Fills the folder's filesystem to the last byte.
void fill(const QString& dir)
{
    QFile f(QDir(dir).filePath(QStringLiteral("filler.bin")));
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QByteArray big(64 * 1024, 'x');
    // Large blocks use up most of the space quickly. The flush after each write matters because a
    // full disk may show itself only when QFile's buffer is handed to the system.
    while (f.write(big) == big.size() && f.flush()) {
    }
    const QByteArray small(512, 'x');
    // The space left is now less than a large block, so blocks of 512 bytes go on until one of
    // them fails as well.
    while (f.write(small) == small.size() && f.flush()) {
    }
    f.close();
}

// True when at least one message contains the text, wherever it stands in the list; false for an
// empty list.
bool has(const QStringList& messages, const QString& part)
{
    for (const QString& m : messages)
        if (m.contains(part))
            return true;
    return false;
}

// The repair window, when it opens, is shown and its Repair button pressed;
// shownFile gets the file name it shows.
void pressRepair(Ui::ScriptedUi& ui, QString* shownFile = nullptr)
{
    // Has to be set before StartUp::begin, which opens the window and waits in it. The lambda
    // keeps only the pointer, so the caller's string must outlive the start.
    ui.onModal([shownFile](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        // A window other than the repair window is answered as if it had been closed, so an
        // unexpected one does not hang the test.
        if (!d || w->objectName() != QLatin1String("frmRepairData"))
            return int(QDialog::Rejected);
        // The name is read before the button is pressed, so it is what the window offered by
        // itself.
        if (shownFile)
            *shownFile = w->findChild<QLineEdit*>(QStringLiteral("txtFileName"))->text();
        d->show();
        // The click below goes through the real window, so it has to be on the screen first.
        if (!QTest::qWaitForWindowExposed(d))
            return int(QDialog::Rejected);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdExport")), Qt::LeftButton);
        // The repair runs on while the window waits: its end is awaited.
        auto* repair = qobject_cast<frmRepairData*>(w);
        // qWaitFor keeps handling events, which lets the repair report its end. After 60 seconds
        // without an end the window counts as rejected.
        if (!repair || !QTest::qWaitFor([repair] { return !repair->repairing(); }, 60000))
            return int(QDialog::Rejected);
        // Passes on the result the window set for itself, so the start sees the same value as
        // after a user's repair.
        return d->result();
    });
}

// A modal window is recorded with its object name as the text, which is what is compared here.
bool setupWindowShown(const Ui::ScriptedUi& ui)
{
    for (const Ui::Shown& s : ui.shown())
        if (s.kind == Ui::Shown::Modal && s.text == QLatin1String("frmSetup"))
            return true;
    return false;
}

// A table of weighings over many pages, with an index, that nothing at
// start-up or login reads.
void addWeighings(const QString& file)
{
    // QVERIFY returns from the function it stands in, so helpers that use it have to be void.
    Connection c;
    ConnectionParams p;
    p.database = file;
    QVERIFY(c.open(p));
    QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstWeighing (Id INTEGER PRIMARY KEY, Truck VARCHAR(20), Net INTEGER)")));
    QVERIFY(c.exec(QStringLiteral("CREATE INDEX ixTstWeighingTruck ON tstWeighing (Truck)")));
    // One transaction for all the rows; otherwise each of the 2000 inserts would be committed to
    // disk by itself.
    QVERIFY(c.exec(QStringLiteral("BEGIN")));
    // The truck number is i % 97 in four digits, so the numbers run from GJ03AB0000 to GJ03AB0096
    // and repeat: i = 5, 102, 199 and so on up to 1945 all give GJ03AB0005, which makes 21 rows.
    for (int i = 1; i <= 2000; ++i)
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstWeighing (Id, Truck, Net) VALUES (?, ?, ?)"),
                       {i, QStringLiteral("GJ03AB%1").arg(i % 97, 4, 10, QLatin1Char('0')), 8000 + i}));
    QVERIFY(c.exec(QStringLiteral("COMMIT")));
    // The connection is closed before the caller overwrites a page, so the rows are in the file
    // and no open connection writes over the damage.
    c.close();
}

// Damages a database file the way files get damaged.
void damage(const QString& file, const QString& how)
{
    // These two kinds work on a table added for the purpose, so the damage lies where opening the
    // file and logging in do not come across it by chance.
    if (how == QLatin1String("table page") || how == QLatin1String("index page")) {
        addWeighings(file);
        // The table's root page and the index's are different pages: losing the first loses the
        // way to the rows, losing the second only what can be built again from the table.
        QVERIFY(qotest::overwriteRootPage(file, how == QLatin1String("table page")
                                                    ? QStringLiteral("tstWeighing")
                                                    : QStringLiteral("ixTstWeighingTruck")));
        return;
    }
    QFile f(file);
    // ReadWrite keeps the content; opening with WriteOnly would empty the file before it could be
    // damaged.
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    if (how == QLatin1String("garbage")) {
        // Writing starts at position 0 and covers the 100 bytes of the SQLite header, by which a
        // file is known as a database. The length stays the same.
        f.write(QByteArray(100, '#'));
    } else if (how == QLatin1String("truncated")) {
        // The extra 100 bytes make the file end inside a page: 40960 bytes become 20580, which is
        // 5 pages of 4096 and 100 bytes more.
        QVERIFY(f.resize(size / 2 + 100));
    } else if (how == QLatin1String("empty")) {
        QVERIFY(f.resize(0));
    } else if (how == QLatin1String("free tail")) {
        // The last pages, free ones, are lost (a copy cut short).
        QVERIFY(f.resize(size - 8 * 4096));
    }
}

// Rows added and removed again: the end of the file is free pages.
void addFreePagesAtTheEnd(const QString& file)
{
    // Prepares a file for the "free tail" damage, which takes 8 pages of 4096 bytes, 32768 in all,
    // off the end. It must run first, or the cut would hit pages in use.
    Connection c;
    ConnectionParams p;
    p.database = file;
    QVERIFY(c.open(p));
    QVERIFY(c.exec(QStringLiteral("CREATE TABLE Filler (b TEXT)")));
    // A row of 4000 characters nearly fills a page of 4096, so 64 rows take about 64 pages, far
    // more than the 8 that are cut off later.
    for (int i = 0; i < 64; ++i)
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Filler (b) VALUES (?)"), {QString(4000, QLatin1Char('f'))}));
    // Dropping the table puts its pages on SQLite's free list; the file itself does not get
    // shorter.
    QVERIFY(c.exec(QStringLiteral("DROP TABLE Filler")));
    c.close();
}

} // namespace

// Each slot makes its own home folder, brings it into the state under test, notes the checksums
// where files must not change, queues the answers in a ScriptedUi and only then calls
// StartUp::begin. No value from begin() means the start went on to the login window; a value says
// why it ended. Slots ending in _data supply the rows for the slot of the same name.
class tst_StartUp : public QObject {
    Q_OBJECT

private slots:
    void serverDownLeadsToTheOfflineQuestion_data()
    {
        // True when the database name has been noted in the folder beforehand, as on a station
        // that was set up; false leaves PeekDataIni() empty.
        QTest::addColumn<bool>("dataIni");
        QTest::addColumn<QString>("database"); // Server.ini's database= ("" when it names none)
        QTest::newRow("set-up station") << true << "site";
        QTest::newRow("station that never reached the server") << false << "site";
        // A new folder whose Server.ini names no database: the site's
        // database goes by the default name, no name is asked for.
        QTest::newRow("new folder, no database named") << false << "";
    }
    void serverDownLeadsToTheOfflineQuestion()
    {
        QFETCH(bool, dataIni);
        QFETCH(QString, database);
        qotest::TestHome home;
        writeServerIni(QStringLiteral("QPSQL"), QStringLiteral("127.0.0.1"), closedPort(), QStringLiteral("quarry"),
                       database);
        // Written before the checksums are taken and before the start, which finds it as an
        // earlier run would have left it.
        if (dataIni)
            QVERIFY(WriteDataIni(QStringLiteral("site")));
        const auto before = databaseFiles(home.path());
        Ui::ScriptedUi ui;
        // Answers are used in the order they are queued: Ok closes the refusal, No declines to go
        // on offline. Swapped, they would go to the wrong questions.
        ui.answer(Ui::Answer::Ok);
        ui.answer(Ui::Answer::No);
        StartUp start({});
        start.quitOnEnd = false;
        // Declining is a normal end and not an error of the settings or files, hence Ended.
        QCOMPARE(start.begin(), std::optional<int>(StartUp::Ended));
        // A server that is down must not be taken for a folder that was never set up, or the user
        // would be led to make a second, separate site.
        QVERIFY(!setupWindowShown(ui));
        // The refusal first, with its reason under it; then the offline question.
        const QStringList told = ui.messages();
        QCOMPARE(told.size(), 2);
        QVERIFY2(told[0].startsWith(QStringLiteral("Server Not Abaliable Please Contact Server Provider...\r\n")),
                 qPrintable(told[0]));
        QVERIFY2(told[0].contains(QStringLiteral("cannot be reached")), qPrintable(told[0]));
        QCOMPARE(told[1], QStringLiteral("Are You Want to Countinue Offline WeightBridge System ?"));
        // An input box would mean that the start asked for a database name, which it must not do
        // even in the row that names none.
        for (const Ui::Shown& s : ui.shown())
            QVERIFY2(s.kind != Ui::Shown::Input, qPrintable(s.text));
        // Unlike the refusals in the other tests, this one comes after the login window was made,
        // so the window exists and says itself that the program has ended.
        QVERIFY(start.loginWindow()->programEnded());
        // A failed attempt leaves the noted database name as it was: "site" where it was written,
        // nothing where it was not.
        QCOMPARE(PeekDataIni(), dataIni ? QStringLiteral("site") : QString());
        QCOMPARE(databaseFiles(home.path()), before);
    }

    void setupWindowOnlyForAFolderNeverSetUp()
    {
        qotest::TestHome home;
        // No answer and no window handler are given, so the setup window comes back unaccepted.
        Ui::ScriptedUi ui; // the setup window is closed unanswered
        StartUp start({});
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::optional<int>(StartUp::Ended));
        QVERIFY(setupWindowShown(ui));
        QVERIFY(ui.messages().isEmpty());
        // Closing the setup must leave the folder as new; a half-made database would make the next
        // start take it for one that was set up.
        QVERIFY(databaseFiles(home.path()).isEmpty());
    }

    void unknownDriverIsRefused()
    {
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        // Written after a working setup, so the driver name is the only thing that can stop this
        // start.
        writeServerIni(QStringLiteral("QMYSQL"), QStringLiteral("127.0.0.1"), 3306, QString(), QString());
        const auto before = databaseFiles(home.path());
        Ui::ScriptedUi ui;
        StartUp start({});
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::optional<int>(StartUp::BadSettings));
        QCOMPARE(ui.messages().size(), 1);
        // The message has to name both the bad value and the file it stands in, so that the user
        // knows what to correct and where.
        QVERIFY(ui.messages().first().contains(QStringLiteral("\"QMYSQL\"")));
        QVERIFY(ui.messages().first().contains(QStringLiteral("Server.ini")));
        QCOMPARE(int(ui.last()->icon), int(Ui::Icon::Critical));
        // The driver is refused before the login window is made.
        QVERIFY(!start.loginWindow());
        QCOMPARE(databaseFiles(home.path()), before);
        // the scripted setup refuses it too
        qotest::TestHome other;
        // The new home has its own settings, so the bad driver is written again, this time before
        // any setup.
        writeServerIni(QStringLiteral("QMYSQL"), QStringLiteral("127.0.0.1"), 3306, QString(), QString());
        // The setup has to look at the driver before it creates anything, as the empty folder
        // below shows.
        QVERIFY(!setUp(&error));
        QVERIFY(error.contains(QStringLiteral("\"QMYSQL\"")));
        QVERIFY(databaseFiles(other.path()).isEmpty());
    }

    void folderThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only") << "read-only" << "";
        // The system's own text for "no space left", taken at run time because its wording depends
        // on the system and its language.
        QTest::newRow("full") << "full" << QString::fromLocal8Bit(std::strerror(ENOSPC));
    }
    void folderThatCannotBeWritten()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        qotest::TestHome home;
        // Declared after home, so it is destroyed first: the folder is unmounted before home
        // cleans it up.
        std::unique_ptr<Mount> mount;
        QString error;
        if (kind == QLatin1String("full")) {
            // The small filesystem is mounted before the setup, so that the database files lie in
            // it. The read-only case goes the other way round, as the setup needs to write first.
            mount = Mount::tmpfs(home.path(), "4m");
            if (!mount)
                QSKIP("a small filesystem cannot be mounted here (needs root)");
            QVERIFY2(setUp(&error), qPrintable(error));
            fill(home.path());
        } else {
            QVERIFY2(setUp(&error), qPrintable(error));
            // Permission bits do not hold root back, so root needs a read-only mount where an
            // ordinary user only needs the write bit removed.
            if (::geteuid() != 0) {
                QVERIFY(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
            } else {
                mount = Mount::readOnly(home.path());
                if (!mount)
                    QSKIP("the folder cannot be mounted read-only here");
            }
        }
        // Taken after the folder was filled or locked, so it holds the state the start finds.
        const auto before = databaseFiles(home.path());
        Ui::ScriptedUi ui;
        StartUp start({});
        start.quitOnEnd = false;
        const auto code = start.begin();
        // Write permission comes back before the checks, since a failed check leaves the function
        // at once and the folder could then not be removed.
        QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(code, std::optional<int>(StartUp::FolderNotWritable));
        QCOMPARE(ui.messages().size(), 1);
        const QString message = ui.messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("The data folder %1 cannot be written: ").arg(home.path())),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        // The lock file cannot be created in such a folder either; that must not be reported as
        // another copy holding it.
        QVERIFY(!message.contains(QStringLiteral("already running")));
        QVERIFY(!start.loginWindow());
        QCOMPARE(databaseFiles(home.path()), before);
    }

    void damagedDatabaseFile_data()
    {
        // The last column is how the message goes on after "it ", so each kind of damage has to be
        // told apart and not just reported as unusable.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("problem");
        QTest::newRow("main: garbage") << "QuarryOffice.db" << "garbage" << "is not a database file";
        QTest::newRow("main: truncated") << "QuarryOffice.db" << "truncated" << "is cut short";
        QTest::newRow("main: empty") << "QuarryOffice.db" << "empty" << "is empty";
        QTest::newRow("local: garbage") << "Master.db" << "garbage" << "is not a database file";
        QTest::newRow("local: truncated") << "Master.db" << "truncated" << "is cut short";
        QTest::newRow("local: empty") << "Master.db" << "empty" << "is empty";
        // The text stops at the open bracket because the detail that follows is not fixed by the
        // test.
        QTest::newRow("main: table page overwritten") << "QuarryOffice.db" << "table page" << "is damaged inside (";
        QTest::newRow("local: index page overwritten") << "Master.db" << "index page" << "is damaged inside (";
    }
    void damagedDatabaseFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(QString, problem);
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        // The damage is done before the checksums are taken: what must stay unchanged is the
        // damaged file, which may still be of use for a rescue.
        damage(home.file(file), how);
        const auto before = databaseFiles(home.path());
        Ui::ScriptedUi ui;
        // Exactly one question is expected, so one answer is enough.
        ui.answer(Ui::Answer::No); // no repair
        StartUp start({});
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::optional<int>(StartUp::DamagedDatabase));
        QCOMPARE(ui.messages().size(), 1);
        const QString message = ui.messages().first();
        // With Master.db cut in half, the message begins "The database file", gives the full path
        // in the system's notation, and goes on "cannot be used: it is cut short".
        QVERIFY2(message.startsWith(QStringLiteral("The database file %1 cannot be used: it %2")
                                        .arg(QDir::toNativeSeparators(home.file(file)), problem)),
                 qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("Open the repair window?")));
        QCOMPARE(int(ui.last()->buttons), int(Ui::Buttons::YesNo));
        QVERIFY(!start.loginWindow());
        QCOMPARE(databaseFiles(home.path()), before);
    }

    // Yes opens the repair window with the file; its repair lets the start go on.
    void repairWindowOffered()
    {
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        const QString file = home.file(QStringLiteral("QuarryOffice.db"));
        // The free pages have to be there before the cut, so that no row is lost and the repair
        // can succeed.
        addFreePagesAtTheEnd(file);
        damage(file, QStringLiteral("free tail"));
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        QString shownFile;
        // Yes answers the question; this handler then works the window that the question opens.
        // Both are in place before begin(), which does not return in between.
        pressRepair(ui, &shownFile);
        StartUp start({});
        start.quitOnEnd = false;
        const auto code = start.begin();
        // No code means that the repaired file was accepted and the same start went on, without
        // the user starting the program again.
        QVERIFY2(!code, qPrintable(ui.messages().join('|')));
        QCOMPARE(shownFile, QDir::toNativeSeparators(file));
        QVERIFY2(has(ui.messages(), QStringLiteral("has been repaired")), qPrintable(ui.messages().join('|')));
        QVERIFY(start.loginWindow()->isVisible());
        // The company is read from the database, so its name here shows that the data came through
        // the repair.
        QCOMPARE(start.loginWindow()->findChild<QComboBox*>(QStringLiteral("cmbCompany"))->currentText(),
                 QStringLiteral("Shree Stone Crusher"));
        // The damaged file is kept beside the repaired one under a new name, and there is exactly
        // one such copy.
        QCOMPARE(QDir(home.path()).entryList({QStringLiteral("QuarryOffice.db.damaged-*")}, QDir::Files).size(), 1);
    }

    // Pages overwritten inside a file: the start says so and offers the
    // repair window. A damaged index is rebuilt from its table and the start
    // goes on; a lost table page cannot be repaired and the start ends.
    void damageInsideOffersTheRepairWindow_data()
    {
        // The last column is whether the repair can succeed, which decides between the two halves
        // of the test.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("repaired");
        QTest::newRow("main: index page") << "QuarryOffice.db" << "index page" << true;
        QTest::newRow("main: table page") << "QuarryOffice.db" << "table page" << false;
        QTest::newRow("local: index page") << "Master.db" << "index page" << true;
    }
    void damageInsideOffersTheRepairWindow()
    {
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(bool, repaired);
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        const QString path = home.file(file);
        damage(path, how);
        const auto before = databaseFiles(home.path());
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        pressRepair(ui);
        StartUp start({});
        start.quitOnEnd = false;
        const auto code = start.begin();
        const QStringList messages = ui.messages();
        // value(0) gives an empty string when no message was shown, so the check fails with a
        // report where first() on an empty list would crash.
        QVERIFY2(messages.value(0).startsWith(QStringLiteral("The database file %1 cannot be used: it is damaged "
                                                             "inside (")
                                                  .arg(QDir::toNativeSeparators(path))),
                 qPrintable(messages.join('|')));
        QVERIFY(messages.value(0).endsWith(QStringLiteral("Open the repair window?")));
        if (repaired) {
            QVERIFY2(!code, qPrintable(messages.join('|')));
            QVERIFY2(has(messages, QStringLiteral("has been repaired")), qPrintable(messages.join('|')));
            QVERIFY(start.loginWindow()->isVisible());
            ConnectionParams p;
            p.database = path;
            Connection c;
            QVERIFY(c.open(p));
            // quick_check looks at the structure of the pages but does not compare an index with
            // its table; the count below covers that side.
            QCOMPARE(c.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
            // Looks rows up by Truck, the indexed column. The expected 21 are the rows i = 5 + 97
            // * k up to 2000, with k from 0 to 20.
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstWeighing WHERE Truck = 'GJ03AB0005'")).toInt(),
                     21);
        } else {
            // After a repair that fails, the file is still refused with the same code as if no
            // repair had been tried.
            QCOMPARE(code, std::optional<int>(StartUp::DamagedDatabase));
            QVERIFY2(has(messages, QStringLiteral("cannot be repaired")), qPrintable(messages.join('|')));
            QVERIFY(messages.last().contains(QStringLiteral("still cannot be used: it is damaged inside")));
            QVERIFY(!start.loginWindow());
            // A failed repair leaves the damaged file byte for byte as it was and adds no copy
            // beside it, since the checksums would list that too.
            QCOMPARE(databaseFiles(home.path()), before);
        }
    }

    // Reading a large file whole takes seconds: it is read at the first
    // start of a day and after a run that did not end; a small file at every
    // start.
    void damageInsideIsLookedForWhenDue_data()
    {
        // A limit of 0 MB makes the test's small file count as large; 64 makes it count as small.
        // Thus no large file has to be made.
        QTest::addColumn<int>("everyStartUpToMb");
        // 0 is today, 1 yesterday, and -1 means that no check was ever noted.
        QTest::addColumn<int>("lastCheckDaysAgo");
        QTest::addColumn<bool>("lockLeftBehind");
        QTest::addColumn<bool>("looked");
        QTest::newRow("large, checked today") << 0 << 0 << false << false;
        QTest::newRow("large, checked yesterday") << 0 << 1 << false << true;
        QTest::newRow("large, never checked") << 0 << -1 << false << true;
        QTest::newRow("large, checked today, last run did not end") << 0 << 0 << true << true;
        QTest::newRow("small, checked today") << 64 << 0 << false << true;
    }
    void damageInsideIsLookedForWhenDue()
    {
        QFETCH(int, everyStartUpToMb);
        QFETCH(int, lastCheckDaysAgo);
        QFETCH(bool, lockLeftBehind);
        QFETCH(bool, looked);
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        // The damage serves as a detector: it is reported exactly when the file was read whole,
        // because the login does not touch the overwritten table.
        damage(home.file(QStringLiteral("QuarryOffice.db")), QStringLiteral("table page"));
        {
            // The braces let go of the registry object before the start reads these values.
            const auto reg = AppEnv::registry();
            reg->setValue(QStringLiteral("StartUp/CheckEveryStartUpToMB"), everyStartUpToMb);
            // For -1 the entry is left out altogether, as in a folder where no check has run yet.
            if (lastCheckDaysAgo >= 0)
                reg->setValue(QStringLiteral("StartUpCheck/QuarryOffice.db"),
                              QDate::currentDate().addDays(-lastCheckDaysAgo).toString(Qt::ISODate));
        }
        if (lockLeftBehind) {
            QFile lock(home.file(QStringLiteral("quarryoffice.lock")));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // The lines are process number, program and host. No process runs under so high a
            // number on Linux, so the lock counts as left behind by a run that did not end. The
            // file is closed at the end of this block, before the start reads it.
            lock.write("2147483000\nquarryoffice\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        Ui::ScriptedUi ui;
        // Used only in the rows where the damage is found; in the other row no question comes up.
        ui.answer(Ui::Answer::No);
        StartUp start({});
        start.quitOnEnd = false;
        const auto code = start.begin();
        if (looked) {
            QCOMPARE(code, std::optional<int>(StartUp::DamagedDatabase));
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY(ui.messages().first().contains(QStringLiteral("cannot be used: it is damaged inside")));
        } else {
            // The file is damaged here as well, yet the start goes on without a word: the price of
            // not reading a large file at every start.
            QCOMPARE(code, std::nullopt);
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        }
    }

    // A sound file's check is noted for the day; the next start that day
    // does not read it again.
    void cleanCheckIsNotedForTheDay()
    {
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        Ui::ScriptedUi ui;
        {
            // The start gets a block of its own, so it is over and destroyed before its notes are
            // read.
            StartUp start({});
            start.quitOnEnd = false;
            QCOMPARE(start.begin(), std::nullopt);
        }
        const auto reg = AppEnv::registry();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // The key is the file name and the value the date in ISO form, the same form
        // damageInsideIsLookedForWhenDue writes. Both the main and the local file get a note.
        QCOMPARE(reg->value(QStringLiteral("StartUpCheck/QuarryOffice.db")).toString(), today);
        QCOMPARE(reg->value(QStringLiteral("StartUpCheck/Master.db")).toString(), today);
        QVERIFY(ui.messages().isEmpty());
    }

    // Server.ini written by hand, readable by everybody, holds the server's
    // password: the start makes it its owner's only.
    void handWrittenServerIniBecomesPrivate()
    {
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        const QString ini = home.file(QStringLiteral("Server.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Server]\ndriver=QSQLITE\nlogin=quarry\npassword=server-secret\n");
        }
        // Set after writing, so the starting point does not depend on the file mode the system
        // gives new files.
        QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        Ui::ScriptedUi ui;
        StartUp start({});
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::nullopt);
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // None of the four group and other bits may be left, whichever of them were set before.
        QCOMPARE(QFileInfo(ini).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(ini).permissions() & QFile::ReadOwner);
        // Tightening the permissions must not cost the content: the password is still read as it
        // was written.
        QCOMPARE(AppEnv::serverSettings().password, QStringLiteral("server-secret"));
    }

    void secondStartIsRefused()
    {
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        // A real lock held by this process stands for the running copy. Its process is alive, so
        // the lock cannot be taken for a stale one.
        QLockFile running(home.file(QStringLiteral("quarryoffice.lock")));
        // Waiting time 0: the lock is either free now or the test fails.
        QVERIFY(running.tryLock(0));
        const auto before = databaseFiles(home.path());
        Ui::ScriptedUi ui;
        StartUp start({});
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::optional<int>(StartUp::Ended));
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Quarry Office is already running on the data folder %1.")
                                                .arg(QDir::toNativeSeparators(home.path()))});
        // The refusal comes before the login window is made, so the second copy does not get as
        // far as the databases.
        QVERIFY(!start.loginWindow());
        QCOMPARE(databaseFiles(home.path()), before);
    }

    // The lock of a copy that has ended does not count as running.
    void lockOfAnEndedRunIsTakenOver()
    {
        qotest::TestHome home;
        QString error;
        QVERIFY2(setUp(&error), qPrintable(error));
        QProcess ended;
        // The command ends at once, which gives a process number that was really in use and no
        // longer is.
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        // Read while QProcess still knows it; after the process has finished processId() gives 0.
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QFile lock(home.file(QStringLiteral("quarryoffice.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The host has to be this machine: a process number says nothing about a process on
        // another one, so a lock with a foreign host name could not be judged this way.
        lock.write(QByteArray::number(pid) + "\nquarryoffice\n" + QSysInfo::machineHostName().toUtf8()
                   + "\n");
        // Closing brings the lines to disk; without it the start could find an empty lock file.
        lock.close();
        Ui::ScriptedUi ui;
        StartUp start({});
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::nullopt);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(start.loginWindow()->isVisible());
    }

    // A second data folder whose Server.ini names the site's PostgreSQL
    // database logs in to the set-up company without a setup of its own;
    // its host may be a list, whose first host refuses.
    void secondStationJoins_data()
    {
        // <server> is replaced at run time by the host in QO_PG_HOST. In the second row the first
        // host of the list refuses, so the connection has to go on to the next.
        QTest::addColumn<QString>("hosts");
        QTest::newRow("one host") << "<server>";
        QTest::newRow("host list") << "127.0.0.3,<server>";
    }
    void secondStationJoins()
    {
        QFETCH(QString, hosts);
        if (!qotest::pgAvailable())
            QSKIP("PostgreSQL is not available (QO_PG_HOST unset)");
        // Makes the site's database on the server with its company, as the first station would
        // have done.
        qotest::TestDb site(qotest::Engine::PostgreSQL);
        QVERIFY2(site.ok(), qPrintable(site.error()));
        // The site was made in this process, so its login state is cleared; the station has to
        // find everything by itself.
        resetLoginState();
        QTemporaryDir station;
        // From here on the settings and local files are those of the new, empty folder, so
        // Server.ini below is written there.
        AppEnv::setHome(station.path());
        writeServerIni(QStringLiteral("QPSQL"),
                       hosts.replace(QStringLiteral("<server>"), qEnvironmentVariable("QO_PG_HOST")),
                       qEnvironmentVariableIntValue("QO_PG_PORT"), qEnvironmentVariable("QO_PG_USER"), site.dbName());

        Ui::ScriptedUi ui;
        // The callback registers the core windows. The other tests pass none because they stop at
        // the login window, while this one goes on to the main window.
        StartUp start([] { registerCoreWindows(); });
        start.quitOnEnd = false;
        QCOMPARE(start.begin(), std::nullopt);
        // The folder is as new as in setupWindowOnlyForAFolderNeverSetUp, but the database on the
        // server is already set up, so no setup may be asked for.
        QVERIFY(!setupWindowShown(ui));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        // Joining notes the site's database name in the folder, so the next start knows it as a
        // set-up station.
        QCOMPARE(PeekDataIni(), site.dbName());
        // The company data stay on the server, but each station has a local database of its own,
        // which the start creates.
        QVERIFY(QFile::exists(QDir(station.path()).filePath(QStringLiteral("Master.db"))));
        frmLogin* login = start.loginWindow();
        // Keyboard focus is given only to an active window, and the typing below depends on it.
        QVERIFY(QTest::qWaitForWindowActive(login));
        QCOMPARE(login->findChild<QComboBox*>(QStringLiteral("cmbCompany"))->currentText(),
                 QStringLiteral("Test Stone Crusher"));
        QCOMPARE(login->findChild<QComboBox*>(QStringLiteral("cmbYear"))->currentText(), QStringLiteral("2024-2025"));

        // The user clicks into the site password, types the passwords and presses Login.
        QTest::mouseClick(login->findChild<QLineEdit*>(QStringLiteral("txtSoftPw")), Qt::LeftButton);
        // The focus may arrive a little after the click, so this tries again until it is there;
        // keys sent earlier would go elsewhere.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtSoftPw"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("site1"));
        // Moving on by Tab also tests the tab order: site password, then user, then password. In
        // another order the texts would land in the wrong fields and the login would fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("admin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
        QTest::mouseClick(login->findChild<XPButton*>(QStringLiteral("cmdLogin")), Qt::LeftButton);
        // Checked before the login result, so a refused login fails with its message in the
        // report.
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(login->loginCompleted());
        QVERIFY(start.mainWindow()->isVisible());
        QCOMPARE(ls().CompanyName, QStringLiteral("Test Stone Crusher"));
        // Still one company: the second station joined the existing one and did not add its own.
        QCOMPARE(CnMain().scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyMast")).toInt(), 1);
    }
};

// Builds the application object, which the windows need, and runs the slots. The .moc file is
// included below because the Q_OBJECT class stands in a .cpp file and not in a header.
QTEST_MAIN(tst_StartUp)
#include "tst_startup.moc"
