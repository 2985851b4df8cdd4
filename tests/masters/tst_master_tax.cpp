// The tax-type masters (fixed rows, the proposed type number, the columns
// saved, the used-checks, the opening member MCallFrom) and the GST master
// (the rate rules, the save that replaces the table, its failure, and the
// grid window's edits and deletes).
#include "TestDb.h"
#include "core/WindowRegistry.h"
#include "core/entry/ClsEntry.h"
#include "masters/MasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/tax/GstRateRules.h"
#include "masters/tax/TaxTypeWindow.h"
#include "masters/tax/frmVatTax.h"
#include "platform/grid/Grid.h"
#include "shell/mainwindow/frmMain.h"
#include "tst_master_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>

using namespace qotest;

namespace {

// Three rates whose GST_P is the sum of the two halves, such as 2.5 + 2.5 = 5. Tests rely on the
// order: the rate combo's index 2 is 18%, and grid row 3 is the 18% line.
bool seedRates()
{
    return CnYear().exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES "
                         "(1, 'Tax Free', 0, 0, 0), (2, 'B.GST 5.00%', 2.5, 2.5, 5), (3, 'B.GST 18.00%', 9, 9, 18)");
}

QStringList storedRates()
{
    QStringList out;
    QSqlQuery q = CnYear().query("SELECT SrNo, TaxName, Tax_P, Tax_P1, GST_P FROM GstTax ORDER BY SrNo");
    while (q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toString())
                   .arg(q.value(2).toDouble())
                   .arg(q.value(3).toDouble())
                   .arg(q.value(4).toDouble());
    return out;
}

// The lines as the grid holds them, below its fixed rows. The texts differ from storedRates: 18 is
// "18." here and "18" there, and zero is a lone ".".
QStringList gridRows(const Grid& g)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.gridModel()->rowTexts(r).join('|');
    return out;
}

} // namespace

// Tests with a database set it up first, then ScriptedUi, then the window. Locals are destroyed in
// reverse order, so the window goes while the other two still exist; keep that order in new tests.
class TestTaxMasters : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The windows have to be registered by then, as
    // registered() and OnLineAdd ask for them by name.
    void initTestCase()
    {
        registerListWindows();
        registerMasterWindows();
    }

    // Qt Test pairs this slot with taxTypes by the _data suffix and runs the test once for each
    // row added here; rename both together.
    void taxTypes_data() { QO_ENGINE_DATA(); }
    // One continuous story on a single database: the ids and counts further down depend on the
    // saves above them, so steps can't be reordered freely.
    void taxTypes()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        auto w = openMaster<frmTax>();
        // The fixed row is made and shown.
        QCOMPARE(w->windowTitle(), QStringLiteral("Tax Master"));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(w->txtTname->text(), QStringLiteral("Tax Free"));
        QCOMPARE(w->txtType->text(), QStringLiteral("1"));
        QVERIFY(!w->chkVatYN->isChecked());

        // A new type proposes the next number; a duplicate number is taken.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        // GstType holds only the fixed row with type 1, so the proposal is 1 + 1 = 2.
        QCOMPARE(w->txtType->text(), QStringLiteral("2"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Tax Name can't be blank"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Tax Name"));
        // Drops the messages recorded so far, so that the isEmpty check below speaks for the
        // second save alone.
        ui.clear();
        // Overwrites the proposed 2 with the number the fixed row already has. The record is then
        // ID 2 with Type 1, which is why the queries below look it up by ID.
        w->txtType->setText(QStringLiteral("1"));
        w->txtTname->setText(QStringLiteral(" GST 5% "));
        w->txtStp->setText(QStringLiteral("5"));
        w->txtCstp->setText(QStringLiteral("5.5"));
        w->chkVatYN->setChecked(true);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY(ui.messages().isEmpty());
        // The name was typed with a blank at both ends; the stored one is trimmed.
        QCOMPARE(yearValue("SELECT Tname FROM GstType WHERE ID = 2").toString(), QStringLiteral("GST 5%"));
        QCOMPARE(yearValue("SELECT Type FROM GstType WHERE ID = 2").toInt(), 1);
        QCOMPARE(yearValue("SELECT Cstp FROM GstType WHERE ID = 2").toDouble(), 5.5);
        QCOMPARE(yearValue("SELECT vatyn FROM GstType WHERE ID = 2").toInt(), 1);
        QCOMPARE(yearValue("SELECT CUser FROM GstType WHERE ID = 2").toString(), ls().LoginUserName);
        QCOMPARE(yearValue("SELECT CDate FROM GstType WHERE ID = 2").toDate(), QDate::currentDate());
        // The field shows two decimals after the save, although 5.5 was typed and the column
        // compares as 5.5.
        QCOMPARE(w->txtCstp->text(), QStringLiteral("5.50"));

        // The record list bears the window's caption.
        QString listTitle;
        // Plays the user's pick: the handler runs while the list is open and leaves the chosen id,
        // as text, in ViewSelectedId, from where the window takes it.
        ui.onModal([&listTitle](QWidget* list) {
            listTitle = list->windowTitle();
            ls().ViewSelectedId = QStringLiteral("1");
            return 0;
        });
        QVERIFY(WindowDriver::click(w->cmdView));
        QCOMPARE(listTitle, QStringLiteral("Tax Master"));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        // Moves w from ID 1 on to ID 2, the record on which the delete below is tried.
        QVERIFY(WindowDriver::click(w->cmdNext));

        // A second opening finds the fixed row and adds none.
        auto again = openMaster<frmTax>();
        QCOMPARE(yearCount("GstType"), 2);

        // Used by a bill of the type number: not deleted.
        QVERIFY(CnYear().exec("INSERT INTO DBNT (id, Type) VALUES (1, 1)"));
        // The bill has Type 1 and the shown record is ID 2 with Type 1. The refusal therefore
        // proves that the match goes by type number; a match by ID would find no bill.
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().first().startsWith("The Entry you are Trying to Delete is used"));
        QCOMPARE(yearCount("GstType"), 2);
    }

    void cartingTypes_data() { QO_ENGINE_DATA(); }
    void cartingTypes()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        // The rate combo is filled from GstTax, so the rates are stored before the window opens.
        QVERIFY(seedRates());
        auto w = openMaster<frmTaxC>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Carting Tax Master"));
        QCOMPARE(w->txtTname->text(), QStringLiteral("Bill Of Supply"));
        QCOMPARE(w->txtTname->maxLength(), 30);
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QCOMPARE(w->cmbGST_P->currentText(), QStringLiteral("0.00"));
        // The rate is chosen from the keyboard, two items down.
        w->cmbGST_P->setFocus();
        // From index 0 (0.00) over 5 to 18 at index 2. SGST follows the choice without being
        // typed: 18 gives 9.00.
        QTest::keyClick(w->cmbGST_P, Qt::Key_Down);
        QTest::keyClick(w->cmbGST_P, Qt::Key_Down);
        QCOMPARE(w->cmbGST_P->currentIndex(), 2);
        QCOMPARE(w->txtSGST_P->text(), QStringLiteral("9.00"));
        w->txtTname->setText(QStringLiteral("CARTING 18"));
        w->txtHSNCode->setText(QStringLiteral(" 9965 "));
        w->chkIncGST->setChecked(true);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(yearValue("SELECT GST_P FROM GstTypeC WHERE ID = 2").toDouble(), 18.0);
        QCOMPARE(yearValue("SELECT SGST_P FROM GstTypeC WHERE ID = 2").toDouble(), 9.0);
        QCOMPARE(yearValue("SELECT HSNCODE FROM GstTypeC WHERE ID = 2").toString(), QStringLiteral("9965"));
        QCOMPARE(yearValue("SELECT IncGSTyn FROM GstTypeC WHERE ID = 2").toInt(), 1);
        // This window leaves stp unfilled. The null is not that of a missing record, since the
        // checks above have just read ID 2.
        QVERIFY(yearValue("SELECT stp FROM GstTypeC WHERE ID = 2").isNull());

        // A rate not in the list stops the save.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        // setEditText changes the text without choosing an item, and 7 is not among 0, 5 and 18.
        // The refused save leaves the edit open, hence the Cancel before the delete.
        w->cmbGST_P->setEditText(QStringLiteral("7"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Select valid GST %"});
        QVERIFY(WindowDriver::click(w->cmdCancel));

        // Carting bills use type 2.
        QVERIFY(CnYear().exec("INSERT INTO CSAL (Id, Type) VALUES (1, 2)"));
        // The shown record is still ID 2, saved with the proposed type 2, so the bill above blocks
        // it and both rows stay.
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(yearCount("GstTypeC"), 2);
        // ID 1 has a type no carting bill uses. It is deleted after the question, even though it
        // is the row the window made itself.
        QVERIFY(WindowDriver::click(w->cmdPrev));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(yearCount("GstTypeC"), 1);
    }

    // The menu opens the windows by name and gives them their rights.
    void registered()
    {
        const QStringList names{"frmPMast", "frmIMast", "frmStateMast", "frmTax", "frmTaxC", "frmVatTax"};
        for (const QString& name : names) {
            // The caller owns the created window; the unique_ptr destroys it at the end of each
            // round, also when a check returns early.
            std::unique_ptr<QWidget> w(WindowRegistry::create(name));
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->objectName(), name);
            if (name == QLatin1String("frmVatTax"))
                continue;
            // setProperty returns true only for a property declared with Q_PROPERTY. For an
            // unknown name Qt adds a dynamic property and returns false, so a renamed or
            // undeclared right is caught here.
            for (const char* p : {"CanAdd", "CanEdit", "CanDelete"})
                QVERIFY(w->setProperty(p, true));
            QVERIFY(w->setProperty("Module_Id", 20));
            QVERIFY(w->setProperty("CallFrom", 0));
            QCOMPARE(w->property("Module_Id").toInt(), 20);
        }
    }

    // The carting tax master keeps its rights under the name "frmcTax": a
    // clerk gets the rights of its menu entry's module whether the menu opens
    // it or another window opens it for one new record.
    void cartingTaxRights_data()
    {
        QTest::addColumn<bool>("canAdd");
        QTest::newRow("no add right") << false;
        QTest::newRow("add right") << true;
    }
    // Covers both ways in: first the menu entry, then OnLineAdd. Both must end with the same
    // Module_Id, and the add right decides what each of them allows.
    void cartingTaxRights()
    {
        QFETCH(bool, canAdd);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(seedRates());
        const int module = moduleOf("mnuTax", 1);
        QVERIFY(module > 0);
        QVERIFY(qotest::actAsUser(2));
        // The three flags are add, edit and delete, as the button checks below show: edit is
        // always on, delete always off, and only add varies with the data row.
        QVERIFY(setRights(2, module, canAdd, true, false));

        frmMain m;
        m.quitOnExit = false;
        QAction* entry = m.findChild<QAction*>(QStringLiteral("mnuTax_1"));
        QVERIFY(entry);
        entry->trigger();
        // A QPointer turns null when its object is destroyed. The wait after Exit relies on that;
        // a plain pointer would dangle and never tell that the window is gone.
        QPointer<frmTaxC> fromMenu = m.findChild<frmTaxC*>();
        QVERIFY(fromMenu);
        QVERIFY(WindowDriver::worksEnded()); // the record, as the clerk waits for it
        QCOMPARE(fromMenu->Module_Id, module);
        QCOMPARE(fromMenu->cmdAdd->isEnabled(), canAdd);
        QVERIFY(fromMenu->cmdEdit->isEnabled());
        QVERIFY(!fromMenu->cmdDelete->isEnabled());
        // The module is filed under FRMCTAX and there is no row for the class name FRMTAXC, so a
        // lookup by the class name would find no module.
        QCOMPARE(CnMain().scalar("SELECT ModuleId FROM tbModuleFormId WHERE UPPER(FormName) = 'FRMCTAX'").toInt(), module);
        QCOMPARE(CnMain().scalar("SELECT COUNT(*) FROM tbModuleFormId WHERE UPPER(FormName) = 'FRMTAXC'").toInt(), 0);
        QVERIFY(WindowDriver::click(fromMenu->cmdExit));
        QTRY_VERIFY(!fromMenu);

        // Stands for the field of the other window, the one that asks for a new carting tax and
        // receives its name.
        QComboBox cmb;
        cmb.setEditable(true);
        // Starts at a value no module has (module is above 0), so the comparison below fails if
        // the handler never ran.
        int openedModule = -1;
        // Runs while OnLineAdd has the window open. QVERIFY returns without a value and can't be
        // used in a lambda that returns int, so the module is carried out and checked afterwards.
        ui.onModal([&openedModule](QWidget* w) {
            auto* t = qobject_cast<frmTaxC*>(w);
            t->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            openedModule = t->Module_Id;
            WindowDriver::fill(t->txtTname, QStringLiteral("CARTING 5"));
            WindowDriver::click(t->cmdSave);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmTaxC"), &cmb);
        QCOMPARE(openedModule, module);
        // The window opens in both cases; only the save differs. With the right there are two
        // rows, the window's own and CARTING 5. Without it just the first, and the combo stays
        // empty.
        if (canAdd) {
            QVERIFY(ui.messages().isEmpty());
            QCOMPARE(cmb.currentText(), QStringLiteral("CARTING 5"));
            QCOMPARE(yearCount("GstTypeC"), 2);
        } else {
            QCOMPARE(ui.messages(), QStringList{"You are not allowed to add a record in the Carting Tax Master."});
            QCOMPARE(cmb.count(), 0);
            QCOMPARE(yearCount("GstTypeC"), 1);
        }
    }

    // MCallFrom: any value but 0 and 1 opens on the row of ViewSelectedId.
    void mCallFrom()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(CnYear().exec("INSERT INTO GstType (ID, Type, Tname) VALUES (1, 1, 'Tax Free'), (2, 2, 'GST'), "
                              "(3, 3, 'IGST')"));
        // The middle row of three, so that opening on the first or the last record can't pass by
        // chance. It has to be set before load(), which does the positioning.
        ls().ViewSelectedId = QStringLiteral("2");
        frmTax w;
        QVERIFY(w.setProperty("MCallFrom", 7));
        // The setter folds other values into 2: 7 goes in and 2 is read back.
        QCOMPARE(w.property("MCallFrom").toInt(), 2);
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        QCOMPARE(w.txtTname->text(), QStringLiteral("GST"));
    }

    // A row is serial, name, SGST, CGST and total; edited is the column just changed, 2 for SGST
    // or 3 for CGST.
    void rateRules_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("edited");
        QTest::addColumn<QStringList>("after");
        // Name and total both come from the sum: 9 + 9 = 18, written with two decimals.
        QTest::newRow("sgst set") << QStringList{"2", "", "9", "9", ""} << 2
                                  << QStringList{"2", "B.GST 18.00%", "9", "9", "18.00"};
        QTest::newRow("sgst to 0: Tax Free, IGST kept")
            << QStringList{"2", "B.GST 18.00%", "0", "9", "18."} << 2
            << QStringList{"2", "Tax Free", "0", "9", "18."};
        // A zero SGST does not keep the name Tax Free once CGST is edited above 0: 0 + 2.5 gives
        // 2.50, which also replaces the old total.
        QTest::newRow("cgst above 0 with sgst 0") << QStringList{"2", "Tax Free", "0", "2.5", "18."} << 3
                                                 << QStringList{"2", "B.GST 2.50%", "0", "2.5", "2.50"};
        // The halves are added unrounded: 0.125 + 0.125 = 0.25. Rounding each to 0.13 first would
        // give 0.26.
        QTest::newRow("decimal halves") << QStringList{"4", "", "0.125", "0.125", ""} << 3
                                        << QStringList{"4", "B.GST 0.25%", "0.125", "0.125", "0.25"};
    }
    void rateRules()
    {
        QFETCH(QStringList, row);
        QFETCH(int, edited);
        QFETCH(QStringList, after);
        // Changes the row in place. The whole row is compared, so a change to a column that should
        // stay, such as the serial, fails too.
        gstmaster::AfterRateEdit(row, edited);
        QCOMPARE(row, after);
    }

    void serialsAndRowsSaved()
    {
        const QList<gstmaster::Row> rows{{"1", "Tax Free", "0", "0", "0"},
                                         {"", "no serial", "1", "1", "2"},
                                         {"0", "zero", "1", "1", "2"},
                                         {"x", "text", "1", "1", "2"},
                                         {"3", "B.GST 5.00%", "2.5", "2.5", "5"}};
        QVERIFY(gstmaster::SerialTaken(rows, 0, "3"));
        QVERIFY(!gstmaster::SerialTaken(rows, 4, "3"));
        QVERIFY(!gstmaster::SerialTaken(rows, 0, ""));
        QVERIFY(!gstmaster::SerialTaken(rows, 0, "2"));
        // Only lines with a serial above 0 are kept: "", "0" and "x" drop out, leaving 1 and 3 in
        // their old order.
        const QList<gstmaster::Row> saved = gstmaster::RowsToSave(rows);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(1).at(0), QStringLiteral("3"));
    }

    void saveRoundTrip_data() { QO_ENGINE_DATA(); }
    void saveRoundTrip()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedRates());
        // A rate with three decimals, to show what the grid's two decimals do to a stored value.
        QVERIFY(CnYear().exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES "
                              "(4, 'B.GST 0.25%', 0.125, 0.125, 0.25)"));
        const QStringList before = storedRates();
        frmVatTax w;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        QCOMPARE(gridRows(*w.grdTax),
                 QStringList({"1|Tax Free|.|.|.", "2|B.GST 5.00%|2.5|2.5|5.", "3|B.GST 18.00%|9.|9.|18.",
                              "4|B.GST 0.25%|.13|.13|.25"}));
        // Saving without a change: the same rows, GST_P included (the
        // grid's two decimals aside).
        QVERIFY(w.save());
        QCOMPARE(ui.messages(), QStringList{"Tax saved successfully"});
        QCOMPARE(ui.last()->title, QStringLiteral("Done"));
        QStringList expected = before;
        // The halves come back as 0.13 each, yet the total stays 0.25 and not 0.26: the save takes
        // the total from the grid and does not add the halves again.
        expected[3] = QStringLiteral("4|B.GST 0.25%|0.13|0.13|0.25");
        QCOMPARE(storedRates(), expected);

        // A failing save keeps the stored rows and says nothing of success.
        ui.clear();
        // Writing to the cell directly goes round the "Already exist" check of an edit, so the
        // duplicate serial gets as far as the save.
        w.grdTax->setTextMatrix(2, 0, QStringLiteral("1")); // two rows numbered 1
        QVERIFY(!w.save());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        // The save replaces the whole table, so finding the earlier rows here means that the
        // failed attempt was undone completely.
        QCOMPARE(storedRates(), expected);
    }

    void gridWindow()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(seedRates());
        // Tax_P 9 is the SGST of the 18% line. The edits of that line below go through all the
        // same; use in the ledger matters for deleting.
        QVERIFY(CnYear().exec("INSERT INTO iled (MastId, dbc, Invno, Tax_P) VALUES (1, 'SALE', 'C00007/24-25', 9)"));
        frmVatTax w;
        w.show();
        Grid* g = w.grdTax;
        // One fixed heading row and the three seeded rates.
        QCOMPARE(g->rows(), 4);

        // SGST of a row set to 0: named Tax Free, IGST kept.
        QVERIFY(g->editCell(3, 2));
        g->setEditText(QStringLiteral("0"));
        QVERIFY(g->finishEditing());
        QCOMPARE(g->textMatrix(3, 1), QStringLiteral("Tax Free"));
        QCOMPARE(g->textMatrix(3, 4), QStringLiteral("18."));
        // CGST is still 9, so 6 + 9 = 15 now gives both the name and the total.
        QVERIFY(g->editCell(3, 2));
        g->setEditText(QStringLiteral("6"));
        QVERIFY(g->finishEditing());
        QCOMPARE(g->textMatrix(3, 1), QStringLiteral("B.GST 15.00%"));
        QCOMPARE(g->textMatrix(3, 4), QStringLiteral("15.00"));

        // A serial another row holds is refused; the edit stays open.
        QVERIFY(g->editCell(3, 0));
        g->setEditText(QStringLiteral("1"));
        QVERIFY(!g->finishEditing());
        QCOMPARE(ui.messages(), QStringList{"Already exist"});
        QVERIFY(g->isEditing());
        // The refused edit is still open, so the new text goes into the same editor without
        // another editCell. No other row holds 5.
        g->setEditText(QStringLiteral("5"));
        QVERIFY(g->finishEditing());

        // Delete: a rate used by an item ledger line stays.
        ui.clear();
        // Moves the ledger line to 2.5, the SGST of the 5% rate in grid row 2, which makes that
        // rate the used one.
        QVERIFY(CnYear().exec("UPDATE iled SET Tax_P = 2.5"));
        g->setCurrentCell(2, 0);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(ui.messages(),
                 QStringList{"The Entry you are Trying to Delete is used in Item Ledger SALE,C00007/24-25\r"
                             " So First Remove Link of this Entry and then try to Delete"});
        QCOMPARE(g->rows(), 4);
        // An unused one goes after Yes; the table only at Save.
        ui.clear();
        g->setCurrentCell(1, 0);
        // The answer is set before the key press, because the question comes up and is answered
        // inside keyClick.
        ui.answer(Ui::Answer::Yes);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this item?"});
        QCOMPARE(g->rows(), 3);
        QCOMPARE(yearCount("GstTax"), 3);
        QVERIFY(w.save());
        // Serial 1 is gone, and the edited line is stored under its new serial 5; serials are not
        // closed up.
        QCOMPARE(storedRates(), QStringList({"2|B.GST 5.00%|2.5|2.5|5", "5|B.GST 15.00%|6|9|15"}));
    }

    // A rate typed without a serial, Tab going from cell to cell: the save
    // numbers it after the highest serial instead of dropping it.
    void rateTypedWithoutSerial()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(seedRates());
        frmVatTax w;
        w.show();
        // The keys below go to the widget with the focus, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Grid* g = w.grdTax;
        // The focus widget is asked for at every key, since the focus can pass between the grid
        // and its cell editor while typing.
        const auto key = [](int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); };
        const auto type = [](const QString& t) { QTest::keyClicks(QApplication::focusWidget(), t); };
        // Clicks the last line; Down from there has no line to go to and adds one.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->gridModel()->cellIndex(3, 0)).center());
        key(Qt::Key_Down); // a new line, its serial left empty
        QCOMPARE(g->rows(), 5);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(g->col(), 2);
        // Typing on the cell opens the editor by itself; no editCell is needed.
        type(QStringLiteral("6"));
        key(Qt::Key_Tab); // ends the edit and moves on to CGST
        QVERIFY(!g->isEditing());
        QCOMPARE(g->row(), 4);
        QCOMPARE(g->col(), 3);
        type(QStringLiteral("6"));
        key(Qt::Key_Tab);
        QCOMPARE(g->col(), 4);
        QCOMPARE(g->textMatrix(4, 1), QStringLiteral("B.GST 12.00%"));
        // Shift+Tab steps back one cell and the focus stays in the grid instead of leaving for the
        // widget before it.
        key(Qt::Key_Backtab);
        QCOMPARE(g->col(), 3);
        QVERIFY(g->hasFocus());

        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(ui.messages(), QStringList{"Tax saved successfully"});
        QCOMPARE(storedRates(), QStringList({"1|Tax Free|0|0|0", "2|B.GST 5.00%|2.5|2.5|5", "3|B.GST 18.00%|9|9|18",
                                             "4|B.GST 12.00%|6|6|12"}));
        // The number given at the save, highest serial 3 + 1 = 4, is written back to the grid, so
        // a second save finds the line already numbered.
        QCOMPARE(g->textMatrix(4, 0), QStringLiteral("4"));
    }

    void numbering_data()
    {
        QTest::addColumn<QStringList>("serials"); // "" for none; "-" for an empty line
        QTest::addColumn<QStringList>("expected");
        // The highest serial is sought over all lines before numbering starts: the gap gets 4, not
        // the unused 2.
        QTest::newRow("after the highest") << QStringList{"3", "", "1"} << QStringList{"3", "4", "1"};
        QTest::newRow("in line order") << QStringList{"", "2", ""} << QStringList{"3", "2", "4"};
        // Text, zero and negative numbers count as having no serial. With no valid one present,
        // numbering starts at 1.
        QTest::newRow("not a number") << QStringList{"x", "0", "-4"} << QStringList{"1", "2", "3"};
        // A line with all its cells empty gets no number, so a blank line in the grid does not
        // turn into a rate to save.
        QTest::newRow("empty line kept out") << QStringList{"-", "5"} << QStringList{"", "5"};
    }
    void numbering()
    {
        QFETCH(QStringList, serials);
        QFETCH(QStringList, expected);
        QList<gstmaster::Row> rows;
        // The whole text is compared with "-", so "-4" makes an ordinary line with that serial,
        // not an empty one.
        for (const QString& s : serials)
            rows << (s == QLatin1String("-") ? gstmaster::Row{"", "", "", "", ""}
                                             : gstmaster::Row{s, "B.GST 5.00%", "2.5", "2.5", "5.00"});
        gstmaster::NumberUnnumbered(rows);
        QStringList got;
        for (const gstmaster::Row& r : rows)
            got << r.value(gstmaster::SrNo);
        QCOMPARE(got, expected);
    }
};

// Makes the QApplication that the windows need and runs the slots. The .moc include has to follow,
// as the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTaxMasters)
#include "tst_master_tax.moc"
