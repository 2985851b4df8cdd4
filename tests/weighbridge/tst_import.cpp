// The import of offline weighings: the list of Master.db's weighings (read
// while the window answers), their copy to the server as challans of the
// login year with new Ids and serials, a part at a time on a thread of its
// own, a failure half-way that leaves both databases as they were, and each
// weighing copied once whatever stops the copy: Cancel (its button, its key,
// Escape), the window's close, the program's end, or a crash between a
// part's commit on the server and its local delete.
#include "FailingInsert.h"
#include "HoldWork.h"
#include "SmallDisk.h"
#include "StandIns.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "core/work/LongWork.h"
#include "shell/mainwindow/frmMain.h"
#include "weighbridge/import/OfflineImport.h"
#include "weighbridge/import/frmImportQuarryDataFromWeight.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

using namespace qotest;

namespace {

const QString kDone = QStringLiteral("Royalti Pass Data Save To server");

QStringList rowsOf(Connection& c, const QString& sql)
{
    QStringList out;
    QSqlQuery q = c.query(sql);
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i)
            f << q.value(i).toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

int countOf(Connection& c, const QString& sql) { return c.scalar(sql).toInt(); }

// Challans already on the server: four of the login year, a higher serial of
// an earlier year and an inward pass of the login year, the highest Id 41.
bool seedServer(const QString& year)
{
    Connection& c = CnYear();
    for (int i = 1; i <= 4; ++i)
        if (!c.exec("INSERT INTO RoyaltyPass (Id, srno, Date, dbc, YearId, IO, InvoiceNo, WeightID) "
                    "VALUES (?, ?, ?, 'RCHL', ?, 'O', '-', ?)",
                    {9 + i, QStringLiteral("00000%1").arg(i), QDate(2024, 6, i), year, QStringLiteral("00000%1").arg(i)}))
            return false;
    return c.exec("INSERT INTO RoyaltyPass (Id, srno, Date, dbc, YearId, IO) VALUES (40, '000050', ?, 'RCHL', '2324', 'O')",
                  {QDate(2023, 6, 1)}) &&
           c.exec("INSERT INTO RoyaltyPass (Id, srno, Date, dbc, YearId, IO) VALUES (41, '000099', ?, 'ROYL', ?, 'I')",
                  {QDate(2024, 6, 1), year});
}

struct Weighing {
    int id;
    QString srno;
    QDate date;
    QString passNo;
    QString vehicle;
    int party = 7;
    int plant = 8;
    int item = 3;
};

bool addLocal(const Weighing& w)
{
    return CnLocal().exec(
        "INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, VmCid, Placemid, MMid, PartyMid, PartyName, PlantMid, "
        "Imid, ItemName, PassNo, challantype, GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, "
        "DifferenceTon, CashPmid, gwdate, Gwtime, twDate, twtime, InvoiceNo, RatePerTon, Amount, WRatePerTon, "
        "WAmount, DriverName, licNo, transname, VhlType, DelAddress, DelDist, DelVillage, DelTaluka, SSPRANGE, "
        "SSPNo, Place, totalkm, VmIid, AvakFromStock, WeightID, YearId, dbc, IO) "
        "VALUES (?, ?, ?, ?, 5, 2, 0, ?, 'D''SOUZA', ?, ?, '10MM', ?, 'Online', 35250, 10120, 25130, 25.13, "
        "25.125, 0.005, 0, ?, '10:05', ?, '09:40', '-', 49.2, 1236.15, 10.5, 0.05, 'RAMESH', 'LIC1', 'TRANS', "
        "'Goods Carrier(HGV) - 35', 'ADDR', 'RAJKOT', 'VILLAGE', 'GONDAL', 'RANGE1', '0045', 'MORBI', 12.5, "
        "0, 0, ?, '', 'RCHL', 'O')",
        {w.id, w.srno, w.date, w.vehicle, w.party, w.plant, w.item, w.passNo, w.date, w.date, w.srno});
}

// Three offline weighings; in import order (date, then pass number as a
// number): local Id 2, 3, 1.
bool seedLocal(const QString& secondVehicle = QStringLiteral("GJ03 B 2"))
{
    return CnLocal().exec("INSERT INTO PartyMaster (Pname, Pcode) VALUES ('D''SOUZA', 7), ('OWN PLANT', 8)") &&
           CnLocal().exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('10MM', 3)") &&
           addLocal({1, "000001", QDate(2025, 1, 2), "10", "GJ03 C 3"}) &&
           addLocal({2, "000002", QDate(2025, 1, 1), "9", "GJ03 A 1"}) &&
           addLocal({3, "000003", QDate(2025, 1, 2), "9", secondVehicle, 99, 8, 77});
}

// The rows the import wrote, by Id.
QStringList imported()
{
    return rowsOf(CnYear(), "SELECT Id, srno, YearId, InvoiceNo, dbc, IO, VehicalNo, WeightID FROM RoyaltyPass "
                            "WHERE ImportKey IS NOT NULL ORDER BY Id");
}

QStringList localIds() { return rowsOf(CnLocal(), "SELECT Id FROM RoyaltyPass ORDER BY Id"); }

// A trigger on the server refusing the weighing of one truck (the number is
// the test's own constant).
std::unique_ptr<qotest::FailingInsert> refuseOnServer(const QString& vehicle)
{
    return std::make_unique<qotest::FailingInsert>(CnYear(), QStringLiteral("RoyaltyPass"),
                                                   QStringLiteral("NEW.VehicalNo = '%1'").arg(vehicle),
                                                   QStringLiteral("refused by the server"));
}

// How long a test waits for the copy to reach a point or a list to be read
// (a busy machine, a sanitizer's build), never reached when all is well.
constexpr int kLongWait = 120000;

// Save To Online Server pressed once the list is read (the button waits
// for it), and the copy waited for.
void pressSave(frmImportQuarryDataFromWeight& w)
{
    QTRY_VERIFY_WITH_TIMEOUT(!w.reading(), kLongWait);
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
}

// The list's column that says why a weighing stays in Master.db.
constexpr int kRemark = 14;
// Rows of each batch of the list's read (Lists/BatchRows) where a test
// holds the read after its first batch.
constexpr int kBatch = 4;
// Weighings of a station offline for a while, in the tests of the list's
// read: their dates and pass numbers out of the order they were written in.
constexpr int kMany = 30;

bool seedMany()
{
    for (int i = 1; i <= kMany; ++i)
        if (!addLocal({i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2025, 1, 1 + i % 3),
                       QString::number((i * 7) % kMany + 1), QStringLiteral("GJ03 M %1").arg(i)}))
            return false;
    return true;
}

// The local Ids of seedMany in import order: by date, then by the pass
// number's value, then by Id.
QList<int> manyInImportOrder()
{
    QList<int> ids;
    for (int i = 1; i <= kMany; ++i)
        ids << i;
    const auto key = [](int i) { return std::make_tuple(1 + i % 3, (i * 7) % kMany + 1, i); };
    std::sort(ids.begin(), ids.end(), [&](int a, int b) { return key(a) < key(b); });
    return ids;
}

QLabel* word(QWidget& w) { return w.findChild<QLabel*>(QStringLiteral("lblRead")); }

// The copy's steps as its window shows them.
const QString kSaving = QStringLiteral("Saving the offline weighings to the server");
const QString kRemoving = QStringLiteral("Removing the saved weighings from Master.db");
// Weighings of a station offline for days: more than two parts of the copy,
// one day, pass numbers 1 to kParted (their import order), each its own
// WeightID.
constexpr int kParted = 2 * offlineimport::kPartRows + 200;
// Where a test stops the copy: in its second part.
constexpr int kInSecondPart = offlineimport::kPartRows + 200;

QString weightId(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }

// `idsAgainst`: the local Ids run against the import order (the last
// weighing written first), as a station's weighings entered late are.
bool seedParted(bool idsAgainst = false)
{
    if (!CnLocal().BeginTrans())
        return false;
    for (int i = 1; i <= kParted; ++i)
        if (!addLocal({idsAgainst ? kParted + 1 - i : i, weightId(i), QDate(2025, 1, 10), QString::number(i),
                       QStringLiteral("GJ03 P %1").arg(i)})) {
            CnLocal().RollbackTrans();
            return false;
        }
    return CnLocal().CommitTrans();
}

// Every weighing of seedParted either on the server once or still in
// Master.db, never both, never lost; those on the server the first of the
// import order, with Ids and serials that follow the year's without a gap.
// "" when so, else what is wrong.
QString eachOnce(int onServer)
{
    const QStringList server =
        rowsOf(CnYear(), "SELECT WeightID FROM RoyaltyPass WHERE ImportKey IS NOT NULL ORDER BY Id");
    const QStringList local = rowsOf(CnLocal(), "SELECT WeightID FROM RoyaltyPass ORDER BY WeightID");
    QStringList first, rest;
    for (int i = 1; i <= kParted; ++i)
        (i <= onServer ? first : rest) << weightId(i);
    if (server != first)
        return QStringLiteral("the server holds %1 imported rows, %2 expected (first %3, last %4)")
            .arg(server.size())
            .arg(onServer)
            .arg(server.value(0), server.value(server.size() - 1));
    if (local != rest)
        return QStringLiteral("Master.db holds %1 rows, %2 expected").arg(local.size()).arg(rest.size());
    const QStringList numbers =
        rowsOf(CnYear(), "SELECT Id, srno FROM RoyaltyPass WHERE ImportKey IS NOT NULL ORDER BY Id");
    for (int i = 0; i < numbers.size(); ++i)
        if (numbers[i] != QStringLiteral("%1|%2").arg(42 + i).arg(5 + i, 6, 10, QLatin1Char('0')))
            return QStringLiteral("row %1 of the import is numbered %2").arg(i).arg(numbers[i]);
    return {};
}

// The message of a copy cancelled after `saved` weighings.
QString cancelledAfter(int saved)
{
    offlineimport::ImportResult r;
    r.stopped = true;
    r.copied = saved;
    return offlineimport::partlySavedMessage(r);
}

// The copy held in its second part, inside its transaction.
bool inSecondPart(const QString& step, qint64 done) { return step == kSaving && done >= kInSecondPart; }

// Save To Online Server pressed again (in the window, or in one opened
// anew as the next login opens it): every weighing of seedParted is then on
// the server once, numbered on, and Master.db is empty.
void copiesTheRest(Ui::ScriptedUi& ui, frmImportQuarryDataFromWeight* w = nullptr)
{
    ui.clear();
    std::unique_ptr<frmImportQuarryDataFromWeight> anew;
    if (!w) {
        anew = std::make_unique<frmImportQuarryDataFromWeight>();
        w = anew.get();
    }
    pressSave(*w);
    QCOMPARE(ui.messages(), QStringList{kDone});
    const QString all = eachOnce(kParted);
    QVERIFY2(all.isEmpty(), qPrintable(all));
}

// The main window shown, the import window opened in it as the login opens
// it, and its list read.
frmImportQuarryDataFromWeight* openInMain(frmMain& m)
{
    m.quitOnExit = false;
    m.show();
    auto* w = qobject_cast<frmImportQuarryDataFromWeight*>(
        m.OpenWindow(QStringLiteral("frmImportQuarryDataFromWeight"), false));
    if (w && !QTest::qWaitFor([w] { return !w->reading(); }, 60000))
        return nullptr;
    return w;
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerImportWindows(); }
    void cleanup()
    {
        GridFeed::holdReadsAfter(0);
        QTRY_COMPARE(GridFeed::readsRunning(), 0);
    }

    // The list: 14 columns, one line per weighing in import order, the local
    // Id as each line's data, names from the local copies (empty without a
    // row), read-only.
    void listsLocalWeighings()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(seedLocal());
        frmImportQuarryDataFromWeight w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Data Import From OffLine Entry"));
        Grid* g = w.findChild<Grid*>(QStringLiteral("grdReport"));
        QVERIFY(g);
        QTRY_VERIFY(!w.reading());
        QCOMPARE(g->rows(), 4);
        // The 14 columns; the remark column stays hidden while no weighing has one.
        QCOMPARE(g->gridModel()->rowTexts(0), offlineimport::listHeadings() << QStringLiteral("Remark"));
        QVERIFY(g->colHidden(kRemark));
        QCOMPARE(g->textMatrix(0, 1), QStringLiteral("Serial\nNo"));
        QCOMPARE(g->gridModel()->rowTexts(1),
                 QStringList({"01-01-2025", "-", "GJ03 A 1", "35250", "10120", "25130", "25.125", "OWN PLANT", "9",
                              "D'SOUZA", "10MM", "7", "3", "8", ""}));
        QCOMPARE(g->gridModel()->rowTexts(2), QStringList({"02-01-2025", "-", "GJ03 B 2", "35250", "10120", "25130",
                                                           "25.125", "OWN PLANT", "9", "", "", "99", "77", "8", ""}));
        QCOMPARE(g->textMatrix(3, 8), QStringLiteral("10"));
        QCOMPARE(g->gridModel()->rowData(1), 2);
        QCOMPARE(g->gridModel()->rowData(2), 3);
        QCOMPARE(g->gridModel()->rowData(3), 1);
        QVERIFY(word(w)->isHidden());

        w.show();
        g->setCurrentCell(1, 2);
        QVERIFY(!g->editCell(1, 2));
        QCOMPARE(g->textMatrix(1, 2), QStringLiteral("GJ03 A 1"));
        for (const char* name : {"cmdPrint", "cmdExport", "cmdGrdFormat", "cmdExit", "cmdDetail"})
            QVERIFY2(w.findChild<QAbstractButton*>(QLatin1String(name)), name);
    }

    // Every weighing arrives as a challan of the login year with "-" for its
    // bill, the next serials after the year's and new Ids; the local table is
    // empty afterwards and a second press copies nothing.
    void copiesEveryWeighing_data() { QO_ENGINE_DATA(); }
    void copiesEveryWeighing()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        const QString year = ls().YearCode;
        QCOMPARE(year, QStringLiteral("2425"));
        QVERIFY(seedServer(year));
        QVERIFY(seedLocal());
        frmImportQuarryDataFromWeight w;
        pressSave(w);
        QCOMPARE(ui.messages(), QStringList{kDone});
        QCOMPARE(ui.last()->title, QStringLiteral("Quarry Office"));
        QVERIFY(w.findChild<QProgressBar*>(QStringLiteral("pbImport"))->isHidden());

        QCOMPARE(imported(), QStringList({"42|000005|2425|-|RCHL|O|GJ03 A 1|000002",
                                          "43|000006|2425|-|RCHL|O|GJ03 B 2|000003",
                                          "44|000007|2425|-|RCHL|O|GJ03 C 3|000001"}));
        QVERIFY(localIds().isEmpty());

        // The copied values are those of the local row.
        Connection& c = CnYear();
        QSqlQuery q = c.query("SELECT Date, PassTon, Amount, RatePerTon, NetWeightTon, DifferenceTon, GrossWeight, "
                              "totalkm, PartyMid, PlantMid, Imid, VmCid, Placemid, gwdate, Gwtime, SSPNo, Place, "
                              "VhlType, PrintStatus FROM RoyaltyPass WHERE Id = 43");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDate(), QDate(2025, 1, 2));
        QCOMPARE(q.value(1).toString(), QStringLiteral("25.125"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("1236.15"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("49.2"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("25.13"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("0.005"));
        QCOMPARE(q.value(6).toDouble(), 35250.0);
        QCOMPARE(q.value(7).toDouble(), 12.5);
        QCOMPARE(q.value(8).toInt(), 99);
        QCOMPARE(q.value(9).toInt(), 8);
        QCOMPARE(q.value(10).toInt(), 77);
        QCOMPARE(q.value(11).toInt(), 5);
        QCOMPARE(q.value(12).toInt(), 2);
        QCOMPARE(q.value(13).toDate(), QDate(2025, 1, 2));
        QCOMPARE(q.value(14).toString(), QStringLiteral("10:05"));
        QCOMPARE(q.value(15).toString(), QStringLiteral("0045"));
        QCOMPARE(q.value(16).toString(), QStringLiteral("MORBI"));
        QCOMPARE(q.value(17).toString(), QStringLiteral("Goods Carrier(HGV) - 35"));
        QCOMPARE(q.value(18).toInt(), 0);

        // A second press finds nothing: the message again, nothing written.
        pressSave(w);
        QCOMPARE(ui.messages(), QStringList({kDone, kDone}));
        QCOMPARE(countOf(c, "SELECT COUNT(*) FROM RoyaltyPass"), 9);
    }

    // An offline row written with a control character in a text (before the
    // connection refused them) still reaches the server, without it.
    void controlCharactersRemoved_data() { QO_ENGINE_DATA(); }
    void controlCharactersRemoved()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedLocal());
        QVERIFY(CnLocal().exec("UPDATE RoyaltyPass SET DriverName = 'RAM' || char(0) || 'ESH' || char(7) WHERE Id = 1"));
        QCOMPARE(countOf(CnLocal(), "SELECT COUNT(*) FROM RoyaltyPass WHERE DriverName = 'RAMESH'"), 2);
        frmImportQuarryDataFromWeight w;
        pressSave(w);
        QCOMPARE(ui.messages(), QStringList{kDone});
        QCOMPARE(countOf(CnYear(), "SELECT COUNT(*) FROM RoyaltyPass WHERE DriverName = 'RAMESH'"), 3);
        QVERIFY(localIds().isEmpty());
    }

    // The first challans of a year begin at 000001 whatever other years and
    // documents hold; the progress counts every row.
    void firstOfYearAndProgress_data() { QO_ENGINE_DATA(); }
    void firstOfYearAndProgress()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seedServer(QStringLiteral("2324")));
        QVERIFY(seedLocal());
        QList<int> steps;
        int total = 0;
        offlineimport::ImportProgress p;
        p.begin = [&](int n) { total = n; };
        p.step = [&](int done) { steps << done; };
        const auto r = offlineimport::importOfflineWeighings(CnYear(), CnLocal(), QStringLiteral("2425"), p);
        QVERIFY(r.ok);
        QCOMPARE(r.copied, 3);
        QCOMPARE(total, 3);
        QCOMPARE(steps, QList<int>({1, 2, 3}));
        QCOMPARE(rowsOf(CnYear(), "SELECT srno FROM RoyaltyPass WHERE YearId = '2425' AND dbc = 'RCHL' ORDER BY Id"),
                 QStringList({"000001", "000002", "000003"}));
    }

    // A row refused by the server half-way: no weighing reaches the server,
    // the local rows stay as they were, and a later import copies each once.
    void failureHalfWay_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("refused");
        QList<Engine> engines{Engine::SQLite};
        if (pgAvailable())
            engines << Engine::PostgreSQL;
        for (Engine e : engines)
            for (const char* v : {"GJ03 A 1", "GJ03 B 2", "GJ03 C 3"})
                QTest::addRow("%s %s", qPrintable(engineName(e)), v) << int(e) << QString::fromLatin1(v);
    }
    void failureHalfWay()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, refused);
        Ui::ScriptedUi ui;
        const QString year = ls().YearCode;
        QVERIFY(seedServer(year));
        QVERIFY(seedLocal());
        const QStringList before = rowsOf(CnLocal(), "SELECT Id, srno, YearId, InvoiceNo, VehicalNo FROM RoyaltyPass ORDER BY Id");
        const auto refuse = refuseOnServer(refused);
        QVERIFY2(refuse->ok(), qPrintable(refuse->error()));

        frmImportQuarryDataFromWeight w;
        pressSave(w);
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY2(ui.last()->text.contains(QLatin1String("refused by the server")), qPrintable(ui.last()->text));
        QCOMPARE(countOf(CnYear(), "SELECT COUNT(*) FROM RoyaltyPass"), 6);
        QVERIFY(imported().isEmpty());
        QCOMPARE(rowsOf(CnLocal(), "SELECT Id, srno, YearId, InvoiceNo, VehicalNo FROM RoyaltyPass ORDER BY Id"), before);

        QVERIFY(refuse->remove());
        pressSave(w);
        QCOMPARE(ui.messages().last(), kDone);
        QCOMPARE(imported(), QStringList({"42|000005|2425|-|RCHL|O|GJ03 A 1|000002",
                                          "43|000006|2425|-|RCHL|O|GJ03 B 2|000003",
                                          "44|000007|2425|-|RCHL|O|GJ03 C 3|000001"}));
        QVERIFY(localIds().isEmpty());
    }

    // The server committed but the local delete did not happen (a crash, a
    // locked file): the rows stay in Master.db, and the next import deletes
    // them without copying them again; a weighing written meanwhile is copied.
    void noDoubleCopyAfterCrash_data() { QO_ENGINE_DATA(); }
    void noDoubleCopyAfterCrash()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        const QString year = ls().YearCode;
        QVERIFY(seedServer(year));
        QVERIFY(seedLocal());
        QVERIFY(CnLocal().exec("CREATE TRIGGER trKeep BEFORE DELETE ON RoyaltyPass "
                               "BEGIN SELECT RAISE(ABORT, 'Master.db is locked'); END"));
        frmImportQuarryDataFromWeight w;
        pressSave(w);
        QCOMPARE(ui.shown().size(), size_t(2));
        QCOMPARE(ui.shown().at(0).text, kDone);
        QCOMPARE(ui.shown().at(1).title, QStringLiteral("Stop !!!"));
        QVERIFY2(ui.shown().at(1).text.endsWith(QLatin1String(
                     "\r\n3 of the weighings saved could not be removed from Master.db: the next Save To Online "
                     "Server removes them without saving them again.")),
                 qPrintable(ui.shown().at(1).text));
        QCOMPARE(imported().size(), 3);
        QCOMPARE(localIds(), QStringList({"1", "2", "3"}));

        // The next offline session adds a weighing; the next import runs.
        QVERIFY(CnLocal().exec("DROP TRIGGER trKeep"));
        QVERIFY(addLocal({4, "000004", QDate(2025, 1, 3), "11", "GJ03 D 4"}));
        const auto r = offlineimport::importOfflineWeighings(CnYear(), CnLocal(), year);
        QVERIFY(r.ok);
        QCOMPARE(r.copied, 1);
        QCOMPARE(r.alreadyThere, 3);
        QVERIFY(!r.localCleanupFailed);
        QCOMPARE(imported(), QStringList({"42|000005|2425|-|RCHL|O|GJ03 A 1|000002",
                                          "43|000006|2425|-|RCHL|O|GJ03 B 2|000003",
                                          "44|000007|2425|-|RCHL|O|GJ03 C 3|000001",
                                          "45|000008|2425|-|RCHL|O|GJ03 D 4|000004"}));
        QVERIFY(localIds().isEmpty());
    }

    // The weighings' table gone from Master.db after the list was read: the
    // import says what failed and writes nothing, rather than reporting a
    // copy of no weighing as saved.
    void localTableGone_data() { QO_ENGINE_DATA(); }
    void localTableGone()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedLocal());
        frmImportQuarryDataFromWeight w;
        QTRY_VERIFY(!w.reading());
        QCOMPARE(w.findChild<Grid*>(QStringLiteral("grdReport"))->rows(), 4);
        QVERIFY(CnLocal().exec("DROP TABLE RoyaltyPass"));
        pressSave(w);
        QCOMPARE(ui.messages(), QStringList{offlineimport::missingTableMessage(CnLocal())});
        QVERIFY(ui.last()->text.contains(QLatin1String("Master.db")));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(countOf(CnYear(), "SELECT COUNT(*) FROM RoyaltyPass"), 6);
        QCOMPARE(CnLocal().hasTable(QStringLiteral("RoyaltyPass")), std::optional<bool>(false));

        // Opened again over that file: the list cannot be read, and says
        // why; its headings stay.
        ui.clear();
        frmImportQuarryDataFromWeight again;
        QTRY_VERIFY(!again.reading());
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QVERIFY2(ui.last()->text.contains(QLatin1String("RoyaltyPass")), qPrintable(ui.last()->text));
        QCOMPARE(again.grid()->rows(), 1);
        QCOMPARE(again.grid()->gridModel()->rowTexts(0), offlineimport::listHeadings());
    }

    // A copy refused at its last row keeps the keys it gave the local rows;
    // the next import looks them up, finds none on the server and copies
    // each row once.
    void keysSurviveFailedCommit_data() { QO_ENGINE_DATA(); }
    void keysSurviveFailedCommit()
    {
        QO_ENGINE_DB(db);
        QVERIFY(seedLocal());
        const auto refuse = refuseOnServer(QStringLiteral("GJ03 C 3"));
        QVERIFY2(refuse->ok(), qPrintable(refuse->error()));
        auto r = offlineimport::importOfflineWeighings(CnYear(), CnLocal(), ls().YearCode);
        QVERIFY(!r.ok);
        QCOMPARE(countOf(CnLocal(), "SELECT COUNT(*) FROM RoyaltyPass WHERE ImportKey IS NOT NULL"), 3);
        QVERIFY(refuse->remove());
        r = offlineimport::importOfflineWeighings(CnYear(), CnLocal(), ls().YearCode);
        QVERIFY(r.ok);
        QCOMPARE(r.copied, 3);
        QCOMPARE(r.alreadyThere, 0);
        QCOMPARE(rowsOf(CnYear(), "SELECT Id, srno FROM RoyaltyPass ORDER BY Id"),
                 QStringList({"1|000001", "2|000002", "3|000003"}));
    }

    // Weighings keyed with another company's masters are refused, those
    // dated outside the login year are not filed in it: both stay in
    // Master.db, listed with the reason, and the rest are copied, each once.
    void leavesOtherCompanyAndYear_data() { QO_ENGINE_DATA(); }
    void leavesOtherCompanyAndYear()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        const QString year = ls().YearCode;
        QVERIFY(seedServer(year));
        QVERIFY(seedLocal());
        QVERIFY(addLocal({4, "000004", QDate(2024, 12, 31), "12", "OWN CO"}));
        QVERIFY(addLocal({5, "000005", QDate(2025, 1, 5), "13", "OTHER CO"}));
        QVERIFY(addLocal({6, "000006", QDate(2025, 5, 10), "14", "NEXT YEAR"}));
        const int company = ls().CompanyCode;
        QVERIFY(CnLocal().exec("UPDATE RoyaltyPass SET CompanyCode = ?, MasterYear = ? WHERE Id IN (4, 6)",
                               {company, year}));
        QVERIFY(CnLocal().exec("UPDATE RoyaltyPass SET CompanyCode = ?, MasterYear = ? WHERE Id = 5",
                               {company + 1, year}));

        frmImportQuarryDataFromWeight w;
        Grid* g = w.grid();
        QTRY_VERIFY(!w.reading());
        QCOMPARE(g->cols(), 15);
        QCOMPARE(g->textMatrix(0, kRemark), QStringLiteral("Remark"));
        QVERIFY(!g->colHidden(kRemark));
        auto remarkOf = [&](int localId) {
            for (int r = 1; r < g->rows(); ++r)
                if (g->gridModel()->rowData(r) == localId)
                    return g->textMatrix(r, kRemark);
            return QStringLiteral("<none>");
        };
        QCOMPARE(remarkOf(4), QString());
        QCOMPARE(remarkOf(5), offlineimport::stayRemark(offlineimport::Stay::OtherCompany));
        QCOMPARE(remarkOf(6), offlineimport::stayRemark(offlineimport::Stay::OtherYear));

        const offlineimport::ImportTarget target = offlineimport::ImportTarget::ofLogin();
        const QStringList said = {kDone, offlineimport::otherCompanyMessage(1, target),
                                  offlineimport::otherYearMessage(1, target)};
        pressSave(w);
        QCOMPARE(ui.messages(), said);
        QCOMPARE(imported(), QStringList({"42|000005|2425|-|RCHL|O|OWN CO|000004",
                                          "43|000006|2425|-|RCHL|O|GJ03 A 1|000002",
                                          "44|000007|2425|-|RCHL|O|GJ03 B 2|000003",
                                          "45|000008|2425|-|RCHL|O|GJ03 C 3|000001"}));
        QCOMPARE(localIds(), QStringList({"5", "6"}));
        QCOMPARE(rowsOf(CnYear(), "SELECT CompanyCode, MasterYear FROM RoyaltyPass WHERE VehicalNo = 'OWN CO'"),
                 QStringList{QStringLiteral("%1|%2").arg(company).arg(year)});
        QTRY_VERIFY(!w.reading());
        QCOMPARE(g->rows(), 3); // the list shows what stayed
        QVERIFY(!g->colHidden(kRemark));
        QCOMPARE(remarkOf(6), offlineimport::stayRemark(offlineimport::Stay::OtherYear));

        // Again: nothing more is copied, nothing is lost.
        ui.clear();
        pressSave(w);
        QCOMPARE(ui.messages(), said);
        QCOMPARE(imported().size(), 4);
        QCOMPARE(localIds(), QStringList({"5", "6"}));
        QCOMPARE(countOf(CnLocal(), "SELECT COUNT(*) FROM RoyaltyPass WHERE ImportKey IS NOT NULL"), 0);
    }

    // A station offline for a while: the window shows at once with the
    // list's first screen and answers while the rest is read (held after
    // its first batch here), saying how far it has come. Print, Export and
    // Grid Format hand over the whole list and wait for it, and so does
    // Save To Online Server: a click meanwhile copies nothing. The list
    // then holds every weighing in import order, each with its local Id,
    // and the copy takes every weighing in that order.
    void showsBeforeTheListIsRead_data() { QO_ENGINE_DATA(); }
    void showsBeforeTheListIsRead()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), kBatch);
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedMany());
        const QList<int> order = manyInImportOrder();
        GridFeed::holdReadsAfter(kBatch);
        frmImportQuarryDataFromWeight w;
        WindowDriver d(&w);
        QVERIFY(d.show());
        Grid* g = w.grid();
        QTRY_COMPARE(g->rows(), 1 + kBatch);
        QVERIFY(w.reading());
        QCOMPARE(word(w)->text(), QStringLiteral("Reading the list: 4 rows so far"));
        QVERIFY(word(w)->isVisible());
        for (const char* name : {"cmdPrint", "cmdExport", "cmdGrdFormat"})
            QVERIFY2(!d.find<QAbstractButton>(name)->isEnabled(), name);
        // The window answers: a timer of its thread ticks, the rows stay held.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(10);
        QTRY_VERIFY(ticks >= 3);
        QCOMPARE(g->rows(), 1 + kBatch);

        QVERIFY(!d.find<QAbstractButton>("cmdDetail")->isEnabled());
        QTest::mouseClick(d.find<QAbstractButton>("cmdDetail"), Qt::LeftButton);
        QVERIFY(!w.importing());
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(localIds().size(), kMany);

        GridFeed::holdReadsAfter(0);
        QTRY_VERIFY(!w.reading());
        QVERIFY(word(w)->isHidden());
        QCOMPARE(g->rows(), 1 + kMany);
        for (int i = 0; i < kMany; ++i) {
            const int r = 1 + i, id = order[i];
            QCOMPARE(g->gridModel()->rowData(r), id);
            QCOMPARE(g->textMatrix(r, 2), QStringLiteral("GJ03 M %1").arg(id));
            QCOMPARE(g->textMatrix(r, 8), QString::number((id * 7) % kMany + 1));
        }
        for (const char* name : {"cmdPrint", "cmdExport", "cmdGrdFormat", "cmdDetail"})
            QVERIFY2(d.find<QAbstractButton>(name)->isEnabled(), name);

        pressSave(w);
        QCOMPARE(ui.messages(), QStringList{kDone});
        QStringList copied;
        for (int i = 0; i < kMany; ++i)
            copied << QStringLiteral("%1|%2").arg(42 + i).arg(order[i], 6, 10, QLatin1Char('0'));
        QCOMPARE(rowsOf(CnYear(), "SELECT Id, WeightID FROM RoyaltyPass WHERE ImportKey IS NOT NULL ORDER BY Id"),
                 copied);
        QVERIFY(localIds().isEmpty());
    }

    // Closed while the list is read, as the login opened it: the window
    // goes at once and the read ends by itself; nothing is said, nothing
    // copied.
    void closeWhileReading()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), kBatch);
        QVERIFY(seedMany());
        frmMain m;
        m.quitOnExit = false;
        m.show();
        GridFeed::holdReadsAfter(kBatch);
        auto* w = qobject_cast<frmImportQuarryDataFromWeight*>(
            m.OpenWindow(QStringLiteral("frmImportQuarryDataFromWeight"), false));
        QVERIFY(w);
        QTRY_COMPARE(w->grid()->rows(), 1 + kBatch);
        QVERIFY(w->reading());
        QCOMPARE(GridFeed::readsRunning(), 1);
        QVERIFY(WindowDriver(w).press("cmdExit"));
        QTRY_VERIFY(m.mdiArea()->subWindowList().isEmpty());
        QTRY_COMPARE(GridFeed::readsRunning(), 0);
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(localIds().size(), kMany);
    }

    // The copy runs on a thread of its own, a part at a time: meanwhile its
    // button reads "Cancel", the window's other controls wait and the bar
    // shows how far it has come. Cancel (the button, its key Alt+C, or
    // Escape) in the second part: the first part stays saved and leaves
    // Master.db, the second is rolled back, each weighing is on the server
    // once or still local, and the clerk is told so; the list shows what
    // stayed and the controls are back. The next Save copies the rest, each
    // once, numbered on.
    void cancelKeepsEachOnce_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("way");
        for (const auto& [name, engine] : qotest::engines())
            for (const char* way : {"click", "Alt+C", "Escape"})
                QTest::addRow("%s, %s", name, way) << int(engine) << QString::fromLatin1(way);
    }
    void cancelKeepsEachOnce()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, way);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedParted());
        frmImportQuarryDataFromWeight w;
        WindowDriver d(&w);
        QVERIFY(d.show());
        QTRY_VERIFY_WITH_TIMEOUT(!w.reading(), kLongWait);
        auto* save = d.find<QAbstractButton>("cmdDetail");
        QString caption, step;
        bool exitHeld = false;
        int bar = -1;
        qotest::HoldWork hold(
            inSecondPart,
            [&] {
                caption = d.read("cmdDetail").remove(QLatin1Char('&'));
                step = d.read("lblProgress");
                exitHeld = !d.find<QAbstractButton>("cmdExit")->isEnabled()
                           && !d.find<QAbstractButton>("cmdPrint")->isEnabled();
                if (auto* pb = d.find<QProgressBar>("pbImport"); pb->isVisible())
                    bar = pb->value();
                if (way == QLatin1String("click"))
                    QTest::mouseClick(save, Qt::LeftButton);
                else if (way == QLatin1String("Alt+C"))
                    QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
                else
                    WindowDriver::key(Qt::Key_Escape);
            },
            true);
        QVERIFY(d.press("cmdDetail"));
        QVERIFY(hold.acted());
        QVERIFY(!w.importing());
        QCOMPARE(caption, QStringLiteral("Cancel"));
        QCOMPARE(step, kSaving);
        QVERIFY(exitHeld);
        QVERIFY2(bar >= kInSecondPart, qPrintable(QString::number(bar)));
        QCOMPARE(ui.messages(), QStringList{cancelledAfter(offlineimport::kPartRows)});
        QCOMPARE(ui.last()->title, QStringLiteral("Cancelled"));
        const QString once = eachOnce(offlineimport::kPartRows);
        QVERIFY2(once.isEmpty(), qPrintable(once));

        QTRY_VERIFY(!w.reading());
        QCOMPARE(w.grid()->rows(), 1 + kParted - offlineimport::kPartRows);
        QCOMPARE(d.read("cmdDetail").remove(QLatin1Char('&')), QStringLiteral("Save To Online Server"));
        QVERIFY(d.find<QAbstractButton>("cmdExit")->isEnabled());
        QVERIFY(d.find<QProgressBar>("pbImport")->isHidden());

        copiesTheRest(ui, &w);
    }

    // A weighing the server refuses in the second part: the clerk is told
    // the server's error and how many were saved before it; the first part
    // stays saved, the second is rolled back, and once the server takes the
    // weighing the next copy saves the rest, each once. Alike whether the
    // local Ids follow the import order or run against it (the keys are
    // given and the saved rows removed in the Ids' order).
    void refusedInALaterPart_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("idsAgainst");
        for (const auto& [name, engine] : qotest::engines())
            for (const bool against : {false, true})
                QTest::addRow("%s, Ids %s", name, against ? "against the import order" : "in the import order")
                    << int(engine) << against;
    }
    void refusedInALaterPart()
    {
        QO_ENGINE_DB(db);
        QFETCH(bool, idsAgainst);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedParted(idsAgainst));
        const auto refuse = refuseOnServer(QStringLiteral("GJ03 P %1").arg(kInSecondPart));
        QVERIFY2(refuse->ok(), qPrintable(refuse->error()));
        frmImportQuarryDataFromWeight w;
        pressSave(w);
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QVERIFY2(ui.last()->text.contains(QLatin1String("refused by the server")), qPrintable(ui.last()->text));
        QVERIFY2(ui.last()->text.endsWith(QStringLiteral("\r\n%1 offline weighing(s) were saved to the server before "
                                                         "the error; the other %2 stay in Master.db for the next Save "
                                                         "To Online Server.")
                                              .arg(offlineimport::kPartRows)
                                              .arg(kParted - offlineimport::kPartRows)),
                 qPrintable(ui.last()->text));
        const QString once = eachOnce(offlineimport::kPartRows);
        QVERIFY2(once.isEmpty(), qPrintable(once));
        QTRY_VERIFY(!w.reading());
        QCOMPARE(w.grid()->rows(), 1 + kParted - offlineimport::kPartRows);

        QVERIFY(refuse->remove());
        copiesTheRest(ui, &w);
    }

    // The window, a child of the main window, closed while it copies: by
    // its frame's close box or from code, it waits for the copy to stop and
    // then goes; destroyed, it stops the copy and goes at once. Either way
    // the first part stays saved, the rest stays local, nothing is copied
    // twice, and the window opened again copies the rest.
    void closeKeepsEachOnce_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("way");
        for (const auto& [name, engine] : qotest::engines())
            for (const char* way : {"close box", "closed from code", "destroyed"})
                QTest::addRow("%s, %s", name, way) << int(engine) << QString::fromLatin1(way);
    }
    void closeKeepsEachOnce()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, way);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedParted());
        {
            frmMain m;
            QPointer<frmImportQuarryDataFromWeight> w = openInMain(m);
            QVERIFY(w);
            QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            QVERIFY(sub);
            bool waited = false;
            qotest::HoldWork hold(
                inSecondPart,
                [&] {
                    if (way == QLatin1String("close box"))
                        sub->close();
                    else if (way == QLatin1String("closed from code"))
                        w->close();
                    else
                        delete sub;
                    waited = way == QLatin1String("destroyed") ? !w : sub && sub->isVisible() && w->importing();
                },
                true);
            QVERIFY(WindowDriver(w).begin("cmdDetail"));
            QTRY_VERIFY_WITH_TIMEOUT(hold.acted(), kLongWait);
            QVERIFY(WindowDriver::worksEnded());
            QVERIFY(waited);
            QTRY_VERIFY(m.mdiArea()->subWindowList().isEmpty());
            QTRY_COMPARE(GridFeed::readsRunning(), 0);
        }
        const QStringList told = way == QLatin1String("destroyed")
                                     ? QStringList()
                                     : QStringList{cancelledAfter(offlineimport::kPartRows)};
        QCOMPARE(ui.messages(), told);
        const QString once = eachOnce(offlineimport::kPartRows);
        QVERIFY2(once.isEmpty(), qPrintable(once));

        copiesTheRest(ui);
    }

    // Exit answered Yes while the window copies: the copy stops in the part
    // it writes, at once, and nothing follows the question; the first part
    // stays saved, the rest local, and the next login's copy takes the rest.
    void exitEndsTheCopy_data() { QO_ENGINE_DATA(); }
    void exitEndsTheCopy()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedParted());
        {
            frmMain m;
            frmImportQuarryDataFromWeight* w = openInMain(m);
            QVERIFY(w);
            QToolButton* exit = nullptr; // the program's Exit on the main window's toolbar
            for (auto* b : m.findChildren<QToolButton*>())
                exit = b->text() == QLatin1String("Exit") ? b : exit;
            QVERIFY(exit);
            bool ended = false;
            qint64 tookMs = -1;
            qotest::HoldWork hold(
                inSecondPart,
                [&] {
                    ui.answer(Ui::Answer::Yes);
                    QElapsedTimer took;
                    took.start();
                    QTest::mouseClick(exit, Qt::LeftButton);
                    tookMs = took.elapsed();
                    ended = !w->importing();
                },
                true);
            QVERIFY(WindowDriver(w).begin("cmdDetail"));
            QTRY_VERIFY_WITH_TIMEOUT(hold.acted(), kLongWait);
            QVERIFY2(ended, "the copy still ran after Exit's Yes");
            // Well within the station's wait: the copy stops at its next row.
            QVERIFY2(tookMs < Connection::serverWaitSeconds() * 1000, qPrintable(QString::number(tookMs)));
        }
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Are You Sure You Want to Exit ?")});
        const QString once = eachOnce(offlineimport::kPartRows);
        QVERIFY2(once.isEmpty(), qPrintable(once));

        copiesTheRest(ui);
    }

    // The program killed between a part's commit on the server and its
    // delete from Master.db: the file is as the kill leaves it (copied at
    // that point, then put back once the work has ended), the part's rows
    // still there with their keys. The next copy finds them on the server
    // and only deletes them; every other weighing is copied once.
    void killBetweenCommitAndDelete_data() { QO_ENGINE_DATA(); }
    void killBetweenCommitAndDelete()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedParted());
        QTemporaryDir dir;
        const QString atKill = dir.filePath(QStringLiteral("Master-at-kill.db"));
        const QString file = CnLocal().params().database;
        {
            frmImportQuarryDataFromWeight w;
            WindowDriver d(&w);
            QVERIFY(d.show());
            QTRY_VERIFY(!w.reading());
            bool copied = false;
            qotest::HoldWork hold(
                [](const QString& step, qint64 done) { return step == kSaving && done > offlineimport::kPartRows; },
                [&] {
                    copied = CnLocal().exec(QStringLiteral("VACUUM INTO ?"), {atKill});
                    QTest::mouseClick(d.find<QAbstractButton>("cmdDetail"), Qt::LeftButton);
                },
                true);
            QVERIFY(d.press("cmdDetail"));
            QVERIFY(hold.acted());
            QVERIFY2(copied, qPrintable(CnLocal().errorText()));
            QTRY_VERIFY(!w.reading());
        }
        const QString once = eachOnce(offlineimport::kPartRows);
        QVERIFY2(once.isEmpty(), qPrintable(once));

        CnLocal().close();
        for (const QString& beside : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(file + beside);
        QVERIFY(QFile::copy(atKill, file));
        QVERIFY(OpenLocal());
        QCOMPARE(countOf(CnLocal(), "SELECT COUNT(*) FROM RoyaltyPass"), kParted);
        // Every weighing was keyed before the first part went to the server.
        QCOMPARE(countOf(CnLocal(), "SELECT COUNT(*) FROM RoyaltyPass WHERE ImportKey IS NOT NULL"), kParted);

        copiesTheRest(ui);
    }

    // Master.db that cannot be written: the file read-only, its disk
    // read-only (where the file, kept in WAL mode, cannot even be opened),
    // or the disk full from the start or once the first part is on the
    // server (the copy goes on, and its rows cannot leave Master.db). The
    // clerk is told so in the program's words, with the file, its folder
    // and the disk, how many weighings the server holds and how many stay
    // in Master.db for the next Save; nothing is lost, and once the file can
    // be written again the next Save copies every weighing once.
    void unwritableMasterDb_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("way");
        for (const auto& [name, engine] : qotest::engines())
            for (const char* way : {"file read-only", "disk read-only", "disk full", "disk full once a part is saved"})
                QTest::addRow("%s, %s", name, way) << int(engine) << QString::fromLatin1(way);
    }
    void unwritableMasterDb()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, way);
        qotest::SmallDisk disk(64 << 20);
        if (!disk.ok())
            QSKIP(qPrintable(disk.error()));
        Ui::ScriptedUi ui;
        QVERIFY(seedServer(ls().YearCode));
        QVERIFY(seedParted());
        QVERIFY(disk.holdDataFolder());
        const QString file = CnLocal().params().database;
        const QString folder = QFileInfo(disk.path()).canonicalFilePath();
        const bool afterAPart = way == QLatin1String("disk full once a part is saved");
        const bool unopened = way == QLatin1String("disk read-only");
        QString why;
        QString next = QStringLiteral("Let this computer's user write the file, its folder and its disk, then try again.");
        if (way == QLatin1String("file read-only")) {
            if (!qotest::SmallDisk::lockFile(file, true, &why))
                QSKIP(qPrintable(why));
            why = QStringLiteral("the file is read-only.");
        } else if (unopened) {
            CnLocal().close(); // a disk goes read-only with no file open for writing on it
            QVERIFY(disk.setReadOnly(true));
            why = QStringLiteral("the disk that holds it (%1) is mounted read-only.").arg(folder);
        } else {
            QVERIFY(afterAPart || disk.fill());
            why = QStringLiteral("the disk that holds it (%1) is full, 0 KB free.").arg(folder);
            next = QStringLiteral("Free some space on that disk, then try again.");
        }
        const QString said = QStringLiteral("The file Master.db in the folder %1 cannot be %2: %3\r\n%4")
                                 .arg(folder, unopened ? QStringLiteral("opened") : QStringLiteral("written"), why, next);
        const int saved = afterAPart ? kParted : 0;
        {
            frmImportQuarryDataFromWeight w;
            WindowDriver d(&w);
            QVERIFY(d.show());
            QTRY_VERIFY_WITH_TIMEOUT(!w.reading(), kLongWait);
            // A file that cannot be opened: its list says why, and stays empty.
            QCOMPARE(ui.messages(), unopened ? QStringList{said} : QStringList());
            QCOMPARE(w.grid()->rows(), unopened ? 1 : 1 + kParted);
            bool filled = false;
            qotest::HoldWork hold(
                [afterAPart](const QString& step, qint64 done) {
                    return afterAPart && step == kSaving && done > offlineimport::kPartRows;
                },
                [&] { filled = disk.fill(); });
            ui.clear();
            QVERIFY(d.press("cmdDetail"));
            QCOMPARE(filled, afterAPart);
            // Nothing of it read, Save tells the same; nothing written, how
            // many stay; all saved, how many the next Save removes.
            if (unopened)
                QCOMPARE(ui.messages(), QStringList{said});
            else if (saved == 0)
                QCOMPARE(ui.messages(), QStringList{said + QStringLiteral("\r\nNo offline weighing was saved to the "
                                                                          "server: all %1 stay in Master.db for the "
                                                                          "next Save To Online Server.")
                                                                .arg(kParted)});
            else
                QCOMPARE(ui.messages(), QStringList({kDone, said + QStringLiteral("\r\n%1 of the weighings saved could "
                                                                                  "not be removed from Master.db: the "
                                                                                  "next Save To Online Server removes "
                                                                                  "them without saving them again.")
                                                                        .arg(saved)}));
            QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
            QCOMPARE(ui.last()->icon, Ui::Icon::Critical);

            // The file written again.
            if (way == QLatin1String("file read-only"))
                QVERIFY(qotest::SmallDisk::lockFile(file, false));
            else if (unopened)
                QVERIFY(disk.setReadOnly(false));
            else
                disk.spare();
            QTRY_VERIFY(!w.reading());
        }
        // Nothing lost: what was saved on the server once, and every
        // weighing still in Master.db, those saved with their keys.
        CnLocal().close();
        QVERIFY(OpenLocal());
        QStringList first;
        for (int i = 1; i <= saved; ++i)
            first << weightId(i);
        QCOMPARE(rowsOf(CnYear(), "SELECT WeightID FROM RoyaltyPass WHERE ImportKey IS NOT NULL ORDER BY Id"), first);
        QCOMPARE(countOf(CnLocal(), "SELECT COUNT(*) FROM RoyaltyPass"), kParted);
        QCOMPARE(countOf(CnLocal(), "SELECT COUNT(*) FROM RoyaltyPass WHERE ImportKey IS NOT NULL"), saved);

        // The next Save copies the rest, each once.
        copiesTheRest(ui);
    }

    void nextSerial_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("next");
        QTest::newRow("padded") << "000001" << "000002";
        QTest::newRow("grows into the width") << "000999" << "001000";
        QTest::newRow("outgrows the width") << "999999" << "1000000";
        QTest::newRow("unpadded") << "9" << "10";
    }
    void nextSerial()
    {
        QFETCH(QString, serial);
        QFETCH(QString, next);
        QCOMPARE(offlineimport::nextSerial(serial), next);
    }

    // Print, export and grid format hand over the grid and the window's name;
    // a report window not built yet answers with the registry's message.
    void reportButtons()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(seedLocal());
        Ui::ScriptedUi ui;
        frmImportQuarryDataFromWeight w;
        QTRY_VERIFY(!w.reading());
        w.findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
        QCOMPARE(ui.messages(), QStringList{WindowRegistry::notAvailableText()});

        using qotest::GridOutputStandIn;
        auto reject = [](QWidget*) { return int(QDialog::Rejected); };
        GridOutputStandIn::registerAs(QStringLiteral("frmExport"));
        ui.onModal(reject);
        w.findChild<QAbstractButton*>(QStringLiteral("cmdExport"))->click();
        QCOMPARE(GridOutputStandIn::last().report, QStringLiteral("frmImportQuarryDataFromWeight"));
        QCOMPARE(GridOutputStandIn::last().title, QStringLiteral("Royalti Pass"));
        QCOMPARE(GridOutputStandIn::last().grid.data(), w.grid());
        GridOutputStandIn::registerAs(QStringLiteral("frmGridFormat"));
        ui.onModal(reject);
        w.findChild<QAbstractButton*>(QStringLiteral("cmdGrdFormat"))->click();
        QCOMPARE(GridOutputStandIn::last().report, QStringLiteral("frmImportQuarryDataFromWeight"));
        QCOMPARE(GridOutputStandIn::last().grid.data(), w.grid());
        WindowRegistry::clear();
        registerImportWindows();
    }

    // Opened by name as a maximized child of the main window.
    void opensAsMaximizedChild()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmMain m;
        m.quitOnExit = false;
        m.show();
        QWidget* w = m.OpenWindow(QStringLiteral("frmImportQuarryDataFromWeight"), false);
        QVERIFY(qobject_cast<frmImportQuarryDataFromWeight*>(w));
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        QVERIFY(sub->isMaximized());
        w->findChild<QAbstractButton*>(QStringLiteral("cmdExit"))->click();
        QTRY_VERIFY(m.mdiArea()->subWindowList().isEmpty());
    }
};

int main(int argc, char** argv)
{
    qotest::SmallDisk::runAsRoot(argc, argv);
    QApplication app(argc, argv);
    TestImport t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_import.moc"
