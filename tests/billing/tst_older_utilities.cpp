// The utilities over the older bills, through their windows on both
// engines: re-processing the bill numbers of the passes, and renumbering
// voucher books with the rows that refer to their documents.
#include "TestDb.h"

#include "Connection.h"
#include "Keys.h"
#include "LoginState.h"
#include "Ui.h"
#include "WindowDriver.h"
#include "grid/Grid.h"
#include "older/VoucherRenumber.h"
#include "routines/Dates.h"
#include "windows/frmReNumVoucher.h"
#include "windows/frmReProcessSales.h"

#include <QSqlQuery>
#include <QTest>

namespace {

QDate may(int d) { return QDate(2024, 5, d); }

QString column(Connection& cn, const QString& sql)
{
    QStringList out;
    QSqlQuery q = cn.query(sql);
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

QString passNumbers(Connection& cn) { return column(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id"); }

bool addPass(Connection& cn, int id, int pcode, const QDate& date, const char* rpno, const char* place,
             const char* billNo)
{
    return cn.exec("INSERT INTO royal (Id, dbc, Date, Pcode, rpno, Place, BILLNO) VALUES (?, 'ROYL', ?, ?, ?, ?, ?)",
                   {id, DateToDb(date), pcode, rpno, place, billNo});
}

bool addOlderBill(Connection& cn, int id, const char* dbc, const char* invno, const QDate& date, int pcode,
                  const char* chlno, const char* place)
{
    return cn.exec("INSERT INTO Sale (Id, dbc, Invno, Date, Pcode, FDate, tDate, Chlno, Place) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, dbc, invno, DateToDb(date), pcode, DateToDb(may(1)), DateToDb(may(31)), chlno, place});
}

} // namespace

class TestOlderUtilities : public QObject {
    Q_OBJECT
private slots:
    void reProcessTwice_data() { QO_ENGINE_DATA(); }
    void reProcessTwice();
    void renumberBook_data() { QO_ENGINE_DATA(); }
    void renumberBook();
};

void TestOlderUtilities::reProcessTwice()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    // Cash account 10: two passes, each billed by a cash bill of its own over
    // the whole month. Party 12: two passes at Pune billed by one bill per
    // party and place, one at Nashik that still names a deleted bill, and
    // one in June outside the period.
    QVERIFY(addPass(cn, 1, 10, may(5), "101", "", "C00001/24-25"));
    QVERIFY(addPass(cn, 2, 10, may(6), "102", "", ""));
    QVERIFY(addPass(cn, 3, 12, may(10), "103", "Pune", ""));
    QVERIFY(addPass(cn, 4, 12, may(12), "104", "Pune", "D00001/24-25"));
    QVERIFY(addPass(cn, 5, 12, may(12), "105", "Nashik", "D00009/24-25"));
    QVERIFY(addPass(cn, 6, 12, QDate(2024, 6, 2), "106", "Nashik", "D00009/24-25"));
    QVERIFY(addOlderBill(cn, 1, "SALE", "C00001/24-25", may(5), 10, "101", ""));
    QVERIFY(addOlderBill(cn, 2, "SALE", "C00002/24-25", may(6), 10, "102", ""));
    QVERIFY(addOlderBill(cn, 3, "SALE", "D00001/24-25", may(31), 12, "", "Pune"));
    // A bill of the current column set in the period carries no account.
    QVERIFY(cn.exec("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date) VALUES (4, '2425', 1, 'AB00001', ?)",
                    {DateToDb(may(7))}));

    frmReProcessSales w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    // Leaving the To-date box writes nothing.
    QVERIFY(d.set("txtFDate", "01-05-2024"));
    QVERIFY(d.set("txtTDate", "31-05-2024"));
    qotest::WindowDriver::key(Qt::Key_Tab);
    QCOMPARE(passNumbers(cn), QString("1=C00001/24-25 2= 3= 4=D00001/24-25 5=D00009/24-25 6=D00009/24-25"));

    const QString once = "1=C00001/24-25 2=C00002/24-25 3=D00001/24-25 4=D00001/24-25 5= 6=D00009/24-25";
    {
        Ui::ScriptedUi ui;
        QVERIFY(d.press("cmdOk"));
        QCOMPARE(ui.messages(), QStringList{"Proces Completed Successfully"});
        QCOMPARE(ui.last()->title, QString("Done"));
    }
    QCOMPARE(passNumbers(cn), once);

    // The second run finds every number in place and writes nothing.
    frmReProcessSales again;
    qotest::WindowDriver d2(&again);
    QVERIFY(d2.show());
    QVERIFY(d2.set("txtFDate", "01-05-2024"));
    QVERIFY(d2.set("txtTDate", "31-05-2024"));
    int writes = 0;
    CnYear().setStatementObserver([&](const QString& sql, const QVariantList&) {
        // (Waiting for the other writers of Sale is a statement that changes no row.)
        if (sql.startsWith("UPDATE", Qt::CaseInsensitive) && !sql.endsWith("WHERE 1 = 0"))
            ++writes;
    });
    Ui::ScriptedUi ui;
    QVERIFY(d2.press("cmdOk"));
    CnYear().setStatementObserver({});
    QCOMPARE(ui.messages(), QStringList{"Proces Completed Successfully"});
    QCOMPARE(writes, 0);
    QCOMPARE(passNumbers(cn), once);
}

void TestOlderUtilities::renumberBook()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY(cn.exec("INSERT INTO ReNumVoucher (Name, dbc, FromNo, Ledger, ItemLedger, Billwise, MltFile) VALUES "
                    "('Cash Sales', 'SALE', '0001', 1, 1, 0, ''), ('Carting Bills', 'CSAL', '1', 1, 0, 0, '')"));
    // Two cash bills out of date order, a bill of another book in the same
    // table, and a bill of the current column set.
    QVERIFY(addOlderBill(cn, 1, "SALE", "C00002/24-25", may(6), 10, "102", ""));
    QVERIFY(addOlderBill(cn, 2, "SALE", "C00001/24-25", may(5), 10, "101", ""));
    QVERIFY(addOlderBill(cn, 3, "WSAL", "C00001/24-25", may(4), 10, "", ""));
    QVERIFY(cn.exec("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date) VALUES (4, '2425', 1, 'AB00001', ?)",
                    {DateToDb(may(3))}));
    QVERIFY(cn.exec("INSERT INTO gl_led (mastid, dbc, invno, amount) VALUES (1, 'SALE', 'C00002/24-25', 10), "
                    "(2, 'SALE', 'C00001/24-25', 20), (7, 'CSAL', 'C00001/24-25', 30)"));
    QVERIFY(cn.exec("INSERT INTO iled (MastId, dbc, Invno, srno) VALUES (1, 'SALE', 'C00002/24-25', 1), "
                    "(3, 'WSAL', 'C00001/24-25', 1)"));
    QVERIFY(addPass(cn, 1, 10, may(5), "101", "", "C00001/24-25"));
    QVERIFY(addPass(cn, 2, 10, may(6), "102", "", "C00002/24-25"));
    QVERIFY(cn.exec("INSERT INTO CSAL (Id, dbc, Invno, Date) VALUES (7, 'CSAL', 'C00001/24-25', ?)",
                    {DateToDb(may(2))}));

    frmReNumVoucher w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    Grid* g = w.grdReport;
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->textMatrix(1, frmReNumVoucher::ColTotal), QString("2"));
    QCOMPARE(g->textMatrix(1, frmReNumVoucher::ColStart), QString("0001"));
    // The cash sales book is ticked with the space bar on its Select cell.
    const QModelIndex tick = g->model()->index(0, frmReNumVoucher::ColSelect);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(tick).center());
    if (g->gridModel()->checkState(1, frmReNumVoucher::ColSelect) != Qt::Checked)
        QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(g->gridModel()->checkState(1, frmReNumVoucher::ColSelect), Qt::Checked);
    {
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        QVERIFY(d.press("cmdOK"));
        QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to Start Re-Numbering", "Re-Numbering Completed"}));
    }
    QCOMPARE(column(cn, "SELECT Id, Invno FROM Sale ORDER BY Id"),
             QString("1=0002 2=0001 3=C00001/24-25 4="));
    QCOMPARE(column(cn, "SELECT mastid, invno FROM gl_led ORDER BY mastid"),
             QString("1=0002 2=0001 7=C00001/24-25"));
    QCOMPARE(column(cn, "SELECT MastId, Invno FROM iled ORDER BY MastId"), QString("1=0002 3=C00001/24-25"));
    QCOMPARE(passNumbers(cn), QString("1=0001 2=0002"));
    QCOMPARE(column(cn, "SELECT Id, DummyInv FROM Sale WHERE dbc = 'SALE' ORDER BY Id"),
             QString("1=C00002/24-25 2=C00001/24-25"));
    QCOMPARE(column(cn, "SELECT Id, Invno FROM CSAL"), QString("7=C00001/24-25"));

    // A book that names no table of numbered documents is refused whole.
    const olderbills::RenumberResult r =
        olderbills::RenumberBooks(cn, {{"SALE", "9"}, {"royal; DELETE FROM Sale", "1"}});
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains("cannot be renumbered"));
    QCOMPARE(column(cn, "SELECT Id, Invno FROM Sale WHERE dbc = 'SALE' ORDER BY Id"), QString("1=0002 2=0001"));
}

QTEST_MAIN(TestOlderUtilities)
#include "tst_older_utilities.moc"
