// The backup's files on the disk: a copy long enough for its progress to be
// told many times while it runs, its bar moving and Cancel stopping it, on
// both engines; a backup folder whose disk is full; what runs that were
// killed or crashed on earlier days left in the folder.
#include "HoldWork.h"
#include "SmallDisk.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/archive/ZipArchive.h"
#include "platform/xpbutton/XPButton.h"
#include "shell/backup/BackupRules.h"
#include "shell/backup/BackupRun.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/frmAutoBackup.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTest>
#include <set>

using backup::BackupSettings;
using backup::RunOutcome;

namespace {

BackupSettings settingsFor(const QString& folder, bool mailing)
{
    BackupSettings s;
    s.Path = folder;
    s.BackupType = QStringLiteral("D");
    s.EFTime = QStringLiteral("E");
    s.BackupTime = QStringLiteral("ON");
    if (mailing) {
        s.EmailId = QStringLiteral("office@example.com");
        s.MobileNo = QStringLiteral("9876543210");
        s.AutoEmail = true;
    }
    entry::ErrNumDesc error;
    if (!backup::SaveSettings(CnMain(), s, &error))
        qWarning("settings not saved: %s", qPrintable(error.desc));
    return s;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A table of rows that do not compress, about `bytes` of them.
bool addBulk(Connection& c, int bytes)
{
    const int rows = bytes / 200;
    if (c.dialect().isPg())
        return c.exec(QStringLiteral("CREATE TABLE Bulk (Id INTEGER, Body TEXT)"))
               && c.exec(QStringLiteral("INSERT INTO Bulk SELECT i, md5(random()::text) || md5(random()::text) || "
                                        "md5(random()::text) || md5(random()::text) || md5(random()::text) || "
                                        "md5(random()::text) FROM generate_series(1, ?) AS i"),
                         {rows})
               && c.exec(QStringLiteral("ANALYZE Bulk")); // the row count the dump's progress goes by
    return c.exec(QStringLiteral("CREATE TABLE Bulk (Id INTEGER, Body TEXT)"))
           && c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO Bulk SELECT i, hex(randomblob(96)) FROM n"),
                     {rows});
}

// The rows of Bulk in a copy: the SQLite file, or the table's data file in
// the dump.
int bulkRowsIn(const QString& copy, bool pg)
{
    if (pg) {
        QByteArray data;
        return zip::ZipReader(copy).read(QStringLiteral("bulk.tsv"), &data) ? int(data.count('\n')) : -1;
    }
    ConnectionParams p;
    p.database = copy;
    Connection c;
    return c.open(p) ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM Bulk")).toInt() : -1;
}

void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("left behind");
}

} // namespace

class tst_BackupFiles : public QObject {
    Q_OBJECT

private slots:
    // A copy of some 16 MB: SQLite asks the copy's progress hook thousands
    // of times, the server sends a hundred thousand rows. The bar moves
    // while the file is copied; Cancel pressed in the middle of the copy
    // keeps nothing.
    void longCopyShowsItsProgressAndStopsAtCancel_data() { QO_ENGINE_DATA(); }
    void longCopyShowsItsProgressAndStopsAtCancel()
    {
        QO_ENGINE_DB(db);
        const bool pg = db.engine() == qotest::Engine::PostgreSQL;
        const int rows = (16 << 20) / 200;
        QVERIFY(addBulk(db.main(), 16 << 20));
        QTemporaryDir out;
        settingsFor(out.path(), false);
        const QString file = db.dbName() + (pg ? ".zip" : ".db");
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QVERIFY(d.show());
        auto* bar = w.findChild<QProgressBar*>(QStringLiteral("prgBackup"));

        // the whole copy: the bar stood at many places inside the file
        std::set<qint64> inside;
        {
            qotest::HoldWork watch(
                [&](const QString& step, qint64 done) {
                    if (step == file && done > 0 && done < 1000)
                        inside.insert(done);
                    return false;
                },
                [] {});
            QVERIFY(d.press("cmdEmail"));
        }
        QCOMPARE(ui.messages(), QStringList{"Backup Completed Successfully On HardDrive."});
        QVERIFY2(inside.size() >= 5, qPrintable(QString::number(inside.size())));
        const QString tag = backup::DateTag(QDate::currentDate()) + "_";
        const QString copy = out.filePath(tag + file);
        QCOMPARE(bulkRowsIn(copy, pg), rows);
        QVERIFY(QFile::remove(copy));
        QVERIFY(QFile::remove(out.filePath(tag + "Master.db")));

        // Cancel while the file is copied
        ui.clear();
        int shown = -1;
        {
            qotest::HoldWork hold([&](const QString& step, qint64 done) { return step == file && done > 0; },
                                  [&] {
                                      shown = bar->value();
                                      QVERIFY(qotest::WindowDriver::click(w.findChild<XPButton*>("cmdCancel")));
                                  });
            QVERIFY(d.press("cmdEmail"));
            QVERIFY(hold.acted());
        }
        QVERIFY2(shown > 0 && shown < 1000, qPrintable(QString::number(shown)));
        QCOMPARE(ui.messages(), QStringList{"Backup Cancelled. No copy was kept."});
        QCOMPARE(filesIn(out.path()), QStringList());
        QVERIFY(w.isVisible());
    }

    // The backup folder's disk has no room for the copies: the clerk is told
    // so, in the same words on both engines, and no file is left there.
    void fullDiskKeepsNothing_data() { QO_ENGINE_DATA(); }
    void fullDiskKeepsNothing()
    {
        QO_ENGINE_DB(db);
        qotest::SmallDisk disk(256 << 10);
        if (!disk.ok())
            QSKIP(qPrintable(disk.error()));
        QVERIFY(addBulk(db.main(), 2 << 20));
        settingsFor(disk.path(), true);
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QVERIFY(d.press("cmdEmail"));
        QCOMPARE(ui.messages(), QStringList{"The disk of the backup folder is full: " + disk.path()
                                            + "\r\nNo copy was kept.\r\nFree some space on it, or choose another "
                                              "backup folder, and take the backup again."});
        QCOMPARE(ui.last()->title, QStringLiteral("Backup Folder Full"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY2(filesIn(disk.path()).isEmpty(), qPrintable(filesIn(disk.path()).join(' ')));
        QVERIFY(w.lastWritten().isEmpty());
    }

    // Room for the copies but not for the archive of them: the copies are
    // kept and named, the archive is not, and the clerk is told which.
    void fullDiskKeepsTheCopiesNotTheArchive_data() { QO_ENGINE_DATA(); }
    void fullDiskKeepsTheCopiesNotTheArchive()
    {
        QO_ENGINE_DB(db);
        QVERIFY(addBulk(db.main(), 2 << 20));
        // the copies' size, from a run into a folder with room
        qint64 copies = 0;
        {
            QTemporaryDir roomy;
            settingsFor(roomy.path(), false);
            Ui::ScriptedUi ui;
            backup::BackupRun run;
            bool loggedOn = false;
            QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
            for (const QString& f : run.written())
                copies += QFileInfo(f).size();
        }
        // the archive deflates them by half at most: a quarter more does not hold it
        qotest::SmallDisk disk(copies + copies / 4);
        if (!disk.ok())
            QSKIP(qPrintable(disk.error()));
        settingsFor(disk.path(), true);
        Ui::ScriptedUi ui;
        frmAutoBackup w;
        qotest::WindowDriver d(&w);
        QVERIFY(d.press("cmdEmail"));
        const QStringList said = ui.messages();
        QVERIFY2(said.size() == 3, qPrintable(said.join('|')));
        QCOMPARE(said[0], QStringLiteral("Backup Completed Successfully On HardDrive."));
        QCOMPARE(said[2], "The disk of the backup folder is full: " + disk.path()
                              + "\r\nThe archive was not kept. The copies on the hard drive are kept.\r\nFree some "
                                "space on it, or choose another backup folder, and take the backup again.");
        QCOMPARE(ui.last()->title, QStringLiteral("Backup Folder Full"));
        const QString tag = backup::DateTag(QDate::currentDate()) + "_";
        const QString main = db.dbName() + (db.engine() == qotest::Engine::PostgreSQL ? ".zip" : ".db");
        QStringList kept{tag + main, tag + "Master.db"};
        kept.sort();
        QCOMPARE(filesIn(disk.path()), kept);
    }

    // A run removes what runs of its own that were killed or crashed left,
    // whatever their day; the copies of earlier days and other files stay.
    void leftoversOfEarlierRunsRemoved_data() { QO_ENGINE_DATA(); }
    void leftoversOfEarlierRunsRemoved()
    {
        QO_ENGINE_DB(db);
        QTemporaryDir out;
        settingsFor(out.path(), true);
        const QString main = db.dbName() + (db.engine() == qotest::Engine::PostgreSQL ? ".zip" : ".db");
        const QStringList leftovers{".05-Dec-26_" + main + ".part", ".05-Dec-26_Master.db.part",
                                    ".09-Dec-26_" + main + ".part.Ab12Cd", ".09-Dec-26_" + main + ".part-journal",
                                    ".11-Dec-26_" + main + ".part",
                                    ".qo-backup-Xy12Zq", "9876543210_05-Dec-26_" + db.dbName().left(6) + ".zip.Qw12Er"};
        const QStringList others{"05-Dec-26_" + main, "notes.txt", ".05-Dec-26_Other.db.part",
                                 ".05-Dec-26_" + main + ".part.kept"};
        for (const QString& f : leftovers + others)
            touch(out.filePath(f));
        Ui::ScriptedUi ui;
        backup::BackupRun run;
        run.today = QDate(2026, 12, 11);
        bool loggedOn = false;
        QCOMPARE(run.run(loggedOn, true), RunOutcome::Copied);
        QStringList expected = others;
        for (const QString& f : run.written())
            expected << QFileInfo(f).fileName();
        QCOMPARE(run.written().size(), 3); // the two copies and the archive
        expected.sort();
        QCOMPARE(filesIn(out.path()), expected);
    }
};

int main(int argc, char** argv)
{
    qotest::SmallDisk::runAsRoot(argc, argv);
    QApplication app(argc, argv);
    tst_BackupFiles t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_backup_files.moc"
