// The material master: the GST rate list and its split into SGST and CGST,
// the add-mode defaults (first rate, short name), the columns saved, a rate
// not in the list, the local copy, on-line add handing back the name alone,
// and the used-checks.
#include "TestDb.h"
#include "core/entry/ClsEntry.h"
#include "masters/MasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/material/frmIMast.h"
#include "tst_master_fixture.h"

#include <QFocusEvent>
#include <QLineEdit>

using namespace qotest;

namespace {

bool seedRates()
{
    return CnYear().exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES "
                         "(1, 'Tax Free', 0, 0, 0), (2, 'B.GST 5.00%', 2.5, 2.5, 5), (3, 'B.GST 18.00%', 9, 9, 18)");
}

QString itemText(int id, const QString& column)
{
    return yearValue(QStringLiteral("SELECT %1 FROM ItemMaster WHERE Id = ?").arg(column), {id}).toString();
}

double itemNumber(int id, const QString& column)
{
    return yearValue(QStringLiteral("SELECT %1 FROM ItemMaster WHERE Id = ?").arg(column), {id}).toDouble();
}

} // namespace

class TestMaterialMaster : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerListWindows();
        registerMasterWindows();
    }

    void gstRateAndSave_data() { QO_ENGINE_DATA(); }
    void gstRateAndSave()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedRates());
        auto w = openMaster<frmIMast>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Item Master"));
        QStringList list;
        for (int i = 0; i < w->cmbGST_P->count(); ++i)
            list << w->cmbGST_P->itemText(i);
        QCOMPARE(list, QStringList({"0.00", "5.00", "18.00"}));

        // Add: the first rate is chosen and split.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QCOMPARE(w->cmbGST_P->currentText(), QStringLiteral("0.00"));
        QCOMPARE(w->txtSGST_P->text(), QStringLiteral("0.00"));
        // A rate picked from the list fills both percents.
        QVERIFY(WindowDriver::clickInto(w->cmbGST_P));
        WindowDriver::key(Qt::Key_Down);
        WindowDriver::key(Qt::Key_Down);
        QCOMPARE(w->cmbGST_P->currentIndex(), 2);
        QCOMPARE(w->txtSGST_P->text(), QStringLiteral("9.00"));
        QCOMPARE(w->txtCGST_P->text(), QStringLiteral("9.00"));
        // So does a rate typed and left.
        QVERIFY(WindowDriver::fill(w->cmbGST_P, QStringLiteral("5.00")));
        WindowDriver::key(Qt::Key_Tab);
        QCOMPARE(w->txtSGST_P->text(), QStringLiteral("2.50"));
        QCOMPARE(w->txtCGST_P->text(), QStringLiteral("2.50"));

        QVERIFY(WindowDriver::fill(w->txtName, QStringLiteral("20mm metal d'souza grade")));
        WindowDriver::key(Qt::Key_Tab);
        QCOMPARE(w->txtShortName->text(), QStringLiteral("20MM METAL D'SO"));
        QVERIFY(WindowDriver::fill(w->txtSGST_P, QStringLiteral("3"))); // overtyped: saved as typed
        QVERIFY(WindowDriver::fill(w->txtOrdNo, QStringLiteral("7")));
        QVERIFY(WindowDriver::fill(w->txtSalesRate, QStringLiteral("450.5")));
        QVERIFY(WindowDriver::fill(w->txtUnit, QStringLiteral("ton ")));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

        QCOMPARE(itemText(1, "Name"), QStringLiteral("20MM METAL D'SOUZA GRADE"));
        QCOMPARE(itemText(1, "ShortName"), QStringLiteral("20MM METAL D'SO"));
        QCOMPARE(itemNumber(1, "GST_P"), 5.0);
        QCOMPARE(itemNumber(1, "SGST_P"), 3.0);
        QCOMPARE(itemNumber(1, "VAT_P"), 3.0);
        QCOMPARE(itemNumber(1, "CGST_P"), 2.5);
        QCOMPARE(itemNumber(1, "Addi_P"), 2.5);
        QCOMPARE(itemNumber(1, "OrderNo"), 7.0);
        QCOMPARE(itemNumber(1, "SalesRate"), 450.5);
        QCOMPARE(itemText(1, "Unit"), QStringLiteral("TON"));
        QCOMPARE(itemText(1, "ItemType"), QString());
        // Shown from the row: its own percents, not the rate list's split.
        QCOMPARE(w->cmbGST_P->currentText(), QStringLiteral("5.00"));
        QCOMPARE(w->txtSGST_P->text(), QStringLiteral("3.00"));
        QCOMPARE(w->txtOrdNo->text(), QStringLiteral("7"));
        // The local copy at once, texts as typed; an edit replaces it.
        QCOMPARE(localRows("SELECT Iname, Icode, Unit FROM ItemMaster"),
                 QStringList{"20MM METAL D'SOUZA GRADE|1|TON "});
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QVERIFY(WindowDriver::fill(w->txtUnit, QStringLiteral("BRASS")));
        // Leaving the rate box in browse mode changes nothing shown.
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY(WindowDriver::clickInto(w->cmbGST_P));
        WindowDriver::key(Qt::Key_Tab);
        QCOMPARE(w->txtSGST_P->text(), QStringLiteral("3.00"));
        QCOMPARE(localRows("SELECT Iname, Icode, Unit FROM ItemMaster"),
                 QStringList{"20MM METAL D'SOUZA GRADE|1|BRASS"});
    }

    void checks_data() { QO_ENGINE_DATA(); }
    void checks()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedRates());
        QVERIFY(CnYear().exec("INSERT INTO ItemMaster (Id, Name, GST_P) VALUES (1, 'Dust', 5), (2, 'GRIT', 5)"));
        auto w = openMaster<frmIMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Item Name can't be blank"});
        ui.clear();
        w->txtName->setText(QStringLiteral("DUST"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"This Item Name Already Exists. Enter Some Other value for Item Name"});
        ui.clear();
        // A rate not in the list leaves no entry chosen.
        w->txtName->setText(QStringLiteral("SAND"));
        w->cmbGST_P->setEditText(QStringLiteral("12.00"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Select valid GST %"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid GST %"));
        QCOMPARE(yearCount("ItemMaster"), 2);
        QVERIFY(WindowDriver::click(w->cmdCancel));

        // Used by a weighing or a bill line: not deleted.
        QVERIFY(CnYear().exec("INSERT INTO RoyaltyPass (Id, Imid) VALUES (1, 2)"));
        QVERIFY(CnYear().exec("INSERT INTO SaleIled (SaleId, Imid) VALUES (1, 1)"));
        for (int id : {2, 1}) {
            QCOMPARE(w->lblID->text(), QString::number(id));
            ui.clear();
            QVERIFY(WindowDriver::click(w->cmdDelete));
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY(ui.messages().first().startsWith("The Entry you are Trying to Delete is used  any Where"));
            QVERIFY(WindowDriver::click(w->cmdPrev) || id == 1);
        }
        QCOMPARE(yearCount("ItemMaster"), 2);
    }

    // On-line add hands back the name alone: the new entry has no item data.
    void onLineAdd()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(seedRates());
        QComboBox cmb;
        cmb.setEditable(true);
        ui.onModal([](QWidget* m) {
            auto* w = qobject_cast<frmIMast*>(m);
            w->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            QTest::keyClicks(w->txtName, QStringLiteral("boulder"));
            WindowDriver::click(w->cmdSave);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmIMast"), &cmb);
        QCOMPARE(cmb.currentText(), QStringLiteral("BOULDER"));
        QVERIFY(!cmb.currentData().isValid());
        QCOMPARE(ls().OnLineAddId, -1);
        QCOMPARE(itemText(1, "Name"), QStringLiteral("BOULDER"));
        QCOMPARE(itemNumber(1, "GST_P"), 0.0);
    }
};

QTEST_MAIN(TestMaterialMaster)
#include "tst_master_material.moc"
