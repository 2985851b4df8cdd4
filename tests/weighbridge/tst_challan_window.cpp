// The challan window driven as the operator drives it: Add, the truck's
// history, the weights, the proposals, Save, the billed challan, the
// indicator's weight through a pseudo-terminal, and the online pass hand-over.
#include "HeldPortOpening.h"
#include "Keys.h"
#include "ListReadFailure.h"
#include "PrintDialogStub.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "billing/sales/BillGeneration.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/DrillDown.h"
#include "core/handover/PassHandOver.h"
#include "core/handover/PortalLogin.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "masters/lists/frmNHelpOffline.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/GridFeed.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/ChallanRules.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"
#include "weighbridge/serial/MsCommRow.h"
#include "weighbridge/serial/WeightPoller.h"
#include "weighbridge/serial/WeightReader.h"

#include "StandIns.h"
#include "platform/xpbutton/XPButton.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <semaphore>
#include <unistd.h>
#include <sys/prctl.h>

using qotest::PastRow;

namespace {

using qotest::WindowDriver;

class Window : public frmChallanEntryTerminal {
public:
    using frmChallanEntryTerminal::frmChallanEntryTerminal;
    template <class T> T* get(const char* name) const
    {
        T* w = findChild<T*>(QLatin1String(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QString text(const char* name) const
    {
        if (auto* c = findChild<QComboBox*>(QLatin1String(name)))
            return c->currentText();
        if (auto* e = findChild<QLineEdit*>(QLatin1String(name)))
            return e->text();
        if (auto* l = findChild<QLabel*>(QLatin1String(name)))
            return l->text();
        return QStringLiteral("<none>");
    }
};

std::unique_ptr<Window> openWindow()
{
    auto w = std::make_unique<Window>();
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    w->load();
    WindowDriver::worksEnded(); // the lists it reads while it answers, as the clerk sees them come
    return w;
}

// The indicator's port: a path that does not exist unless a test gives one.
void setPort(const QString& device)
{
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), device);
}

int rowCount(const QString& cond = QString())
{
    return CnYear()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass") + (cond.isEmpty() ? QString() : " WHERE " + cond))
        .toInt();
}

QVariant yearValue(const QString& sql, const QVariantList& values = {}) { return CnYear().scalar(sql, values); }

// A fresh database with the masters, and no indicator on the port.
struct Setup {
    explicit Setup(qotest::Engine e = qotest::Engine::SQLite) : db(e)
    {
        seeded = db.ok() && qotest::seedMasters();
        setPort(none.filePath(QStringLiteral("no-port")));
    }
    qotest::TestDb db;
    QTemporaryDir none;
    bool seeded = false;
};

#define CHALLAN_SETUP(s, ...)                                                      \
    Setup s{__VA_ARGS__};                                                          \
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));                                 \
    QVERIFY(s.seeded)

// Earlier challans of the year with serials 000001, 000002 ... on May 1, 2 ...
bool insertYearRows(int n)
{
    for (int i = 1; i <= n; ++i)
        if (!qotest::insertPast({i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 5, i)}))
            return false;
    return true;
}

// Add, then through the keys: a truck without earlier challans chosen in
// the lookup, plant OWN PLANT, date 15-06-2024, party SHREE BUILDERS and the
// material typed (completed from its list).
void startChallan(Window& w, Ui::ScriptedUi& ui, const char* material)
{
    QVERIFY(WindowDriver::click(w.cmdAdd));
    qotest::chooseTruck(ui, &w, "GJ05ZZ0001");
    QVERIFY(WindowDriver::clickInto(w.get<QComboBox>("cmbPlant")));
    WindowDriver::type("OWN");
    QVERIFY(WindowDriver::clickInto(w.get<QLineEdit>("txtDate")));
    WindowDriver::retype("15-06-2024");
    QVERIFY(WindowDriver::clickInto(w.get<QComboBox>("cmbPcode")));
    WindowDriver::type("SHREE");
    QVERIFY(WindowDriver::clickInto(w.get<QComboBox>("cmbIcode")));
    WindowDriver::type(QString::fromLatin1(material));
}

// The names of the window's record boxes: every text box, list and label
// named for a field.
QStringList shownBoxes(const Window& w)
{
    QStringList out;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const QString n = c->objectName();
        if ((qobject_cast<QLineEdit*>(c) && n.startsWith(QLatin1String("txt")))
            || (qobject_cast<QComboBox*>(c) && n.startsWith(QLatin1String("cmb")))
            || (qobject_cast<QLabel*>(c) && n.startsWith(QLatin1String("lbl"))))
            out << n;
    }
    out.removeDuplicates();
    return out;
}

void tieToParent(QProcess& p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

} // namespace

class TestChallanWindow : public QObject {
    Q_OBJECT
private slots:
    void addFromTruckAndSave_data() { QO_ENGINE_DATA(); }
    void addFromTruckAndSave();
    void proposalsNotRead_data() { QO_ENGINE_DATA(); }
    void proposalsNotRead();
    void saveChecks();
    void failedLookupsAreNoAnswer_data() { QO_ENGINE_DATA(); }
    void failedLookupsAreNoAnswer();
    void billedChallan();
    void billedByGeneration();
    void grossAndTareFromIndicator();
    void handOver();
    void drillDown();
    void truckLookup();
    void fastTypingKeepsKeys();
    void printButtons();
    void reportAndInward();
    void showsTheRowsOwnValues();
    void amountsFollowTheWeights();
    void grossBelowTare();
    void tareAloneStoresNoNet_data() { QO_ENGINE_DATA(); }
    void tareAloneStoresNoNet();
    void billedOnAnotherStation_data() { QO_ENGINE_DATA(); }
    void billedOnAnotherStation();
    void namesWithoutOneFirst_data() { QO_ENGINE_DATA(); }
    void namesWithoutOneFirst();
    void namesComeWhileAChallanShows_data() { QO_ENGINE_DATA(); }
    void namesComeWhileAChallanShows();
    void namesNotReadAreReadAgainOnAdd_data() { QO_ENGINE_DATA(); }
    void namesNotReadAreReadAgainOnAdd();
    void indicatorGone();
    void closedWhileItsPortOpens();
    void leavesOnlyWhenLeft();
    void boxesTakeWhatTheirColumnsHold();
};

// Weighings written without a driver or a transporter give the lists an
// empty entry, first on both engines, then the names in order.
void TestChallanWindow::namesWithoutOneFirst()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(qotest::insertPast({1, "000001", QDate(2024, 5, 1)}));
    QVERIFY(qotest::insertPast({2, "000002", QDate(2024, 5, 2)}));
    QVERIFY(qotest::insertPast({3, "000003", QDate(2024, 5, 3)}));
    QVERIFY(CnYear().exec("UPDATE RoyaltyPass SET DriverName = NULL, transname = NULL WHERE Id = 2"));
    QVERIFY(CnYear().exec("UPDATE RoyaltyPass SET DriverName = 'ANIL', transname = 'ALPHA ROADWAYS' WHERE Id = 3"));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    auto items = [&w](const char* box) {
        QStringList out;
        const auto* c = w->get<QComboBox>(box);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    QCOMPARE(items("cmbDriverName"), (QStringList{"", "ANIL", "RAMESH"}));
    QCOMPARE(items("cmbTransName"), (QStringList{"", "ALPHA ROADWAYS", "FAST CARRIERS"}));
}

// The names of the year's weighings are read while the window answers,
// with its newest challan: nothing is shown before they are in; then the
// window shows the challan, each box lists the names and shows its
// challan's name, that entry chosen.
void TestChallanWindow::namesComeWhileAChallanShows()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(qotest::insertPast({1, "000001", QDate(2024, 5, 1)}));
    QVERIFY(qotest::insertPast({2, "000002", QDate(2024, 5, 2)}));
    QVERIFY(CnYear().exec("UPDATE RoyaltyPass SET DriverName = 'ANIL', transname = 'ALPHA ROADWAYS' WHERE Id = 2"));
    AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
    Ui::ScriptedUi ui;
    GridFeed::holdReadsAfter(1);
    const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
    auto w = openWindow();
    auto* driver = w->get<QComboBox>("cmbDriverName");
    auto* transporter = w->get<QComboBox>("cmbTransName");
    QCOMPARE(w->lblID->text(), QString());
    QCOMPARE(driver->count(), 0);
    QCOMPARE(driver->currentText(), QString());

    GridFeed::holdReadsAfter(0);
    QVERIFY(WindowDriver::worksEnded());
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QCOMPARE(driver->count(), 2);
    QCOMPARE(driver->currentText(), QStringLiteral("ANIL"));
    QCOMPARE(driver->currentIndex(), 0);
    QCOMPARE(transporter->currentText(), QStringLiteral("ALPHA ROADWAYS"));
    QCOMPARE(transporter->currentIndex(), 0);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

// The names that could not be read as the window opened are told (once
// for every read of the opening), nothing is shown and nothing is written;
// Add, with the server answering, reads them again, the newest challan
// with them, and then begins the new challan.
void TestChallanWindow::namesNotReadAreReadAgainOnAdd()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(qotest::insertPast({1, "000001", QDate(2024, 5, 1)}));
    QVERIFY(qotest::insertPast({2, "000002", QDate(2024, 5, 2)}));
    QVERIFY(CnYear().exec("UPDATE RoyaltyPass SET DriverName = 'ANIL', transname = 'ALPHA ROADWAYS' WHERE Id = 2"));
    Ui::ScriptedUi ui;
    qotest::ListReadFailure failing;
    auto w = openWindow();
    QVERIFY(WindowDriver::worksEnded());
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
             qPrintable(ui.messages().join('\n')));
    auto* driver = w->get<QComboBox>("cmbDriverName");
    auto* transporter = w->get<QComboBox>("cmbTransName");
    QCOMPARE(driver->count(), 0);
    QCOMPARE(w->lblID->text(), QString());
    QCOMPARE(CnYear().scalar("SELECT COUNT(*) FROM RoyaltyPass").toInt(), 2);

    failing.back();
    ui.clear();
    QVERIFY(WindowDriver(w.get()).press("cmdAdd"));
    QVERIFY(WindowDriver::worksEnded());
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    QCOMPARE(driver->count(), 2);
    QCOMPARE(transporter->count(), 2);
    QCOMPARE(CnYear().scalar("SELECT COUNT(*) FROM RoyaltyPass").toInt(), 2);
}

// The plant and the SSP range left while the challans cannot be read (their
// table is gone): the clerk is told, and the pass and SSP numbers keep what
// they showed, never emptied as if there were no earlier challan.
void TestChallanWindow::proposalsNotRead()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    PastRow last{1, "000310", QDate(2024, 3, 20), "2324"};
    last.passNo = "0045";
    last.sspRange = "SURAT";
    last.sspNo = "00099";
    QVERIFY(qotest::insertPast(last));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.enter("cmbPlant", "OWN PLANT"));
    QVERIFY(d.enter("cmbSSPRange", "SURAT"));
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("46"));
    QCOMPARE(w->text("txtSSPNo"), QStringLiteral("00100"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

    Connection& cn = CnYear();
    QVERIFY(cn.exec("ALTER TABLE RoyaltyPass RENAME TO RoyaltyPass_gone"));
    auto back = qScopeGuard([&] { cn.exec("ALTER TABLE RoyaltyPass_gone RENAME TO RoyaltyPass"); });
    for (const char* box : {"cmbPlant", "cmbSSPRange"}) {
        ui.clear();
        QVERIFY(d.enter(box, box == QLatin1String("cmbPlant") ? "OWN PLANT" : "SURAT"));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().contains("royaltypass", Qt::CaseInsensitive), qPrintable(ui.messages().first()));
    }
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("46"));
    QCOMPARE(w->text("txtSSPNo"), QStringLiteral("00100"));
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
}

void TestChallanWindow::addFromTruckAndSave()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    // Last year's challan of the truck.
    PastRow last{1, "000310", QDate(2024, 3, 20), "2324"};
    last.passNo = "0045";
    last.sspRange = "SURAT";
    last.sspNo = "00099";
    QVERIFY(qotest::insertPast(last));
    QVERIFY(CnYear().exec("INSERT INTO DCAppNo (Name) VALUES ('SURAT')"));
    QVERIFY(CnYear().exec("INSERT INTO RateMaster (Pmid, ImId, Date, RateWithTax, RateWithoutTax) VALUES "
                          "(11, 21, ?, 450.50, 300)", {QDate(2024, 4, 1)}));

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass"));
    // No challan of this year yet: an empty form, the plant too.
    QCOMPARE(w->lblID->text(), QString());
    QCOMPARE(w->text("cmbPlant"), QString());
    QCOMPARE(w->get<QComboBox>("cmbPlant")->count(), 1);
    // The boxes take no typing until Add.
    QVERIFY(d.set("cmbPlant", "OWN PLANT"));
    QCOMPARE(w->text("cmbPlant"), QString());

    QVERIFY(d.press("cmdAdd"));
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass - [ Add Mode ]"));
    QCOMPARE(w->text("cmbChlnType"), QStringLiteral("Online"));
    QCOMPARE(w->text("lblInvoiceNo"), QStringLiteral("-"));
    QCOMPARE(w->text("txtDate"), FormatDate(QDate::currentDate()));
    QVERIFY(!w->get<QPushButton>("cmdGwt")->isHidden());
    QVERIFY(!w->get<QPushButton>("cmdTWt")->isHidden());
    // Nothing kept yet: the plant and the SSP range typed propose their
    // next numbers when they are left.
    QCOMPARE(w->text("cmbPlant"), QString());
    QCOMPARE(w->text("txtPassNo"), QString());
    QVERIFY(d.enter("cmbPlant", "OWN PLANT"));
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("46"));
    QVERIFY(d.enter("cmbSSPRange", "SURAT"));
    QCOMPARE(w->text("txtSSPNo"), QStringLiteral("00100"));

    qotest::chooseTruck(ui, w.get(), "GJ01AB1234");
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(w->text("cmbIcode"), QStringLiteral("20 MM"));
    QCOMPARE(w->text("cmbDriverName"), QStringLiteral("RAMESH"));
    QCOMPARE(w->text("txtLicNo"), QStringLiteral("LIC-77"));
    QCOMPARE(w->text("cmbTransName"), QStringLiteral("FAST CARRIERS"));
    QCOMPARE(w->text("cmbVhlType"), QStringLiteral("Dumper (HGV) - 38"));
    QCOMPARE(w->text("cmbPlace"), QStringLiteral("SITE ONE"));
    QCOMPARE(w->text("txtTWT"), QStringLiteral("9000"));
    // The tare alone: no net and no tons until the gross is taken.
    QCOMPARE(w->text("txtNWT"), QStringLiteral("0"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("0.000"));

    QVERIFY(d.set("txtGWT", "30120"));
    QCOMPARE(w->text("txtNWT"), QStringLiteral("21120"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("21.120"));
    QCOMPARE(w->text("txtBTqty"), QStringLiteral("21.120"));
    // The tons follow each key; equal weights keep the tons shown before
    // the last key.
    QVERIFY(d.set("txtGWT", "900"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("-8.100"));
    WindowDriver::type("0");
    QCOMPARE(w->text("txtNWT"), QStringLiteral("0"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("-8.100"));
    QVERIFY(d.set("txtGWT", "30120"));
    QVERIFY(d.set("txtBTqty", "20.500"));

    qotest::passThrough(w.get(), "cmbPlant");
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("46"));
    qotest::passThrough(w.get(), "cmbSSPRange");
    QCOMPARE(w->text("txtSSPNo"), QStringLiteral("00100"));
    qotest::passThrough(w.get(), "cmbPcode");
    QCOMPARE(w->text("cmbDelAddress"), QStringLiteral("NEAR BRIDGE"));
    QCOMPARE(w->text("cmbDelVillage"), QStringLiteral("KHARADI"));
    QCOMPARE(w->text("cmbDelDist"), QStringLiteral("SURAT"));
    QCOMPARE(w->text("cmbTaluka"), QStringLiteral("CHORASI"));
    QVERIFY(d.enter("txtDate", "15-06-2024"));
    qotest::passThrough(w.get(), "cmbIcode");
    QCOMPARE(w->text("txtRate"), QStringLiteral("450.50"));
    QCOMPARE(w->text("txtWRate"), QStringLiteral("300.00"));
    QCOMPARE(w->text("txtAmount"), QStringLiteral("9235.25"));
    QCOMPARE(w->text("txtWAmount"), QStringLiteral("186.00"));
    QVERIFY(d.set("cmbPlace", "near the river bank road"));

    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(rowCount(), 2);
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QCOMPARE(w->text("txtInvNo"), QStringLiteral("000001"));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass"));
    QSqlQuery q = CnYear().query("SELECT srno, PartyMid, PlantMid, Imid, VmCid, Placemid, PassNo, SSPNo, Place, "
                                 "NetWeight, NetWeightTon, PassTon, DifferenceTon, Amount, InvoiceNo, YearId, "
                                 "challantype, WeightID FROM RoyaltyPass WHERE Id = 2");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("000001"));
    QCOMPARE(q.value(1).toInt(), 11);
    QCOMPARE(q.value(2).toInt(), 10);
    QCOMPARE(q.value(3).toInt(), 21);
    QCOMPARE(q.value(4).toInt(), 31);
    QCOMPARE(q.value(5).toInt(), 0); // the place typed is not in the place list
    QCOMPARE(q.value(6).toString(), QStringLiteral("46"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("00100"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("NEAR THE RIVER "));
    QCOMPARE(Decimal::fromVariant(q.value(9)), Decimal(21120));
    QCOMPARE(Decimal::fromVariant(q.value(10)), ValDec("21.12"));
    QCOMPARE(Decimal::fromVariant(q.value(11)), ValDec("20.5"));
    QCOMPARE(Decimal::fromVariant(q.value(12)), ValDec("0.62"));
    QCOMPARE(Decimal::fromVariant(q.value(13)), ValDec("9235.25"));
    QCOMPARE(q.value(14).toString(), QStringLiteral("-"));
    QCOMPARE(q.value(15).toString(), QStringLiteral("2425"));
    QCOMPARE(q.value(16).toString(), QStringLiteral("Online"));
    QCOMPARE(q.value(17).toString(), QStringLiteral("000001"));
    q.finish();
    // The saved row is shown as the insert handed it back: box for box what
    // a window opened now reads from the table (serial, key, date, times,
    // weights, amounts, the place as cut).
    {
        auto fresh = openWindow();
        QCOMPARE(fresh->lblID->text(), QStringLiteral("2"));
        const QStringList boxes = shownBoxes(*fresh);
        QVERIFY(boxes.size() > 30);
        for (const QString& name : boxes)
            QCOMPARE(name + QLatin1Char('=') + w->text(qPrintable(name)),
                     name + QLatin1Char('=') + fresh->text(qPrintable(name)));
    }

    // The next Add carries the plant, SSP range and type, and the kept
    // plant's next D.C. No is proposed at once; a first-time truck brings
    // nothing.
    QVERIFY(d.press("cmdAdd"));
    QCOMPARE(w->text("cmbSSPRange"), QStringLiteral("SURAT"));
    QCOMPARE(w->text("cmbPlant"), QStringLiteral("OWN PLANT"));
    QCOMPARE(w->text("cmbChlnType"), QStringLiteral("Online"));
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("47"));
    QVERIFY(d.enter("cmbTruckNo", "MH12XY0001"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("MH12XY0001"));
    QCOMPARE(w->text("cmbPcode"), QString());
    QCOMPARE(w->text("txtTWT"), QString());
    qotest::passThrough(w.get(), "cmbPlant");
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("47"));
    QVERIFY(d.press("cmdCancel"));
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
}

void TestChallanWindow::saveChecks()
{
    CHALLAN_SETUP(s);
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.set("cmbPlant", "OWN PLANT"));
    QVERIFY(d.set("txtDate", "10-05-2024"));
    QVERIFY(d.set("txtGWT", "0"));
    // Nothing weighed: the tare is asked for, nothing else.
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Enter Tare Weight"});
    QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
    QCOMPARE(ui.last()->title, Ui::programTitle());
    ui.clear();

    QVERIFY(d.set("txtTWT", "9000"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Truck No"});
    QCOMPARE(ui.last()->title, QStringLiteral("Truck No"));
    ui.clear();
    QVERIFY(d.set("cmbTruckNo", "NEW TRUCK 1"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Item"});
    ui.clear();
    QVERIFY(d.set("cmbIcode", "20 MM"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Party"});
    ui.clear();
    QVERIFY(d.set("cmbPcode", "NOBODY"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Party"});
    QCOMPARE(ui.last()->title, QStringLiteral("Party Name"));
    ui.clear();
    QVERIFY(d.set("cmbPcode", "ram traders"));
    QVERIFY(d.set("cmbPlant", "NO SUCH PLANT"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Plant"});
    QCOMPARE(ui.last()->title, QStringLiteral("Plant Name"));
    ui.clear();
    QVERIFY(d.set("cmbPlant", "OWN PLANT"));
    QVERIFY(d.set("cmbIcode", "GRAVEL"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Item"});
    ui.clear();
    QVERIFY(d.set("cmbIcode", "DUST"));
    // A date of another year: said when the box is left, and the box keeps the focus.
    QVERIFY(d.enter("txtDate", "10-05-2023"));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().at(0).startsWith("Date should between current financial year."));
    QCOMPARE(QApplication::focusWidget(), w->get<QLineEdit>("txtDate"));
    ui.clear();
    // Said when the click on Save leaves the box, then by the save.
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages().size(), 2);
    for (const QString& said : ui.messages())
        QVERIFY(said.startsWith("Date should between current financial year."));
    ui.clear();
    QCOMPARE(rowCount(), 0);

    // A loaded truck over 50 tons is questioned and saved; a truck not in the
    // list is saved with key 0; the gross taken later (negative tons now).
    QVERIFY(d.set("txtDate", "10-05-2024"));
    QVERIFY(d.set("txtGWT", "59001"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("50.001"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Please Check Royalty Ton is : 50.001"});
    QCOMPARE(rowCount(), 1);
    QCOMPARE(yearValue("SELECT VmCid FROM RoyaltyPass").toInt(), 0);
    QCOMPARE(yearValue("SELECT PartyMid FROM RoyaltyPass").toInt(), 12);
    QCOMPARE(yearValue("SELECT Imid FROM RoyaltyPass").toInt(), 22);
    ui.clear();

    // Exactly 50 tons: no question.
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.set("txtDate", "11-05-2024"));
    qotest::chooseTruck(ui, w.get(), "GJ05ZZ0001");
    QVERIFY(d.set("cmbPcode", "SHREE BUILDERS"));
    QVERIFY(d.set("cmbIcode", "20 MM"));
    QVERIFY(d.set("txtGWT", "59000"));
    QVERIFY(d.set("txtTWT", "9000"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(rowCount(), 2);
    QCOMPARE(yearValue("SELECT srno FROM RoyaltyPass WHERE Id = 2").toString(), QStringLiteral("000002"));
    QCOMPARE(yearValue("SELECT VmCid FROM RoyaltyPass WHERE Id = 2").toInt(), 32);

    // The serial box changed by hand to one the year has: refused.
    QVERIFY(d.press("cmdEdit"));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass - [ Edit Mode ]"));
    QCOMPARE(w->text("txtGDate"), FormatDate(QDate::currentDate()));
    QVERIFY(d.set("txtInvNo", "1"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(),
             QStringList{"This No. Already Exists. Enter Some Other value for No."});
    ui.clear();
    QVERIFY(d.set("txtInvNo", "000002"));
    QVERIFY(d.set("txtGWT", "40000"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(Decimal::fromVariant(yearValue("SELECT NetWeight FROM RoyaltyPass WHERE Id = 2")), Decimal(31000));
    QCOMPARE(rowCount(), 2);
}

// A lookup whose read fails is told and taken for no answer: the rates
// shown stay as they are (never 0), and a save whose keys cannot be read
// stores nothing and keeps what was typed.
void TestChallanWindow::failedLookupsAreNoAnswer()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(CnYear().exec("INSERT INTO RateMaster (Pmid, ImId, Date, RateWithTax, RateWithoutTax) VALUES "
                          "(11, 21, ?, 450.50, 300)", {QDate(2024, 4, 1)}));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.set("cmbPlant", "OWN PLANT"));
    QVERIFY(d.set("txtDate", "11-05-2024"));
    qotest::chooseTruck(ui, w.get(), "GJ05ZZ0001");
    QVERIFY(d.set("cmbPcode", "SHREE BUILDERS"));
    QVERIFY(d.set("cmbIcode", "20 MM"));
    qotest::passThrough(w.get(), "cmbIcode");
    QCOMPARE(w->text("txtRate"), QStringLiteral("450.50"));
    QVERIFY(d.set("txtGWT", "39000"));
    QVERIFY(d.set("txtTWT", "9000"));
    QCOMPARE(ui.messages(), QStringList());

    QVERIFY(CnYear().exec("ALTER TABLE RateMaster RENAME TO RateMasterGone"));
    qotest::passThrough(w.get(), "cmbIcode");
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(w->text("txtRate"), QStringLiteral("450.50"));
    QCOMPARE(w->text("txtWRate"), QStringLiteral("300.00"));
    QVERIFY(CnYear().exec("ALTER TABLE RateMasterGone RENAME TO RateMaster"));
    ui.clear();

    QVERIFY(CnLocal().exec("ALTER TABLE VehicalMasterC RENAME TO VehicalMasterCGone"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    QCOMPARE(rowCount(), 0);
    QCOMPARE(w->text("txtGWT"), QStringLiteral("39000"));
    ui.clear();
    // Read again, the same save stores the truck's own key and the rate shown.
    QVERIFY(CnLocal().exec("ALTER TABLE VehicalMasterCGone RENAME TO VehicalMasterC"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(rowCount(), 1);
    QCOMPARE(yearValue("SELECT VmCid FROM RoyaltyPass").toInt(), 32);
    QCOMPARE(Decimal::fromVariant(yearValue("SELECT RatePerTon FROM RoyaltyPass")), ValDec("450.5"));
}

void TestChallanWindow::billedChallan()
{
    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(1));
    PastRow billed{2, "000002", QDate(2024, 5, 2)};
    billed.invoiceNo = "INV/0012";
    QVERIFY(qotest::insertPast(billed));
    QVERIFY(qotest::insertPast({3, "000003", QDate(2024, 5, 3)}));

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QCOMPARE(w->lblID->text(), QStringLiteral("3"));
    QVERIFY(d.press("cmdPrev"));
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QCOMPARE(w->text("lblInvoiceNo"), QStringLiteral("INV/0012"));
    QVERIFY(d.press("cmdEdit"));
    QCOMPARE(ui.messages(), QStringList{"This D.C. No Bill Alredy Generateed..."});
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    ui.clear();
    QVERIFY(d.press("cmdDelete"));
    QCOMPARE(ui.messages(), QStringList{"You Cant't Delete This Entry Effected In BillNo : INV/0012"});
    QCOMPARE(ui.last()->title, QStringLiteral("Challan Delete"));
    QCOMPARE(rowCount(), 3);
    ui.clear();

    // Unbilled: the delete asks, then the newest remaining challan shows.
    QVERIFY(d.press("cmdPrev"));
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    ui.answer(Ui::Answer::Yes);
    QVERIFY(d.press("cmdDelete"));
    QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
    QCOMPARE(rowCount(), 2);
    QCOMPARE(w->lblID->text(), QStringLiteral("3"));
}

// A real bill: the generation marks the challan, the window shows the bill's
// number and refuses the edit; deleting the bill frees the challan again.
void TestChallanWindow::billedByGeneration()
{
    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(1));
    Connection& cn = CnYear();
    QVERIFY(cn.exec("UPDATE RoyaltyPass SET PassTon = 25.5, RatePerTon = 420 WHERE Id = 1"));
    QVERIFY(cn.exec("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) VALUES (1, 1, 'Tax Free', 0, 0, 0, 0)"));
    sales::GenerationRequest rq;
    rq.yearCode = ls().YearCode;
    rq.prefix = QStringLiteral("QO");
    rq.from = QDate(2024, 4, 1);
    rq.to = QDate(2024, 5, 31);
    rq.billDate = rq.to;
    rq.taxTypeName = QStringLiteral("Tax Free");
    rq.firstNumber = QStringLiteral("QO00001");
    rq.parties = {11};
    const sales::GenerationResult bill = sales::GenerateBills(cn, rq);
    QVERIFY2(bill.ok && bill.bills.size() == 1, qPrintable(bill.refusal + cn.errorText()));

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QCOMPARE(w->text("lblInvoiceNo"), QStringLiteral("QO00001"));
    QVERIFY(d.press("cmdEdit"));
    QCOMPARE(ui.messages(), QStringList{"This D.C. No Bill Alredy Generateed..."});
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    ui.clear();

    QVERIFY(cn.BeginTrans());
    QVERIFY(sales::DeleteBill(cn, bill.bills.front().id).done());
    QVERIFY(cn.CommitTrans());
    QVERIFY(d.press("cmdEdit"));
    QCOMPARE(w->Mode, int(EntryWindow::Editing));
    QVERIFY(ui.messages().isEmpty());
}

void TestChallanWindow::grossAndTareFromIndicator()
{
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty());
    const QString sim = qEnvironmentVariable("QO_BINARY_DIR", QCoreApplication::applicationDirPath()) +
                        QStringLiteral("/indicator_sim");
    QVERIFY2(QFileInfo(sim).isExecutable(), qPrintable(sim));

    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(1));

    // Two linked pseudo-terminals: the window reads b, the simulator writes a.
    QTemporaryDir dir;
    const QString a = dir.filePath(QFileInfo(dir.path()).fileName() + "-a");
    const QString b = dir.filePath(QFileInfo(dir.path()).fileName() + "-b");
    QProcess socat;
    tieToParent(socat);
    socat.start("socat", {"-d", "-d", QStringLiteral("pty,raw,echo=0,link=%1").arg(a),
                          QStringLiteral("pty,raw,echo=0,link=%1").arg(b)});
    QVERIFY(socat.waitForStarted(5000));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, 5000));
    setPort(b);
    // The serial settings of a new database and the simulator's own frames.
    auto send = [&](const QString& weight) {
        QProcess p;
        tieToParent(p);
        p.start(sim, {"--device", a, "--weight", weight, "--count", "2", "--line-speed"});
        return p.waitForFinished(20000) && p.exitCode() == 0;
    };

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(QTest::qWaitFor([&] { return w->poller()->reader().isOpen(); }, 5000));
    QVERIFY(send("30120"));
    QVERIFY(QTest::qWaitFor([&] { return w->text("LBL2") == QLatin1String("30120"); }, 5000));
    // Browse mode: the capture does nothing.
    QVERIFY(d.press("cmdGwt"));
    QCOMPARE(w->text("txtGWT"), QStringLiteral("30000"));

    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.press("cmdGwt"));
    QCOMPARE(w->text("txtGWT"), QStringLiteral("30120"));
    // The gross alone: no net yet.
    QCOMPARE(w->text("txtNWT"), QStringLiteral("0"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("0.000"));

    // The tare button takes the empty truck's weight and saves at once.
    QVERIFY(d.set("txtDate", "12-05-2024"));
    QVERIFY(d.set("cmbTruckNo", "GJ05ZZ0001"));
    QVERIFY(d.set("cmbPcode", "SHREE BUILDERS"));
    QVERIFY(d.set("cmbIcode", "DUST"));
    QVERIFY(send("9120"));
    QVERIFY(QTest::qWaitFor([&] { return w->text("LBL2") == QLatin1String("09120"); }, 5000));
    QVERIFY(d.press("cmdTWt"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(rowCount(), 2);
    QCOMPARE(Decimal::fromVariant(yearValue("SELECT TareWeight FROM RoyaltyPass WHERE Id = 2")), Decimal(9120));
    QCOMPARE(Decimal::fromVariant(yearValue("SELECT NetWeight FROM RoyaltyPass WHERE Id = 2")), Decimal(21000));
    w.reset();
    stopProcess(socat);
}

void TestChallanWindow::handOver()
{
    CHALLAN_SETUP(s);
    PastRow manual{1, "000001", QDate(2024, 5, 1)};
    manual.challanType = "Manual";
    manual.passNo = "12";
    QVERIFY(qotest::insertPast(manual));
    PastRow noPass{2, "000002", QDate(2024, 5, 2)};
    QVERIFY(qotest::insertPast(noPass));
    PastRow online{3, "000003", QDate(2024, 5, 3)};
    online.passNo = "46";
    online.party = 12; // no mobile number
    QVERIFY(qotest::insertPast(online));
    AppEnv::registry()->setValue("Programs/OnlinePass", "true");

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList{"Royalty.db Not Found..."});
    ui.clear();
    QFile f(handover::royaltyDbPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    // The portal login is checked before anything is written.
    ls().CompanyWebLink = "https://portal/login";
    ls().CompanyWebLogin = "quarry1";
    ls().CompanyWebPw.clear();
    ls().CompanyPlace = "9900000000";
    QVERIFY(d.press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList{"Invalid Web Login Password"});
    ui.clear();
    ls().CompanyWebPw = StoredPortalPassword("secret");

    QVERIFY(d.press("cmdPrev"));
    QVERIFY(d.press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList{"Enter Valid Pass No"});
    QCOMPARE(ui.last()->title, QStringLiteral("Empty Pass No"));
    ui.clear();
    QVERIFY(d.press("cmdPrev"));
    QVERIFY(d.press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList{"This is Manual Pass Entry"});
    QCOMPARE(ui.last()->title, QStringLiteral("Manual Pass"));
    ui.clear();

    QVERIFY(d.press("cmdLast"));
    QVERIFY(d.press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList());
    const QList<QStringList> rows = qotest::weightEntryRows();
    QCOMPARE(rows.size(), 1);
    const QStringList got = rows.at(0);
    QCOMPARE(got.at(0), QStringLiteral("https://portal/login"));
    QCOMPARE(got.at(2), QStringLiteral("secret")); // as the program reads it
    QCOMPARE(got.mid(4, 3), (QStringList{"NORMAL", "21.000", "GJ01AB1234"}));
    QCOMPARE(got.at(17), QStringLiteral("RAM TRADERS-KHARADI-20 MM"));
    QCOMPARE(got.mid(18), (QStringList{"", "", "1", "D"}));

    // In add mode the button does nothing at all.
    QVERIFY(QFile::remove(handover::royaltyDbPath()));
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList());
}

void TestChallanWindow::drillDown()
{
    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(2));
    Ui::ScriptedUi ui;
    ls().ViewSelectedId = "1";
    auto w = std::make_unique<Window>();
    w->CallFrom = 2;
    w->load();
    WindowDriver::worksEnded(); // the lists it reads while it answers, as the clerk sees them come
    // Straight into edit mode on the given challan; saving closes it.
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QCOMPARE(w->Mode, int(EntryWindow::Editing));
    WindowDriver d(w.get());
    QVERIFY(d.set("txtGWT", "32000"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->CallFrom, 0);
    QCOMPARE(ls().ViewSelectedId, QString());
    QCOMPARE(Decimal::fromVariant(yearValue("SELECT NetWeight FROM RoyaltyPass WHERE Id = 1")), Decimal(23000));
}

void TestChallanWindow::truckLookup()
{
    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(1));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    auto* truck = w->get<QComboBox>("cmbTruckNo");
    // Browse mode: no lookup.
    QVERIFY(WindowDriver::clickInto(truck));
    QCOMPARE(QApplication::focusWidget(), truck);
    WindowDriver::type("G");
    QVERIFY(ui.shown().empty());

    QVERIFY(WindowDriver::click(w->cmdAdd));
    QCOMPARE(QApplication::focusWidget(), truck);
    // The arrows, Home, End, Shift and the letter E open nothing.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Shift, Qt::Key_E})
        WindowDriver::key(k);
    QVERIFY(ui.shown().empty());
    QCOMPARE(truck->currentText(), QStringLiteral("e"));

    // Any other key opens it; nothing chosen: the box keeps what was typed.
    QStringList keyStrings;
    auto reject = [&](QWidget* dlg) {
        if (auto* help = qobject_cast<frmNHelpOffline*>(dlg))
            keyStrings << help->KeyString;
        return int(QDialog::Rejected);
    };
    for (int i = 0; i < 3; ++i)
        ui.onModal(reject);
    WindowDriver::key(Qt::Key_Backspace);
    WindowDriver::type("MH");
    QCOMPARE(keyStrings, (QStringList{"", "M", "MH"}));
    QCOMPARE(truck->currentText(), QStringLiteral("MH"));
    // Enter moves on and opens nothing.
    const size_t lookups = ui.shown().size();
    WindowDriver::key(Qt::Key_Return);
    QCOMPARE(ui.shown().size(), lookups);
    QVERIFY(QApplication::focusWidget() != truck);
    QVERIFY(WindowDriver::clickInto(truck));
    WindowDriver::key(Qt::Key_End);

    // A truck chosen: the box takes it and the truck's look-up runs.
    QString heading, keyString;
    ui.onModal([&](QWidget* dlg) {
        auto* help = qobject_cast<frmNHelpOffline*>(dlg);
        if (help) {
            heading = help->frmhead;
            keyString = help->KeyString;
        }
        ls().HelpSelectedValue = "GJ01AB1234";
        return int(QDialog::Accepted);
    });
    WindowDriver::type("1");
    QCOMPARE(heading, QStringLiteral("Vehicle No Help"));
    QCOMPARE(keyString, QStringLiteral("MH1"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ01AB1234"));
    QVERIFY(QApplication::focusWidget() != truck);
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(w->text("txtTWT"), QStringLiteral("9000"));
}

// A truck number typed 20 ms a key: the keys typed while the look-up comes
// up go on into its search, none into the truck box or nowhere.
void TestChallanWindow::fastTypingKeepsKeys()
{
    CHALLAN_SETUP(s);
    QVERIFY(CnLocal().exec("INSERT INTO VehicalMasterC (Name, Id, TareWeight) VALUES ('GJ03CD4455', 33, 8000)"));
    Ui::ScriptedUi ui;
    QString searched;
    ui.onModal([&](QWidget* d) {
        auto* help = qobject_cast<frmNHelpOffline*>(d);
        const int r = static_cast<QDialog*>(d)->exec(); // the look-up runs as it does for the clerk
        if (help)
            searched = help->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->text();
        return r;
    });
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    QVERIFY(WindowDriver::click(w->cmdAdd));
    QCOMPARE(QApplication::focusWidget(), w->get<QComboBox>("cmbTruckNo"));
    QVERIFY(qotest::typeAtPace(w->windowHandle(), QStringLiteral("GJ03CD\r"), 20));
    QCOMPARE(searched.toUpper(), QStringLiteral("GJ03CD"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ03CD4455"));
    QCOMPARE(ui.messages(), QStringList());
}

void TestChallanWindow::printButtons()
{
    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(2));
    for (const char* name : {"frmWtPrint", "frmWtPrintFormat2", "frmWtPrintFormat3"})
        qotest::registerPrintDialogStub(QLatin1String(name));
    SlipPrintRequest seen;
    QString dialog;
    Ui::ScriptedUi ui;
    auto take = [&](QWidget* d) {
        dialog = d->objectName();
        seen = *qotest::PrintDialogStub::of(d);
        return int(QDialog::Accepted);
    };

    auto w = openWindow();

    WindowDriver d(w.get());
    // Without a connection only the message.
    AppEnv::forceInternet(false);
    QVERIFY(d.press("XPButton2"));
    QCOMPARE(ui.messages(),
             QStringList{"Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet Connection.."});
    QVERIFY(dialog.isEmpty());
    ui.clear();
    AppEnv::forceInternet(true);

    // Printing in add mode drops the new challan; Delete then follows the
    // supervisor mode alone.
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.set("txtDate", "02-05-2024"));
    QVERIFY(d.set("cmbTruckNo", "LOST"));
    ui.onModal(take);
    QVERIFY(d.press("XPButton2"));
    QCOMPARE(dialog, QStringLiteral("frmWtPrint"));
    QCOMPARE(seen.PrintingName, QStringLiteral("Royal"));
    QCOMPARE(seen.FileName, QStringLiteral("RoyaltyPass"));
    QCOMPARE(seen.BillType, QStringLiteral("Royal"));
    QCOMPARE(seen.xDbc, QStringLiteral("RCHL"));
    QCOMPARE(seen.strFltr, (SlipFilter{.dbc = QStringLiteral("RCHL"), .yearId = QStringLiteral("2425"),
                                       .from = QDate(2024, 4, 29), .to = QDate(2024, 5, 2)}));
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ01AB1234"));
    QVERIFY(!w->cmdDelete->isEnabled());
    QCOMPARE(rowCount(), 2);

    ls().SuperSupervisorMode = true;
    ui.onModal(take);
    QVERIFY(qotest::pressOutOfSight(w.get(), "XPButton7"));
    QCOMPARE(dialog, QStringLiteral("frmWtPrintFormat3"));
    QCOMPARE(seen.PrintingName, QStringLiteral("Royal7"));
    QCOMPARE(seen.BillType, QStringLiteral("Royal5"));
    QCOMPARE(seen.InvString, QStringLiteral("000002"));
    QCOMPARE(seen.strFltr.yearId, std::optional<QString>(QStringLiteral("2425")));
    QVERIFY(w->cmdDelete->isEnabled());
    ls().SuperSupervisorMode = false;
    ui.onModal(take);
    QVERIFY(qotest::pressOutOfSight(w.get(), "XPButton6"));
    QCOMPARE(dialog, QStringLiteral("frmWtPrintFormat2"));
    QCOMPARE(seen.PrintingName, QStringLiteral("Royal5"));
    WindowRegistry::clear();
}

void TestChallanWindow::reportAndInward()
{
    CHALLAN_SETUP(s);
    // The inward window, as far as the switch sees it: the rights it is given.
    struct InwardStandIn : QWidget, contracts::Takes<contracts::EntryRightsRequest> {
        using QWidget::QWidget;
        void take(const contracts::EntryRightsRequest& r) override { rights = r.rights; }
        UserRights rights;
    };
    QPointer<InwardStandIn> opened;
    WindowRegistry::registerWindow(QStringLiteral("frmNewProduction"), [&opened](QWidget* parent) -> QWidget* {
        auto* d = new InwardStandIn(parent);
        d->setObjectName(QStringLiteral("frmNewProduction"));
        opened = d;
        return d;
    });
    qotest::BookStandIn::registerAs(QStringLiteral("rptWeightBridgeStatementLocal"));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    w->show();
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.press("XPButton5"));
    QVERIFY(!w->isVisible());
    QPointer<qotest::BookStandIn> report = qotest::BookStandIn::last();
    QVERIFY(report);
    QCOMPARE(report->book, QStringLiteral("RCHL"));
    delete report;

    auto w2 = openWindow();
    w2->show();
    QVERIFY(WindowDriver(w2.get()).press("cmdInward"));
    QVERIFY(!w2->isVisible());
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), QStringLiteral("frmNewProduction"));
    QVERIFY(opened->rights.CanAdd && opened->rights.CanEdit && opened->rights.CanDelete);
    delete opened;
    WindowRegistry::clear();
}

// A party "Ram" beside "RAM TRADERS", a truck typed outside the truck list:
// the challan shows its own party and truck, and an edit of the weight alone
// saves them again as they were, keys and texts.
void TestChallanWindow::showsTheRowsOwnValues()
{
    CHALLAN_SETUP(s);
    QVERIFY(CnYear().exec("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (13, 'Ram', 0)"));
    QVERIFY(CnLocal().exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('Ram', 13, 1)"));
    QVERIFY(CnLocal().exec("INSERT INTO PlaceMaster (Name, Id) VALUES ('SITE ONE WEST', 42)"));
    QVERIFY(CnYear().exec(
        "INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, VmCid, Placemid, PartyMid, PartyName, PlantMid, Imid, "
        "ItemName, challantype, GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, RatePerTon, Amount, "
        "InvoiceNo, DriverName, Place, YearId, dbc, IO) VALUES (1, '000001', ?, 'GJ01AB', 0, 41, 13, 'Ram', 10, 21, "
        "'20 MM', 'Online', 30000, 9000, 21000, 21, 21, 100, 2100, '-', 'RAJ', 'SITE ONE', '2425', 'RCHL', 'O')",
        {QDate(2024, 5, 1)}));
    QVERIFY(CnYear().exec("INSERT INTO RoyaltyPass (Id, srno, Date, DriverName, YearId, dbc, IO) "
                          "VALUES (2, '000002', ?, 'RAJESH', '2424', 'RCHL', 'O')",
                          {QDate(2023, 5, 1)})); // a driver "RAJESH" in the list

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("Ram"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ01AB"));
    QCOMPARE(w->text("cmbPlace"), QStringLiteral("SITE ONE"));
    QCOMPARE(w->text("cmbDriverName"), QStringLiteral("RAJ"));

    QVERIFY(WindowDriver::click(w->cmdEdit));
    QCOMPARE(QApplication::focusWidget(), w->get<QLineEdit>("txtGWT"));
    WindowDriver::retype("31000");
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList());
    QSqlQuery q = CnYear().query("SELECT VehicalNo, VmCid, PartyMid, PartyName, Place, Placemid, DriverName, "
                                 "GrossWeight FROM RoyaltyPass WHERE Id = 1");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("GJ01AB"));
    QCOMPARE(q.value(1).toInt(), 0);
    QCOMPARE(q.value(2).toInt(), 13);
    QCOMPARE(q.value(3).toString(), QStringLiteral("Ram"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("SITE ONE"));
    QCOMPARE(q.value(5).toInt(), 41);
    QCOMPARE(q.value(6).toString(), QStringLiteral("RAJ"));
    QCOMPARE(Decimal::fromVariant(q.value(7)), Decimal(31000));
    q.finish();

    // A party typed: each name is its own entry, "Ram" not the first entry
    // that begins with it.
    for (const char* party : {"RAM TRADERS", "Ram"}) {
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QVERIFY(WindowDriver::clickInto(w->get<QComboBox>("cmbPcode")));
        WindowDriver::retype(QString::fromLatin1(party));
        QCOMPARE(w->text("cmbPcode"), QString::fromLatin1(party));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(yearValue("SELECT PartyName FROM RoyaltyPass WHERE Id = 1").toString(), QString::fromLatin1(party));
        QCOMPARE(w->text("cmbPcode"), QString::fromLatin1(party));
    }
    QCOMPARE(yearValue("SELECT PartyMid FROM RoyaltyPass WHERE Id = 1").toInt(), 13);
}

// The material chosen first, the weights taken afterwards: the amounts saved
// are the rate times the tons saved.
void TestChallanWindow::amountsFollowTheWeights()
{
    CHALLAN_SETUP(s);
    QVERIFY(CnYear().exec("INSERT INTO RateMaster (Pmid, ImId, Date, RateWithTax, RateWithoutTax) VALUES "
                          "(11, 21, ?, 450.50, 300)", {QDate(2024, 4, 1)}));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    startChallan(*w, ui, "20");
    WindowDriver::key(Qt::Key_Tab); // leaving the material brings its rates
    QCOMPARE(w->text("txtRate"), QStringLiteral("450.50"));
    QCOMPARE(ValDec(w->text("txtAmount")), Decimal(0));

    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtTWT")));
    WindowDriver::type("9000");
    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtGWT")));
    WindowDriver::type("30120");
    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtBTqty")));
    WindowDriver::retype("20.5");
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList());
    QSqlQuery q = CnYear().query("SELECT RatePerTon, PassTon, Amount, WRatePerTon, DifferenceTon, WAmount, "
                                 "NetWeightTon FROM RoyaltyPass");
    QVERIFY(q.next());
    const Decimal rate = Decimal::fromVariant(q.value(0)), passTon = Decimal::fromVariant(q.value(1));
    QCOMPARE(rate, ValDec("450.5"));
    QCOMPARE(passTon, ValDec("20.5"));
    QCOMPARE(Decimal::fromVariant(q.value(2)), (rate * passTon).round(2));
    QCOMPARE(Decimal::fromVariant(q.value(2)), ValDec("9235.25"));
    QCOMPARE(Decimal::fromVariant(q.value(4)), ValDec("0.62"));
    QCOMPARE(Decimal::fromVariant(q.value(5)), (Decimal::fromVariant(q.value(3)) * ValDec("0.62")).round(2));
    QCOMPARE(Decimal::fromVariant(q.value(6)), ValDec("21.12"));
}

// Both weights taken and the gross below the tare: refused. The tare alone,
// the first weighing of two, is saved.
void TestChallanWindow::grossBelowTare()
{
    CHALLAN_SETUP(s);
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    startChallan(*w, ui, "DUST");
    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtTWT")));
    WindowDriver::type("8520");
    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtGWT")));
    WindowDriver::type("19");
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList{challan::grossBelowTareMessage()});
    QCOMPARE(ui.last()->title, QStringLiteral("Gross Weight"));
    QCOMPARE(rowCount(), 0);
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    ui.clear();

    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtGWT")));
    WindowDriver::retype("");
    WindowDriver::key(Qt::Key_Backspace);
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(rowCount(), 1);
    QCOMPARE(Decimal::fromVariant(yearValue("SELECT TareWeight FROM RoyaltyPass")), Decimal(8520));
}

// The empty truck weighed first (out later, perhaps on the offline
// window): the tare alone shows and stores no net and no tons, so no
// negative weight stands in the totals; the gross taken on Edit gives them,
// and the amount with them.
void TestChallanWindow::tareAloneStoresNoNet()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(CnYear().exec("INSERT INTO RateMaster (Pmid, ImId, Date, RateWithTax, RateWithoutTax) VALUES "
                          "(11, 22, ?, 450, 300)",
                          {QDate(2024, 6, 1)}));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    QVERIFY(qotest::showActive(w.get()));
    startChallan(*w, ui, "DUST");
    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtTWT")));
    WindowDriver::type("9000");
    QCOMPARE(w->text("txtNWT"), QStringLiteral("0"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("0.000"));
    QCOMPARE(w->text("txtBTqty"), QStringLiteral("0.000"));
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList());
    const QString figures = QStringLiteral(
        "SELECT GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, DifferenceTon, Amount FROM RoyaltyPass");
    auto stored = [&] {
        QStringList out;
        QSqlQuery q = CnYear().query(figures);
        while (q.next())
            for (int i = 0; i < 7; ++i)
                out << FormatQty(Decimal::fromVariant(q.value(i)));
        return out;
    };
    QCOMPARE(stored(), QStringList({"0.000", "9000.000", "0.000", "0.000", "0.000", "0.000", "0.000"}));

    // The loaded truck: Edit, the gross typed, Save.
    QVERIFY(WindowDriver::click(w->cmdEdit));
    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtGWT")));
    WindowDriver::retype("30120");
    QCOMPARE(w->text("txtNWT"), QStringLiteral("21120"));
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(stored(), QStringList({"30120.000", "9000.000", "21120.000", "21.120", "21.120", "0.000", "9504.000"}));
}

// Two stations on one database: a challan billed on the second after the
// first showed it can be neither edited nor deleted on the first, also when
// the bill comes while the first is editing it or asking whether to delete
// it; its bill number stays.
void TestChallanWindow::billedOnAnotherStation()
{
    QFETCH(int, engine);
    CHALLAN_SETUP(s, static_cast<qotest::Engine>(engine));
    QVERIFY(insertYearRows(1));
    std::unique_ptr<Connection> second = s.db.openSecond();
    QVERIFY(second);
    auto bill = [&](const QString& no) {
        return second->exec("UPDATE RoyaltyPass SET InvoiceNo = ? WHERE Id = 1", {no});
    };
    auto stored = [](const char* col) { return yearValue(QStringLiteral("SELECT %1 FROM RoyaltyPass WHERE Id = 1").arg(QLatin1String(col))); };

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    QCOMPARE(w->text("lblInvoiceNo"), QStringLiteral("-"));
    QVERIFY(bill("INV/0007"));
    QVERIFY(WindowDriver::click(w->cmdEdit));
    QCOMPARE(ui.messages(), QStringList{"This D.C. No Bill Alredy Generateed..."});
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(w->text("lblInvoiceNo"), QStringLiteral("INV/0007"));
    ui.clear();
    QVERIFY(WindowDriver::click(w->cmdDelete));
    QCOMPARE(ui.messages(), QStringList{"You Cant't Delete This Entry Effected In BillNo : INV/0007"});
    QCOMPARE(rowCount(), 1);
    ui.clear();

    // The bill deleted, the challan edited, and billed again meanwhile.
    QVERIFY(bill("-"));
    QVERIFY(WindowDriver::click(w->cmdEdit));
    QCOMPARE(w->Mode, int(EntryWindow::Editing));
    WindowDriver::retype("32000");
    QVERIFY(bill("INV/0008"));
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList{"This D.C. No Bill Alredy Generateed..."});
    QCOMPARE(stored("InvoiceNo").toString(), QStringLiteral("INV/0008"));
    QCOMPARE(Decimal::fromVariant(stored("GrossWeight")), Decimal(30000));
    QVERIFY(WindowDriver::click(w->cmdCancel));
    ui.clear();

    // Billed while the delete question is on the screen.
    QVERIFY(bill("-"));
    ui.onMessage([&](const Ui::Shown& m) {
        if (m.text.startsWith(QLatin1String("Are you sure")))
            QVERIFY(bill("INV/0009"));
    });
    ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w->cmdDelete));
    QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to delete this record?",
                                         "You Cant't Delete This Entry Effected In BillNo : INV/0009"}));
    QCOMPARE(rowCount(), 1);
    QCOMPARE(stored("InvoiceNo").toString(), QStringLiteral("INV/0009"));
    ui.onMessage({});

    // An edit of an unbilled challan never writes the bill number shown: a
    // bill made after the save read it stays.
    QVERIFY(bill("-"));
    QVERIFY(WindowDriver::click(w->cmdEdit));
    WindowDriver::retype("33000");
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(Decimal::fromVariant(stored("GrossWeight")), Decimal(33000));
    QCOMPARE(stored("InvoiceNo").toString(), QStringLiteral("-"));
}

// The indicator unplugged (its end of the line killed): the window says so
// within a second, and a capture takes nothing.
void TestChallanWindow::indicatorGone()
{
    CHALLAN_SETUP(s);
    QTemporaryDir dir;
    const QString a = dir.filePath(QFileInfo(dir.path()).fileName() + "-a");
    const QString b = dir.filePath(QFileInfo(dir.path()).fileName() + "-b");
    QProcess socat;
    tieToParent(socat);
    socat.start("socat", {QStringLiteral("pty,raw,echo=0,link=%1").arg(a), QStringLiteral("pty,raw,echo=0,link=%1").arg(b)});
    QVERIFY(socat.waitForStarted(5000));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, 5000));
    setPort(b);
    const QString sim = qEnvironmentVariable("QO_BINARY_DIR", QCoreApplication::applicationDirPath()) +
                        QStringLiteral("/indicator_sim");

    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    auto* gone = w->get<QLabel>("lblIndicator");
    QVERIFY(gone->isHidden());
    QVERIFY(QTest::qWaitFor([&] { return w->poller()->reader().isOpen(); }, 5000));
    QVERIFY(gone->isHidden());
    QProcess p;
    tieToParent(p);
    p.start(sim, {"--device", a, "--weight", "12340", "--count", "3", "--line-speed"});
    QVERIFY(p.waitForFinished(20000));
    QVERIFY(QTest::qWaitFor([&] { return w->text("LBL2") == QLatin1String("12340"); }, 5000));
    QVERIFY(WindowDriver::click(w->cmdAdd));
    QVERIFY(WindowDriver::click(w->get<QPushButton>("cmdGwt")));
    QCOMPARE(w->text("txtGWT"), QStringLiteral("12340"));

    socat.kill();
    QVERIFY(socat.waitForFinished(3000));
    QElapsedTimer t;
    t.start();
    QVERIFY(QTest::qWaitFor([&] { return gone->isVisible(); }, 3000));
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(gone->text(), QStringLiteral("Indicator Not Connected"));
    QVERIFY(WindowDriver::clickInto(w->get<QLineEdit>("txtGWT")));
    WindowDriver::retype("1");
    QVERIFY(WindowDriver::click(w->get<QPushButton>("cmdGwt")));
    QCOMPARE(ui.messages(), QStringList{WeightReader::notConnectedText()});
    QCOMPARE(w->text("txtGWT"), QStringLiteral("1"));
    QVERIFY(WindowDriver::click(w->get<QPushButton>("cmdTWt")));
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(rowCount(), 0);
}

// The window closed while its indicator's port is still being opened (the
// opening held on the port's thread): it closes at once, nothing of it is
// touched after, and the next window opens the port. No child program, so
// that ThreadSanitizer reads the test whole.
void TestChallanWindow::closedWhileItsPortOpens()
{
    CHALLAN_SETUP(s);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    const auto closeMaster = qScopeGuard([&] { ::close(master); });
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    setPort(QString::fromLocal8Bit(::ptsname(master)));
    qotest::HeldPortOpening held;
    std::binary_semaphore& arrived = held.arrived;
    std::binary_semaphore& goOn = held.goOn;

    Ui::ScriptedUi ui;
    {
        auto w = openWindow();
        QVERIFY(qotest::showActive(w.get()));
        QVERIFY(arrived.try_acquire_for(std::chrono::seconds(10)));
        QVERIFY(w->poller()->reader().opening());
        QVERIFY(w->get<QLabel>("lblIndicator")->isHidden()); // nothing said before the port's outcome
        QElapsedTimer t;
        t.start();
        w->close();
        w.reset();
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        goOn.release();
    }
    auto w = openWindow();
    QVERIFY(QTest::qWaitFor([&] { return w->poller()->isConnected(); }, 5000));
    const QByteArray frame("\x02" "23450\r");
    QCOMPARE(::write(master, frame.constData(), size_t(frame.size())), ssize_t(frame.size()));
    QVERIFY(QTest::qWaitFor([&] { return w->text("LBL2") == QLatin1String("23450"); }, 5000));
    QVERIFY(ui.messages().isEmpty());
}

// What a box does when it is left runs when the operator moves on, not when
// a drop-down list or another window (a message) takes the focus, nor when
// Add moves the focus out of the date box.
void TestChallanWindow::leavesOnlyWhenLeft()
{
    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(1));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    auto* date = w->get<QLineEdit>("txtDate");
    QVERIFY(WindowDriver::clickInto(date));
    QCOMPARE(QApplication::focusWidget(), date);
    WindowDriver::key(Qt::Key_A, Qt::AltModifier); // Add from the keyboard (the button shows its press first)
    QVERIFY(QTest::qWaitFor([&] { return w->Mode == EntryWindow::Adding; }, 2000));
    QCOMPARE(QApplication::focusWidget(), w->get<QComboBox>("cmbTruckNo"));
    QCOMPARE(ui.messages(), QStringList());

    // The party's earlier challan fills the place when the party is left.
    auto* party = w->get<QComboBox>("cmbPcode");
    QVERIFY(WindowDriver::clickInto(party));
    WindowDriver::type("SHREE");
    WindowDriver::key(Qt::Key_Down, Qt::AltModifier); // its drop-down list
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    QCOMPARE(w->text("cmbPlace"), QString());
    QWidget other;
    QVERIFY(qotest::showActive(&other)); // another window takes the focus
    QCOMPARE(w->text("cmbPlace"), QString());
    QVERIFY(qotest::showActive(w.get()));
    QCOMPARE(QApplication::focusWidget(), party);
    WindowDriver::key(Qt::Key_Tab);
    QCOMPARE(w->text("cmbPlace"), QStringLiteral("SITE ONE"));
    QCOMPARE(w->text("cmbDelAddress"), QStringLiteral("NEAR BRIDGE"));
    QCOMPARE(ui.messages(), QStringList());
}

// Every text box of the weighing takes at most what its RoyaltyPass column
// holds, so a text one engine would keep and the other refuse is never
// typed: 300 characters typed keep the column's length.
void TestChallanWindow::boxesTakeWhatTheirColumnsHold()
{
    CHALLAN_SETUP(s);
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdAdd"));
    const QString typed(300, QLatin1Char('K'));
    const std::pair<const char*, int> boxes[] = {{"cmbDriverName", 100}, {"txtLicNo", 50},   {"cmbDelAddress", 200},
                                                 {"cmbDelVillage", 100}, {"cmbDelDist", 50}, {"cmbTaluka", 50},
                                                 {"cmbTransName", 100},  {"txtSSPNo", 30},   {"txtPassNo", 30}};
    for (const auto& [box, length] : boxes) {
        QVERIFY2(d.set(box, typed), box);
        QVERIFY2(w->text(box).size() == length, qPrintable(QStringLiteral("%1: %2").arg(box).arg(w->text(box).size())));
    }
}

QTEST_MAIN(TestChallanWindow)
#include "tst_challan_window.moc"
