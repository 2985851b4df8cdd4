// The offline challan window on Master.db alone: the year database closed,
// the lists from the local master copies, a save into the local RoyaltyPass
// with an empty year and bill number "-", the typed pass and SSP numbers, the
// rates of the local challans, any valid date, no billed check, the print and
// report buttons, the hand-over from the local company row, and Exit ending
// the program (also through the login's offline fallback).
#include "DamagedFile.h"
#include "Keys.h"
#include "PrintDialogStub.h"
#include "StandIns.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/RecordList.h"
#include "core/handover/PassHandOver.h"
#include "core/handover/PortalLogin.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "masters/lists/frmNHelpOffline.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/login/frmLogin.h"
#include "shell/mainwindow/frmMain.h"
#include "shell/setup/DataIni.h"
#include "tst_challan_fixture.h"
#include "weighbridge/offline/OfflineWindows.h"
#include "weighbridge/offline/frmChallanEntryTerminalLocal.h"
#include "weighbridge/serial/WeightPoller.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using qotest::WindowDriver;

class Window : public frmChallanEntryTerminalLocal {
public:
    using frmChallanEntryTerminalLocal::frmChallanEntryTerminalLocal;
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
    QStringList items(const char* name) const
    {
        QStringList out;
        if (auto* c = findChild<QComboBox*>(QLatin1String(name)))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        return out;
    }
    bool hidden(const char* name) const
    {
        auto* w = findChild<QWidget*>(QLatin1String(name));
        return !w || !w->isVisibleTo(this);
    }
};

std::unique_ptr<Window> openWindow()
{
    auto w = std::make_unique<Window>();
    w->quitOnEnd = false;
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    w->load();
    qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
    return w;
}

// The record list: runs the query it is given on the connection it is given.
class ListStub : public QDialog, public RecordListWindow {
public:
    using QDialog::QDialog;
    void setRecordList(const RecordListRequest& r) override { request = r; }
    RecordListRequest request;
};

// A challan already in Master.db (an offline one unless a year is given).
struct LocalRow {
    int id;
    QString srno;
    QDate date;
    QString yearId;
    int party = 11, item = 21;
    double rate = 0, wrate = 0;
    QString invoiceNo = QStringLiteral("-");
    QString passNo{};
};

bool insertLocal(const LocalRow& r)
{
    return CnLocal().exec(
        "INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, PartyMid, PlantMid, Imid, PassNo, challantype, "
        "GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, RatePerTon, WRatePerTon, InvoiceNo, "
        "DriverName, licNo, transname, VhlType, Place, DelAddress, DelVillage, DelDist, DelTaluka, YearId, dbc, IO) "
        "VALUES (?, ?, ?, 'GJ01AB1234', ?, 10, ?, ?, 'Online', 30000, 8800, 21200, 21.2, 21.2, ?, ?, ?, 'SURESH', "
        "'LIC-9', 'LOCAL CARRIERS', 'Dumper (HGV) - 38', 'SITE ONE', 'OLD ROAD', 'OLPAD', 'SURAT', 'OLPAD', ?, "
        "'RCHL', 'O')",
        {r.id, r.srno, r.date, r.party, r.item, r.passNo, r.rate, r.wrate, r.invoiceNo,
         r.yearId.isNull() ? QStringLiteral("") : r.yearId});
}

int localCount(const QString& cond = QString())
{
    return CnLocal()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass") + (cond.isEmpty() ? QString() : " WHERE " + cond))
        .toInt();
}

QVariant localValue(const QString& sql) { return CnLocal().scalar(sql); }

// The masters on the server and in the local copy, the local company row,
// then the state of an offline start: no year chosen, the server closed.
struct Setup {
    Setup()
    {
        seeded = db.ok() && qotest::seedMasters() &&
                 CnLocal().exec("INSERT INTO CompanyMast (CName, CCode, WebLink, WebLogin, WebPw, Place) VALUES "
                                "('LOCAL CO', 1, 'https://portal/local', 'local1', ?, '9911111111')",
                                {StoredPortalPassword("pw-local")});
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
        ls().YearCode.clear();
        ls().CompanyWebLink.clear();
        CnYear().close(); // CnMain with it: one database
    }
    qotest::TestDb db;
    QTemporaryDir none;
    bool seeded = false;
};

#define OFFLINE_SETUP(s)                                                           \
    Setup s;                                                                       \
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));                                 \
    QVERIFY(s.seeded)

// The form filled for a new challan that passes every check.
void fillChallan(Window& w, Ui::ScriptedUi& ui, const QString& date)
{
    WindowDriver d(&w);
    QVERIFY(d.set("txtDate", date));
    qotest::chooseTruck(ui, &w, "GJ05ZZ0001");
    QVERIFY(d.set("cmbPcode", "SHREE BUILDERS"));
    QVERIFY(d.set("cmbIcode", "20 MM"));
    QVERIFY(d.set("txtGWT", "30000"));
    QVERIFY(d.set("txtTWT", "9000"));
}

} // namespace

class TestOfflineWindow : public QObject {
    Q_OBJECT
private slots:
    void listsFromLocalCopies();
    void firstChallanOfLocalSeries();
    void addFromTruckAndRates();
    void editAndDeleteWithoutBilledCheck();
    void tareAloneStoresNoNet();
    void viewListsLocalChallans();
    void printAndReportButtons();
    void handOverFromLocalCompany();
    void exitEndsProgram_data();
    void exitEndsProgram();
    void typedTruckAndMasterSource();
    void fastTypingKeepsKeys();
    void damagedLocalFileToldOnce();
    // Last: its window ends the program for good, and from then on no
    // window's lists are read in this process.
    void loginOpensItOffline();
};

void TestOfflineWindow::listsFromLocalCopies()
{
    OFFLINE_SETUP(s);
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass OffLine"));
    // Every party of the local copy is offered as the plant, the first chosen.
    QCOMPARE(w->items("cmbPlant"), (QStringList{"OWN PLANT", "RAM TRADERS", "SHREE BUILDERS"}));
    QCOMPARE(w->items("cmbPcode"), (QStringList{"OWN PLANT", "RAM TRADERS", "SHREE BUILDERS"}));
    QCOMPARE(w->items("cmbIcode"), (QStringList{"20 MM", "DUST"}));
    QCOMPARE(w->items("cmbTruckNo"), (QStringList{"GJ01AB1234", "GJ05ZZ0001"}));
    QCOMPARE(w->items("cmbPlace"), QStringList{"SITE ONE"});
    // The design's district names stay in the SSP range and taluka boxes.
    for (const char* box : {"cmbSSPRange", "cmbTaluka"}) {
        const QStringList names = w->items(box);
        QCOMPARE(names.size(), 34);
        QCOMPARE(names.first(), QStringLiteral("AHMADABAD"));
        QCOMPARE(names.at(23), QStringLiteral("OTHER"));
        QCOMPARE(names.last(), QStringLiteral("VALSAD"));
    }
    for (const char* box : {"cmbDelDist", "cmbDriverName", "cmbTransName"})
        QVERIFY2(w->items(box).isEmpty(), box);
    // No inward button and no bill number.
    QVERIFY(w->hidden("cmdInward"));
    QVERIFY(w->hidden("lblInvoiceNo"));
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Bill No :"))
            QVERIFY(!l->isVisibleTo(w.get()));
    // The portal values come from the local company row.
    QCOMPARE(ls().CompanyWebLink, QStringLiteral("https://portal/local"));
    QCOMPARE(ls().CompanyWebLogin, QStringLiteral("local1"));
    QCOMPARE(ls().CompanyPlace, QStringLiteral("9911111111"));
    QVERIFY(!CnYear().isOpen());
}

void TestOfflineWindow::firstChallanOfLocalSeries()
{
    OFFLINE_SETUP(s);
    // The serial settings row is missing from Master.db: the window reads
    // the defaults and stores nothing.
    QVERIFY(CnLocal().exec("DELETE FROM MsCommSeting"));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QCOMPARE(localValue("SELECT COUNT(*) FROM MsCommSeting").toInt(), 0);
    QCOMPARE(w->lblID->text(), QString());

    QVERIFY(d.press("cmdAdd"));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass OffLine - [ Add Mode ]"));
    QVERIFY(w->hidden("cmdInward"));
    QVERIFY(w->hidden("lblInvoiceNo"));
    // Nothing is proposed: the numbers are typed.
    QVERIFY(d.set("txtPassNo", "typed before"));
    QVERIFY(d.enter("cmbPlant", "OWN PLANT"));
    QCOMPARE(w->text("txtPassNo"), QString());
    QVERIFY(d.set("txtSSPNo", "typed before"));
    QVERIFY(d.enter("cmbSSPRange", "SURAT"));
    QCOMPARE(w->text("txtSSPNo"), QString());
    fillChallan(*w, ui, "10-05-2024");
    QVERIFY(d.set("cmbPlant", "RAM TRADERS")); // any party may be the plant
    QVERIFY(d.set("txtPassNo", "0045"));
    QVERIFY(d.set("txtSSPNo", "00099"));
    QVERIFY(d.set("cmbDelDist", "NAVSARI")); // typed, no list
    QVERIFY(d.set("cmbDriverName", "MAHESH"));
    QVERIFY(d.set("cmbTransName", "NEW CARRIER"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->Mode, int(EntryWindow::Browse));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass OffLine"));
    QCOMPARE(w->text("txtInvNo"), QStringLiteral("000001"));

    QCOMPARE(localCount("YearId = ''"), 1);
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QSqlQuery q = CnLocal().query("SELECT srno, YearId, InvoiceNo, PassNo, SSPNo, SSPRANGE, PartyMid, PlantMid, Imid, "
                                  "VmCid, DelDist, DriverName, transname, dbc, IO, ImportKey FROM RoyaltyPass");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("000001"));
    QCOMPARE(q.value(1).toString(), QString());
    QVERIFY(!q.value(1).isNull());
    QCOMPARE(q.value(2).toString(), QStringLiteral("-"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("0045"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("00099"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("SURAT"));
    QCOMPARE(q.value(6).toInt(), 11); // Pcode of the local copy: the server key
    QCOMPARE(q.value(7).toInt(), 12);
    QCOMPARE(q.value(8).toInt(), 21);
    QCOMPARE(q.value(9).toInt(), 32);
    QCOMPARE(q.value(10).toString(), QStringLiteral("NAVSARI"));
    QCOMPARE(q.value(11).toString(), QStringLiteral("MAHESH"));
    QCOMPARE(q.value(12).toString(), QStringLiteral("NEW CARRIER"));
    QCOMPARE(q.value(13).toString(), QStringLiteral("RCHL"));
    QCOMPARE(q.value(14).toString(), QStringLiteral("O"));
    QVERIFY(q.value(15).isNull()); // the import gives the key when it copies the row
    q.finish();
    QVERIFY(!CnYear().isOpen());
}

void TestOfflineWindow::addFromTruckAndRates()
{
    OFFLINE_SETUP(s);
    // An earlier offline challan of the truck with rates, and a stray row of
    // a year, which is neither shown nor counted in the offline series.
    QVERIFY(insertLocal({1, "000001", QDate(2024, 5, 1), QString(), 11, 21, 450.5, 300}));
    QVERIFY(insertLocal({2, "000050", QDate(2024, 5, 2), QStringLiteral("2425")}));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(w->text("cmbIcode"), QStringLiteral("20 MM"));

    QVERIFY(d.press("cmdAdd"));
    qotest::chooseTruck(ui, w.get(), "GJ01AB1234");
    // Names through the local copies' Pcode and Icode.
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(w->text("cmbIcode"), QStringLiteral("20 MM"));
    QCOMPARE(w->text("cmbDriverName"), QStringLiteral("SURESH"));
    QCOMPARE(w->text("txtTWT"), QStringLiteral("8800"));
    QVERIFY(d.enter("cmbPcode", "SHREE BUILDERS"));
    QCOMPARE(w->text("cmbDelVillage"), QStringLiteral("OLPAD"));
    QVERIFY(d.set("txtGWT", "30000"));
    QCOMPARE(w->text("txtPassTon"), QStringLiteral("21.200"));
    QVERIFY(d.set("txtBTqty", "20.000"));

    // A date of another financial year is accepted.
    QVERIFY(d.enter("txtDate", "15-06-2021"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->text("txtDate"), QStringLiteral("15-06-2021"));

    // The rates of the local challan of that party and material.
    QVERIFY(d.enter("cmbIcode", "20 MM"));
    QCOMPARE(w->text("txtRate"), QStringLiteral("450.50"));
    QCOMPARE(w->text("txtWRate"), QStringLiteral("300.00"));
    QCOMPARE(ValDec(w->text("txtAmount")), ValDec("9010"));
    QCOMPARE(ValDec(w->text("txtWAmount")), ValDec("360"));
    // A material never sold offline to the party: no rate, no amount.
    QVERIFY(d.enter("cmbIcode", "DUST"));
    QCOMPARE(w->text("txtRate"), QStringLiteral("0.00"));
    QCOMPARE(w->text("txtWRate"), QStringLiteral("0.00"));
    QCOMPARE(ValDec(w->text("txtAmount")), Decimal(0));
    QCOMPARE(ValDec(w->text("txtWAmount")), Decimal(0));

    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->lblID->text(), QStringLiteral("3"));
    QCOMPARE(w->text("txtInvNo"), QStringLiteral("000002"));
    QCOMPARE(localCount("YearId = ''"), 2);
    QCOMPARE(localValue("SELECT Date FROM RoyaltyPass WHERE Id = 3").toString(), QStringLiteral("2021-06-15"));
    QCOMPARE(localValue("SELECT Imid FROM RoyaltyPass WHERE Id = 3").toInt(), 22);
    QCOMPARE(Decimal::fromVariant(localValue("SELECT RatePerTon FROM RoyaltyPass WHERE Id = 3")), Decimal(0));
    // Browsing stays in the offline series.
    QVERIFY(d.press("cmdFirst"));
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QVERIFY(!d.press("cmdPrev") || w->lblID->text() == QStringLiteral("1"));
    QVERIFY(!CnYear().isOpen());
}

void TestOfflineWindow::editAndDeleteWithoutBilledCheck()
{
    OFFLINE_SETUP(s);
    LocalRow marked{1, "000001", QDate(2024, 5, 1), QString()};
    marked.invoiceNo = QStringLiteral("INV/0012"); // never billed offline; nothing refuses it
    QVERIFY(insertLocal(marked));
    QVERIFY(insertLocal({2, "000002", QDate(2024, 5, 2), QString()}));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdFirst"));
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QVERIFY(d.press("cmdEdit"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(w->Mode, int(EntryWindow::Editing));
    QCOMPARE(w->windowTitle(), QStringLiteral("D.C. Pass OffLine - [ Edit Mode ]"));
    QVERIFY(d.set("txtGWT", "31000"));
    QVERIFY(d.set("txtDate", "01-05-2019"));
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(Decimal::fromVariant(localValue("SELECT NetWeight FROM RoyaltyPass WHERE Id = 1")), Decimal(22200));
    QCOMPARE(localValue("SELECT InvoiceNo FROM RoyaltyPass WHERE Id = 1").toString(), QStringLiteral("-"));
    QCOMPARE(localValue("SELECT srno FROM RoyaltyPass WHERE Id = 1").toString(), QStringLiteral("000001"));

    ui.answer(Ui::Answer::Yes);
    QVERIFY(d.press("cmdDelete"));
    QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
    QCOMPARE(localCount(), 1);
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QVERIFY(!CnYear().isOpen());
}

// An empty truck weighed offline: the tare alone stores no net and no tons
// in Master.db (nor, through the import, on the server).
void TestOfflineWindow::tareAloneStoresNoNet()
{
    OFFLINE_SETUP(s);
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.enter("cmbPlant", "OWN PLANT"));
    fillChallan(*w, ui, "10-05-2024");
    QVERIFY(d.set("txtGWT", ""));
    QCOMPARE(w->text("txtNWT"), QStringLiteral("0"));
    QCOMPARE(w->text("txtBTqty"), QStringLiteral("0.000"));
    QVERIFY(d.press("cmdSave"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    QSqlQuery q =
        CnLocal().query("SELECT TareWeight, NetWeight, NetWeightTon, PassTon, DifferenceTon FROM RoyaltyPass");
    QVERIFY(q.next());
    QCOMPARE(Decimal::fromVariant(q.value(0)), Decimal(9000));
    for (int i = 1; i < 5; ++i)
        QVERIFY2(Decimal::fromVariant(q.value(i)).isZero(), qPrintable(q.value(i).toString()));
}

void TestOfflineWindow::viewListsLocalChallans()
{
    OFFLINE_SETUP(s);
    QVERIFY(insertLocal({1, "000001", QDate(2024, 5, 1), QString(), 12, 22}));
    QVERIFY(insertLocal({2, "000002", QDate(2024, 5, 2), QString()}));
    QVERIFY(insertLocal({3, "000050", QDate(2024, 5, 3), QStringLiteral("2425")}));
    WindowRegistry::registerWindow(recordListWindowName(), [](QWidget* parent) { return new ListStub(parent); });
    QStringList listed;
    Connection* listedOn = nullptr;
    Ui::ScriptedUi ui;
    ui.onModal([&](QWidget* d) {
        auto* list = dynamic_cast<ListStub*>(d);
        listedOn = list->request.Cn;
        QSqlQuery q = list->request.Cn->query(list->request.Qry.sql, list->request.Qry.values);
        while (q.next())
            listed << q.value(0).toString() + " " + q.value(QStringLiteral("Party_Name")).toString() + " " +
                          q.value(QStringLiteral("Item_Name")).toString();
        ls().ViewSelectedId = QStringLiteral("1");
        return int(QDialog::Accepted);
    });
    auto w = openWindow();
    WindowDriver d(w.get());
    QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    QVERIFY(d.press("cmdView"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(listedOn, &CnLocal());
    QCOMPARE(listed, (QStringList{"2 SHREE BUILDERS 20 MM", "1 RAM TRADERS DUST"}));
    // The chosen challan, read from Master.db.
    QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    QCOMPARE(w->text("cmbPcode"), QStringLiteral("RAM TRADERS"));
    QCOMPARE(w->text("cmbIcode"), QStringLiteral("DUST"));
    WindowRegistry::clear();
    QVERIFY(!CnYear().isOpen());
}

void TestOfflineWindow::printAndReportButtons()
{
    OFFLINE_SETUP(s);
    QVERIFY(insertLocal({1, "000001", QDate(2024, 5, 1), QString()}));
    for (const char* name : {"frmWtPrintLocal", "frmWtPrintFormat2", "frmWtPrintFormat3"})
        qotest::registerPrintDialogStub(QLatin1String(name));
    qotest::BookStandIn::registerAs(QStringLiteral("rptWeightBridgeStatementLocal"));
    QString dialog;
    SlipFilter filter;
    auto take = [&](QWidget* d) {
        dialog = d->objectName();
        filter = qotest::PrintDialogStub::of(d)->strFltr;
        return int(QDialog::Accepted);
    };
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());

    // The A4 slip needs no connection and covers every local challan.
    AppEnv::forceInternet(false);
    ui.onModal(take);
    QVERIFY(d.press("XPButton2"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(dialog, QStringLiteral("frmWtPrintLocal"));
    QCOMPARE(filter, (SlipFilter{.dbc = QStringLiteral("RCHL"), .yearId = QString()}));
    QVERIFY(!w->cmdDelete->isEnabled()); // no supervisor mode offline
    QVERIFY(w->cmdAdd->isEnabled());
    // The two slips behind the window's edge ask for the connection first.
    dialog.clear();
    for (const char* button : {"XPButton6", "XPButton7"}) {
        ui.clear();
        QVERIFY(qotest::pressOutOfSight(w.get(), button));
        QCOMPARE(ui.messages(),
                 QStringList{"Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet Connection.."});
        QVERIFY(dialog.isEmpty());
    }
    AppEnv::forceInternet(true);
    ui.clear();
    ui.onModal(take);
    QVERIFY(qotest::pressOutOfSight(w.get(), "XPButton6"));
    QCOMPARE(dialog, QStringLiteral("frmWtPrintFormat2"));
    QVERIFY(filter.from.isValid() && filter.to == filter.from.addDays(3));
    AppEnv::forceInternet(std::nullopt);

    // The report shows the statement of the local weighings above the
    // window (the main window is disabled offline); when it closes, the
    // operator is back at the entry, a challan being entered included.
    w->show();
    QVERIFY(d.press("cmdAdd"));
    QVERIFY(d.set("cmbTruckNo", "GJ05ZZ0001"));
    QString book;
    QPointer<qotest::BookStandIn> report;
    ui.onModal([&](QWidget* d) {
        report = dynamic_cast<qotest::BookStandIn*>(d);
        book = report ? report->book : QString();
        return 0;
    });
    QVERIFY(d.press("XPButton5"));
    QCOMPARE(book, QStringLiteral("RCHL"));
    QVERIFY(w->isVisible());
    QVERIFY(!w->programEnded());
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ05ZZ0001"));
    QVERIFY(!report); // deleted once closed
    WindowRegistry::clear();
    QVERIFY(!CnYear().isOpen());
}

void TestOfflineWindow::handOverFromLocalCompany()
{
    OFFLINE_SETUP(s);
    LocalRow row{1, "000001", QDate(2024, 5, 1), QString()};
    row.passNo = QStringLiteral("46");
    QVERIFY(insertLocal(row));
    AppEnv::registry()->setValue("Programs/OnlinePass", "true");
    QFile f(handover::royaltyDbPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    // The login state is ignored: the local company row is read again.
    ls().CompanyWebLink = QStringLiteral("https://elsewhere");
    QVERIFY(d.press("cmdRoyalti"));
    QCOMPARE(ui.messages(), QStringList());
    const QList<QStringList> rows = qotest::weightEntryRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(0), QStringLiteral("https://portal/local"));
    QCOMPARE(rows.at(0).at(2), QStringLiteral("pw-local")); // as the program reads it
    // The party's mobile number from the local copy.
    QVERIFY(rows.at(0).contains(QStringLiteral("9800000001")));
    QVERIFY(!CnYear().isOpen());
}

void TestOfflineWindow::exitEndsProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit button") << "exit";
    QTest::newRow("Escape in browse mode") << "escape";
    QTest::newRow("window closed in add mode") << "close in add mode";
}

void TestOfflineWindow::exitEndsProgram()
{
    QFETCH(QString, how);
    OFFLINE_SETUP(s);
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    w->show();
    if (how == QLatin1String("exit")) {
        QVERIFY(d.press("cmdExit"));
    } else if (how == QLatin1String("escape")) {
        QTest::keyClick(w.get(), Qt::Key_Escape);
    } else {
        QVERIFY(d.press("cmdAdd"));
        fillChallan(*w, ui, "10-05-2024");
        w->close();
    }
    QVERIFY(w->programEnded());
    QVERIFY(!w->isVisible());
    QCOMPARE(localCount(), 0);
    QCOMPARE(ui.messages(), QStringList());
    QVERIFY(!w->poller()->isPolling());
}

void TestOfflineWindow::loginOpensItOffline()
{
    OFFLINE_SETUP(s);
    QVERIFY(WriteDataIni(QStringLiteral("NotThere"))); // the server cannot be reached
    WindowRegistry::clear();
    registerOfflineWindows();
    frmMain main;
    frmLogin login(&main);
    login.quitOnEnd = false;
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Ok);
    ui.answer(Ui::Answer::Yes);
    QString caption;
    bool rights = false;
    ui.onModal([&](QWidget* d) {
        auto* w = qobject_cast<frmChallanEntryTerminalLocal*>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        rights = w->CanAdd && w->CanEdit && w->CanDelete;
        caption = w->windowTitle();
        // The real ending: the login that owns the window ends the program.
        WindowDriver::click(w->findChild<QPushButton*>(QStringLiteral("cmdExit")));
        return int(QDialog::Rejected);
    });
    QVERIFY(login.Load());
    QVERIFY(rights);
    QCOMPARE(caption, QStringLiteral("D.C. Pass OffLine"));
    QVERIFY(login.programEnded());
    // The event loops go on working in this process afterwards.
    bool fired = false;
    QTimer::singleShot(0, this, [&] { fired = true; });
    QVERIFY(QTest::qWaitFor([&] { return fired; }, 2000));
    WindowRegistry::clear();
}

// Typing in the truck box opens the vehicle lookup offline too; a saved
// weighing carries the company and year whose master copies gave its keys.
void TestOfflineWindow::typedTruckAndMasterSource()
{
    OFFLINE_SETUP(s);
    QVERIFY(CnLocal().exec("INSERT INTO MasterSource (CompanyCode, CompanyName, YearCode, FromDate, ToDate) "
                           "VALUES (1, 'Test Stone Crusher', '2425', ?, ?)",
                           {QDate(2024, 4, 1), QDate(2025, 3, 31)}));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    QVERIFY(WindowDriver::click(w->cmdAdd));
    QString typed;
    ui.onModal([&](QWidget* d) {
        if (auto* help = qobject_cast<frmNHelpOffline*>(d))
            typed = help->KeyString;
        ls().HelpSelectedValue = QStringLiteral("GJ05ZZ0001");
        return int(QDialog::Accepted);
    });
    WindowDriver::type("g");
    QCOMPARE(typed, QStringLiteral("g"));
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ05ZZ0001"));
    QVERIFY(WindowDriver::clickInto(w->findChild<QComboBox*>(QStringLiteral("cmbPlant"))));
    WindowDriver::type("OWN");
    QVERIFY(WindowDriver::clickInto(w->findChild<QLineEdit*>(QStringLiteral("txtDate"))));
    WindowDriver::retype("10-05-2024");
    QVERIFY(WindowDriver::clickInto(w->findChild<QComboBox*>(QStringLiteral("cmbPcode"))));
    WindowDriver::type("SHREE");
    QVERIFY(WindowDriver::clickInto(w->findChild<QComboBox*>(QStringLiteral("cmbIcode"))));
    WindowDriver::type("DUST");
    QVERIFY(WindowDriver::clickInto(w->findChild<QLineEdit*>(QStringLiteral("txtTWT"))));
    WindowDriver::type("9000");
    QVERIFY(WindowDriver::click(w->cmdSave));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(localValue("SELECT VehicalNo FROM RoyaltyPass").toString(), QStringLiteral("GJ05ZZ0001"));
    QCOMPARE(localValue("SELECT CompanyCode FROM RoyaltyPass").toInt(), 1);
    QCOMPARE(localValue("SELECT MasterYear FROM RoyaltyPass").toString(), QStringLiteral("2425"));
}

// Offline too: a truck number typed 20 ms a key keeps every key.
void TestOfflineWindow::fastTypingKeepsKeys()
{
    OFFLINE_SETUP(s);
    QVERIFY(CnLocal().exec("INSERT INTO VehicalMasterC (Name, Id, TareWeight) VALUES ('GJ03CD4455', 33, 8000)"));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(qotest::showActive(w.get()));
    QVERIFY(WindowDriver::click(w->cmdAdd));
    QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(QStringLiteral("cmbTruckNo")));
    QStringList shown;
    ui.onModal([&](QWidget* d) {
        shown << d->metaObject()->className();
        return static_cast<QDialog*>(d)->exec(); // the look-up runs as it does for the clerk
    });
    QVERIFY(qotest::typeAtPace(w->windowHandle(), QStringLiteral("GJ03CD\r"), 20));
    QCOMPARE(shown, QStringList{QStringLiteral("frmNHelpOffline")});
    QCOMPARE(w->text("cmbTruckNo"), QStringLiteral("GJ03CD4455"));
    QCOMPARE(ui.messages(), QStringList());
}

// Master.db damaged while the window is open (the challans' table lost a
// page): opening the window and the Save each tell it once, naming the file
// and what is wrong, never SQLite's own words; the typed challan stays in
// the window.
void TestOfflineWindow::damagedLocalFileToldOnce()
{
    OFFLINE_SETUP(s);
    for (int i = 1; i <= 40; ++i)
        QVERIFY(insertLocal({i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 5, 1), QString()}));
    Ui::ScriptedUi ui;
    auto w = openWindow();
    WindowDriver d(w.get());
    QVERIFY(d.press("cmdAdd"));
    fillChallan(*w, ui, QStringLiteral("15-06-2024"));
    ui.clear();
    const QString file = CnLocal().params().database;
    CnLocal().close(); // its journal written back into the file
    QVERIFY(qotest::overwriteRootPage(file, QStringLiteral("RoyaltyPass")));
    QVERIFY(CnLocal().reopen());
    const QString told = QStringLiteral("The database file %1 cannot be used: it is damaged (database disk image is "
                                        "malformed).\r\nRestore it from a backup copy, with nothing beside it of "
                                        "the file it replaces (Master.db-journal, Master.db-wal and Master.db-shm "
                                        "removed first).")
                             .arg(QDir::toNativeSeparators(file));
    // Opened again, the window finds the damage reading its newest challan.
    {
        auto again = openWindow();
        QCOMPARE(ui.messages(), QStringList{told});
        ui.clear();
    }
    QVERIFY(d.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{told});
    QCOMPARE(w->Mode, int(EntryWindow::Adding));
    QCOMPARE(w->text("txtGWT"), QStringLiteral("30000"));
}

QTEST_MAIN(TestOfflineWindow)
#include "tst_offline_window.moc"
