// The state master: a code change reaches the parties of that state, a
// rename only those that already carry the new name, a failing follow-up
// leaves the saved state, Esc cancels, navigation by the shown key, and a
// used state may be deleted.
#include "TestDb.h"
#include "masters/MasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "masters/state/frmStateMast.h"
#include "tst_master_fixture.h"

#include <QLineEdit>

using namespace qotest;

namespace {

bool seed()
{
    Connection& c = CnYear();
    return c.exec("INSERT INTO StateMast (Id, Name, StateNo) VALUES (1, 'GUJARAT', '24'), (2, 'MAHARASHTRA', '27'), "
                  "(3, 'RAJASTHAN', '08')") &&
           c.exec("INSERT INTO PartyMaster (Id, Name, StateName, StateNo) VALUES (1, 'A', 'GUJARAT', '24'), "
                  "(2, 'B', 'Gujarat', '24'), (3, 'C', 'MAHARASHTRA', '27'), (4, 'D', 'GOA', '')");
}

QString codes()
{
    QStringList out;
    QSqlQuery q = CnYear().query("SELECT StateNo FROM PartyMaster ORDER BY Id");
    while (q.next())
        out << q.value(0).toString();
    return out.join(',');
}

// Shows the state of that key through the record list.
void view(frmStateMast& w, Ui::ScriptedUi& ui, int id)
{
    ui.onModal([id](QWidget*) {
        ls().ViewSelectedId = QString::number(id);
        return 0;
    });
    QVERIFY(WindowDriver::click(w.cmdView));
    QCOMPARE(w.lblID->text(), QString::number(id));
}

} // namespace

class TestStateMaster : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerListWindows();
        registerMasterWindows();
    }

    void codeChange_data() { QO_ENGINE_DATA(); }
    void codeChange()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seed());
        auto w = openMaster<frmStateMast>();
        view(*w, ui, 1);
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtStateNo->setText(QStringLiteral("99"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(codes(), QStringLiteral("99,99,27,"));

        // Renamed: only the parties already stored under the new name follow.
        QVERIFY(CnYear().exec("UPDATE PartyMaster SET StateName = 'GOA' WHERE Id = 3"));
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtStateName->setText(QStringLiteral("GOA"));
        w->txtStateNo->setText(QStringLiteral("30"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(codes(), QStringLiteral("99,99,30,30"));
        QCOMPARE(yearValue("SELECT Name FROM StateMast WHERE Id = 1").toString(), QStringLiteral("GOA"));
    }

    void addAndBlank_data() { QO_ENGINE_DATA(); }
    void addAndBlank()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        auto w = openMaster<frmStateMast>();
        QCOMPARE(w->cmdFirst->text(), QStringLiteral("&Top"));
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"State Name can't be blank"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid State Name"));
        QTest::keyClicks(w->txtStateName, QStringLiteral("tamil nadu"));
        QTest::keyClicks(w->txtStateNo, QStringLiteral("33"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(yearValue("SELECT Name FROM StateMast WHERE Id = 1").toString(), QStringLiteral("TAMIL NADU"));
        QCOMPARE(yearValue("SELECT StateNo FROM StateMast WHERE Id = 1").toString(), QStringLiteral("33"));
        // No duplicate check on the name: the same state again is saved.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->txtStateName->setText(QStringLiteral("TAMIL NADU"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(yearCount("StateMast"), 2);
        // A state is never copied to the local masters.
        QVERIFY(localRows("SELECT * FROM PartyMaster").isEmpty());
    }

    // The parties' update fails after the commit: reported, the state stays.
    void followUpFails()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(CnYear().exec("DROP TABLE PartyMaster"));
        auto w = openMaster<frmStateMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->txtStateName->setText(QStringLiteral("KERALA"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(yearCount("StateMast"), 1);
        QCOMPARE(w->Mode, 0);
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    }

    void navigationEscapeDelete_data() { QO_ENGINE_DATA(); }
    void navigationEscapeDelete()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seed());
        auto w = openMaster<frmStateMast>();
        QCOMPARE(w->lblID->text(), QStringLiteral("3"));
        QVERIFY(WindowDriver::click(w->cmdPrev));
        QCOMPARE(w->txtStateName->text(), QStringLiteral("MAHARASHTRA"));
        QVERIFY(WindowDriver::click(w->cmdPrev));
        QVERIFY(WindowDriver::click(w->cmdPrev)); // past the first: stays, Previous and Top off
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QVERIFY(!w->cmdPrev->isEnabled() && !w->cmdFirst->isEnabled());
        QVERIFY(WindowDriver::click(w->cmdNext));
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));

        // Esc while editing cancels; the stored values come back.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtStateName->setText(QStringLiteral("CHANGED"));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(w->Mode, 0);
        QCOMPARE(w->txtStateName->text(), QStringLiteral("MAHARASHTRA"));

        // A state the parties use may be deleted; they keep name and code.
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(yearCount("StateMast"), 2);
        QCOMPARE(codes(), QStringLiteral("24,24,27,"));
        QCOMPARE(w->lblID->text(), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestStateMaster)
#include "tst_master_state.moc"
