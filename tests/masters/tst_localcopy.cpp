// The local copy of the masters refilled at login: equal to the server
// masters (apostrophes, an empty tare, the company's trimmed first address
// line), the progress shown, stale rows gone and offline weighings kept; a
// copy failing half-way leaves the previous copy whole; no server, no copy.
#include "TestDb.h"
#include "masters/local/LocalMasters.h"
#include "masters/local/SyncLocalMasters.h"
#include "tst_master_fixture.h"

#include <QLabel>
#include <QProgressBar>

using namespace qotest;

namespace {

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
        pb.hide();
        QString error;
        QVERIFY2(SyncLocalMasters(&pb, &lbl, &error), qPrintable(error));
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(pb.isHidden());
        QCOMPARE(lbl.text(), QStringLiteral("Import Company Master"));

        QCOMPARE(localRows("SELECT Name, Id, TareWeight FROM VehicalMasterC ORDER BY Name"),
                 QStringList({"GJ03 AB 1234|1|10500", "GJ10 X 9|2|0"}));
        QCOMPARE(localRows("SELECT Name, Id, TareWeight FROM VehicalMasterI"), QStringList{"RJ14 Z 1|5|7020"});
        QCOMPARE(localRows("SELECT Pname, Pcode, AcType, MobileNo, Gsttinno FROM PartyMaster ORDER BY Pcode"),
                 QStringList({"D'SOUZA & SONS|1|1|98|24AAA", "ALPHA|2|1||"}));
        QCOMPARE(localRows("SELECT Iname, Icode, Unit FROM ItemMaster ORDER BY Icode"),
                 QStringList({"O'DUST|1|", "10MM|3|TON"}));
        QVERIFY(localRows("SELECT * FROM MinesMaster").isEmpty());
        QCOMPARE(localRows("SELECT Name, Id FROM PlaceMaster ORDER BY Id"), QStringList({"MORBI|1", "WANKANER|2"}));
        QCOMPARE(localRows("SELECT CName, CCode, Add1, Add2, Phone, GstNo, Place FROM CompanyMast"),
                 QStringList{"Test Stone Crusher|1|Plot 7, GIDC| Road |0281|24X|RAJKOT"});
        QCOMPARE(localRows("SELECT setting, CName FROM MsCommSeting"), QStringList{"2400,n,8,1|O'REILLY STONE"});
        // Whose masters they are: the login's company and year.
        const std::optional<localcopy::MasterSource> source = localcopy::ReadMasterSource(CnLocal());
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
        p.table = [&](const QString& caption, int max) {
            if (!seen.isEmpty())
                seen.last() += QStringLiteral(" %1").arg(rows);
            seen << QStringLiteral("%1 /%2").arg(caption).arg(max);
            rows = 0;
        };
        p.row = [&] { ++rows; };
        QString error;
        QVERIFY2(localcopy::CopyMasters(CnYear(), CnMain(), CnLocal(), p, &error), qPrintable(error));
        seen.last() += QStringLiteral(" %1").arg(rows);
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
        QVERIFY(localRows("SELECT * FROM ItemMaster").isEmpty());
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
        QVERIFY(SyncLocalMasters(nullptr, nullptr, &error));
        QCOMPARE(ui.messages(), QStringList{"Server Name Not Found..\r\n Or Internet Problem..!!!"});
        QCOMPARE(ui.last()->title, QStringLiteral("Internet Problem"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        QCOMPARE(localRows("SELECT Pname FROM PartyMaster"), QStringList{"OLD"});
    }
};

QTEST_MAIN(TestLocalCopy)
#include "tst_localcopy.moc"
