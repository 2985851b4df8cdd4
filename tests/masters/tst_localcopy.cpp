// The local copy of the masters refilled at login: equal to the server
// masters (apostrophes, an empty tare, the company's trimmed first address
// line), the progress shown, stale rows gone and offline weighings kept; a
// copy failing half-way leaves the previous copy whole; no server, no copy.
#include "SmallDisk.h"
#include "TestDb.h"
#include "masters/local/LocalMasters.h"
#include "masters/local/SyncLocalMasters.h"
#include "tst_master_fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

using namespace qotest;

namespace {

// Fills the server tables the copy reads, with values that are easy to spoil on the way: doubled
// quotes that stand for one apostrophe, NULLs in the tare, phone, tax number and unit, and items
// inserted out of code order. The && chain stops at the first statement that fails. The expected
// rows and row counts in the tests below are tied to these inserts, so change them together.
bool seedServer()
{
    Connection& c = CnYear();
    return c.exec("INSERT INTO VehicalMasterC (Id, VehicalNo, TareWeight) VALUES (1, 'GJ03 AB 1234', 10500), "
                  "(2, 'GJ10 X 9', NULL)") &&
           c.exec("INSERT INTO VehicalMasterI (Id, VehicalNo, TareWeight) VALUES (5, 'RJ14 Z 1', 7020)") &&
           c.exec("INSERT INTO PartyMaster (Id, Name, MobileNo, Gsttinno) VALUES (1, 'D''SOUZA & SONS', '98', "
                  "'24AAA'), (2, 'ALPHA', NULL, NULL)") &&
           c.exec("INSERT INTO ItemMaster (Id, Name, Unit) VALUES (3, '10MM', 'TON'), (1, 'O''DUST', NULL)") &&
           c.exec("INSERT INTO PlaceMaster (Id, Name) VALUES (1, 'MORBI'), (2, 'WANKANER')") &&
           CnMain().exec("UPDATE CompanyMast SET Add1 = '  Plot 7, GIDC  ', Add2 = ' Road ', Phone = '0281', "
                         "GSTNo = '24X', Place = 'RAJKOT' WHERE ccode = 1") &&
           CnMain().exec("UPDATE MsCommSeting SET setting = '2400,n,8,1', CName = 'O''REILLY STONE'");
}

// Puts in local rows under keys the server seed does not use (party 9, vehicle 8), so a leftover
// cannot pass for a copied row. The RoyaltyPass row points at party 9, which a successful refill
// removes, yet the row itself must survive.
bool seedStaleLocal()
{
    Connection& l = CnLocal();
    return l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType, MobileNo, Gsttinno) VALUES ('OLD', 9, 1, '', '')") &&
           l.exec("INSERT INTO VehicalMasterC (Name, Id, TareWeight) VALUES ('OLD TRUCK', 8, 1)") &&
           l.exec("INSERT INTO RoyaltyPass (Id, srno, PartyMid) VALUES (1, '000001', 9)");
}

} // namespace

class TestLocalCopy : public QObject {
    Q_OBJECT

private slots:
    void copyEqualsServer_data() { QO_ENGINE_DATA(); }
    void copyEqualsServer()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer());
        QVERIFY(seedStaleLocal());
        QProgressBar pb;
        QLabel lbl;
        // Hidden before the call, so isHidden() afterwards tells that the refill did not leave the
        // bar on the screen.
        pb.hide();
        QString error;
        QVERIFY2(SyncLocalMasters(&pb, &lbl, &error), qPrintable(error));
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(pb.isHidden());
        // The caption of the last step stays in the label; nothing clears it at the end.
        QCOMPARE(lbl.text(), QStringLiteral("Import Company Master"));

        // The server's VehicalNo arrives as the local Name, and the NULL tare of GJ10 X 9 becomes
        // 0.
        QCOMPARE(localRows("SELECT Name, Id, TareWeight FROM VehicalMasterC ORDER BY Name"),
                 QStringList({"GJ03 AB 1234|1|10500", "GJ10 X 9|2|0"}));
        QCOMPARE(localRows("SELECT Name, Id, TareWeight FROM VehicalMasterI"), QStringList{"RJ14 Z 1|5|7020"});
        // AcType is 1 although seedServer names no such value. ALPHA's phone and tax number read
        // as empty text; localRows turns a NULL into the same empty text, so this line does not
        // tell the two apart.
        QCOMPARE(localRows("SELECT Pname, Pcode, AcType, MobileNo, Gsttinno FROM PartyMaster ORDER BY Pcode"),
                 QStringList({"D'SOUZA & SONS|1|1|98|24AAA", "ALPHA|2|1||"}));
        QCOMPARE(localRows("SELECT Iname, Icode, Unit FROM ItemMaster ORDER BY Icode"),
                 QStringList({"O'DUST|1|", "10MM|3|TON"}));
        QVERIFY(localRows("SELECT * FROM MinesMaster").isEmpty());
        QCOMPARE(localRows("SELECT Name, Id FROM PlaceMaster ORDER BY Id"), QStringList({"MORBI|1", "WANKANER|2"}));
        // Only Add1 loses its outer spaces: '  Plot 7, GIDC  ' is cut to 'Plot 7, GIDC', while '
        // Road ' keeps both of its own. The seed only updates the company, so its name and code
        // come from the test database.
        QCOMPARE(localRows("SELECT CName, CCode, Add1, Add2, Phone, GstNo, Place FROM CompanyMast"),
                 QStringList{"Test Stone Crusher|1|Plot 7, GIDC| Road |0281|24X|RAJKOT"});
        QCOMPARE(localRows("SELECT setting, CName FROM MsCommSeting"), QStringList{"2400,n,8,1|O'REILLY STONE"});
        // Whose masters they are: the login's company and year.
        const std::optional<localcopy::MasterSource> source = localcopy::ReadMasterSource(CnLocal());
        // QVERIFY leaves the test when it fails, so the lines below never read through an empty
        // optional.
        QVERIFY(source);
        QCOMPARE(source->companyCode, ls().CompanyCode);
        QCOMPARE(source->yearCode, QStringLiteral("2425"));
        QCOMPARE(source->from, QDate(2024, 4, 1));
        // Offline weighings are not touched.
        QCOMPARE(localRows("SELECT srno FROM RoyaltyPass"), QStringList{"000001"});
    }

    // The progress: each table's caption and row count (at least 1).
    void progress()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(seedServer());
        QStringList seen;
        int rows = 0;
        localcopy::SyncProgress p;
        // A table is announced before its rows, so its count is known only when the next one is
        // announced. Each call therefore first completes the previous entry: "Import Vehicle
        // Master DC /2" becomes "Import Vehicle Master DC /2 2" when the next caption comes.
        p.table = [&](const QString& caption, int max) {
            if (!seen.isEmpty())
                seen.last() += QStringLiteral(" %1").arg(rows);
            seen << QStringLiteral("%1 /%2").arg(caption).arg(max);
            rows = 0;
        };
        p.row = [&] { ++rows; };
        QString error;
        QVERIFY2(localcopy::CopyMasters(CnYear(), CnMain(), CnLocal(), p, &error), qPrintable(error));
        // No further table follows the last one, so its count is added here.
        seen.last() += QStringLiteral(" %1").arg(rows);
        // The number after the slash is the announced maximum, the last one the rows reported. The
        // empty mines table gives "/1 0": the maximum is raised to 1 but no row is reported.
        QCOMPARE(seen, QStringList({"Import Vehicle Master DC /2 2", "Import Vehicle Master In /1 1",
                                    "Import Party Master /2 2", "Import Item Master /2 2",
                                    "Import Mines Master /1 0", "Import Place Master /2 2",
                                    "Import Company Master /1 1", "Import Company Master /1 1"}));
    }

    void failingCopyKeepsPrevious_data() { QO_ENGINE_DATA(); }
    void failingCopyKeepsPrevious()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer());
        QVERIFY(seedStaleLocal());
        // The places' copy cannot be written: the copy stops there.
        QVERIFY(CnLocal().exec("CREATE TRIGGER trNoPlace BEFORE INSERT ON PlaceMaster "
                               "BEGIN SELECT RAISE(ABORT, 'PlaceMaster cannot be written'); END"));
        QProgressBar pb;
        QLabel lbl;
        QString error;
        QVERIFY(!SyncLocalMasters(&pb, &lbl, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(pb.isHidden());
        QCOMPARE(localRows("SELECT Pname, Pcode FROM PartyMaster"), QStringList{"OLD|9"});
        QCOMPARE(localRows("SELECT Name FROM VehicalMasterC"), QStringList{"OLD TRUCK"});
        // This table was empty before the refill, so either of the two server items left here
        // would betray a half-kept copy.
        QVERIFY(localRows("SELECT * FROM ItemMaster").isEmpty());
        QCOMPARE(localRows("SELECT srno FROM RoyaltyPass"), QStringList{"000001"});
    }

    // Master.db that cannot be written at the login's refill (the file or
    // its disk read-only, the disk full): the refill says so in the
    // program's words, with the file, its folder and its disk; the copy of
    // the last login and the offline weighings stay whole, and the next
    // refill, the file written again, copies the masters.
    void unwritableMasterDb_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("way");
        // Crosses each engine with the three ways. The test branches on these exact texts and its
        // last branch takes whatever is not matched, so a renamed way would run as a full disk.
        for (const auto& [name, engine] : qotest::engines())
            for (const char* way : {"file read-only", "disk read-only", "disk full"})
                QTest::addRow("%s, %s", name, way) << int(engine) << QString::fromLatin1(way);
    }
    void unwritableMasterDb()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, way);
        qotest::SmallDisk disk(16 << 20);
        // A machine that cannot provide the small disk skips the test instead of failing it.
        if (!disk.ok())
            QSKIP(qPrintable(disk.error()));
        Ui::ScriptedUi ui;
        QVERIFY(seedServer());
        QVERIFY(seedStaleLocal());
        QVERIFY(disk.holdDataFolder());
        const QString file = CnLocal().params().database;
        // The canonical path has its symbolic links resolved, and the message is expected to name
        // the folder in that form.
        const QString folder = QFileInfo(disk.path()).canonicalFilePath();
        QString verb = QStringLiteral("written");
        // why first receives lockFile's own error for the skip, then the reason expected in the
        // message. next starts with the advice shared by both read-only cases; only the full disk
        // replaces it.
        QString why, next = QStringLiteral("Let this computer's user write the file, its folder and its disk, then "
                                           "try again.");
        if (way == QLatin1String("file read-only")) {
            if (!qotest::SmallDisk::lockFile(file, true, &why))
                QSKIP(qPrintable(why));
            why = QStringLiteral("the file is read-only.");
        } else if (way == QLatin1String("disk read-only")) {
            CnLocal().close(); // a disk goes read-only with no file open for writing on it
            QVERIFY(disk.setReadOnly(true));
            why = QStringLiteral("the disk that holds it (%1) is mounted read-only.").arg(folder);
            verb = QStringLiteral("opened"); // in WAL mode the file is used with files beside it
        } else {
            QVERIFY(disk.fill());
            why = QStringLiteral("the disk that holds it (%1) is full, 0 KB free.").arg(folder);
            next = QStringLiteral("Free some space on that disk, then try again.");
        }
        QProgressBar pb;
        QLabel lbl;
        QString error;
        QVERIFY(!SyncLocalMasters(&pb, &lbl, &error));
        // The four texts go into one arg() call, which fills the places in a single pass, so a
        // percent sign in the folder's path is not taken for another place.
        QCOMPARE(localcopy::notRefreshedMessage(error),
                 QStringLiteral("The local copy of the masters in Master.db could not be refreshed: the offline "
                                "weighbridge keeps the copy of the last login.\r\nThe file Master.db in the folder %1 "
                                "cannot be %2: %3\r\n%4")
                     .arg(folder, verb, why, next));
        // On failure the refill shows nothing itself; the reason comes back only through error.
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(pb.isHidden());

        // The file written again: the copy of before is there whole, and
        // the next refill copies the masters.
        if (way == QLatin1String("file read-only"))
            QVERIFY(qotest::SmallDisk::lockFile(file, false));
        else if (way == QLatin1String("disk read-only"))
            QVERIFY(disk.setReadOnly(false));
        else
            disk.spare();
        // Reopened so that the rows are read through a new connection, and before the next refill,
        // which replaces the old party.
        CnLocal().close();
        QVERIFY(OpenLocal());
        QCOMPARE(localRows("SELECT Pname, Pcode FROM PartyMaster"), QStringList{"OLD|9"});
        QCOMPARE(localRows("SELECT srno FROM RoyaltyPass"), QStringList{"000001"});
        QVERIFY2(SyncLocalMasters(&pb, &lbl, &error), qPrintable(error));
        QCOMPARE(localRows("SELECT Pname, Pcode FROM PartyMaster ORDER BY Pcode"),
                 QStringList({"D'SOUZA & SONS|1", "ALPHA|2"}));
        QCOMPARE(localRows("SELECT srno FROM RoyaltyPass"), QStringList{"000001"});
    }

    void noServer()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(seedStaleLocal());
        CnYear().close();
        QString error;
        // True here means that nothing failed, not that masters were copied: without the year
        // connection the refill shows its message and leaves the local rows alone. Both widgets
        // may be null.
        QVERIFY(SyncLocalMasters(nullptr, nullptr, &error));
        QCOMPARE(ui.messages(), QStringList{"Server Name Not Found..\r\n Or Internet Problem..!!!"});
        QCOMPARE(ui.last()->title, QStringLiteral("Internet Problem"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        QCOMPARE(localRows("SELECT Pname FROM PartyMaster"), QStringList{"OLD"});
    }
};

int main(int argc, char** argv)
{
    // Runs before QApplication, which removes the arguments it recognises from argv. This call is
    // why main is written out here instead of using QTEST_MAIN.
    qotest::SmallDisk::runAsRoot(argc, argv);
    QApplication app(argc, argv);
    TestLocalCopy t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_localcopy.moc"
