// Cash bills per cash customer through the window: the VAT taken out of the
// pass rate, loading charges, a customer's total quantity, a customer with
// nothing to bill left out alone, and "Both" numbered in the series it stores.
#include "BillFixture.h"
#include "RunDriver.h"
#include "billing/run/CashCustomerRun.h"
#include "billing/windows/frmBillGenerationCASH.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTest>

using namespace billfix;

namespace {

bool customerMasters(Connection& cn)
{
    const auto pass = [&](int id, int customer, const char* rpno, const char* tqty, const char* qty, const char* per,
                          const char* rate) {
        return cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, cashcode, Icode, tqty, Qty, rateper, Rate, BILLNO, INCUPL) "
                       "VALUES (?, 'ROYL', ?, ?, ?, 1, ?, ?, ?, ?, '', 0)",
                       {id, DateToDb(day(5)), rpno, customer, tqty, qty, per, rate});
    };
    return cn.exec("INSERT INTO pmast (pcode, pname, actype) VALUES (100, 'CASH A/C', 10), (900, 'MATERIAL SALES', 11)")
        && cn.exec("INSERT INTO imast (icode, iname, vattax, vattax1, OrderNo, spsmi) VALUES (1, 'GRIT', 4, 1, 1, 'G')")
        && cn.exec("INSERT INTO CASHmast (ID, name) VALUES (1, 'ANIL'), (2, 'BHAVIN'), (3, 'CHIRAG')")
        && cn.exec(QStringLiteral("INSERT INTO %1 (tname, %1) VALUES ('VAT', 1)").arg(cn.dialect().ident("type")))
        // A tax invoice of this kind already numbered T00005.
        && cn.exec("INSERT INTO Sale (Id, dbc, Invno, invtype, Ent) VALUES (50, 'SALE', 'T00005', 'T', 'M')")
        && pass(1, 1, "1", "5", "6", "T", "1040") && pass(2, 1, "2", "5", "6", "T", "1040")
        && pass(3, 2, "3", "0", "0", "T", "1040") && pass(4, 3, "4", "2", "2", "B", "520")
        && pass(5, 3, "", "0", "3", "T", "520");
}

QString rows(Connection& cn, const char* sql)
{
    QStringList out;
    QSqlQuery q = cn.query(QString::fromLatin1(sql));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) {
            Decimal d;
            row << (Decimal::tryParse(q.value(i).toString(), &d) ? d.toString() : q.value(i).toString());
        }
        out << row.join(' ');
    }
    return out.join('|');
}

// A run over April for one customer, its total quantity billed, from the
// number shown.
billrun::CashCustomerRequest customerRequest(int code, const char* name, const QString& firstNumber)
{
    billrun::CashCustomerRequest rq;
    rq.from = day(1);
    rq.to = day(30);
    rq.billDate = day(30);
    rq.finYearFrom = ls().FinYearFrom;
    rq.taxTypeName = QStringLiteral("VAT");
    rq.salesAccount = 900;
    rq.firstNumber = firstNumber;
    rq.customers.push_back({code, QString::fromLatin1(name), true, {}});
    return rq;
}

// The window opened on the masters (and a further statement, the type
// table's name put in for %1).
struct Opened {
    qotest::TestDb db;
    Ui::ScriptedUi ui;
    frmBillGenerationCASH w;
    qotest::WindowDriver d{&w};
    bool ok = false;
    QString error;

    explicit Opened(int engine, const char* more = nullptr) : db(static_cast<qotest::Engine>(engine), newSite())
    {
        Connection& cn = db.main();
        ok = db.ok() && customerMasters(cn)
            && (!more || cn.exec(QString::fromLatin1(more).arg(cn.dialect().ident("type")))) && d.show();
        error = db.ok() ? cn.errorText() : db.error();
    }
};

} // namespace

class TestCashCustomerRun : public QObject {
    Q_OBJECT
private slots:
    void bills_data() { QO_ENGINE_DATA(); }
    void bills();
    void helpLists_data() { QO_ENGINE_DATA(); }
    void helpLists();
    void takenNumberWarns_data() { QO_ENGINE_DATA(); }
    void takenNumberWarns();
    void twoStations_data() { QO_ENGINE_DATA(); }
    void twoStations();
    void typedNumbers_data() { QO_ENGINE_DATA(); }
    void typedNumbers();
    void twoStationsTypeOneNumber_data() { QO_ENGINE_DATA(); }
    void twoStationsTypeOneNumber();
};

void TestCashCustomerRun::bills()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(customerMasters(cn), qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    frmBillGenerationCASH w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QCOMPARE(d.read("txtInvno"), QString()); // no invoice type chosen yet
    QVERIFY(d.press("cmdOk"));
    QVERIFY(ui.messages().join('\n').contains("Choose the Invoice Type first."));
    QVERIFY(d.set("optBoth", "1"));
    QCOMPARE(d.read("txtInvno"), QStringLiteral("R00001"));
    QVERIFY(d.set("txtLabour", "2"));
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
    QCOMPARE(w.grdParty->rows() - 1, 3);
    for (int r = 1; r <= 3; ++r)
        rundrive::tick(w.grdParty, r);
    rundrive::tick(w.grdParty, rundrive::rowOf(w.grdParty, 3, "CHIRAG"), 1); // its total quantity
    ui.clear();
    QVERIFY(d.press("cmdOk"));
    // The customer without a quantity is told in a box of its own, then the run's end.
    QCOMPARE(ui.shown().size(), size_t(2));
    QCOMPARE(ui.shown()[0].text, QStringLiteral("BHAVIN Select Total Qty for Generation"));
    QCOMPARE(ui.shown()[0].title, QStringLiteral("Total Sale in Uplack"));
    QCOMPARE(int(ui.shown()[0].icon), int(Ui::Icon::Critical));
    QCOMPARE(ui.shown()[1].text, QStringLiteral("Generate Successfully\nBill Nos : R00001, R00002"));
    QCOMPARE(ui.shown()[1].title, QStringLiteral("Done"));
    // Anil: 10 t at 1040 less 5 % VAT = 990.48; loading 10 t x 2. Chirag: 2 brass
    // billed as 0.5 and 3 t, loading 4 x 2 + 3 = 11 x 2.
    QCOMPARE(rows(cn, "SELECT Invno, invtype, cashcode, Pcode, RMK1, bamt, Oth_D, oth_a, VatOn, St_a, Round, Amount, "
                      "vatp1, BillBookNo FROM Sale WHERE Id <> 50 ORDER BY Id"),
             QStringLiteral("R00001 R 1 100 ANIL 9904.8 Loading Charges 20 9924.8 396.19 -0.24 10420 4 1|"
                            "R00002 R 3 100 CHIRAG 1733.34 Loading Charges 22 1755.34 69.33 -0.22 1842 4 1"));
    QCOMPARE(rows(cn, "SELECT Id, BILLNO, INCUPL FROM royal ORDER BY Id"),
             QStringLiteral("1 R00001 0|2 R00001 0|3  0|4 R00002 1|5 R00002 1"));
    QVERIFY(!w.isVisible());
}

// F1 in the tax type and in the sales account opens the list window under
// its title; the entry chosen there comes back into the box. Nothing chosen
// (Escape, or Enter after a text no entry matches) leaves the box as it was:
// the last entry of the list is never taken unseen.
void TestCashCustomerRun::helpLists()
{
    QFETCH(int, engine);
    Opened o(engine, "INSERT INTO %1 (tname, %1) VALUES ('CST SALE', 2)");
    QVERIFY2(o.ok, qPrintable(o.error));
    frmBillGenerationCASH& w = o.w;
    QCOMPARE(w.cmbType->currentText(), QStringLiteral("VAT"));
    QString title;
    QCOMPARE(rundrive::helpChoose(o.ui, w.cmbType, "CST", &title), QStringLiteral("CST SALE"));
    QCOMPARE(title, QStringLiteral("frmHelp Tax Type Help"));
    QCOMPARE(w.cmbType->currentData().toInt(), 2);
    // Every account is offered, the cash account too.
    QCOMPARE(rundrive::helpChoose(o.ui, w.cmbPcodec, "CASH", &title), QStringLiteral("CASH A/C"));
    QCOMPARE(title, QStringLiteral("frmHelp Sales A/c Help"));
    QCOMPARE(rundrive::helpChoose(o.ui, w.cmbPcodec, QString(), &title), QStringLiteral("CASH A/C"));
    QCOMPARE(rundrive::helpChoose(o.ui, w.cmbPcodec, "NO SUCH", &title), QStringLiteral("CASH A/C"));
    QCOMPARE(rundrive::helpChoose(o.ui, w.cmbType, "XYZ", &title), QStringLiteral("CST SALE"));
    QCOMPARE(w.cmbType->currentData().toInt(), 2);
    QVERIFY2(o.ui.messages().isEmpty(), qPrintable(o.ui.messages().join('\n')));
}

// Leaving the number box with a number a bill already carries warns; the
// focus may leave all the same.
void TestCashCustomerRun::takenNumberWarns()
{
    QFETCH(int, engine);
    Opened o(engine);
    QVERIFY2(o.ok, qPrintable(o.error));
    qotest::WindowDriver& d = o.d;
    QVERIFY(d.set("optTax", "1"));
    QCOMPARE(d.read("txtInvno"), QStringLiteral("T00006"));
    QVERIFY(d.enter("txtInvno", "T00006"));
    QVERIFY(o.ui.messages().isEmpty());
    QVERIFY(d.enter("txtInvno", "t00005"));
    QCOMPARE(o.ui.messages(), QStringList{"This Invoice No Already Exists. Enter Some Other value for Invoice No"});
    QCOMPARE(o.ui.last()->title, QStringLiteral("Stop !!!"));
    QCOMPARE(int(o.ui.last()->icon), int(Ui::Icon::Critical));
    QVERIFY(QApplication::focusWidget() != o.w.txtInvno);
}


// Two stations shown the same next number bill different customers at once:
// each bill gets its own number, and a customer the first station billed has
// nothing left for the second.
void TestCashCustomerRun::twoStations()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(customerMasters(cn), qPrintable(cn.errorText()));
    auto second = db.openSecond();
    QVERIFY(second);
    const QString shown = billrun::NextCashCustomerNumber(*second, QLatin1Char('R'));
    QCOMPARE(shown, QStringLiteral("R00001"));
    const auto request = [&](int code, const char* name) { return customerRequest(code, name, shown); };
    const billrun::Result a = billrun::GenerateCashCustomerBills(cn, request(1, "ANIL"));
    QVERIFY2(a.ok && a.bills.size() == 1, qPrintable(a.refusal.message + cn.errorText()));
    const billrun::Result b = billrun::GenerateCashCustomerBills(*second, request(3, "CHIRAG"));
    QVERIFY2(b.ok && b.bills.size() == 1, qPrintable(b.refusal.message + second->errorText()));
    QCOMPARE(a.bills.front().number, QStringLiteral("R00001"));
    QCOMPARE(b.bills.front().number, QStringLiteral("R00002"));
    const billrun::Result again = billrun::GenerateCashCustomerBills(*second, request(1, "ANIL"));
    QVERIFY(again.bills.empty());
    QCOMPARE(rows(cn, "SELECT Id, BILLNO FROM royal WHERE Id IN (1, 2, 4, 5) ORDER BY Id"),
             QStringLiteral("1 R00001|2 R00001|4 R00002|5 R00002"));
}

// A number typed into the number box is known by its series, serial and
// year: T5 and t000005 are the bill T00005 the book holds, one pasted with a
// mark that shows nothing is the number read, one whose serial is past what
// a book holds is refused. A free number typed without its zeros is written
// as the series writes it, in its bill book.
void TestCashCustomerRun::typedNumbers()
{
    QFETCH(int, engine);
    Opened o(engine);
    QVERIFY2(o.ok, qPrintable(o.error));
    qotest::WindowDriver& d = o.d;
    QVERIFY(d.set("optTax", "1"));
    const QString taken = QStringLiteral("This Invoice No Already Exists. Enter Some Other value for Invoice No");
    for (const char* sameBill : {"T5", "t000005", " T0005 "}) {
        o.ui.clear();
        QVERIFY(d.enter("txtInvno", QString::fromLatin1(sameBill)));
        QVERIFY2(o.ui.messages() == QStringList{taken}, sameBill);
    }
    // Pasted with a right-to-left mark and a zero-width space: the box keeps
    // the number as it reads.
    o.ui.clear();
    QVERIFY(qotest::WindowDriver::clickInto(o.w.txtInvno));
    qotest::WindowDriver::retype(QString());
    QApplication::clipboard()->setText(QString::fromUtf8("T0000\u200F5\u200B"));
    qotest::WindowDriver::key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(o.w.txtInvno->text(), QStringLiteral("T00005"));
    qotest::WindowDriver::key(Qt::Key_Tab);
    QCOMPARE(o.ui.messages(), QStringList{taken});
    // A new number of more digits than its bill book is kept with.
    o.ui.clear();
    QVERIFY(d.enter("txtInvno", QStringLiteral("T") + QString(29, QLatin1Char('7'))));
    QCOMPARE(o.ui.messages(), QStringList{"Invoice No T" + QString(29, QLatin1Char('7'))
                                          + " is too long: a new Invoice No can have at most 9 digits ("
                                          + QString(29, QLatin1Char('7')) + " has 29)."});
    QCOMPARE(o.ui.last()->title, QStringLiteral("Invalid Invoice No"));

    // The run refuses them as well, and writes nothing.
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
    rundrive::tick(o.w.grdParty, rundrive::rowOf(o.w.grdParty, 3, "ANIL"));
    Connection& cn = o.db.main();
    for (const QString& refused : {QStringLiteral("T5"), QStringLiteral("T") + QString(29, QLatin1Char('7'))}) {
        QVERIFY(d.set("txtInvno", refused));
        o.ui.clear();
        QVERIFY(d.press("cmdOk"));
        QVERIFY2(!o.ui.messages().isEmpty(), qPrintable(refused));
        QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    }
    // A free number typed without its zeros: the bill is T00107, in book 2.
    QVERIFY(d.set("txtInvno", "t107"));
    o.ui.clear();
    QVERIFY(d.press("cmdOk"));
    QCOMPARE(rows(cn, "SELECT Invno, BillBookNo FROM Sale WHERE Id <> 50"), QStringLiteral("T00107 2"));
    QCOMPARE(rows(cn, "SELECT BILLNO FROM royal WHERE Id = 1"), QStringLiteral("T00107"));
}

// Two stations, each shown the same free number, type it, one with its
// zeros and one without: the first bill takes it, the second station is told
// it exists and writes nothing.
void TestCashCustomerRun::twoStationsTypeOneNumber()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(customerMasters(cn), qPrintable(cn.errorText()));
    auto second = db.openSecond();
    QVERIFY(second);
    const auto request = [&](int code, const char* typed) {
        billrun::CashCustomerRequest rq = customerRequest(code, "", QString::fromLatin1(typed));
        rq.series = QLatin1Char('T');
        rq.numberProposed = false;
        return rq;
    };
    const billrun::Result a = billrun::GenerateCashCustomerBills(cn, request(1, "T7"));
    QVERIFY2(a.ok && a.bills.size() == 1, qPrintable(a.refusal.message + cn.errorText()));
    const billrun::Result b = billrun::GenerateCashCustomerBills(*second, request(3, "T00007"));
    QVERIFY(!b.ok);
    QCOMPARE(b.refusal.message,
             QStringLiteral("This Invoice No Already Exists. Enter Some Other value for Invoice No"));
    QCOMPARE(rows(cn, "SELECT Invno FROM Sale WHERE Id <> 50"), QStringLiteral("T00007"));
    QCOMPARE(rows(cn, "SELECT Id, BILLNO FROM royal WHERE Id IN (1, 4) ORDER BY Id"), QStringLiteral("1 T00007|4 "));
}

QTEST_MAIN(TestCashCustomerRun)
#include "tst_cash_customer_run.moc"
