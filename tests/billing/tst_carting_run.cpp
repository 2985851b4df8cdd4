// Carting bills generated from carting trips through the window: runs of a
// truck, place and rate unit become one line, parties whose trips have no
// quantity are left out alone, two stations get distinct numbers, and a
// generated bill edited or deleted in the carting entry, reached from the
// carting sales register, carries or frees its trips.
#include "BillFixture.h"
#include "ListReadFailure.h"
#include "RunDriver.h"
#include "billing/BillingWindows.h"
#include "billing/older/CartingBillStore.h"
#include "billing/run/CartingRun.h"
#include "billing/tax/SummaryBill.h"
#include "billing/windows/frmBillGenCarting.h"
#include "billing/windows/frmCSale.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "older_reports/stock/OlderStockWindows.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "report_output/settings/ReportSettings.h"
#include "reports/framework/ReportWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPointer>
#include <QSqlRecord>
#include <QTest>

using namespace billfix;

namespace {

// Sales account 900; retail parties 1 ASHOK, 2 BALAJI, 3 CHAMPA; tax party 4 DEV.
bool cartingMasters(Connection& cn)
{
    return cn.exec("INSERT INTO pmast (pcode, pname, actype, invtype, tinno) VALUES "
                   "(900, 'CARTING SALES', 11, '', ''), (1, 'ASHOK', 1, 'RT', 'T-1'), (2, 'BALAJI', 1, 'RT', ''), "
                   "(3, 'CHAMPA', 1, 'RT', ''), (4, 'DEV', 1, 'TX', '24DEV')");
}

struct Trip {
    int id, party;
    const char *truck, *place, *per, *qty, *amount;
    int dayOfApril;
};

bool addTrips(Connection& cn, std::initializer_list<Trip> trips)
{
    for (const Trip& t : trips)
        if (!cn.exec("INSERT INTO Carting (id, pcode, date, trno, place, rateper, Qty, Amount, dbc, BILLNO) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'CART', '')",
                     {t.id, t.party, DateToDb(day(t.dayOfApril)), t.truck, t.place, t.per, t.qty, t.amount}))
            return false;
    return true;
}

// Trips of April 3rd of ASHOK, BALAJI and CHAMPA, the masters first.
bool threePartiesTrips(Connection& cn)
{
    return cartingMasters(cn)
        && addTrips(cn, {{1, 1, "GJ1", "P", "Ton", "10", "1000", 3}, {2, 2, "GJ2", "P", "Ton", "4", "400", 3},
                         {3, 3, "GJ3", "P", "Ton", "2", "200", 3}});
}

// A run over April for the parties, its first number proposed or typed.
billrun::CartingRequest aprilRun(std::initializer_list<int> parties, const QString& number, bool proposed)
{
    billrun::CartingRequest rq;
    rq.from = day(1);
    rq.to = day(30);
    rq.billDate = day(30);
    rq.salesAccount = 900;
    rq.firstNumber = number;
    rq.numberProposed = proposed;
    for (int party : parties)
        rq.parties.push_back({party, QStringLiteral("P%1").arg(party), QString()});
    return rq;
}

// A carting bill of that number typed in the carting entry for DEV.
bool typedCartingBill(Connection& cn, const QString& number)
{
    older::CartingBill typed;
    typed.invno = number;
    typed.date = day(7);
    typed.pcode = 4;
    return cn.BeginTrans() && olderbills::SaveCartingBill(cn, typed, {}).done() && cn.CommitTrans();
}

// Each carting line as "number trips unit qty rate amount", "|" between lines.
QString lines(Connection& cn)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT Invno, Trip, rateper, Qty, Rate, Iamt FROM ciled ORDER BY Invno, rateper DESC");
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        FormatQty(Decimal::fromVariant(q.value(3))), FormatQty(Decimal::fromVariant(q.value(4))),
                        FormatAmount(Decimal::fromVariant(q.value(5))));
    return out.join('|');
}

// The rows of a query, numbers written shortest ("1234.5"), "|" between rows.
QString rowsOf(Connection& cn, const char* sql)
{
    QStringList out;
    QSqlQuery q = cn.query(QString::fromLatin1(sql));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) {
            Decimal d;
            const QString text = q.value(i).toString();
            row << (Decimal::tryParse(text, &d) ? d.toString() : text);
        }
        out << row.join(' ');
    }
    return out.join('|');
}

// The run over April through its window, the parties named ticked.
void generate(const QStringList& parties)
{
    Ui::ScriptedUi ui;
    frmBillGenCarting w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
    for (const QString& name : parties) {
        const int r = rundrive::rowOf(w.grdParty, 2, name);
        QVERIFY2(r > 0, qPrintable(name));
        rundrive::tick(w.grdParty, r);
    }
    QVERIFY(d.press("cmdOk"));
    QVERIFY2(ui.messages().join('\n').contains("Generate Successfully"), qPrintable(ui.messages().join('\n')));
}

// The carting bill window as the clerk reaches it: the carting sales
// register over April, the bill's row chosen and Enter pressed.
struct FromRegister {
    std::unique_ptr<QWidget> owner;
    QPointer<frmCSale> bill;

    explicit FromRegister(const QString& number)
    {
        auto* w =
            qobject_cast<reports::ReportWindow*>(WindowRegistry::create(QStringLiteral("rptCartingSalesRep"), nullptr));
        owner.reset(w);
        qotest::WindowDriver d(w);
        if (!w || !d.show() || !d.set("txtFDate", "01-04-2024") || !d.set("txtTDate", "30-04-2024")
            || !d.press("cmdDetail"))
            return;
        Grid* g = w->grid();
        const int row = rundrive::rowOf(g, 0, number);
        if (row < 0 || !qotest::WindowDriver::clickCell(g, row, 2))
            return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmCSale*>(top); f && f->isVisible())
                bill = f;
        if (bill && !qotest::WindowDriver(bill).show())
            bill = nullptr;
    }
    ~FromRegister() { delete bill.data(); }
};

// Each line's figures as "trips unit qty rate amount" and the bill's as
// "bamt round amount sgst cgst igst", "|" between them.
QString figures(Connection& cn)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT Trip, rateper, Qty, Rate, Iamt FROM ciled ORDER BY rateper DESC");
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.value(0).toString(), q.value(1).toString(), FormatQty(Decimal::fromVariant(q.value(2))),
                        FormatQty(Decimal::fromVariant(q.value(3))), FormatAmount(Decimal::fromVariant(q.value(4))));
    return out.join('|') + '|'
           + rowsOf(cn, "SELECT bamt, Round, Amount, COALESCE(SGst_A, 0), COALESCE(CGst_A, 0), COALESCE(IGST_A, 0) "
                        "FROM CSAL");
}

// The ledger lines and the balances they moved.
QString ledger(Connection& cn)
{
    return rowsOf(cn, "SELECT pcode, pcodec, nt, amount FROM gl_led ORDER BY nt, pcode") + '|'
           + rowsOf(cn, "SELECT pcode, debit, credit FROM pmast WHERE pcode IN (1, 900) ORDER BY pcode");
}

// ASHOK's trips of April billed by the run's window: three of 30.5 tons for
// 2234.50, 73.262 a ton, which 30.5 tons at does not give again, and one of
// 2 brass for 500; a tax type of 9 + 9 %, and the bill posted on its amount
// and bamt + Round. The windows of the register and the bill registered.
void billTonsAndBrass(Connection& cn)
{
    QVERIFY2(cartingMasters(cn)
                 && cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                            "(1, 1, 'GST 18%', 1, 0, 18, 9, 9)")
                 && cn.exec("INSERT INTO gl_post (dbc, amount, partyd, partyC, nt, billno, date, duedate, rmk) VALUES "
                            "('CSAL', 'Amount', 'Pcode', 'PCodeC', 'D', 'Invno', 'Date', '', ''), "
                            "('CSAL', 'bamt + Round', 'PCodeC', 'Pcode', 'C', 'Invno', 'Date', '', '')")
                 && addTrips(cn, {{1, 1, "GJ1", "SITE P", "Ton", "10", "1000", 3},
                                  {2, 1, "GJ1", "SITE P", "Ton", "12", "1200", 4},
                                  {3, 1, "GJ1", "SITE P", "Ton", "8.5", "34.50", 5},
                                  {4, 1, "GJ1", "SITE P", "Brass", "2", "500", 5}}),
             qPrintable(cn.errorText()));
    WindowRegistry::clear();
    registerBillingWindows();
    registerOlderStockWindows();
    generate({"ASHOK"});
}

} // namespace

class TestCartingRun : public QObject {
    Q_OBJECT
private slots:
    void throughWindow_data() { QO_ENGINE_DATA(); }
    void throughWindow();
    void twoStations_data() { QO_ENGINE_DATA(); }
    void twoStations();
    void longNumbersCountOn_data();
    void longNumbersCountOn();
    void deletedBillFreesTrips_data() { QO_ENGINE_DATA(); }
    void deletedBillFreesTrips();
    void editedBillCarriesItsTrips_data();
    void editedBillCarriesItsTrips();
    void editedBillKeepsItsFigures_data();
    void editedBillKeepsItsFigures();
    void ownGstOfAnotherKind_data() { QO_ENGINE_DATA(); }
    void ownGstOfAnotherKind();
    void salesAccountHelp_data() { QO_ENGINE_DATA(); }
    void salesAccountHelp();
    void opensWhileItsBoxesAreRead_data() { QO_ENGINE_DATA(); }
    void opensWhileItsBoxesAreRead();
    void runsNothingOnBoxesNotRead_data();
    void runsNothingOnBoxesNotRead();
};

void TestCartingRun::throughWindow()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn)
                 && addTrips(cn, {{1, 1, "GJ1", "SITE P", "Ton", "10", "1000", 3},
                                  {2, 1, "GJ1", "SITE P", "Ton", "12", "1200", 4},
                                  {3, 1, "GJ1", "SITE P", "Ton", "8", "800", 5},
                                  {4, 1, "GJ1", "SITE P", "Brass", "2", "500", 5},
                                  {5, 2, "GJ2", "SITE Q", "Ton", "5", "1234.50", 6},
                                  {6, 3, "GJ3", "SITE R", "Ton", "0", "0", 6},
                                  {7, 4, "GJ4", "SITE S", "Ton", "3", "300", 6}}),
             qPrintable(cn.errorText()));

    Ui::ScriptedUi ui;
    frmBillGenCarting w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QCOMPARE(d.read("txtInvNo"), QStringLiteral("R00001")); // retail chosen at opening
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
    // Retail parties only.
    QStringList listed;
    for (int r = w.grdParty->fixedRows(); r < w.grdParty->rows(); ++r)
        listed << w.grdParty->textMatrix(r, 2);
    QCOMPARE(listed.join(','), QStringLiteral("ASHOK,BALAJI,CHAMPA"));
    for (int r = w.grdParty->fixedRows(); r < w.grdParty->rows(); ++r)
        rundrive::tick(w.grdParty, r);
    QVERIFY(d.press("cmdOk"));
    const QString said = ui.messages().join('\n');
    QVERIFY2(said.contains("Generate Successfully") && said.contains("R00001, R00002")
                 && said.contains("CHAMPA: trips without quantity"),
             qPrintable(said));

    // Three trips of one truck, place and unit are one line; the other unit a line of its own.
    QCOMPARE(lines(cn), QStringLiteral("R00001 3 Ton 30.000 100.000 3000.00|R00001 1 Brass 2.000 250.000 500.00|"
                                       "R00002 1 Ton 5.000 246.900 1234.50"));
    QCOMPARE(rowsOf(cn, "SELECT Invno, Pcode, PCodeC, invtype, bamt, Round, Amount FROM CSAL ORDER BY Id"),
             QStringLiteral("R00001 1 900 R 3500 0 3500|R00002 2 900 R 1234.5 -0.5 1234"));
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"),
             QStringLiteral("1=R00001 2=R00001 3=R00001 4=R00001 5=R00002 6= 7="));
    QCOMPARE(cn.scalar("SELECT tinno FROM pmast WHERE pcode = 1").toString(), QStringLiteral("T-1"));
}

void TestCartingRun::twoStations()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(threePartiesTrips(cn));
    auto second = db.openSecond();
    QVERIFY(second);
    // Both stations were shown R00001 before either generated.
    auto request = [](int party, const QString& number, bool proposed) { return aprilRun({party}, number, proposed); };
    QCOMPARE(billrun::NextCartingNumber(*second, 'R'), QStringLiteral("R00001"));
    QVERIFY(billrun::GenerateCartingBills(cn, request(1, "R00001", true)).ok);
    const billrun::Result b = billrun::GenerateCartingBills(*second, request(2, "R00001", true));
    QVERIFY2(b.ok, qPrintable(b.refusal.message + second->errorText()));
    QCOMPARE(b.bills.front().number, QStringLiteral("R00002"));
    // A number typed at the second station that the first used is refused, nothing written.
    const billrun::Result c = billrun::GenerateCartingBills(*second, request(3, "R00002", false));
    QVERIFY(!c.ok);
    QVERIFY(c.refusal.message.contains("Already Exists"));
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"), QStringLiteral("1=R00001 2=R00002 3="));
    // The tax series counts apart.
    QCOMPARE(billrun::NextCartingNumber(cn, 'T'), QStringLiteral("T00001"));

    // The second station types a carting bill numbered R00004 in the
    // carting entry; a run of the first station over three parties, shown
    // R00003 before, passes over that number.
    QVERIFY(addTrips(cn, {{4, 1, "GJ1", "P", "Ton", "1", "100", 5}, {5, 2, "GJ2", "P", "Ton", "1", "100", 5}}));
    const QString shownFirst = billrun::NextCartingNumber(cn, 'R');
    QCOMPARE(shownFirst, QStringLiteral("R00003"));
    QVERIFY(typedCartingBill(*second, QStringLiteral("R00004")));
    const billrun::Result run = billrun::GenerateCartingBills(cn, aprilRun({1, 2, 3}, shownFirst, true));
    QVERIFY2(run.ok && run.bills.size() == 3, qPrintable(run.refusal.message + cn.errorText()));
    QCOMPARE(run.bills[0].number + ' ' + run.bills[1].number + ' ' + run.bills[2].number,
             QStringLiteral("R00003 R00005 R00006"));
    QCOMPARE(pairs(cn, "SELECT UPPER(Invno), COUNT(*) FROM CSAL GROUP BY UPPER(Invno) HAVING COUNT(*) > 1"), QString());
}

// A run over three parties from a typed first number of more digits than a
// 64-bit number holds, or numbered by date, counts on digit by digit and
// passes over a number a typed carting bill of another width carries.
void TestCartingRun::longNumbersCountOn_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<QString>("numbers");
    for (const auto& [name, engine] : qotest::engines()) {
        const auto row = [&](const char* tag) -> QTestData& {
            return QTest::addRow("%s %s", tag, name) << int(engine);
        };
        row("ten digits by date") << "r2024043001"
                                  << "R002024043002"
                                  << "R2024043001 R2024043003 R2024043004";
        row("past 64 bits") << "R" + QString(19, u'9') + "8"
                            << "R" + QString(20, u'9') << "R" + QString(19, u'9') + "8 R1" + QString(20, u'0') + " R1"
                                                               + QString(19, u'0') + "1";
    }
}

void TestCartingRun::longNumbersCountOn()
{
    QFETCH(int, engine);
    QFETCH(QString, typed);
    QFETCH(QString, inTheWay);
    QFETCH(QString, numbers);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(threePartiesTrips(cn));
    QVERIFY(typedCartingBill(cn, inTheWay));
    const billrun::Result run = billrun::GenerateCartingBills(cn, aprilRun({1, 2, 3}, typed, false));
    QVERIFY2(run.ok && run.bills.size() == 3, qPrintable(run.refusal.message + cn.errorText()));
    QCOMPARE(run.bills[0].number + ' ' + run.bills[1].number + ' ' + run.bills[2].number, numbers);
}

// A generated bill deleted in the carting entry leaves its trips without a
// number: the party is listed again and its trips go into the next bill.
void TestCartingRun::deletedBillFreesTrips()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(cartingMasters(cn)
            && addTrips(cn, {{1, 1, "GJ1", "P", "Ton", "10", "1000", 3}, {2, 2, "GJ2", "P", "Ton", "4", "400", 3},
                             {3, 2, "GJ2", "P", "Ton", "6", "600", 4}}));
    generate({"ASHOK", "BALAJI"});
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"), QStringLiteral("1=R00001 2=R00002 3=R00002"));

    // The clerk deletes BALAJI's bill, the last one, in the carting entry.
    {
        frmCSale w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        qotest::WindowDriver d(&w);
        QVERIFY(d.show());
        QCOMPARE(w.txtInvNo->text(), QStringLiteral("R00002"));
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        QVERIFY(d.press("cmdDelete"));
    }
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"), QStringLiteral("1=R00001 2= 3="));
    generate({"BALAJI"});
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"), QStringLiteral("1=R00001 2=R00002 3=R00002"));
    QCOMPARE(rowsOf(cn, "SELECT Invno, Pcode, bamt FROM CSAL ORDER BY Id"), QStringLiteral("R00001 1 1000|R00002 2 1000"));
}

// A generated bill edited in the carting entry reached from the register:
// a new number goes onto its trips; the trips another party or a shorter
// period leaves out are freed, and the clerk is told. Deleted afterwards,
// the bill frees every trip it carries; the other party's bill keeps its own.
void TestCartingRun::editedBillCarriesItsTrips_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("told");
    const struct {
        const char *name, *box, *typed, *marks;
        int freed;
    } cases[] = {
        {"number", "txtInvNo", "R00009", "1=R00009 2=R00009 3=R00009 4=R00002 5=", 0},
        {"party", "cmbPcode", "CHAMPA", "1= 2= 3= 4=R00002 5=", 3},
        {"to date", "txtTDate", "15-04-2024", "1=R00001 2=R00001 3= 4=R00002 5=", 1},
    };
    QList<int> engines{int(qotest::Engine::SQLite)};
    if (qotest::pgAvailable())
        engines << int(qotest::Engine::PostgreSQL);
    for (int engine : engines)
        for (const auto& c : cases)
            QTest::addRow("%s %s", qPrintable(qotest::engineName(qotest::Engine(engine))), c.name)
                << engine << QString::fromLatin1(c.box) << QString::fromLatin1(c.typed) << QString::fromLatin1(c.marks)
                << (c.freed ? olderbills::CartingTripsFreedMessage(c.freed) : QString());
}

void TestCartingRun::editedBillCarriesItsTrips()
{
    QFETCH(int, engine);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, marks);
    QFETCH(QString, told);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn)
                 && cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                            "(1, 1, 'GST 18%', 1, 0, 18, 9, 9)")
                 && addTrips(cn, {{1, 1, "GJ1", "P", "Ton", "10", "1000", 3},
                                  {2, 1, "GJ1", "P", "Ton", "4", "400", 10},
                                  {3, 1, "GJ1", "P", "Ton", "6", "600", 20},
                                  {4, 2, "GJ2", "P", "Ton", "5", "500", 5},
                                  {5, 3, "GJ3", "P", "Ton", "2", "200", 8}}),
             qPrintable(cn.errorText()));
    WindowRegistry::clear();
    registerBillingWindows();
    registerOlderStockWindows();
    generate({"ASHOK", "BALAJI"});
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"),
             QStringLiteral("1=R00001 2=R00001 3=R00001 4=R00002 5="));

    {
        Ui::ScriptedUi ui;
        FromRegister opened(QStringLiteral("R00001"));
        QVERIFY(opened.bill);
        frmCSale& w = *opened.bill;
        QCOMPARE(w.txtInvNo->text(), QStringLiteral("R00001"));
        qotest::WindowDriver d(&w);
        QVERIFY(d.press("cmdEdit"));
        QVERIFY(d.set("cmbType", "GST 18%")); // a generated bill has none
        QVERIFY(d.set(qPrintable(box), typed));
        QVERIFY(d.press("cmdSave"));
        QCOMPARE(ui.messages().join('\n'), told);
        QTRY_VERIFY(!opened.bill || !opened.bill->isVisible()); // a bill opened from a row closes after Save
    }
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"), marks);
    QCOMPARE(cn.scalar("SELECT invtype FROM CSAL WHERE Pcode <> 2").toString(), QStringLiteral("R"));

    const QString number = box == QLatin1String("txtInvNo") ? typed : QStringLiteral("R00001");
    {
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        FromRegister opened(number);
        QVERIFY(opened.bill);
        QVERIFY(qotest::WindowDriver(opened.bill).press("cmdDelete"));
    }
    QCOMPARE(pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"), QStringLiteral("1= 2= 3= 4=R00002 5="));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM CSAL").toInt(), 1);
    WindowRegistry::clear();
}

// A generated bill edited in the carting entry reached from the register,
// under the tax type the clerk must choose to save: the lines keep their
// rate, their basis and their amount, and the bill its totals and ledger
// lines, whatever else changed; a line whose rate the clerk types is
// worked out again from it.
void TestCartingRun::editedBillKeepsItsFigures_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("figuresAfter"); // empty: as generated
    QTest::addColumn<QString>("ledgerAfter");  // empty: as generated
    const struct {
        const char *change, *figures, *ledger;
    } cases[] = {
        {"remark", "", ""},
        {"number", "", ""},
        {"tripwise", "", ""},
        {"description", "", ""},
        // The trips of a line reckoned on its quantity change nothing else.
        {"trips", "4 Ton 30.500 73.262 2234.50|1 Brass 2.000 250.000 500.00|2734.5 -0.5 2734 0 0 0", ""},
        // Its quantity: the amount at its own rate, to the thousandth.
        {"quantity", "3 Ton 31.000 73.262 2271.12|1 Brass 2.000 250.000 500.00|2771.12 -0.12 2771 0 0 0",
         "900 1 C 2771|1 900 D 2771|1 2771 0|900 0 2771"},
        // Its rate with GST: a line of the bill's tax type, as one typed.
        {"rate", "3 Ton 30.500 73.262 2234.50|1 Brass 2.000 254.240 508.48|2742.98 -0.5 2834 45.76 45.76 0",
         "900 1 C 2742.48|1 900 D 2834|1 2834 0|900 0 2742.48"},
    };
    QList<int> engines{int(qotest::Engine::SQLite)};
    if (qotest::pgAvailable())
        engines << int(qotest::Engine::PostgreSQL);
    for (int engine : engines)
        for (const auto& c : cases)
            QTest::addRow("%s %s", qPrintable(qotest::engineName(qotest::Engine(engine))), c.change)
                << engine << QString::fromLatin1(c.change) << QString::fromLatin1(c.figures)
                << QString::fromLatin1(c.ledger);
}

void TestCartingRun::editedBillKeepsItsFigures()
{
    QFETCH(int, engine);
    QFETCH(QString, change);
    QFETCH(QString, figuresAfter);
    QFETCH(QString, ledgerAfter);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    billTonsAndBrass(cn);
    if (QTest::currentTestFailed())
        return;
    const QString generated = figures(cn);
    const QString posted = ledger(cn);
    QCOMPARE(generated, QStringLiteral("3 Ton 30.500 73.262 2234.50|1 Brass 2.000 250.000 500.00|"
                                       "2734.5 -0.5 2734 0 0 0"));
    QCOMPARE(posted, QStringLiteral("900 1 C 2734|1 900 D 2734|1 2734 0|900 0 2734"));

    {
        Ui::ScriptedUi ui;
        FromRegister opened(QStringLiteral("R00001"));
        QVERIFY(opened.bill);
        frmCSale& w = *opened.bill;
        Grid* g = w.grdItem;
        const int ton = rundrive::rowOf(g, frmCSale::ColUnit, "Ton");
        const int brass = rundrive::rowOf(g, frmCSale::ColUnit, "Brass");
        QVERIFY(ton > 0 && brass > 0);
        // A line without tax shows its rate as its rate with GST.
        QCOMPARE(g->textMatrix(brass, frmCSale::ColRate1), QStringLiteral("250.00"));
        QCOMPARE(w.lblNetAmt->text(), QStringLiteral("2734.00"));
        qotest::WindowDriver d(&w);
        QVERIFY(d.press("cmdEdit"));
        QVERIFY(d.set("cmbType", "GST 18%")); // a generated bill has none
        if (change == QLatin1String("remark"))
            QVERIFY(d.set("txtRMK1", "April carting"));
        else if (change == QLatin1String("number"))
            QVERIFY(d.set("txtInvNo", "R00009"));
        else if (change == QLatin1String("tripwise"))
            QVERIFY(d.set("chkTrip", "1"));
        else if (change == QLatin1String("description"))
            QVERIFY(qotest::WindowDriver::typeCell(g, ton, frmCSale::ColSite, "SITE P TO Q"));
        else if (change == QLatin1String("trips"))
            QVERIFY(qotest::WindowDriver::typeCell(g, ton, frmCSale::ColTrips, "4"));
        else if (change == QLatin1String("quantity"))
            QVERIFY(qotest::WindowDriver::typeCell(g, ton, frmCSale::ColQty, "31"));
        else if (change == QLatin1String("rate"))
            QVERIFY(qotest::WindowDriver::typeCell(g, brass, frmCSale::ColRate1, "300"));
        QVERIFY(d.press("cmdSave"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QTRY_VERIFY(!opened.bill || !opened.bill->isVisible());
    }
    QCOMPARE(figures(cn), figuresAfter.isEmpty() ? generated : figuresAfter);
    QCOMPARE(ledger(cn), ledgerAfter.isEmpty() ? posted : ledgerAfter);
    WindowRegistry::clear();
}

// A line of its own figures with its own IGST, under a tax type within the
// state, would lose that GST: the save says so and writes nothing.
void TestCartingRun::ownGstOfAnotherKind()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    billTonsAndBrass(cn);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(cn.exec("UPDATE ciled SET Tax2_P = 18 WHERE rateper = 'Brass'"));
    const QString generated = figures(cn);

    Ui::ScriptedUi ui;
    FromRegister opened(QStringLiteral("R00001"));
    QVERIFY(opened.bill);
    frmCSale& w = *opened.bill;
    const int brass = rundrive::rowOf(w.grdItem, frmCSale::ColUnit, "Brass");
    QCOMPARE(w.grdItem->textMatrix(brass, frmCSale::ColRate1), QStringLiteral("295.00"));
    qotest::WindowDriver d(&w);
    QVERIFY(d.press("cmdEdit"));
    QVERIFY(d.set("cmbType", "GST 18%"));
    QVERIFY(d.set("txtRMK1", "April carting"));
    QVERIFY(d.press("cmdSave"));
    billtax::TaxPercents igst;
    igst.igstP = Decimal(18);
    QCOMPARE(ui.messages(), QStringList{billtax::OwnGstRefusal(igst, true, brass)});
    QVERIFY(ui.messages().front().startsWith(QStringLiteral("Line %1 carries its own IGST").arg(brass)));
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QCOMPARE(figures(cn), generated);
    QCOMPARE(cn.scalar("SELECT COALESCE(Rmk, '') FROM CSAL").toString(), QString());
    WindowRegistry::clear();
}

// F1 in the sales account opens the list of every account under its title;
// the account chosen there comes back into the box with its code.
void TestCartingRun::salesAccountHelp()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn) && cn.exec("INSERT INTO pmast (pcode, pname, actype) VALUES (901, 'TRANSPORT INCOME', 11)"),
             qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    frmBillGenCarting w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QCOMPARE(w.cmbPcodec->currentText(), QStringLiteral("CARTING SALES"));
    QString title;
    QCOMPARE(rundrive::helpChoose(ui, w.cmbPcodec, "TRANS", &title), QStringLiteral("TRANSPORT INCOME"));
    QCOMPARE(title, QStringLiteral("frmHelp Sales A/c Help"));
    QCOMPARE(w.cmbPcodec->currentData().toInt(), 901);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

// The window shows at once while its kept period, its sales accounts and its
// next number are read (the read held after its first row; nothing read on
// the window's thread): the clerk types the period over the financial year
// shown, and it stays when the kept one comes in; the clerk ticks
// the parties and types a first number meanwhile; O.K. then waits for the
// boxes, saying so. Once they are in, the first account is chosen, the number
// typed stays (the one proposed does not take its place), and the run bills
// from it.
void TestCartingRun::opensWhileItsBoxesAreRead()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(threePartiesTrips(cn), qPrintable(cn.errorText()));
    AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
    Ui::ScriptedUi ui;
    // A period kept from before: read with the boxes, a period typed meanwhile stays.
    QVERIFY(report_output::ReportSettingsStore(cn).savePeriod(QStringLiteral("frmBillGenCarting"), QDate(2024, 5, 1),
                                                              QDate(2024, 5, 31)));
    GridFeed::holdReadsAfter(1);
    const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
    QStringList onItsThread;
    for (Connection* c : {&CnMain(), &CnYear()})
        c->setStatementObserver([&onItsThread](const QString& sql, const QVariantList&) { onItsThread << sql; });
    frmBillGenCarting w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    for (Connection* c : {&CnMain(), &CnYear()})
        c->setStatementObserver({});
    QVERIFY2(onItsThread.isEmpty(), qPrintable(onItsThread.join('\n')));
    QCOMPARE(d.read("txtFDate"), FormatDate(ls().FinYearFrom));
    QCOMPARE(w.cmbPcodec->count(), 0);
    QCOMPARE(d.read("txtInvNo"), QString());
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
    QCOMPARE(w.grdParty->rows() - w.grdParty->fixedRows(), 3);
    for (int r = w.grdParty->fixedRows(); r < w.grdParty->rows(); ++r)
        rundrive::tick(w.grdParty, r);
    QVERIFY(d.set("txtInvNo", "R00007"));
    QVERIFY(d.press("cmdOk"));
    auto* step = w.findChild<QLabel*>(QStringLiteral("lblProgress"));
    QVERIFY(step && step->isVisible());
    QCOMPARE(step->text(), QStringLiteral("Reading the lists"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM CSAL").toInt(), 0);

    GridFeed::holdReadsAfter(0);
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(d.read("txtFDate"), QStringLiteral("01-04-2024"));
    QCOMPARE(d.read("txtTDate"), QStringLiteral("30-04-2024"));
    const QString said = ui.messages().join('\n');
    QVERIFY2(said.contains("Generate Successfully") && said.contains("R00007, R00008, R00009"), qPrintable(said));
    QCOMPARE(rowsOf(cn, "SELECT Invno, Pcode, PCodeC FROM CSAL ORDER BY Id"),
             QStringLiteral("R00007 1 900|R00008 2 900|R00009 3 900"));
}

void TestCartingRun::runsNothingOnBoxesNotRead_data()
{
    qotest::addListFailureRows("O.K.");
}

// The boxes' lists that could not be read (before O.K. is pressed, or
// while it waits for them) never let the run bill with an account typed
// that no list has given its code: nothing is billed, the clerk is told,
// and the account typed, the party ticked and the number typed stay. O.K.
// pressed again with the server answering reads the lists again and bills
// the party ticked to the account typed.
void TestCartingRun::runsNothingOnBoxesNotRead()
{
    QFETCH(int, engine);
    QFETCH(bool, waiting);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(threePartiesTrips(cn) && cn.exec("INSERT INTO pmast (pcode, pname, actype) VALUES (901, 'TRANSPORT INCOME', 11)"),
             qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    qotest::ListReadFailure failing(waiting ? qotest::ListReadFailure::Start::Held
                                            : qotest::ListReadFailure::Start::Failing);
    frmBillGenCarting w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
    QCOMPARE(w.grdParty->rows() - w.grdParty->fixedRows(), 3);
    rundrive::tick(w.grdParty, w.grdParty->fixedRows()); // ASHOK alone
    QVERIFY(d.set("cmbPcodec", "TRANSPORT INCOME"));
    QVERIFY(d.set("txtInvNo", "R00007"));
    auto* step = w.findChild<QLabel*>(QStringLiteral("lblProgress"));
    QVERIFY(step);
    if (waiting) {
        QVERIFY(d.press("cmdOk"));
        QVERIFY(step->isVisible());
        QCOMPARE(step->text(), QStringLiteral("Reading the lists"));
        failing.letGo();
        QVERIFY(qotest::WindowDriver::worksEnded());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The lists could not be read, so nothing was run.")),
                 qPrintable(ui.messages().join('\n')));
    } else {
        QVERIFY(qotest::WindowDriver::worksEnded());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The list could not be read.")),
                 qPrintable(ui.messages().join('\n')));
    }
    QVERIFY(!step->isVisible());
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM CSAL").toInt(), 0);
    QCOMPARE(w.cmbPcodec->currentText(), QStringLiteral("TRANSPORT INCOME"));
    QCOMPARE(d.read("txtInvNo"), QStringLiteral("R00007"));
    int ticked = 0;
    for (int r = w.grdParty->fixedRows(); r < w.grdParty->rows(); ++r)
        ticked += w.grdParty->gridModel()->checkState(r, 0) == Qt::Checked ? 1 : 0;
    QCOMPARE(ticked, 1);

    failing.back();
    ui.clear();
    QVERIFY(d.press("cmdOk"));
    QVERIFY(qotest::WindowDriver::worksEnded());
    const QString said = ui.messages().join('\n');
    QVERIFY2(said.contains("Generate Successfully") && said.contains("R00007") && !said.contains("R00008"),
             qPrintable(said));
    QCOMPARE(rowsOf(cn, "SELECT Invno, Pcode, PCodeC FROM CSAL ORDER BY Id"), QStringLiteral("R00007 1 901"));
}

QTEST_MAIN(TestCartingRun)
#include "tst_carting_run.moc"

