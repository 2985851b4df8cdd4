// Cash bills generated from the royalty passes of a cash account through the
// window: the worked figures of a pass, one bill per ticked pass, the GST
// slots of the bill, a GST master too long for them refused, the window's
// button row, and two stations numbering cash bills at once.
#include "BillFixture.h"
#include "QueryPlans.h"
#include "RunDriver.h"
#include "billing/run/CashBillRun.h"
#include "billing/windows/frmCashBillGen.h"
#include "core/routines/Numbers.h"
#include "core/work/LongWork.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace billfix;

namespace {

// Cash account 100, sales account 900, GRIT at 5 % GST (2.5 + 2.5), one
// mine; royalty 50 per ton.
bool cashMasters(Connection& cn)
{
    ls().CompanyUperT = 50;
    return cn.exec("INSERT INTO pmast (pcode, pname, actype, fixpcode) VALUES (100, 'CASH A/C', 10, ''), "
                   "(900, 'MATERIAL SALES', 11, ''), (51, 'SGST PAYABLE', 5, '0SGS'), (52, 'CGST PAYABLE', 5, '0CGS')")
        && cn.exec("INSERT INTO imast (icode, iname, GST_P, SGST_p, CGST_p, SALESRATE, spsmi) "
                   "VALUES (1, 'GRIT', 5, 2.5, 2.5, 550, 'G')")
        && cn.exec("INSERT INTO mmast (mcode, mname) VALUES (1, 'NORTH MINE')");
}

bool addPass(Connection& cn, int id, const char* rpno, const char* tons, const char* rate)
{
    return cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, Mcode, Pcode, Icode, TrNo, BTQty, Rate, amount, RMK1, "
                   "Place, rateper, BILLNO) VALUES (?, 'ROYL', ?, ?, 1, 100, 1, 'GJ09 X', ?, ?, 0, 'RAMESH', 'IDAR', 'T', '')",
                   {id, DateToDb(day(5)), rpno, tons, rate});
}

// Chooses the combo's entry with the keyboard, as a person does.
void choose(QComboBox* c, const QString& text)
{
    const int at = c->findText(text);
    QVERIFY(at >= 0);
    c->setFocus();
    while (c->currentIndex() < at)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    while (c->currentIndex() > at)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
}

// Opens the window and lists the cash account's passes of April with the
// 5 % tax type chosen.
void listApril(frmCashBillGen& w, qotest::WindowDriver& d)
{
    QVERIFY(d.show());
    QVERIFY(d.set("cmbPcode", "CASH A/C"));
    choose(w.cmbType, "GST 5%");
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024", false));
}

// The request the window would make for the passes, numbers as proposed.
billrun::CashBillRequest request(std::vector<int> passes, const QString& number)
{
    billrun::CashBillRequest rq;
    rq.cashAccount = 100;
    rq.salesAccount = 900;
    rq.taxTypeName = QStringLiteral("GST 5%");
    rq.from = day(1);
    rq.to = day(30);
    rq.yearLabel = ls().YearLabel;
    rq.firstNumber = number;
    rq.royaltyPerTon = Decimal(50);
    for (int id : passes)
        rq.passes.push_back({id, Decimal(10), Decimal(600)});
    return rq;
}

QString rowOf(Connection& cn, const char* sql)
{
    QStringList out;
    QSqlQuery q = cn.query(QString::fromLatin1(sql));
    if (!q.next())
        return {};
    for (int i = 0; i < q.record().count(); ++i) {
        Decimal d;
        const QString text = q.value(i).toString();
        out << (Decimal::tryParse(text, &d) ? d.toString() : text);
    }
    return out.join(' ');
}

} // namespace

class TestCashBillRun : public QObject {
    Q_OBJECT
private slots:
    void workedFigures_data();
    void workedFigures();
    void listAndRates_data() { QO_ENGINE_DATA(); }
    void listAndRates();
    void sixthRateRefused_data() { QO_ENGINE_DATA(); }
    void sixthRateRefused();
    void buttonRow();
    void twoStations_data() { QO_ENGINE_DATA(); }
    void twoStations();
    void listedAccountBilled_data() { QO_ENGINE_DATA(); }
    void listedAccountBilled();
    void gstAccountsFirst_data() { QO_ENGINE_DATA(); }
    void gstAccountsFirst();
    void workingAreaShowsTheLastBill_data() { QO_ENGINE_DATA(); }
    void workingAreaShowsTheLastBill();
    void taxKindAgainstState_data() { QO_ENGINE_DATA(); }
    void taxKindAgainstState();
};

void TestCashBillRun::workedFigures_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("tons");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("figures"); // total, taxable, SGST, net
    QTest::addColumn<QString>("slot");    // vaton2 vatp2 vata2 avatp2 avata2
    const struct {
        const char *name, *tons, *rate, *figures, *slot;
    } rows[] = {
        {"12.5 t at 600", "12.5", "600", "6517.86 7142.86 178.57 7500.00", "7142.86 2.5 178.57 2.5 178.57"},
        {"10 t at 550", "10", "550", "4738.10 5238.10 130.95 5500.00", "5238.1 2.5 130.95 2.5 130.95"},
        {"no rate: royalty alone", "8", "0", "0.00 400.00 0.00 400.00", "0 0 0 0 0"},
    };
    for (const auto& r : rows) {
        QTest::newRow(qPrintable(QStringLiteral("sqlite ") + r.name))
            << int(qotest::Engine::SQLite) << r.tons << r.rate << r.figures << r.slot;
        if (qotest::pgAvailable())
            QTest::newRow(qPrintable(QStringLiteral("postgresql ") + r.name))
                << int(qotest::Engine::PostgreSQL) << r.tons << r.rate << r.figures << r.slot;
    }
}

void TestCashBillRun::workedFigures()
{
    QFETCH(int, engine);
    QFETCH(QString, tons);
    QFETCH(QString, rate);
    QFETCH(QString, figures);
    QFETCH(QString, slot);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(cashMasters(cn) && addPass(cn, 1, "501", tons.toLatin1(), rate.toLatin1()), qPrintable(cn.errorText()));
    // A pass without a rate would be listed at the material's sales rate: the
    // clerk clears it to bill at no rate.
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    listApril(w, d);
    QVERIFY2(w.grdReport->rows() == 2, qPrintable(ui.messages().join('\n') + "|" + w.cmbPcode->currentText()));
    if (rate == "0") {
        QCOMPARE(w.grdReport->textMatrix(1, 8), QStringLiteral("550.00"));
        QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 8, "0"));
    }
    rundrive::tick(w.grdReport, 1);
    QVERIFY(d.press("cmdDetail"));
    const QString said = ui.messages().join('\n');
    const QString number = QStringLiteral("C00001/") + ls().YearLabel;
    // The run ends with its own message and title.
    QCOMPARE(ui.last()->text, QStringLiteral("Generate Bill\nBill No : ") + number);
    QCOMPARE(ui.last()->title, QStringLiteral("CASH BILL"));
    QCOMPARE(int(ui.last()->icon), int(Ui::Icon::Information));
    QCOMPARE(QStringList({w.figures.lblTotAmt->text(), w.figures.lblVAT->text(), w.figures.txtSGST_A->text(), w.figures.lblNetAmt->text()}).join(' '),
             figures);
    QCOMPARE(rowOf(cn, "SELECT vaton2, vatp2, vata2, avatp2, avata2 FROM Sale"), slot);
    QCOMPARE(rowOf(cn, "SELECT Invno, dbc, Pcode, PCodeC, Chlno, Ent, BillBookNo FROM Sale"),
             number + " SALE 100 900 501 M 1");
    QCOMPARE(rowOf(cn, "SELECT MastId, Invno, Qty, Rate1, STATNO, Tax_P, Tax1_P, Tax2_P, Site FROM iled"),
             QStringLiteral("1 %1 %2 %3 501 2.5 2.5 0 IDAR").arg(number, tons, rate));
    QCOMPARE(cn.scalar("SELECT BILLNO FROM royal WHERE Id = 1").toString(), number);
    // The billed pass leaves the list.
    QCOMPARE(w.grdReport->rows(), 1);
}

// A pass without a rate is listed at the material's sales rate; an amount
// typed sets the rate, a rate typed the amount.
void TestCashBillRun::listAndRates()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(cashMasters(cn) && addPass(cn, 1, "501", "10", "0") && addPass(cn, 2, "502", "4", "600"));
    // Pass 503 is covered by a bill of its date and number already.
    QVERIFY(addPass(cn, 3, "503", "4", "600")
            && cn.exec("INSERT INTO Sale (Id, dbc, Invno, Date, Chlno) VALUES (7, 'SALE', 'C00009/X', ?, '503')",
                       {DateToDb(day(5))}));
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    QString listSql;
    QVariantList listValues;
    Connection& year = CnYear();
    // The list is read on the window's long work, through its own connection.
    work::LongWork::setConnectionObserver([&](Connection& c) {
        c.setStatementObserver([&](const QString& sql, const QVariantList& values) {
            if (sql.contains(QLatin1String("NOT EXISTS"))) {
                listSql = sql;
                listValues = values;
            }
        });
    });
    listApril(w, d);
    work::LongWork::setConnectionObserver({});
    QCOMPARE(w.grdReport->rows(), 3);
    // The bill of a pass's day and number is looked for through Sale's index
    // of both columns.
    QVERIFY(!listSql.isEmpty());
    const QString plan = qotest::queryPlan(year, listSql, listValues).join('\n');
    const bool both = year.dialect().isPg() ? plan.contains(QRegularExpression("Index Cond: \\(\\(date = r\\.date\\) AND \\(\\(?chlno"))
                                          : plan.contains("ix_sale_date_chlno (Date=? AND Chlno=?)");
    QVERIFY2(plan.contains("ix_sale_date_chlno") && both, qPrintable(plan));
    QCOMPARE(w.grdReport->textMatrix(1, 2) + ' ' + w.grdReport->textMatrix(1, 5) + ' ' + w.grdReport->textMatrix(1, 8)
                 + ' ' + w.grdReport->textMatrix(1, 9),
             QStringLiteral("NORTH MINE GRIT 550.00 5500.00"));
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 9, "6000"));
    QCOMPARE(w.grdReport->textMatrix(1, 8), QStringLiteral("600.00"));
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 2, 8, "625"));
    QCOMPARE(w.grdReport->textMatrix(2, 9), QStringLiteral("2500.00"));
    // Both ticked from the heading: two bills with consecutive numbers.
    QTest::mouseClick(w.grdReport->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w.grdReport->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(ui.messages().join('\n').contains("Generate Bill"), qPrintable(ui.messages().join('\n')));
    const QString y = ls().YearLabel;
    QCOMPARE(pairs(cn, "SELECT Chlno, Invno FROM Sale WHERE Id <> 7 ORDER BY Id"),
             QStringLiteral("501=C00001/%1 502=C00002/%1").arg(y));
    QCOMPARE(pairs(cn, "SELECT Invno, Rate1 FROM iled ORDER BY Invno").replace(".0", ""),
             QStringLiteral("C00001/%1=600 C00002/%1=625").arg(y));
}

// The bill keeps the GST of five rates: a sixth rate in the master refuses
// the run with a message, and nothing is written.
void TestCashBillRun::sixthRateRefused()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(cashMasters(cn) && addPass(cn, 1, "501", "12.5", "600"));
    QVERIFY(cn.exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (6, 'B.GST 3.00%', 1.5, 1.5, 3)"));
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    listApril(w, d);
    rundrive::tick(w.grdReport, 1);
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(ui.messages().join('\n').contains("holds 6 rates"), qPrintable(ui.messages().join('\n')));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM iled").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT BILLNO FROM royal").toString(), QString());
    QCOMPARE(w.grdReport->rows(), 2); // still listed
}

// Under the list: the frame of the two buttons, "&Generate Bill" then
// "E&xit"; "E&xit" closes the window.
void TestCashBillRun::buttonRow()
{
    qotest::TestDb db(qotest::Engine::SQLite, newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(cashMasters(db.main()));
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    auto* frame = d.find<QFrame>("fraControls");
    QVERIFY(frame && frame->isVisible());
    QStringList row;
    auto buttons = frame->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    for (QPushButton* b : buttons)
        row << b->objectName() + '=' + b->text();
    QCOMPARE(row, (QStringList{"cmdDetail=&Generate Bill", "cmdExit=E&xit"}));
    QVERIFY(d.press("cmdExit"));
    QVERIFY(!w.isVisible());
}

// Two stations shown the same next number each get their own.
void TestCashBillRun::twoStations()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(cashMasters(cn) && addPass(cn, 1, "501", "10", "600") && addPass(cn, 2, "502", "10", "600"));
    auto second = db.openSecond();
    QVERIFY(second);
    const QString y = ls().YearLabel;
    const QString shown = billrun::NextCashBillNumber(*second, y);
    QCOMPARE(shown, QStringLiteral("C00001/") + y);
    QVERIFY(billrun::GenerateCashBills(cn, request({1}, shown)).ok);
    const billrun::Result b = billrun::GenerateCashBills(*second, request({2}, shown));
    QVERIFY2(b.ok, qPrintable(b.refusal.message + second->errorText()));
    QCOMPARE(b.bills.front().number, QStringLiteral("C00002/") + y);
    // The pass the first station billed cannot be billed again.
    const billrun::Result again = billrun::GenerateCashBills(*second, request({1}, shown));
    QVERIFY(!again.ok);
    QCOMPARE(pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id"),
             QStringLiteral("1=C00001/%1 2=C00002/%1").arg(y));
}

// The clerk lists the passes of one cash account, then chooses another in
// "Cash A/c" and leaves the box before generating: the passes listed are
// billed to their own account, and the other account gets nothing.
void TestCashBillRun::listedAccountBilled()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(cashMasters(cn) && addPass(cn, 1, "501", "10", "600")
            && cn.exec("INSERT INTO pmast (pcode, pname, actype) VALUES (101, 'SHOP CASH', 10)"));
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    listApril(w, d);
    QCOMPARE(w.grdReport->rows(), 2);
    QVERIFY(d.enter("cmbPcode", "SHOP CASH"));
    QCOMPARE(w.cmbPcode->currentText(), QStringLiteral("SHOP CASH"));
    rundrive::tick(w.grdReport, 1);
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(ui.messages().join('\n').contains("Generate Bill"), qPrintable(ui.messages().join('\n')));
    QCOMPARE(pairs(cn, "SELECT Chlno, Pcode FROM Sale"), QStringLiteral("501=100"));
    QCOMPARE(pairs(cn, "SELECT STATNO, Pcode FROM iled"), QStringLiteral("501=100"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale WHERE Pcode = 101").toInt(), 0);
    // The run itself bills a pass to its own account only.
    QVERIFY(addPass(cn, 2, "502", "10", "600"));
    billrun::CashBillRequest rq = request({2}, billrun::NextCashBillNumber(cn, ls().YearLabel));
    rq.cashAccount = 101;
    const billrun::Result r = billrun::GenerateCashBills(cn, rq);
    QVERIFY(r.ok && r.bills.empty());
    QVERIFY2(r.skipped.join('\n').contains("Pass No 502 is not a pass of the cash account"), qPrintable(r.skipped.join('\n')));
    QCOMPARE(cn.scalar("SELECT BILLNO FROM royal WHERE Id = 2").toString(), QString());
}

// A bill charging SGST and CGST needs their ledger accounts: without the
// SGST account the run is refused before anything is planned, with the
// message naming it, even on the window's first run; a bill charging no GST
// needs none.
void TestCashBillRun::gstAccountsFirst()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY(cashMasters(cn) && addPass(cn, 1, "501", "10", "600") && addPass(cn, 2, "502", "10", "0")
            && cn.exec("DELETE FROM pmast WHERE fixpcode = '0SGS'"));
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    listApril(w, d);
    QCOMPARE(w.grdReport->rows(), 3);
    // Pass 502 cleared of its rate bills no GST.
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 2, 8, "0"));
    rundrive::tick(w.grdReport, 1);
    rundrive::tick(w.grdReport, 2);
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(ui.messages(), QStringList{"Define SGST A/c In Party Master With Fix Code"});
    QCOMPARE(ui.last()->icon, Ui::Icon::Information);
    QCOMPARE(ui.last()->title, Ui::programTitle());
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM royal WHERE BILLNO <> ''").toInt(), 0);
    // Pass 502 alone is billed.
    rundrive::tick(w.grdReport, 1);
    ui.clear();
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(ui.messages().join('\n').contains("Generate Bill"), qPrintable(ui.messages().join('\n')));
    QCOMPARE(pairs(cn, "SELECT Chlno, SGst_A FROM Sale").replace(".00", "").replace(".0", ""), QStringLiteral("502=0"));
}

// Three passes billed in one run: the working area shows the last bill's
// line, its GST by rate and its figures, the royalty's GST and DMF at 0.
void TestCashBillRun::workingAreaShowsTheLastBill()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(cashMasters(cn) && addPass(cn, 1, "501", "10", "600") && addPass(cn, 2, "502", "12.5", "600")
                 && addPass(cn, 3, "503", "4", "550"),
             qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    listApril(w, d);
    QCOMPARE(w.figures.lblRoyal->text(), QStringLiteral("+ Royalti/Ton :"));
    QStringList captions;
    for (const QLabel* l : w.findChildren<QLabel*>())
        captions << l->text();
    QVERIFY(captions.contains("+ GST On Roylty :") && captions.contains("+ DMF On Roylty :"));
    QCOMPARE(d.read("txtRGST_P") + '|' + d.read("txtRGST_A") + '|' + d.read("txtDMF_P") + '|' + d.read("txtDMF_A"),
             QStringLiteral("0.00||0.00|"));
    QCOMPARE(w.figures.grdItem->cols(), 10);
    QStringList headings;
    for (int c = 0; c < 10; ++c)
        headings << w.figures.grdItem->textMatrix(0, c);
    QCOMPARE(headings.join('|'), QStringLiteral("Place|Item Name|T/B|Quantity|Rate\nWith Tax|Basic\nPrice|Basic\nAmount|"
                                                "SGST\n(%)|CGST\n(%)|IGST\n(%)"));
    rundrive::tickAll(w.grdReport);
    QVERIFY(d.press("cmdDetail"));
    const QString y = ls().YearLabel;
    QCOMPARE(ui.last()->text, QStringLiteral("Generate Bill\nBill Nos : C00001/%1, C00002/%1, C00003/%1").arg(y));
    // 4 t at 550 less 5 % GST and royalty 50: 473.810 a ton, 1895.24.
    Grid* item = w.figures.grdItem;
    QCOMPARE(item->rows(), 2);
    QStringList line;
    for (int c = 0; c < 10; ++c)
        line << item->textMatrix(1, c);
    QCOMPARE(line.join('|'), QStringLiteral("|1|T|4.000|550.000|473.810|1895.24|2.50|2.50|0.00"));
    // One tax row per rate of the master; the 5 % row carries the bill.
    Grid* tax = w.figures.grdTax;
    QCOMPARE(tax->rows() - 1, cn.scalar("SELECT COUNT(*) FROM GstTax").toInt());
    QStringList fivePercent;
    for (int r = 1; r < tax->rows(); ++r)
        if (tax->textMatrix(r, 1) == QLatin1String("2.50"))
            for (int c = 0; c < 7; ++c)
                fivePercent << tax->textMatrix(r, c);
    QCOMPARE(fivePercent.join('|'), QStringLiteral("2095.24|2.50|52.38|2.50|52.38||0.00"));
    QStringList boxes;
    for (const char* name : {"lblTotAmt", "txtExc_P", "txtExc_A", "txtRGST_P", "txtRGST_A", "txtDMF_P", "txtDMF_A",
                             "lblVAT", "txtSGST_A", "txtCGST_A", "txtIGST_A", "txtRound", "lblNetAmt"})
        boxes << d.read(name);
    QCOMPARE(boxes.join(' '), QStringLiteral("1895.24 50.00 200.00 0.00 0.00 0.00 0.00 2095.24 52.38 52.38 0.00 0.00 2200.00"));
    // The last bill as stored.
    QCOMPARE(rowOf(cn, "SELECT bamt, EXC_A, VatOn, SGst_A, Amount FROM Sale WHERE Chlno = '503'"),
             QStringLiteral("1895.24 200 2095.24 52.38 2200"));
}

// The company is of Gujarat, the cash account of Maharashtra: its passes
// are not billed with SGST and CGST, and are with IGST.
void TestCashBillRun::taxKindAgainstState()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(
        cashMasters(cn) && addPass(cn, 1, "501", "10", "600") && companyInGujarat(cn)
            && cn.exec("UPDATE pmast SET StateCode = ? WHERE pcode = 100", {stateId(cn, "MAHARASTRA")})
            && cn.exec("INSERT INTO pmast (pcode, pname, actype, fixpcode) VALUES (53, 'IGST PAYABLE', 5, '0IGS')"),
        qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    frmCashBillGen w;
    qotest::WindowDriver d(&w);
    listApril(w, d);
    rundrive::tick(w.grdReport, 1);
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(ui.messages(), QStringList{"CASH A/C is of the state 27-MAHARASTRA, not of the company's state 24: its "
                                        "bill takes IGST. Select an IGST tax type."});
    QCOMPARE(ui.last()->title, QStringLiteral("Invalid Tax Type"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM royal WHERE BILLNO <> ''").toInt(), 0);

    choose(w.cmbType, "IGST 5%");
    ui.clear();
    QVERIFY(d.press("cmdDetail"));
    QVERIFY2(ui.messages().join('\n').contains("Generate Bill"), qPrintable(ui.messages().join('\n')));
    QVERIFY(Decimal::fromVariant(cn.scalar("SELECT IGST_A FROM Sale WHERE Chlno = '501'")) > Decimal());
}

QTEST_MAIN(TestCashBillRun)
#include "tst_cash_bill_run.moc"
