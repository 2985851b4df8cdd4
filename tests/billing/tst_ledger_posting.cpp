// Ledger posting of a document of the older set on both engines: the rules
// evaluated over the document (never as SQL), voucher lines doubled,
// balances moved; JPost and ReversePost; a failure inside the caller's
// transaction leaves nothing.
#include "TestDb.h"
#include "billing/ledger/clsLedgerPosting.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/routines/Decimal.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Posts one fixture bill through clsLedgerPosting and checks the result as text. The fixture fills
// accounts, a bill, posting rules and a voucher line; the two readers below flatten gl_led and
// pmast into single strings, so one comparison covers every row and column read. One test posts,
// reverses and re-posts, then posts without balances; the other makes rules fail inside a
// transaction and rolls back. Both rely on the caller opening and ending the transaction around
// the posting.
QString ledger(Connection& cn)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT pcode, nt, amount, pcodec, billno, duedate FROM gl_led WHERE dbc = 'SALE' "
                           "ORDER BY pcode, nt, amount");
    while (q.next())
        out << QStringList({q.value(0).toString(), q.value(1).toString(),
                            Decimal::fromVariant(q.value(2)).toString(2), q.value(3).isNull() ? "" : q.value(3).toString(),
                            q.value(4).toString(), FormatDate(DateFromDb(q.value(5)))})
                   .join(':');
    return out.join(' ');
}

// One entry per account, as pcode=debit/credit/clbal with two decimals. Taken before and after a
// step, the two strings show whether any account moved. The closing balance is signed: debits
// raise it and credits lower it, so account 40 with 1100 credited reads -1100.00.
QString balances(Connection& cn)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT pcode, debit, credit, clbal FROM pmast ORDER BY pcode");
    while (q.next())
        out << q.value(0).toString() + '=' + Decimal::fromVariant(q.value(1)).toString(2) + '/' +
                   Decimal::fromVariant(q.value(2)).toString(2) + '/' + Decimal::fromVariant(q.value(3)).toString(2);
    return out.join(' ');
}

// Stops at the first insert that fails, leaving its error text on the connection for the caller to
// show. Party 12 opens at 200, so its closing balance must start at 200 too. The bill balances by
// itself: 1050 debited against 1000 + 50 credited; the extra rule of -50 does not, and is there to
// show a negative amount.
bool fixture(Connection& cn)
{
    return cn.exec("INSERT INTO pmast (pcode, pname, fixpcode, opbal, debit, credit, clbal) VALUES "
                   "(12, 'PARTY', '', 200, 0, 0, 200), (40, 'SALES', '', 0, 0, 0, 0), "
                   "(50, 'IGST', '0IGS', 0, 0, 0, 0)")
        && cn.exec("INSERT INTO Sale (Id, dbc, Invno, Date, Terms, Pcode, PCodeC, Amount, bamt, IGST_A, oth_a, Rmk) "
                   "VALUES (7, 'SALE', 'C00001', ?, 30, 12, 40, 1050, 1000, 50, 0, 'cash bill')",
                   {DateToDb(QDate(2024, 4, 1))})
        && cn.exec("INSERT INTO gl_post (dbc, amount, partyd, partyC, nt, billno, date, duedate, rmk) VALUES "
                   "('SALE', 'Amount', 'Pcode', 'PCodeC', 'D', 'Invno', 'Date', '1', 'Rmk'), "
                   "('SALE', 'bamt', 'PCodeC', 'Pcode', 'C', '', '', '', ''), "
                   "('SALE', 'IGST_A', '*0IGS', 'Pcode', 'C', NULL, NULL, NULL, NULL), "
                   "('SALE', 'oth_a', 'Pcode', '', 'D', '', '', '', ''), "
                   "('SALE', 'bamt * 0 - 50', 'Pcode', '', 'D', '', '', '', ''), "
                   "('BAD1', 'Amount', '*0XXX', '', 'D', '', '', '', ''), "
                   "('BAD2', 'Amount); DELETE FROM pmast; SELECT (1', 'Pcode', '', 'D', '', '', '', '')")
        && cn.exec("INSERT INTO VoucherDtl (MastID, DBC, Srno, Invno, Date, NT, Pcode, PCodeC, Amount, Rmk) VALUES "
                   "(7, 'SALE', 1, 'C00001', ?, 'D', 12, 40, 100, 'freight')",
                   {DateToDb(QDate(2024, 4, 1))});
}

} // namespace

// QtTest pairs each test with its _data slot by name, so the two must be renamed together or the
// test loses its engine rows.
class TestLedgerPosting : public QObject {
    Q_OBJECT
private slots:
    void posting_data() { QO_ENGINE_DATA(); }
    void posting();
    void failures_data() { QO_ENGINE_DATA(); }
    void failures();
};

void TestLedgerPosting::posting()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(fixture(cn), qPrintable(cn.errorText()));
    const QString before = balances(cn);
    const clsLedgerPosting lp;
    QString error;

    QVERIFY(cn.BeginTrans());
    QVERIFY2(lp.LedgerPosting("SALE", "Sale", 7, true, nullptr, &error), qPrintable(error));
    QVERIFY(cn.CommitTrans());
    // The rule of 0 writes nothing; -50 is posted as it is; the due date
    // adds the terms only where the rule asks; the voucher line is doubled.
    QCOMPARE(ledger(cn), QStringLiteral("12:D:-50.00:::01-04-2024 12:D:100.00:40:: 12:D:1050.00:40:C00001:01-05-2024 "
                                        "40:C:100.00:12:: 40:C:1000.00:12::01-04-2024 50:C:50.00:12::01-04-2024"));
    // Account 12 is debited 1050 - 50 + 100 = 1100, and 200 + 1100 closes at 1300. Account 40 is
    // credited 1000 + 100, the 100 being the second half of the voucher line.
    const QString posted = QStringLiteral("12=1100.00/0.00/1300.00 40=0.00/1100.00/-1100.00 50=0.00/50.00/-50.00");
    QCOMPARE(balances(cn), posted);

    // The condition picks the bill's lines already in gl_led. They must outlive ReversePost, since
    // JPost reads the same lines to bring the balances back.
    const SqlCond lines("dbc = ? AND mastid = ?", {"SALE", 7});
    QVERIFY(lp.ReversePost(lines, &error));
    QCOMPARE(balances(cn), before);
    QVERIFY(lp.JPost(lines, &error));
    QCOMPARE(balances(cn), posted);

    // Without the balance update only lines are written.
    QVERIFY(cn.exec("DELETE FROM gl_led"));
    QVERIFY(lp.LedgerPosting("SALE", "Sale", 7, false, nullptr, &error));
    QCOMPARE(balances(cn), posted);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM gl_led").toInt(), 6);

    // No document: the voucher lines are posted all the same.
    QVERIFY(cn.exec("DELETE FROM gl_led"));
    // Sale has no row 8, so the rules have nothing to work on; the single voucher line gives the
    // two rows counted below.
    QVERIFY(cn.exec("UPDATE VoucherDtl SET MastID = 8"));
    QVERIFY(lp.LedgerPosting("SALE", "Sale", 8, false, nullptr, &error));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM gl_led").toInt(), 2);
}

void TestLedgerPosting::failures()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(fixture(cn), qPrintable(cn.errorText()));
    const QString before = balances(cn);
    const clsLedgerPosting lp;

    // The second field is a fragment that the error message must contain, so the wording around it
    // may change.
    const struct {
        const char* dbc;
        const char* error;
    } cases[] = {
        {"BAD1", "0XXX"},    // a fixed code without an account
        {"BAD2", "Amount"},  // a formula is evaluated, never run as SQL
    };
    for (const auto& c : cases) {
        QVERIFY(cn.BeginTrans());
        // The bill's own posting first, then the failing rule's.
        QString error;
        // This posting has to succeed: it leaves lines and moved balances in the open transaction,
        // so the checks after the rollback have something to prove.
        QVERIFY(lp.LedgerPosting("SALE", "Sale", 7, true, nullptr, &error));
        QVERIFY(!lp.LedgerPosting(c.dbc, "Sale", 7, true, nullptr, &error));
        QVERIFY2(error.contains(c.error), qPrintable(error));
        QVERIFY(cn.RollbackTrans());
        QCOMPARE(balances(cn), before);
        QCOMPARE(cn.scalar("SELECT COUNT(*) FROM gl_led").toInt(), 0);
    }
    QString error;
    // The table name is refused as well. The three accounts of the fixture still being there shows
    // that the DELETE inside the name never ran.
    QVERIFY(!lp.LedgerPosting("SALE", "Sale; DELETE FROM pmast", 7, true, nullptr, &error));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM pmast").toInt(), 3);
}

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestLedgerPosting)
#include "tst_ledger_posting.moc"
