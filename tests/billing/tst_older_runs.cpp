// The bill runs over royalty passes and carting trips, driven through their
// windows on both engines as a clerk uses them over a month: the numbers a
// run gives (a typed first number above the series or equal to the one
// proposed, numbers another kind of bill took in the same table), the bill
// each pass carries after runs for two parties over one period, a cash bill
// then a cash-customer run, and a re-processing of half a bill's period; a
// pass no line would carry refusing the run, and a pass another station
// writes while a run works left for the next run.
#include "BillFixture.h"
#include "HoldWork.h"
#include "RunDriver.h"
#include "billing/windows/frmBillGenCarting.h"
#include "billing/windows/frmBillGenerationCASH.h"
#include "billing/windows/frmBillGenerationPlace.h"
#include "billing/windows/frmCashBillGen.h"
#include "billing/windows/frmReProcessSales.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <iterator>
#include <optional>

using namespace billfix;

namespace {

// Cash account 100, sales account 900, parties KIRAN, LALIT and MOHAN (retail
// parties, rated 600 a ton at Idar and at Himat), the SGST and CGST accounts,
// GRIT at 5 % GST (and 4 + 1 % VAT), cash customers ANIL, BHAVIN and CHIRAG;
// royalty 50 a ton.
bool masters(Connection& cn)
{
    ls().CompanyUperT = 50;
    bool ok =
        cn.exec("INSERT INTO pmast (pcode, pname, actype, invtype, fixpcode) VALUES (100, 'CASH A/C', 10, '', ''), "
                "(900, 'MATERIAL SALES', 11, '', ''), (1, 'KIRAN', 1, 'RT', ''), (2, 'LALIT', 1, 'RT', ''), "
                "(3, 'MOHAN', 1, 'RT', ''), (51, 'SGST PAYABLE', 5, '', '0SGS'), (52, 'CGST PAYABLE', 5, '', '0CGS')")
        && cn.exec(
            "INSERT INTO imast (icode, iname, GST_P, SGST_P, CGST_P, vattax, vattax1, OrderNo, SALESRATE, spsmi) "
            "VALUES (1, 'GRIT', 5, 2.5, 2.5, 4, 1, 1, 550, 'G'), (2, 'METAL', 5, 2.5, 2.5, 4, 1, 2, 500, 'M')")
        && cn.exec("INSERT INTO mmast (mcode, mname) VALUES (1, 'NORTH MINE')")
        && cn.exec("INSERT INTO CASHmast (ID, name) VALUES (1, 'ANIL'), (2, 'BHAVIN'), (3, 'CHIRAG')")
        && cn.exec(QStringLiteral("INSERT INTO %1 (tname, %1) VALUES ('VAT', 1)").arg(cn.dialect().ident("type")));
    for (int p = 1; ok && p <= 3; ++p)
        ok = cn.exec("INSERT INTO RATEMAST (PCODE, icode, Place, RatePer, date, Rate) VALUES (?, 1, 'IDAR', 'T', ?, 600), "
                     "(?, 1, 'HIMAT', 'T', ?, 600)",
                     {p, DateToDb(day(1)), p, DateToDb(day(1))});
    return ok;
}

// An inward pass: of a party (place bills), of the cash account (cash
// bills), of a cash customer on the cash account (cash-customer bills); 10
// tons of grit unless told.
struct Pass {
    int id;
    QVariant pcode;
    int cashCode;
    const char* place;
    int dayOfApril;
    int icode = 1;
    const char* tons = "10";
};

bool addPasses(Connection& cn, std::initializer_list<Pass> passes)
{
    for (const Pass& p : passes)
        if (!cn.exec("INSERT INTO royal (Id, dbc, Date, rpno, Mcode, Pcode, cashcode, Icode, TrNo, BTQty, Qty, tqty, "
                     "Rate, amount, RMK1, Place, rateper, BILLNO, INCUPL) "
                     "VALUES (?, 'ROYL', ?, ?, 1, ?, ?, ?, 'GJ09', ?, ?, ?, 600, 0, 'WALK IN', ?, 'T', '', 0)",
                     {p.id, DateToDb(day(p.dayOfApril)), QString::number(500 + p.id), p.pcode, p.cashCode, p.icode,
                      p.tons, p.tons, p.tons, p.place}))
            return false;
    return true;
}

// The masters, and two documents of each kind of run for April: Kiran's and
// Lalit's passes at Idar, Anil's and Chirag's passes on the cash account,
// Kiran's and Lalit's trips.
bool twoOfEachKind(Connection& cn)
{
    return masters(cn)
        && addPasses(cn, {{21, 1, 0, "IDAR", 5}, {22, 2, 0, "IDAR", 5}, {31, QVariant(), 1, "", 5},
                          {33, QVariant(), 3, "", 5}})
        && cn.exec("INSERT INTO Carting (id, pcode, date, trno, place, rateper, Qty, Amount, dbc, BILLNO) VALUES "
                   "(41, 1, ?, 'GJ1', 'SITE', 'Ton', 10, 1000, 'CART', ''), "
                   "(42, 2, ?, 'GJ2', 'SITE', 'Ton', 10, 1000, 'CART', '')",
                   {DateToDb(day(6)), DateToDb(day(6))});
}

void choose(QComboBox* c, const QString& text)
{
    const int at = c->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    c->setFocus();
    while (c->currentIndex() < at)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    while (c->currentIndex() > at)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
}

// What a clerk does in a run's window before "Generate": the number box's
// name, and the rows to tick (all when empty).
struct Clerk {
    QString from = QStringLiteral("01-04-2024"), to = QStringLiteral("30-04-2024");
    QStringList rows; // the listed rows to tick, by the text of the row's name column
    QString typed;    // typed over the number shown, unless empty
    QString shown;    // the number the window showed
    QString said;     // the messages, one a line
    // Told when the run's progress bar steps to the second row (the rows
    // begun, as the window shows it); the run waits meanwhile.
    std::function<void(int begun)> progress;
};

void ticks(Grid* g, int nameCol, const QStringList& rows)
{
    if (rows.isEmpty()) {
        rundrive::tickAll(g);
        return;
    }
    for (const QString& name : rows) {
        const int r = rundrive::rowOf(g, nameCol, name);
        QVERIFY2(r > 0, qPrintable(name));
        rundrive::tick(g, r);
    }
}

// Types the number over the one shown, when the clerk has one, and presses the button.
void generate(qotest::WindowDriver& d, Clerk& c, const char* box, const char* button, Ui::ScriptedUi& ui)
{
    c.shown = d.read(box);
    if (!c.typed.isEmpty())
        QVERIFY(d.set(box, c.typed));
    QVERIFY(d.press(button));
    c.said = ui.messages().join('\n');
}

// A run's window opened, what comes before the period done (`first`), the
// period typed (with the bill date where the window has one), the rows
// ticked in the list, the number typed and the button pressed.
template <class W>
void runIn(Clerk& c, const char* list, int nameCol, const char* box, const char* button, bool billDate,
           const std::function<void(W&, qotest::WindowDriver&)>& first, bool askedTotalTons = false)
{
    Ui::ScriptedUi ui;
    if (askedTotalTons)
        ui.answer(Ui::Answer::Yes);
    W w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    if (first)
        first(w, d);
    QVERIFY(d.set("txtFDate", c.from));
    QVERIFY(billDate ? d.set("txtTDate", c.to) && d.set("txtBillDate", c.to) : d.enter("txtTDate", c.to));
    ticks(d.find<Grid>(list), nameCol, c.rows);
    // The run works on a thread of its own: when its bar steps to the second
    // row it is held until the clerk has done what they do then.
    std::optional<qotest::HoldWork> hold;
    if (c.progress)
        hold.emplace([](const QString&, qint64 done) { return done == 1; },
                     [&] { c.progress(d.find<QProgressBar>("pb")->value()); });
    generate(d, c, box, button, ui);
}

void cashRun(Clerk& c)
{
    runIn<frmCashBillGen>(c, "grdReport", 3, "txtInvno", "cmdDetail", false, [](frmCashBillGen& w, qotest::WindowDriver& d) {
        QVERIFY(d.set("cmbPcode", "CASH A/C"));
        choose(w.cmbType, "GST 5%");
    });
}

void placeRun(Clerk& c)
{
    runIn<frmBillGenerationPlace>(
        c, "grdParty", 3, "txtInvno", "cmdOk", true,
        [](frmBillGenerationPlace& w, qotest::WindowDriver&) { choose(w.cmbType, "GST 5%"); }, true);
}

void cashCustomerRun(Clerk& c)
{
    runIn<frmBillGenerationCASH>(c, "grdParty", 3, "txtInvno", "cmdOk", true,
                                 [](frmBillGenerationCASH&, qotest::WindowDriver& d) { QVERIFY(d.set("optRetail", "1")); });
}

void cartingRun(Clerk& c) { runIn<frmBillGenCarting>(c, "grdParty", 2, "txtInvNo", "cmdOk", true, {}); }

// The message that ends a run of the window.
QString endOf(void (*run)(Clerk&))
{
    return run == cashRun ? QStringLiteral("Generate Bill") : QStringLiteral("Generate Successfully");
}

// Each kind of run: its window, its table and series, the first bill of its
// series, and a bill of another kind in the same table carrying a number.
struct Member {
    const char* name;
    void (*run)(Clerk&);
    const char* table;
    const char* prefix;
    bool yearSuffix;
    // The series' first bill, and a bill of another kind numbered n.
    const char* first;
    const char* other;
};

const Member kMembers[] = {
    {"cash", cashRun, "Sale", "C", true,
     "INSERT INTO Sale (Id, dbc, invtype, Ent, Invno, Date, Pcode, Chlno) VALUES (201, 'SALE', 'T', 'M', ?, ?, 100, '499')",
     // a cash-customer bill
     "INSERT INTO Sale (Id, dbc, invtype, Ent, Invno, Date, Pcode, cashcode) VALUES (301, 'SALE', 'R', 'M', ?, ?, 100, 9)"},
    {"place", placeRun, "Sale", "D", true,
     "INSERT INTO Sale (Id, dbc, invtype, Ent, Invno, Date, Pcode, Place) VALUES (201, 'SALE', 'T', 'M', ?, ?, 1, 'OLD')",
     // a cash bill
     "INSERT INTO Sale (Id, dbc, invtype, Ent, Invno, Date, Pcode, Chlno) VALUES (301, 'SALE', 'T', 'M', ?, ?, 100, '498')"},
    {"cash customer", cashCustomerRun, "Sale", "R", false,
     "INSERT INTO Sale (Id, dbc, invtype, Ent, Invno, Date, Pcode, cashcode) VALUES (201, 'SALE', 'R', 'M', ?, ?, 100, 9)",
     // a cash bill
     "INSERT INTO Sale (Id, dbc, invtype, Ent, Invno, Date, Pcode, Chlno) VALUES (301, 'SALE', 'T', 'M', ?, ?, 100, '497')"},
    {"carting", cartingRun, "CSAL", "R", false,
     "INSERT INTO CSAL (Id, dbc, Ent, invtype, Invno, Date, Pcode) VALUES (201, 'CSAL', 'C', 'R', ?, ?, 1)",
     // a carting bill typed in the carting entry
     "INSERT INTO CSAL (Id, dbc, Ent, Invno, Date, Pcode) VALUES (301, 'CSAL', 'C', ?, ?, 2)"},
};

QString numbered(const Member& m, int n)
{
    return QLatin1String(m.prefix) + QString::number(n).rightJustified(5, QLatin1Char('0'))
        + (m.yearSuffix ? QLatin1Char('/') + ls().YearLabel : QString());
}

// The rows a run's window lists for April (of the cash account given, for
// the cash bills); -1 when the window cannot be driven so.
template <class W>
int listedInApril(const char* list, bool billDate, const char* cashAccount = nullptr)
{
    Ui::ScriptedUi ui;
    W w;
    qotest::WindowDriver d(&w);
    if (!d.show() || (cashAccount && !d.set("cmbPcode", QLatin1String(cashAccount)))
        || !rundrive::period(d, "01-04-2024", "30-04-2024", billDate))
        return -1;
    const Grid* g = d.find<Grid>(list);
    return g ? g->rows() - g->fixedRows() : -1;
}

// The window's list read held once it begins (the to-date left): the
// window says so and its controls wait; Cancel pressed leaves the list
// empty with nothing said; the to-date left again lists the rows.
template <class W> void listCancelledThenListed(const char* list, bool billDate, const char* cashAccount = nullptr)
{
    Ui::ScriptedUi ui;
    W w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    if (cashAccount)
        QVERIFY(d.set("cmbPcode", QLatin1String(cashAccount)));
    Grid* g = d.find<Grid>(list);
    QVERIFY(g);
    QString step;
    bool cancelled = false;
    {
        const qotest::HoldWork hold([](const QString& s, qint64) { return s == QLatin1String("Reading the list"); },
                                    [&] {
                                        step = d.read("lblProgress");
                                        QVERIFY(d.find<QProgressBar>("pb")->isVisible());
                                        QVERIFY(!d.find<QLineEdit>("txtFDate")->isEnabled());
                                        QCOMPARE(g->rows(), g->fixedRows());
                                        // The button under the list reads Cancel while it reads.
                                        for (QPushButton* b : w.template findChildren<QPushButton*>())
                                            if (b->text() == QLatin1String("&Cancel") && b->isEnabled())
                                                cancelled = qotest::WindowDriver::click(b);
                                    });
        QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024", billDate));
        QVERIFY(hold.acted());
    }
    QCOMPARE(step, QStringLiteral("Reading the list"));
    QVERIFY(cancelled);
    QCOMPARE(g->rows(), g->fixedRows());
    QVERIFY(ui.messages().isEmpty());
    QVERIFY(w.isVisible());
    QVERIFY(d.find<QLineEdit>("txtFDate")->isEnabled());
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024", billDate));
    QVERIFY(g->rows() > g->fixedRows());
    QVERIFY(ui.messages().isEmpty());
}

} // namespace

class TestOlderRuns : public QObject {
    Q_OBJECT
private slots:
    void runNumbers_data();
    void runNumbers();
    void passesKeepTheirBills_data() { QO_ENGINE_DATA(); }
    void passesKeepTheirBills();
    void passOnNoLineRefusesTheRun_data();
    void passOnNoLineRefusesTheRun();
    void writtenMeanwhileLeftForTheNextRun_data();
    void writtenMeanwhileLeftForTheNextRun();
    void cancelledRunMakesNothing_data();
    void cancelledRunMakesNothing();
    void listReadOnTheWorksThread_data();
    void listReadOnTheWorksThread();
};

void TestOlderRuns::runNumbers_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("typed");  // 0: the number shown is kept
    QTest::addColumn<int>("other");  // the number a bill of another kind carries, 0 none
    QTest::addColumn<int>("shown");  // the number the window proposes (0: not looked at)
    QTest::addColumn<QList<int>>("numbers");
    const struct {
        const char* name;
        int typed, other, shown;
        QList<int> numbers;
    } cases[] = {
        {"typed above the series", 3, 0, 2, {3, 4, 5}},
        {"typed equal to the proposal", 2, 0, 2, {2, 3, 4}},
        // (C and D series count every bill of their form: the proposal shown is 4 there.)
        {"typed, the next taken by another kind", 2, 3, 0, {2, 4, 5}},
        {"proposal taken by another kind", 0, 2, 3, {3, 4, 5}},
    };
    for (int e = 0; e < 2; ++e) {
        if (e == 1 && !qotest::pgAvailable())
            break;
        for (int m = 0; m < int(std::size(kMembers)); ++m)
            for (const auto& c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(e ? "postgresql" : "sqlite", kMembers[m].name, c.name)))
                    << e << m << c.typed << c.other << c.shown << c.numbers;
    }
}

// Three bills in one run, the series standing at 1: every number as the
// clerk meant it, none given twice, none taken from another bill.
void TestOlderRuns::runNumbers()
{
    QFETCH(int, engine);
    QFETCH(int, member);
    QFETCH(int, typed);
    QFETCH(int, other);
    QFETCH(int, shown);
    QFETCH(QList<int>, numbers);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    const Member& m = kMembers[member];
    QVERIFY2(masters(cn)
                 && addPasses(cn, {{11, 100, 0, "CASH", 5}, {12, 100, 0, "CASH", 5}, {13, 100, 0, "CASH", 5},
                                   {21, 1, 0, "IDAR", 5}, {22, 2, 0, "IDAR", 5}, {23, 3, 0, "IDAR", 5},
                                   {31, QVariant(), 1, "", 5}, {32, QVariant(), 2, "", 5}, {33, QVariant(), 3, "", 5}})
                 && cn.exec("INSERT INTO Carting (id, pcode, date, trno, place, rateper, Qty, Amount, dbc, BILLNO) VALUES "
                            "(41, 1, ?, 'GJ1', 'SITE', 'Ton', 10, 1000, 'CART', ''), "
                            "(42, 2, ?, 'GJ2', 'SITE', 'Ton', 10, 1000, 'CART', ''), "
                            "(43, 3, ?, 'GJ3', 'SITE', 'Ton', 10, 1000, 'CART', '')",
                            {DateToDb(day(6)), DateToDb(day(6)), DateToDb(day(6))})
                 && cn.exec(QString::fromLatin1(m.first), {numbered(m, 1), DateToDb(day(1))})
                 && (other == 0 || cn.exec(QString::fromLatin1(m.other), {numbered(m, other), DateToDb(day(2))})),
             qPrintable(cn.errorText()));
    Clerk c;
    if (typed)
        c.typed = numbered(m, typed);
    m.run(c);
    if (shown)
        QCOMPARE(c.shown, numbered(m, shown));
    QStringList want;
    for (int n : numbers)
        want << numbered(m, n);
    QVERIFY2(c.said.contains(endOf(m.run)) && c.said.contains("Bill Nos : " + want.join(", ")), qPrintable(c.said));
    // No number twice among the bills of the table.
    const QString dbc = QString::fromLatin1(m.table).toUpper();
    QCOMPARE(pairs(cn, QStringLiteral("SELECT UPPER(TRIM(Invno)), COUNT(*) FROM %1 WHERE dbc = '%2' "
                                      "GROUP BY UPPER(TRIM(Invno)) HAVING COUNT(*) > 1")
                           .arg(QLatin1String(m.table), dbc)),
             QString());
    QCOMPARE(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dbc = '%2'").arg(QLatin1String(m.table), dbc)).toInt(),
             3 + 1 + (other ? 1 : 0));
}

// Runs for two parties over overlapping periods, a cash bill and then a
// cash-customer run over the same month, a later run over part of it, and
// a re-processing of the first half of the month: each pass still carries
// the bill that billed it, and no window offers any of them again.
void TestOlderRuns::passesKeepTheirBills()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    // Kiran at Idar on the 5th and the 20th, Lalit at Himat on the 10th;
    // Anil's passes on the cash account on the 8th and the 12th.
    QVERIFY2(masters(cn)
                 && addPasses(cn, {{1, 1, 0, "IDAR", 5}, {2, 1, 0, "IDAR", 20}, {3, 2, 0, "HIMAT", 10},
                                   {4, 100, 1, "", 8}, {5, 100, 1, "", 12}}),
             qPrintable(cn.errorText()));
    const QString y = QLatin1Char('/') + ls().YearLabel;
    auto run = [](void (*window)(Clerk&), const QString& from, const QString& to, const QStringList& rows) {
        Clerk c;
        c.from = from;
        c.to = to;
        c.rows = rows;
        window(c);
        QVERIFY2(c.said.contains(endOf(window)), qPrintable(c.said));
    };
    run(placeRun, "01-04-2024", "15-04-2024", {"KIRAN"});
    run(placeRun, "01-04-2024", "30-04-2024", {"KIRAN"});
    run(cashRun, "01-04-2024", "30-04-2024", {"504"}); // pass 4, by its pass number
    run(cashCustomerRun, "01-04-2024", "30-04-2024", {"ANIL"});
    run(placeRun, "10-04-2024", "30-04-2024", {"LALIT"});
    const QString billed =
        QStringLiteral("1=D00001%1 2=D00002%1 3=D00003%1 4=C00001%1 5=R00001").arg(y);
    QCOMPARE(pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id"), billed);

    {
        Ui::ScriptedUi ui;
        frmReProcessSales w;
        qotest::WindowDriver d(&w);
        QVERIFY(d.show());
        QVERIFY(d.set("txtFDate", "01-04-2024") && d.set("txtTDate", "15-04-2024"));
        QVERIFY(d.press("cmdOk"));
        QCOMPARE(ui.messages(), QStringList{"Proces Completed Successfully"});
    }
    QCOMPARE(pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id"), billed);

    // Nothing is offered again.
    QCOMPARE(listedInApril<frmBillGenerationPlace>("grdParty", true), 0);
    QCOMPARE(listedInApril<frmBillGenerationCASH>("grdParty", true), 0);
    QCOMPARE(listedInApril<frmCashBillGen>("grdReport", false, "CASH A/C"), 0);
}

void TestOlderRuns::passOnNoLineRefusesTheRun_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("icode");
    QTest::addColumn<QString>("tons");
    QTest::addColumn<QString>("told");
    // The run, the row it ticks and how its messages name the bill.
    const struct {
        int member;
        const char* who;
    } runs[] = {{0, ""}, {1, " of KIRAN (IDAR)"}, {2, " of ANIL"}};
    for (int e = 0; e < 2; ++e) {
        if (e == 1 && !qotest::pgAvailable())
            break;
        for (const auto& r : runs) {
            const QString name = QStringLiteral("%1 %2").arg(e ? "postgresql" : "sqlite", kMembers[r.member].name);
            QTest::newRow(qPrintable(name + ": material not in the master"))
                << e << r.member << 9 << QStringLiteral("10")
                << QStringLiteral("Pass No 502%1: its material 9 is not in the material master, so no line of the bill "
                                  "would carry it. Nothing was generated.")
                       .arg(QLatin1String(r.who));
            QTest::newRow(qPrintable(name + ": no quantity"))
                << e << r.member << 2 << QStringLiteral("0")
                << QStringLiteral("Pass No 502%1, METAL: its quantity adds up to 0.000, so no line of the bill would "
                                  "carry it. Nothing was generated.")
                       .arg(QLatin1String(r.who));
        }
    }
}

// Beside a pass of grit, a pass of a material the master does not hold, or
// of a material whose quantity adds up to nothing: the run names it and
// writes nothing, no bill and no pass marked.
void TestOlderRuns::passOnNoLineRefusesTheRun()
{
    QFETCH(int, engine);
    QFETCH(int, member);
    QFETCH(int, icode);
    QFETCH(QString, tons);
    QFETCH(QString, told);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    // Pass 502 beside pass 501 of grit: of the cash account and customer
    // ANIL for the cash runs, of Kiran at Idar for the place run.
    const QByteArray t = tons.toLatin1();
    const bool place = member == 1;
    QVERIFY2(masters(cn)
                 && addPasses(cn, {place ? Pass{1, 1, 0, "IDAR", 5} : Pass{1, 100, 1, "", 5},
                                   place ? Pass{2, 1, 0, "IDAR", 6, icode, t.constData()}
                                         : Pass{2, 100, 1, "", 6, icode, t.constData()}}),
             qPrintable(cn.errorText()));
    Clerk c;
    c.rows = member == 0 ? QStringList{"501", "502"} : member == 1 ? QStringList{"KIRAN"} : QStringList{"ANIL"};
    kMembers[member].run(c);
    QVERIFY2(c.said.contains(told), qPrintable(c.said));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM royal WHERE COALESCE(BILLNO, '') <> ''").toInt(), 0);
}

void TestOlderRuns::writtenMeanwhileLeftForTheNextRun_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("member");
    for (int e = 0; e < 2; ++e) {
        if (e == 1 && !qotest::pgAvailable())
            break;
        for (int m : {1, 2, 3})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(e ? "postgresql" : "sqlite", kMembers[m].name)))
                << e << m;
    }
}

// Two rows ticked; once the first row's documents are read (the progress
// bar steps to the second), another station writes a document of the first
// row's party. The first bill marks exactly the documents on its lines: the
// new one stays unbilled and is offered to the next run. (SQLite lets no
// other station write while a run holds the file: there the document is
// written once the run is done.)
void TestOlderRuns::writtenMeanwhileLeftForTheNextRun()
{
    QFETCH(int, engine);
    QFETCH(int, member);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    const bool carting = member == 3;
    QVERIFY2(twoOfEachKind(cn), qPrintable(cn.errorText()));
    auto second = db.openSecond();
    QVERIFY(second && second->isOpen());
    const bool sqlite = engine == int(qotest::Engine::SQLite);
    if (sqlite)
        QVERIFY(second->exec("PRAGMA busy_timeout = 0"));
    // The first row's new document: Kiran's pass at Idar, Anil's pass, Kiran's trip.
    const auto change = [&] {
        if (carting)
            return second->exec("INSERT INTO Carting (id, pcode, date, trno, place, rateper, Qty, Amount, dbc, BILLNO) "
                                "VALUES (49, 1, ?, 'GJ1', 'SITE', 'Ton', 7, 700, 'CART', '')",
                                {DateToDb(day(7))});
        return addPasses(*second, {member == 1 ? Pass{9, 1, 0, "IDAR", 7, 1, "7"} : Pass{9, 100, 1, "", 7, 1, "7"}});
    };
    // On SQLite the other station asks for the file's write lock at once and
    // is refused while the run holds it (it waits for nothing).
    const auto write = [&] {
        if (!sqlite)
            return change();
        if (!second->exec("BEGIN IMMEDIATE"))
            return false;
        if (change())
            return second->exec("COMMIT");
        second->exec("ROLLBACK");
        return false;
    };
    bool written = false, refusedBusy = false;
    Clerk c;
    c.rows = member == 2 ? QStringList{"ANIL", "CHIRAG"} : QStringList{"KIRAN", "LALIT"};
    c.progress = [&](int begun) {
        if (begun != 1 || written || refusedBusy)
            return;
        written = write();
        refusedBusy = !written && second->lastErrorIsBusy();
    };
    kMembers[member].run(c);
    QVERIFY2(c.said.contains("Generate Successfully"), qPrintable(c.said));
    QVERIFY2(written != sqlite && refusedBusy == sqlite, qPrintable(second->errorText()));
    if (!written)
        QVERIFY2(write(), qPrintable(second->errorText()));

    // The first row's bill: the quantity on its lines is that of the
    // documents carrying its number; the new document carries none.
    const QString bills = QLatin1String(carting ? "CSAL" : "Sale");
    const QString docs = QLatin1String(carting ? "Carting" : "royal");
    const QString first = QLatin1String(member == 2 ? "b.cashcode = 1" : "b.Pcode = 1");
    const QString newMark =
        QStringLiteral("SELECT COALESCE(BILLNO, '') FROM %1 WHERE %2").arg(docs, carting ? "id = 49" : "Id = 9");
    const auto sum = [&](const QString& sql) {
        return Decimal::fromVariant(cn.scalar(sql.arg(bills, first))).toString();
    };
    QCOMPARE(sum(QStringLiteral("SELECT SUM(l.Qty) FROM %3 l JOIN %1 b ON b.Id = l.MastId WHERE %2")
                     .replace(QLatin1String("%3"), QLatin1String(carting ? "ciled" : "iled"))),
             QStringLiteral("10"));
    QCOMPARE(sum(QStringLiteral("SELECT SUM(d.Qty) FROM %3 d JOIN %1 b ON b.Invno = d.BILLNO WHERE %2")
                     .replace(QLatin1String("%3"), docs)),
             QStringLiteral("10"));
    QCOMPARE(cn.scalar(newMark).toString(), QString());

    // The next run bills it.
    Clerk next;
    next.rows = {member == 2 ? QStringLiteral("ANIL") : QStringLiteral("KIRAN")};
    kMembers[member].run(next);
    QVERIFY2(next.said.contains("Generate Successfully"), qPrintable(next.said));
    QVERIFY(!cn.scalar(newMark).toString().isEmpty());
}

void TestOlderRuns::cancelledRunMakesNothing_data() { writtenMeanwhileLeftForTheNextRun_data(); }

// Cancel pressed once a run has written its first bill (the bar steps to
// the second row): the run stops before it is saved, and every bill, line,
// ledger line, account balance, pass and trip is as it was. The window says
// so; the next run makes the bills.
void TestOlderRuns::cancelledRunMakesNothing()
{
    QFETCH(int, engine);
    QFETCH(int, member);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(twoOfEachKind(cn), qPrintable(cn.errorText()));
    const auto everything = [&] {
        QStringList out;
        for (const char* table : {"Sale", "CSAL", "iled", "ciled", "gl_led"})
            out << cn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toString();
        return out.join(' ') + " | " + pairs(cn, "SELECT Id, BILLNO FROM royal ORDER BY Id") + " | "
            + pairs(cn, "SELECT id, BILLNO FROM Carting ORDER BY id") + " | "
            + pairs(cn, "SELECT pcode, clbal FROM pmast ORDER BY pcode");
    };
    const QString before = everything();
    Clerk c;
    c.rows = member == 2 ? QStringList{"ANIL", "CHIRAG"} : QStringList{"KIRAN", "LALIT"};
    bool pressed = false;
    c.progress = [&](int begun) {
        if (begun != 1 || pressed)
            return;
        // The button under the list reads Cancel while the run works.
        for (QPushButton* b : QApplication::activeWindow()->findChildren<QPushButton*>())
            if (b->text() == "&Cancel" && b->isEnabled())
                pressed = qotest::WindowDriver::click(b);
    };
    kMembers[member].run(c);
    QVERIFY(pressed);
    QVERIFY2(c.said.endsWith("Bill Generation Cancelled. No bill was made.") && !c.said.contains(endOf(kMembers[member].run)),
             qPrintable(c.said));
    QCOMPARE(everything(), before);

    Clerk next;
    next.rows = c.rows;
    kMembers[member].run(next);
    QVERIFY2(next.said.contains("Generate Successfully"), qPrintable(next.said));
    QVERIFY(everything() != before);
}

void TestOlderRuns::listReadOnTheWorksThread_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("member");
    for (const auto& [name, engine] : qotest::engines())
        for (int m = 0; m < int(std::size(kMembers)); ++m)
            QTest::addRow("%s %s", name, kMembers[m].name) << int(engine) << m;
}

// The list each run offers is read on the work's thread, the window
// answering, when the to-date is left (a year's passes or trips looked
// through); Cancel stops the read.
void TestOlderRuns::listReadOnTheWorksThread()
{
    QFETCH(int, engine);
    QFETCH(int, member);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // A pass on the cash account as well, for the cash bills' list.
    QVERIFY2(twoOfEachKind(db.main()) && addPasses(db.main(), {{51, 100, 0, "", 5}}),
             qPrintable(db.main().errorText()));
    switch (member) {
    case 0: listCancelledThenListed<frmCashBillGen>("grdReport", false, "CASH A/C"); break;
    case 1: listCancelledThenListed<frmBillGenerationPlace>("grdParty", true); break;
    case 2: listCancelledThenListed<frmBillGenerationCASH>("grdParty", true); break;
    default: listCancelledThenListed<frmBillGenCarting>("grdParty", true); break;
    }
}

QTEST_MAIN(TestOlderRuns)
#include "tst_older_runs.moc"
