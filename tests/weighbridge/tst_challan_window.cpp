// The challan window driven as the operator drives it: Add, the truck's
// history, the weights, the proposals, Save, the billed challan, the
// indicator's weight through a pseudo-terminal, and the online pass hand-over.
#include "AppEnv.h"
#include "Connection.h"
#include "LoginState.h"
#include "TestDb.h"
#include "Ui.h"
#include "challan/frmChallanEntryTerminal.h"
#include "company/PortalLogin.h"
#include "handover/PassHandOver.h"
#include "WindowRegistry.h"
#include "lists/frmNHelpOffline.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "serial/MsCommRow.h"
#include "serial/WeightPoller.h"
#include "tst_challan_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPointer>
#include <QtTest>
#include "xpbutton/XPButton.h"
#include "StandIns.h"

#include <csignal>
#include <sys/prctl.h>

using qotest::PastRow;

namespace {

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
    void set(const char* name, const QString& value) const
    {
        if (auto* c = findChild<QComboBox*>(QLatin1String(name)))
            c->setEditText(value);
        else if (auto* e = findChild<QLineEdit*>(QLatin1String(name)))
            e->setText(value);
    }
    bool press(const char* name) const
    {
        auto* b = findChild<QAbstractButton*>(QLatin1String(name));
        if (!b || b->isHidden() || !b->isEnabled())
            return false;
        b->click();
        return true;
    }
};

std::unique_ptr<Window> openWindow()
{
    auto w = std::make_unique<Window>();
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    w->load();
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
    void saveChecks();
    void billedChallan();
    void grossAndTareFromIndicator();
    void handOver();
    void drillDown();
    void truckLookup();
    void printButtons();
    void reportAndInward();
};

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
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass"));
    // No challan of this year yet: an empty form, the plant too.
    QCOMPARE(w->lblID->text(), QString());
    QCOMPARE(w->text("cmbPlant"), QString());
    QCOMPARE(w->get<QComboBox>("cmbPlant")->count(), 1);
    w->set("cmbPlant", "OWN PLANT");
    w->set("cmbSSPRange", "SURAT");

    QVERIFY(w->press("cmdAdd"));
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass - [ Add Mode ]"));
    QCOMPARE(w->text("cmbChlnType"), QStringLiteral("Online"));
    QCOMPARE(w->text("cmbPlant"), QStringLiteral("OWN PLANT"));
    QCOMPARE(w->text("cmbSSPRange"), QStringLiteral("SURAT"));
    QCOMPARE(w->text("lblInvoiceNo"), QStringLiteral("-"));
    QCOMPARE(w->text("txtDate"), FormatDate(QDate::currentDate()));
    QVERIFY(!w->get<QPushButton>("cmdGwt")->isHidden());
    QVERIFY(!w->get<QPushButton>("cmdTWt")->isHidden());
    // Keeping the plant proposes nothing by itself.
    QCOMPARE(w->text("txtPassNo"), QString());

    w->set("cmbTruckNo", "GJ01AB1234");
    w->truckLeft();
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(w->text("cmbIcode"), QStringLiteral("20 MM"));
    QCOMPARE(w->text("cmbDriverName"), QStringLiteral("RAMESH"));
    QCOMPARE(w->text("txtLicNo"), QStringLiteral("LIC-77"));
    QCOMPARE(w->text("cmbTransName"), QStringLiteral("FAST CARRIERS"));
    QCOMPARE(w->text("cmbVhlType"), QStringLiteral("Dumper (HGV) - 38"));
    QCOMPARE(w->text("cmbPlace"), QStringLiteral("SITE ONE"));
    QCOMPARE(w->text("txtTWT"), QStringLiteral("9000"));
    // The tare alone: negative net and tons until the gross is taken.
    QCOMPARE(w->text("txtNWT"), QStringLiteral("-9000"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("-9.000"));

    w->set("txtGWT", "30120");
    QCOMPARE(w->text("txtNWT"), QStringLiteral("21120"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("21.120"));
    QCOMPARE(w->text("txtBTqty"), QStringLiteral("21.120"));
    // Equal weights keep the tons shown.
    w->set("txtGWT", "9000");
    QCOMPARE(w->text("txtNWT"), QStringLiteral("0"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("21.120"));
    w->set("txtGWT", "30120");
    w->set("txtBTqty", "20.500");

    w->plantLeft();
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("46"));
    w->sspRangeLeft();
    QCOMPARE(w->text("txtSSPNo"), QStringLiteral("00100"));
    w->partyLeft();
    QCOMPARE(w->text("cmbDelAddress"), QStringLiteral("NEAR BRIDGE"));
    QCOMPARE(w->text("cmbDelVillage"), QStringLiteral("KHARADI"));
    QCOMPARE(w->text("cmbDelDist"), QStringLiteral("SURAT"));
    QCOMPARE(w->text("cmbTaluka"), QStringLiteral("CHORASI"));
    w->set("txtDate", "15-06-2024");
    w->materialLeft();
    QCOMPARE(w->text("txtRate"), QStringLiteral("450.50"));
    QCOMPARE(w->text("txtWRate"), QStringLiteral("300.00"));
    QCOMPARE(w->text("txtAmount"), QStringLiteral("9235.25"));
    QCOMPARE(w->text("txtWAmount"), QStringLiteral("186.00"));
    w->set("cmbPlace", "near the river bank road");

    QVERIFY(w->press("cmdSave"));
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

    // The next Add carries the plant, SSP range and type; a first-time truck
    // brings nothing.
    QVERIFY(w->press("cmdAdd"));
    QCOMPARE(w->text("cmbSSPRange"), QStringLiteral("SURAT"));
    w->set("cmbTruckNo", "MH12XY0001");
    w->truckLeft();
    QCOMPARE(w->text("cmbPcode"), QString());
    QCOMPARE(w->text("txtTWT"), QString());
    w->plantLeft();
    QCOMPARE(w->text("txtPassNo"), QStringLiteral("47"));
    QVERIFY(w->press("cmdCancel"));
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
}

void TestChallanWindow::saveChecks()
{
    CHALLAN_SETUP(s);
    Ui::ScriptedUi ui;
    auto w = openWindow();
    w->set("cmbPlant", "OWN PLANT");
    QVERIFY(w->press("cmdAdd"));
    w->set("txtDate", "10-05-2024");
    w->set("txtGWT", "0");
    // Nothing weighed: the tare is asked for, nothing else.
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Enter Tare Weight"});
    QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
    QCOMPARE(ui.last()->title, Ui::programTitle());
    ui.clear();

    w->set("txtTWT", "9000");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Truck No"});
    QCOMPARE(ui.last()->title, QStringLiteral("Truck No"));
    ui.clear();
    w->set("cmbTruckNo", "NEW TRUCK 1");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Item"});
    ui.clear();
    w->set("cmbIcode", "20 MM");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Party"});
    ui.clear();
    w->set("cmbPcode", "NOBODY");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Party"});
    QCOMPARE(ui.last()->title, QStringLiteral("Party Name"));
    ui.clear();
    w->set("cmbPcode", "ram traders");
    w->set("cmbPlant", "NO SUCH PLANT");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Plant"});
    QCOMPARE(ui.last()->title, QStringLiteral("Plant Name"));
    ui.clear();
    w->set("cmbPlant", "OWN PLANT");
    w->set("cmbIcode", "GRAVEL");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Select Valid Item"});
    ui.clear();
    w->set("cmbIcode", "DUST");
    w->set("txtDate", "10-05-2023");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().at(0).startsWith("Date should between current financial year."));
    ui.clear();
    QCOMPARE(rowCount(), 0);

    // A loaded truck over 50 tons is questioned and saved; a truck not in the
    // list is saved with key 0; the gross taken later (negative tons now).
    w->set("txtDate", "10-05-2024");
    w->set("txtGWT", "59001");
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("50.001"));
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{"Please Check Royalty Ton is : 50.001"});
    QCOMPARE(rowCount(), 1);
    QCOMPARE(yearValue("SELECT VmCid FROM RoyaltyPass").toInt(), 0);
    QCOMPARE(yearValue("SELECT PartyMid FROM RoyaltyPass").toInt(), 12);
    QCOMPARE(yearValue("SELECT Imid FROM RoyaltyPass").toInt(), 22);
    ui.clear();

    // Exactly 50 tons: no question.
    QVERIFY(w->press("cmdAdd"));
    w->set("txtDate", "11-05-2024");
    w->set("cmbTruckNo", "GJ05ZZ0001");
    w->set("cmbPcode", "SHREE BUILDERS");
    w->set("cmbIcode", "20 MM");
    w->set("txtGWT", "59000");
    w->set("txtTWT", "9000");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(rowCount(), 2);
    QCOMPARE(yearValue("SELECT srno FROM RoyaltyPass WHERE Id = 2").toString(), QStringLiteral("000002"));
    QCOMPARE(yearValue("SELECT VmCid FROM RoyaltyPass WHERE Id = 2").toInt(), 32);

    // The serial box changed by hand to one the year has: refused.
    QVERIFY(w->press("cmdEdit"));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass - [ Edit Mode ]"));
    QCOMPARE(w->text("txtGDate"), FormatDate(QDate::currentDate()));
    w->set("txtInvNo", "1");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(),
             QStringList{"This No. Already Exists. Enter Some Other value for No."});
    ui.clear();
    w->set("txtInvNo", "000002");
    w->set("txtGWT", "40000");
    QVERIFY(w->press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(Decimal::fromVariant(yearValue("SELECT NetWeight FROM RoyaltyPass WHERE Id = 2")), Decimal(31000));
    QCOMPARE(rowCount(), 2);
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
    QCOMPARE(w->lblID->text(), QStringLiteral("3"));
    QVERIFY(w->press("cmdPrev"));
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QCOMPARE(w->text("lblInvoiceNo"), QStringLiteral("INV/0012"));
    QVERIFY(w->press("cmdEdit"));
    QCOMPARE(ui.messages(), QStringList{"This D.C. No Bill Alredy Generateed..."});
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    ui.clear();
    QVERIFY(w->press("cmdDelete"));
    QCOMPARE(ui.messages(), QStringList{"You Cant't Delete This Entry Effected In BillNo : INV/0012"});
    QCOMPARE(ui.last()->title, QStringLiteral("Challan Delete"));
    QCOMPARE(rowCount(), 3);
    ui.clear();

    // Unbilled: the delete asks, then the newest remaining challan shows.
    QVERIFY(w->press("cmdPrev"));
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    ui.answer(Ui::Answer::Yes);
    QVERIFY(w->press("cmdDelete"));
    QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
    QCOMPARE(rowCount(), 2);
    QCOMPARE(w->lblID->text(), QStringLiteral("3"));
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
    MsCommRow row = createdRowDefaults();
    row.InputLen = 9;
    row.ResultLen = 7;
    row.LblMidStart = 3;
    row.LessVal = 1;
    row.InterValTime = 10;
    QVERIFY(saveMsCommRow(CnMain(), row));
    auto send = [&](const QString& weight) {
        QProcess p;
        tieToParent(p);
        p.start(sim, {"--device", a, "--weight", weight});
        return p.waitForFinished(20000) && p.exitCode() == 0;
    };

    Ui::ScriptedUi ui;
    auto w = openWindow();
    QVERIFY(w->poller()->reader().isOpen());
    QVERIFY(send("30120"));
    QVERIFY(QTest::qWaitFor([&] { return w->text("LBL2") == QLatin1String("030120"); }, 5000));
    // Browse mode: the capture does nothing.
    QVERIFY(w->press("cmdGwt"));
    QCOMPARE(w->text("txtGWT"), QStringLiteral("30000"));

    QVERIFY(w->press("cmdAdd"));
    QVERIFY(w->press("cmdGwt"));
    QCOMPARE(w->text("txtGWT"), QStringLiteral("30120"));
    QCOMPARE(w->text("txtNWT"), QStringLiteral("30120"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("30.120"));

    // The tare button takes the empty truck's weight and saves at once.
    w->set("txtDate", "12-05-2024");
    w->set("cmbTruckNo", "GJ05ZZ0001");
    w->set("cmbPcode", "SHREE BUILDERS");
    w->set("cmbIcode", "DUST");
    QVERIFY(send("9120"));
    QVERIFY(QTest::qWaitFor([&] { return w->text("LBL2") == QLatin1String("009120"); }, 5000));
    QVERIFY(w->press("cmdTWt"));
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
    QVERIFY(w->press("cmdRoyalti"));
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
    QVERIFY(w->press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList{"Invalid Web Login Password"});
    ui.clear();
    ls().CompanyWebPw = StoredPortalPassword("secret");

    QVERIFY(w->press("cmdPrev"));
    QVERIFY(w->press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList{"Enter Valid Pass No"});
    QCOMPARE(ui.last()->title, QStringLiteral("Empty Pass No"));
    ui.clear();
    QVERIFY(w->press("cmdPrev"));
    QVERIFY(w->press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList{"This is Manual Pass Entry"});
    QCOMPARE(ui.last()->title, QStringLiteral("Manual Pass"));
    ui.clear();

    QVERIFY(w->press("cmdLast"));
    QVERIFY(w->press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList());
    const QList<QStringList> rows = qotest::weightEntryRows();
    QCOMPARE(rows.size(), 1);
    const QStringList got = rows.at(0);
    QCOMPARE(got.at(0), QStringLiteral("https://portal/login"));
    QCOMPARE(PortalPassword(got.at(2)), QStringLiteral("secret"));
    QCOMPARE(got.mid(4, 3), (QStringList{"NORMAL", "21.000", "GJ01AB1234"}));
    QCOMPARE(got.at(17), QStringLiteral("RAM TRADERS-KHARADI-20 MM"));
    QCOMPARE(got.mid(18), (QStringList{"", "", "1", "D"}));

    // In add mode the button does nothing at all.
    QVERIFY(QFile::remove(handover::royaltyDbPath()));
    QVERIFY(w->press("cmdAdd"));
    QVERIFY(w->press("cmdRoyalti"));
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
    // Straight into edit mode on the given challan; saving closes it.
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QCOMPARE(w->Mode, int(EntryWindow::Editing));
    w->set("txtGWT", "32000");
    QVERIFY(w->press("cmdSave"));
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
    QLineEdit* truck = w->get<QComboBox>("cmbTruckNo")->lineEdit();
    // Browse mode: no lookup.
    QTest::keyClick(truck, Qt::Key_G);
    QVERIFY(ui.shown().empty());

    QVERIFY(w->press("cmdAdd"));
    // Enter, the arrows and the letter E open nothing.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Down, Qt::Key_E, Qt::Key_Home})
        QTest::keyClick(truck, k);
    QVERIFY(ui.shown().empty());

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
    w->get<QComboBox>("cmbTruckNo")->setEditText("gj0");
    QTest::keyClick(truck, Qt::Key_1);
    QCOMPARE(heading, QStringLiteral("Vehicle No Help"));
    QCOMPARE(keyString, QStringLiteral("gj01"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ01AB1234"));
    // The truck's look-up ran.
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(w->text("txtTWT"), QStringLiteral("9000"));

    // Nothing chosen: the box keeps what was typed.
    ui.onModal([](QWidget*) { return int(QDialog::Rejected); });
    w->get<QComboBox>("cmbTruckNo")->setEditText("MH1");
    QTest::keyClick(truck, Qt::Key_2);
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("MH12"));
}

void TestChallanWindow::printButtons()
{
    CHALLAN_SETUP(s);
    QVERIFY(insertYearRows(2));
    for (const char* name : {"frmWtPrint", "frmWtPrintFormat2", "frmWtPrintFormat3"})
        WindowRegistry::registerWindow(QLatin1String(name), [name](QWidget* parent) -> QWidget* {
            auto* d = new QDialog(parent);
            d->setObjectName(QLatin1String(name));
            return d;
        });
    QVariantMap seen;
    QString dialog;
    Ui::ScriptedUi ui;
    auto take = [&](QWidget* d) {
        dialog = d->objectName();
        for (const char* p : {"PrintingName", "FileName", "BillType", "xDbc", "strFltr", "InvString"})
            seen[QLatin1String(p)] = d->property(p);
        return int(QDialog::Accepted);
    };

    auto w = openWindow();
    // Without a connection only the message.
    AppEnv::forceInternet(false);
    QVERIFY(w->press("XPButton2"));
    QCOMPARE(ui.messages(),
             QStringList{"Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet Connection.."});
    QVERIFY(dialog.isEmpty());
    ui.clear();
    AppEnv::forceInternet(true);

    // Printing in add mode drops the new challan; Delete then follows the
    // supervisor mode alone.
    QVERIFY(w->press("cmdAdd"));
    w->set("txtDate", "02-05-2024");
    w->set("cmbTruckNo", "LOST");
    ui.onModal(take);
    QVERIFY(w->press("XPButton2"));
    QCOMPARE(dialog, QStringLiteral("frmWtPrint"));
    QCOMPARE(seen["PrintingName"].toString(), QStringLiteral("Royal"));
    QCOMPARE(seen["FileName"].toString(), QStringLiteral("RoyaltyPass"));
    QCOMPARE(seen["BillType"].toString(), QStringLiteral("Royal"));
    QCOMPARE(seen["xDbc"].toString(), QStringLiteral("RCHL"));
    QCOMPARE(seen["strFltr"].toString(),
             QStringLiteral("Yearid='2425' And dbc='RCHL' And date between ('2024-04-29') and ('2024-05-02')"));
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ01AB1234"));
    QVERIFY(!w->cmdDelete->isEnabled());
    QCOMPARE(rowCount(), 2);

    ls().SuperSupervisorMode = true;
    ui.onModal(take);
    w->get<XPButton>("XPButton7")->click();
    QCOMPARE(dialog, QStringLiteral("frmWtPrintFormat3"));
    QCOMPARE(seen["PrintingName"].toString(), QStringLiteral("Royal7"));
    QCOMPARE(seen["BillType"].toString(), QStringLiteral("Royal5"));
    QCOMPARE(seen["InvString"].toString(), QStringLiteral("000002"));
    QVERIFY(seen["strFltr"].toString().startsWith("yearid='2425'"));
    QVERIFY(w->cmdDelete->isEnabled());
    ls().SuperSupervisorMode = false;
    ui.onModal(take);
    w->get<XPButton>("XPButton6")->click();
    QCOMPARE(dialog, QStringLiteral("frmWtPrintFormat2"));
    QCOMPARE(seen["PrintingName"].toString(), QStringLiteral("Royal5"));
    WindowRegistry::clear();
}

void TestChallanWindow::reportAndInward()
{
    CHALLAN_SETUP(s);
    QPointer<QWidget> opened;
    WindowRegistry::registerWindow(QStringLiteral("frmNewProduction"), [&opened](QWidget* parent) -> QWidget* {
        auto* d = new QWidget(parent);
        d->setObjectName(QStringLiteral("frmNewProduction"));
        opened = d;
        return d;
    });
    qotest::BookStandIn::registerAs(QStringLiteral("rptWeightBridgeStatementLocal"));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    w->show();
    QVERIFY(w->press("cmdAdd"));
    QVERIFY(w->press("XPButton5"));
    QVERIFY(!w->isVisible());
    QPointer<qotest::BookStandIn> report = qotest::BookStandIn::last();
    QVERIFY(report);
    QCOMPARE(report->book, QStringLiteral("RCHL"));
    delete report;

    auto w2 = openWindow();
    w2->show();
    QVERIFY(w2->press("cmdInward"));
    QVERIFY(!w2->isVisible());
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), QStringLiteral("frmNewProduction"));
    for (const char* right : {"CanAdd", "CanEdit", "CanDelete"})
        QCOMPARE(opened->property(right).toBool(), true);
    delete opened;
    WindowRegistry::clear();
}

QTEST_MAIN(TestChallanWindow)
#include "tst_challan_window.moc"
