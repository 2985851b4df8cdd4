// The inward royalty-pass window driven as the operator drives it: load,
// Add with the proposals, the weights, the save and its checks (on both
// engines), Edit, Delete and the rights, the drill-down, the truck keys, the
// reader that reads only while online, and the buttons that leave the entry
// work.
#include "Keys.h"
#include "PrintDialogStub.h"
#include "StandIns.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/DrillDown.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "tst_inward_fixture.h"
#include "weighbridge/inward/frmNewProduction.h"
#include "weighbridge/serial/WeightPoller.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qotest;
using qotest::WindowDriver;

namespace {

// The caption in browse mode. Add and Edit append their mode to it, and a save or a cancel takes
// that off again.
const QString kCaption = QStringLiteral("Royalty Pass (Inward Entry)");

// Finds a control by its object name and type. A wrong name or type gives null, and since the
// callers use the result straight away, the warning is what tells which control was meant.
template <class T = QWidget> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
QComboBox* combo(QWidget* w, const char* name) { return child<QComboBox>(w, name); }

// Opens the window without showing it. The rights and CallFrom are set before load(), because
// loading decides from them which buttons are enabled and which pass is brought up. The caller
// owns the window.
std::unique_ptr<frmNewProduction> openInward(int callFrom = 0, bool rights = true)
{
    auto w = std::make_unique<frmNewProduction>();
    w->CanAdd = w->CanEdit = w->CanDelete = rights;
    w->CallFrom = callFrom;
    w->load();
    qotest::WindowDriver::worksEnded(); // the lists it reads while it answers, as the clerk sees them come
    return w;
}

// Add, then the values of a complete pass dated within the year, typed: the
// date, the truck chosen from the list its first key opens, then the quarry,
// material, party and SSP range, each box left by Tab, and the weights.
void fillNewPass(frmNewProduction* w, Ui::ScriptedUi& ui)
{
    // A QVERIFY that fails in here leaves this helper but not the test that called it. The test
    // runs on with a half-filled entry, so later failures may follow from the first one reported.
    WindowDriver d(w);
    QVERIFY(d.press("cmdAdd"));
    // Plays the clerk in the truck lookup: it leaves the choice in HelpSelectedValue, where the
    // window fetches it, and accepts the dialog. It has to be in place before the key is typed,
    // since the lookup opens during that key.
    ui.onModal([](QWidget*) {
        ls().HelpSelectedValue = QStringLiteral("GJ05XY7777");
        return int(QDialog::Accepted);
    });
    // The date first: the one proposed (today) lies outside the test's year.
    QVERIFY(d.enter("txtDate", QStringLiteral("15-06-2024")));
    // One letter is enough to open the lookup. The chosen truck then replaces the G in the box.
    QVERIFY(d.set("cmbTruckNo", QStringLiteral("G")));
    QCOMPARE(d.read("cmbTruckNo"), QStringLiteral("GJ05XY7777"));
    // Forgets the lookup just shown, so a test can afterwards expect an empty list of messages or
    // compare it with its own.
    ui.clear();
    // The quarry must be left by Tab and not just filled, for leaving it is what brings the
    // proposal of the pass number. The party and the SSP range do the same for the kilometres and
    // the SSP number.
    QVERIFY(d.enter("cmbMcode", QStringLiteral("KHAN QUARRY")));
    QVERIFY(d.enter("cmbIcode", QStringLiteral("20 MM")));
    QVERIFY(d.enter("cmbPcode", QStringLiteral("SHREE BUILDERS")));
    QVERIFY(d.enter("cmbSSPRange", QStringLiteral("SSP-A")));
    // Gross before tare, so that net and tons are worked out while the tare is typed: 35250 less
    // 10120 gives 25130 and 25.130.
    QVERIFY(d.enter("txtGWT", QStringLiteral("35250")));
    QVERIFY(d.enter("txtTWT", QStringLiteral("10120")));
}

QVariant yearValue(const QString& sql, const QVariantList& v = {}) { return CnYear().scalar(sql, v); }

// A window of the registry that records what it was given.
class Recorder : public QDialog, public contracts::Takes<contracts::EntryRightsRequest> {
public:
    explicit Recorder(QWidget* parent) : QDialog(parent) {}
    // Static, because the registry creates the window and the test holds no pointer to it. The
    // values outlast the window, so a test has to clear both before it starts.
    static inline QVariantMap given;
    static inline int shown = 0;

    // The rights the opener hands over (a module only when it names one).
    void take(const contracts::EntryRightsRequest& r) override
    {
        given.insert(QStringLiteral("CanAdd"), r.rights.CanAdd);
        given.insert(QStringLiteral("CanEdit"), r.rights.CanEdit);
        given.insert(QStringLiteral("CanDelete"), r.rights.CanDelete);
        if (r.moduleId != 0)
            given.insert(QStringLiteral("Module_Id"), r.moduleId);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        ++shown;
        QDialog::showEvent(e);
    }
};

// Puts a Recorder into the registry under the name of a real window, so the inward window opens it
// in its place. The name is captured by value because the function runs later, and it becomes the
// object name by which the test finds the window again.
void registerRecorder(const QString& name)
{
    WindowRegistry::registerWindow(name, [name](QWidget* p) -> QWidget* {
        auto* r = new Recorder(p);
        r->setObjectName(name);
        return r;
    });
}

} // namespace

// Qt Test calls init() and cleanup() around each test and each row of a table, so passes and
// messages do not carry over. The tests on both engines open a further database with QO_ENGINE_DB
// and must seed the masters again, since those of init() are in the other one.
class TestInwardWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadShowsNewestPassOfTheYear();
    void addProposesAndSaves_data() { QO_ENGINE_DATA(); }
    void addProposesAndSaves();
    void saveChecks_data();
    void saveChecks();
    void weights_data();
    void weights();
    void grossAloneStoresNoNet_data() { QO_ENGINE_DATA(); }
    void grossAloneStoresNoNet();
    void editRedatesAndGuardsSerial();
    void editOfAPassDeletedMeanwhile_data() { QO_ENGINE_DATA(); }
    void editOfAPassDeletedMeanwhile();
    void rightsAndDelete();
    void drillDownOpensInEditMode();
    void truckKeysOpenTheLookup_data();
    void truckKeysOpenTheLookup();
    void chosenTruckBringsItsLastPass();
    void readerReadsOnlyWhileOnline();
    void switchToChallanWindow();
    void minesReportAndSlipDialog();
    void handOverToOnlinePassProgram();
    void showsThePassOwnValues();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Ui::ScriptedUi> m_ui;
};

void TestInwardWindow::init()
{
    // The database comes first, because the seeding and the settings below work on what it sets
    // up.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(seedInwardMasters());
    // No indicator at the port, and a known answer to the internet test.
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), QStringLiteral("/nonexistent/qo-tty"));
    AppEnv::forceInternet(true);
    // User 1 has every right and may open the mines report; the tests that need a refusal change
    // this themselves.
    ls().LoginUserId = 1;
    m_ui = std::make_unique<Ui::ScriptedUi>();
    WindowRegistry::clear();
}

void TestInwardWindow::cleanup()
{
    WindowRegistry::clear();
    // Ends the forced answer, so the internet test is no longer tied to what a test has set.
    AppEnv::forceInternet(std::nullopt);
    m_ui.reset();
    m_db.reset();
}

void TestInwardWindow::loadShowsNewestPassOfTheYear()
{
    PastPass a{1, "000001", QDate(2024, 6, 1)};
    PastPass b{2, "000002", QDate(2024, 6, 2)};
    b.party = 12;
    b.item = 22;
    b.passNo = QStringLiteral("0045");
    // This pass has a higher key and a higher serial than pass 2, and the challan below has the
    // highest key and the latest date. The window must still come up with pass 2, the newest
    // inward pass of the year 2425.
    PastPass earlierYear{8, "000009", QDate(2023, 6, 2)};
    earlierYear.yearId = QStringLiteral("2324");
    PastPass challan{9, "000001", QDate(2024, 6, 3)};
    challan.dbc = QStringLiteral("RCHL");
    QVERIFY(insertPass(a) && insertPass(b) && insertPass(earlierYear) && insertPass(challan));
    // Set wrong on purpose: loading has to ask for the state of the line itself and turn this to
    // true, as checked at the end.
    ls().IsOnline = false;

    auto w = openInward();
    QCOMPARE(w->windowTitle(), kCaption);
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QCOMPARE(box(w.get(), "txtInvNo")->text(), QStringLiteral("000002"));
    QCOMPARE(box(w.get(), "txtDate")->text(), QStringLiteral("02-06-2024"));
    // The pass stores the keys 12 and 22. Names different from those of pass 1 show that the boxes
    // were filled from pass 2.
    QCOMPARE(combo(w.get(), "cmbPcode")->currentText(), QStringLiteral("RAM TRADERS"));
    QCOMPARE(combo(w.get(), "cmbIcode")->currentText(), QStringLiteral("DUST"));
    QCOMPARE(combo(w.get(), "cmbMcode")->currentText(), QStringLiteral("KHAN QUARRY"));
    QCOMPARE(box(w.get(), "txtPassNo")->text(), QStringLiteral("0045"));
    QCOMPARE(box(w.get(), "txtGWT")->text(), QStringLiteral("30000"));
    QCOMPARE(box(w.get(), "txtNWT")->text(), QStringLiteral("22000"));
    // Tons are shown with three decimals, weights and kilometres without any when they are whole.
    QCOMPARE(box(w.get(), "txtPassTon")->text(), QStringLiteral("22.000"));
    QCOMPARE(box(w.get(), "txtTotalKM")->text(), QStringLiteral("12"));
    // The lists: quarries and SSP ranges of their own tables, 59 vehicle types.
    QCOMPARE(combo(w.get(), "cmbMcode")->count(), 2);
    QCOMPARE(combo(w.get(), "cmbSSPRange")->count(), 2);
    QCOMPARE(combo(w.get(), "cmbVhlType")->count(), 59);
    QCOMPARE(combo(w.get(), "cmbTruckNo")->count(), 1);
    QVERIFY(w->cmdEdit->isEnabled() && w->cmdDelete->isEnabled());
    QVERIFY(!child<QPushButton>(w.get(), "cmdGwt")->isHidden());
    QCOMPARE(child<QPushButton>(w.get(), "cmdTWt")->text(), QStringLiteral("&Get Terminal Gross Weight"));
    QVERIFY(ls().IsOnline);
    // A plain opening must not bring up any message or dialog, even with no indicator at the port.
    QVERIFY(m_ui->shown().empty());
}

void TestInwardWindow::addProposesAndSaves()
{
    QO_ENGINE_DB(db);
    QVERIFY(seedInwardMasters());
    // The one earlier pass feeds the proposals: 0045 leads to 46, 00099 to 00100, the kilometres
    // 27 are taken over, and key and serial go on to 5 and 000005.
    PastPass last{4, "000004", QDate(2024, 6, 10)};
    last.passNo = QStringLiteral("0045");
    last.sspRange = QStringLiteral("SSP-A");
    last.sspNo = QStringLiteral("00099");
    last.km = 27;
    QVERIFY(insertPass(last));
    ls().LoginUserId = 1;

    auto w = openInward();
    // The first Add is pressed just to see what it proposes before anything is typed. It is
    // cancelled below, because fillNewPass() presses Add itself.
    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    QCOMPARE(w->windowTitle(), kCaption + QStringLiteral(" - [ Add Mode ]"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    QCOMPARE(box(w.get(), "txtDate")->text(), today);
    QCOMPARE(box(w.get(), "txtGDate")->text(), today);
    QCOMPARE(box(w.get(), "txtTDate")->text(), today);
    // The clerk cannot type the serial of a new pass; the save gives it.
    QVERIFY(!box(w.get(), "txtInvNo")->isEnabled());
    QVERIFY(!child<QPushButton>(w.get(), "cmdGwt")->isHidden());
    // The quarry, party and material of the shown pass are kept; the pass
    // number is not proposed until the quarry box is left.
    QCOMPARE(combo(w.get(), "cmbMcode")->currentText(), QStringLiteral("KHAN QUARRY"));
    QCOMPARE(combo(w.get(), "cmbPcode")->currentText(), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(box(w.get(), "txtPassNo")->text(), QString());
    QCOMPARE(combo(w.get(), "cmbTruckNo")->currentText(), QString());
    QVERIFY(WindowDriver(w.get()).press("cmdCancel"));

    fillNewPass(w.get(), *m_ui);
    // Proposed when the quarry box was left: 45 plus 1, without the leading zeros. The SSP number
    // below keeps its five characters instead.
    QCOMPARE(box(w.get(), "txtPassNo")->text(), QStringLiteral("46"));
    QCOMPARE(box(w.get(), "txtSSPNo")->text(), QStringLiteral("00100"));
    // The kilometres of the party's last inward pass, brought when the party box was left.
    QCOMPARE(box(w.get(), "txtTotalKM")->text(), QStringLiteral("27"));
    QCOMPARE(box(w.get(), "txtNWT")->text(), QStringLiteral("25130"));
    QCOMPARE(box(w.get(), "txtPassTon")->text(), QStringLiteral("25.130"));
    // The tons for the pass are set below the 25.130 worked out from the weights. The save must
    // keep both figures and store their difference of 0.13.
    QVERIFY(WindowDriver(w.get()).enter("txtBTqty", QStringLiteral("25.000")));
    // Typed in small letters, the place must still be found in the local list: the row gets its
    // key 41 and the name in capitals.
    QVERIFY(WindowDriver(w.get()).enter("cmbPlace", QStringLiteral("site one")));
    QVERIFY(WindowDriver(w.get()).press("cmdSave"));
    // On failure the text of the first message shown is printed, which usually names the reason.
    // The empty list is tested first because it has no front element.
    QVERIFY2(m_ui->shown().empty(), m_ui->shown().empty() ? "" : qPrintable(m_ui->shown().front().text));

    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(w->windowTitle(), kCaption);
    QCOMPARE(w->lblID->text(), QStringLiteral("5"));
    QCOMPARE(box(w.get(), "txtInvNo")->text(), QStringLiteral("000005"));
    // The numbers used with value() below are the positions in this list, so a column added in the
    // middle shifts the checks after it.
    QSqlQuery q = CnYear().query(
        "SELECT srno, WeightID, dbc, IO, YearId, MMid, PartyMid, PlantMid, Imid, PassNo, SSPNo, NetWeight, "
        "DifferenceTon, Place, Placemid, VmCid, challantype, InvoiceNo, PrintStatus FROM RoyaltyPass WHERE Id = 5");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("000005"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("000005"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("ROYL"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("I"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("2425"));
    QCOMPARE(q.value(5).toInt(), 51);
    QCOMPARE(q.value(6).toInt(), 11);
    // The plant key repeats the party key, as an inward pass has no plant of its own.
    QCOMPARE(q.value(7).toInt(), 11);
    QCOMPARE(q.value(8).toInt(), 21);
    QCOMPARE(q.value(9).toString(), QStringLiteral("46"));
    QCOMPARE(q.value(10).toString(), QStringLiteral("00100"));
    QCOMPARE(q.value(11).toDouble(), 25130.0);
    QCOMPARE(Decimal::fromVariant(q.value(12)), Decimal::fromText(QStringLiteral("0.13")));
    QCOMPARE(q.value(13).toString(), QStringLiteral("SITE ONE"));
    QCOMPARE(q.value(14).toInt(), 41);
    QCOMPARE(q.value(15).toInt(), 61);
    QCOMPARE(q.value(16).toString(), QStringLiteral("Online"));
    // The bill number of a new pass is null, not an empty text or a dash.
    QVERIFY(q.value(17).isNull());
    QCOMPARE(q.value(18).toInt(), 0);
}

void TestInwardWindow::saveChecks_data()
{
    // The first column names the control to spoil. Text after an equals sign is put into it;
    // without one the box is emptied.
    QTest::addColumn<QString>("breaks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    // Texts and titles are compared whole, so their spelling and line breaks here must be exactly
    // those the window shows.
    QTest::newRow("material") << "cmbIcode" << "Select valid Material Name" << "Invalid Material Name"
                              << int(Ui::Icon::Information);
    QTest::newRow("party") << "cmbPcode" << "Select valid Party Name" << "Invalid Party Name"
                           << int(Ui::Icon::Information);
    QTest::newRow("no date") << "txtDate" << "Enter Valid Date" << "Error" << int(Ui::Icon::Exclamation);
    // The first day after the year 2425, which ends on 31-03-2025, so the check is tried right at
    // its edge.
    QTest::newRow("date outside the year")
        << "txtDate=01-04-2025"
        << "Date should between current financial year.\r\ni.e.) date shoule between 01-04-2024 and 31-03-2025"
        << "Invalid Date" << int(Ui::Icon::Exclamation);
    QTest::newRow("quarry") << "cmbMcode" << "Select Valid Mines" << "Mines Name" << int(Ui::Icon::Critical);
    // A name that is not in the list is refused with the same message as an empty box: a typed
    // quarry does not become a new one.
    QTest::newRow("typed quarry not in the list")
        << "cmbMcode=NEW QUARRY" << "Select Valid Mines" << "Mines Name" << int(Ui::Icon::Critical);
    QTest::newRow("gross weight") << "txtGWT" << "Gross Weight is Zero" << Ui::programTitle()
                                  << int(Ui::Icon::Critical);
}

void TestInwardWindow::saveChecks()
{
    QFETCH(QString, breaks);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, icon);
    auto w = openInward();
    // Starts from an entry that would be saved as it stands, so the single value spoilt below is
    // the one reason for the refusal.
    fillNewPass(w.get(), *m_ui);
    const QStringList p = breaks.split(QLatin1Char('='));
    // Where the row has no equals sign, value(1) gives an empty text, and that empties the box.
    QVERIFY(WindowDriver(w.get()).set(p[0].toLatin1().constData(), p.value(1)));
    QVERIFY(w->cmdAdd->isHidden()); // no Add in add mode
    QVERIFY(WindowDriver(w.get()).press("cmdSave"));
    // A broken date is said when the click on Save leaves its box, then by
    // the save.
    const QStringList said = p[0] == QLatin1String("txtDate") ? QStringList{message, message} : QStringList{message};
    QCOMPARE(m_ui->messages(), said);
    QCOMPARE(m_ui->last()->title, title);
    QCOMPARE(int(m_ui->last()->icon), icon);
    // After a refusal the window stays in add mode with what was typed, and no row has been
    // written.
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    QCOMPARE(yearValue("SELECT COUNT(*) FROM RoyaltyPass").toInt(), 0);
}

void TestInwardWindow::weights_data()
{
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("tare");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("tons");
    // 35250 less 10120 is 25130, and a thousandth of that is 25.130 tons.
    QTest::newRow("loaded truck") << "35250" << "10120" << "25130" << "25.130";
    // One weight alone: no net and no tons until the other.
    QTest::newRow("tare before gross") << "" << "9000" << "0" << "0.000";
    QTest::newRow("gross without its tare") << "35250" << "" << "0" << "0.000";
    // Equal weights keep the tons shown before the last key (not 0).
    QTest::newRow("equal weights") << "9000" << "9000" << "0" << "";
}

void TestInwardWindow::weights()
{
    QFETCH(QString, gross);
    QFETCH(QString, tare);
    QFETCH(QString, net);
    QFETCH(QString, tons);
    auto w = openInward();
    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    WindowDriver d(w.get());
    // The proposed date lies outside the test's year and would bring a message when its box is
    // left, so a valid one goes in first.
    QVERIFY(d.enter("txtDate", QStringLiteral("15-06-2024")));
    // Both boxes of tons get a figure that no row expects, so a value left untouched cannot pass
    // for one that was worked out.
    QVERIFY(d.enter("txtPassTon", QStringLiteral("7.500")));
    QVERIFY(d.enter("txtBTqty", QStringLiteral("7.500")));
    QVERIFY(d.enter("txtGWT", gross));
    // The tons follow each key of the tare; "" in the table: the last key
    // leaves them as they were.
    QVERIFY(d.set("txtTWT", tare.chopped(1)));
    const QString before = box(w.get(), "txtPassTon")->text();
    WindowDriver::type(tare.right(1));
    WindowDriver::key(Qt::Key_Tab);
    QCOMPARE(box(w.get(), "txtNWT")->text(), net);
    const QString shown = tons.isEmpty() ? before : tons;
    // Makes sure the case of equal weights means something: if the tons were 0.000 before the last
    // key, keeping them and clearing them would look the same.
    QVERIFY(!tons.isEmpty() || before != QLatin1String("0.000"));
    QCOMPARE(box(w.get(), "txtPassTon")->text(), shown);
    // The tons for the pass follow the tons of the weights, so they agree until the clerk types
    // over them.
    QCOMPARE(box(w.get(), "txtBTqty")->text(), shown);
}

// A pass saved with its gross alone (the tare unknown yet): no net and no
// tons stored, not the loaded truck's weight; the tare typed on Edit gives
// them.
void TestInwardWindow::grossAloneStoresNoNet()
{
    QO_ENGINE_DB(db);
    QVERIFY(seedInwardMasters());
    auto w = openInward();
    WindowDriver d(w.get());
    fillNewPass(w.get(), *m_ui);
    // Takes the tare away again after fillNewPass() had worked out a net of 25130, so the old net
    // and tons must be cleared and not saved.
    QVERIFY(d.enter("txtTWT", QString()));
    QCOMPARE(box(w.get(), "txtNWT")->text(), QStringLiteral("0"));
    QCOMPARE(box(w.get(), "txtBTqty")->text(), QStringLiteral("0.000"));
    QVERIFY(d.press("cmdSave"));
    QVERIFY2(m_ui->shown().empty(), m_ui->shown().empty() ? "" : qPrintable(m_ui->shown().front().text));
    const QString figures = QStringLiteral("SELECT GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, "
                                           "DifferenceTon FROM RoyaltyPass WHERE Id = ?");
    // Reads the six figures of the pass the window shows at the time of the call, so the same
    // function serves after the first save and after the edit. Written with three decimals, the
    // numbers compare equal whatever type the engine returns. A missing row gives an empty list
    // and fails the comparison.
    auto stored = [&] {
        QStringList out;
        QSqlQuery q = CnYear().query(figures, {w->lblID->text().toInt()});
        while (q.next())
            for (int i = 0; i < 6; ++i)
                out << FormatQty(Decimal::fromVariant(q.value(i)));
        return out;
    };
    QCOMPARE(stored(), QStringList({"35250.000", "0.000", "0.000", "0.000", "0.000", "0.000"}));

    QVERIFY(d.press("cmdEdit"));
    QVERIFY(d.enter("txtTWT", QStringLiteral("10120")));
    QVERIFY(d.press("cmdSave"));
    QVERIFY2(m_ui->shown().empty(), m_ui->shown().empty() ? "" : qPrintable(m_ui->shown().front().text));
    // With the tare known, the edit works out 25130 and 25.130. The pass tons follow, so the
    // difference stays at 0.
    QCOMPARE(stored(), QStringList({"35250.000", "10120.000", "25130.000", "25.130", "25.130", "0.000"}));
}

void TestInwardWindow::editRedatesAndGuardsSerial()
{
    // The window opens on pass 2, which is the one edited below. Pass 1 is there to hold the
    // serial that the edit may not take.
    QVERIFY(insertPass({1, "000001", QDate(2024, 6, 1)}) && insertPass({2, "000002", QDate(2024, 6, 2)}));
    auto w = openInward();
    // Browse mode: a changed weight is not worked out.
    QVERIFY(WindowDriver(w.get()).enter("txtTWT", QStringLiteral("1000")));
    // 30000 less 1000 would be 29000. The stored net of 22000 stays, because weights are worked
    // out just while a pass is added or edited.
    QCOMPARE(box(w.get(), "txtNWT")->text(), QStringLiteral("22000"));

    QVERIFY(WindowDriver(w.get()).press("cmdEdit"));
    QCOMPARE(w->windowTitle(), kCaption + QStringLiteral(" - [ Edit Mode ]"));
    // Pressing Edit puts the present day and time into the weighing boxes in place of the stored
    // ones.
    QCOMPARE(box(w.get(), "txtGDate")->text(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    QVERIFY(QTime::fromString(box(w.get(), "txtGTime")->text(), QStringLiteral("HH:mm")).isValid());
    QVERIFY(!box(w.get(), "txtInvNo")->isEnabled());
    QVERIFY(WindowDriver(w.get()).press("cmdCancel"));

    // The supervisor may change the serial, but not to one the year has:
    // 2 and 000001 are compared as numbers.
    ls().SuperSupervisorMode = true;
    QVERIFY(WindowDriver(w.get()).press("cmdEdit"));
    QVERIFY(box(w.get(), "txtInvNo")->isEnabled());
    QVERIFY(WindowDriver(w.get()).enter("txtInvNo", QStringLiteral("1")));
    QVERIFY(WindowDriver(w.get()).press("cmdSave"));
    QCOMPARE(m_ui->messages(), QStringList{"This No. Already Exists. Enter Some Other value for No."});
    QCOMPARE(m_ui->last()->title, QStringLiteral("Stop !!!"));
    // The refused serial leaves the window in edit mode, so another one can be typed and saved at
    // once.
    QCOMPARE(w->Mode, int(EntryWindow::Editing));
    QVERIFY(WindowDriver(w.get()).enter("txtInvNo", QStringLiteral("000007")));
    QVERIFY(WindowDriver(w.get()).press("cmdSave"));
    QCOMPARE(yearValue("SELECT srno FROM RoyaltyPass WHERE Id = 2").toString(), QStringLiteral("000007"));
    // The day that Edit put into the box is stored with the save, so the gross date of the pass
    // has moved from its old value to the day of the edit.
    QCOMPARE(yearValue("SELECT gwdate FROM RoyaltyPass WHERE Id = 2").toDate(), QDate::currentDate());
    ls().SuperSupervisorMode = false;
}

void TestInwardWindow::editOfAPassDeletedMeanwhile()
{
    QO_ENGINE_DB(db);
    QVERIFY(seedInwardMasters());
    QVERIFY(insertPass({1, "000001", QDate(2024, 6, 1)}));
    auto w = openInward();
    QVERIFY(WindowDriver(w.get()).press("cmdEdit"));
    // Another station deletes the pass.
    std::unique_ptr<Connection> other = db.openSecond();
    QVERIFY(other->exec("DELETE FROM RoyaltyPass WHERE Id = 1"));
    QVERIFY(WindowDriver(w.get()).press("cmdSave"));
    QCOMPARE(m_ui->messages(),
             QStringList{"Some one has Delete this Record or this Record is in Use or may be Some Problem"});
    QCOMPARE(m_ui->last()->title, QStringLiteral("Error"));
    QCOMPARE(int(m_ui->last()->icon), int(Ui::Icon::Information));
    // The window stays in edit mode, so what was typed is still there after the message.
    QCOMPARE(w->Mode, int(EntryWindow::Editing));
    // The save must not bring the deleted pass back by writing it as a new row.
    QCOMPARE(yearValue("SELECT COUNT(*) FROM RoyaltyPass").toInt(), 0);
}

void TestInwardWindow::rightsAndDelete()
{
    QVERIFY(insertPass({1, "000001", QDate(2024, 6, 1)}) && insertPass({2, "000002", QDate(2024, 6, 2)}) &&
            insertPass({3, "000003", QDate(2024, 6, 3)}));
    {
        // The braces close this window before the next one opens on the same passes with full
        // rights.
        auto w = openInward(0, false);
        QVERIFY(!w->cmdAdd->isEnabled() && !w->cmdEdit->isEnabled() && !w->cmdDelete->isEnabled());
    }
    auto w = openInward();
    QVERIFY(WindowDriver(w.get()).press("cmdFirst"));
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    // The answer is set up before the button is pressed, because the question appears and is
    // answered during the press.
    m_ui->answer(Ui::Answer::No);
    QVERIFY(WindowDriver(w.get()).press("cmdDelete"));
    QCOMPARE(m_ui->messages(), QStringList{"Are you sure you want to delete this record?"});
    QCOMPARE(m_ui->last()->title, QStringLiteral("Carefull!!"));
    QCOMPARE(yearValue("SELECT COUNT(*) FROM RoyaltyPass").toInt(), 3);

    // Any pass may go; the window then shows the newest of the year.
    QVERIFY(CnYear().exec("UPDATE RoyaltyPass SET PrintStatus = 1, InvoiceNo = 'B-1' WHERE Id = 1"));
    m_ui->answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver(w.get()).press("cmdDelete"));
    QCOMPARE(yearValue("SELECT COUNT(*) FROM RoyaltyPass WHERE Id = 1").toInt(), 0);
    // After the deletion pass 3 comes up, the newest, and not pass 2, which was next to the
    // deleted one.
    QCOMPARE(w->lblID->text(), QStringLiteral("3"));
}

void TestInwardWindow::drillDownOpensInEditMode()
{
    QVERIFY(insertPass({1, "000001", QDate(2024, 6, 1)}) && insertPass({2, "000002", QDate(2024, 6, 2)}));
    // Both ways out of an edit are tried, since leaving by either has to close the window and
    // clear the drill-down.
    for (const char* button : {"cmdCancel", "cmdSave"}) {
        // The caller leaves the key of the wanted pass here and sets CallFrom to 2. Key 1 is asked
        // for because an ordinary opening would show pass 2. Here show() has to do the loading,
        // which isLoaded() confirms.
        ls().ViewSelectedId = QStringLiteral("1");
        auto w = std::make_unique<frmNewProduction>();
        w->CallFrom = 2;
        w->show();
        QVERIFY(w->isLoaded());
        QVERIFY(WindowDriver::worksEnded()); // the pass, as the clerk waits for it
        QCOMPARE(w->Mode, int(EntryWindow::Editing));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QCOMPARE(box(w.get(), "txtInvNo")->text(), QStringLiteral("000001"));
        QVERIFY(WindowDriver(w.get()).press(button));
        QVERIFY(m_ui->shown().empty());
        QVERIFY(!w->isVisible());
        // CallFrom and the selected key are both taken back, so that a later opening is an
        // ordinary one and does not jump to this pass.
        QCOMPARE(w->CallFrom, 0);
        QVERIFY(ls().ViewSelectedId.isEmpty());
    }
}

void TestInwardWindow::truckKeysOpenTheLookup_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens");
    QTest::newRow("letter") << int(Qt::Key_G) << true;
    QTest::newRow("digit") << int(Qt::Key_5) << true;
    // Backspace changes the text like a letter or a digit does, so it opens the lookup too.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    // The letter E is an exception among the letters: it leaves the lookup shut, as Enter and the
    // moving keys do.
    QTest::newRow("letter E") << int(Qt::Key_E) << false;
    QTest::newRow("arrow") << int(Qt::Key_Down) << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void TestInwardWindow::truckKeysOpenTheLookup()
{
    QFETCH(int, key);
    QFETCH(bool, opens);
    auto w = openInward();
    QComboBox* truck = combo(w.get(), "cmbTruckNo");
    // Browse mode: no lookup.
    QVERIFY(WindowDriver::clickInto(truck));
    WindowDriver::key(Qt::Key_G);
    QVERIFY(m_ui->shown().empty());

    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    // A date outside the year would be reported when the click below leaves the date box, and that
    // message would mix with what the key brings up.
    QVERIFY(WindowDriver(w.get()).enter("txtDate", QStringLiteral("15-06-2024")));
    QVERIFY(WindowDriver::clickInto(truck));
    WindowDriver::key(Qt::Key(key));
    // Something shown is not enough: the last thing shown must be a modal dialog, and it must be
    // the truck lookup by name.
    const bool opened = !m_ui->shown().empty() && m_ui->last()->kind == Ui::Shown::Modal &&
                        m_ui->last()->text == QLatin1String("frmNHelpOffline");
    QCOMPARE(opened, opens);
    // Whichever key was pressed, the window must still be in add mode. This matters for Escape,
    // which could also be taken as leaving the entry.
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    if (opens) // nothing chosen: the box gets back its text
        QCOMPARE(truck->currentText(), truck->lineEdit()->text());
}

void TestInwardWindow::chosenTruckBringsItsLastPass()
{
    // The truck's one pass is from the year 2324 and has another party, material and quarry than
    // the defaults. What appears in the boxes can therefore come from this pass alone, and the
    // look-up must reach back over the year.
    PastPass last{1, "000001", QDate(2023, 6, 1)};
    last.yearId = QStringLiteral("2324");
    last.party = 12;
    last.item = 22;
    last.tare = 7350;
    last.mine = 52;
    QVERIFY(insertPass(last));
    auto w = openInward();
    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    QVERIFY(WindowDriver(w.get()).enter("txtDate", QStringLiteral("15-06-2024")));
    // The quarry is chosen before the truck, so there is a value that the quarry 52 of the last
    // pass could wrongly replace.
    QVERIFY(WindowDriver(w.get()).enter("cmbMcode", QStringLiteral("KHAN QUARRY")));
    QString heading;
    // The handler answers the lookup with the truck, as a clerk would by picking it from the list.
    m_ui->onModal([&](QWidget* lookup) {
        heading = lookup->property("frmhead").toString();
        ls().HelpSelectedValue = QStringLiteral("GJ05XY7777");
        return int(QDialog::Accepted);
    });
    QVERIFY(WindowDriver::clickInto(combo(w.get(), "cmbTruckNo")));
    WindowDriver::key(Qt::Key_G);
    QCOMPARE(combo(w.get(), "cmbTruckNo")->currentText(), QStringLiteral("GJ05XY7777"));
    QCOMPARE(combo(w.get(), "cmbPcode")->currentText(), QStringLiteral("RAM TRADERS"));
    QCOMPARE(combo(w.get(), "cmbIcode")->currentText(), QStringLiteral("DUST"));
    QCOMPARE(combo(w.get(), "cmbDriverName")->currentText(), QStringLiteral("RAMESH"));
    QCOMPARE(combo(w.get(), "cmbVhlType")->currentText(), QStringLiteral("Dumper (HGV) - 38"));
    QCOMPARE(box(w.get(), "txtLicNo")->text(), QStringLiteral("LIC-77"));
    // The tare is that of the last pass, so the clerk has just the gross weight left to enter.
    QCOMPARE(box(w.get(), "txtTWT")->text(), QStringLiteral("7350"));
    QCOMPARE(box(w.get(), "txtNWT")->text(), QStringLiteral("0")); // no net before the gross
    // The quarry is not taken over.
    QCOMPARE(combo(w.get(), "cmbMcode")->currentText(), QStringLiteral("KHAN QUARRY"));
}

void TestInwardWindow::readerReadsOnlyWhileOnline()
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        QSKIP("socat is not installed");
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("inward-a")), b = dir.filePath(QStringLiteral("inward-b"));
    QProcess socat;
    // Joins two pseudo terminals: what is written into the first comes out of the second. The test
    // plays the indicator on the first, and the window reads the second as its serial port.
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=%1").arg(a),
                                          QStringLiteral("pty,raw,echo=0,link=%1").arg(b)});
    QVERIFY(socat.waitForStarted(5000));
    // A started process has not necessarily made its two links yet, so the test waits until both
    // exist.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, 5000));
    // Replaces the missing port that init() set up. It has to happen before the window is opened,
    // since loading reads the setting and opens the port.
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), b);

    AppEnv::forceInternet(false);
    auto w = openInward();
    // The window read the settings row and had the port opened.
    QVERIFY(QTest::qWaitFor([&] { return w->poller()->reader().isOpen(); }, 5000));
    auto* up = child<QLabel>(w.get(), "ImgThumUp");
    auto* down = child<QLabel>(w.get(), "ImgThumDwn");
    auto* lbl2 = child<QLabel>(w.get(), "LBL2");
    QVERIFY(up->isHidden() && !down->isHidden());

    QFile indicator(a);
    // Unbuffered, so the frames go out with the write and do not wait in the file object.
    QVERIFY(indicator.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // A stream of frames: the first, whose start the reader cannot know, is
    // taken for a tail; the next is whole.
    QVERIFY(indicator.write("A12345\r\nA12345\r\n") == 16);
    QVERIFY(QTest::qWaitFor([&] { return w->poller()->reader().bytesWaiting() > 0; }, 5000));
    // Offline: the timer and a tick leave the port unread.
    QTest::qWait(50);
    QVERIFY(!w->readerTick());
    QCOMPARE(lbl2->text(), QStringLiteral("000000"));
    QVERIFY(w->poller()->reader().bytesWaiting() > 0);

    // Online: the thumbs-up picture and the weight.
    AppEnv::forceInternet(true);
    // No events run between going online and this call, so this tick is the one that reads the
    // waiting bytes. It also changes the picture and fills the label.
    QVERIFY(w->readerTick());
    QVERIFY(!up->isHidden() && down->isHidden());
    // The digits of the complete frame, without the leading letter and the line end.
    QCOMPARE(lbl2->text(), QStringLiteral("12345"));
    // The capture buttons do nothing: the weights are typed.
    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    QVERIFY(WindowDriver(w.get()).press("cmdGwt"));
    QCOMPARE(box(w.get(), "txtGWT")->text(), QString());

    // The window goes first and lets go of the port, before the process that provides the port is
    // ended.
    w.reset();
    socat.terminate();
    socat.waitForFinished(3000);
}

void TestInwardWindow::switchToChallanWindow()
{
    registerRecorder(QStringLiteral("frmChallanEntryTerminal"));
    // The record is static and would otherwise still hold what an earlier opening left in it.
    Recorder::given.clear();
    Recorder::shown = 0;
    auto w = std::make_unique<frmNewProduction>();
    // This window gets the right to add and no other. The three rights found in the record below
    // must therefore come from the user and not be copied from here.
    w->CanAdd = true;
    w->show();
    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    // The switch is out of reach while a pass is entered; from browse mode
    // it closes the window and opens the challan window with the user's
    // rights there, as its menu entry gives them: every right for user 1.
    QVERIFY(!WindowDriver(w.get()).press("cmdInward"));
    QVERIFY(WindowDriver(w.get()).press("cmdCancel"));
    QVERIFY(WindowDriver(w.get()).press("cmdInward"));
    QVERIFY(!w->isVisible());
    QCOMPARE(Recorder::shown, 1);
    QCOMPARE(Recorder::given.value("CanAdd").toBool(), true);
    QCOMPARE(Recorder::given.value("CanEdit").toBool(), true);
    QCOMPARE(Recorder::given.value("CanDelete").toBool(), true);
    // A module number is recorded when the opener names one, so a value above 0 shows that the
    // rights were handed over for a definite module.
    QVERIFY(Recorder::given.value("Module_Id").toInt() > 0);
    // The window was created through the registry, so it is looked up by its object name among the
    // top-level windows and closed here.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmChallanEntryTerminal"))
            top->close();
}

void TestInwardWindow::minesReportAndSlipDialog()
{
    qotest::BookStandIn::registerAs(QStringLiteral("rptWeightBridgeStatement"));
    qotest::registerPrintDialogStub(QStringLiteral("frmWtPrint"));
    QVERIFY(insertPass({1, "000007", QDate(2024, 7, 2)}));
    auto w = openInward();

    ls().LoginUserId = 2;
    QVERIFY(WindowDriver(w.get()).press("XPButton5"));
    QCOMPARE(m_ui->messages(), QStringList{"This Option Not Allowed"});
    QCOMPARE(int(m_ui->last()->icon), int(Ui::Icon::Critical));
    // After the refusal no report may have been opened at all, not even behind the message.
    QVERIFY(!qotest::BookStandIn::last());

    ls().LoginUserId = 1;
    QVERIFY(WindowDriver(w.get()).press("XPButton5"));
    QVERIFY(qotest::BookStandIn::last());
    QCOMPARE(qotest::BookStandIn::last()->book, QStringLiteral("ROYL"));
    QVERIFY(qotest::BookStandIn::last()->isVisible());
    // The report is a window of its own that the inward window leaves open, so the test removes
    // it.
    delete qotest::BookStandIn::last().data();

    SlipPrintRequest given;
    // Copies the request out of the dialog while it is open. If another dialog came up, the copy
    // would stay empty and the comparison below would fail.
    m_ui->onModal([&](QWidget* d) {
        if (auto* r = qotest::PrintDialogStub::of(d))
            given = *r;
        return 1;
    });
    QVERIFY(WindowDriver(w.get()).press("XPButton3"));
    SlipPrintRequest expected;
    expected.PrintingName = expected.BillType = QStringLiteral("Royal2");
    expected.FileName = QStringLiteral("RoyaltyPass");
    expected.xDbc = QStringLiteral("ROYL");
    expected.InvString = QStringLiteral("000007");
    // The range comes from the date of the shown pass, 2 July 2024, and goes back three days. The
    // supervisor mode is off, so printed passes are left out.
    expected.strFltr = {.dbc = QStringLiteral("ROYL"), .yearId = QStringLiteral("2425"), .from = QDate(2024, 6, 29),
                        .to = QDate(2024, 7, 2), .unprintedOnly = true};
    QCOMPARE(given, expected);
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
}

void TestInwardWindow::handOverToOnlinePassProgram()
{
    // Three passes are set up for stepping back with cmdPrev: 3 has no pass number, 2 belongs to
    // the quarry without a login, and 1 is complete. The window opens on 3, so each check of the
    // hand-over is met in turn.
    PastPass p{1, "000001", QDate(2024, 6, 1)};
    p.passNo = QStringLiteral("4521");
    p.sspRange = QStringLiteral("SSP-A");
    p.sspNo = QStringLiteral("0099");
    QVERIFY(insertPass(p));
    // insertPass() does not fill the delivery village and district, so they are added for the one
    // pass whose hand-over row is examined.
    QVERIFY(CnYear().exec("UPDATE RoyaltyPass SET DelVillage = 'KHARADI', DelDist = 'SURAT' WHERE Id = 1"));
    // A pass of the other quarry, and the newest without its pass number.
    PastPass hill = p;
    hill.id = 2;
    hill.srno = QStringLiteral("000002");
    hill.mine = 52;
    QVERIFY(insertPass(hill));
    PastPass unnumbered{3, "000003", QDate(2024, 6, 2)};
    QVERIFY(insertPass(unnumbered));
    auto w = openInward();

    // Add or edit mode: nothing at all.
    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    // Called directly and not through the button, to show that the method itself does nothing
    // while a pass is entered.
    w->handOver();
    QVERIFY(m_ui->shown().empty());
    QVERIFY(WindowDriver(w.get()).press("cmdCancel"));

    // The messages are cleared before each press, so each list compared below holds what that one
    // press brought up.
    auto pressRoyalti = [&] {
        m_ui->clear();
        QVERIFY(WindowDriver(w.get()).press("cmdRoyalti"));
    };
    pressRoyalti();
    QCOMPARE(m_ui->messages(), QStringList{"Enter Valid Pass No"});
    QCOMPARE(m_ui->last()->title, QStringLiteral("Empty Pass No"));
    QVERIFY(WindowDriver(w.get()).press("cmdPrev"));
    QCOMPARE(box(w.get(), "txtPassNo")->text(), QStringLiteral("4521"));

    // With a pass number present, the next thing asked for is the hand-over file, before the
    // quarry's login is looked at.
    pressRoyalti();
    QCOMPARE(m_ui->messages(), QStringList{"Royalty.db Not Found..."});

    // The hand-over file, with a row of an earlier press.
    {
        Connection r;
        ConnectionParams cp;
        cp.database = AppEnv::path(QStringLiteral("Royalty.db"));
        QVERIFY(r.open(cp));
        QVERIFY(schema::create(r, schema::Db::Royalty));
        // The 22 marks fill the row completely. Finding an x later means that the file was left
        // alone; finding none means that the old row was replaced.
        QStringList marks(22, QStringLiteral("'x'"));
        QVERIFY(r.exec(QStringLiteral("INSERT INTO WeightEntry VALUES (") + marks.join(',') + ")"));
    }
    // Opens the file anew for each call and returns its rows as text in the order of the columns,
    // so the positions used below are those of the WeightEntry table.
    auto entryRows = [] {
        Connection r;
        ConnectionParams cp;
        cp.database = AppEnv::path(QStringLiteral("Royalty.db"));
        r.open(cp);
        QList<QStringList> rows;
        QSqlQuery q = r.query(QStringLiteral("SELECT * FROM WeightEntry"));
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i).toString();
            rows << v;
        }
        return rows;
    };

    // A quarry without a portal login, then one without its mobile number.
    QCOMPARE(combo(w.get(), "cmbMcode")->currentText(), QStringLiteral("HILL MINE"));
    pressRoyalti();
    QCOMPARE(m_ui->messages(), QStringList{"Invalid Link address"});
    // The address, login and password are now there, but the mobile number is still empty, so the
    // next check in line must speak up.
    QVERIFY(CnYear().exec("UPDATE MinesMaster SET WebLink = 'l', WebLogin = 'u', WebPw = ? WHERE Id = 52",
                          {Secrets::encrypt(QStringLiteral("p"))}));
    pressRoyalti();
    QCOMPARE(m_ui->messages(), QStringList{"Invalid Link MobileNo"});
    // Both refusals came before anything was written: the row of the earlier press is still the
    // one in the file.
    QCOMPARE(entryRows().size(), 1);
    QCOMPARE(entryRows().first().first(), QStringLiteral("x"));

    // The quarry's own login; no program set up to start.
    QVERIFY(WindowDriver(w.get()).press("cmdPrev"));
    QCOMPARE(combo(w.get(), "cmbMcode")->currentText(), QStringLiteral("KHAN QUARRY"));
    pressRoyalti();
    // The row is written before the program is looked for, so it is in the file although the
    // program could not be started.
    QCOMPARE(m_ui->messages(), QStringList{"Online Pass Program Not Found..."});
    const QList<QStringList> rows = entryRows();
    // One row and not two: the row of the earlier press is removed when the new one is written.
    QCOMPARE(rows.size(), 1);
    const QStringList v = rows.first();
    QCOMPARE(v.size(), 22);
    QCOMPARE(v[0], QStringLiteral("https://portal.example/login"));
    QCOMPARE(v[1], QStringLiteral("khan"));
    // The password is stored encrypted in the quarry's record and handed over in plain text. Its
    // apostrophe shows that it passes through the SQL unchanged.
    QCOMPARE(v[2], QStringLiteral("pw'1")); // as the program reads it
    QCOMPARE(v[3], QStringLiteral("9811111111"));
    QCOMPARE(v[4], QStringLiteral("NORMAL"));
    QCOMPARE(v[5], QStringLiteral("22.000"));
    QCOMPARE(v[6], QStringLiteral("GJ05XY7777"));
    QCOMPARE(v[12], QStringLiteral("SSP-A"));
    QCOMPARE(v[13], QStringLiteral("0099"));
    QCOMPARE(v[14], QStringLiteral("SURAT"));
    QCOMPARE(v[16], QStringLiteral("KHARADI"));
    // Party, village and material joined by dashes, which is why the village had to be set above.
    QCOMPARE(v[17], QStringLiteral("SHREE BUILDERS-KHARADI-20 MM"));
    QCOMPARE(v[18], QStringLiteral("9800000001"));
    QCOMPARE(v[19], QString());
    QCOMPARE(v[20], QStringLiteral("1"));
    QCOMPARE(v[21], QStringLiteral("R"));
}

// A pass of party "Ram" beside "RAM TRADERS", of a truck typed outside the
// list: shown as it is, and an edit of the weight alone keeps every key and
// text.
void TestInwardWindow::showsThePassOwnValues()
{
    QVERIFY(CnYear().exec("INSERT INTO PartyMaster (Id, Name) VALUES (13, 'Ram')"));
    QVERIFY(CnLocal().exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('Ram', 13, 1)"));
    PastPass p{1, "000001", QDate(2024, 6, 1)};
    // Ram is also the beginning of RAM TRADERS if case is ignored, so a list that completes or
    // matches by the first letters would show the wrong party. The shortened truck number below
    // does the same to the truck list.
    p.party = 13;
    p.truck = QStringLiteral("GJ05XY"); // the list holds GJ05XY7777
    QVERIFY(insertPass(p));
    auto w = openInward();
    // The focus is checked further down, and just an active window has a focused control, so this
    // one has to be shown and activated.
    QVERIFY(qotest::showActive(w.get()));
    QCOMPARE(combo(w.get(), "cmbPcode")->currentText(), QStringLiteral("Ram"));
    QCOMPARE(combo(w.get(), "cmbTruckNo")->currentText(), QStringLiteral("GJ05XY"));
    QCOMPARE(combo(w.get(), "cmbMcode")->currentText(), QStringLiteral("KHAN QUARRY"));
    QVERIFY(WindowDriver::click(w->cmdEdit));
    // Edit moves the cursor into the gross weight. The new weight is therefore typed straight
    // away, with no click into the box.
    QCOMPARE(QApplication::focusWidget(), box(w.get(), "txtGWT"));
    WindowDriver::retype("31000");
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(m_ui->messages(), QStringList());
    QSqlQuery q = CnYear().query("SELECT PartyMid, PlantMid, VehicalNo, MMid, GrossWeight FROM RoyaltyPass WHERE Id = 1");
    QVERIFY(q.next());
    // The party key must still be 13. If saving had looked the name up loosely, it would now be
    // 12, the key of RAM TRADERS.
    QCOMPARE(q.value(0).toInt(), 13);
    QCOMPARE(q.value(1).toInt(), 13);
    QCOMPARE(q.value(2).toString(), QStringLiteral("GJ05XY"));
    QCOMPARE(q.value(3).toInt(), 51);
    QCOMPARE(Decimal::fromVariant(q.value(4)), Decimal(31000));
}

QTEST_MAIN(TestInwardWindow)
#include "tst_inward_window.moc"
