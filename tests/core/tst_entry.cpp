// The entry window contract: browse, add and edit modes, navigation at the
// ends, filters, Save and Cancel with rights re-applied, and delete.
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/entry/EntryControls.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "tst_entry_window.h"

#include <QAbstractItemView>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

using qotest::TestEntryWindow;

namespace {

// Asks isHidden and not isVisible: most tests load a window without showing it, and a child of an
// unshown window is not visible even when nothing hid it. The names are sorted, so the result does
// not hang on the order in which the buttons were made.
QStringList visibleButtons(const QWidget& w)
{
    QStringList out;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (!b->isHidden())
            out << b->objectName();
    out.sort();
    return out;
}

// The buttons of a window at rest, sorted like visibleButtons so that the two lists compare
// directly. cmdSave and cmdCancel are missing because browse mode hides them.
QStringList browseButtons()
{
    QStringList l{"cmdAdd", "cmdEdit", "cmdDelete", "cmdView", "cmdFirst", "cmdPrev",
                  "cmdNext", "cmdLast", "cmdExit", "cmdPrint"};
    l.sort();
    return l;
}

// Deletes before it inserts, so a second call for the same module replaces the row instead of
// adding one beside it. The row is written for user 1. A failing QVERIFY returns from this helper
// alone: the test is marked failed but its next lines still run.
void setRights(Connection& c, int module, bool add, bool edit, bool del)
{
    const Dialect& d = c.dialect();
    QVERIFY(c.exec(QStringLiteral("DELETE FROM tbUserRights WHERE UserId = ? AND ModuleId = ?"), {1, module}));
    // Add and Delete are SQL keywords, so the column names go through the dialect's ident; the
    // values are bound.
    QVERIFY(c.exec(QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, %1, %2, %3) VALUES (?, ?, ?, ?, ?)")
                       .arg(d.ident("Add"), d.ident("Edit"), d.ident("Delete")),
                   {1, module, add ? 1 : 0, edit ? 1 : 0, del ? 1 : 0}));
}

// Reads the table itself, past the window, so a test can tell what was stored from what is merely
// shown.
QString nameOf(Connection& c, int id)
{
    return c.scalar(QStringLiteral("SELECT Name FROM tstEntry WHERE Id = ?"), {id}).toString();
}

// Which of First, Previous, Next, Last are enabled, as "FPNL" with '-' for off.
QString navState(const EntryWindow& w)
{
    // The four places are fixed, which lets a caller cut out a part: mid(2) is Next and Last
    // alone. On the newest record after opening the result is "FP--".
    QString s;
    s += w.cmdFirst->isEnabled() ? 'F' : '-';
    s += w.cmdPrev->isEnabled() ? 'P' : '-';
    s += w.cmdNext->isEnabled() ? 'N' : '-';
    s += w.cmdLast->isEnabled() ? 'L' : '-';
    return s;
}

} // namespace

// Nearly every test follows one order: fill the tables, set rights, filter and options on the
// window, load() it, then wait in worksEnded(), because the opening's reads go on after load()
// returns and a check made earlier could meet an unfilled window. The tests without a _data slot
// take no test database of their own.
class tst_Entry : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot first and then runs the test of the same name once for each row
    // added, here the database engines.
    void emptyTable_data() { QO_ENGINE_DATA(); }
    void emptyTable()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::createEntryTables(db.main()));
        setRights(db.main(), 977, true, true, true);
        // Message boxes go to this object, which records them, so that no box waits for a person.
        // Declared before the window, it is destroyed after it.
        Ui::ScriptedUi ui;
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.Module_Id = 977;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        QVERIFY(w.lblID->text().isEmpty());
        QCOMPARE(navState(w), QStringLiteral("----"));
        QVERIFY(!w.cmdEdit->isEnabled() && !w.cmdDelete->isEnabled() && !w.cmdView->isEnabled());
        QVERIFY(w.cmdAdd->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Test Master"));
        QCOMPARE(visibleButtons(w), browseButtons());
        // Mode is 0 in browse; the tests below meet 1 in add mode and 2 in edit mode.
        QCOMPARE(w.Mode, 0);

        // Add then Cancel leaves it so; a rights row granting Edit and Delete
        // does not enable them with no record shown.
        w.cmdAdd->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("Test Master - [ Add Mode ]"));
        // The expected names must stand in alphabetical order, since visibleButtons sorts.
        QCOMPARE(visibleButtons(w), QStringList({"cmdCancel", "cmdSave"}));
        w.cmdCancel->click();
        QCOMPARE(w.Mode, 0);
        QVERIFY(w.lblID->text().isEmpty());
        QVERIFY(!w.cmdEdit->isEnabled());
        QVERIFY(!w.cmdDelete->isEnabled());
        QVERIFY(w.cmdAdd->isEnabled());
        QCOMPARE(navState(w), QStringLiteral("----"));
        QVERIFY(ui.messages().isEmpty());

        // A right not granted keeps Add off too.
        TestEntryWindow noAdd;
        // Neither CanAdd nor a module is set here, so Add stays off although the same empty table
        // left it on above.
        noAdd.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        QVERIFY(!noAdd.cmdAdd->isEnabled());
    }

    void navigation_data() { QO_ENGINE_DATA(); }
    // The keys are seeded out of order and with a gap, so a move that followed the order of
    // insertion or simply counted one up would land on the wrong record.
    void navigation()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::seedEntries(c, {2, 5, 1}));
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        // The greatest key first, with Next and Last off.
        QCOMPARE(w.lblID->text(), QStringLiteral("5"));
        QCOMPARE(w.txtName->text(), QStringLiteral("Name 5"));
        QCOMPARE(navState(w), QStringLiteral("FP--"));
        QVERIFY(w.cmdEdit->isEnabled() && w.cmdDelete->isEnabled());

        // One move, with the key and the navigation buttons expected after it. The rows share one
        // window, each starting where the row before ended, so their order matters.
        struct Step { const char* move; const char* id; const char* nav; };
        // Stepping onto the last record does not yet switch Next off. From 2, N shows 5 with
        // "FPNL"; the next N finds nothing greater, stays on 5 and gives "FP--". F and L know they
        // are at an end and switch their side off at once.
        const Step steps[] = {
            {"F", "1", "--NL"}, {"P", "1", "--NL"}, // previous on the smallest key stays
            {"N", "2", "FPNL"}, {"N", "5", "FPNL"}, {"N", "5", "FP--"}, // next on the greatest stays
            {"L", "5", "FP--"}, {"P", "2", "FPNL"}, {"X", "2", "FPNL"}, // an unknown move does nothing
        };
        for (const Step& s : steps) {
            // Taken before the move, to tell a record shown again from one left standing.
            const int before = w.displayed;
            w.move(QLatin1String(s.move));
            QCOMPARE(w.lblID->text(), QLatin1String(s.id));
            QCOMPARE(w.txtName->text(), QStringLiteral("Name ") + QLatin1String(s.id));
            QCOMPARE(navState(w), QLatin1String(s.nav));
            // The window's recordset must stand on the record the boxes show, also after a move
            // that found nothing.
            QCOMPARE(w.rs.text("Id"), QLatin1String(s.id));
            // Picks the moves that stay put: X, P on key 1, and the N that ends in "FP--". The N
            // that arrives at 5 has "FPNL" and is left out, as it does show a new record.
            // QByteArray compares the characters; two plain const char* would compare addresses.
            if (QByteArray(s.move) == "X" || (QByteArray(s.move) == "P" && QByteArray(s.id) == "1") ||
                (QByteArray(s.move) == "N" && QByteArray(s.nav) == "FP--"))
                QCOMPARE(w.displayed, before); // nothing new shown
        }
    }

    void filterRespected_data() { QO_ENGINE_DATA(); }
    void filterRespected()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::createEntryTables(c));
        // Row id takes dbc[id - 1], so A holds 1 and 3 and B holds 2, 4 and 5. The window,
        // filtered on A, therefore opens on 3 though 5 is the greatest key, and P goes from 3 to 1
        // past 2.
        const char* dbc[] = {"A", "B", "A", "B", "B"};
        for (int id = 1; id <= 5; ++id)
            QVERIFY(qotest::addEntry(c, id, QStringLiteral("N%1").arg(id), QLatin1String(dbc[id - 1])));
        Ui::ScriptedUi ui;
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        // Set before load(), which already picks the first record shown by it.
        w.setFilter(SqlCond(QStringLiteral("Dbc = ?"), {QStringLiteral("A")}));
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        QCOMPARE(w.lblID->text(), QStringLiteral("3"));
        w.move("N");
        QCOMPARE(w.lblID->text(), QStringLiteral("3"));
        w.move("P");
        QCOMPARE(w.lblID->text(), QStringLiteral("1"));
        w.move("L");
        QCOMPARE(w.lblID->text(), QStringLiteral("3"));
        // The neighbour after a delete is searched within the filter too.
        w.cmdDelete->click();
        // After 3 no greater key is left in A, so the search turns to the smaller ones and finds
        // 1; 4 and 5 exist but belong to B.
        QCOMPARE(w.lblID->text(), QStringLiteral("1"));
        w.cmdDelete->click();
        QVERIFY(w.lblID->text().isEmpty());
        QVERIFY(w.txtName->text().isEmpty());
        // The three B rows are still there: the window went empty because its filter has no more
        // records, not because the table ran out.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstEntry")).toInt(), 3);
        // Add then Cancel shows the newest record of the filter, not of the table.
        QVERIFY(qotest::addEntry(c, 9, QStringLiteral("N9"), QStringLiteral("A")));
        QVERIFY(qotest::addEntry(c, 10, QStringLiteral("N10"), QStringLiteral("B")));
        w.cmdAdd->click();
        w.cmdCancel->click();
        // Key 10 is greater but belongs to B.
        QCOMPARE(w.lblID->text(), QStringLiteral("9"));
    }

    void addEditCancel_data() { QO_ENGINE_DATA(); }
    // Cancel is tried from both modes, and they differ: from add mode it goes to the newest
    // record, from edit mode it stays on the record being edited.
    void addEditCancel()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::seedEntries(c, {1, 2, 5}));
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        // Away from the greatest key, so that 5 after Cancel cannot be mistaken for a return to
        // the record left.
        w.move("F");
        QCOMPARE(w.lblID->text(), QStringLiteral("1"));

        w.cmdAdd->click();
        QCOMPARE(w.Mode, 1);
        QVERIFY(w.lblID->text().isEmpty());
        QVERIFY(w.txtName->text().isEmpty());
        QVERIFY(!w.txtName->isReadOnly());
        QVERIFY(w.chkActive->isEnabled());
        // Exit and the window's own print button hide too.
        QCOMPARE(visibleButtons(w), QStringList({"cmdCancel", "cmdSave"}));
        w.txtName->setText(QStringLiteral("Typed"));
        w.cmdCancel->click();
        // The newest record, not the one shown before Add.
        QCOMPARE(w.lblID->text(), QStringLiteral("5"));
        QCOMPARE(w.txtName->text(), QStringLiteral("Name 5"));
        QCOMPARE(w.Mode, 0);
        QCOMPARE(visibleButtons(w), browseButtons());
        QVERIFY(w.txtName->isReadOnly());
        QCOMPARE(w.windowTitle(), QStringLiteral("Test Master"));

        // Cancel in edit mode reads the record again.
        w.move("P");
        w.cmdEdit->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("Test Master - [ Edit Mode ]"));
        QCOMPARE(w.txtName->text(), QStringLiteral("Name 2"));
        w.txtName->setText(QStringLiteral("Not kept"));
        w.cmdCancel->click();
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));
        QCOMPARE(w.txtName->text(), QStringLiteral("Name 2"));
        // The shown name alone would not prove this: the typed text must not have reached the
        // table either.
        QCOMPARE(nameOf(c, 2), QStringLiteral("Name 2"));
    }

    void save_data() { QO_ENGINE_DATA(); }
    // Takes one window through the ways a save can end: refused for a blank name, refused for a
    // duplicate, stored as new, stored as an edit, and refused by the database itself.
    void save()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::seedEntries(c, {1, 5}));
        Ui::ScriptedUi ui;
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        w.move("F");

        // A blank name keeps add mode and the typed values.
        w.cmdAdd->click();
        // The tick is a marker: if the refused save cleared the window, it would be gone.
        w.chkActive->setChecked(true);
        w.cmdSave->click();
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Name can't be blank")});
        QCOMPARE(w.Mode, 1);
        QVERIFY(w.chkActive->isChecked());

        // A duplicate name (any case) is refused with the focus on the name.
        ui.clear();
        // Differs from the stored "Name 5" in case alone, so the check must ignore case on each
        // engine.
        w.txtName->setText(QStringLiteral("name 5"));
        // Puts the focus elsewhere first; otherwise the check below could pass without the save
        // having moved it.
        w.txtInvNo->setFocus();
        w.cmdSave->click();
        QCOMPARE(ui.messages(),
                 QStringList{QStringLiteral("This Name Already Exists. Enter Some Other value for Name")});
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        // Asks the window and not QApplication: the window is not shown here, so no widget has the
        // application's focus, but the window remembers which child was to get it.
        QCOMPARE(w.focusWidget(), w.txtName);
        QCOMPARE(w.Mode, 1);

        ui.clear();
        w.txtName->setText(QStringLiteral("Delta"));
        w.cmdSave->click();
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(w.Mode, 0);
        // The new key is one above the greatest, 5 + 1; the gap between 1 and 5 is not filled.
        QCOMPARE(w.lblID->text(), QStringLiteral("6"));
        QCOMPARE(w.txtName->text(), QStringLiteral("Delta"));
        QCOMPARE(nameOf(c, 6), QStringLiteral("Delta"));

        // Edit and save reads the edited record again.
        w.move("F");
        w.cmdEdit->click();
        // The spaces around the name are to be trimmed before it is stored.
        w.txtName->setText(QStringLiteral("  First  "));
        w.cmdSave->click();
        QCOMPARE(w.lblID->text(), QStringLiteral("1"));
        QCOMPARE(w.txtName->text(), QStringLiteral("First"));
        QCOMPARE(nameOf(c, 1), QStringLiteral("First"));
        QVERIFY(!c.inTransaction());

        // A save the database refuses is rolled back and explained; the
        // window keeps edit mode and the typed values.
        QVERIFY(c.exec(QStringLiteral("CREATE UNIQUE INDEX ixTstEntryInv ON tstEntry (InvNo)")));
        ui.clear();
        w.cmdEdit->click();
        w.txtName->setText(QStringLiteral("Renamed"));
        // Another record already has this number. The duplicate check above concerns the name, so
        // this save gets as far as the database, whose new unique index refuses it.
        w.txtInvNo->setText(QStringLiteral("5"));
        w.cmdSave->click();
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Record cannot be save because of \r\nRecord already exist.")});
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(w.Mode, 2);
        QCOMPARE(w.txtName->text(), QStringLiteral("Renamed"));
        QVERIFY(!c.inTransaction());
        // The new name was part of the refused save, so it must be undone along with the number.
        QCOMPARE(nameOf(c, 1), QStringLiteral("First"));
    }

    void rightsAfterSaveAndCancel_data() { QO_ENGINE_DATA(); }
    // The window's own flags count when it opens; after Save or Cancel the rights row of its
    // module is read again and takes their place, where there is one.
    void rightsAfterSaveAndCancel()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::createEntryTables(c));
        QVERIFY(qotest::addEntry(c, 1, QStringLiteral("One")));
        // Denies Edit while the window's flag grants it, so it shows which of the two is in force.
        setRights(c, 977, true, false, true);
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.Module_Id = 977;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        // Still on: opening goes by the flag, not by the row.
        QVERIFY(w.cmdEdit->isEnabled());
        w.cmdAdd->click();
        w.txtName->setText(QStringLiteral("Two"));
        w.cmdSave->click();
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));
        QVERIFY(w.cmdAdd->isEnabled());
        QVERIFY(!w.cmdEdit->isEnabled());
        QVERIFY(w.cmdDelete->isEnabled());

        // Changed while the window is open. Nothing happens to the buttons until the Cancel below
        // reads the row again.
        setRights(c, 977, false, true, false);
        // Works because Add is still enabled from the last save; click() on a disabled button does
        // nothing.
        w.cmdAdd->click();
        w.cmdCancel->click();
        QVERIFY(!w.cmdAdd->isEnabled());
        QVERIFY(w.cmdEdit->isEnabled());
        QVERIFY(!w.cmdDelete->isEnabled());

        // Without a module the window's own rights hold after Save and Cancel.
        TestEntryWindow own;
        own.CanAdd = true;
        own.CanEdit = false;
        own.CanDelete = true;
        own.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        QVERIFY(!own.cmdEdit->isEnabled());
        own.cmdAdd->click();
        own.cmdCancel->click();
        QVERIFY(own.cmdAdd->isEnabled());
        QVERIFY(!own.cmdEdit->isEnabled());
        QVERIFY(own.cmdDelete->isEnabled());
        // A module without a rights row falls back on them too.
        own.Module_Id = 978;
        // The module was set after load(), so this shows too that it is looked up at each Cancel
        // and not kept from the opening. No rights row was written for 978.
        own.cmdAdd->click();
        own.cmdCancel->click();
        QVERIFY(!own.cmdEdit->isEnabled());
        QVERIFY(own.cmdDelete->isEnabled());
    }

    void deleteRecords_data() { QO_ENGINE_DATA(); }
    // Which record follows a deleted one: from 2 the greater neighbour 5, from 5, with nothing
    // greater, the smaller 1, and after 1 an empty window.
    void deleteRecords()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::seedEntries(c, {1, 2, 5}));
        Ui::ScriptedUi ui;
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        // Starts in the middle, where both neighbours exist and the choice between them can be
        // seen.
        w.move("P"); // 2

        // Scripts the answer to the first question. The later deletes have none scripted and go
        // ahead.
        ui.answer(Ui::Answer::No);
        w.cmdDelete->click();
        QCOMPARE(ui.last()->text, QStringLiteral("Are you sure you want to delete this record?"));
        QCOMPARE(ui.last()->title, QStringLiteral("Carefull!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Question);
        QCOMPARE(ui.last()->buttons, Ui::Buttons::YesNo);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstEntry")).toInt(), 3);
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));
        // A refused question must not leave a transaction open.
        QVERIFY(!c.inTransaction());

        w.cmdDelete->click(); // the next greater key follows
        QCOMPARE(w.lblID->text(), QStringLiteral("5"));
        QCOMPARE(w.rs.text("Id"), QStringLiteral("5"));
        w.cmdDelete->click(); // else the next smaller
        QCOMPARE(w.lblID->text(), QStringLiteral("1"));
        w.cmdDelete->click(); // the only record
        QVERIFY(w.lblID->text().isEmpty());
        QVERIFY(w.txtName->text().isEmpty());
        QVERIFY(!w.cmdEdit->isEnabled());
        QVERIFY(!w.cmdDelete->isEnabled());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstEntry")).toInt(), 0);
        // One question for the delete answered No and three for those that went through, with no
        // other message.
        QCOMPARE(ui.messages().size(), 4);
    }

    void deleteRefused_data() { QO_ENGINE_DATA(); }
    // First a delete through the button that the database refuses, then DelRecord called directly
    // with the dependent rows given to it and its commit switched off.
    void deleteRefused()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::seedEntries(c, {1, 2}));
        // Entry 2, the greatest key and so the one shown, is now in use.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstUse (Id, EntryId) VALUES (1, 2)")));
        Ui::ScriptedUi ui;
        TestEntryWindow w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        w.cmdDelete->click();
        // The question, then the refusal.
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.last()->text, QStringLiteral("Record cannot be Delete because of \r\n"
                                                 "Record you are going to delete is used some where in transaction\r\n"
                                                 "So first remove the link of this record and try again to delete."));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));
        QVERIFY(!c.inTransaction());
        QCOMPARE(nameOf(c, 2), QStringLiteral("Name 2"));

        // Without the commit the caller owns the open transaction; the
        // window's dependent deletions run in it first.
        ClsEntry e;
        // Deleting the tstUse row first is what lets entry 2 go this time; with that row in place
        // the database refuses, as above. The last argument is the commit.
        QVERIFY(e.DelRecord(w, "tstEntry", "Id", {}, nullptr,
                            SqlCond(QStringLiteral("DELETE FROM tstUse WHERE EntryId = ?"), {2}), {}, false));
        QVERIFY(c.inTransaction());
        // Read on the same connection, so it sees the delete that is not committed yet.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstEntry")).toInt(), 1);
        QVERIFY(c.RollbackTrans());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstEntry")).toInt(), 2);
        // The dependent row is back as well, so both deletions ran in the one transaction.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstUse")).toInt(), 1);
    }

    void dateKey_data() { QO_ENGINE_DATA(); }
    // The same browsing over a table keyed by a date, which the window shows as day-month-year.
    void dateKey()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::createEntryTables(c));
        // Inserted out of order and across two months, so that neither the order of insertion nor
        // the day number gives the right sequence.
        for (const QDate& d : {QDate(2024, 4, 15), QDate(2024, 5, 1), QDate(2024, 4, 1)})
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tstDay (Dt, Name) VALUES (?, ?)"),
                           {DateToDb(d), d.toString(Qt::ISODate)}));
        Ui::ScriptedUi ui;
        TestEntryWindow w(true);
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        // The order must be that of the dates: as shown text, 15-04-2024 would sort after
        // 01-05-2024 and be the last.
        QCOMPARE(w.lblID->text(), QStringLiteral("01-05-2024"));
        w.move("P");
        QCOMPARE(w.lblID->text(), QStringLiteral("15-04-2024"));
        w.move("P");
        QCOMPARE(w.lblID->text(), QStringLiteral("01-04-2024"));
        w.move("P");
        QCOMPARE(w.lblID->text(), QStringLiteral("01-04-2024"));
        QCOMPARE(navState(w), QStringLiteral("--NL"));
        w.move("N");
        QCOMPARE(w.lblID->text(), QStringLiteral("15-04-2024"));
        // Cancel reads the record again by its key, so the shown day-month-year text has to lead
        // back to the stored date.
        w.cmdEdit->click();
        w.cmdCancel->click();
        QCOMPARE(w.lblID->text(), QStringLiteral("15-04-2024"));
        w.cmdDelete->click();
        QCOMPARE(w.lblID->text(), QStringLiteral("01-05-2024"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tstDay")).toInt(), 2);
    }

    void moveRecordN_data() { QO_ENGINE_DATA(); }
    void moveRecordN()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::createEntryTables(c));
        // As text the numbers sort 10, 11, 9, while the keys run 1, 2, 3; the two orders differ,
        // so the checks tell which one a move followed.
        QVERIFY(qotest::addEntry(c, 1, "One", "A", "9"));
        QVERIFY(qotest::addEntry(c, 2, "Two", "A", "10"));
        QVERIFY(qotest::addEntry(c, 3, "Three", "A", "11"));
        TestEntryWindow w;
        // Before load(), since the opening already makes a move.
        w.setUseMoveRecordN(true);
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        // With the key text of lblID it steps by key, as MoveRecord does.
        QCOMPARE(w.lblID->text(), QStringLiteral("3"));
        w.move("P");
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));
        w.move("F");
        w.move("N");
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));

        // Without one, the document number box is compared as text: 10 sorts
        // before 9.
        ClsEntry e;
        w.txtInvNo->setText(QStringLiteral("9"));
        // As text nothing comes after 9, so Next finds no record although 10 and 11 are greater
        // numbers.
        Recordset r = e.MoveRecordN("N", {}, "tstEntry", "InvNo", w, false, nullptr, QString());
        QVERIFY(r.eof());
        QCOMPARE(navState(w).mid(2), QStringLiteral("--"));
        // The box is both where the move starts and where its result appears, so the calls go on
        // from one another: 9, then 11, then 10.
        r = e.MoveRecordN("P", {}, "tstEntry", "InvNo", w, false, nullptr, QString());
        QCOMPARE(w.txtInvNo->text(), QStringLiteral("11"));
        r = e.MoveRecordN("P", {}, "tstEntry", "InvNo", w, false, nullptr, QString());
        QCOMPARE(w.txtInvNo->text(), QStringLiteral("10"));
        QCOMPARE(r.text("Name"), QStringLiteral("Two"));
    }

    void browseLock_data() { QO_ENGINE_DATA(); }
    // This window is really shown, as keys, the wheel and the mouse are sent to it. The locked
    // state is tried first, then add mode, then oFieldEnabled.
    void browseLock()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(qotest::createEntryTables(c));
        QVERIFY(qotest::addEntry(c, 1, "One"));
        TestEntryWindow w;
        w.CanAdd = true;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // show() alone has loaded the window; load() is not called here.
        QVERIFY(w.isLoaded());
        QVERIFY(qotest::WindowDriver::worksEnded()); // the record, as the clerk waits for it
        // The lock holds off the clerk, not the code. The middle one of three entries leaves room
        // for a change in either direction.
        w.cmbKind->setCurrentIndex(1);

        // Locked: focusable and selectable, but not changeable.
        QVERIFY(w.txtName->isReadOnly());
        QVERIFY(w.txtName->isEnabled());
        QVERIFY(w.cmbKind->isEnabled());
        QVERIFY(entry::isLocked(w.cmbKind));
        // A check box is disabled where a text box or combo is locked.
        QVERIFY(!w.chkActive->isEnabled());
        QVERIFY(w.lblNote->isEnabled());
        w.cmbKind->setFocus();
        QTest::keyClick(w.cmbKind, Qt::Key_Down);
        QTest::keyClick(w.cmbKind, Qt::Key_G);
        // One notch of the wheel downwards, which would move an unlocked combo to its next entry.
        QWheelEvent wheel(QPointF(5, 5), w.cmbKind->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.cmbKind, &wheel);
        // One check for the Down key, the letter and the wheel together.
        QCOMPARE(w.cmbKind->currentIndex(), 1);
        QTest::mouseClick(w.cmbKind, Qt::LeftButton);
        QVERIFY(!w.cmbKind->view()->isVisible());
        QTest::keyClicks(w.txtName, QStringLiteral("zz"));
        QCOMPARE(w.txtName->text(), QStringLiteral("One"));

        // Unlocked in add mode.
        w.cmdAdd->click();
        QVERIFY(!w.txtName->isReadOnly());
        QVERIFY(w.chkActive->isEnabled());
        // Add mode clears the choice, so the Down key below goes from -1 to the first entry, 0.
        QCOMPARE(w.cmbKind->currentIndex(), -1);
        w.cmbKind->setFocus();
        QTest::keyClick(w.cmbKind, Qt::Key_Down);
        QCOMPARE(w.cmbKind->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), w.cmbKind);
        // Escape does not leave a record half entered.
        QTest::keyClick(w.txtName, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(w.Mode, 1);

        // The switch that disables instead of locking.
        ClsEntry e;
        e.oFieldEnabled(w, false, 0, QStringLiteral("Other"));
        QVERIFY(!w.txtName->isEnabled());
        QVERIFY(!w.cmbKind->isEnabled());
        // Asks whether the button would show within its window, so the answer is about the
        // button's own hiding.
        QVERIFY(!w.cmdSave->isVisibleTo(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Other"));
        e.oFieldEnabled(w, true, 2, QStringLiteral("Other"));
        QVERIFY(w.txtName->isEnabled());
        QVERIFY(!w.txtName->isReadOnly());
        QCOMPARE(w.windowTitle(), QStringLiteral("Other - [ Edit Mode ]"));
        // In browse mode Escape is Exit.
        w.cmdCancel->click();
        QCOMPARE(w.Mode, 0);
        QTest::keyClick(w.txtName, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // Checks what clearing the fields empties and what it must leave, and that a grid's editing is
    // switched off and given back with the mode.
    void iniText()
    {
        TestEntryWindow w;
        // An entry grid keeps its heading row; another grid is left alone.
        auto* grdItem = new Grid(w.form());
        // This property is what marks an entry grid; grdOther goes without it and so keeps its 3
        // rows.
        grdItem->setProperty("entryGrid", true);
        grdItem->setCols(3);
        grdItem->setRows(4);
        // A setting of the grid's own, so that the check after unlocking can tell it was given
        // back and not replaced by a default.
        grdItem->setEditTriggers(QAbstractItemView::DoubleClicked);
        auto* grdOther = new Grid(w.form());
        grdOther->setCols(2);
        grdOther->setRows(3);
        ClsEntry().FieldEnabled(w, false, 0, QStringLiteral("T"));
        QCOMPARE(grdItem->editTriggers(), QAbstractItemView::NoEditTriggers);
        ClsEntry().FieldEnabled(w, true, 1, QStringLiteral("T"));
        QCOMPARE(grdItem->editTriggers(), QAbstractItemView::DoubleClicked);
        w.txtName->setText("a");
        w.txtDate->setText("01-04-2024");
        w.cmbKind->setCurrentIndex(2);
        w.chkActive->setChecked(true);
        w.lblID->setText("7");
        ClsEntry().IniText(w);
        QVERIFY(w.txtName->text().isEmpty());
        QCOMPARE(w.cmbKind->currentIndex(), -1);
        QVERIFY(!w.chkActive->isChecked());
        QCOMPARE(w.lblNote->text(), QStringLiteral("note"));
        // The key label is not an input and must survive the clearing, just as the note does.
        QCOMPARE(w.lblID->text(), QStringLiteral("7"));
        // The combo loses its choice but keeps its list.
        QCOMPARE(w.cmbKind->count(), 3);
        QCOMPARE(grdItem->rows(), grdItem->fixedRows());
        QCOMPARE(grdOther->rows(), 3);
    }

    void openedForAdd()
    {
        // CallFrom 1 starts adding at once, without reading the table.
        TestEntryWindow w;
        // Must be set before load(), which decides by it whether to read or to add.
        w.CallFrom = 1;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        QCOMPARE(w.Mode, 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Test Master - [ Add Mode ]"));
        // No record was shown on the way into add mode.
        QCOMPARE(w.displayed, 0);
        QVERIFY(w.property("CallFrom").toInt() == 1);
        // On a name the class does not declare, setProperty would make a dynamic property and
        // leave the member alone; CanEdit turning true shows that the two are one.
        w.setProperty("CanEdit", true);
        QVERIFY(w.CanEdit);
    }

    // SetCenter is given the dialog alone, which has no parent, so it has to find the main
    // window's central area by itself.
    void setCenter()
    {
        QMainWindow main;
        auto* central = new QWidget(&main);
        main.setCentralWidget(central);
        // Placed off the screen's corner, so that local and global coordinates cannot be confused
        // unnoticed.
        main.setGeometry(100, 80, 1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QDialog dlg;
        dlg.resize(300, 200);
        ClsEntry().SetCenter(dlg);
        const QPoint want = central->mapToGlobal(QPoint(central->width() / 2, central->height() / 2));
        const QPoint got = dlg.frameGeometry().center();
        // Two pixels are allowed for rounding: QRect::center() of a rectangle 300 wide starting at
        // 0 is 149, while half the width is 150.
        QVERIFY2(qAbs(got.x() - want.x()) <= 2 && qAbs(got.y() - want.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(got.x()).arg(got.y()).arg(want.x()).arg(want.y())));
    }
};

// The generated main makes the QApplication the windows need. As the Q_OBJECT class stands in a
// .cpp file, moc's output has to be included after it.
QTEST_MAIN(tst_Entry)
#include "tst_entry.moc"
