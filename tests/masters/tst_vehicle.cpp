// The two vehicle masters and the place master: numbers and names kept as
// typed (in capitals), the tare's leading number, the local copy written
// after the commit (and only then), no second row from a second Save, the
// offline case, navigation, duplicates allowed, delete without a used-check,
// and the on-line add of a truck from a weighbridge window's box.
#include "TestDb.h"
#include "core/entry/ClsEntry.h"
#include "masters/OtherMasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/place/frmPlaceMaster.h"
#include "masters/vehicle/VehicleMasters.h"
#include "tst_master_fixture.h"

#include <QLineEdit>

using namespace qotest;

namespace {

// The table name picks the window class: VehicalMasterC gives frmVehicleMast, and any other name
// falls through to frmVehicleMastIn. Both come back as the shared base, so one test body can drive
// either window and check the table it was given.
std::unique_ptr<VehicleMasterWindow> openVehicles(const QString& table, int callFrom = 0)
{
    if (table == QLatin1String("VehicalMasterC"))
        return openMaster<frmVehicleMast>(callFrom);
    return openMaster<frmVehicleMastIn>(callFrom);
}

// Crosses engines with tables: two rows on SQLite alone, four when PostgreSQL can be reached. A
// test using these rows runs once for each, and the row's name tells which pair failed.
void engineAndTable()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("table");
    for (const char* table : {"VehicalMasterC", "VehicalMasterI"}) {
        QTest::addRow("sqlite %s", table) << int(Engine::SQLite) << QString::fromLatin1(table);
        if (pgAvailable())
            QTest::addRow("postgresql %s", table) << int(Engine::PostgreSQL) << QString::fromLatin1(table);
    }
}

// Puts one vehicle into the year database and the local masters alike, so a test starts with the
// two in step. The column order differs (Id first in the one, Name first in the other), hence the
// two value lists. The local insert is not tried when the first fails. The table name goes in by
// arg() because SQL cannot bind an identifier.
bool addVehicle(const QString& table, int id, const QString& number, int tare)
{
    return CnYear().exec(QStringLiteral("INSERT INTO %1 (Id, VehicalNo, TareWeight) VALUES (?, ?, ?)").arg(table),
                         {id, number, tare}) &&
           CnLocal().exec(QStringLiteral("INSERT INTO %1 (Name, Id, TareWeight) VALUES (?, ?, ?)").arg(table),
                          {number, id, tare});
}

} // namespace

// Each test slot builds its own database, and Qt Test calls it afresh for each row of its _data
// slot, so keys start again from 1 and no test relies on another. The locals stand in the order
// database, scripted UI, window: they are destroyed in reverse, so the window goes while the other
// two still exist.
class TestVehicleAndPlace : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the first test, so the registrations are made a single
    // time and serve all the rows.
    void initTestCase()
    {
        registerListWindows();
        registerOtherMasterWindows();
    }

    void vehicleMainPath_data() { engineAndTable(); }
    void vehicleMainPath()
    {
        QFETCH(QString, table);
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        auto w = openVehicles(table);
        QCOMPARE(w->windowTitle(), QStringLiteral("Vehicle Master"));
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QCOMPARE(w->windowTitle(), QStringLiteral("Vehicle Master - [ Add Mode ]"));
        // Sent as key events, not by setText, so the text passes through the box's own key
        // handling. The small letters and the trailing blank are there for the comparison with the
        // stored number below.
        QTest::keyClicks(w->txtName, QStringLiteral("gj03ab1234 "));
        QTest::keyClicks(w->txtTare, QStringLiteral("12000 kg"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

        // As typed, trailing blank included, in capitals; the tare's number.
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(yearValue(QStringLiteral("SELECT VehicalNo FROM %1").arg(table)).toString(),
                 QStringLiteral("GJ03AB1234 "));
        QCOMPARE(yearValue(QStringLiteral("SELECT TareWeight FROM %1").arg(table)).toDouble(), 12000.0);
        // These columns were never typed. The conditions do not match NULL, so a count of 1 shows
        // that real zeros and an empty text were written.
        QCOMPARE(yearCount(table, "Pmid = 0 AND owntruck = 0 AND OwnerMobileNo = ''"), 1);
        QCOMPARE(localRows(QStringLiteral("SELECT Name, Id, TareWeight FROM %1").arg(table)),
                 QStringList{"GJ03AB1234 |1|12000"});
        // The box is refreshed from what was saved: the "kg" typed above is gone.
        QCOMPARE(w->txtTare->text(), QStringLiteral("12000"));

        // Back in browse mode with the saved key: a second Save cannot add.
        QCOMPARE(w->Mode, 0);
        QVERIFY(w->cmdSave->isHidden());
        // click() answers false for the hidden button, so the test fails if Save can still be
        // pressed here.
        QVERIFY(!WindowDriver::click(w->cmdSave));
        QCOMPARE(yearCount(table), 1);

        // An edit replaces the local row.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        // The key stays 1 and just the tare changes, 12000 to 8500. Were the local copy appended
        // instead of replaced, the list below would hold two rows.
        w->txtTare->setText(QStringLiteral("8500"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(yearCount(table), 1);
        QCOMPARE(localRows(QStringLiteral("SELECT Name, Id, TareWeight FROM %1").arg(table)),
                 QStringList{"GJ03AB1234 |1|8500"});

        // The same number again is a second vehicle.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        // No tare is typed this time, which is why vehicle 2 is expected with a tare of 0 further
        // down.
        QTest::keyClicks(w->txtName, QStringLiteral("GJ03AB1234 "));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
        QCOMPARE(yearCount(table), 2);
        QCOMPARE(yearValue(QStringLiteral("SELECT TareWeight FROM %1 WHERE Id = 2").arg(table)).toDouble(), 0.0);

        // Deleted without a used-check; the local copy keeps it.
        QVERIFY(CnYear().exec("INSERT INTO RoyaltyPass (Id, VehicalNo, VmCid) VALUES (1, 'GJ03AB1234 ', 2)"));
        ui.clear();
        // The answer has to be queued before the click, since the question is asked while the
        // click is being handled.
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(yearCount(table), 1);
        // With vehicle 2 gone the window moves to the record that remains, 1.
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(localRows(QStringLiteral("SELECT Id FROM %1 ORDER BY Id").arg(table)), QStringList({"1", "2"}));
    }

    void tare_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("with unit") << "12000 kg" << 12000.0;
        QTest::newRow("blank") << "" << 0.0;
        QTest::newRow("not numeric") << "abc" << 0.0;
        QTest::newRow("leading blank") << " 7450" << 7450.0;
        QTest::newRow("plain") << "9000" << 9000.0;
    }
    // Checks the year table and the local copy against the same number, so the two writes cannot
    // read the typed text differently. A text without a leading number is no reason to refuse the
    // save: it is stored as 0.
    void tare()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        auto w = openMaster<frmVehicleMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->txtName->setText(QStringLiteral("MH12"));
        w->txtTare->setText(typed);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(yearValue("SELECT TareWeight FROM VehicalMasterC WHERE Id = 1").toDouble(), stored);
        QCOMPARE(CnLocal().scalar("SELECT TareWeight FROM VehicalMasterC WHERE Id = 1").toDouble(), stored);
    }

    // The local copy fails after the commit: told so once, the vehicle saved
    // once, the window in browse mode.
    void mirrorFailure()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        // Only the local table is dropped. The year database has its own table of the same name,
        // so the main save succeeds and just the copy after it fails.
        QVERIFY(CnLocal().exec("DROP TABLE VehicalMasterI"));
        auto w = openMaster<frmVehicleMastIn>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->txtName->setText(QStringLiteral("RJ14"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().first().startsWith("The record is saved, but its copy in the local masters"));
        QCOMPARE(w->Mode, 0);
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        // Browse mode matters most here: if the window stayed in add mode after the message,
        // pressing Save again would store the vehicle twice.
        QVERIFY(!WindowDriver::click(w->cmdSave));
        QCOMPARE(yearCount("VehicalMasterI"), 1);
    }

    // A save that fails on the server leaves the local row as it was.
    void failedSaveKeepsLocalRow_data() { engineAndTable(); }
    void failedSaveKeepsLocalRow()
    {
        QFETCH(QString, table);
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addVehicle(table, 1, QStringLiteral("GJ01"), 9000));
        auto w = openVehicles(table);
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtName->setText(QStringLiteral("GJ01 CHANGED"));
        // The row is deleted through a second connection, after Edit was pressed, so the window
        // still holds a record that no longer exists. Its update then finds no row, which is a
        // failed save without any database error.
        auto other = db.openSecond();
        QVERIFY(other->exec(QStringLiteral("DELETE FROM %1 WHERE Id = 1").arg(table)));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(),
                 QStringList{"Some one has Delete this Record or this Record is in Use or may be Some Problem"});
        // The window stays in edit mode, and the local row still has the old number, not "GJ01
        // CHANGED".
        QCOMPARE(w->Mode, 2);
        QCOMPARE(localRows(QStringLiteral("SELECT Name, Id, TareWeight FROM %1").arg(table)),
                 QStringList{"GJ01|1|9000"});
    }

    // Unlike the deleted row above, the update statement itself raises an error here. The trigger
    // is written in SQLite's own syntax (RAISE), so this test has no engine rows.
    void databaseErrorKeepsLocalRow()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addVehicle("VehicalMasterC", 1, QStringLiteral("GJ01"), 9000));
        QVERIFY(CnYear().exec("CREATE TRIGGER refuse BEFORE UPDATE ON VehicalMasterC "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        auto w = openMaster<frmVehicleMast>();
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtTare->setText(QStringLiteral("1"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(w->Mode, 2);
        QCOMPARE(localRows("SELECT Name, Id, TareWeight FROM VehicalMasterC"), QStringList{"GJ01|1|9000"});
    }

    // F3 in a weighbridge window's truck box: number and key come back.
    void onLineAdd_data() { QO_ENGINE_DATA(); }
    // Two rounds through the same box: a cancelled opening must leave no trace, then a saved one
    // must fill it. Both handlers return 0, so the outcome does not travel in the modal result.
    void onLineAdd()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QComboBox cmbTruckNo;
        cmbTruckNo.setEditable(true);
        // The handler acts as the clerk inside the modal window, so it must be set before
        // OnLineAdd opens that window.
        ui.onModal([](QWidget* m) {
            auto* w = qobject_cast<frmVehicleMast*>(m);
            w->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            WindowDriver::click(w->cmdCancel);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmVehicleMast"), &cmbTruckNo);
        QCOMPARE(cmbTruckNo.count(), 0);
        // The name handed over through the login state must be empty after a cancel, or a later
        // opening could pick it up.
        QVERIFY(ls().OnLineAddName.isEmpty());

        ui.onModal([](QWidget* m) {
            auto* w = qobject_cast<frmVehicleMastIn*>(m);
            w->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            // Add is not pressed first: a window opened this way is already in add mode.
            QTest::keyClicks(w->txtName, QStringLiteral("gj10x 99"));
            QTest::keyClicks(w->txtTare, QStringLiteral("7000"));
            WindowDriver::click(w->cmdSave);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmVehicleMastIn"), &cmbTruckNo);
        QCOMPARE(cmbTruckNo.currentText(), QStringLiteral("GJ10X 99"));
        // The box shows the number and carries the key as the item's data; 1, as this is the first
        // vehicle in VehicalMasterI.
        QCOMPARE(cmbTruckNo.currentData().toInt(), 1);
        QCOMPARE(localRows("SELECT Name, Id, TareWeight FROM VehicalMasterI"), QStringList{"GJ10X 99|1|7000"});
    }

    // Any other opening by a window starts adding too.
    void otherCallFromAdds()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        // A vehicle exists beforehand, so the empty name box checked below shows a new record and
        // not merely an empty table.
        QVERIFY(addVehicle("VehicalMasterC", 1, QStringLiteral("GJ01"), 9000));
        auto w = openMaster<frmPlaceMaster>(2);
        QCOMPARE(w->Mode, 1);
        auto v = openMaster<frmVehicleMast>(2);
        QCOMPARE(v->Mode, 1);
        QVERIFY(v->txtName->text().isEmpty());
    }

    // Offline only the local masters are open: nothing is saved anywhere.
    void offline()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        auto w = openMaster<frmVehicleMast>(1);
        // Closed only after the window has opened in add mode, so the connection is lost between
        // opening and saving.
        CnYear().close();
        w->txtName->setText(QStringLiteral("GJ05"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(),
                 QStringList{"Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet Connection.."});
        QCOMPARE(w->Mode, 1);
        QVERIFY(localRows("SELECT * FROM VehicalMasterC").isEmpty());
        // The year table can be counted only once the connection is back; the local table was read
        // while offline.
        QVERIFY(CnYear().reopen());
        QCOMPARE(yearCount("VehicalMasterC"), 0);
    }

    void placeMainPath_data() { QO_ENGINE_DATA(); }
    void placeMainPath()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        auto w = openMaster<frmPlaceMaster>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Place Master"));
        QVERIFY(WindowDriver::click(w->cmdAdd));
        // Saving with no name is refused and leaves the window in add mode, which the loop below
        // relies on.
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Place can't be blank"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Place"));
        ui.clear();

        for (const QString& name : {QStringLiteral("  jamnagar"), QStringLiteral("o'hara road"),
                                    QStringLiteral("  jamnagar")}) {
            // On the first pass the window is still adding after the refused save, so Add is
            // skipped; after each save it is back in mode 0 and Add is needed again. The names
            // cover leading blanks, an apostrophe and a repeat, giving keys 1, 2 and 3.
            if (w->Mode == 0)
                QVERIFY(WindowDriver::click(w->cmdAdd));
            QTest::keyClicks(w->txtName, name);
            QVERIFY(WindowDriver::click(w->cmdSave));
            QCOMPARE(w->Mode, 0);
        }
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(yearCount("PlaceMaster"), 3);
        QCOMPARE(yearValue("SELECT Name FROM PlaceMaster WHERE Id = 3").toString(), QStringLiteral("  JAMNAGAR"));
        QCOMPARE(localRows("SELECT Name, Id FROM PlaceMaster ORDER BY Id"),
                 QStringList({"  JAMNAGAR|1", "O'HARA ROAD|2", "  JAMNAGAR|3"}));
        QVERIFY(!WindowDriver::click(w->cmdSave));

        // Navigation in key order.
        QVERIFY(WindowDriver::click(w->cmdFirst));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QVERIFY(WindowDriver::click(w->cmdNext));
        QCOMPARE(w->txtName->text(), QStringLiteral("O'HARA ROAD"));
        QVERIFY(WindowDriver::click(w->cmdLast));
        QCOMPARE(w->lblID->text(), QStringLiteral("3"));
        // Ends on place 2 (1, 2, 3, then back to 2), the record the delete below acts on.
        QVERIFY(WindowDriver::click(w->cmdPrev));
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));

        // A place named on weighings is deleted all the same.
        QVERIFY(CnYear().exec("INSERT INTO RoyaltyPass (Id, Placemid, Place) VALUES (1, 2, 'O''HARA ROAD')"));
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(yearCount("PlaceMaster"), 2);
        // The pass keeps its own text of the place name, so it still reads the same after the
        // place is gone.
        QCOMPARE(yearValue("SELECT Place FROM RoyaltyPass WHERE Id = 1").toString(), QStringLiteral("O'HARA ROAD"));
        QCOMPARE(localRows("SELECT Id FROM PlaceMaster ORDER BY Id"), QStringList({"1", "2", "3"}));
    }
};

// Supplies main() with an application object, which the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestVehicleAndPlace)
#include "tst_vehicle.moc"
