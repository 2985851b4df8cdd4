// The stored sales bills as the invoice windows read and delete them, on
// both engines: a bill read whole (party, lines in order, material summary
// by the materials' order, terms, acknowledgement date with its time), the
// period's numbers and list, and the delete: refused for a registered bill,
// otherwise the bill, its lines and its challan marks in one transaction.
#include "InvoiceDbFixture.h"
#include "TestDb.h"
#include "invoicing/bills/SalesBillDelete.h"
#include "invoicing/bills/SalesBillReader.h"
#include "platform/Connection.h"

#include <QTest>

using namespace invoices;

// Each test sets the company, seeds the masters and only then inserts its bills through the invdb
// helpers, so the counts it checks start from rows it put there itself. A bill brings three lines
// in SaleIled and three marks in RoyaltyPass, which is where the threes in the checks come from.
class tst_sales_bill_store : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs the test once
    // for each row that slot adds.
    void readsABillWhole_data() { QO_ENGINE_DATA(); }
    void readsABillWhole();
    void listsThePeriod_data() { QO_ENGINE_DATA(); }
    void listsThePeriod();
    void deleteTakesLinesAndChallanMarks_data() { QO_ENGINE_DATA(); }
    void deleteTakesLinesAndChallanMarks();
    void deleteRefusesARegisteredBill_data() { QO_ENGINE_DATA(); }
    void deleteRefusesARegisteredBill();
    // It has no _data partner and so runs once: its trigger is written in SQLite's own syntax.
    void failedDeleteLeavesEverything();
    void secondStationDeletedItFirst_data() { QO_ENGINE_DATA(); }
    void secondStationDeletedItFirst();
};

void tst_sales_bill_store::readsABillWhole()
{
    QO_ENGINE_DB(db);
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    // The acknowledgement date goes in year first and must come back as day-first text with its
    // time: 2024-05-31 14:05:00 reads as 31-05-2024 14:05:00.
    QVERIFY(invdb::insertBill(c, {1, "00001", QDate(2024, 5, 31), "IRN-0001-abcdef", "2024-05-31 14:05:00", "QRTEXT"}));
    QVERIFY(invdb::insertBill(c, {2, "00002"}));
    const SalesBillReader reader(c, QStringLiteral("2425"));
    QString error;
    const auto bill = reader.read(QStringLiteral("00001"), &error);
    // QVERIFY2 leaves the test when the read fails, so the dereferences below are never reached
    // with an empty result.
    QVERIFY2(bill, qPrintable(error));
    QCOMPARE(bill->id, 1);
    QCOMPARE(bill->date, QDate(2024, 5, 31));
    QCOMPARE(bill->fromDate, QDate(2024, 5, 1));
    QCOMPARE(bill->irn, QStringLiteral("IRN-0001-abcdef"));
    QCOMPARE(bill->ackNo, QStringLiteral("112410012345678"));
    QCOMPARE(bill->ackDate, QStringLiteral("31-05-2024 14:05:00"));
    QCOMPARE(bill->signedQrCode, QStringLiteral("QRTEXT"));
    QVERIFY(bill->party);
    QCOMPARE(bill->party->name, QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(bill->party->gstNo, QStringLiteral("24BBBBB1111B1Z5"));
    QCOMPARE(bill->party->add3, QStringLiteral("SURAT"));
    // The size is checked before lines[1] and lines[2] are indexed.
    QCOMPARE(int(bill->lines.size()), 3);
    QCOMPARE(bill->lines[1].dcNo, QStringLiteral("12"));
    QCOMPARE(bill->lines[1].qty.toString(3), QStringLiteral("12.500"));
    QCOMPARE(bill->lines[2].item, QStringLiteral("10 MM"));
    QCOMPARE(bill->lines[2].hsnCode, QStringLiteral("25171020"));
    // The total covers both materials: 22.500 of 20 MM and the remaining 8.000 of 10 MM make
    // 30.500.
    QCOMPARE(bill->totalTon.toString(3), QStringLiteral("30.500"));
    QCOMPARE(bill->sgstRate.toString(2), QStringLiteral("2.50"));
    // The summary in the materials' order: 10 MM (order 1) before 20 MM.
    QCOMPARE(int(bill->materials.size()), 2);
    QCOMPARE(bill->materials[0].item, QStringLiteral("10 MM"));
    QCOMPARE(bill->materials[1].qty.toString(3), QStringLiteral("22.500"));
    QCOMPARE(bill->terms.size(), 2);
    // A bill without IRN reads empty texts; a number that is not there, nothing.
    QVERIFY(reader.read(QStringLiteral("00002"))->irn.isEmpty());
    QVERIFY(!reader.read(QStringLiteral("00009")));
    // The same number under another year text finds nothing, so a bill is looked up by year and
    // number together.
    QVERIFY(!SalesBillReader(c, QStringLiteral("2526")).read(QStringLiteral("00001")));
}

void tst_sales_bill_store::listsThePeriod()
{
    QO_ENGINE_DB(db);
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    QVERIFY(invdb::insertBill(c, {1, "00001", QDate(2024, 5, 2)}));
    QVERIFY(invdb::insertBill(c, {2, "00002", QDate(2024, 5, 20)}));
    QVERIFY(invdb::insertBill(c, {3, "00003", QDate(2024, 6, 1)}));
    const SalesBillReader reader(c, QStringLiteral("2425"));
    // The bill of 1 June falls outside May, and the later bill comes first. Dates and numbers rise
    // together here, so the check holds whether the order goes by one or the other.
    QCOMPARE(reader.numbers(QDate(2024, 5, 1), QDate(2024, 5, 31)), (QStringList{"00002", "00001"}));
    const auto rows = reader.list(QDate(2024, 5, 1), QDate(2024, 6, 30));
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows[0].invoiceNo, QStringLiteral("00003"));
    QCOMPARE(rows[0].id, 3);
    QCOMPARE(rows[0].party, QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(rows[0].totalTon.toString(3), QStringLiteral("30.500"));
}

void tst_sales_bill_store::deleteTakesLinesAndChallanMarks()
{
    QO_ENGINE_DB(db);
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    QVERIFY(invdb::insertBill(c, {1, "00001"}));
    QVERIFY(invdb::insertBill(c, {2, "00002"}));
    // The delete takes the bill's id, whereas the reader takes its number.
    const BillDeleteResult r = deleteSalesBill(c, QStringLiteral("2425"), 1);
    QVERIFY2(r.deleted, qPrintable(r.message));
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM Sale"), 1);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM SaleIled WHERE SaleId = 1"), 0);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM SaleIled WHERE SaleId = 2"), 3);
    // The challan rows stay in the table; the delete only puts '-' back in place of the invoice
    // number. Bill 1 frees three, and the three of 00002 keep their mark.
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '-'"), 3);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '00002'"), 3);
    // A transaction left open here would swallow the next delete on the same connection.
    QVERIFY(!c.inTransaction());
    // Gone already (another station deleted it): said so, nothing changed.
    QVERIFY(!deleteSalesBill(c, QStringLiteral("2425"), 1).deleted);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM Sale"), 1);
}

void tst_sales_bill_store::deleteRefusesARegisteredBill()
{
    QO_ENGINE_DB(db);
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    // The IRN is what sets this bill apart from those the other tests delete, and it brings about
    // the refusal.
    QVERIFY(invdb::insertBill(c, {1, "00001", QDate(2024, 5, 31), "IRN-0001-abcdef"}));
    const BillDeleteResult r = deleteSalesBill(c, QStringLiteral("2425"), 1);
    QVERIFY(!r.deleted);
    QCOMPARE(r.message, QStringLiteral("Can't edit, this Bill is uploaded with Ack No : 112410012345678"));
    QCOMPARE(r.title, QStringLiteral("E-Invoice"));
    // A refusal must come before any row is touched, so all three lines and all three marks are
    // still there.
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM SaleIled"), 3);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '00001'"), 3);
}

// The header delete fails after the challans and lines were touched: all of
// it is rolled back.
void tst_sales_bill_store::failedDeleteLeavesEverything()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    QVERIFY(invdb::insertBill(c, {1, "00001"}));
    // The trigger aborts any delete on Sale, while deletes on SaleIled and updates of RoyaltyPass
    // still go through, so the failure strikes partway through the work.
    QVERIFY(c.exec("CREATE TRIGGER keep_sale BEFORE DELETE ON Sale BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    const BillDeleteResult r = deleteSalesBill(c, QStringLiteral("2425"), 1);
    QVERIFY(!r.deleted);
    // The database's own error text has to reach the message shown to the clerk.
    QVERIFY(r.message.contains(QLatin1String("kept")));
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM SaleIled"), 3);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '00001'"), 3);
}

// Two stations list the same bills; the second deletes one first. The first
// station's delete finds it gone, says so, and changes nothing else.
void tst_sales_bill_store::secondStationDeletedItFirst()
{
    QO_ENGINE_DB(db);
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    QVERIFY(invdb::insertBill(c, {1, "00001"}));
    QVERIFY(invdb::insertBill(c, {2, "00002"}));
    // A second connection to the same database plays the other station; its delete must be
    // complete before the first connection tries.
    const auto other = db.openSecond();
    QVERIFY(other);
    QVERIFY(deleteSalesBill(*other, QStringLiteral("2425"), 1).deleted);
    const BillDeleteResult r = deleteSalesBill(c, QStringLiteral("2425"), 1);
    QVERIFY(!r.deleted);
    QCOMPARE(r.message, QStringLiteral("Some one has Delete this Record or this Record is in Use or may be Some Problem"));
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM SaleIled WHERE SaleId = 2"), 3);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '00002'"), 3);
    // These three marks were freed by the other station's delete; six would mean that bill 2 had
    // been released as well.
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '-'"), 3);
}

QTEST_MAIN(tst_sales_bill_store)
#include "tst_sales_bill_store.moc"
