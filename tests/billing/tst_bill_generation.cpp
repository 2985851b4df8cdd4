// Bill generation from delivery challans on a new site's database, on both
// engines: one bill per ticked party, lines in material order, challans
// without pass tons left out under both quantity rules, the rate-problem
// bill, numbers checked and agreeing with their serials, two runs billing
// each challan once, and a failing run leaving nothing behind.
#include "BillFixture.h"
#include "billing/sales/BillGeneration.h"
#include "billing/sales/SaleBillStore.h"
#include "billing/tax/Rounding.h"
#include "core/LoginState.h"
#include "invoicing/bills/SalesBillReader.h"
#include "invoicing/einvoice/SaleBillSource.h"

#include <QSqlQuery>
#include <QTest>

using namespace sales;
using billfix::day;
using billfix::marks;

namespace {

GenerationRequest request(const QString& taxType = QStringLiteral("GST 5%"), bool totalTons = false)
{
    return billfix::request(QStringLiteral("AB00001"), {12, 11, 13}, taxType, totalTons);
}

// A generated bill as the invoice and the e-invoice read it.
std::optional<invoices::InvoiceRecord> readBill(Connection& cn, int id)
{
    return invoices::SalesBillReader(cn, ls().YearCode).readId(id);
}

int count(Connection& cn, const QString& table)
{
    return cn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

class TestBillGeneration : public QObject {
    Q_OBJECT
private slots:
    void partiesAndBills_data();
    void partiesAndBills();
    void numbers_data() { QO_ENGINE_DATA(); }
    void numbers();
    void refusals_data() { QO_ENGINE_DATA(); }
    void refusals();
    void twoRuns_data() { QO_ENGINE_DATA(); }
    void twoRuns();
    void failureMidRun_data() { QO_ENGINE_DATA(); }
    void failureMidRun();
    void eInvoiceSource_data() { QO_ENGINE_DATA(); }
    void eInvoiceSource();
    void lineOrder_data() { QO_ENGINE_DATA(); }
    void lineOrder();
};

void TestBillGeneration::partiesAndBills_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<bool>("totalTons");
    QTest::addColumn<QString>("lines");   // Bharat's lines: rpno:qty:B:amount
    QTest::addColumn<QString>("figures"); // Bharat: tons|total|royalty|taxable|SGST|CGST|IGST|round-off|bill
    const QList<std::pair<const char*, int>> engines = qotest::pgAvailable()
        ? QList<std::pair<const char*, int>>{{"sqlite", 0}, {"postgresql", 1}}
        : QList<std::pair<const char*, int>>{{"sqlite", 0}};
    for (const auto& [name, e] : engines) {
        QTest::newRow(qPrintable(QStringLiteral("%1 royalty tons").arg(name)))
            << e << "GST 5%" << false << "3:3.000:90.238:270.71 12:2.400:90.238:216.57 7:1.000:90.238:90.24"
            << "6.400|577.52|32.00|609.52|15.24|15.24|0.00|0.00|640.00";
        QTest::newRow(qPrintable(QStringLiteral("%1 total tons").arg(name)))
            << e << "GST 5%" << true << "3:3.100:90.238:279.74 12:2.500:90.238:225.60 7:1.200:90.238:108.29"
            << "6.800|613.63|34.00|647.63|16.19|16.19|0.00|-0.01|680.00";
        QTest::newRow(qPrintable(QStringLiteral("%1 IGST").arg(name)))
            << e << "IGST 5%" << false << "3:3.000:90.238:270.71 12:2.400:90.238:216.57 7:1.000:90.238:90.24"
            << "6.400|577.52|32.00|609.52|0.00|0.00|30.48|0.00|640.00";
        // Without GST the royalty still comes out of the rate, as in the
        // entry window: 100 - 5 = 95.
        QTest::newRow(qPrintable(QStringLiteral("%1 tax free").arg(name)))
            << e << "Tax Free" << false << "3:3.000:95.000:285.00 12:2.400:95.000:228.00 7:1.000:95.000:95.00"
            << "6.400|608.00|32.00|640.00|0.00|0.00|0.00|0.00|640.00";
    }
}

void TestBillGeneration::partiesAndBills()
{
    QFETCH(int, engine);
    QFETCH(QString, taxType);
    QFETCH(bool, totalTons);
    QFETCH(QString, lines);
    QFETCH(QString, figures);
    BILL_DB(db, engine);
    Connection& cn = db.main();

    bool ok = false;
    const auto parties = BillingParties(cn, ls().YearCode, day(1), day(30), &ok);
    QVERIFY(ok);
    QStringList names;
    for (const auto& p : parties)
        names << p.name;
    QCOMPARE(names.join('|'), QStringLiteral("ANAND INFRA|BHARAT BUILDERS|CHETAN ROADS"));

    const GenerationResult r = GenerateBills(cn, request(taxType, totalTons));
    QVERIFY2(r.ok, qPrintable(r.refusal + cn.errorText()));
    // Chetan has no challan with pass tons: no bill and no number used.
    QCOMPARE(int(r.bills.size()), 2);
    QCOMPARE(r.bills[0].invoiceNo, QStringLiteral("AB00001"));
    QVERIFY(r.bills[0].rateProblem); // Anand's challan has no rate
    QCOMPARE(r.bills[1].invoiceNo, QStringLiteral("AB00002"));
    QVERIFY(!r.bills[1].rateProblem);

    const std::optional<invoices::InvoiceRecord> bill = readBill(cn, r.bills[1].id);
    QVERIFY(bill);
    QVERIFY(bill->party);
    QCOMPARE(bill->party->name, QStringLiteral("BHARAT BUILDERS"));
    QCOMPARE(cn.scalar("SELECT InvId FROM Sale WHERE Id = ?", {bill->id}).toInt(), 2);
    QStringList got;
    for (const invoices::InvoiceLine& l : bill->lines)
        got << l.dcNo + ':' + l.qty.toString(3) + ':' + l.rateWithoutTax.toString(3) + ':' + l.amount.toString(2);
    QCOMPARE(got.join(' '), lines);
    billtax::SaleTotals t;
    t.totalTon = bill->totalTon;
    t.totalAmt = bill->totalAmt;
    t.royaltyAmt = bill->royaltyAmt;
    t.taxableAmt = bill->taxableAmt;
    t.sgstAmt = bill->sgstAmt;
    t.cgstAmt = bill->cgstAmt;
    t.igstAmt = bill->igstAmt;
    t.tcsAmt = bill->tcsAmt;
    t.roundOff = bill->roundOff;
    t.billAmt = bill->billAmt;
    QCOMPARE(QStringList({t.totalTon.toString(3), t.totalAmt.toString(2), t.royaltyAmt.toString(2),
                          t.taxableAmt.toString(2), t.sgstAmt.toString(2), t.cgstAmt.toString(2),
                          t.igstAmt.toString(2), t.roundOff.toString(2), t.billAmt.toString(2)})
                 .join('|'),
             figures);
    QCOMPARE(cn.scalar("SELECT totalTrips FROM Sale WHERE Id = ?", {bill->id}).toInt(), 3);
    QVERIFY(billtax::AddsUp(t));
    QCOMPARE(bill->irn, QString());
    QCOMPARE(bill->lines[0].dcDate, QStringLiteral("05-04-2024"));

    // Exactly the billed challans carry the numbers; 104 and 106 (no pass
    // tons) stay unbilled under both rules.
    QCOMPARE(marks(cn), QStringLiteral("101=AB00002 102=AB00002 103=AB00002 104=- 105=AB00001 106=-"));

    // The party list now holds only the parties with challans still unbilled.
    names.clear();
    for (const auto& p : BillingParties(cn, ls().YearCode, day(1), day(30)))
        names << p.name;
    QCOMPARE(names.join('|'), QStringLiteral("BHARAT BUILDERS|CHETAN ROADS"));

    // Deleting a bill puts exactly its challans back to "-" and drops its lines.
    QVERIFY(cn.BeginTrans());
    QVERIFY(DeleteBill(cn, r.bills[1].id).done());
    QVERIFY(cn.CommitTrans());
    QCOMPARE(marks(cn), QStringLiteral("101=- 102=- 103=- 104=- 105=AB00001 106=-"));
    QCOMPARE(count(cn, "SaleIled"), 1);
}

void TestBillGeneration::numbers()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    // A bill typed earlier whose number was changed by hand to AB00009; a
    // bill of another year with serial 50.
    QVERIFY(cn.exec("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, IRN) VALUES (1, ?, 3, 'AB00009', ''), "
                    "(2, '2324', 50, 'AB00050', '')",
                    {ls().YearCode}));
    QCOMPARE(NextSerial(cn, ls().YearCode), 4);
    QCOMPARE(BillNumber("AB", 4), QStringLiteral("AB00004"));
    QCOMPARE(SerialOfNumber("AB", "ab00123 "), 123);
    QCOMPARE(SerialOfNumber("AB", "AB12X"), 0);

    GenerationRequest rq = request();
    rq.firstNumber = QStringLiteral("AB00008"); // typed: the serial follows the number
    const GenerationResult r = GenerateBills(cn, rq);
    QVERIFY2(r.ok, qPrintable(r.refusal + cn.errorText()));
    QCOMPARE(int(r.bills.size()), 2);
    QSqlQuery q = cn.query("SELECT InvId, InvoiceNo FROM Sale WHERE Id > 2 ORDER BY Id");
    QStringList got;
    while (q.next())
        got << q.value(0).toString() + '=' + q.value(1).toString();
    // AB00009 is taken, so the second bill is AB00010 with serial 10.
    QCOMPARE(got.join(' '), QStringLiteral("8=AB00008 10=AB00010"));
}

void TestBillGeneration::refusals()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(cn.exec("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, IRN) VALUES (1, ?, 1, 'AB00001', '')",
                    {ls().YearCode}));
    const QString before = marks(cn);

    GenerationResult r = GenerateBills(cn, request()); // AB00001 is taken
    QVERIFY(!r.ok);
    QCOMPARE(r.refusal, DuplicateNumberMessage());
    r = GenerateBills(cn, request("GST 7%")); // no GstTax row of 7 %
    QVERIFY(!r.ok);
    QVERIFY2(r.refusal.contains("is not in the GST master"), qPrintable(r.refusal));
    GenerationRequest rq = request();
    rq.firstNumber = "X-17";
    r = GenerateBills(cn, rq);
    QVERIFY(!r.ok);
    QCOMPARE(r.refusal, NumberWithoutSerialMessage("AB"));
    QCOMPARE(count(cn, "Sale"), 1);
    QCOMPARE(marks(cn), before);
}

void TestBillGeneration::twoRuns()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    auto second = db.openSecond();
    QVERIFY(second);

    // Both stations listed the parties before either generated; the periods overlap.
    GenerationRequest a = request();
    a.parties = {11};
    a.to = day(4);
    GenerationRequest b = request();
    b.parties = {12, 11};
    b.firstNumber = QStringLiteral("AB00002");
    QVERIFY(GenerateBills(cn, a).ok);
    const GenerationResult rb = GenerateBills(*second, b);
    QVERIFY2(rb.ok, qPrintable(rb.refusal + second->errorText()));
    QCOMPARE(marks(cn), QStringLiteral("101=AB00001 102=AB00001 103=AB00003 104=- 105=AB00002 106=-"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled").toInt(), 4);

    // A challan another station marked after a run read it is not taken
    // again: the mark refuses, and the run's transaction undoes everything.
    QVERIFY(cn.exec("UPDATE RoyaltyPass SET InvoiceNo = 'AB00099' WHERE Id = 104"));
    QVERIFY(second->BeginTrans());
    bool taken = false;
    QVERIFY(!MarkChallans(*second, {104}, "AB00004", &taken));
    QVERIFY(taken);
    QVERIFY(second->RollbackTrans());
}

void TestBillGeneration::failureMidRun()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    // The second party's bill fails to be written.
    if (cn.dialect().isPg()) {
        QVERIFY(cn.exec("CREATE FUNCTION qo_refuse_sale() RETURNS trigger AS $$ BEGIN "
                        "IF NEW.pmid = 11 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                        "LANGUAGE plpgsql"));
        QVERIFY(cn.exec("CREATE TRIGGER qo_refuse BEFORE INSERT ON sale FOR EACH ROW "
                        "EXECUTE FUNCTION qo_refuse_sale()"));
    } else {
        QVERIFY(cn.exec("CREATE TRIGGER qo_refuse BEFORE INSERT ON Sale WHEN NEW.Pmid = 11 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    const QString before = marks(cn);
    const GenerationResult r = GenerateBills(cn, request());
    QVERIFY(!r.ok);
    QVERIFY(r.dbError);
    QVERIFY(cn.errorText().contains("refused"));
    QVERIFY(!cn.inTransaction());
    QCOMPARE(count(cn, "Sale"), 0);
    QCOMPARE(count(cn, "SaleIled"), 0);
    QCOMPARE(marks(cn), before);
}

// A generated bill read back as the e-invoice mapper takes it.
void TestBillGeneration::eInvoiceSource()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    const GenerationResult r = GenerateBills(cn, billfix::request("AB00001", {11}));
    QVERIFY(r.ok);
    const auto b = einvoice::LoadSaleBillSource(cn, r.bills[0].id);
    QVERIFY(b.has_value());
    QCOMPARE(b->invoiceNo, QStringLiteral("AB00001"));
    QCOMPARE(b->date, day(30));
    QCOMPARE(b->billAmt.toString(2), QStringLiteral("640.00"));
    QVERIFY(b->party.has_value());
    QCOMPARE(b->party->gstin, QStringLiteral("24AAAAA1111A1Z1"));
    QStringList groups;
    for (const auto& g : b->groups)
        groups << g.name + ':' + g.qty.toString(3) + ':' + g.amount.toString(2) + ':' + g.gstP.toString(2);
    QCOMPARE(groups.join(' '), QStringLiteral("METAL 40MM:3.000:270.71:5.00 GRIT:3.400:306.81:5.00"));
    QVERIFY(!einvoice::LoadSaleBillSource(cn, 999).has_value());
}

// The lines follow the material's OrderNo (a challan whose material has
// none first, on either engine), then the date, then the pass number as a
// number.
void TestBillGeneration::lineOrder()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(cn.exec("INSERT INTO ItemMaster (Id, Name, SalesRate, Unit, GST_P) VALUES (23, 'DUST', 200, 'Ton', 5)"));
    const billfix::ChallanRow rows[] = {
        {107, 12, 21, day(5), "10", "1.000", "1.000", "100"},
        {108, 12, 23, day(6), "10", "1.000", "1.000", "100"},
        {109, 12, 21, day(5), "9", "1.000", "1.000", "100"},
        {110, 12, 22, day(7), "2", "1.000", "1.000", "100"},
    };
    for (const auto& r : rows)
        QVERIFY(billfix::addChallan(cn, r));
    const GenerationResult r = GenerateBills(cn, billfix::request("AB00001", {12}));
    QVERIFY2(r.ok, qPrintable(r.refusal + cn.errorText()));
    const std::optional<invoices::InvoiceRecord> bill = readBill(cn, r.bills[0].id);
    QVERIFY(bill);
    QStringList got;
    for (const invoices::InvoiceLine& l : bill->lines)
        got << l.item + ':' + l.dcDate.left(2) + ':' + l.dcNo;
    QCOMPARE(got.join(' '), QStringLiteral("DUST:06:10 METAL 40MM:07:2 GRIT:04:9 GRIT:05:9 GRIT:05:10"));
}

QTEST_MAIN(TestBillGeneration)
#include "tst_bill_generation.moc"
