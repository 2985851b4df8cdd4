// The quarry master: add with the portal's default address, the mobile
// number in both columns, the opening stock, the merged quarry found by name
// (none gives 0), the portal password encrypted and never listed, the local
// copy at once, the used-check before a delete, and the on-line add from the
// inward window's quarry box, which hands back the name only.
#include "TestDb.h"
#include "core/entry/ClsEntry.h"
#include "core/handover/PortalLogin.h"
#include "masters/OtherMasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/lists/frmView.h"
#include "masters/quarry/frmQMast.h"
#include "tst_master_fixture.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace qotest;

namespace {

// Compared whole against the window's message, so the doubled space, the carriage return and the
// blank after it all count.
const QString kUsed = QStringLiteral("The Entry you are Trying to Delete is used  any Where in Transaction.\r"
                                     " So First Remove Link of this Entry and then try to Delete");

// Writes to the year database only, past the window, so the local copy knows nothing of the row; a
// test that needs it there inserts it itself. The result is that of the insert, for the caller's
// QVERIFY. A merged key of 0 means no merged quarry.
bool addQuarry(int id, const QString& name, const QString& webLink = QString(), int merged = 0)
{
    return CnYear().exec(QStringLiteral("INSERT INTO MinesMaster (Id, Name, WebLink, MergeMinesID, OpeningStock) "
                                        "VALUES (?, ?, ?, ?, 0)"),
                         {id, name, webLink, merged});
}

// A column name cannot be a bound parameter, so it is put into the SQL text; pass only names
// written in the test. The Id is bound.
QVariant quarryValue(int id, const QString& column)
{
    return yearValue(QStringLiteral("SELECT %1 FROM MinesMaster WHERE Id = ?").arg(column), {id});
}

} // namespace

// Each test makes its own database, scripts the message boxes through ScriptedUi, works the window
// by its buttons and then reads the tables directly, so what was stored is checked apart from what
// the window shows. Database and script are declared before the window and so outlive it.
class TestQuarryMaster : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test, so the registrations hold for the whole
    // class.
    void initTestCase()
    {
        registerListWindows();
        registerOtherMasterWindows();
    }

    void newQuarry_data() { QO_ENGINE_DATA(); }
    void newQuarry()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        auto w = openMaster<frmQMast>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Quarry Master"));
        QVERIFY(w->lblID->text().isEmpty());
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QCOMPARE(w->windowTitle(), QStringLiteral("Quarry Master - [ Add Mode ]"));
        QCOMPARE(w->txtWebLink->text(), DefaultPortalLoginAddress());
        QCOMPARE(w->txtWebPw->echoMode(), QLineEdit::Password);

        // The blanks around the name tell the two writes apart: the year database gets "Shiv
        // Quarry", the local copy keeps " Shiv Quarry ".
        QTest::keyClicks(w->txtName, QStringLiteral(" Shiv Quarry "));
        w->txtPermission->setText(QStringLiteral(" 12-01-2020 / 45 "));
        w->txtPlace->setText(QStringLiteral("Rajpar"));
        w->txtGam->setText(QStringLiteral(" 9825012345 "));
        w->txtTaluka->setText(QStringLiteral("Morbi"));
        w->txtOpStk->setText(QStringLiteral("125.5"));
        w->txtWebLogin->setText(QStringLiteral("shiv"));
        w->txtWebPw->setText(QStringLiteral("p@ss"));
        w->chkOnline->setChecked(true);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(w->Mode, 0);
        QCOMPARE(quarryValue(1, "Name").toString(), QStringLiteral("Shiv Quarry"));
        QCOMPARE(quarryValue(1, "LeaseDtNo").toString(), QStringLiteral("12-01-2020 / 45"));
        // The registered mobile goes to both columns.
        QCOMPARE(quarryValue(1, "Gam").toString(), QStringLiteral("9825012345"));
        QCOMPARE(quarryValue(1, "MobileNo").toString(), QStringLiteral("9825012345"));
        QCOMPARE(quarryValue(1, "OpeningStock").toDouble(), 125.5);
        QCOMPARE(quarryValue(1, "MergeMinesID").toInt(), 0);
        QCOMPARE(quarryValue(1, "OnlinePassYn").toInt(), 1);
        QCOMPARE(quarryValue(1, "WebLink").toString(), DefaultPortalLoginAddress());
        // Only the prefix and the way back through PortalPassword are checked, not the encrypted
        // text itself.
        const QString pw = quarryValue(1, "WebPw").toString();
        QVERIFY(pw.startsWith("dk1:"));
        QCOMPARE(PortalPassword(pw), QStringLiteral("p@ss"));
        // Shown again: three decimals, the password not.
        QCOMPARE(w->txtOpStk->text(), QStringLiteral("125.500"));
        QCOMPARE(w->txtGam->text(), QStringLiteral("9825012345"));
        QVERIFY(w->txtWebPw->text().isEmpty());
        QVERIFY(w->chkOnline->isChecked());
        // The local copy has it at once, as typed; the merge list too.
        QCOMPARE(localRows("SELECT Name, Id FROM MinesMaster"), QStringList{" Shiv Quarry |1"});
        // The merge list was filled again by the save, and with the trimmed name, unlike the local
        // row.
        QCOMPARE(w->cmbMcode->count(), 1);
        QCOMPARE(w->cmbMcode->itemText(0), QStringLiteral("Shiv Quarry"));
        // Saved once: no second Save.
        QVERIFY(!WindowDriver::click(w->cmdSave));
        QCOMPARE(yearCount("MinesMaster"), 1);
    }

    // A quarry saved with the mobile box blank has both columns empty.
    void blankMobile()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        auto w = openMaster<frmQMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->txtName->setText(QStringLiteral("Q"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        // A NULL and an empty text both read as an empty QString here, so the test holds for
        // either.
        QCOMPARE(quarryValue(1, "Gam").toString(), QString());
        QCOMPARE(quarryValue(1, "MobileNo").toString(), QString());
        QCOMPARE(quarryValue(1, "OpeningStock").toDouble(), 0.0);
        QCOMPARE(quarryValue(1, "WebPw").toString(), QString());

        // Messages pile up in the script; cleared here, the whole-list comparison below sees only
        // those of the second Add.
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Quarry Name can't be blank"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Quarry Name"));
        QCOMPARE(yearCount("MinesMaster"), 1);
    }

    // Writes its own rows because each case has to run on each engine; the test fetches the other
    // three columns itself and leaves "engine" to QO_ENGINE_DB.
    void mergedQuarry_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // Tag, text typed in the merge box, key expected in MergeMinesID, text shown after the
        // save. "ALPHA PIT" finds quarry 1 whatever the case and comes back in its stored
        // spelling; "Nowhere" stores 0 and the box is blank again. The apostrophe would end a
        // quoted SQL text early if the name were not bound or escaped.
        const QList<std::tuple<const char*, QString, int, QString>> rows = {
            {"by name", "ALPHA PIT", 1, "Alpha Pit"},
            {"apostrophe", "o'hara pit", 3, "O'Hara Pit"},
            {"unknown", "Nowhere", 0, ""},
            {"empty", "", 0, ""},
        };
        for (const auto& [tag, typed, stored, shown] : rows) {
            // Four cases give four runs on SQLite, and eight where PostgreSQL is available.
            QTest::addRow("sqlite %s", tag) << int(Engine::SQLite) << typed << stored << shown;
            if (pgAvailable())
                QTest::addRow("postgresql %s", tag) << int(Engine::PostgreSQL) << typed << stored << shown;
        }
    }
    void mergedQuarry()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addQuarry(1, QStringLiteral("Alpha Pit")));
        // Beta Pit starts merged into quarry 1, so the cases see that key kept at 1, moved to 3
        // and cleared to 0.
        QVERIFY(addQuarry(2, QStringLiteral("Beta Pit"), QStringLiteral("http://portal/x"), 1));
        QVERIFY(addQuarry(3, QStringLiteral("O'Hara Pit")));
        auto w = openMaster<frmQMast>();
        QVERIFY(WindowDriver::click(w->cmdFirst));
        QVERIFY(WindowDriver::click(w->cmdNext));
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
        QCOMPARE(w->cmbMcode->currentText(), QStringLiteral("Alpha Pit"));
        QVERIFY(WindowDriver::click(w->cmdEdit));
        // An address already there is kept.
        QCOMPARE(w->txtWebLink->text(), QStringLiteral("http://portal/x"));
        // Sets the text without choosing a list entry, so the key has to come from the name and
        // not from the entry selected before.
        w->cmbMcode->setEditText(typed);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(quarryValue(2, "MergeMinesID").toInt(), stored);
        QCOMPARE(w->cmbMcode->currentText(), shown);
    }

    // Edit of a quarry without an address proposes the default.
    void editFillsAddress()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addQuarry(1, QStringLiteral("Alpha Pit")));
        // Stored in its encrypted form, as a save would leave it, so that PortalPassword can read
        // it back below.
        QVERIFY(CnYear().exec("UPDATE MinesMaster SET WebPw = ? WHERE Id = 1", {StoredPortalPassword("old")}));
        auto w = openMaster<frmQMast>();
        // Browsing leaves the address blank; the default appears on Edit and reaches the table
        // only with Save.
        QVERIFY(w->txtWebLink->text().isEmpty());
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QCOMPARE(w->txtWebLink->text(), DefaultPortalLoginAddress());
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(quarryValue(1, "WebLink").toString(), DefaultPortalLoginAddress());
        // The password box left empty keeps the stored one.
        QCOMPARE(PortalPassword(quarryValue(1, "WebPw").toString()), QStringLiteral("old"));
        // Blanks typed clear it.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        // The stored password is not shown in the box, so an empty box has to mean "unchanged" and
        // clearing needs an entry of its own.
        w->txtWebPw->setText(QStringLiteral("  "));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(quarryValue(1, "WebPw").toString(), QString());
    }

    void usedQuarry_data() { QO_ENGINE_DATA(); }
    void usedQuarry()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addQuarry(1, QStringLiteral("Used Pit")));
        QVERIFY(addQuarry(2, QStringLiteral("Free Pit")));
        QVERIFY(CnLocal().exec("INSERT INTO MinesMaster (Name, Id) VALUES ('Free Pit', 2)"));
        // This pass refers to quarry 1, which is what makes it used; quarry 2 has no pass.
        QVERIFY(CnYear().exec("INSERT INTO RoyaltyPass (Id, MMid) VALUES (1, 1)"));
        auto w = openMaster<frmQMast>();
        QString listQuery;
        // Stands in for the clerk at the list: it keeps the list's query and picks quarry 1
        // through ViewSelectedId, which the window reads once the list closes.
        ui.onModal([&listQuery](QWidget* m) {
            listQuery = qobject_cast<frmView*>(m)->Qry.sql;
            ls().ViewSelectedId = QStringLiteral("1");
            return 0;
        });
        QVERIFY(WindowDriver::click(w->cmdView));
        QVERIFY(!listQuery.contains("WebPw", Qt::CaseInsensitive));
        // Also proves that the handler ran: an empty query would pass the check before this one.
        QVERIFY(listQuery.contains("MobileNo"));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdDelete));
        // The refusal is the only message, so the used-check comes before the delete question.
        QCOMPARE(ui.messages(), QStringList{kUsed});
        QCOMPARE(ui.last()->title, QStringLiteral("Error"));
        QCOMPARE(yearCount("MinesMaster", "Id = 1"), 1);

        ui.onModal([](QWidget*) {
            ls().ViewSelectedId = QStringLiteral("2");
            return 0;
        });
        QVERIFY(WindowDriver::click(w->cmdView));
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
        ui.clear();
        // Queued before the click, because the question is asked and answered while the click is
        // still running.
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(yearCount("MinesMaster", "Id = 2"), 0);
        // The local copy keeps it until the next login.
        QCOMPARE(localRows("SELECT Name, Id FROM MinesMaster"), QStringList{"Free Pit|2"});
    }

    // F3 in the inward window's quarry box: the name comes back without a
    // key, and the local copy already holds it for the pass's save.
    void onLineAdd_data() { QO_ENGINE_DATA(); }
    void onLineAdd()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QComboBox cmb;
        cmb.setEditable(true);
        bool adding = false;
        // Runs while OnLineAdd has the quarry window open. Loading and its reads must end before
        // the name is typed. The mode is carried out in a variable because QVERIFY returns no
        // value and cannot stand in a handler that returns int.
        ui.onModal([&adding](QWidget* m) {
            auto* w = qobject_cast<frmQMast*>(m);
            w->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            adding = w->Mode == 1;
            // The trailing blank is followed through: the box and the local copy keep "New Pit ",
            // the year database has "New Pit".
            QTest::keyClicks(w->txtName, QStringLiteral("New Pit "));
            WindowDriver::click(w->cmdSave);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmQMast"), &cmb);
        QVERIFY(adding);
        QCOMPARE(ls().OnLineAddId, -1);
        QCOMPARE(cmb.currentText(), QStringLiteral("New Pit "));
        // Either no data at all or a key that is not positive counts as no key.
        QVERIFY(!cmb.currentData().isValid() || cmb.currentData().toInt() <= 0);
        QCOMPARE(quarryValue(1, "Name").toString(), QStringLiteral("New Pit"));
        // Looked up by the box's own text, blank included; had the local copy been trimmed, the
        // name handed back would not find its key.
        QCOMPARE(CnLocal().scalar("SELECT Id FROM MinesMaster WHERE Name = ?", {cmb.currentText()}).toInt(), 1);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestQuarryMaster)
#include "tst_quarry.moc"
