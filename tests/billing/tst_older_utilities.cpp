// The utilities over the older bills, through their windows on both
// engines: re-processing the bill numbers of the passes, and renumbering
// voucher books with the rows that refer to their documents. Both work on a
// thread of their own: Cancel pressed before they save leaves every row as
// it was, and a renumbering holds the bill writers' turn until it is saved.
#include "TestDb.h"

#include "HoldWork.h"
#include "Keys.h"
#include "WindowDriver.h"
#include "billing/older/VoucherRenumber.h"
#include "billing/run/CashBillRun.h"
#include "billing/windows/frmReNumVoucher.h"
#include "billing/windows/frmReProcessSales.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/NextNumber.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QAtomicInt>
#include <QPushButton>
#include <QSqlQuery>
#include <QThread>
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

// Ticks the book's Select cell in the window with a click (and the space
// bar when the click alone did not tick it).
void tickBook(Grid* g, int row)
{
    const QModelIndex tick = g->model()->index(row - 1, frmReNumVoucher::ColSelect);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(tick).center());
    if (g->gridModel()->checkState(row, frmReNumVoucher::ColSelect) != Qt::Checked)
        QTest::keyClick(g, Qt::Key_Space);
    QCOMPARE(g->gridModel()->checkState(row, frmReNumVoucher::ColSelect), Qt::Checked);
}

// The cash sales book to renumber and what a cash bill run of the cash
// account needs: its accounts, the material, the tax type and the posting.
void cashBookMasters(Connection& cn, int cashAccount)
{
    QVERIFY(cn.exec("INSERT INTO ReNumVoucher (Name, dbc, FromNo, Ledger, ItemLedger, Billwise, MltFile) VALUES "
                    "('Cash Sales', 'SALE', '1', 1, 1, 0, '')")
            && cn.exec("INSERT INTO pmast (pcode, pname, actype, opbal, debit, credit, clbal) VALUES "
                       "(?, 'CASH A/C', 10, 0, 0, 0, 0), (900, 'SALES', 11, 0, 0, 0, 0)",
                       {cashAccount})
            && cn.exec("INSERT INTO imast (icode, iname, GST_P, SGST_P, CGST_P) VALUES (1, 'GRIT', 0, 0, 0)")
            && cn.exec("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) VALUES (9, 9, 'NIL', 0, 0, 0, 0)")
            && cn.exec("INSERT INTO gl_post (dbc, amount, partyd, partyC, nt, billno, date) VALUES "
                       "('SALE', 'Amount', 'Pcode', 'PCodeC', 'D', 'Invno', 'Date')"));
}

// A cash bill of the account for one pass of 10 tons, in May.
billrun::Result cashBill(Connection& cn, int cashAccount, int pass)
{
    billrun::CashBillRequest rq;
    rq.cashAccount = cashAccount;
    rq.salesAccount = 900;
    rq.taxTypeName = QStringLiteral("NIL");
    rq.from = may(1);
    rq.to = may(31);
    rq.yearLabel = ls().YearLabel;
    rq.royaltyPerTon = Decimal(50);
    rq.passes.push_back({pass, Decimal(10), Decimal(600)});
    return billrun::GenerateCashBills(cn, rq);
}

// A cash sales book of three bills out of date order, each with its item
// line, two ledger lines and its pass, and the masters a cash bill run needs.
void fillCashBook(Connection& cn)
{
    cashBookMasters(cn, 10);
    const struct {
        int id;
        const char* number;
        int day;
    } bills[] = {{1, "C00003/24-25", 9}, {2, "C00001/24-25", 5}, {3, "C00002/24-25", 7}};
    for (const auto& b : bills) {
        const QString rpno = QString::number(100 + b.id);
        QVERIFY(addOlderBill(cn, b.id, "SALE", b.number, may(b.day), 10, qPrintable(rpno), ""));
        QVERIFY(addPass(cn, b.id, 10, may(b.day), qPrintable(rpno), "", b.number));
        QVERIFY(cn.exec("INSERT INTO iled (MastId, dbc, Invno, srno) VALUES (?, 'SALE', ?, 1)", {b.id, b.number})
                && cn.exec("INSERT INTO gl_led (mastid, dbc, invno, amount) VALUES (?, 'SALE', ?, 10), (?, 'SALE', ?, -10)",
                           {b.id, b.number, b.id, b.number}));
    }
    // A pass still to be billed.
    QVERIFY(cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, Pcode, Icode, BTQty, Rate, Place, rateper, BILLNO) "
                    "VALUES (4, 'ROYL', ?, '104', 10, 1, 10, 600, 'IDAR', 'T', '')",
                    {DateToDb(may(20))}));
}

// The numbers of the book's bills, their lines, ledger lines and passes.
QString bookNumbers(Connection& cn)
{
    return QStringList{column(cn, "SELECT Id, Invno || '/' || COALESCE(DummyInv, '') FROM Sale ORDER BY Id"),
                       column(cn, "SELECT MastId, Invno || '/' || COALESCE(DummyInv, '') FROM iled ORDER BY MastId"),
                       column(cn, "SELECT mastid, invno || '/' || COALESCE(DummyInv, '') FROM gl_led ORDER BY mastid, amount"),
                       passNumbers(cn)}
        .join(" | ");
}

// Whether another station could take the bill writers' turn at once.
bool billTurnFree(qotest::TestDb& db)
{
    const std::unique_ptr<Connection> c = db.openSecond();
    if (c->dialect().isPg())
        return c->scalar("SELECT pg_try_advisory_xact_lock(hashtext(?))", {KeysQueueName("Sale")}).toBool();
    if (!c->exec("PRAGMA busy_timeout = 0") || !c->exec("BEGIN IMMEDIATE"))
        return false;
    c->exec("ROLLBACK");
    return true;
}

// Presses Done on the renumbering window with the book ticked and answers
// Yes. The renumbering is held when it comes to saving its numbers until
// `atSaving` has run on the window's thread, as a person acts on what the
// window shows. What the window showed then, and the messages.
QStringList renumberHeldAtSaving(frmReNumVoucher& w, qotest::WindowDriver& d, const std::function<void()>& atSaving)
{
    QString shown;
    const qotest::HoldWork hold([](const QString& step, qint64) { return step.startsWith("Saving"); },
                                [&] {
                                    shown = w.lblHead->text();
                                    atSaving();
                                });
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    [&] { QVERIFY(d.press("cmdOK")); }();
    if (!hold.acted())
        return {"the renumbering was never held at its saving"};
    return QStringList{shown} + ui.messages();
}

} // namespace

class TestOlderUtilities : public QObject {
    Q_OBJECT
private slots:
    void reProcessTwice_data() { QO_ENGINE_DATA(); }
    void reProcessTwice();
    void reProcessCancelled_data() { QO_ENGINE_DATA(); }
    void reProcessCancelled();
    void renumberBook_data() { QO_ENGINE_DATA(); }
    void renumberBook();
    void renumberSharedNumbers_data() { QO_ENGINE_DATA(); }
    void renumberSharedNumbers();
    void renumberDayInNumbersOrder_data() { QO_ENGINE_DATA(); }
    void renumberDayInNumbersOrder();
    void renumberWhileBilling_data() { QO_ENGINE_DATA(); }
    void renumberWhileBilling();
    void renumberCancelled_data() { QO_ENGINE_DATA(); }
    void renumberCancelled();
    void renumberHoldsTheBillWriters_data() { QO_ENGINE_DATA(); }
    void renumberHoldsTheBillWriters();
};

namespace {

// Cash account 10: two passes, each billed by a cash bill of its own over
// the whole month. Party 12: two passes at Pune billed by one bill per
// party and place, one at Nashik that still names a deleted bill, and one
// in June outside the period.
void fillPassesToReProcess(Connection& cn)
{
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
}

} // namespace

void TestOlderUtilities::reProcessTwice()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    fillPassesToReProcess(cn);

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
    // The work's own connection is watched (the window works on a thread
    // of its own).
    QAtomicInt writes = 0, seen = 0;
    work::LongWork::setConnectionObserver([&](Connection& c) {
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            ++seen;
            // (Waiting for the other writers of Sale is a statement that changes no row.)
            if (sql.startsWith("UPDATE", Qt::CaseInsensitive) && !sql.endsWith("WHERE 1 = 0"))
                ++writes;
        });
    });
    Ui::ScriptedUi ui;
    QVERIFY(d2.press("cmdOk"));
    work::LongWork::setConnectionObserver({});
    QCOMPARE(ui.messages(), QStringList{"Proces Completed Successfully"});
    QVERIFY(seen.loadRelaxed() > 0);
    QCOMPARE(writes.loadRelaxed(), 0);
    QCOMPARE(passNumbers(cn), once);
}

// The re-processing works on a thread of its own: Cancel pressed while it
// writes the numbers leaves every pass as it was, and the window open.
void TestOlderUtilities::reProcessCancelled()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    fillPassesToReProcess(cn);
    const QString before = passNumbers(cn);
    frmReProcessSales w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(d.set("txtFDate", "01-05-2024"));
    QVERIFY(d.set("txtTDate", "31-05-2024"));
    Ui::ScriptedUi ui;
    QString shown;
    {
        const qotest::HoldWork hold([](const QString& step, qint64) { return step.startsWith("Writing"); },
                                    [&] {
                                        shown = w.lblProgress->text();
                                        QVERIFY(!w.cmdOk->isEnabled());
                                        QVERIFY(qotest::WindowDriver::click(w.cmdCancel));
                                    });
        QVERIFY(d.press("cmdOk"));
        QVERIFY(hold.acted());
    }
    QCOMPARE(shown, QString("Writing the bill numbers of 3 passes"));
    QCOMPARE(ui.messages(), QStringList{"Process Cancelled. No pass was changed."});
    QCOMPARE(passNumbers(cn), before);
    QVERIFY(w.isVisible());
    QVERIFY(w.lblProgress->isHidden());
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
    tickBook(g, 1);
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

// Bills made by hand with one number twice: two cash bills of C00001, each
// with its line, its ledger line and its pass; two bills per place of
// D00001 for two parties over one month; two carting bills of R00001 for
// two parties with their trips. Renumbered, each bill's lines, ledger lines,
// passes and trips carry its own new number.
void TestOlderUtilities::renumberSharedNumbers()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY(cn.exec("INSERT INTO ReNumVoucher (Name, dbc, FromNo, Ledger, ItemLedger, Billwise, MltFile) VALUES "
                    "('Cash Sales', 'SALE', '1', 1, 1, 0, ''), ('Carting Bills', 'CSAL', '101', 1, 0, 0, '')"));
    // Sale 1 and 2: cash bills of passes 101 and 102; Sale 3 and 4: place
    // bills of parties 12 and 13 at Pune.
    QVERIFY(addOlderBill(cn, 1, "SALE", "C00001/24-25", may(5), 10, "101", ""));
    QVERIFY(addOlderBill(cn, 2, "SALE", "C00001/24-25", may(6), 10, "102", ""));
    QVERIFY(addOlderBill(cn, 3, "SALE", "D00001/24-25", may(30), 12, "", "Pune"));
    QVERIFY(addOlderBill(cn, 4, "SALE", "D00001/24-25", may(31), 13, "", "Pune"));
    QVERIFY(addPass(cn, 1, 10, may(5), "101", "", "C00001/24-25"));
    QVERIFY(addPass(cn, 2, 10, may(6), "102", "", "C00001/24-25"));
    QVERIFY(addPass(cn, 3, 12, may(7), "103", "Pune", "D00001/24-25"));
    QVERIFY(addPass(cn, 4, 13, may(8), "104", "Pune", "D00001/24-25"));
    for (int id = 1; id <= 4; ++id)
        QVERIFY(cn.exec("INSERT INTO iled (MastId, dbc, Invno, srno) SELECT Id, dbc, Invno, 1 FROM Sale WHERE Id = ?", {id})
                && cn.exec("INSERT INTO gl_led (mastid, dbc, invno, amount) SELECT Id, dbc, Invno, 10 FROM Sale WHERE Id = ?",
                           {id}));
    QVERIFY(cn.exec("INSERT INTO CSAL (Id, dbc, Invno, Date, Pcode, FDate, tDate) VALUES "
                    "(7, 'CSAL', 'R00001', ?, 12, ?, ?), (8, 'CSAL', 'R00001', ?, 13, ?, ?)",
                    {DateToDb(may(31)), DateToDb(may(1)), DateToDb(may(31)), DateToDb(may(31)), DateToDb(may(1)),
                     DateToDb(may(31))})
            && cn.exec("INSERT INTO gl_led (mastid, dbc, invno, amount) VALUES (7, 'CSAL', 'R00001', 1), (8, 'CSAL', 'R00001', 2)")
            && cn.exec("INSERT INTO Carting (id, pcode, date, dbc, BILLNO) VALUES (1, 12, ?, 'CART', 'R00001'), "
                       "(2, 13, ?, 'CART', 'R00001'), (3, 13, ?, 'CART', 'R00001')",
                       {DateToDb(may(3)), DateToDb(may(4)), DateToDb(may(5))}));

    frmReNumVoucher w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    tickBook(w.grdReport, 1);
    tickBook(w.grdReport, 2);
    {
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        QVERIFY(d.press("cmdOK"));
        QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to Start Re-Numbering", "Re-Numbering Completed"}));
    }
    QCOMPARE(column(cn, "SELECT Id, Invno FROM Sale ORDER BY Id"), QString("1=1 2=2 3=3 4=4"));
    QCOMPARE(column(cn, "SELECT MastId, Invno FROM iled ORDER BY MastId"), QString("1=1 2=2 3=3 4=4"));
    QCOMPARE(column(cn, "SELECT mastid, invno FROM gl_led WHERE dbc = 'SALE' ORDER BY mastid"), QString("1=1 2=2 3=3 4=4"));
    QCOMPARE(passNumbers(cn), QString("1=1 2=2 3=3 4=4"));
    QCOMPARE(column(cn, "SELECT MastId, DummyInv FROM iled ORDER BY MastId"),
             QString("1=C00001/24-25 2=C00001/24-25 3=D00001/24-25 4=D00001/24-25"));
    QCOMPARE(column(cn, "SELECT Id, Invno FROM CSAL ORDER BY Id"), QString("7=101 8=102"));
    QCOMPARE(column(cn, "SELECT mastid, invno FROM gl_led WHERE dbc = 'CSAL' ORDER BY mastid"), QString("7=101 8=102"));
    QCOMPARE(column(cn, "SELECT id, BILLNO FROM Carting ORDER BY id"), QString("1=101 2=102 3=102"));
}

// A day's bills entered out of their order, their numbers across a digit
// (C100000 entered before C9999 and C99999): renumbered by date, a day's in
// the numbers' order of their old numbers, not as entered nor as text.
void TestOlderUtilities::renumberDayInNumbersOrder()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY(cn.exec("INSERT INTO ReNumVoucher (Name, dbc, FromNo, Ledger, ItemLedger, Billwise, MltFile) VALUES "
                    "('Cash Sales', 'SALE', '1', 1, 1, 0, '')"));
    QVERIFY(addOlderBill(cn, 1, "SALE", "C100000", may(5), 10, "", ""));
    QVERIFY(addOlderBill(cn, 2, "SALE", "C9999", may(5), 10, "", ""));
    QVERIFY(addOlderBill(cn, 3, "SALE", "C99999", may(5), 10, "", ""));
    QVERIFY(addOlderBill(cn, 4, "SALE", "C100001", may(4), 10, "", ""));
    QVERIFY(addOlderBill(cn, 5, "SALE", "C100002", may(6), 10, "", ""));

    frmReNumVoucher w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    tickBook(w.grdReport, 1);
    {
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        QVERIFY(d.press("cmdOK"));
        QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to Start Re-Numbering", "Re-Numbering Completed"}));
    }
    QCOMPARE(column(cn, "SELECT Id, Invno FROM Sale ORDER BY Id"), QString("1=4 2=2 3=3 4=1 5=5"));
}

// One station renumbers the cash bill book again and again while another
// makes cash bills, and a third renumbers at the same time: every
// renumbering and every run finishes (each waits for its turn), and each
// bill's line, ledger line and pass carry its number afterwards.
void TestOlderUtilities::renumberWhileBilling()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    ls().CompanyUperT = 50;
    constexpr int kPasses = 80;
    cashBookMasters(cn, 100);
    for (int i = 1; i <= kPasses; ++i)
        QVERIFY(cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, Pcode, Icode, BTQty, Rate, Place, rateper, BILLNO) "
                        "VALUES (?, 'ROYL', ?, ?, 100, 1, 10, 600, 'IDAR', 'T', '')",
                        {i, DateToDb(may(1 + i % 28)), QString::number(100 + i)}));
    for (int i = 1; i <= kPasses / 2; ++i)
        QVERIFY(cashBill(CnYear(), 100, i).ok);

    const ConnectionParams params = GetConnectionParams(db.dbName());
    QAtomicInt billing(1);
    QStringList failures[2];
    int rounds[2] = {0, 0};
    QThread* renumberers[2];
    for (int n = 0; n < 2; ++n) {
        renumberers[n] = QThread::create([&, n] {
            Connection c;
            if (!c.open(params)) {
                failures[n] << c.errorText();
                return;
            }
            // At least twice each, and on while the bills are made.
            while (rounds[n] < 2 || billing.loadAcquire()) {
                const QString start = QString::number(1 + 1000 * (++rounds[n] % 3) + 100 * n);
                const olderbills::RenumberResult r = olderbills::RenumberBooks(c, {{"SALE", start, "", true, true}});
                if (!r.ok)
                    failures[n] << r.error;
            }
        });
        renumberers[n]->start();
    }
    QStringList runFailures;
    for (int i = kPasses / 2 + 1; i <= kPasses; ++i) {
        const billrun::Result r = cashBill(CnYear(), 100, i);
        if (!r.ok || r.bills.size() != 1)
            runFailures << r.refusal.message + CnYear().errorText();
    }
    billing.storeRelease(0);
    for (QThread* t : renumberers) {
        QVERIFY(t->wait(120000));
        delete t;
    }
    QVERIFY2(runFailures.isEmpty(), qPrintable(runFailures.join('\n')));
    QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable((failures[0] + failures[1]).join('\n')));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale WHERE dbc = 'SALE'").toInt(), kPasses);
    QCOMPARE(cn.scalar("SELECT COUNT(DISTINCT Invno) FROM Sale WHERE dbc = 'SALE'").toInt(), kPasses);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM iled i JOIN Sale s ON s.Id = i.MastId WHERE i.dbc = 'SALE' "
                       "AND i.Invno = s.Invno").toInt(),
             kPasses);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM gl_led g JOIN Sale s ON s.Id = g.mastid WHERE g.dbc = 'SALE' "
                       "AND g.invno = s.Invno").toInt(),
             kPasses);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM royal r JOIN Sale s ON s.Chlno = r.rpno AND s.Date = r.Date "
                       "WHERE s.dbc = 'SALE' AND r.BILLNO = s.Invno").toInt(),
             kPasses);
}

// The renumbering runs while its window goes on: held at its saving, the
// window shows the step, its timers fire and Cancel is pressed; every bill,
// line, ledger line and pass keeps its number, and the window stays open
// for another try, which renumbers the book.
void TestOlderUtilities::renumberCancelled()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    fillCashBook(cn);
    const QString before = bookNumbers(cn);
    QCOMPARE(before, QString("1=C00003/24-25/ 2=C00001/24-25/ 3=C00002/24-25/ | "
                             "1=C00003/24-25/ 2=C00001/24-25/ 3=C00002/24-25/ | "
                             "1=C00003/24-25/ 1=C00003/24-25/ 2=C00001/24-25/ 2=C00001/24-25/ "
                             "3=C00002/24-25/ 3=C00002/24-25/ | 1=C00003/24-25 2=C00001/24-25 3=C00002/24-25 4="));

    frmReNumVoucher w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    tickBook(w.grdReport, 1);
    const QStringList messages = renumberHeldAtSaving(w, d, [&] {
        QVERIFY(!w.cmdOK->isEnabled());
        QVERIFY(qotest::WindowDriver::click(w.cmdExit));
        QCOMPARE(w.lblHead->text(), QString("Cancelling ..."));
    });
    QCOMPARE(messages, (QStringList{"Saving the new numbers", "Are you sure you want to Start Re-Numbering",
                                    "Re-Numbering Cancelled. No voucher was renumbered."}));
    QCOMPARE(bookNumbers(cn), before);
    QVERIFY(w.isVisible());
    QVERIFY(w.cmdOK->isEnabled());
    QCOMPARE(w.cmdExit->text(), QString("&Cancel"));
    QVERIFY(w.pb->isHidden());

    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    QVERIFY(d.press("cmdOK"));
    QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to Start Re-Numbering", "Re-Numbering Completed"}));
    QCOMPARE(bookNumbers(cn), QString("1=3/C00003/24-25 2=1/C00001/24-25 3=2/C00002/24-25 | "
                                      "1=3/C00003/24-25 2=1/C00001/24-25 3=2/C00002/24-25 | "
                                      "1=3/C00003/24-25 1=3/C00003/24-25 2=1/C00001/24-25 2=1/C00001/24-25 "
                                      "3=2/C00002/24-25 3=2/C00002/24-25 | 1=3 2=1 3=2 4="));
    QVERIFY(!w.isVisible());
}

// A second station's cash bill run waits while the renumbering holds the
// bill writers' turn, and bills its pass once the renumbering is saved:
// the renumbered bills and the new one each carry their own number on
// their lines, ledger lines and passes.
void TestOlderUtilities::renumberHoldsTheBillWriters()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    ls().CompanyUperT = 50;
    fillCashBook(cn);
    QVERIFY(billTurnFree(db));

    const ConnectionParams params = GetConnectionParams(db.dbName());
    QStringList secondStation;
    std::unique_ptr<QThread> station;
    frmReNumVoucher w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    tickBook(w.grdReport, 1);
    const QStringList messages = renumberHeldAtSaving(w, d, [&] {
        QVERIFY(!billTurnFree(db));
        station.reset(QThread::create([&] {
            Connection c;
            if (!c.open(params)) {
                secondStation << c.errorText();
                return;
            }
            const ThreadConnections here(c, c);
            const billrun::Result r = cashBill(c, 10, 4);
            secondStation << (r.ok ? QString::number(r.bills.size()) : r.refusal.message + c.errorText());
        }));
        station->start();
    });
    QVERIFY(station);
    QVERIFY(station->wait(60000));
    QCOMPARE(messages, (QStringList{"Saving the new numbers", "Are you sure you want to Start Re-Numbering",
                                    "Re-Numbering Completed"}));
    QCOMPARE(secondStation, QStringList{"1"});
    QVERIFY(billTurnFree(db));
    QCOMPARE(column(cn, "SELECT Id, Invno FROM Sale WHERE Id <= 3 ORDER BY Id"), QString("1=3 2=1 3=2"));
    const QString fourth = cn.scalar("SELECT Invno FROM Sale WHERE Id = 4").toString();
    QVERIFY2(!fourth.isEmpty() && !QStringList({"1", "2", "3"}).contains(fourth), qPrintable(fourth));
    QCOMPARE(passNumbers(cn), QString("1=3 2=1 3=2 4=%1").arg(fourth));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM iled i JOIN Sale s ON s.Id = i.MastId WHERE i.Invno = s.Invno").toInt(), 4);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM gl_led g JOIN Sale s ON s.Id = g.mastid WHERE g.invno = s.Invno").toInt(),
             cn.scalar("SELECT COUNT(*) FROM gl_led").toInt());
}

QTEST_MAIN(TestOlderUtilities)
#include "tst_older_utilities.moc"
