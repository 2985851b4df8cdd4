// The backup settings window and the backup run: the settings row saved and
// read back, the refusals, the schedule's decisions, the copies and the
// archive (their databases open and hold the rows), the missing or
// unwritable folder, the all-or-nothing copy, a waiting hand-over password
// left out of the copies, the column upgrades of older
// databases; and the zip writer and reader underneath.
#include "HoldWork.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/entry/ShownRecord.h"
#include "core/handover/PassHandOver.h"
#include "core/routines/Dates.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/archive/ZipArchive.h"
#include "platform/xpbutton/XPButton.h"
#include "shell/backup/BackupRules.h"
#include "shell/backup/BackupRun.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/DatabaseCopy.h"
#include "shell/backup/ServerDump.h"
#include "shell/backup/frmAutoBackup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <unistd.h>

using backup::BackupSettings;
using backup::RunOutcome;

namespace {

// The address goes into the stored settings and also into the expected message texts, so the
// "Email Data To Email Id : " comparisons check that the saved address is the one shown.
const QString kMail = QStringLiteral("office@example.com");

// The plainest schedule that can run: daily, "E" so that a second run on the same day still
// copies, and "ON", which lets an unforced run through when the user is logged on. The mail fields
// keep their defaults, so a run with these settings ends with the copies and writes no archive.
// Tests change single fields from here, such as EFTime to "F" for the first time of a day.
BackupSettings settingsFor(const QString& folder)
{
    BackupSettings s;
    s.Path = folder;
    s.BackupType = QStringLiteral("D");
    s.EFTime = QStringLiteral("E");
    s.BackupTime = QStringLiteral("ON");
    return s;
}

// With an address and AutoEmail set, a forced run goes on after the copies to write the archive.
// The mobile number is needed beside the address, since the window refuses to save an address
// without one, and it becomes the first part of the archive's name: "9876543210_" and then the
// date.
BackupSettings mailingFor(const QString& folder)
{
    BackupSettings s = settingsFor(folder);
    s.EmailId = kMail;
    s.EmailPassword = QStringLiteral("mail-secret");
    s.MobileNo = QStringLiteral("9876543210");
    s.AutoEmail = true;
    return s;
}

// Writes through CnMain(), so the test's database has to be set up first. A failed check here is
// recorded, but it returns from this helper and not from the calling test, which goes on to its
// own checks.
void store(const BackupSettings& s)
{
    entry::ErrNumDesc error;
    QVERIFY2(backup::SaveSettings(CnMain(), s, &error), qPrintable(error.desc));
}

// Hidden files are listed too, so a temporary file left behind by a run or by the zip writer makes
// the comparison fail. The result is sorted by name; a test that builds its expected list from
// parts has to sort it as well. Subfolders are not listed.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A table of awkward texts, for the copies to carry.
void addProbeRows(Connection& c)
{
    // The names are nullable text, so the rows can hold an empty name and a null one side by side.
    // The copies must keep the two apart.
    QVERIFY(c.exec(QStringLiteral("CREATE TABLE BackupProbe (Id INTEGER, Name VARCHAR(60))")));
    // Each text tests one thing a copy could spoil: quoting and separators, a line break inside a
    // value, an empty text and a null. QString("") is empty but not null and binds as empty text,
    // while the bare QVariant() binds as NULL; replacing one with the other would lose a case.
    const QVariantList names{QStringLiteral("plain"), QStringLiteral("comma, and \"quote\""),
                             QStringLiteral("two\r\nlines"), QString(""), QVariant()};
    // Ids start at 1, so ordering by Id gives the order of the list: row 4 holds the empty text
    // and row 5 the null.
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(c.exec(QStringLiteral("INSERT INTO BackupProbe (Id, Name) VALUES (?, ?)"), {i + 1, names[i]}));
}

// Returns the names in Id order, with a null written as "<null>". Without that marker toString()
// would turn a null into an empty text, and a copy that mixed up rows 4 and 5 would still compare
// equal.
QStringList probeNames(Connection& c)
{
    QStringList out;
    QSqlQuery q = c.query(QStringLiteral("SELECT Name FROM BackupProbe ORDER BY Id"));
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return out;
}

// What probeNames() has to return for the rows of addProbeRows(), in the same order. The fourth
// item may be a null QString because Qt compares it equal to an empty one; the database null is
// the fifth item, as its marker text.
const QStringList kProbeNames{QStringLiteral("plain"), QStringLiteral("comma, and \"quote\""),
                              QStringLiteral("two\r\nlines"), QString(), QStringLiteral("<null>")};

// The copy of an SQLite database, opened on its own.
QStringList probeNamesIn(const QString& file)
{
    // Opens the file on a connection separate from the program's own, so the rows read are those
    // in the copy. When it cannot be opened, the reason is returned as the only item of the list,
    // and the caller's QCOMPARE then prints it in place of the names.
    ConnectionParams p;
    p.database = file;
    Connection c;
    if (!c.open(p))
        return {QStringLiteral("cannot open ") + file};
    return probeNames(c);
}

QString programmeTitle() { return Ui::programTitle(); }

// Dates only the row of the current year, which is where the run looks for the day of the last
// mailing when it decides on the reminder and on whether mailing is due.
void setYearBackupDate(const QDate& d)
{
    QVERIFY(CnMain().exec(QStringLiteral("UPDATE tbYear SET BackupDate = ? WHERE YearId = ?"),
                          {DateToDb(d), ls().CurrentYearId}));
}

// A folder the run cannot write into, also for root.
QString makeUnwritable(QTemporaryDir& tmp)
{
    // Permission bits do not hold root back, so taking the write right from a folder would prove
    // nothing there. /proc takes no new files from root either.
    if (geteuid() == 0)
        return QStringLiteral("/proc/");
    // Read and enter rights stay, and only writing is refused, so the folder still counts as
    // existing and the run gets past its check for a missing folder. The caller has to give the
    // right back before the temporary folder is cleaned up.
    QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return tmp.path() + QLatin1Char('/');
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes a slot ending in _data
// as the table of rows for the test of the same name. Tests of the window press its buttons
// through WindowDriver; tests of the run call BackupRun directly and set its date. In both,
// ScriptedUi stands in for the message boxes, so that texts, titles and icons can be compared.
// Each test that needs a database sets up its own, and where the engine varies, db.engine()
// decides which file names and contents are expected.
class tst_Backup : public QObject {
    Q_OBJECT

private slots:
    // ---- the zip writer and reader -------------------------------------
    void zipRoundTrip()
    {
        // Takes the three ways of adding an entry, a whole text, a stream of pieces and a file
        // from disk, through one archive and reads them back by name, as a list and by extraction.
        QTemporaryDir dir;
        const QString src = dir.filePath(QStringLiteral("src.bin"));
        // The loop sets each byte, so the uninitialized start does no harm. The values run through
        // 0 to 250 and repeat after 251 bytes (0, 7, 14 and so on), which means a block lost or
        // put back at another place changes the comparison, unless it moves by a multiple of 251.
        QByteArray big(300000, Qt::Uninitialized);
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7 % 251);
        {
            // The inner block closes the file before addFile() reads it; otherwise part of the
            // 300000 bytes could still be in the write buffer.
            QFile f(src);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(big);
        }
        const QString path = dir.filePath(QStringLiteral("out.zip"));
        zip::ZipWriter w(path);
        QVERIFY(w.open());
        QVERIFY(w.addData(QStringLiteral("a.txt"), "hello"));
        // Between beginEntry() and endEntry() the thousand small writes must end up in one entry,
        // from "0,x" to "999,x". The slash in the name is what later makes extraction create a
        // subfolder.
        QVERIFY(w.beginEntry(QStringLiteral("sub/stream.csv")));
        for (int i = 0; i < 1000; ++i)
            QVERIFY(w.write(QByteArray::number(i) + ",x\r\n"));
        QVERIFY(w.endEntry());
        // The callback overwrites this value at each report, so what remains is the last one. It
        // has to equal the full size of 300000, or a progress display would stop short of its end.
        qint64 seen = 0;
        QVERIFY(w.addFile(QStringLiteral("big.bin"), src, [&](qint64 done) { seen = done; }));
        QCOMPARE(seen, qint64(big.size()));
        QVERIFY(!QFile::exists(path)); // nothing at the name before the commit
        QVERIFY(w.commit());

        zip::ZipReader r(path);
        std::vector<zip::ZipEntry> entries;
        QVERIFY(r.entries(&entries));
        QStringList names;
        for (const auto& e : entries)
            names << e.name;
        // Entries are listed in the order in which they were added, not sorted by name.
        QCOMPARE(names, (QStringList{"a.txt", "sub/stream.csv", "big.bin"}));
        QByteArray data;
        QVERIFY(r.read(QStringLiteral("big.bin"), &data));
        QCOMPARE(data, big);
        QByteArray stream;
        QVERIFY(r.read(QStringLiteral("sub/stream.csv"), &stream));
        QVERIFY(stream.startsWith("0,x\r\n1,x\r\n") && stream.endsWith("999,x\r\n"));
        // A name that is not in the archive is reported as a failure, not as an empty entry.
        QVERIFY(!r.read(QStringLiteral("missing"), &data));

        // This folder does not exist yet, so extractAll() has to create it and the "sub" folder in
        // it before it can write the streamed entry.
        const QString out = dir.filePath(QStringLiteral("x"));
        QVERIFY(r.extractAll(out));
        QFile f(out + QStringLiteral("/sub/stream.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), stream);
    }

    void zipFailuresLeaveNothing()
    {
        // Four failures in turn: a writer dropped before its commit, a target folder that does not
        // exist, a file that is no zip, and an entry name that points out of the folder.
        QTemporaryDir dir;
        // abandoned: the file that was there stays as it was
        const QString path = dir.filePath(QStringLiteral("keep.zip"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        {
            // The block ends the writer's life without commit(), as an early return in a caller
            // would. The new content must then be dropped and the old file left in place.
            zip::ZipWriter w(path);
            QVERIFY(w.open());
            QVERIFY(w.addData(QStringLiteral("a"), "new"));
        } // destroyed without a commit
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
        // The listing includes hidden files, so this also shows that the abandoned writer removed
        // its temporary file.
        QCOMPARE(filesIn(dir.path()), QStringList{"keep.zip"});

        // a folder that is not there
        zip::ZipWriter nowhere(dir.filePath(QStringLiteral("no/such/folder/a.zip")));
        // Missing folders are not created for the archive. The failure comes at open(), before any
        // entry is written, and leaves an error text for the caller to show.
        QVERIFY(!nowhere.open());
        QVERIFY(!nowhere.errorString().isEmpty());

        // a file that is no zip
        zip::ZipReader bad(path);
        // The path still holds the three bytes "old" from above, which makes it a readable file
        // without the structure of a zip.
        std::vector<zip::ZipEntry> entries;
        QVERIFY(!bad.entries(&entries));
        QVERIFY(!bad.errorString().isEmpty());

        // an entry whose name climbs out of the folder is not extracted
        const QString evil = dir.filePath(QStringLiteral("evil.zip"));
        // The writer accepts the name as given, so it is the reader that has to refuse it during
        // extraction.
        zip::ZipWriter w(evil);
        QVERIFY(w.open() && w.addData(QStringLiteral("../escaped.txt"), "x") && w.commit());
        // Extraction goes two levels down, so "../escaped.txt" would land in "inner", which
        // exists. A file that did get out would therefore really be written, be found by the check
        // below and still lie inside the temporary folder.
        const QString out = dir.filePath(QStringLiteral("inner/out"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(!zip::ZipReader(evil).extractAll(out));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("inner/escaped.txt"))));
    }

    // ---- names and schedule ---------------------------------------------
    void names_data()
    {
        // The day is fixed in the test, and the rows vary only the folder text; both spellings
        // have to give the same two paths.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("archive");
        // The copy keeps the full database name, while the archive takes its first six characters:
        // "Main.db" becomes "Main.d", and with ".zip" added the name ends in "Main.d.zip".
        QTest::newRow("trailing separator") << "/b/Backup/" << "/b/Backup/11-Dec-26_Main.db"
                                            << "/b/Backup/9876_11-Dec-26_Main.d.zip";
        // a folder typed without its separator still receives the copy
        QTest::newRow("no trailing separator") << " /b/Backup " << "/b/Backup/11-Dec-26_Main.db"
                                               << "/b/Backup/9876_11-Dec-26_Main.d.zip";
    }
    void names()
    {
        QFETCH(QString, folder);
        const QDate day(2026, 12, 11);
        // The tag has a two-digit day, a short English month and a two-digit year. Other tests
        // build their expected names with DateTag(), so its format is pinned down here with
        // literal text.
        QCOMPARE(backup::DateTag(day), QStringLiteral("11-Dec-26"));
        QTEST(backup::CopyPath(folder, day, QStringLiteral("Main.db")), "copy");
        QTEST(backup::ArchivePath(folder, QStringLiteral("9876"), day, QStringLiteral("Main.db")), "archive");
    }

    void namePartsAreFileNames()
    {
        // a mobile box holding the company's phone line, or separators
        QCOMPARE(backup::ArchivePath(QStringLiteral("/b/"), QStringLiteral("Phone No.: 98/76"), QDate(2026, 1, 5),
                                     QStringLiteral("qo_main.db")),
                 QStringLiteral("/b/Phone No. 9876_05-Jan-26_qo_mai.zip"));
    }

    void schedule_data()
    {
        // Time and day are expected separately, because the run checks them one after the other
        // and a row may pass one and fail the other.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("backupTime");
        QTest::addColumn<bool>("loggedOn");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("timeOk");
        QTest::addColumn<bool>("dayOk");
        // 10 December 2026 is a Thursday, the one day ticked in the test, and the 9th is the
        // Wednesday before it.
        const QDate thu(2026, 12, 10), wed(2026, 12, 9);
        QTest::newRow("weekly, Thursday") << "W" << "ON" << true << false << thu << true << true;
        QTest::newRow("weekly, Wednesday") << "W" << "ON" << true << false << wed << true << false;
        // Unforced, this row would fail twice: "OF" with a user logged on, and a Wednesday that is
        // not ticked. Forcing lifts both limits.
        QTest::newRow("weekly, forced") << "W" << "OF" << true << true << wed << true << true;
        // The same Wednesday passes here although only Thursday is ticked, since the ticked days
        // count for weekly backups alone.
        QTest::newRow("daily") << "D" << "ON" << true << false << wed << true << true;
        // "OF" stands for the logged-off state and "ON" for the logged-on one. This row and the
        // two after it, with the daily row above, cover the four pairings; a mismatch fails the
        // time and leaves the day untouched.
        QTest::newRow("logged off, OF") << "D" << "OF" << false << false << wed << true << true;
        QTest::newRow("logged on, OF") << "D" << "OF" << true << false << wed << false << true;
        QTest::newRow("logged off, ON") << "D" << "ON" << false << false << wed << false << true;
    }
    void schedule()
    {
        QFETCH(QString, type);
        QFETCH(QString, backupTime);
        QFETCH(bool, loggedOn);
        QFETCH(bool, forced);
        QFETCH(QDate, day);
        BackupSettings s;
        s.BackupType = type;
        s.BackupTime = backupTime;
        // The days count from Monday at index 0, so index 3 is Thursday and index 6 is Sunday.
        s.days[3] = true; // Thursday only
        QTEST(backup::TimeQualifies(s, loggedOn, forced), "timeOk");
        QTEST(backup::DayQualifies(s, day, forced), "dayOk");
    }

    // ---- the window --------------------------------------------------------
    void saveAndReload_data() { QO_ENGINE_DATA(); }
    void saveAndReload()
    {
        // Fills the window, saves, and opens a second window that has to load the same values from
        // the database. That second window then saves again over a row that by now carries a run
        // date.
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QTemporaryDir out;
        {
            frmAutoBackup w;
            qotest::WindowDriver d(&w);
            // The blank after the separator must be gone when the path is read back, and the
            // separator must not be doubled.
            QVERIFY(d.set("txtFileName", out.path() + QStringLiteral("/ ")));
            QVERIFY(d.set("optWeekly", QStringLiteral("1")));
            QVERIFY(d.set("chkThr", QStringLiteral("1")));
            QVERIFY(d.set("chkSun", QStringLiteral("1")));
            QVERIFY(d.set("optFirstTime", QStringLiteral("1")));
            QVERIFY(d.set("optDaily2", QStringLiteral("1")));
            // The leading blank is typed on purpose; the address comes back without it.
            QVERIFY(d.set("txtEmail", QStringLiteral(" ") + kMail));
            QVERIFY(d.set("txtPassword", QStringLiteral("mail-secret")));
            QVERIFY(d.set("txtMobileNo", QStringLiteral("9876543210")));
            QVERIFY(d.set("txtEmailAfterDays", QStringLiteral("7")));
            QVERIFY(d.set("chkAutoEmail", QStringLiteral("1")));
            w.show();
            QVERIFY(d.press("cmdSave"));
            QCOMPARE(ui.messages(), QStringList{"Scheduler Save"});
            QCOMPARE(ui.last()->title, programmeTitle());
            QVERIFY(!w.isVisible()); // closed after the save
        }
        // the run's date is the run's own: a save over a dated row keeps it
        QVERIFY(backup::SetLastRunDate(db.main(), QDate(2026, 1, 1)));
        {
            frmAutoBackup w;
            qotest::WindowDriver d(&w);
            // Nothing has been typed into this window, so its settings come from the stored row.
            const BackupSettings s = w.settings();
            QCOMPARE(s.Path, out.path() + QLatin1Char('/'));
            QVERIFY(s.weekly() && s.firstTimeOnly());
            QCOMPARE(s.BackupTime, QStringLiteral("OF"));
            // Thursday and Sunday were ticked, so indexes 3 and 6 are true. The array is copied
            // into a vector to be compared in one step.
            QCOMPARE(std::vector<bool>(s.days.begin(), s.days.end()),
                     (std::vector<bool>{false, false, false, true, false, false, true}));
            QCOMPARE(s.EmailId, kMail);
            QCOMPARE(s.EmailPassword, QStringLiteral("mail-secret"));
            QCOMPARE(s.MobileNo, QStringLiteral("9876543210"));
            QVERIFY(s.AutoEmail);
            QCOMPARE(s.EmailAfterDays, 7);
            // The day boxes can be used only with a weekly backup, so loading a weekly row has to
            // enable their frame without a click on the option.
            QVERIFY(w.findChild<QGroupBox*>("fraWeek")->isEnabled());
            QCOMPARE(w.findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);
            // Saved unchanged. The single row is updated, not joined by a second, and the date set
            // above must survive although the window has no field for it.
            QVERIFY(d.press("cmdSave"));
        }
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM Backup")).toInt(), 1);
        // Date is quoted by the dialect, as it is also the name of a type in SQL.
        const QString lastRun = QStringLiteral("SELECT %1 FROM Backup").arg(db.main().dialect().ident("Date"));
        QCOMPARE(DateFromDb(db.main().scalar(lastRun)), QDate(2026, 1, 1));
        // the password is not kept as typed
        const QString stored = db.main().scalar(QStringLiteral("SELECT EmailPassword FROM Backup")).toString();
        // The prefix tells an encrypted value from one kept as typed in an older row. The stored
        // text has to carry it and still decrypt to what was entered.
        QVERIFY(stored.startsWith(QLatin1String("dk1:")));
        QCOMPARE(Secrets::decrypt(stored), QStringLiteral("mail-secret"));
    }

    // Two stations show the settings, "first time of a day". The first backs
    // up now and saves a change: its own run does not refuse its save, and
    // the save keeps the run's day. The second, opened before, saves another
    // change: refused, it shows the first's. Saved again there, both changes
    // stay, and a backup asked for the same day does not run again.
    void savedAtTwoStations_data() { QO_ENGINE_DATA(); }
    void savedAtTwoStations()
    {
        QO_ENGINE_DB(db);
        QTemporaryDir out;
        // "F" makes the day of the last run matter, which both the save in the middle and the
        // silent repeat at the end depend on.
        BackupSettings firstTime = settingsFor(out.path() + QLatin1Char('/'));
        firstTime.EFTime = QStringLiteral("F");
        store(firstTime);
        // The second station works over its own connection to the same database, so it learns of
        // the first one's changes only by reading the row again.
        auto second = db.openSecond();
        QVERIFY(second && second->isOpen());
        Ui::ScriptedUi ui;
        // Both windows are created before anything changes and so start from the same stored row.
        // The later refusal depends on this order.
        const auto a = std::make_unique<frmAutoBackup>();
        const auto b = std::make_unique<frmAutoBackup>(nullptr, second.get());
        qotest::WindowDriver first(a.get()), other(b.get());
        QVERIFY(other.show() && first.show());

        // The run writes its day into the settings row behind this window. That must not count as
        // a change by someone else, or the station could not save after its own backup.
        QVERIFY(first.press("cmdEmail"));
        QCOMPARE(ui.messages(), QStringList{"Backup Completed Successfully On HardDrive."});
        // Kept to be compared at the end, when the repeated backup must leave the same names in
        // the folder.
        const QStringList copies = filesIn(out.path());
        QVERIFY(!copies.isEmpty());
        ui.clear();
        QVERIFY(first.set("txtEmailAfterDays", QStringLiteral("20")));
        QVERIFY(first.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList{"Scheduler Save"});
        const QString lastRun = QStringLiteral("SELECT %1 FROM Backup").arg(db.main().dialect().ident("Date"));
        // The window was loaded before the run and so held no run date. Writing its old state back
        // whole would erase today's date.
        QCOMPARE(DateFromDb(db.main().scalar(lastRun)), QDate::currentDate());

        ui.clear();
        // This window still shows the row from before the first station's save, so the save has to
        // be refused; otherwise its old number of days would overwrite the 20.
        QVERIFY(other.set("txtMobileNo", QStringLiteral("9876543210")));
        QVERIFY(other.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList{ShownRecord::changedMessage()});
        QCOMPARE(ui.last()->title, QStringLiteral("Record Changed"));
        // The refusal also reloads the window: the 20 typed at the other station now stands here.
        QCOMPARE(other.read("txtEmailAfterDays"), QStringLiteral("20"));
        QVERIFY(b->isVisible());

        ui.clear();
        // Entered once more, because the refused save put the stored row back on show. This time
        // the window's starting point is the current row and the save goes through.
        QVERIFY(other.set("txtMobileNo", QStringLiteral("9876543210")));
        QVERIFY(other.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList{"Scheduler Save"});
        bool found = false;
        BackupSettings stored;
        QVERIFY(backup::LoadSettings(db.main(), &stored, &found) && found);
        QCOMPARE(stored.EmailAfterDays, 20);
        QCOMPARE(stored.MobileNo, QStringLiteral("9876543210"));
        QCOMPARE(stored.Date, QDate::currentDate());
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM Backup")).toInt(), 1);

        ui.clear();
        // A new window asks for a backup on a day that already has one. Under "F" the run ends
        // without a message and without files, even when the user asked for it.
        frmAutoBackup again;
        QVERIFY(qotest::WindowDriver(&again).press("cmdEmail"));
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(filesIn(out.path()), copies);
    }

    void saveRefusals_data()
    {
        // An empty focus column marks a row that is saved; the test derives the expected icon, row
        // count and visibility from it. An empty title stands for the programme's own title.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        // The mobile number is two blanks, which count as no number.
        QTest::newRow("mail without mobile") << kMail << "  " << "/tmp/" << "Please Enter Mobile No" << ""
                                             << "txtMobileNo";
        // A single blank counts as no folder, and the focus goes to the folder list instead of the
        // text box.
        QTest::newRow("no folder") << "" << "" << " " << "Empty Backup Location" << "Select Valid Destination"
                                   << "Dir1";
        // The rule works one way: an address needs a mobile number, but a number alone is
        // accepted.
        QTest::newRow("mobile without mail") << "" << "98765" << "/tmp/" << "Scheduler Save" << "" << "";
        QTest::newRow("mail and mobile") << kMail << "98765" << "/tmp/" << "Scheduler Save" << "" << "";
    }
    void saveRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, mobile);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QVERIFY(d.set("txtFileName", folder));
        QVERIFY(d.set("txtEmail", email));
        QVERIFY(d.set("txtMobileNo", mobile));
        w.show();
        // focusWidget() is null while no window of the program is active, so the window has to be
        // active before the save for the focus check at the end to mean anything.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(d.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList{message});
        const bool refused = !focus.isEmpty();
        QCOMPARE(ui.last()->title, title.isEmpty() ? programmeTitle() : title);
        QCOMPARE(ui.last()->icon, refused ? Ui::Icon::Critical : Ui::Icon::None);
        // A refusal must come before anything is written: no row then, and exactly one after a
        // save.
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM Backup")).toInt(), refused ? 0 : 1);
        QCOMPARE(w.isVisible(), refused);
        if (refused)
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    void saveRefusedByDatabase()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        w.show();
        // The window is built and filled while the table is still there, and the table is dropped
        // afterwards. In this way loading succeeds and the save is the first step to fail.
        QVERIFY(d.set("txtFileName", QStringLiteral("/tmp/")));
        QVERIFY(db.main().exec(QStringLiteral("DROP TABLE Backup")));
        QVERIFY(d.press("cmdSave"));
        // Only the number of messages, the title and the icon are compared, as the text of a
        // database error depends on the driver.
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY(w.isVisible()); // the window stays for another try
    }

    void loadWithoutRowAndOlderRow()
    {
        // First an empty table, which must give the default choices, then a row with values the
        // present window would not write itself.
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        {
            frmAutoBackup w;
            qotest::WindowDriver d(&w);
            // Without a row the window offers daily, each time and the first of the two time
            // options, the day boxes disabled and no folder.
            QVERIFY(w.findChild<QRadioButton*>("optDaily")->isChecked());
            QVERIFY(w.findChild<QRadioButton*>("optETime")->isChecked());
            QVERIFY(w.findChild<QRadioButton*>("optDaily1")->isChecked());
            QVERIFY(!w.findChild<QGroupBox*>("fraWeek")->isEnabled());
            QVERIFY(w.findChild<QLineEdit*>("txtFileName")->text().isEmpty());
        }
        // a row of an older version: password as typed, no mobile number
        ls().CompanyPhoneLine = QStringLiteral("Phone No.: 0265 123456");
        // The password has no prefix and two trailing blanks, and the mobile number is empty. The
        // window has to take the password as it stands without the blanks, and to offer the
        // company's phone line in place of the number. The day columns and the run date are left
        // out of the INSERT and so are null.
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO Backup (Path, BackupType, EFTime, BackupTime, EmailId, "
                                              "EmailPassword, MobileNo, AutoEmail, EmailAfterDays) "
                                              "VALUES (?, 'W', 'F', 'OF', ?, ?, '', 1, 12)"),
                               {QStringLiteral("/srv/backup/"), kMail, QStringLiteral("plainpw  ")}));
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QCOMPARE(w.findChild<QLineEdit*>("txtPassword")->text(), QStringLiteral("plainpw"));
        QCOMPARE(w.findChild<QLineEdit*>("txtMobileNo")->text(), ls().CompanyPhoneLine);
        QCOMPARE(w.findChild<QLineEdit*>("txtEmailAfterDays")->text(), QStringLiteral("12"));
        // The stored "OF" selects the second time option, the counterpart of the save test, where
        // choosing that option gave "OF".
        QVERIFY(w.findChild<QRadioButton*>("optDaily2")->isChecked());
        QVERIFY(w.findChild<QCheckBox*>("chkAutoEmail")->isChecked());
    }

    void folderPicking()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QTemporaryDir tmp;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        auto* path = w.findChild<QLineEdit*>("txtFileName");
        // The folder arrives without a separator and gets one; the next call passes it with one,
        // and no second may be added.
        w.Dir1_Change(tmp.path());
        QCOMPARE(path->text(), tmp.path() + QLatin1Char('/'));
        w.Dir1_Change(tmp.path() + QLatin1Char('/'));
        QCOMPARE(path->text(), tmp.path() + QLatin1Char('/'));

        // One answer is put ready for the folder dialog. The first press uses it up, so the second
        // press finds none and counts as cancelled, which must leave the field as it was.
        ui.file(QStringLiteral("/srv/elsewhere"));
        QVERIFY(d.press("cmdTBrowse"));
        QCOMPARE(path->text(), QStringLiteral("/srv/elsewhere/"));
        QCOMPARE(ui.last()->kind, Ui::Shown::Directory);
        QVERIFY(d.press("cmdTBrowse")); // cancelled
        QCOMPARE(path->text(), QStringLiteral("/srv/elsewhere/"));
    }

    void enterMovesOnAndWeekFrame()
    {
        // Checks the keyboard path through the day boxes, and that their frame follows the choice
        // between weekly and daily.
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // This has to come first: a box inside a disabled frame cannot take the focus, and the key
        // press below would test nothing.
        QVERIFY(d.press("optWeekly"));
        QVERIFY(w.findChild<QGroupBox*>("fraWeek")->isEnabled());
        auto* mon = w.findChild<QCheckBox*>("chkMon");
        mon->setFocus();
        QVERIFY(mon->hasFocus());
        QTest::keyClick(mon, Qt::Key_Return);
        QVERIFY(!mon->hasFocus());
        QVERIFY(!mon->isChecked()); // Enter moves on, it does not tick
        QVERIFY(d.set("optDaily", QStringLiteral("1")));
        QVERIFY(!w.findChild<QGroupBox*>("fraWeek")->isEnabled());
    }

    // ---- the run -------------------------------------------------------------
    void emailDataWritesCopiesAndArchive_data() { QO_ENGINE_DATA(); }
    void emailDataWritesCopiesAndArchive()
    {
        // The full path from the button to the archive: copies, messages, file names, file rights
        // and the contents, both in the folder and inside the archive.
        QO_ENGINE_DB(db);
        addProbeRows(db.main());
        QTemporaryDir out;
        store(mailingFor(out.path()));
        const QString yearMailDate = QStringLiteral("SELECT BackupDate FROM tbYear WHERE YearId = ?");
        // Read before the run for the comparison at the end. The mail is reported as not sent, so
        // the year must not be marked as mailed.
        const QVariant mailedBefore = db.main().scalar(yearMailDate, {ls().CurrentYearId});
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QVERIFY(d.press("cmdEmail"));

        QCOMPARE(ui.messages(), (QStringList{"Backup Completed Successfully On HardDrive.",
                                             "Email Data To Email Id : " + kMail +
                                                 "\r\nPlease Check Your Internet Connection",
                                             " Not send"}));
        QCOMPARE(ui.shown()[0].title, QStringLiteral("Backup Completed"));
        QCOMPARE(ui.shown()[1].title, QStringLiteral("Email Date"));
        QCOMPARE(ui.shown()[2].title, programmeTitle());

        const QString tag = backup::DateTag(QDate::currentDate());
        const bool pg = db.engine() == qotest::Engine::PostgreSQL;
        // An SQLite database is copied as a database file, a PostgreSQL one as a zip of its
        // tables. Master.db is copied as an SQLite file with either engine.
        const QString mainCopy = tag + "_" + db.dbName() + (pg ? ".zip" : ".db");
        const QString archive = "9876543210_" + tag + "_" + db.dbName().left(6) + ".zip";
        QStringList expected{mainCopy, tag + "_Master.db", archive};
        std::sort(expected.begin(), expected.end());
        // the copies and the archive, and nothing else (no temporary left),
        // each its owner's alone
        QCOMPARE(filesIn(out.path()), expected);
        // Masks out the owner's read and write bits, and requires that nothing remains: no rights
        // for the group or others, and no execute bit.
        for (const QString& f : expected)
            QVERIFY2((QFile::permissions(out.filePath(f))
                      & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser))
                         == QFile::Permissions(),
                     qPrintable(f));
        QCOMPARE(w.lastWritten().size(), 3);
        // The archive is written after the copies, so it is last in the list; other tests use
        // last() to find it.
        QCOMPARE(w.lastWritten().last(), out.filePath(archive));

        // the archive holds the copies; the main copy holds the rows
        QTemporaryDir unpacked;
        QVERIFY(zip::ZipReader(out.filePath(archive)).extractAll(unpacked.path()));
        QStringList copies{mainCopy, tag + "_Master.db"};
        std::sort(copies.begin(), copies.end());
        QCOMPARE(filesIn(unpacked.path()), copies);
        if (!pg) {
            // Checked in both places: a copy can be whole in the folder and still be damaged on
            // its way into the archive.
            QCOMPARE(probeNamesIn(unpacked.filePath(mainCopy)), kProbeNames);
            QCOMPARE(probeNamesIn(out.filePath(mainCopy)), kProbeNames);
        } else {
            // Here the copy is a zip inside the archive, with one .tsv file for each table read
            // here and a script that restores them.
            zip::ZipReader dump(unpacked.filePath(mainCopy));
            QByteArray rows, script;
            QVERIFY2(dump.read(QStringLiteral("backupprobe.tsv"), &rows), qPrintable(dump.errorString()));
            // One line per row with a tab between the columns. The line break inside row 3 is
            // written as the characters \r\n so that the row stays on one line, the empty name
            // leaves its field empty, and the null is written as \N. Row 4 and row 5 therefore
            // stay different after a restore.
            QCOMPARE(rows, QByteArray("1\tplain\n2\tcomma, and \"quote\"\n3\ttwo\\r\\nlines\n4\t\n5\t\\N\n"));
            QVERIFY(dump.read(QStringLiteral("restore.sql"), &script));
            // The table was created as BackupProbe without quotes, which PostgreSQL folds to lower
            // case. The script quotes its names, so they have to be in the folded form.
            QVERIFY(script.contains("CREATE TABLE \"backupprobe\" (\"id\" integer, \"name\" character varying(60));"));
            QVERIFY(script.contains("\\copy \"tbyear\" ("));
            QVERIFY(dump.read(QStringLiteral("companymast.tsv"), &rows));
            QVERIFY(rows.contains("Test Stone Crusher"));
        }
        // the connections are open as before, the year's mail date unchanged
        QVERIFY(CnYear().isOpen() && CnMain().isOpen());
        QCOMPARE(db.main().scalar(yearMailDate, {ls().CurrentYearId}), mailedBefore);
    }

    // The copies are written on a thread of their own while the window shows
    // each file and how far it has come. Close (reading Cancel meanwhile)
    // pressed while the second file is copied keeps no copy; pressed while
    // the archive is written, the copies stay and no archive is left.
    void emailDataCancelled_data() { QO_ENGINE_DATA(); }
    void emailDataCancelled()
    {
        QO_ENGINE_DB(db);
        QTemporaryDir out;
        store(mailingFor(out.path()));
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QVERIFY(d.show());
        auto* cancel = w.findChild<XPButton*>("cmdCancel");
        auto* shown = w.findChild<QLabel*>("lblProgress");
        // Builds a hold that reacts when the run reaches the named file, checks what the window
        // shows at that moment and clicks the button. The file name is captured by value because
        // both lambdas live on after this call has returned; the widgets are captured by reference
        // and outlive the holds.
        const auto cancelAt = [&](const QString& file) {
            return std::make_unique<qotest::HoldWork>([file](const QString& step, qint64) { return step == file; },
                                                      [&, file] {
                                                          QCOMPARE(shown->text(), file);
                                                          QVERIFY(shown->isVisible());
                                                          QCOMPARE(cancel->caption(), QStringLiteral("&Cancel"));
                                                          // While a run is going on, the button that starts
                                                          // one has to be disabled, or a second run could be
                                                          // started over the first.
                                                          QVERIFY(!w.findChild<QWidget*>("cmdEmail")->isEnabled());
                                                          QVERIFY(qotest::WindowDriver::click(cancel));
                                                      });
        };
        {
            // The hold lives until the end of the block, so it covers this one press. Master.db is
            // the second file: the main copy is already done at this point and still must not be
            // kept.
            const auto hold = cancelAt(QStringLiteral("Master.db"));
            QVERIFY(d.press("cmdEmail"));
            // Proves that the step was reached and the click was made; without this, a file name
            // that never matched would go unnoticed here.
            QVERIFY(hold->acted());
        }
        QCOMPARE(ui.messages(), QStringList{"Backup Cancelled. No copy was kept."});
        QCOMPARE(filesIn(out.path()), QStringList());
        QVERIFY(w.isVisible());
        QCOMPARE(cancel->caption(), QStringLiteral("&Close"));
        QVERIFY(shown->isHidden());

        ui.clear();
        const QString tag = backup::DateTag(QDate::currentDate());
        const QString archive = "9876543210_" + tag + "_" + db.dbName().left(6) + ".zip";
        {
            // For the archive the step carries the archive's own file name. By then the copies are
            // in place, so cancelling ends only the archive, and the message says which part was
            // kept.
            const auto hold = cancelAt(archive);
            QVERIFY(d.press("cmdEmail"));
            QVERIFY(hold->acted());
        }
        QCOMPARE(ui.messages(), (QStringList{"Backup Completed Successfully On HardDrive.",
                                             "Email Data To Email Id : " + kMail +
                                                 "\r\nPlease Check Your Internet Connection",
                                             "The archive was cancelled. The copies on the hard drive are kept."}));
        const bool pg = db.engine() == qotest::Engine::PostgreSQL;
        QStringList copies{tag + "_" + db.dbName() + (pg ? ".zip" : ".db"), tag + "_Master.db"};
        std::sort(copies.begin(), copies.end());
        QCOMPARE(filesIn(out.path()), copies);
    }

    // A pass hand-over waits in Royalty.db with the portal password, and an
    // e-invoice account in Main.db, when the backup runs: the copies, and the
    // archive's, keep the rows without the passwords.
    void waitingHandOverPasswordStaysOutOfTheCopies()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QByteArray password("portal-pass-7731");
        // The entry takes its values by position. The read-back below shows three of them: 1 is
        // the login, 2 the password and 6 the vehicle number. The others only have to be filled.
        QStringList values(22, QStringLiteral("-"));
        values[0] = QStringLiteral("https://portal.example");
        values[1] = QStringLiteral("quarry01");
        values[2] = QString::fromLatin1(password);
        values[6] = QStringLiteral("GJ01AB1234");
        QString error;
        QVERIFY2(handover::writeWeightEntry(values, &error), qPrintable(error));
        // and an e-invoice account waiting in Main.db
        const QByteArray accountPassword("einv-pass-5520");
        {
            ConnectionParams p;
            // Main.db is created here as a file of its own in the data folder. The block closes
            // the connection before the backup reads that file.
            p.database = AppEnv::path(QStringLiteral("Main.db"));
            Connection c;
            QVERIFY(c.open(p));
            QVERIFY(schema::create(c, schema::Db::Hand));
            QVERIFY(c.exec(QStringLiteral("INSERT INTO EInv (eInvUserName, eInvPassword) VALUES (?, ?)"),
                           {QStringLiteral("gstuser"), QString::fromLatin1(accountPassword)}));
        }
        QTemporaryDir out;
        // Settings with mailing are needed, since the test looks into the archive as well as at
        // the copies.
        store(mailingFor(out.path()));

        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(d.press("cmdEmail"));
        QVERIFY2(ui.messages().value(0) == QLatin1String("Backup Completed Successfully On HardDrive."),
                 qPrintable(ui.messages().join('|')));

        const QString copyName = backup::DateTag(QDate::currentDate()) + "_Royalty.db";
        QTemporaryDir unpacked;
        QVERIFY(zip::ZipReader(w.lastWritten().last()).extractAll(unpacked.path()));
        // The same checks run on the copy in the folder and on the one unpacked from the archive.
        for (const QString& copy : {out.filePath(copyName), unpacked.filePath(copyName)}) {
            QFile f(copy);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(copy));
            // The whole file is searched as bytes, because SQLite can leave the old content of a
            // changed row in unused parts of a page. A query would show an empty password while
            // the text was still in the file.
            QVERIFY2(!f.readAll().contains(password), qPrintable(copy));
            ConnectionParams p;
            p.database = copy;
            Connection c;
            QVERIFY(c.open(p));
            // The row itself has to stay, with its login and vehicle number; just the password is
            // gone. toString() gives an empty text for a null too, so either form of emptying
            // passes.
            QSqlQuery q = c.query(QStringLiteral("SELECT WebLogin, WebPw, VehicalNo FROM WeightEntry"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("quarry01"));
            QCOMPARE(q.value(1).toString(), QString());
            QCOMPARE(q.value(2).toString(), QStringLiteral("GJ01AB1234"));
            QVERIFY(!q.next());
        }
        const QString mainCopy = out.filePath(backup::DateTag(QDate::currentDate()) + "_Main.db");
        QFile f(mainCopy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains(accountPassword));
        {
            ConnectionParams p;
            p.database = mainCopy;
            Connection c;
            QVERIFY(c.open(p));
            QCOMPARE(c.scalar(QStringLiteral("SELECT eInvUserName FROM EInv")).toString(), QStringLiteral("gstuser"));
            QCOMPARE(c.scalar(QStringLiteral("SELECT eInvPassword FROM EInv")).toString(), QString());
        }
        // the hand-over itself still waits for the pass program
        ConnectionParams p;
        // Opens the original, not a copy. The password may be cleared in the copies alone, as the
        // pass program still needs it here.
        p.database = handover::royaltyDbPath();
        Connection c;
        QVERIFY(c.open(p));
        QCOMPARE(c.scalar(QStringLiteral("SELECT WebPw FROM WeightEntry")).toString(), QString::fromLatin1(password));
    }

    void copyWithoutMailingAndRepeat()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        addProbeRows(db.main());
        QTemporaryDir out;
        store(settingsFor(out.path()));
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        // The run takes its day from this field, so a fixed date gives a known file name,
        // "11-Dec-26_" and the database name.
        run.today = QDate(2026, 12, 11);
        // the long work reports its progress, up to its end
        std::vector<std::pair<int, int>> steps;
        run.progress = [&](int value, int maximum, const QString&) { steps.emplace_back(value, maximum); };
        bool loggedOn = false;
        // The first argument is passed by reference: it says whether the user counts as logged on,
        // and the run sets it to true once it is past the time check. The second argument forces
        // the run past the schedule.
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
        QVERIFY(loggedOn);
        QCOMPARE(ui.messages(), QStringList{"Backup Completed Successfully On HardDrive."});
        QVERIFY(steps.size() >= 2);
        // Pairs are ordered by value and then by maximum, so this holds as long as the progress
        // never steps back. The last report must have the value equal to its maximum.
        QVERIFY(std::is_sorted(steps.begin(), steps.end()));
        QCOMPARE(steps.back().first, steps.back().second);
        const QString copy = out.filePath("11-Dec-26_" + db.dbName() + ".db");
        QCOMPARE(run.written().first(), copy);
        // an existing copy of the same name is replaced
        QVERIFY(db.main().exec(QStringLiteral("DELETE FROM BackupProbe WHERE Id > 1")));
        // With "E" the second run on the same day copies again. The four rows deleted in between
        // show that the file was really replaced and not kept from the first run.
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
        QCOMPARE(probeNamesIn(copy), QStringList{"plain"});
        QCOMPARE(filesIn(out.path()).size(), 2);
    }

    // "&Email Data" before any settings are saved says what is missing.
    void emailDataWithoutSettings()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(d.press("cmdEmail"));
        // The window explains itself here, while a run called directly without a settings row ends
        // silently with NoSettings.
        QCOMPARE(ui.messages(), QStringList{"No backup settings are saved yet.\nChoose the backup folder and click "
                                            "\"Save Scheduler\" first."});
        QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        QCOMPARE(ui.last()->title, QStringLiteral("Auto Backup"));
        QVERIFY(w.isEnabled());
    }

    void firstTimeOfDaySecondRunIsSilent()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QTemporaryDir out;
        BackupSettings s = settingsFor(out.path());
        s.EFTime = QStringLiteral("F");
        store(s);
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        bool loggedOn = false;
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
        // A successful run records its own day, taken from run.today; the next call compares
        // against it.
        QCOMPARE(DateFromDb(db.main().scalar(QStringLiteral("SELECT \"Date\" FROM Backup"))), run.today);
        // The copies are removed so that an empty folder after the second call proves that nothing
        // was written again.
        for (const QString& f : run.written())
            QVERIFY(QFile::remove(f));
        ui.clear();
        // Forcing lifts the limits of time and weekday but not the "first time of a day" rule.
        QCOMPARE(run.run(loggedOn, true), RunOutcome::DoneToday);
        QVERIFY(ui.shown().empty());
        QVERIFY(filesIn(out.path()).isEmpty());
        // the next day runs again
        run.today = run.today.addDays(1);
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
    }

    void weeklyOnThursday_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<int>("outcome");
        QTest::newRow("Thursday") << QDate(2026, 12, 10) << false << int(RunOutcome::Copied);
        // Not a ticked day and not forced, so the run ends with NotToday and writes nothing.
        // Forcing the same Wednesday gives the copies.
        QTest::newRow("Wednesday") << QDate(2026, 12, 9) << false << int(RunOutcome::NotToday);
        QTest::newRow("Wednesday, forced") << QDate(2026, 12, 9) << true << int(RunOutcome::Copied);
    }
    void weeklyOnThursday()
    {
        QFETCH(QDate, day);
        QFETCH(bool, forced);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QTemporaryDir out;
        BackupSettings s = settingsFor(out.path());
        s.BackupType = QStringLiteral("W");
        // The run starts logged off, and "OF" is the setting that lets an unforced logged-off run
        // past the time check, so that the weekday decides the outcome.
        s.BackupTime = QStringLiteral("OF");
        s.days[3] = true;
        store(s);
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        run.today = day;
        bool loggedOn = false;
        QTEST(int(run.run(loggedOn, forced)), "outcome");
        // Holds for the NotToday row as well: the flag is set after the time check and before the
        // day is looked at.
        QVERIFY(loggedOn); // past the gate: logged off with "OF"
        QCOMPARE(filesIn(out.path()).isEmpty(), run.written().isEmpty());
    }

    void scheduleGateAndReminder()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QTemporaryDir out;
        BackupSettings s = mailingFor(out.path());
        // Mailing is due after ten days. The test uses 12 days for the reminder and 3 days for a
        // mailing that is not due.
        s.EmailAfterDays = 10;
        store(s);
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        run.today = QDate(2026, 12, 11);
        // mail date 12 days back: the reminder, then the gate ends a logged-off run under "ON"
        setYearBackupDate(run.today.addDays(-12));
        bool loggedOn = false;
        // The reminder is shown even though the run then stops, so it has to come before the time
        // check. The flag stays false because that check was not passed.
        QCOMPARE(run.run(loggedOn, false), RunOutcome::NotScheduled);
        QVERIFY(!loggedOn);
        QCOMPARE(ui.messages(), QStringList{"Your Are Taken Backup Before 12 Days on Your Emailid : " + kMail +
                                            "\r\nPlease Take Backup By Manually Select From Utility-[Data Backup] "
                                            "Click On [Email Data] Button Option"});
        QCOMPARE(ui.last()->title, programmeTitle());
        // 3 days back: no reminder; logged on under "ON" copies, and the mail is not due
        ui.clear();
        setYearBackupDate(run.today.addDays(-3));
        loggedOn = true;
        // Automatic mailing is on, but 3 days is less than the 10 set, so the run ends after the
        // copies, with no word of mail.
        QCOMPARE(run.run(loggedOn, false), RunOutcome::Copied);
        QCOMPARE(ui.messages(), QStringList{"Backup Completed Successfully On HardDrive."});
        QCOMPARE(run.written().size(), 2); // the copies, no archive
        // no settings row: nothing at all
        ui.clear();
        QVERIFY(db.main().exec(QStringLiteral("DELETE FROM Backup")));
        // Forcing does not help without a settings row: there is no folder to write to, and the
        // run returns without a message.
        QCOMPARE(run.run(loggedOn, true), RunOutcome::NoSettings);
        QVERIFY(ui.shown().empty());
    }

    void missingFolder()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QTemporaryDir out;
        // The folder named here is never created, and the run must not create it either: a
        // mistyped path or an unplugged drive should be reported, not replaced by a new folder.
        store(mailingFor(out.filePath(QStringLiteral("gone/"))));
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        bool loggedOn = false;
        QCOMPARE(run.run(loggedOn, true), RunOutcome::FolderMissing);
        QCOMPARE(ui.messages(), QStringList{"Destination Path Not Found, Redefine Scheduler"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Destination"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY(filesIn(out.path()).isEmpty());
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("gone"))));
    }

    void unwritableFolder()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QTemporaryDir out;
        // The path returned is either the temporary folder without its write right or, for root, a
        // path outside it.
        const QString folder = makeUnwritable(out);
        BackupSettings s = mailingFor(folder);
        // Under "F" a run date written in spite of the failure would block the rest of the day,
        // which is why the date is checked at the end.
        s.EFTime = QStringLiteral("F");
        store(s);
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        bool loggedOn = false;
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Failed);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.last()->text.startsWith("Cannot write to the backup folder " + folder.trimmed()),
                 qPrintable(ui.last()->text));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QVERIFY(run.written().isEmpty());
        // The rights are given back so that the temporary folder can be cleaned up.
        QFile::setPermissions(out.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(filesIn(out.path()).isEmpty());
        // a failed run is not today's run: the next one tries again
        QVERIFY(db.main().scalar(QStringLiteral("SELECT \"Date\" FROM Backup")).isNull());
    }

    // The list of years not read (its column of databases renamed by another
    // station): the run stops and says why, rather than copying the data
    // without its years.
    void unreadYearsStopTheRun_data() { QO_ENGINE_DATA(); }
    void unreadYearsStopTheRun()
    {
        QO_ENGINE_DB(db);
        QTemporaryDir out;
        store(settingsFor(out.path()));
        // The column is renamed over a second connection, as another station would do it, while
        // the program's own connection stays open.
        std::unique_ptr<Connection> other = db.openSecond();
        QVERIFY(other);
        QVERIFY(other->exec(QStringLiteral("ALTER TABLE tbYear RENAME COLUMN DataBaseName TO DataBaseNameGone")));
        const QString putBack = QStringLiteral("ALTER TABLE tbYear RENAME COLUMN DataBaseNameGone TO DataBaseName");
        // Puts the column back if a check below returns early. It is declared after the connection
        // and the statement it uses, so it runs before they are destroyed.
        auto back = qScopeGuard([&] { other->exec(putBack); });
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        run.today = QDate(2026, 12, 11);
        bool loggedOn = false;
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Failed);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.last()->text.startsWith(QLatin1String("The list of years could not be read.\n")),
                 qPrintable(ui.last()->text));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QVERIFY(run.written().isEmpty());
        // The years are read before anything is copied, so not even the main database's copy may
        // be there.
        QVERIFY(filesIn(out.path()).isEmpty());
        QVERIFY(db.main().scalar(QStringLiteral("SELECT \"Date\" FROM Backup")).isNull());

        // read again once the column is back: copied
        QVERIFY(other->exec(putBack));
        // The column has just been put back by hand; running the guard as well would repeat the
        // rename on a column that no longer has the old name.
        back.dismiss();
        ui.clear();
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
        QCOMPARE(ui.messages(), QStringList{"Backup Completed Successfully On HardDrive."});
        QVERIFY(!run.written().isEmpty());
    }

    void failedCopyLeavesNoHalf()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // a local file that looks like a database but is damaged: its copy fails
        // after the main database's copy was written
        {
            // The first 16 bytes are the header by which SQLite files are known, so the file is
            // taken for a database, and the 200 bytes after it make the copy fail. The length is
            // given explicitly because the header ends in a zero byte, which would otherwise be
            // cut off.
            QFile f(AppEnv::path(QStringLiteral("SMS.db")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\x7f'));
        }
        QTemporaryDir out;
        store(settingsFor(out.path()));
        // The same name the main database's copy gets on this day. That copy succeeds before
        // SMS.db fails, so the old file survives only if copies take their final names after the
        // last one is done.
        const QString old = out.filePath("11-Dec-26_" + db.dbName() + ".db");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("yesterday's copy");
        }
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        run.today = QDate(2026, 12, 11);
        bool loggedOn = false;
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Failed);
        QCOMPARE(ui.messages().size(), 1);
        // The message starts with the file that failed, not with the main database, whose copy
        // went well.
        QVERIFY2(ui.last()->text.startsWith(QLatin1String("SMS.db: ")), qPrintable(ui.last()->text));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        // nothing new in the folder, the earlier file untouched
        QCOMPARE(filesIn(out.path()), QStringList{QFileInfo(old).fileName()});
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("yesterday's copy"));
    }

    void olderDatabaseColumns_data() { QO_ENGINE_DATA(); }
    void olderDatabaseColumns()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const QString date = c.dialect().ident(QStringLiteral("Date"));
        // Takes the database back to an older layout: the year without its mail date, and below a
        // settings table without the mail, mobile and interval columns.
        QVERIFY(c.exec(QStringLiteral("ALTER TABLE tbYear DROP COLUMN BackupDate")));
        QVERIFY(c.exec(QStringLiteral("DROP TABLE Backup")));
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE Backup (Path VARCHAR(250), BackupType VARCHAR(5), "
                                      "Dmon INTEGER, Dtue INTEGER, DWed INTEGER, DThu INTEGER, DFri INTEGER, "
                                      "Dsat INTEGER, DSun INTEGER, EFTime VARCHAR(5), BackupTime VARCHAR(5), %1 DATE)")
                           .arg(date)));
        QTemporaryDir out;
        // Names just the columns such an older table has; the days and the run date are null.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Backup (Path, BackupType, EFTime, BackupTime) VALUES (?, 'D', 'E', "
                                      "'ON')"),
                       {out.path()}));
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        bool loggedOn = false;
        // The run itself has to add the missing columns before it reads the settings; nothing in
        // this test calls for the upgrade separately.
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
        // The new column gets 10 days as its value in the existing row, so an older installation
        // has a usable interval.
        QCOMPARE(c.scalar(QStringLiteral("SELECT EmailAfterDays FROM Backup")).toInt(), 10);
        QVERIFY(c.columns(QStringLiteral("Backup")).contains(QStringLiteral("MobileNo"), Qt::CaseInsensitive));
        // The added mail date starts at today and not at null, so the count of days since the last
        // mailing has a beginning.
        QCOMPARE(DateFromDb(c.scalar(QStringLiteral("SELECT BackupDate FROM tbYear"))), QDate::currentDate());
        // and the window reads and saves the upgraded row
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QCOMPARE(w.findChild<QLineEdit*>("txtEmailAfterDays")->text(), QStringLiteral("10"));
    }

    void sourcesOfTheDataFolder()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // a year naming a database that is not there, and a name that would
        // leave the data folder, are left out
        QVERIFY(db.main().exec(QStringLiteral("UPDATE tbYear SET DataBaseName = ?"), {QStringLiteral("../etc/x")}));
        // A second year whose database has no file in the data folder. It is skipped without
        // stopping the list.
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear, DataBaseName) "
                                              "VALUES (2, 1, '2025-2026', 'qo_missing')")));
        {
            // Unlike the damaged file in failedCopyLeavesNoHalf(), this one has no SQLite header,
            // so it is left out from the start and does not make a run fail.
            QFile f(AppEnv::path(QStringLiteral("Royalty.db")));
            QVERIFY(f.open(QIODevice::WriteOnly)); // not a database: left out
            f.write("plain text");
        }
        QStringList names;
        QString unread;
        // The second argument receives the reason when the list of years cannot be read. It has to
        // stay empty here, as years left out for their names or missing files are no such failure.
        for (const backup::BackupSource& s : backup::BackupSources(db.main(), &unread)) {
            QCOMPARE(s.kind, backup::BackupSource::SqliteFile);
            names << s.fileName;
        }
        QVERIFY2(unread.isEmpty(), qPrintable(unread));
        // The main database is still listed although no year names it any more, so it does not
        // depend on the year rows. It comes first, then Master.db.
        QCOMPARE(names, (QStringList{db.dbName() + ".db", "Master.db"}));
    }
};

// Creates the QApplication that the windows need and runs the slots. The .moc file is included
// after it because a class with Q_OBJECT defined in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
