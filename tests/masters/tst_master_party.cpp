// The party master over the shared master pattern: the empty table, add,
// save, edit, cancel and delete, the duplicate name in any letter case, the
// used-checks, the local copy of a saved party (and its failure), a record
// deleted meanwhile, on-line add from a combo box (with and without the add
// right), the drill-down opening and F3 in the state box; a state only from
// the state list, stored with its GST code, and a GST number of that state.
#include "Keys.h"
#include "TestDb.h"
#include "core/WindowRegistry.h"
#include "core/entry/ClsEntry.h"
#include "masters/MasterWindows.h"
#include "masters/company/frmCMast.h"
#include "masters/lists/ListWindows.h"
#include "masters/party/frmPMast.h"
#include "masters/state/frmStateMast.h"
#include "tst_master_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>

using namespace qotest;

namespace {

const QString kUsed = QStringLiteral("The Entry you are Trying to Delete is used  any Where in Transaction.\r"
                                     " So First Remove Link of this Entry and then try to Delete");

bool addState(const QString& name, const QString& code, int id)
{
    return CnYear().exec(QStringLiteral("INSERT INTO StateMast (Id, Name, StateNo) VALUES (?, ?, ?)"), {id, name, code});
}

bool addParty(int id, const QString& name, const QString& city = QString(), const QString& state = QString())
{
    return CnYear().exec(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, City, StateName, MobileNo, "
                                        "Gsttinno, isPlant, OpeningStock) VALUES (?, 1, ?, ?, ?, '', '', 0, 0)"),
                         {id, name, city, state});
}

QString partyText(int id, const QString& column)
{
    return yearValue(QStringLiteral("SELECT %1 FROM PartyMaster WHERE Id = ?").arg(column), {id}).toString();
}

QStringList shownButtons(const EntryWindow& w)
{
    QStringList out;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (!b->isHidden() && b->isEnabled())
            out << b->objectName();
    out.sort();
    return out;
}

// Fills the new party's boxes as a user types them.
void typeParty(frmPMast& w, const QString& name)
{
    WindowDriver d(&w);
    QVERIFY(d.set("txtName", name));
    QVERIFY(d.set("txtAdd1", QStringLiteral("  Plot 4, GIDC  ")));
    QVERIFY(d.set("cmbCity", QStringLiteral("rajkot")));
    QVERIFY(d.set("cmbState", QStringLiteral("GUJARAT")));
    QVERIFY(d.set("txtMobile", QStringLiteral(" 98250 ")));
    QVERIFY(d.set("txtGSTNo", QStringLiteral("24ABCDE1234F1Z5")));
    QVERIFY(d.set("chkPlant", QStringLiteral("1")));
    QVERIFY(d.set("txtOpStk", QStringLiteral("125.5")));
}

} // namespace

class TestPartyMaster : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerListWindows();
        registerMasterWindows();
    }

    void emptyTableLook_data() { QO_ENGINE_DATA(); }
    void emptyTableLook()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        auto w = openMaster<frmPMast>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Party Master"));
        QVERIFY(w->lblID->text().isEmpty());
        QVERIFY(w->txtName->text().isEmpty());
        QVERIFY(w->txtName->isReadOnly());
        QCOMPARE(shownButtons(*w), QStringList({"cmdAdd", "cmdExit"}));

        QVERIFY(WindowDriver::click(w->cmdAdd));
        QCOMPARE(w->windowTitle(), QStringLiteral("Party Master - [ Add Mode ]"));
        QCOMPARE(shownButtons(*w), QStringList({"cmdCancel", "cmdSave"}));
        QVERIFY(!w->txtName->isReadOnly());
        QVERIFY(WindowDriver::click(w->cmdCancel));
        QCOMPARE(w->windowTitle(), QStringLiteral("Party Master"));
        QCOMPARE(shownButtons(*w), QStringList({"cmdAdd", "cmdExit"}));
        QCOMPARE(yearCount("PartyMaster"), 0);
        QVERIFY(ui.messages().isEmpty());
    }

    // A name pasted with a NUL in it is refused with a message that says so,
    // and nothing is saved.
    void controlCharacterInName_data() { QO_ENGINE_DATA(); }
    void controlCharacterInName()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        auto w = openMaster<frmPMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QTest::keyClicks(w->txtName, QStringLiteral("RAM "));
        QApplication::clipboard()->setText(QStringLiteral("TRA") + QChar(0) + QStringLiteral("DERS"));
        w->txtName->setFocus();
        QTest::keySequence(w->txtName, QKeySequence::Paste);
        QVERIFY(w->txtName->text().contains(QChar(0)));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().contains(QLatin1String("control character (NUL) that cannot be saved")),
                 qPrintable(ui.messages().first()));
        QCOMPARE(yearCount("PartyMaster"), 0);
        QCOMPARE(w->Mode, int(EntryWindow::Adding));
    }

    void addEditCancelDelete_data() { QO_ENGINE_DATA(); }
    void addEditCancelDelete()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addState(QStringLiteral("Gujarat"), QStringLiteral("24"), 1));
        auto w = openMaster<frmPMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        typeParty(*w, QStringLiteral("d'souza traders "));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

        // The row: texts trimmed, the city in capitals, the state as its
        // list spells it (the typed name completes to it) and its code.
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(w->Mode, 0);
        QCOMPARE(partyText(1, "Name"), QStringLiteral("D'SOUZA TRADERS"));
        QCOMPARE(partyText(1, "Add1"), QStringLiteral("Plot 4, GIDC"));
        QCOMPARE(partyText(1, "City"), QStringLiteral("RAJKOT"));
        QCOMPARE(partyText(1, "StateName"), QStringLiteral("Gujarat"));
        QCOMPARE(partyText(1, "StateNo"), QStringLiteral("24"));
        QCOMPARE(partyText(1, "MobileNo"), QStringLiteral("98250"));
        QCOMPARE(partyText(1, "PanNo"), QStringLiteral("."));
        QCOMPARE(partyText(1, "invtype"), QStringLiteral("TX"));
        QCOMPARE(yearValue("SELECT AcType FROM PartyMaster WHERE Id = 1").toInt(), 1);
        QCOMPARE(yearValue("SELECT isPlant FROM PartyMaster WHERE Id = 1").toInt(), 1);
        QCOMPARE(w->txtOpStk->text(), QStringLiteral("125.500"));
        // The local copy has it at once, with the texts as typed.
        QCOMPARE(localRows("SELECT Pname, Pcode, AcType, MobileNo, Gsttinno FROM PartyMaster"),
                 QStringList{"D'SOUZA TRADERS |1|1| 98250 |24ABCDE1234F1Z5"});

        // Edit, then Cancel: the stored values come back.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QCOMPARE(w->windowTitle(), QStringLiteral("Party Master - [ Edit Mode ]"));
        w->txtMobile->setText(QStringLiteral("11111"));
        QVERIFY(WindowDriver::click(w->cmdCancel));
        QCOMPARE(w->txtMobile->text(), QStringLiteral("98250"));
        QCOMPARE(partyText(1, "MobileNo"), QStringLiteral("98250"));

        // Edit, then Save: the row and its local copy change.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtMobile->setText(QStringLiteral("22222"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(partyText(1, "MobileNo"), QStringLiteral("22222"));
        QCOMPARE(yearCount("PartyMaster"), 1);
        QCOMPARE(localRows("SELECT Pname, Pcode, MobileNo FROM PartyMaster"),
                 QStringList{"D'SOUZA TRADERS|1|22222"});

        // The record list closed without a choice changes nothing.
        ui.onModal([](QWidget*) { return 0; });
        QVERIFY(WindowDriver::click(w->cmdView));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(w->txtMobile->text(), QStringLiteral("22222"));
        QCOMPARE(w->Mode, 0);

        // Delete: No keeps it, Yes deletes it; the local copy keeps it.
        ui.answer(Ui::Answer::No);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(yearCount("PartyMaster"), 1);
        ui.clear();
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(ui.last()->title, QStringLiteral("Carefull!!"));
        QCOMPARE(yearCount("PartyMaster"), 0);
        QVERIFY(w->txtName->text().isEmpty());
        QVERIFY(!w->cmdEdit->isEnabled());
        QCOMPARE(localRows("SELECT Pcode FROM PartyMaster"), QStringList{"1"});
    }

    void panBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << ".";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("padded") << " ABCDE1234F " << "ABCDE1234F";
    }
    void panBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        auto w = openMaster<frmPMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->txtName->setText(QStringLiteral("A PARTY"));
        w->txtPanNo->setText(typed);
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(partyText(1, "PanNo"), stored);
        // No state: the name and the code stay empty.
        QCOMPARE(partyText(1, "StateName"), QString());
        QCOMPARE(partyText(1, "StateNo"), QString());
    }

    // The state typed must be one of the list: it is stored as the list
    // spells it, with its GST code. A state the list does not hold (a
    // spelling of its own), or a GST number of another state, or a GST
    // number without a state, is refused with a message and the box to mend
    // gets the focus; nothing is saved.
    void stateFromTheList_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("gstNo");
        QTest::addColumn<QString>("stored"); // "name|code", or the box the message sends the user to
        QTest::addColumn<QString>("message"); // the start of the refusal; empty: saved
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e) + QStringLiteral(": ");
            const int en = int(e);
            QTest::newRow(qPrintable(n + "completed")) << en << "guj" << "24AAAAA1111A1Z5" << "GUJARAT|24" << "";
            QTest::newRow(qPrintable(n + "typed whole, other case")) << en << "kerala" << "" << "KERALA|32" << "";
            QTest::newRow(qPrintable(n + "no state, no GST No")) << en << "" << "" << "|" << "";
            QTest::newRow(qPrintable(n + "GST No of no state")) << en << "guj" << "URP" << "GUJARAT|24" << "";
            QTest::newRow(qPrintable(n + "a spelling of its own")) << en << "Maharashtra" << "" << "cmbState"
                                                                  << "Select valid State\n";
            // The list's "Maharastra" completes the letters typed; the
            // refusal shows the text as it was typed.
            QTest::newRow(qPrintable(n + "a spelling of its own, shown as typed"))
                << en << "maharashtra"
                << ""
                << "cmbState"
                << "Select valid State\nmaharashtra is not in the list of states";
            QTest::newRow(qPrintable(n + "GST No of another state")) << en << "guj" << "27AAAAA1111A1Z5" << "txtGSTNo"
                << "The GST No 27AAAAA1111A1Z5 is of the state with the code 27, but GUJARAT has the code 24.";
            QTest::newRow(qPrintable(n + "GST No without a state")) << en << "" << "27AAAAA1111A1Z5" << "cmbState"
                << "Select valid State\nThe GST No 27AAAAA1111A1Z5 is of the state with the code 27";
        }
    }
    void stateFromTheList()
    {
        QFETCH(int, engine);
        QFETCH(QString, state);
        QFETCH(QString, gstNo);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        qotest::SeedValues site;
        site.startingMasters = true; // the states with their GST codes
        TestDb db(static_cast<qotest::Engine>(engine), site);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        const int before = yearCount("PartyMaster");
        auto w = openMaster<frmPMast>();
        WindowDriver d(w.get());
        QVERIFY(d.press("cmdAdd"));
        QVERIFY(d.set("txtName", QStringLiteral("Mehta Infra")));
        QVERIFY(d.set("cmbState", state));
        QVERIFY(d.set("txtGSTNo", gstNo));
        QVERIFY(d.press("cmdSave"));
        if (message.isEmpty()) {
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
            const int id = w->lblID->text().toInt();
            QCOMPARE(partyText(id, "StateName") + QLatin1Char('|') + partyText(id, "StateNo"), stored);
            return;
        }
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith(message), qPrintable(ui.messages().first()));
        QCOMPARE(ui.last()->title, QStringLiteral("Validation"));
        QCOMPARE(qotest::focusName(), stored);
        QCOMPARE(w->Mode, int(EntryWindow::Adding));
        QCOMPARE(yearCount("PartyMaster"), before);
    }

    // Every text box takes at most what its column holds, on both engines
    // alike: 150 characters typed or pasted into the e-mail and the city
    // keep their first 100 and the party saves; a GST number pasted with
    // marks that show nothing keeps the number read.
    void textsTakeWhatTheirColumnsHold_data() { QO_ENGINE_DATA(); }
    void textsTakeWhatTheirColumnsHold()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addState(QStringLiteral("Gujarat"), QStringLiteral("24"), 1));
        auto w = openMaster<frmPMast>();
        WindowDriver d(w.get());
        QVERIFY(d.press("cmdAdd"));
        QVERIFY(d.set("txtName", QStringLiteral("Long Texts")));
        QVERIFY(d.set("cmbState", QStringLiteral("Gujarat")));
        const QString mail = QString(140, QLatin1Char('m')) + QStringLiteral("@quarry.in");
        QVERIFY(d.set("txtEmail", mail));
        QVERIFY(d.set("cmbCity", QString(150, QLatin1Char('c'))));
        QVERIFY(d.set("txtPinCode", QStringLiteral("36000199")));
        QVERIFY(WindowDriver::clickInto(w->txtGSTNo));
        QApplication::clipboard()->setText(QString::fromUtf8("‪24ABCDE​1234F1Z5‬"));
        WindowDriver::key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->txtEmail->text(), mail.left(100));
        QCOMPARE(w->txtPinCode->text(), QStringLiteral("360001"));
        QCOMPARE(w->txtGSTNo->text(), QStringLiteral("24ABCDE1234F1Z5"));
        QVERIFY(d.press("cmdSave"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const int id = w->lblID->text().toInt();
        QCOMPARE(partyText(id, "Email"), mail.left(100));
        QCOMPARE(partyText(id, "City"), QString(100, QLatin1Char('C')));
        QCOMPARE(partyText(id, "Gsttinno"), QStringLiteral("24ABCDE1234F1Z5"));
        // The boxes of the other masters take what their columns hold too.
        auto company = openMaster<frmCMast>();
        QCOMPARE(company->findChild<QLineEdit*>(QStringLiteral("txtPin"))->maxLength(), 8);
        QCOMPARE(company->findChild<QLineEdit*>(QStringLiteral("txtPlace"))->maxLength(), 100);
        QCOMPARE(company->findChild<QLineEdit*>(QStringLiteral("txtDataPath"))->maxLength(), 250);
    }

    void duplicateName_data() { QO_ENGINE_DATA(); }
    void duplicateName()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addParty(1, QStringLiteral("Alpha Stone")));
        QVERIFY(addParty(2, QStringLiteral("O'Neil Metals")));
        auto w = openMaster<frmPMast>();
        for (const QString& typed : {QStringLiteral("alpha stone"), QStringLiteral("o'neil metals ")}) {
            ui.clear();
            QVERIFY(WindowDriver::click(w->cmdAdd));
            QTest::keyClicks(w->txtName, typed);
            QVERIFY(WindowDriver::click(w->cmdSave));
            QCOMPARE(ui.messages(),
                     QStringList{"This Party Name Already Exists. Enter Some Other value for Party Name"});
            QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
            QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
            QCOMPARE(w->Mode, 1); // still adding, nothing written
            QCOMPARE(yearCount("PartyMaster"), 2);
            QVERIFY(WindowDriver::click(w->cmdCancel));
        }
        // A party saved again under its own name is no duplicate of itself.
        ui.clear();
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY(ui.messages().isEmpty());
        // A blank name is refused first.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{"Party Name can't be blank"});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Party Name"));
    }

    void usedParty_data() { QO_ENGINE_DATA(); }
    void usedParty()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        for (int id : {1, 2, 3})
            QVERIFY(addParty(id, QStringLiteral("P%1").arg(id)));
        QVERIFY(CnYear().exec("INSERT INTO RoyaltyPass (Id, PartyMid, PlantMid) VALUES (1, 1, 3)"));
        QVERIFY(CnYear().exec("INSERT INTO Sale (Id, YearId, InvId, Pmid) VALUES (1, '2425', 1, 2)"));
        auto w = openMaster<frmPMast>();
        for (int id : {1, 2}) {
            ls().ViewSelectedId.clear();
            ui.onModal([id](QWidget*) {
                ls().ViewSelectedId = QString::number(id);
                return 0;
            });
            QVERIFY(WindowDriver::click(w->cmdView));
            QCOMPARE(w->lblID->text(), QString::number(id));
            ui.clear();
            QVERIFY(WindowDriver::click(w->cmdDelete));
            QCOMPARE(ui.messages(), QStringList{kUsed});
            QCOMPARE(ui.last()->title, QStringLiteral("Error"));
            QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
            QCOMPARE(yearCount("PartyMaster", "Id = ?", {id}), 1);
        }
        // Used only as the plant of a weighing: deleted.
        QVERIFY(WindowDriver::click(w->cmdFirst));
        QVERIFY(WindowDriver::click(w->cmdNext));
        QVERIFY(WindowDriver::click(w->cmdNext));
        QCOMPARE(w->lblID->text(), QStringLiteral("3"));
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(yearCount("PartyMaster", "Id = 3"), 0);
    }

    // The local copy fails after the commit: told as such, the party saved
    // once, the window back in browse mode.
    void mirrorFailure()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(CnLocal().exec("DROP TABLE PartyMaster"));
        auto w = openMaster<frmPMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        w->txtName->setText(QStringLiteral("BETA"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.messages().first().startsWith("The record is saved, but its copy in the local masters (Master.db)"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        QCOMPARE(w->Mode, 0);
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QVERIFY(w->cmdSave->isHidden());
        QVERIFY(!WindowDriver::click(w->cmdSave));
        QCOMPARE(yearCount("PartyMaster"), 1);
    }

    void vanishedRecord_data() { QO_ENGINE_DATA(); }
    void vanishedRecord()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addParty(1, QStringLiteral("GAMMA")));
        auto w = openMaster<frmPMast>();
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtName->setText(QStringLiteral("GAMMA TWO"));
        auto other = db.openSecond();
        QVERIFY(other->exec("DELETE FROM PartyMaster WHERE Id = 1"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(),
                 QStringList{"Some one has Delete this Record or this Record is in Use or may be Some Problem"});
        QCOMPARE(ui.last()->title, QStringLiteral("Error"));
        QCOMPARE(yearCount("PartyMaster"), 0);
        QCOMPARE(w->Mode, 2);
        QVERIFY(localRows("SELECT * FROM PartyMaster").isEmpty());
    }

    void onLineAdd_data() { QO_ENGINE_DATA(); }
    void onLineAdd()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addParty(1, QStringLiteral("ALPHA")));
        QWidget caller;
        auto* cmb = new QComboBox(&caller);
        cmb->setEditable(true);
        cmb->addItem(QStringLiteral("ALPHA"), 1);
        cmb->setCurrentIndex(0);

        // Cancelled: the combo box stays as it was.
        ui.onModal([](QWidget* m) {
            auto* w = qobject_cast<frmPMast*>(m);
            w->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            w->txtName->setText(QStringLiteral("NEVER"));
            WindowDriver::click(w->cmdCancel);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmPMast"), cmb);
        QCOMPARE(cmb->count(), 1);
        QCOMPARE(cmb->currentText(), QStringLiteral("ALPHA"));
        QVERIFY(ls().OnLineAddName.isEmpty());
        QCOMPARE(yearCount("PartyMaster"), 1);

        // Saved: the name comes back selected, its key as item data.
        bool addMode = false;
        ui.onModal([&addMode](QWidget* m) {
            auto* w = qobject_cast<frmPMast*>(m);
            w->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            addMode = w->Mode == 1 && !w->cmdSave->isHidden();
            QTest::keyClicks(w->txtName, QStringLiteral("zeta o'brien"));
            WindowDriver::click(w->cmdSave);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmPMast"), cmb);
        QVERIFY(addMode);
        QCOMPARE(cmb->count(), 2);
        QCOMPARE(cmb->currentText(), QStringLiteral("ZETA O'BRIEN"));
        QCOMPARE(cmb->currentData().toInt(), 2);
        QCOMPARE(partyText(2, "Name"), QStringLiteral("ZETA O'BRIEN"));
        QCOMPARE(localRows("SELECT Pname, Pcode FROM PartyMaster"), QStringList{"ZETA O'BRIEN|2"});
    }

    // Opened by another window, the master saves only with its own add right.
    void onLineAddNeedsRight_data()
    {
        QTest::addColumn<bool>("canAdd");
        QTest::newRow("no right") << false;
        QTest::newRow("add right") << true;
    }
    void onLineAddNeedsRight()
    {
        QFETCH(bool, canAdd);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(qotest::actAsUser(2));
        QVERIFY(setRights(2, moduleOf("mnuMasterMenu", 0), canAdd, true, true));
        QComboBox cmb;
        cmb.setEditable(true);
        ui.onModal([](QWidget* m) {
            auto* w = qobject_cast<frmPMast*>(m);
            w->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            w->txtName->setText(QStringLiteral("NEW ONE"));
            WindowDriver::click(w->cmdSave);
            return 0;
        });
        ClsEntry().OnLineAdd(QStringLiteral("frmPMast"), &cmb);
        if (canAdd) {
            QVERIFY(ui.messages().isEmpty());
            QCOMPARE(cmb.currentText(), QStringLiteral("NEW ONE"));
            QCOMPARE(yearCount("PartyMaster"), 1);
        } else {
            QCOMPARE(ui.messages(), QStringList{"You are not allowed to add a record in the Party Master."});
            QCOMPARE(cmb.count(), 0);
            QVERIFY(ls().OnLineAddName.isEmpty());
            QCOMPARE(yearCount("PartyMaster"), 0);
        }
    }

    void drillDown()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        for (int id : {1, 2, 3})
            QVERIFY(addParty(id, QStringLiteral("P%1").arg(id)));
        ls().ViewSelectedId = QStringLiteral("2");
        frmPMast w;
        w.CallFrom = 2;
        w.show();
        QVERIFY(WindowDriver::worksEnded()); // the record, as the clerk waits for it
        QCOMPARE(w.lblID->text(), QStringLiteral("2"));
        QVERIFY(w.CanEdit); // user 1: the module's rights
        QVERIFY(WindowDriver::click(w.cmdEdit));
        w.txtName->setText(QStringLiteral("P2 RENAMED"));
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY(!w.isVisible());
        QCOMPARE(partyText(2, "Name"), QStringLiteral("P2 RENAMED"));
        QCOMPARE(ls().OnLineAddName, QStringLiteral("P2 RENAMED"));
        QCOMPARE(ls().OnLineAddId, 2);
    }

    // F3 in the state box adds a state, which comes back selected.
    void stateByF3()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addState(QStringLiteral("GUJARAT"), QStringLiteral("24"), 1));
        auto w = openMaster<frmPMast>();
        QVERIFY(WindowDriver::click(w->cmdAdd));
        ui.onModal([](QWidget* m) {
            auto* s = qobject_cast<frmStateMast*>(m);
            s->load();
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            QTest::keyClicks(s->txtStateName, QStringLiteral("maharashtra"));
            QTest::keyClicks(s->txtStateNo, QStringLiteral("27"));
            WindowDriver::click(s->cmdSave);
            return 0;
        });
        QTest::keyClick(w->cmbState, Qt::Key_F3);
        QCOMPARE(w->cmbState->currentText(), QStringLiteral("MAHARASHTRA"));
        QCOMPARE(w->cmbState->currentData().toInt(), 2);
        w->txtName->setText(QStringLiteral("MUMBAI STONE"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(partyText(1, "StateNo"), QStringLiteral("27"));
        // In browse mode F3 opens nothing.
        QTest::keyClick(w->cmbState, Qt::Key_F3);
        QCOMPARE(yearCount("StateMast"), 2);
    }

    // A stored state that begins a listed name is shown as that name.
    void displayCompletes()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addState(QStringLiteral("GUJARAT"), QStringLiteral("24"), 1));
        QVERIFY(addParty(1, QStringLiteral("A"), QStringLiteral("MORBI"), QStringLiteral("GUJ")));
        auto w = openMaster<frmPMast>();
        QCOMPARE(w->cmbState->currentText(), QStringLiteral("GUJARAT"));
        QCOMPARE(w->cmbState->currentIndex(), 0);
        QCOMPARE(w->cmbCity->currentText(), QStringLiteral("MORBI"));
    }
};

QTEST_MAIN(TestPartyMaster)
#include "tst_master_party.moc"
