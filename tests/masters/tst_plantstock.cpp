// The plant opening stock: the plant list, the plant's key taken by name from
// the local party master, the login year written on every save (moving a row
// of another year), the required plant, a plant missing from the local copy,
// two rows for one plant and year, and a plant that lost its mark.
#include "TestDb.h"
#include "masters/OtherMasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/plantstock/frmPlanOpStk.h"
#include "tst_master_fixture.h"

#include <QLineEdit>

using namespace qotest;

namespace {

bool addParty(int id, const QString& name, bool plant, bool local = true)
{
    return CnYear().exec(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, isPlant) VALUES (?, 1, ?, ?)"),
                         {id, name, plant ? 1 : 0}) &&
           (!local || CnLocal().exec(QStringLiteral("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES (?, ?, 1)"),
                                     {name, id}));
}

bool addStock(int id, int plant, const QString& year, double stock)
{
    return CnYear().exec(
        QStringLiteral("INSERT INTO PlantOpStk (Id, PlantMid, YearId, OpeningStock) VALUES (?, ?, ?, ?)"),
        {id, plant, year, stock});
}

QStringList comboTexts(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

class TestPlantStock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerListWindows();
        registerOtherMasterWindows();
    }

    void addAndEdit_data() { QO_ENGINE_DATA(); }
    void addAndEdit()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QCOMPARE(ls().YearCode, QStringLiteral("2425"));
        QVERIFY(addParty(1, QStringLiteral("Plant B"), true));
        QVERIFY(addParty(2, QStringLiteral("Plant A"), true));
        QVERIFY(addParty(3, QStringLiteral("Customer"), false));
        auto w = openMaster<frmPlanOpStk>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Plant Opening Stock"));
        QCOMPARE(comboTexts(w->cmbPcode), QStringList({"Plant A", "Plant B"}));

        QVERIFY(WindowDriver::click(w->cmdAdd));
        QCOMPARE(w->cmbPcode->currentIndex(), -1);
        QVERIFY(w->cmbPcode->currentText().isEmpty());
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Select valid Plant Name"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Plant Name"));
        QCOMPARE(yearCount("PlantOpStk"), 0);

        ui.clear();
        w->cmbPcode->setCurrentIndex(1);
        w->txtOpStk->setText(QStringLiteral("250.5"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(w->Mode, 0);
        QCOMPARE(yearValue("SELECT PlantMid FROM PlantOpStk WHERE Id = 1").toInt(), 1);
        QCOMPARE(yearValue("SELECT YearId FROM PlantOpStk WHERE Id = 1").toString(), QStringLiteral("2425"));
        QCOMPARE(yearValue("SELECT OpeningStock FROM PlantOpStk WHERE Id = 1").toDouble(), 250.5);
        QCOMPARE(w->cmbPcode->currentText(), QStringLiteral("Plant B"));
        QCOMPARE(w->txtOpStk->text(), QStringLiteral("250.500"));
        QVERIFY(!WindowDriver::click(w->cmdSave));

        // The same plant and year again: a second row.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->cmbPcode->setCurrentIndex(1);
        w->txtOpStk->setText(QStringLiteral("10"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(yearCount("PlantOpStk", "PlantMid = 1 AND YearId = '2425'"), 2);
        // Nothing goes to the local masters but the parties put there.
        QCOMPARE(localRows("SELECT Pcode FROM PartyMaster ORDER BY Pcode"), QStringList({"1", "2", "3"}));
    }

    // A row of another year is browsed, and saved into the login year.
    void otherYearMoves_data() { QO_ENGINE_DATA(); }
    void otherYearMoves()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addParty(1, QStringLiteral("Plant A"), true));
        QVERIFY(addStock(1, 1, QStringLiteral("2324"), 75));
        auto w = openMaster<frmPlanOpStk>();
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(w->cmbPcode->currentText(), QStringLiteral("Plant A"));
        QCOMPARE(w->txtOpStk->text(), QStringLiteral("75.000"));
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(yearValue("SELECT YearId FROM PlantOpStk WHERE Id = 1").toString(), QStringLiteral("2425"));
        QCOMPARE(yearValue("SELECT OpeningStock FROM PlantOpStk WHERE Id = 1").toDouble(), 75.0);
    }

    // The local party master cannot be read: the row is shown with its plant
    // blank and the clerk told; it is not edited (the blank is no stored
    // plant), and a new row gets no key of 0 for its plant.
    void localNamesNotRead_data() { QO_ENGINE_DATA(); }
    void localNamesNotRead()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addParty(1, QStringLiteral("Plant A"), true));
        QVERIFY(addStock(1, 1, QStringLiteral("2425"), 75));
        QVERIFY(CnLocal().exec("ALTER TABLE PartyMaster RENAME TO PartyMasterGone"));
        auto w = openMaster<frmPlanOpStk>();
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(w->cmbPcode->currentText(), QString());
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        ui.clear();

        // Edit is refused, with the read's error, until the row is shown whole.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(w->Mode, 0);
        QCOMPARE(yearValue("SELECT OpeningStock FROM PlantOpStk WHERE Id = 1").toDouble(), 75.0);
        ui.clear();

        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->cmbPcode->setCurrentIndex(0);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(!ui.messages().first().contains("Data format you had entered is mismatching with database"));
        QCOMPARE(yearCount("PlantOpStk"), 1);
    }

    // The key is found by name in the local party master: a plant not there
    // cannot be saved.
    void plantMissingLocally()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addParty(1, QStringLiteral("Plant A"), true, false));
        auto w = openMaster<frmPlanOpStk>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->cmbPcode->setCurrentIndex(0);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().first().contains("Data format you had entered is mismatching with database"));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(w->Mode, 1);
        QCOMPARE(yearCount("PlantOpStk"), 0);

        // Saved in the party master since, the local copy has it.
        QVERIFY(CnLocal().exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('PLANT A', 1, 1)"));
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(yearValue("SELECT PlantMid FROM PlantOpStk").toInt(), 1);
    }

    // A plant no longer marked as one still shows its name.
    void unmarkedPlantShown()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addParty(1, QStringLiteral("Old Plant"), false));
        QVERIFY(addStock(1, 1, QStringLiteral("2425"), 5));
        auto w = openMaster<frmPlanOpStk>();
        QCOMPARE(w->cmbPcode->count(), 0);
        QCOMPARE(w->cmbPcode->currentText(), QStringLiteral("Old Plant"));
        // With no plants no row can be saved.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Select valid Plant Name"});
        QCOMPARE(yearCount("PlantOpStk"), 1);
    }
};

QTEST_MAIN(TestPlantStock)
#include "tst_plantstock.moc"
