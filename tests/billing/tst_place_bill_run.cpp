// Bills per party and place through the window: rates of RATEMAST by month
// and year, the worked figures, a place without quantity left out alone, a
// tax-invoice party without its GST number refused.
#include "BillFixture.h"
#include "RunDriver.h"
#include "billing/run/PlaceBillRun.h"
#include "billing/windows/frmBillGenerationPlace.h"
#include "core/routines/Numbers.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTest>

using namespace billfix;

namespace {

// Fills the masters and passes 1 to 5 that each test starts from. The statements are chained with
// &&, so the first that fails ends the chain and cn.errorText() tells of that one. The tests call
// it before they make the window or a request, as both work from these rows.
bool placeMasters(Connection& cn)
{
    // Royalty of 50 a ton, which the figures expected of the window rest on: Kiran's 12.5 t carry
    // 625 of it.
    ls().CompanyUperT = 50;
    // One unbilled pass on day 5. Its rpno is 700 plus the id, so pass 4 is 704; the quantity goes
    // into both Qty and BTQty, and BILLNO stays empty, which is what the tests read as not yet
    // billed.
    const auto pass = [&](int id, int party, const char* place, const char* qty) {
        return cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, Pcode, Icode, Qty, BTQty, Place, rateper, BILLNO) "
                       "VALUES (?, 'ROYL', ?, ?, ?, 1, ?, ?, ?, 'T', '')",
                       {id, DateToDb(day(5)), QString::number(700 + id), party, qty, qty, place});
    };
    // The parties differ in what a run asks of them: Kiran is TX with a GST number, Lalit is RT
    // without one and is billed all the same, Mohan is TX without one and is refused. Lalit's only
    // rate is for another place and an earlier month, yet his bill is expected at that 500.
    return cn.exec("INSERT INTO pmast (pcode, pname, actype, invtype, GSTNo, fixpcode) VALUES "
                   "(900, 'MATERIAL SALES', 11, '', '', ''), (1, 'KIRAN', 1, 'TX', '24KIRAN', ''), "
                   "(2, 'LALIT', 1, 'RT', '', ''), (3, 'MOHAN', 1, 'TX', '', ''), "
                   "(51, 'SGST PAYABLE', 5, '', '', '0SGS'), (52, 'CGST PAYABLE', 5, '', '', '0CGS')")
        && cn.exec("INSERT INTO imast (icode, iname, GST_P, SGST_P, CGST_P, spsmi) VALUES (1, 'GRIT', 5, 2.5, 2.5, 'G')")
        // Kiran's April rate at Idar; the April of the year before must not be taken.
        && cn.exec("INSERT INTO RATEMAST (PCODE, icode, Place, RatePer, date, Rate) VALUES "
                   "(1, 1, 'IDAR', 'T', ?, 600), (1, 1, 'IDAR', 'T', ?, 400), (2, 1, 'ELSEWHERE', 'T', ?, 500)",
                   {DateToDb(day(1)), DateToDb(QDate(2023, 4, 10)), DateToDb(QDate(2024, 3, 1))})
        && pass(1, 1, "IDAR", "6.25") && pass(2, 1, "IDAR", "6.25") && pass(3, 1, "SITE2", "0")
        && pass(4, 2, "HIMAT", "10") && pass(5, 3, "VADALI", "5");
}

// Finds the grid row by the party name in column 3 and the place in column 5, starting below the
// fixed rows. Passes of one party and place share a row, so the first match is the one wanted.
// Returns -1 when nothing matches.
int rowOf(Grid* g, const QString& name, const QString& place)
{
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->textMatrix(r, 3) == name && g->textMatrix(r, 5) == place)
            return r;
    return -1;
}

// Brings the window to the state in which parties can be ticked. The tests look up rows in
// grdParty straight after this call, so the period has to be entered here.
void open(frmBillGenerationPlace& w, qotest::WindowDriver& d)
{
    QVERIFY(d.show());
    // The tax type is reached with the Down key, as a user would do it. The keys go to whatever
    // widget has the focus, so the combo must take it before the loop; each press moves the index
    // on until it stands at the entry found.
    const int at = w.cmbType->findText("GST 5%");
    w.cmbType->setFocus();
    while (w.cmbType->currentIndex() < at)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Labour of 10 a ton comes back as the loading charges of the bill: 12.5 t give 125, 10 t give
    // 100.
    QVERIFY(d.set("txtLabour", "10"));
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
}

} // namespace

// Each test has a _data twin that QTest runs first; its rows supply the engine number the test
// fetches, so a test runs once per engine. Every run makes its own TestDb and fills it anew, and
// no test relies on what another has left.
class TestPlaceBillRun : public QObject {
    Q_OBJECT
private slots:
    void bills_data() { QO_ENGINE_DATA(); }
    void bills();
    void missingGstNumber_data() { QO_ENGINE_DATA(); }
    void missingGstNumber();
    void billedPassesFollowTheirBills_data() { QO_ENGINE_DATA(); }
    void billedPassesFollowTheirBills();
    void workingAreaShowsTheBill_data() { QO_ENGINE_DATA(); }
    void workingAreaShowsTheBill();
    void twoStations_data() { QO_ENGINE_DATA(); }
    void twoStations();
    void taxKindAgainstState_data() { QO_ENGINE_DATA(); }
    void taxKindAgainstState();
};

// Ticks three of the four rows and follows the run through to its messages, the stored bills,
// their lines and the numbers on the passes.
void TestPlaceBillRun::bills()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(placeMasters(cn), qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    // Queued before the window exists, so that the answer is ready whenever the question comes.
    ui.answer(Ui::Answer::Yes); // total tons billing
    frmBillGenerationPlace w;
    qotest::WindowDriver d(&w);
    open(w, d);
    // Five passes make four rows under the header, because Kiran's two passes at Idar are taken
    // together.
    QCOMPARE(w.grdParty->rows() - 1, 4);
    // Mohan is left unticked, since his missing GST number would refuse the whole run. The first
    // pair is written out because the type of the list is deduced from it.
    for (const auto& [name, place] : {std::pair{"KIRAN", "IDAR"}, {"KIRAN", "SITE2"}, {"LALIT", "HIMAT"}}) {
        const int r = rowOf(w.grdParty, name, place);
        // Shuts out both the -1 of a failed search and the header row.
        QVERIFY(r > 0);
        rundrive::tick(w.grdParty, r);
    }
    QVERIFY(d.press("cmdOk"));
    const QString said = ui.messages().join('\n');
    const QString y = ls().YearLabel;
    // The place without quantity is named in the message but uses up no number: Lalit, ticked
    // after it, still gets D00002.
    QVERIFY2(said.contains("Generate Successfully") && said.contains(QStringLiteral("D00001/%1, D00002/%1").arg(y))
                 && said.contains("KIRAN (SITE2): no quantity"),
             qPrintable(said));
    // 12.5 t at 600 less 5 % GST and royalty 50: 521.429 a ton.
    const QString figures[] = {
        QStringLiteral("D00001/%1 1 IDAR 6517.86 625 7142.86 178.57 7500 125 Loading Charges 2 1").arg(y),
        QStringLiteral("D00002/%1 2 HIMAT 4261.9 500 4761.9 119.05 5000 100 Loading Charges 1 1").arg(y)};
    // The columns stand in the order of the words in the figures above, and the order by Id pairs
    // each bill with its line. Lalit's 500 less 5 % GST and royalty 50 is 426.190 a ton, so 10 t
    // make 4261.90; with royalty 500 that is 4761.90, and twice 119.05 of tax brings it to 5000.
    QSqlQuery q = cn.query("SELECT Invno, Pcode, Place, bamt, EXC_A, VatOn, SGst_A, Amount, oth_a, Oth_D, Trips, "
                           "BillBookNo FROM Sale ORDER BY Id");
    for (const QString& want : figures) {
        QVERIFY(q.next());
        QStringList got;
        // Values that parse as numbers are written out again by Decimal, so the comparison does
        // not hang on how an engine pads its decimals: the expected text has 4261.9, not 4261.90.
        // Other values, such as the place, are compared as they are.
        for (int i = 0; i < q.record().count(); ++i) {
            Decimal v;
            got << (Decimal::tryParse(q.value(i).toString(), &v) ? v.toString() : q.value(i).toString());
        }
        QCOMPARE(got.join(' '), want);
    }
    // The line keeps the month's rate with tax and the rate without.
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT Rate1 FROM iled WHERE Pcode = 1")).toString(), QStringLiteral("600"));
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT Rate FROM iled WHERE Pcode = 1")).toString(), QStringLiteral("521.429"));
    // Pass 3 has no quantity and pass 5 was not ticked, so both keep an empty number.
    QCOMPARE(pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id"),
             QStringLiteral("1=D00001/%1 2=D00001/%1 3= 4=D00002/%1 5=").arg(y));
    QVERIFY(!w.isVisible()); // the window closes after a run
}

// Kiran's row could be billed by itself, and is ticked along with Mohan's to show that one refusal
// stops the run for both.
void TestPlaceBillRun::missingGstNumber()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(placeMasters(cn), qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    frmBillGenerationPlace w;
    qotest::WindowDriver d(&w);
    open(w, d);
    rundrive::tick(w.grdParty, rowOf(w.grdParty, "KIRAN", "IDAR"));
    rundrive::tick(w.grdParty, rowOf(w.grdParty, "MOHAN", "VADALI"));
    QVERIFY(d.press("cmdOk"));
    QVERIFY2(ui.messages().join('\n').contains("Enter Tin No Of MOHAN"), qPrintable(ui.messages().join('\n')));
    // No bill and no stamped pass, not even for Kiran: the refusal leaves nothing half written.
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM royal WHERE BILLNO <> ''").toInt(), 0);
    // Unlike after a successful run, the window stays open, so the ticks can be changed and the
    // run tried again.
    QVERIFY(w.isVisible());
}

// A pass carrying the number of a bill that no longer covers it takes the
// number of the bill that does, inside the run; choosing the period writes
// nothing, and a pass without a number is neither stamped by an older bill's
// period nor cleared.
void TestPlaceBillRun::billedPassesFollowTheirBills()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(placeMasters(cn), qPrintable(cn.errorText()));
    // Lalit's older bill covers his Himat passes of April; pass 6 carries a
    // number no bill has, pass 4 none.
    QVERIFY2(cn.exec("INSERT INTO Sale (Id, dbc, Invno, Date, Pcode, PCodeC, Place, FDate, tDate, Chlno, Ent) "
                     "VALUES (50, 'SALE', 'D00009', ?, 2, 900, 'HIMAT', ?, ?, '', 'M')",
                     {DateToDb(day(30)), DateToDb(day(1)), DateToDb(day(30))})
                 && cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, Pcode, Icode, Qty, BTQty, Place, rateper, BILLNO) "
                            "VALUES (6, 'ROYL', ?, '706', 2, 1, 3, 3, 'HIMAT', 'T', 'GONE01')",
                            {DateToDb(day(6))}),
             qPrintable(cn.errorText()));
    // Taken before the window opens, to be compared once the period is chosen. At this point only
    // pass 6 carries a number.
    const QString before = pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id");
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    frmBillGenerationPlace w;
    qotest::WindowDriver d(&w);
    open(w, d);
    QCOMPARE(pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id"), before);

    rundrive::tick(w.grdParty, rowOf(w.grdParty, "KIRAN", "IDAR"));
    QVERIFY(d.press("cmdOk"));
    QVERIFY2(ui.messages().join('\n').contains("Generate Successfully"), qPrintable(ui.messages().join('\n')));
    // Read back from the bill rather than spelled out, since an older bill is already in Sale. The
    // party in the condition keeps that one, which is Lalit's, out of the answer.
    const QString kiran = cn.scalar("SELECT Invno FROM Sale WHERE Pcode = 1").toString();
    QVERIFY(!kiran.isEmpty());
    // Pass 6 moves from GONE01 to D00009 though Lalit was not ticked: party and place agree, and
    // day 6 lies within that bill's day 1 to day 30. Pass 4 fits the same bill but had no number,
    // so it stays empty.
    QCOMPARE(pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id"),
             QStringLiteral("1=%1 2=%1 3= 4= 5= 6=D00009").arg(kiran));
}

// Three passes of one party and place, two of grit and one of metal, billed
// in one run: while the run's end is told, the working area shows the
// bill's two lines, its GST by rate and its figures.
void TestPlaceBillRun::workingAreaShowsTheBill()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    // Metal needs its own item, April rate and pass on top of the common masters. Its 4 t at Idar
    // join Kiran's 12.5 t of grit in the same grid row.
    QVERIFY2(placeMasters(cn)
                 && cn.exec("INSERT INTO imast (icode, iname, GST_P, SGST_P, CGST_P, spsmi) VALUES "
                            "(2, 'METAL', 5, 2.5, 2.5, 'M')")
                 && cn.exec("INSERT INTO RATEMAST (PCODE, icode, Place, RatePer, date, Rate) VALUES (1, 2, 'IDAR', 'T', ?, 500)",
                            {DateToDb(day(1))})
                 && cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, Pcode, Icode, Qty, BTQty, Place, rateper, BILLNO) "
                            "VALUES (6, 'ROYL', ?, '706', 1, 2, 4, 4, 'IDAR', 'T', '')",
                            {DateToDb(day(7))}),
             qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes); // total tons billing
    frmBillGenerationPlace w;
    qotest::WindowDriver d(&w);
    open(w, d);
    // Only the header row is there before the run, so the lines read later come from the run
    // itself.
    QCOMPARE(w.figures.grdItem->rows(), 1);
    QCOMPARE(w.figures.lblRoyal->text(), QStringLiteral("+ Royalti/Ton :"));
    rundrive::tick(w.grdParty, rowOf(w.grdParty, "KIRAN", "IDAR"));
    QStringList lines, taxRow, boxes;
    // The window closes after a successful run, so its controls are read from inside the message,
    // while cmdOk is still at work. The handler must be set before the button is pressed, and it
    // passes over every message but the closing one.
    ui.onMessage([&](const Ui::Shown& m) {
        if (!m.text.startsWith(QLatin1String("Generate Successfully")))
            return;
        Grid* item = w.figures.grdItem;
        for (int r = 1; r < item->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < item->cols(); ++c)
                cells << item->textMatrix(r, c);
            lines << cells.join('|');
        }
        // Only rows with 2.50 in column 1 are taken; rows of other rates do not reach the
        // comparison.
        Grid* tax = w.figures.grdTax;
        for (int r = 1; r < tax->rows(); ++r)
            if (tax->textMatrix(r, 1) == QLatin1String("2.50"))
                for (int c = 0; c < tax->cols(); ++c)
                    taxRow << tax->textMatrix(r, c);
        // The order of the names is the order of the figures in the expected text further down.
        for (const char* name : {"lblTotQty", "lblTotAmt", "txtExc_P", "txtExc_A", "txtRGST_P", "txtRGST_A", "txtDMF_P",
                                 "txtDMF_A", "lblVAT", "txtSGST_A", "txtCGST_A", "txtIGST_A", "txtRound", "lblNetAmt"})
            boxes << d.read(name);
    });
    QVERIFY(d.press("cmdOk"));
    QVERIFY2(ui.messages().join('\n').contains(QStringLiteral("D00001/") + ls().YearLabel), qPrintable(ui.messages().join('\n')));
    // Grit 12.5 t at 600 and metal 4 t at 500, each less 5 % GST and
    // royalty 50: 521.429 and 426.190 a ton.
    QCOMPARE(lines, QStringList({"|1|T|12.500|600.000|521.429|6517.86|2.50|2.50|0.00",
                                 "|2|T|4.000|500.000|426.190|1704.76|2.50|2.50|0.00"}));
    // Taxable 8222.62 + royalty 16.5 t x 50 = 9047.62, spread over the lines
    // by their amounts: 7171.82 and 1875.80, whose 2.5 % are 179.30 and 46.90.
    QCOMPARE(taxRow.join('|'), QStringLiteral("9047.62|2.50|226.20|2.50|226.20||0.00"));
    // Tax is rounded line by line and then added: 179.30 and 46.90 make 226.20, where 2.5 % of the
    // whole 9047.62 would give 226.19. With both taxes the sum is 9500.02, so the rounding is
    // -0.02 and the net 9500, which is also 12.5 x 600 plus 4 x 500.
    QCOMPARE(boxes.join(' '), QStringLiteral("16.500 8222.62 50.00 825.00 0.00 0.00 0.00 0.00 9047.62 226.20 226.20 0.00 "
                                             "-0.02 9500.00"));
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT Amount FROM Sale")).toString(), QStringLiteral("9500"));
}


// Two stations shown the same first number bill different parties at once:
// each bill gets its own number, and a party the first station billed has
// nothing left for the second.
void TestPlaceBillRun::twoStations()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(placeMasters(cn), qPrintable(cn.errorText()));
    // A second connection to the same database plays the other station. The calls run one after
    // the other; the clash comes from both working with a number and rows read beforehand.
    auto second = db.openSecond();
    QVERIFY(second);
    const QString y = ls().YearLabel;
    const QString shown = billrun::NextPlaceBillNumber(*second, y);
    QCOMPARE(shown, QStringLiteral("D00001/") + y);
    // Read once, before anything is billed. The last request of the test uses these same rows
    // again, by then out of date.
    const std::vector<billrun::PlaceRow> rows = billrun::PlaceRows(cn, day(1), day(30), false);
    // In these masters each place belongs to one party, so picking by place also picks the party:
    // IDAR is Kiran, HIMAT is Lalit.
    const auto rowsOf = [&rows](const char* place) {
        std::vector<billrun::PlaceRow> picked;
        for (const billrun::PlaceRow& r : rows)
            if (r.place == QLatin1String(place))
                picked.push_back(r);
        return picked;
    };
    // Gives the run directly what the other tests enter through the window. Both stations send the
    // same first number, and 900 is the sales account from placeMasters.
    const auto request = [&](const char* place) {
        billrun::PlaceBillRequest rq;
        rq.from = day(1);
        rq.to = day(30);
        rq.billDate = day(30);
        rq.taxTypeName = QStringLiteral("GST 5%");
        rq.salesAccount = 900;
        rq.royaltyTons = false;
        rq.yearLabel = y;
        rq.firstNumber = shown;
        rq.royaltyPerTon = 50;
        rq.rows = rowsOf(place);
        return rq;
    };
    const billrun::Result a = billrun::GeneratePlaceBills(cn, request("IDAR"));
    QVERIFY2(a.ok && a.bills.size() == 1, qPrintable(a.refusal.message + cn.errorText()));
    // D00001 is taken by now, although the request still asks for it, so this bill must come out
    // as D00002.
    const billrun::Result b = billrun::GeneratePlaceBills(*second, request("HIMAT"));
    QVERIFY2(b.ok && b.bills.size() == 1, qPrintable(b.refusal.message + second->errorText()));
    QCOMPARE(a.bills.front().number, QStringLiteral("D00001/") + y);
    QCOMPARE(b.bills.front().number, QStringLiteral("D00002/") + y);
    // Kiran at Idar again from the second station: its passes are billed.
    const billrun::Result again = billrun::GeneratePlaceBills(*second, request("IDAR"));
    // The rows still list Kiran's passes, so the run itself has to find that they are billed. The
    // count of two and the unchanged numbers below show that nothing was written a second time.
    QVERIFY(again.bills.empty());
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 2);
    QCOMPARE(pairs(cn, "SELECT Id, BILLNO FROM royal WHERE Id IN (1, 2, 4) ORDER BY Id"),
             QStringLiteral("1=D00001/%1 2=D00001/%1 4=D00002/%1").arg(y));
}

// The company is of Gujarat, Lalit's account of Maharashtra: a run with
// SGST and CGST that ticks him is refused whole, naming his state; with
// IGST he is billed.
void TestPlaceBillRun::taxKindAgainstState()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    // The common masters have payable accounts for SGST and CGST only, so one for IGST is added
    // for the second half. StateCode takes the id that stateId returns, while the message shows
    // the state as 27.
    QVERIFY2(
        placeMasters(cn) && companyInGujarat(cn)
            && cn.exec("UPDATE pmast SET StateCode = ? WHERE pcode = 2", {stateId(cn, "MAHARASTRA")})
            && cn.exec("INSERT INTO pmast (pcode, pname, actype, fixpcode) VALUES (53, 'IGST PAYABLE', 5, '0IGS')"),
        qPrintable(cn.errorText()));
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    frmBillGenerationPlace w;
    qotest::WindowDriver d(&w);
    open(w, d);
    rundrive::tick(w.grdParty, rowOf(w.grdParty, "KIRAN", "IDAR"));
    rundrive::tick(w.grdParty, rowOf(w.grdParty, "LALIT", "HIMAT"));
    QVERIFY(d.press("cmdOk"));
    QCOMPARE(ui.messages().last(), QStringLiteral("LALIT is of the state 27-MAHARASTRA, not of the company's state 24: "
                                                  "its bill takes IGST. Select an IGST tax type."));
    QCOMPARE(ui.last()->title, QStringLiteral("Invalid Tax Type"));
    // Kiran is ticked too and is not named in the message, yet he gets no bill either.
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM royal WHERE BILLNO <> ''").toInt(), 0);
    QVERIFY(w.isVisible());

    // IGST for Lalit alone.
    rundrive::tick(w.grdParty, rowOf(w.grdParty, "KIRAN", "IDAR"));
    // Kiran's row has just been ticked a second time, which takes him out; Lalit's tick from the
    // refused run still stands.
    w.cmbType->setFocus();
    // The check against the count ends the loop at the last entry if the text is never met; the
    // comparison after it then fails instead of the test hanging.
    while (w.cmbType->currentText() != QLatin1String("IGST 5%") && w.cmbType->currentIndex() + 1 < w.cmbType->count())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(w.cmbType->currentText(), QStringLiteral("IGST 5%"));
    // Drops the refusal, so that the messages checked next are those of the second run alone.
    ui.clear();
    QVERIFY(d.press("cmdOk"));
    QVERIFY2(ui.messages().join('\n').contains("Generate Successfully"), qPrintable(ui.messages().join('\n')));
    QCOMPARE(cn.scalar("SELECT Pcode FROM Sale").toInt(), 2);
    // The whole 5 % stands in the one tax column of Lalit's line, where SGST and CGST would be 2.5
    // each.
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT SUM(Tax2_P) FROM iled")).toString(), QStringLiteral("5"));
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// declared in this .cpp, so the moc output is included here, after the class.
QTEST_MAIN(TestPlaceBillRun)
#include "tst_place_bill_run.moc"
