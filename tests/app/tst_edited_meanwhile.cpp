// Two stations edit one saved record in every kind of entry window: masters,
// carting bills, delivery challans, inward passes and stationery layouts.
// Both show the record and press Edit; the first types and saves; the second,
// opened before, types into another box and saves. The second is refused
// with a message, the first's save stays as it was, and the second shows the
// record as now saved. Typed again there, its save goes through, and so does
// its next one. The masters kept whole in one grid (the lists, the GST
// rates, the group help) likewise, between two windows.
#include "../weighbridge/tst_challan_fixture.h"
#include "../weighbridge/tst_inward_fixture.h"
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/Registration.h"
#include "billing/older/CartingBillStore.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/EntryWindow.h"
#include "core/entry/ShownRecord.h"
#include "masters/listmasters/ListKind.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "weight_slips/stationery/frmPrintSetting.h"

#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using qotest::WindowDriver;

namespace {

// A carting bill of one line, its party and account in the older party
// table, taxed at 18 %.
bool seedCartingBill()
{
    Connection& c = CnYear();
    if (!c.exec("INSERT INTO pmast (pcode, pname, actype, fixpcode, opbal, debit, credit, clbal) VALUES "
                "(12, 'BHARAT BUILDERS', 1, '', 0, 0, 0, 0), (40, 'CARTING SALES', 11, '', 0, 0, 0, 0)")
        || !c.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                   "(1, 1, 'GST 18%', 1, 0, 18, 9, 9)")
        || !c.exec("DELETE FROM GstTax")
        || !c.exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (1, 'GST 18', 9, 9, 18)"))
        return false;
    older::CartingBill bill;
    bill.invno = QStringLiteral("00001/") + ls().YearCode;
    bill.date = QDate(2024, 5, 10);
    bill.type = 1;
    bill.pcode = 12;
    bill.pcodeC = 40;
    bill.bamt = Decimal(300);
    bill.vatOn = Decimal(300);
    bill.sgstA = bill.cgstA = Decimal(27);
    bill.amount = Decimal(354);
    bill.taxSlots = {{Decimal(300), Decimal(9), Decimal(27), Decimal(9), Decimal(27)}};
    older::CartingLine line;
    line.iname = QStringLiteral("CARTING");
    line.site = QStringLiteral("PUNE SITE");
    line.trip = 3;
    line.ratePer = QStringLiteral("Trip");
    line.rate1 = Decimal(118);
    line.rate = Decimal(100);
    line.iamt = Decimal(300);
    line.taxP = line.tax1P = Decimal(9);
    return c.BeginTrans() && olderbills::SaveCartingBill(c, bill, {line}).done() && c.CommitTrans();
}

struct Kind {
    const char* name;
    const char* window;
    const char* table; // the record: the row of Id 1 (ID for layouts)
    std::function<bool()> seed;
    const char* boxA; // what the first station types
    const char* textA;
    const char* boxB; // what the second types, first and on its later saves
    const char* textB;
    const char* textB2;
    // The layout designer has no opener in the program: it is made here.
    std::function<QWidget*()> make = nullptr;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> k = {
        {"party master", "frmPMast", "PartyMaster",
         [] {
             return CnYear().exec("INSERT INTO PartyMaster (Id, AcType, Name, MobileNo, Gsttinno, isPlant, "
                                  "OpeningStock) VALUES (1, 1, 'ALPHA STONE', '', '', 0, 0)");
         },
         "txtMobile", "9800000001", "txtAdd1", "NEAR BRIDGE", "OLD ROAD"},
        {"place master", "frmPlaceMaster", "PlaceMaster",
         [] { return CnYear().exec("INSERT INTO PlaceMaster (Id, Name) VALUES (1, 'SITE ONE')"); }, "txtName",
         "SITE EAST", "txtName", "SITE WEST", "SITE NORTH"},
        {"carting bill", "frmCSale", "CSAL", seedCartingBill, "txtRMK1", "FIRST REMARK", "txtPlace", "PUNE", "NASIK"},
        {"delivery challan", "frmChallanEntryTerminal", "RoyaltyPass",
         [] {
             return qotest::seedMasters() && qotest::insertPast({1, "000001", QDate(2024, 5, 1)});
         },
         "txtLicNo", "LIC-88", "txtGWT", "32000", "31000"},
        {"inward pass", "frmNewProduction", "RoyaltyPass",
         [] {
             return qotest::seedInwardMasters() && qotest::insertPass({1, "000001", QDate(2024, 5, 1)});
         },
         "txtLicNo", "LIC-88", "txtGWT", "32000", "31000"},
        {"stationery layout", "frmPrintSetting", "PSET",
         [] {
             return CnMain().exec("INSERT INTO PSET (ID, PrintName) VALUES (1, 'CHALLAN')")
                    && CnMain().exec("INSERT INTO PSETM (MastId, PrintName, srno, " + CnMain().dialect().ident("Desc")
                                     + ") VALUES (1, 'CHALLAN', 1, 'Party')");
         },
         "txtPrintName", "CHALLAN A", "txtPrintName", "CHALLAN B", "CHALLAN C", [] { return new frmPrintSetting; }},
    };
    return k;
}

// The record's row as stored, every column as text.
QString storedRow(const Kind& k)
{
    const QString key = QLatin1String(k.table) == QLatin1String("PSET") ? QStringLiteral("ID") : QStringLiteral("Id");
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT * FROM %1 WHERE %2 = 1").arg(QLatin1String(k.table), key));
    if (!q.next())
        return QStringLiteral("gone");
    QStringList out;
    for (int i = 0; i < q.record().count(); ++i)
        out << q.value(i).toString();
    return out.join('|');
}

std::unique_ptr<EntryWindow> openWindow(const Kind& k, Connection* cn)
{
    std::unique_ptr<EntryWindow> w(
        qobject_cast<EntryWindow*>(k.make ? k.make() : WindowRegistry::create(QLatin1String(k.window))));
    if (!w)
        return w;
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    if (cn)
        w->Cn = cn;
    return w;
}

// A master kept whole in one grid: what each window types into which cell
// of its grid (rows counted from the first under the heading).
struct GridKind {
    const char* name;
    const char* window;
    const char* grid;
    int column;
    std::function<bool()> seed;
    const char* textA; // into the first row
    const char* textB; // into the second, first and on the later saves
    const char* textB2;
    const char* savedText;
};

const std::vector<GridKind>& gridKinds()
{
    static const std::vector<GridKind> k = {
        {"district list", "frmDistMast", "grdPlace", 0,
         [] { return CnYear().exec("INSERT INTO DistMast (Name) VALUES ('RAJKOT'), ('SURAT')"); }, "AMRELI", "TAPI",
         "VALSAD", listkinds::district().savedText},
        {"GST rates", "frmVatTax", "grdTax", 1,
         [] {
             return CnYear().exec("DELETE FROM GstTax")
                    && CnYear().exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES "
                                     "(1, 'GST 5', 2.5, 2.5, 5), (2, 'GST 12', 6, 6, 12)");
         },
         "GST 5 %", "GST 12 %", "GST TWELVE", "Tax saved successfully"},
        {"group help", "frmGrhelp", "grdGroup", 1,
         [] {
             return CnYear().exec("INSERT INTO GRHELP (Id, AcType, Description, SchNo) VALUES "
                                  "(1, 1, 'DEBTORS', 0), (2, 2, 'CREDITORS', 0)");
         },
         "SUNDRY DEBTORS", "SUNDRY CREDITORS", "TRADE CREDITORS", "Record hase been saved"},
    };
    return k;
}

QStringList column(const Grid* g, int col)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

// One row a kind on each engine.
template <class K> void addKindRows(const std::vector<K>& kinds)
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("kind");
    for (const qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
        if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
            continue;
        for (size_t i = 0; i < kinds.size(); ++i)
            QTest::addRow("%s: %s", qPrintable(qotest::engineName(e)), kinds[i].name) << int(e) << int(i);
    }
}

} // namespace

class TestEditedMeanwhile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllWindows(); }
    void everyKind_data();
    void everyKind();
    void gridMasters_data();
    void gridMasters();

private:
    Ui::ScriptedUi m_ui;
};

void TestEditedMeanwhile::everyKind_data() { addKindRows(kinds()); }

void TestEditedMeanwhile::everyKind()
{
    QO_ENGINE_DB(db);
    QFETCH(int, kind);
    const Kind& k = kinds()[size_t(kind)];
    // No indicator on the weighbridge windows' port.
    QTemporaryDir none;
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
    QVERIFY2(k.seed(), qPrintable(CnYear().errorText()));
    auto second = db.openSecond();
    QVERIFY(second && second->isOpen());

    const auto a = openWindow(k, nullptr);
    const auto b = openWindow(k, second.get());
    QVERIFY(a && b);
    for (EntryWindow* w : {a.get(), b.get()}) {
        QVERIFY(qotest::showActive(w));
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QCOMPARE(w->Mode, int(EntryWindow::Editing));
    }
    const auto typeAndSave = [&](EntryWindow* w, const char* box, const char* text) {
        QVERIFY(qotest::showActive(w));
        QVERIFY(WindowDriver(w).set(box, QString::fromLatin1(text)));
        m_ui.clear();
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(w->Mode, int(EntryWindow::Browse));
    };

    typeAndSave(a.get(), k.boxA, k.textA);
    QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
    const QString savedByA = storedRow(k);

    typeAndSave(b.get(), k.boxB, k.textB);
    QCOMPARE(m_ui.messages(), QStringList{ShownRecord::changedMessage()});
    QCOMPARE(m_ui.last()->title, QStringLiteral("Record Changed"));
    QCOMPARE(storedRow(k), savedByA);
    QCOMPARE(WindowDriver(b.get()).read(k.boxA), WindowDriver(a.get()).read(k.boxA));
    QVERIFY(!CnYear().inTransaction() && !second->inTransaction());

    // Typed again over the record as it now stands, and saved twice; what
    // the first station typed elsewhere stays.
    for (const char* text : {k.textB, k.textB2}) {
        QVERIFY(WindowDriver::click(b->cmdEdit));
        typeAndSave(b.get(), k.boxB, text);
        QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
        if (qstrcmp(k.boxA, k.boxB) != 0)
            QCOMPARE(WindowDriver(b.get()).read(k.boxA), WindowDriver(a.get()).read(k.boxA));
    }
    QVERIFY(storedRow(k) != savedByA);
    a->close();
    b->close();
}

void TestEditedMeanwhile::gridMasters_data() { addKindRows(gridKinds()); }

void TestEditedMeanwhile::gridMasters()
{
    QO_ENGINE_DB(db);
    QFETCH(int, kind);
    const GridKind& k = gridKinds()[size_t(kind)];
    QVERIFY2(k.seed(), qPrintable(CnYear().errorText()));
    std::unique_ptr<QWidget> a(WindowRegistry::create(QLatin1String(k.window)));
    std::unique_ptr<QWidget> b(WindowRegistry::create(QLatin1String(k.window)));
    QVERIFY(a && b);
    for (QWidget* w : {a.get(), b.get()})
        QVERIFY(qotest::showActive(w));
    QVERIFY(WindowDriver::worksEnded()); // their rows are in
    auto* ga = WindowDriver(a.get()).find<Grid>(k.grid);
    auto* gb = WindowDriver(b.get()).find<Grid>(k.grid);
    QVERIFY(ga && gb);
    const auto typeAndSave = [&](QWidget* w, Grid* g, int row, const char* text) {
        QVERIFY(qotest::showActive(w));
        QVERIFY(WindowDriver::typeCell(g, g->fixedRows() + row, k.column, QString::fromLatin1(text)));
        m_ui.clear();
        QVERIFY(WindowDriver(w).press("cmdSave"));
        QVERIFY(WindowDriver::worksEnded()); // shown again as stored
    };

    typeAndSave(a.get(), ga, 0, k.textA);
    QCOMPARE(m_ui.messages(), QStringList{QString::fromLatin1(k.savedText)});
    typeAndSave(b.get(), gb, 1, k.textB);
    QCOMPARE(m_ui.messages(), QStringList{ShownRecord::changedMessage()});
    QCOMPARE(column(gb, k.column), column(ga, k.column));

    for (const char* text : {k.textB, k.textB2}) {
        typeAndSave(b.get(), gb, 1, text);
        QCOMPARE(m_ui.messages(), QStringList{QString::fromLatin1(k.savedText)});
    }
    // A window opened now shows both stations' entries.
    std::unique_ptr<QWidget> c(WindowRegistry::create(QLatin1String(k.window)));
    QVERIFY(c && qotest::showActive(c.get()));
    QVERIFY(WindowDriver::worksEnded());
    QCOMPARE(column(WindowDriver(c.get()).find<Grid>(k.grid), k.column).mid(0, 2),
             QStringList({QString::fromLatin1(k.textA), QString::fromLatin1(k.textB2)}));
}

QTEST_MAIN(TestEditedMeanwhile)
#include "tst_edited_meanwhile.moc"
