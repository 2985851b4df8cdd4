// The bill print dialog and the bill selection window driven as the billing
// clerk drives them: a range of stored bills printed to the "PDF" printer
// from the first to the last bill, the ticked bills, the settings row both
// windows share, 26 ticked bills refused, delete (its question, its right,
// its refusal of a registered bill, the challans back to unbilled), and the
// drill-down into the sales bill entry; carting bills printed from the
// carting bill entry's request, and memos.
#include "HoldWork.h"
#include "InvoiceDbFixture.h"
#include "Keys.h"
#include "ListReadFailure.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/DrillDown.h"
#include "core/older/OlderCarting.h"
#include "invoicing/bills/frmBillPrinting.h"
#include "invoicing/bills/frmBillPrintingSelect.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/TypedNumber.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridTicks.h"
#include "platform/print/Printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include "PdfText.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTest>

using namespace invoices;

namespace {

// The text keeps a form feed between pages, so the tests split it at QChar(12) to count the pages
// and to look at one page alone.
QString pdfText(const QString& file)
{
    return qotest::pdfText(file);
}

// Clicks the row's bill number, as the clerk picks a row.
void pickRow(Grid* g, int row)
{
    // Row 0 is the heading, so bills start at row 1. Column 1 holds the number; a click there
    // picks the row without touching the tick box in column 0.
    const QRect cell = g->visualRect(g->gridModel()->cellIndex(row, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

// Picks the row and ticks its box with the space bar.
void tick(Grid* g, int row)
{
    // The click leaves the current cell in column 1, so one Left brings it to the tick column,
    // where Space turns the box over. Calling this again for the same row therefore takes the tick
    // away, which several tests use. The keys go to the widget with the focus, so the window must
    // be active.
    pickRow(g, row);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

// A number given here is the bill that both boxes of the print dialog show on opening.
// PrintingName, FileName and xDbc are all "SALE", and the settings row that settingsShared() looks
// for is stored under that name.
SlipPrintRequest salesRequest(const QString& number = {})
{
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
    r.BillType = QStringLiteral("SALES");
    r.BillDate = QDate(2024, 5, 1);
    r.InvString = number;
    return r;
}

// The sales bill entry, as far as a drill-down sees it: the record it is
// asked to show.
class SalesStub : public QDialog, public contracts::Takes<contracts::OpenRecordRequest> {
public:
    // The object name is what the drill-down test compares to see that this window was the one
    // opened.
    explicit SalesStub(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("frmSales")); }
    void take(const contracts::OpenRecordRequest& r) override { openedId = r.id; }
    // Static, so the test can read the id after the opened window has gone, without holding a
    // pointer to it.
    static inline QString openedId;
};

// Each test makes one of these first. It owns the test database for the length of the test and
// sets state that the whole process shares: login state, internet flag, selected printer and PDF
// file. Tests check `ok` before they go on.
struct Setup {
    explicit Setup(qotest::Engine e = qotest::Engine::SQLite) : db(e)
    {
        invdb::setCompany();
        // ok is true only if the database came up and the masters were stored; db.ok() is tested
        // first, so nothing is inserted into a database that did not open.
        ok = db.ok() && invdb::seedMasters(CnYear());
        // The fixture bills are dated in April to March 2024-25, so a window that opens on the
        // whole financial year lists them.
        ls().FinYearFrom = QDate(2024, 4, 1);
        ls().FinYearTo = QDate(2025, 3, 31);
        AppEnv::forceInternet(true);
        Printers::select(Printers::pdfName());
        Printers::setPaperCode(9);
        pdf = db.home().file(QStringLiteral("bills.pdf"));
        // Printing goes into this one file in the test's own folder. Whether the file exists
        // afterwards is how tests tell that something, or nothing, was printed.
        Printers::setPdfOutputFile(pdf);
    }
    ~Setup()
    {
        // Both settings outlive the object unless they are put back, and would then reach the next
        // test.
        AppEnv::forceInternet(std::nullopt);
        Printers::setPdfOutputFile(QString());
    }
    bool bills(int n)
    {
        // Ids and numbers run together: bill 1 is "00001" and bill 26 is "00026". So a test can go
        // from the number in a row to the id in the tables. The first insert that fails ends the
        // loop with false.
        for (int i = 1; i <= n; ++i)
            if (!invdb::insertBill(CnYear(), {i, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))}))
                return false;
        return true;
    }
    qotest::TestDb db;
    bool ok = false;
    QString pdf;
};

// The request is set before the window is shown, so that the window opens already knowing its bill
// type, period and chosen bill. A window that does not become active gives only a warning here;
// keys sent to it later may then go astray, which the warning helps to explain.
template <class W> std::unique_ptr<W> open(const SlipPrintRequest& r)
{
    auto w = std::make_unique<W>();
    w->setSlipPrint(r);
    if (!qotest::showActive(w.get()))
        qWarning("the window did not become active");
    return w;
}

// Of the print dialog's two entries of one number, the first chosen with the
// arrow keys (the list shows the last), or the second, and printed: the one
// page printed, "" when the print gave no single page or said something.
QString printOneOfTwo(const SlipPrintRequest& r, bool second, const QString& pdf)
{
    Ui::ScriptedUi ui;
    auto d = open<frmBillPrinting>(r);
    // Anything but two entries means the bills were not set up as the caller meant, so the result
    // is "" and the caller's check of the page fails.
    if (d->cmbFromBill->count() != 2 || !qotest::WindowDriver::clickInto(d->cmbFromBill))
        return {};
    // The box shows the last entry, so Up reaches the first; for the second, Down goes back again.
    // Moving by key picks an entry by its place, which the number cannot do since both read the
    // same.
    qotest::WindowDriver::key(Qt::Key_Up);
    if (second)
        qotest::WindowDriver::key(Qt::Key_Down);
    // Tab leaves the box, so the choice is taken over before Print is pressed.
    qotest::WindowDriver::key(Qt::Key_Tab);
    if (!qotest::WindowDriver(d.get()).press("cmdPrint") || !ui.messages().isEmpty())
        return {};
    const QStringList pages = pdfText(pdf).split(QChar(12), Qt::SkipEmptyParts);
    // simplified() turns runs of blanks and line ends into single blanks, so callers can look for
    // a line of the page without knowing its column spacing.
    return pages.size() == 1 ? pages.first().simplified() : QString();
}

} // namespace

// Each slot builds its own Setup, so the tests do not depend on each other's order. A slot ending
// in _data supplies the rows for the slot of the same name; those with QO_ENGINE_DATA() supply the
// `engine` value that the test fetches and hands to Setup, so the same steps run against each
// database engine offered.
class tst_bill_print_windows : public QObject {
    Q_OBJECT
private slots:
    void rangeFromFirstToLast();
    void rangeCancelled_data() { QO_ENGINE_DATA(); }
    void rangeCancelled();
    void tickedBillsInListOrder();
    void rangeWalk_data();
    void rangeWalk();
    void settingsShared();
    void twentySixTickedRefused();
    void selectionPrintsTickedBills();
    void deleteFromTheList_data() { QO_ENGINE_DATA(); }
    void deleteFromTheList();
    void billsListedWhileTheWindowAnswers_data() { QO_ENGINE_DATA(); }
    void billsListedWhileTheWindowAnswers();
    void printsNothingOnListNotRead_data();
    void printsNothingOnListNotRead();
    void printsNothingOnBillNotRead_data();
    void printsNothingOnBillNotRead();
    void deleteRefusals();
    void drillDownOpensTheBill();
    void cartingBillsPrint();
    void cartingBillsOfOneNumber();
    void memosPrint();
    void memosOfOneNumber_data() { QO_ENGINE_DATA(); }
    void memosOfOneNumber();
    void selectionActsByKey_data() { QO_ENGINE_DATA(); }
    void selectionActsByKey();
    void typedNumbers_data();
    void typedNumbers();
};

void tst_bill_print_windows::printsNothingOnListNotRead_data()
{
    // The rows carry `engine` and `waiting`, the two values fetched below. The text names the
    // button that the rows are for.
    qotest::addListFailureRows("Print");
}

// The bills' list that could not be read (as the window opened, or while
// Print waits for it) prints nothing: the clerk is told when Print waited,
// and the bill chosen stays. Print pressed again with the server answering
// reads the list again and prints the bill chosen alone.
void tst_bill_print_windows::printsNothingOnListNotRead()
{
    QFETCH(int, engine);
    QFETCH(bool, waiting);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    QVERIFY(s.bills(3));
    Ui::ScriptedUi ui;
    // This has to exist before the window opens, because opening starts the read of the list. Held
    // keeps the read pending so that Print has to wait for it; Failing lets it fail while nobody
    // waits.
    qotest::ListReadFailure failing(waiting ? qotest::ListReadFailure::Start::Held
                                            : qotest::ListReadFailure::Start::Failing);
    auto d = open<frmBillPrinting>(salesRequest(QStringLiteral("00002")));
    // The chosen number comes from the request, so it shows although the list has not been read.
    QCOMPARE(d->cmbFromBill->currentText(), QStringLiteral("00002"));
    QCOMPARE(d->cmbToBill->currentText(), QStringLiteral("00002"));
    const QLabel* step = d->panel->lblProgress;
    if (waiting) {
        // Print is accepted while the list is pending: it shows the progress text and goes on once
        // the read has ended, here with a failure.
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
        QVERIFY(step->isVisible());
        QCOMPARE(step->text(), QStringLiteral("Reading the lists"));
        failing.letGo();
        QVERIFY(qotest::WindowDriver::worksEnded());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().startsWith(QStringLiteral("The lists could not be read, so nothing was run.")),
                 qPrintable(ui.messages().join('\n')));
    } else {
        // Nobody pressed Print in this case, so there is nothing to tell here. The checks that
        // follow hold for both cases.
        QVERIFY(qotest::WindowDriver::worksEnded());
    }
    QVERIFY(!step->isVisible());
    QVERIFY(d->isVisible());
    QVERIFY(!QFile::exists(s.pdf));
    QCOMPARE(d->cmbFromBill->currentText(), QStringLiteral("00002"));
    QCOMPARE(d->cmbToBill->currentText(), QStringLiteral("00002"));

    // From here the reads succeed again. The messages are cleared so that the check after the
    // second Print sees only what that run says.
    failing.back();
    ui.clear();
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY(qotest::WindowDriver::worksEnded());
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    // One page with 00002 shows that the second run kept the choice and did not fall back to the
    // whole list or to another bill.
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages.first().contains(QStringLiteral(": 00002")), qPrintable(pages.first()));
}

void tst_bill_print_windows::printsNothingOnBillNotRead_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("layout"); // the request's bill type
    QTest::addColumn<QString>("table");  // gone as Print is pressed
    // Each pair names a layout and one table that its bills need. There are 11 pairs for each
    // engine: two for sales bills, five for carting bills and four for memos.
    const struct {
        const char* layout;
        const char* table;
    } cases[] = {
        {"SALES", "SaleIled"}, {"SALES", "termss"},
        {"CARTING", "ciled"},  {"CARTING", "pmast"}, {"CARTING", "StateMast"}, {"CARTING", "GstTypeC"},
        {"CARTING", "termss"}, {"WSAL", "pmast"},    {"WSAL", "type"},         {"WSAL", "iled"},
        {"WSAL", "termss"},
    };
    // SQLite rows are made in every case; PostgreSQL rows are added only where a server can be
    // reached, so the test still runs without one.
    QList<std::pair<const char*, qotest::Engine>> engines{{"sqlite", qotest::Engine::SQLite}};
    if (qotest::pgAvailable())
        engines.append({"postgresql", qotest::Engine::PostgreSQL});
    // The row name joins engine, layout and table, for example "sqlite/SALES/SaleIled", so a
    // failing row says which table was gone.
    for (const auto& [name, engine] : engines)
        for (const auto& c : cases)
            QTest::addRow("%s/%s/%s", name, c.layout, c.table)
                << int(engine) << QString::fromLatin1(c.layout) << QString::fromLatin1(c.table);
}

// A bill of the range whose party, state, tax type, lines or terms cannot be
// read as Print is pressed: the clerk is told which bill, and nothing is
// printed (no bill printed without them, none left out unsaid). Print
// pressed again once they read prints the whole range.
void tst_bill_print_windows::printsNothingOnBillNotRead()
{
    QFETCH(int, engine);
    QFETCH(QString, layout);
    QFETCH(QString, table);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    Connection& cn = CnYear();
    SlipPrintRequest r;
    QString first, last;
    // Each branch stores two bills of its layout and sets the request, first and last. The rest of
    // the test is the same for the three layouts.
    if (layout == QLatin1String("SALES")) {
        QVERIFY(s.bills(2));
        r = salesRequest();
        first = QStringLiteral("00001");
        last = QStringLiteral("00002");
    } else if (layout == QLatin1String("CARTING")) {
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO pmast (pcode, PName) VALUES (71, 'Kaveri Logistics')")));
        // Type 3 is what the bills below carry in b.type, so reading a bill has to look into this
        // table, and the row with GstTypeC gone has something to miss.
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO GstTypeC (ID, Type, Tname, vatyn) VALUES (1, 3, 'GST 18%', 1)")));
        for (int n = 1; n <= 2; ++n) {
            older::CartingBill b;
            b.invno = QStringLiteral("C%1").arg(n);
            b.date = QDate(2024, 5, 10 + n);
            b.pcode = 71;
            b.type = 3;
            b.bamt = b.amount = 300;
            QVERIFY(older::insertCartingBill(cn, b));
            older::CartingLine l;
            // The bill is inserted first because the line takes b.id as its link to it. The same
            // order is kept wherever carting bills are stored in these tests.
            l.mastId = b.id;
            l.invno = b.invno;
            l.srno = 1;
            l.site = QStringLiteral("Plant to Depot");
            l.trip = 1;
            l.qty = 3;
            l.rate = 100;
            l.iamt = 300;
            QVERIFY(older::insertCartingLine(cn, l));
        }
        r.PrintingName = r.FileName = r.xDbc = QStringLiteral("CSAL");
        r.BillType = QStringLiteral("CARTING");
        first = QStringLiteral("C1");
        last = QStringLiteral("C2");
    } else {
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype) VALUES (72, 'Narmada Works', 11)")));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO imast (icode, iname, Unit) VALUES (5, 'Metal 10mm', '')")));
        // Pcode 72, item 5 and type 2 are referred to by the memos below, so each of these tables
        // is needed to print them.
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO type (type, tname) VALUES (2, 'Local Sale')")));
        for (int n = 1; n <= 2; ++n) {
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO Wsal (Id, dbc, invno, invtype, Date, Pcode, Type, bamt, Amount) "
                                           "VALUES (?, 'WSAL', ?, 'R', ?, 72, 2, 400, 400)"),
                            {n, QStringLiteral("M%1").arg(n), QDate(2024, 5, 20 + n)}));
            // MastId is the memo's Id, which ties the line to its memo; the number is stored
            // beside it.
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO iled (MastId, dbc, Invno, srno, Icode, Qty, rateper, Rate, "
                                           "Iamt) VALUES (?, 'WSAL', ?, 1, 5, 1, 'T', 400, 400)"),
                            {n, QStringLiteral("M%1").arg(n)}));
        }
        r.PrintingName = r.FileName = r.xDbc = r.BillType = QStringLiteral("WSAL");
        first = QStringLiteral("M1");
        last = QStringLiteral("M2");
    }
    r.BillDate = QDate(2024, 5, 1);
    Ui::ScriptedUi ui;
    auto d = open<frmBillPrinting>(r);
    // The lists have to be read completely before the table goes. Otherwise the list could fail
    // instead of the bill, which is the case of the test before this one.
    QVERIFY(qotest::WindowDriver::worksEnded());
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", first));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", last));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

    // Renaming makes each read of the table fail while its rows are kept, so the second half of
    // the test can bring them back unchanged.
    const QString gone = table + QStringLiteral("_gone");
    QVERIFY2(cn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, gone)), qPrintable(cn.errorText()));
    // A failed check returns from the slot at once; the guard then still gives the table its name
    // back.
    auto back = qScopeGuard([&] { cn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(gone, table)); });
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY(qotest::WindowDriver::worksEnded());
    // One message, although the second bill could not be read either: the run ends at the first
    // bill that fails, and the text names that one.
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().startsWith(
                 QStringLiteral("The bill %1 could not be read, so nothing was printed.\n").arg(first)),
             qPrintable(ui.messages().first()));
    // The message carries the table's name too, so the cause can be seen. Case is ignored because
    // the engines may write names differently.
    QVERIFY2(ui.messages().first().contains(table, Qt::CaseInsensitive), qPrintable(ui.messages().first()));
    QVERIFY(!QFile::exists(s.pdf));
    QVERIFY(d->isVisible());

    // The guard is dismissed and the table renamed by hand so that the result can be checked
    // before the second run.
    back.dismiss();
    QVERIFY(cn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(gone, table)));
    ui.clear();
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY(qotest::WindowDriver::worksEnded());
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    // Two pages are the whole range, so the failed run left nothing behind that shortens the next
    // one.
    QCOMPARE(pages.size(), 2);
}

void tst_bill_print_windows::rangeFromFirstToLast()
{
    Setup s;
    QVERIFY(s.ok);
    QVERIFY(s.bills(3));
    Ui::ScriptedUi ui;
    // The request names 00002, so both boxes start there and have to be moved to the ends of the
    // range.
    auto d = open<frmBillPrinting>(salesRequest(QStringLiteral("00002")));
    QCOMPARE(d->cmbFromBill->currentText(), QStringLiteral("00002"));
    QCOMPARE(d->cmbToBill->currentText(), QStringLiteral("00002"));
    // From the first bill to the last: the list runs newest first.
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", "00001"));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "00003"));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QVERIFY(QFile::exists(s.pdf));
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    // The pages run in the direction From to To, here upwards, although the list runs downwards.
    // The colon before the number ties the match to the number field, so a number elsewhere on the
    // page is not taken for it.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(pages[i].contains(QStringLiteral(": 0000%1").arg(i + 1)), qPrintable(pages[i]));
    QVERIFY(pages[0].contains(QLatin1String("TAX INVOICE")));
    // The preview of the same range: one preview, shown after the last bill.
    int previews = 0;
    // The handler stands in for the clerk closing the preview and counts how often one opens. A
    // preview for each bill would make it 3.
    ui.onModal([&](QWidget*) { ++previews; return 0; });
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPreview"));
    QCOMPARE(previews, 1);
}

// A long range held at its third bill, the clerk pressing Cancel: the run
// stops after the bill being printed, the pages hold the bills before it,
// and the window stays, answering.
void tst_bill_print_windows::rangeCancelled()
{
    QFETCH(int, engine);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    QVERIFY(s.bills(4));
    Ui::ScriptedUi ui;
    auto d = open<frmBillPrinting>(salesRequest(QStringLiteral("00001")));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "00004"));
    // Filled while the run is held and checked after it, since the label changes again once the
    // run goes on.
    QString step;
    {
        // The run is held when two bills are done, that is while the third is in hand. The second
        // function then acts as the clerk: it notes the progress text, sees that the bar shows and
        // Print is disabled, and presses Cancel. The hold ends with this block, so the later runs
        // are not stopped.
        const qotest::HoldWork hold([](const QString&, qint64 done) { return done == 2; },
                                    [&] {
                                        step = d->findChild<QLabel*>("lblProgress")->text();
                                        QVERIFY(d->findChild<QProgressBar*>("pb")->isVisible());
                                        QVERIFY(!d->cmdPrint->isEnabled());
                                        QVERIFY(qotest::WindowDriver(d.get()).press("cmdCancel"));
                                    });
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
        // Without this check a run that was never held would go on to the later ones with nothing
        // cancelled, and the failure there would be harder to read.
        QVERIFY(hold.acted());
    }
    // The third bill was in hand, but the message counts the finished ones, so "3 of 4" here and
    // "2 of 4" below belong together.
    QCOMPARE(step, QStringLiteral("Bill 00003 (3 of 4)"));
    QCOMPARE(ui.messages(), QStringList{"Printing Cancelled after 2 of 4 bills."});
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(pages[i].contains(QStringLiteral(": 0000%1").arg(i + 1)), qPrintable(pages[i]));
    QVERIFY(d->isVisible());
    QVERIFY(!d->findChild<QProgressBar*>("pb")->isVisible());
    // The window answers: the same range printed again, whole.
    ui.clear();
    // A whole run of 4 pages shows that the cancel was not remembered and that the new file
    // replaced the one with 2 pages.
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts).size(), 4);
}

void tst_bill_print_windows::tickedBillsInListOrder()
{
    Setup s;
    QVERIFY(s.ok);
    QVERIFY(s.bills(3));
    Ui::ScriptedUi ui;
    auto d = open<frmBillPrinting>(salesRequest());
    // The grid of bills stays hidden until chkSelect is pressed; up to then the From and To boxes
    // decide what is printed.
    QVERIFY(!d->grdBill->isVisible());
    QVERIFY(qotest::WindowDriver(d.get()).press("chkSelect"));
    QVERIFY(d->grdBill->isVisible());
    // Three bills and the heading row. The newest is in row 1, so row 3 is 00001.
    QCOMPARE(d->grdBill->rows(), 4);
    QCOMPARE(d->grdBill->textMatrix(1, 1), QStringLiteral("00003"));
    // Ticked from the bottom upwards, so that the order of ticking differs from the order of the
    // list. runNumbers() has to follow the list: 00003 before 00001.
    tick(d->grdBill, 3);
    tick(d->grdBill, 1);
    QCOMPARE(d->runNumbers(), (QStringList{"00003", "00001"}));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QLatin1String(": 00003")));
    QVERIFY(pages[1].contains(QLatin1String(": 00001")));
    // Nothing ticked: nothing printed.
    QFile::remove(s.pdf);
    // The same two calls turn the ticks off again. The old file was removed just before, so a file
    // found after Print could come only from this run.
    tick(d->grdBill, 3);
    tick(d->grdBill, 1);
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY(!QFile::exists(s.pdf));
}

void tst_bill_print_windows::rangeWalk_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("printed");
    // The list in rangeWalk() is 00003, 00002, 00001. A range may run down or up it, and the
    // result keeps the direction From to To.
    QTest::newRow("one bill") << "00002" << "00002" << QStringList{"00002"};
    QTest::newRow("down the list") << "00003" << "00001" << QStringList{"00003", "00002", "00001"};
    QTest::newRow("up the list") << "00001" << "00003" << QStringList{"00001", "00002", "00003"};
    // A To that is not in the list does not stop the walk, which goes on downwards to the end:
    // 00002, then 00001. A From that is not in the list has no place to start, so the next row
    // gives nothing.
    QTest::newRow("To not listed") << "00002" << "00009" << QStringList{"00002", "00001"};
    QTest::newRow("From not listed") << "00009" << "00001" << QStringList{};
    // Typed numbers are matched by value and not by spelling: "2" finds 00002, and the direction
    // mark before the 3 is passed over.
    QTest::newRow("typed without zeros") << "2"
                                         << "\u200F3" << QStringList{"00002", "00003"};
    QTest::newRow("typed with more zeros") << "0000001"
                                           << "001" << QStringList{"00001"};
}

void tst_bill_print_windows::rangeWalk()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, printed);
    // rangeOf() is called directly with a fixed list, newest first as in the window. No window or
    // database is needed, so these rows pin down the rule by itself.
    QCOMPARE(rangeOf({"00003", "00002", "00001"}, from, to), printed);
}

void tst_bill_print_windows::settingsShared()
{
    Setup s;
    QVERIFY(s.ok);
    Ui::ScriptedUi ui;
    {
        auto d = open<frmBillPrinting>(salesRequest());
        // With no row stored yet the margin shows as ".5". Values read back from a stored row have
        // two decimals instead, such as "1.25" and "2.00" below.
        QCOMPARE(d->findChild<QLineEdit*>("txtLMargin")->text(), QStringLiteral(".5"));
        QVERIFY(qotest::WindowDriver(d.get()).set("txtLMargin", "1.25"));
        QVERIFY(qotest::WindowDriver(d.get()).set("cmbFontSize", "11"));
        QVERIFY(qotest::WindowDriver(d.get()).press("chkHeading"));
        // Closing with Cancel stores the settings all the same; this and the next block both rely
        // on it.
        QVERIFY(qotest::WindowDriver(d.get()).press("cmdCancel"));
    }
    Connection& m = CnMain();
    // The row is kept in the main database, not in the year's, and its PrintingName is the
    // request's name with "-1" added.
    QCOMPARE(invdb::count(m, "SELECT COUNT(*) FROM DefaultSetting WHERE dbc = 'SALE' AND PrintingName = 'SALE-1'"), 1);
    QCOMPARE(m.scalar("SELECT Name FROM DefaultSetting WHERE PrintingName = 'SALE-1'").toString(), QStringLiteral("SALE"));
    // chkHeading was on and one press turned it off, hence 0.
    QCOMPARE(m.scalar("SELECT PrintHeading FROM DefaultSetting WHERE PrintingName = 'SALE-1'").toInt(), 0);
    // The print dialog stores 0 for PrintLine. The selection window opens with chkLine ticked
    // nevertheless and stores 1, which is checked after it has closed.
    QCOMPARE(m.scalar("SELECT PrintLine FROM DefaultSetting WHERE PrintingName = 'SALE-1'").toInt(), 0);
    {
        auto w = open<frmBillPrintingSelect>(salesRequest());
        // The margin, the font size and the heading set in the other window are found here, which
        // shows that both read the one row.
        QCOMPARE(w->findChild<QLineEdit*>("txtLMargin")->text(), QStringLiteral("1.25"));
        QCOMPARE(w->findChild<QComboBox*>("cmbFontSize")->currentText(), QStringLiteral("11"));
        QVERIFY(!w->findChild<QAbstractButton*>("chkHeading")->isChecked());
        QVERIFY(w->findChild<QAbstractButton*>("chkLine")->isChecked());
        QVERIFY(qotest::WindowDriver(w.get()).set("txtTmargin", "2"));
        QVERIFY(qotest::WindowDriver(w.get()).press("cmdCancel"));
    }
    // Still one row: the second window updated it and did not add its own.
    QCOMPARE(invdb::count(m, "SELECT COUNT(*) FROM DefaultSetting"), 1);
    QCOMPARE(m.scalar("SELECT PrintLine FROM DefaultSetting").toInt(), 1);
    // The way back: what the selection window stored is read by the print dialog.
    auto d = open<frmBillPrinting>(salesRequest());
    QCOMPARE(d->findChild<QLineEdit*>("txtTmargin")->text(), QStringLiteral("2.00"));
}

void tst_bill_print_windows::twentySixTickedRefused()
{
    Setup s;
    QVERIFY(s.ok);
    // One more than the limit of 25, so that unticking a single bill is enough to pass.
    QVERIFY(s.bills(26));
    Ui::ScriptedUi ui;
    auto w = open<frmBillPrintingSelect>(salesRequest());
    // The first opening shows the whole financial year.
    QCOMPARE(w->txtFDate->text(), QStringLiteral("01-04-2024"));
    QCOMPARE(w->txtTDate->text(), QStringLiteral("31-03-2025"));
    // 26 bills and the heading row.
    QCOMPARE(w->grdBill->rows(), 27);
    // A click on the tick column's heading ticks every row.
    const QHeaderView* head = w->grdBill->horizontalHeader();
    // The click falls 5 pixels inside the left edge of section 0. The position is taken from the
    // header itself, so it holds if the window is laid out differently.
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
    // The last row is looked at because a tick set only on the visible rows would not reach it.
    QCOMPARE(w->grdBill->gridModel()->checkState(26, 0), Qt::Checked);
    int previews = 0;
    ui.onModal([&](QWidget*) { ++previews; return 0; });
    // Both buttons are held to the same limit. The messages are cleared in each round, so each
    // button has to give its own.
    for (const char* button : {"cmdPrint", "cmdPreview"}) {
        ui.clear();
        QVERIFY(qotest::WindowDriver(w.get()).press(button));
        QCOMPARE(ui.messages(), QStringList{"Only 25 Bill Select in one time..."});
        QCOMPARE(ui.last()->icon, Ui::Icon::None);
        QCOMPARE(ui.last()->title, Ui::programTitle());
    }
    QVERIFY(!QFile::exists(s.pdf));
    QCOMPARE(previews, 0);
    // One unticked: 25 go.
    tick(w->grdBill, 1);
    ui.clear();
    QVERIFY(qotest::WindowDriver(w.get()).press("cmdPrint"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    // pdftotext ends each page with a form feed, the last one too, so 25 pages give 25 of them.
    QCOMPARE(pdfText(s.pdf).count(QChar(12)), 25);
}

void tst_bill_print_windows::selectionPrintsTickedBills()
{
    Setup s;
    QVERIFY(s.ok);
    QVERIFY(s.bills(3));
    Ui::ScriptedUi ui;
    auto w = open<frmBillPrintingSelect>(salesRequest());
    QCOMPARE(w->grdBill->textMatrix(1, 1), QStringLiteral("00003"));
    // 30.500 is the sum of the three fixture lines: 10.000 + 12.500 + 8.000. Column 6 is the first
    // day of the billing period, not the bill's own date of 31 May.
    QCOMPARE(w->grdBill->textMatrix(1, 5), QStringLiteral("30.500"));
    QCOMPARE(w->grdBill->textMatrix(1, 6), QStringLiteral("01-05-2024"));
    // Row 2 is ticked before row 1, yet the pages come in list order, 00003 and then 00002.
    tick(w->grdBill, 2);
    tick(w->grdBill, 1);
    QVERIFY(qotest::WindowDriver(w.get()).press("cmdPrint"));
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QLatin1String(": 00003")));
    QVERIFY(pages[1].contains(QLatin1String(": 00002")));
    // The period is kept for the next opening.
    QVERIFY(qotest::WindowDriver(w.get()).set("txtFDate", "01-05-2024"));
    QVERIFY(qotest::WindowDriver(w.get()).press("cmdCancel"));
    auto again = open<frmBillPrintingSelect>(salesRequest());
    QCOMPARE(again->txtFDate->text(), QStringLiteral("01-05-2024"));
}

void tst_bill_print_windows::deleteFromTheList()
{
    QFETCH(int, engine);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    QVERIFY(s.bills(3));
    Ui::ScriptedUi ui;
    auto w = open<frmBillPrintingSelect>(salesRequest());
    // Row 3 is bill 00001. Its tick is followed through the test to see that deleting another row
    // does not lose it.
    tick(w->grdBill, 3);
    // The heading row and No change nothing.
    pickRow(w->grdBill, 2);
    // The answer has to be given before the key is pressed, since the question is asked while the
    // key is being handled. The default button is No, so a hasty Enter deletes nothing.
    ui.answer(Ui::Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this Invoice?"});
    QCOMPARE(ui.last()->title, QStringLiteral("Carefull"));
    QCOMPARE(ui.last()->defaultButton, Ui::Answer::No);
    QCOMPARE(ui.last()->icon, Ui::Icon::Question);
    QCOMPARE(w->grdBill->rows(), 4);
    // Yes: bill 00002 goes with its lines; its challans are unbilled again.
    ui.clear();
    // Two messages this time: the question, and "Deleted.." once it is done.
    ui.answer(Ui::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(ui.messages(), (QStringList{"Are you sure you want to delete this Invoice?", "Deleted.."}));
    Connection& c = CnYear();
    // Bill 00002 was stored with id 2, so its lines are looked up by SaleId 2 and the bill itself
    // by its number.
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM Sale WHERE InvoiceNo = '00002'"), 0);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM SaleIled WHERE SaleId = 2"), 0);
    // An unbilled challan carries "-" as its InvoiceNo. The three challans of the deleted bill are
    // kept and marked so; the six of the other two bills keep their numbers.
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '-'"), 3);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo IN ('00001', '00003')"), 6);
    // The list keeps its other rows and their ticks.
    QCOMPARE(w->grdBill->rows(), 3);
    // Bill 00001 moved up from row 3 to row 2 and took its tick along, so ticks belong to the bill
    // and not to the row's place.
    QCOMPARE(w->grdBill->textMatrix(2, 1), QStringLiteral("00001"));
    QCOMPARE(w->grdBill->gridModel()->checkState(2, 0), Qt::Checked);
}

// The bill selection lists the year's bills while it answers: opened with
// the read held after its first bill, it shows the heading alone and takes
// a period typed meanwhile, and Print waits for the list, saying so; once
// the bills are in, each has its tick box and its key, highest number
// first. Cancel while Print waits leaves the window: the read stops and
// nothing is printed.
void tst_bill_print_windows::billsListedWhileTheWindowAnswers()
{
    QFETCH(int, engine);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    QVERIFY(s.bills(3));
    // Batches of one row, so that the hold after the first row can take effect; with a larger
    // batch the three bills could arrive together.
    AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
    Ui::ScriptedUi ui;
    GridFeed::holdReadsAfter(1);
    // The hold applies to all grid reads, so it is lifted even when a check returns early.
    // Otherwise the tests that follow would wait for their lists.
    const auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
    auto w = open<frmBillPrintingSelect>(salesRequest());
    // Fewer than the heading and three bills: the window is open before its list is complete.
    QVERIFY(w->grdBill->rows() < 4);
    QVERIFY(qotest::WindowDriver(w.get()).set("txtTDate", "31-03-2025"));
    QCOMPARE(w->txtTDate->text(), QStringLiteral("31-03-2025"));
    // Nothing is ticked. The press is there to see that Print waits and says so; once the list is
    // in it ends without printing and without a message.
    QVERIFY(qotest::WindowDriver(w.get()).press("cmdPrint"));
    const QLabel* step = w->panel->lblProgress;
    QVERIFY(step->isVisible());
    QCOMPARE(step->text(), QStringLiteral("Reading the lists"));

    GridFeed::holdReadsAfter(0);
    // Waits for the rest of the list and for the Print that hangs on it, so that the checks below
    // see the final state.
    QVERIFY(qotest::WindowDriver::worksEnded());
    QVERIFY(!step->isVisible());
    QCOMPARE(w->grdBill->rows(), 4);
    QCOMPARE(w->grdBill->textMatrix(1, 1), QStringLiteral("00003"));
    QCOMPARE(w->grdBill->textMatrix(3, 1), QStringLiteral("00001"));
    // The row's key is the bill's id: row 3 shows 00001, which was stored with id 1.
    QCOMPARE(w->grdBill->gridModel()->rowData(3), 1);
    QCOMPARE(w->grdBill->gridModel()->checkState(1, 0), Qt::Unchecked);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QVERIFY(qotest::WindowDriver(w.get()).press("cmdCancel"));
    // Removed so that the check after the second window can tell whether that window printed.
    QFile::remove(s.pdf);

    // Cancel while Print waits for the list.
    GridFeed::holdReadsAfter(1);
    auto again = open<frmBillPrintingSelect>(salesRequest());
    // The first row arrives in its own time, so this polls for it. There has to be a row to tick,
    // or Print would have nothing to do in any case.
    QTRY_VERIFY(again->grdBill->rows() > 1); // the first bill shows
    tick(again->grdBill, 1);
    QVERIFY(qotest::WindowDriver(again.get()).press("cmdPrint"));
    QCOMPARE(again->panel->lblProgress->text(), QStringLiteral("Reading the lists"));
    // Cancel closes the window although Print is still waiting for the list.
    QVERIFY(qotest::WindowDriver(again.get()).press("cmdCancel"));
    QVERIFY(!again->isVisible());
    // The read has already ended here, before the hold is lifted, so closing the window stops it
    // and does not leave it to run out.
    QCOMPARE(GridFeed::readsUnderWay(), 0);
    GridFeed::holdReadsAfter(0);
    QVERIFY(qotest::WindowDriver::worksEnded());
    QVERIFY(!QFile::exists(s.pdf));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

    // The tick column's heading clicked while the list comes: the bills
    // still to come are ticked too, and Print prints every bill.
    GridFeed::holdReadsAfter(1);
    auto all = open<frmBillPrintingSelect>(salesRequest());
    QTRY_VERIFY(all->grdBill->rows() > 1);
    // The heading must be clicked while bills are still missing, or the test would not show what
    // happens to the late ones.
    QVERIFY(all->grdBill->rows() < 4);
    QHeaderView* heading = all->grdBill->horizontalHeader();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(0) + heading->sectionSize(0) / 2, heading->height() / 2));
    // Row 1 was there at the click. The two that come later are covered by the count of 3 ticked
    // rows below.
    QCOMPARE(all->grdBill->gridModel()->checkState(1, 0), Qt::Checked);
    QVERIFY(qotest::WindowDriver(all.get()).press("cmdPrint"));
    // Let go only after Print was pressed, so the ticks for the bills still to come and the
    // waiting Print are tried together.
    GridFeed::holdReadsAfter(0);
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(all->grdBill->rows(), 4);
    QCOMPARE(tickedGridRows(all->grdBill).size(), 3);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts).size(), 3);
}

void tst_bill_print_windows::deleteRefusals()
{
    Setup s;
    QVERIFY(s.ok);
    // The IRN makes this a registered bill, and insertBill() stores the acknowledgement number
    // with it that the message below quotes. The second bill has none.
    QVERIFY(invdb::insertBill(CnYear(), {1, "00001", QDate(2024, 5, 31), "IRN-0001-abcdef"}));
    QVERIFY(invdb::insertBill(CnYear(), {2, "00002"}));
    Ui::ScriptedUi ui;
    auto w = open<frmBillPrintingSelect>(salesRequest());
    // A registered bill stays, as in the entry window.
    pickRow(w->grdBill, 2);
    // Yes is given in advance, so it is the registration that keeps the bill and not a No to the
    // question.
    ui.answer(Ui::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(ui.last()->text, QStringLiteral("Can't edit, this Bill is uploaded with Ack No : 112410012345678"));
    QCOMPARE(ui.last()->title, QStringLiteral("E-Invoice"));
    QCOMPARE(invdb::count(CnYear(), "SELECT COUNT(*) FROM Sale"), 2);
    QCOMPARE(w->grdBill->rows(), 3);
    // A user without the delete right on sales bills is refused, without
    // being asked to be sure first.
    ls().LoginUserId = 2;
    // Row 1 is 00002, which is not registered, so the missing right alone is what refuses it. No
    // answer is scripted, as no question should come.
    pickRow(w->grdBill, 1);
    ui.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ls().LoginUserId = 1;
    QCOMPARE(ui.messages(), QStringList{"You have no right to delete sales bills."});
    QCOMPARE(invdb::count(CnYear(), "SELECT COUNT(*) FROM Sale"), 2);
}

void tst_bill_print_windows::drillDownOpensTheBill()
{
    Setup s;
    QVERIFY(s.ok);
    QVERIFY(s.bills(3));
    // The selection window finds the entry window by this name. The stub takes the place of the
    // real one and notes the id it is given.
    WindowRegistry::add<SalesStub>("frmSales");
    Ui::ScriptedUi ui;
    auto w = open<frmBillPrintingSelect>(salesRequest());
    QString shown;
    // The handler has to be set before the key is pressed, because the window is opened while the
    // key is handled. It notes the name and ends the window with 0.
    ui.onModal([&](QWidget* opened) {
        shown = opened->objectName();
        return 0;
    });
    pickRow(w->grdBill, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(shown, QStringLiteral("frmSales"));
    // The id of the record is passed on, as text, and not the bill's number "00002".
    QCOMPARE(SalesStub::openedId, QStringLiteral("2"));
    // Back from the entry window, the same row is current, so the clerk goes on where he was.
    QCOMPARE(w->grdBill->row(), 2);
    QCOMPARE(ls().DrillDownRow, 0.0f);
    // A double-click does the same.
    shown.clear();
    // The name noted before was cleared, so the check below can be met only by a new opening.
    ui.onModal([&](QWidget* opened) { shown = opened->objectName(); return 0; });
    // Column 2 of row 3, so the double-click works beside the number column too. Row 3 is 00001
    // with id 1.
    const QRect cell = w->grdBill->visualRect(w->grdBill->gridModel()->cellIndex(3, 2));
    QTest::mouseDClick(w->grdBill->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(shown, QStringLiteral("frmSales"));
    QCOMPARE(SalesStub::openedId, QStringLiteral("1"));
    // The registry outlives the test, so the stub is taken out again.
    WindowRegistry::clear();
}



// The carting bill entry's request: the carting bills of the period in the
// lists, printed on the carting layout with their party, lines and totals.
void tst_bill_print_windows::cartingBillsPrint()
{
    Setup s;
    QVERIFY(s.ok);
    Connection& cn = CnYear();
    // The party's code 71 and the tax type 3 below are what the bills refer to; the HSN code
    // printed on the page comes from the tax type's row.
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO pmast (pcode, PName, Add1, GSTNo) VALUES (?, ?, ?, ?)"),
                    {71, QStringLiteral("Kaveri Logistics"), QStringLiteral("Station Road"),
                     QStringLiteral("24CCCCC2222C1Z5")}));
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, HSNCODE) VALUES (?, ?, ?, ?, ?)"),
                    {1, 3, QStringLiteral("GST Carting 18%"), 1, QStringLiteral("996791")}));
    for (int n = 1; n <= 2; ++n) {
        older::CartingBill b;
        b.invno = QStringLiteral("0000%1/2425").arg(n);
        b.date = QDate(2024, 5, 10 + n);
        b.pcode = 71;
        b.type = 3;
        b.bamt = 300;
        b.sgstA = 27;
        b.cgstA = 27;
        b.amount = 354;
        // Taxable value 300, then rate and amount twice: 9 % of 300 is 27 for SGST and 27 for
        // CGST, and 300 + 27 + 27 gives the 354 of the bill.
        b.taxSlots = {{300, 9, 27, 9, 27}};
        QVERIFY(older::insertCartingBill(cn, b));
        older::CartingLine l;
        // insertCartingBill() has to run first, as the line is tied to the bill by its id.
        l.mastId = b.id;
        l.invno = b.invno;
        l.srno = 1;
        l.site = QStringLiteral("Plant to Depot %1").arg(n);
        l.trip = 3;
        l.qty = 3;
        l.ratePer = QStringLiteral("T");
        l.rate = 100;
        // The rate with tax: 100 and 18 % on it.
        l.rate1 = 118;
        l.iamt = 300;
        l.taxP = 9;
        l.tax1P = 9;
        QVERIFY(older::insertCartingLine(cn, l));
    }
    Ui::ScriptedUi ui;
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("CSAL");
    r.BillType = QStringLiteral("CARTING");
    r.BillDate = QDate(2024, 5, 1);
    auto d = open<frmBillPrinting>(r);
    // Two entries: both bills of the period and nothing else.
    QCOMPARE(d->cmbFromBill->count(), 2);
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", "00001/2425"));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "00002/2425"));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (int n = 1; n <= 2; ++n) {
        // The page's columns are separated by runs of blanks; simplified() makes them single, so a
        // whole table row can be compared as one text.
        const QString page = pages[n - 1].simplified();
        // For the first bill the table row reads "1. Plant to Depot 1 3 3.000 Trip 100.00 300.00":
        // serial, site, trips, quantity, unit, rate and amount.
        for (const QString& want : {QStringLiteral("CARTING INVOICE"), QStringLiteral("M/s. Kaveri Logistics"),
                                    QStringLiteral("Bill No. : 0000%1/2425").arg(n),
                                    QStringLiteral("1. Plant to Depot %1 3 3.000 Trip 100.00 300.00").arg(n),
                                    QStringLiteral("HSN Code : 996791"), QStringLiteral("Gross Total 300.00"),
                                    QStringLiteral("+ SGST : 9.00 % 27.00"), QStringLiteral("Bill Amount 354.00")})
            QVERIFY2(page.contains(want), qPrintable(want + QStringLiteral("\n") + page));
    }
}

// Two carting bills carrying one number, of two parties: the one chosen in
// the list prints, each as itself.
void tst_bill_print_windows::cartingBillsOfOneNumber()
{
    Setup s;
    QVERIFY(s.ok);
    Connection& cn = CnYear();
    // Two parties for bills that otherwise share number, date and amount, so the page can be told
    // apart only by party and site.
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO pmast (pcode, PName) VALUES (71, 'Kaveri Logistics'), (72, 'Tapi Movers')")));
    // The bill of party 71 is stored first and is expected as the first entry of the list.
    for (int party : {71, 72}) {
        older::CartingBill b;
        b.invno = QStringLiteral("R00001");
        b.date = QDate(2024, 5, 11);
        b.pcode = party;
        b.bamt = 300;
        b.amount = 300;
        QVERIFY(older::insertCartingBill(cn, b));
        older::CartingLine l;
        l.mastId = b.id;
        l.invno = b.invno;
        l.srno = 1;
        // The site differs as well, so that a page with the right party and the other bill's line
        // is noticed.
        l.site = party == 71 ? QStringLiteral("Plant to Kaveri") : QStringLiteral("Plant to Tapi");
        l.trip = 1;
        l.qty = 3;
        l.rate = 100;
        l.iamt = 300;
        QVERIFY(older::insertCartingLine(cn, l));
    }
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("CSAL");
    r.BillType = QStringLiteral("CARTING");
    r.BillDate = QDate(2024, 5, 1);
    // Each round opens a new dialog and picks the first or the second entry. `want` must be on the
    // page as party and in the site, and `other` must not be there at all.
    for (const auto& [second, want, other] : {std::tuple{false, "Kaveri", "Tapi"}, {true, "Tapi", "Kaveri"}}) {
        const QString page = printOneOfTwo(r, second, s.pdf);
        QVERIFY2(page.contains(QStringLiteral("M/s. %1").arg(QLatin1String(want))) && page.contains("Bill No. : R00001")
                     && page.contains(QStringLiteral("Plant to %1").arg(QLatin1String(want)))
                     && !page.contains(QLatin1String(other)),
                 qPrintable(page));
    }
}

// Memo bills of the period printed on the memo layout, a page each.
void tst_bill_print_windows::memosPrint()
{
    Setup s;
    QVERIFY(s.ok);
    Connection& cn = CnYear();
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO pmast (pcode, pname, Add1, actype) VALUES (?, ?, ?, ?)"),
                    {72, QStringLiteral("Narmada Works"), QStringLiteral("Canal Road"), 11}));
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO imast (icode, iname, Unit) VALUES (?, ?, ?)"),
                    {5, QStringLiteral("Metal 10mm"), QString()}));
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO type (type, tname) VALUES (?, ?)"), {2, QStringLiteral("Local Sale")}));
    for (int n = 1; n <= 2; ++n) {
        const QString no = QStringLiteral("M%1").arg(n);
        // The second memo has quantity 6 and amount 2400, twice the first with 3 and 1200, so
        // figures mixed up between the two pages would show.
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO Wsal (Id, dbc, invno, invtype, Date, Pcode, Type, BillBookNo, bamt, "
                                       "Amount) VALUES (?, 'WSAL', ?, 'R', ?, 72, 2, '3', ?, ?)"),
                        {n, no, QDate(2024, 5, 20 + n), 1200 * n, 1200 * n}));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO iled (MastId, dbc, Invno, srno, Icode, Qty, rateper, Rate, Iamt, Site) "
                                       "VALUES (?, 'WSAL', ?, 1, 5, ?, 'T', 400, ?, 'Canal Site')"),
                        {n, no, 3 * n, 1200 * n}));
    }
    Ui::ScriptedUi ui;
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("WSAL");
    r.BillType = QStringLiteral("WSAL");
    r.BillDate = QDate(2024, 5, 1);
    auto d = open<frmBillPrinting>(r);
    QCOMPARE(d->cmbFromBill->count(), 2);
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbFromBill", "M1"));
    QVERIFY(qotest::WindowDriver(d.get()).set("cmbToBill", "M2"));
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (int n = 1; n <= 2; ++n) {
        const QString page = pages[n - 1].simplified();
        // The rateper 'T' of the line is expected as "Ton". For the second memo the line reads "1.
        // Metal 10mm 6.000 Ton 400.00 2400.00".
        for (const QString& want :
             {QStringLiteral("RETAIL INVOICE (DEBIT MEMO)"), QStringLiteral("M/s. Narmada Works"),
              QStringLiteral("Bill No. : M%1").arg(n), QStringLiteral("Book No. : 3"),
              QStringLiteral("1. Metal 10mm %1.000 Ton 400.00 %2.00").arg(3 * n).arg(1200 * n),
              QStringLiteral("Type of Sale : Local Sale"), QStringLiteral("Bill Amount %1.00").arg(1200 * n)})
            QVERIFY2(page.contains(want), qPrintable(want + QStringLiteral("\n") + page));
    }
}

// Two memos carrying one number, of two parties, each with its line: the
// one chosen in the list prints, each as itself with its own line.
void tst_bill_print_windows::memosOfOneNumber()
{
    QFETCH(int, engine);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    Connection& cn = CnYear();
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype) VALUES (72, 'Narmada Works', 11), "
                                   "(73, 'Tapi Traders', 11)")));
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO imast (icode, iname, Unit) VALUES (5, 'Metal 10mm', '')")));
    // Memo 1 belongs to party 72 and memo 2 to party 73 (71 + n). Quantity and amount grow with n:
    // 1 and 400, then 2 and 800.
    for (int n : {1, 2}) {
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO Wsal (Id, dbc, invno, invtype, Date, Pcode, Type, BillBookNo, bamt, "
                                       "Amount) VALUES (?, 'WSAL', 'M1', 'R', ?, ?, 2, '3', ?, ?)"),
                        {n, QDate(2024, 5, 20 + n), 71 + n, 400 * n, 400 * n}));
        // Number and serial are the same for both lines, so MastId is what ties each to its memo.
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO iled (MastId, dbc, Invno, srno, Icode, Qty, rateper, Rate, Iamt, Site) "
                                       "VALUES (?, 'WSAL', 'M1', 1, 5, ?, 'T', 400, ?, ?)"),
                        {n, n, 400 * n, n == 1 ? QStringLiteral("Canal Site") : QStringLiteral("River Site")}));
    }
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = r.BillType = QStringLiteral("WSAL");
    r.BillDate = QDate(2024, 5, 1);
    // Here the line's figures are checked too: a line looked up by number instead of by memo could
    // put 1.000 and 400.00 on the second page.
    for (const auto& [second, want, line, other] :
         {std::tuple{false, "Narmada", "1.000 Ton 400.00 400.00", "Tapi"}, {true, "Tapi", "2.000 Ton 400.00 800.00", "Narmada"}}) {
        const QString page = printOneOfTwo(r, second, s.pdf);
        QVERIFY2(page.contains(QStringLiteral("M/s. %1").arg(QLatin1String(want))) && page.contains("Bill No. : M1")
                     && page.contains(QLatin1String(line)) && !page.contains(QLatin1String(other)),
                 qPrintable(page));
    }
}

// This year's bill 00001 beside a bill of another year and an older cash
// bill carrying the same number: the selection prints the one ticked, and
// deleting it leaves the other two and the challans and pass they bill.
void tst_bill_print_windows::selectionActsByKey()
{
    QFETCH(int, engine);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    Connection& c = CnYear();
    QVERIFY(invdb::insertBill(c, {1, "00001"}));
    // Stored as 00009 at first, so that the updates below can pick out its three challans before
    // they carry the same number as those of bill 1.
    QVERIFY(invdb::insertBill(c, {2, "00009", QDate(2024, 5, 20)}));
    // Only now does it become 00001 of year 2324. Doing this before the challans were told apart
    // by number would be too early, so the bill is named by its id here.
    QVERIFY(c.exec("UPDATE Sale SET YearId = '2324', InvoiceNo = '00001' WHERE Id = 2"));
    QVERIFY(c.exec("UPDATE RoyaltyPass SET YearId = '2324', InvoiceNo = '00001' WHERE InvoiceNo = '00009'"));
    // A row of the older kind in the same table: it has Invno and dbc and is given no InvoiceNo or
    // YearId.
    QVERIFY(c.exec("INSERT INTO Sale (Id, dbc, invtype, Ent, Invno, Date, Pcode) VALUES (50, 'SALE', 'T', 'M', '00001', ?, 100)",
                   {QDate(2024, 5, 25)}));
    QVERIFY(c.exec("INSERT INTO royal (Id, dbc, Date, rpno, Pcode, BILLNO) VALUES (1, 'ROYL', ?, '501', 100, '00001')",
                   {QDate(2024, 5, 25)}));
    Ui::ScriptedUi ui;
    auto w = open<frmBillPrintingSelect>(salesRequest());
    // The heading and one bill: neither the other year's bill nor the older one is listed.
    QCOMPARE(w->grdBill->rows(), 2);
    tick(w->grdBill, 1);
    QVERIFY(qotest::WindowDriver(w.get()).press("cmdPrint"));
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 1);
    // The number is the same on all three, so the date decides: 31-05-2024 is this year's bill,
    // 20-05-2024 the other year's.
    QVERIFY2(pages[0].contains(QLatin1String(": 00001")) && pages[0].contains(QLatin1String("31-05-2024"))
                 && !pages[0].contains(QLatin1String("20-05-2024")),
             qPrintable(pages[0]));
    pickRow(w->grdBill, 1);
    ui.answer(Ui::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(ui.last()->text, QStringLiteral("Deleted.."));
    // Counted by id, because a count by number could not say which of the bills had gone.
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM Sale WHERE Id IN (2, 50)"), 2);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM Sale WHERE Id = 1"), 0);
    // The three challans of the other year keep their number, while the three of the deleted bill
    // go back to "-".
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE YearId = '2324' AND InvoiceNo = '00001'"), 3);
    QCOMPARE(invdb::count(c, "SELECT COUNT(*) FROM RoyaltyPass WHERE YearId = '2425' AND InvoiceNo = '-'"), 3);
    QCOMPARE(c.scalar("SELECT BILLNO FROM royal WHERE Id = 1").toString(), QStringLiteral("00001"));
}

namespace {

// Bills of the bill type (the request's) stored under the numbers, in May:
// sales bills, carting bills of one party, or memos.
bool storeBills(const QString& type, const QStringList& numbers)
{
    // The parties and items are stored once, before the loop. A false result leaves the error in
    // the connection, from which the test takes its text.
    Connection& cn = CnYear();
    if (type == QLatin1String("CARTING")
        && !cn.exec(QStringLiteral("INSERT INTO pmast (pcode, PName) VALUES (71, 'Kaveri Logistics')")))
        return false;
    if (type == QLatin1String("WSAL")
        && !(cn.exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype) VALUES (72, 'Narmada Works', 11)"))
             && cn.exec(QStringLiteral("INSERT INTO imast (icode, iname, Unit) VALUES (5, 'Metal 10mm', '')"))))
        return false;
    for (int i = 0; i < numbers.size(); ++i) {
        const QString& number = numbers.at(i);
        // Ids count from 1 in the order given and the dates from 11 May 2024 on, so each bill is
        // one day later than the one before.
        const int id = i + 1;
        bool ok = true;
        if (type == QLatin1String("SALES")) {
            ok = invdb::insertBill(cn, {id, number, QDate(2024, 5, 10 + id)});
        } else if (type == QLatin1String("CARTING")) {
            older::CartingBill b;
            b.invno = number;
            b.date = QDate(2024, 5, 10 + id);
            b.pcode = 71;
            b.bamt = b.amount = 300;
            older::CartingLine l;
            l.invno = number;
            l.srno = l.trip = 1;
            l.site = QStringLiteral("Plant to Depot");
            l.qty = 3;
            l.rate = 100;
            l.iamt = 300;
            // The comma expression takes over the id after the bill is stored and before its line
            // is. If the bill fails, && skips both.
            ok = older::insertCartingBill(cn, b) && (l.mastId = b.id, older::insertCartingLine(cn, l));
        } else {
            ok = cn.exec(
                     QStringLiteral("INSERT INTO Wsal (Id, dbc, invno, invtype, Date, Pcode, Type, BillBookNo, bamt, "
                                    "Amount) VALUES (?, 'WSAL', ?, 'R', ?, 72, 2, '3', 400, 400)"),
                     {id, number, QDate(2024, 5, 10 + id)})
                 && cn.exec(
                     QStringLiteral("INSERT INTO iled (MastId, dbc, Invno, srno, Icode, Qty, rateper, Rate, Iamt, "
                                    "Site) VALUES (?, 'WSAL', ?, 1, 5, 1, 'T', 400, 400, 'Canal Site')"),
                     {id, number});
        }
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// The clerk types the first and last bill of a run fast into the From and
// To boxes as he reads them off the bills: without their zeros, in small
// letters, a right-to-left mark slipped in. The bills are found by series,
// serial and year and printed, whatever the length of their numbers (a site
// numbering its bills by date: "20240511001", "GJ2024051101"); a number the
// list does not hold, however long, prints nothing, as before.
void tst_bill_print_windows::typedNumbers_data()
{
    // The columns are the engine, the request's bill type, the numbers to store, what is typed
    // into the two boxes, the numbers expected on the pages in print order, and the expected
    // message. The message is empty in all rows: a number that is not found prints nothing and
    // says nothing.
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("message");
    const QStringList sales{"C00001/24-25", "C00002/24-25", "C00003/24-25"};
    const QStringList carting{"00001/2425", "00002/2425", "00003/2425"};
    const QStringList memos{"M0001", "M0002", "M0003"};
    const QStringList dated{"20240511001", "20240511002", "20240511003"};
    const QStringList gj{"GJ2024051101", "GJ2024051102", "GJ2024051103"};
    // Twenty digits after the C, a value above what a 64-bit integer can hold. The two numbers
    // differ in the last digit alone, so a number cut short or rounded would make them equal.
    const QStringList long20{"C" + QString(20, u'4'), "C" + QString(19, u'4') + "5"};
    for (const auto& [name, engine] : qotest::engines()) {
        // Puts the row's name together with the engine's and fills in the first column, so each
        // row below starts with the bill type.
        const auto row = [&](const char* tag) -> QTestData& {
            return QTest::addRow("%s %s", tag, name) << int(engine);
        };
        // A small letter, a right-to-left mark and missing zeros together: this still means
        // C00001/24-25.
        row("sales bills") << "SALES" << sales << "c\u200F1/24-25"
                           << "C3/24-25" << sales << QString();
        // Two spellings of one bill give a range of one, so it is printed once.
        row("sales bill typed in both") << "SALES" << sales << "C0002/24-25\u200B"
                                        << "c2/24-25" << QStringList{"C00002/24-25"} << QString();
        row("carting bills") << "CARTING" << carting << "\u200F2/2425"
                             << "0003/2425" << QStringList{"00002/2425", "00003/2425"} << QString();
        row("memos") << "WSAL" << memos << "m\u200F3"
                     << "M3" << QStringList{"M0003"} << QString();
        // The serial is missing from the list although series and year fit, so the range has no
        // start and nothing is printed.
        row("a number not listed") << "SALES" << sales << "C9/24-25"
                                   << "C3/24-25" << QStringList{} << QString();
        // Serial 1 exists, but in 24-25. The year is part of the number, so 23-24 finds nothing.
        row("another year") << "SALES" << sales << "C1/23-24"
                            << "C1/23-24" << QStringList{} << QString();
        row("a long number not listed") << "SALES" << sales << QStringLiteral("C%1/24-25").arg(QString(30, u'7'))
                                        << "C1/24-25" << QStringList{} << QString();
        row("eleven digits by date") << "SALES" << dated << "20240511001"
                                     << "20240511002" << dated.mid(0, 2) << QString();
        // Extra zeros are passed over in the serial behind a prefix as well: GJ0002024051103 is
        // GJ2024051103.
        row("a prefix and ten digits") << "SALES" << gj << "gj\u200F2024051101"
                                       << "GJ0002024051103" << gj << QString();
        row("twenty digits") << "SALES" << long20 << long20.at(0) << "c" + QString(19, u'4') + "5" << long20
                             << QString();
        row("carting bills by date") << "CARTING" << QStringList{"2024051101/2425", "2024051102/2425"}
                                     << "2024051102/2425" << "2024051102/2425" << QStringList{"2024051102/2425"}
                                     << QString();
        // From and To of different lengths: the bills between them by value,
        // none outside.
        const QStringList c6{"C10001", "C50000", "C99998", "C99999", "C100000", "C100001"};
        row("across a digit") << "SALES" << c6 << "C99998"
                              << "C100001" << c6.mid(2) << QString();
        // From is the higher number, so the two bills print downwards, C100000 first.
        row("across a digit, To first") << "SALES" << c6 << "C100000"
                                        << "c99999" << QStringList{"C100000", "C99999"} << QString();
        // The same step from ten digits to eleven: 2024051199 is followed by 20240511100, and
        // mid(2) expects the last four.
        const QStringList byDate{"2024051111", "2024051150", "2024051198", "2024051199", "20240511100", "20240511101"};
        row("by date across a digit") << "SALES" << byDate << "2024051198"
                                      << "20240511101" << byDate.mid(2) << QString();
        row("carting bills across a digit") << "CARTING" << QStringList{"50000/2425", "99999/2425", "100000/2425"}
                                            << "99999/2425" << "100000/2425"
                                            << QStringList{"99999/2425", "100000/2425"} << QString();
        // Stored out of order, so that neither the order of storing nor that of the text gives
        // M9999, M10000.
        row("memos across a digit") << "WSAL" << QStringList{"M10000", "M5000", "M9999"} << "M9999"
                                    << "M10000" << QStringList{"M9999", "M10000"} << QString();
    }
}

void tst_bill_print_windows::typedNumbers()
{
    QFETCH(int, engine);
    QFETCH(QString, type);
    QFETCH(QStringList, stored);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, printed);
    QFETCH(QString, message);
    Setup s{qotest::Engine(engine)};
    QVERIFY2(s.db.ok(), qPrintable(s.db.error()));
    QVERIFY(s.ok);
    QVERIFY2(storeBills(type, stored), qPrintable(CnYear().errorText()));
    // Period and other fields are those of the sales request; only the type and the three names
    // change with the layout.
    SlipPrintRequest r = salesRequest();
    r.BillType = type;
    r.PrintingName = r.FileName = r.xDbc = type == QLatin1String("SALES")     ? QStringLiteral("SALE")
                                           : type == QLatin1String("CARTING") ? QStringLiteral("CSAL")
                                                                              : QStringLiteral("WSAL");
    Ui::ScriptedUi ui;
    auto d = open<frmBillPrinting>(r);
    // The lists in the numbers' order, the sales bills highest first.
    QStringList listed, ordered = stored;
    for (int i = 0; i < d->cmbFromBill->count(); ++i)
        listed << d->cmbFromBill->itemText(i);
    // The expected order comes from the program's own number sort, highest first for sales bills
    // and lowest first for the others. It is compared before anything is typed.
    typednumber::Sort(ordered, type == QLatin1String("SALES"));
    QCOMPARE(listed, ordered);
    // The text is typed by key into the focused box and not set, so it passes through whatever the
    // box does to typed characters.
    for (const auto& [box, text] : {std::pair{d->cmbFromBill, from}, {d->cmbToBill, to}}) {
        QVERIFY(qotest::WindowDriver::clickInto(box));
        qotest::WindowDriver::retype(text);
        // The right-to-left mark and the zero-width blank must already be gone from the box, not
        // merely passed over when the bill is looked up.
        QVERIFY2(!box->currentText().contains(QChar(0x200F)) && !box->currentText().contains(QChar(0x200B)),
                 qPrintable(box->currentText()));
    }
    QVERIFY(qotest::WindowDriver(d.get()).press("cmdPrint"));
    QCOMPARE(ui.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    // A file exists exactly when pages are expected. The test's folder is new, so no older file
    // can be mistaken for one.
    QCOMPARE(QFile::exists(s.pdf), !printed.isEmpty());
    if (printed.isEmpty())
        return;
    const QStringList pages = pdfText(s.pdf).split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), printed.size());
    // Page by page in the order of `printed`, so a range printed in the wrong direction fails
    // although its count is right.
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY2(pages[i].contains(printed[i]), qPrintable(printed[i] + QStringLiteral("\n") + pages[i]));
}

QTEST_MAIN(tst_bill_print_windows)
#include "tst_bill_print_windows.moc"
