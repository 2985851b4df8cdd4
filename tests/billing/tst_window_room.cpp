// The bill entry and bill generation windows on the screen people use
// (1366x768) with work in them: the window's room goes to its list, which
// shows at least the rows the window is meant to show whole, with every
// column in view and the window on the screen.
#include "BillFixture.h"
#include "RunDriver.h"
#include "SalesDriver.h"
#include "WindowDriver.h"
#include "billing/BillingWindows.h"
#include "billing/windows/frmBillGenCarting.h"
#include "billing/windows/frmBillGeneration.h"
#include "billing/windows/frmBillGenerationCASH.h"
#include "billing/windows/frmBillGenerationPlace.h"
#include "billing/windows/frmCSale.h"
#include "billing/windows/frmCashBillGen.h"
#include "billing/windows/frmSales.h"
#include "invoicing/bills/InvoiceWindows.h"
#include "masters/MasterWindows.h"
#include "platform/AppEnv.h"
#include "platform/OffscreenScreen.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/mainwindow/frmMain.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using billfix::day;

namespace {

// The frame includes the title bar and borders, so a window whose contents fit but whose title bar
// sticks out fails here. One pixel over any edge of the available area is enough.
bool onScreen(const QWidget& w)
{
    return QApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry());
}

} // namespace

// Qt Test runs the private slots in order, initTestCase once before the rest, and
// billRunsListFiveRows once for each row its _data slot adds. The tests share no fields: each
// builds its own database, message script and windows as locals, which go away in reverse order,
// windows first.
class tst_window_room : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerMasterWindows(); }
    void generationListsTheParties();
    void billShowsItsLines();
    void cartingBillShowsItsLinesAndTaxes();
    void billRunsListFiveRows_data();
    void billRunsListFiveRows();
    void salesEntryUnderTheToolbar();
    void salesEntryFromTheBillSelection();
};

void tst_window_room::generationListsTheParties()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    // Twenty more parties with long names, each with an unbilled challan.
    for (int i = 0; i < 20; ++i) {
        // Ids 200 to 219 go to the parties and 300 to 319 to their challans, so the pair for i = 4
        // is party 204 with challan 304. The tax number keeps its 15 characters, as 1000 + i has
        // four digits throughout.
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, Gsttinno) VALUES (?, 1, ?, ?)"),
                        {200 + i, QStringLiteral("SHREE MAHALAXMI STONE SUPPLIERS NO %1").arg(i + 1),
                         QStringLiteral("24CCCCC%1C1Z3").arg(1000 + i)}));
        QVERIFY(billfix::addChallan(cn, {300 + i, 200 + i, 21, day(3), "1", "1.000", "1.000", "100"}));
    }
    Ui::ScriptedUi ui;
    frmBillGeneration w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(d.press("cmdDetail"));
    Grid* g = w.grdParty;
    // rows() counts the heading rows too, so they are taken off before comparing. The check is a
    // minimum because the fixture may bring parties of its own.
    QVERIFY(g->rows() - g->fixedRows() >= 20);
    QVERIFY2(g->rowsShownWhole() >= frmBillGeneration::kPartyRowsShown, qPrintable(QString::number(g->rowsShownWhole())));
    QVERIFY(g->colsOutside().isEmpty());
    // The party names are whole.
    const int nameWidth = g->fontMetrics().horizontalAdvance(g->textMatrix(g->fixedRows() + 2, 1));
    // Both widths are in pixels, the text measured in the grid's own font. The third body row
    // stands for the others, and the strict comparison leaves at least a pixel to spare.
    QVERIFY(g->colWidth(1) > nameWidth);
    // A heading that spans both heading rows is shown once.
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Select"));
    // Where the two heading rows differ, their texts are joined by a line break; joining without
    // regard to equal texts would have given "Select" twice in the check above.
    QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Party\nName"));
    QVERIFY(onScreen(w));
}

void tst_window_room::billShowsItsLines()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(salesdrive::localMasters());
    // The header the lines below hang on: their SaleId 1 is this Id. Its year is the session's
    // current YearCode.
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date, Pmid, FromDate, ToDate, Tmid) "
                                   "VALUES (1, ?, 1, 'AB00001', ?, 11, ?, ?, 1)"),
                    {ls().YearCode, DateToDb(day(30)), DateToDb(day(1)), DateToDb(day(30))}));
    // One line a day from the 1st to the 14th, numbered 100 to 113. The amounts agree with each
    // other: 500 with 5% tax is 476.19 without, and 10 of these make 4761.90.
    constexpr int kLines = 14;
    for (int i = 0; i < kLines; ++i)
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithTax, RateWithoutTax, "
                                       "Amt, RpDate, rpno) VALUES (1, 21, 10, 'Ton', 500, 476.19, 4761.90, ?, ?)"),
                        {FormatDate(day(1 + i)), QString::number(100 + i)}));
    Ui::ScriptedUi ui;
    frmSales w;
    QVERIFY(salesdrive::openSales(w));
    Grid* g = w.grdItem;
    // An exact count: the bill's 14 lines must have been loaded on opening, with no blank row
    // after them. Without this the room check below could pass or fail on the wrong contents.
    QCOMPARE(g->rows() - g->fixedRows(), kLines);
    // On its own the window opens two thirds of the screen high, at least
    // as high as its least lines need.
    QVERIFY2(g->rowsShownWhole() >= frmSales::kItemRowsLeast, qPrintable(QString::number(g->rowsShownWhole())));
    QVERIFY(g->colsOutside().isEmpty());
    QCOMPARE(g->model()->headerData(frmSales::ColQty, Qt::Horizontal).toString(), QStringLiteral("Quantity"));
    QVERIFY(onScreen(w));
}

void tst_window_room::cartingBillShowsItsLinesAndTaxes()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(cn.exec("INSERT INTO pmast (pcode, pname, actype) VALUES (12, 'BHARAT BUILDERS', 1), (40, 'CARTING SALES', 11)"));
    QVERIFY(cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                    "(1, 1, 'GST 18%', 1, 0, 18, 9, 9)"));
    // The totals follow from the lines below: six at 50 make 300, 9% of this is 27 for each of the
    // two taxes, and 300 + 27 + 27 = 354. Change the number of lines or the rate and these must
    // change too.
    QVERIFY(cn.exec("INSERT INTO CSAL (Id, dbc, Invno, Date, FDate, tDate, Type, Pcode, PCodeC, bamt, VatOn, SGst_A, "
                    "CGst_A, IGST_A, Round, Amount, Ent) VALUES (1, 'CSAL', '00001/2425', ?, ?, ?, 1, 12, 40, 300, 300, "
                    "27, 27, 0, 0, 354, 'C')",
                    {DateToDb(day(10)), DateToDb(day(5)), DateToDb(day(10))}));
    // Six sites of one trip each.
    constexpr int kLines = 6;
    for (int i = 1; i <= kLines; ++i)
        QVERIFY(cn.exec("INSERT INTO ciled (MastId, dbc, Invno, Date, srno, IName, Site, Trip, Qty, rateper, Rate1, Rate, "
                        "Iamt, Tax_P, Tax1_P, Tax2_P, Pcode) VALUES (1, 'CSAL', '00001/2425', ?, ?, 'GRIT', ?, 1, 10.05, "
                        "'T', 59, 50, 50, 9, 9, 0, 12)",
                        {DateToDb(day(10)), i, QStringLiteral("SITE %1, 1 trip").arg(i)}));
    Ui::ScriptedUi ui;
    frmCSale w;
    QVERIFY(qotest::WindowDriver(&w).show());
    // Shows that the window opened on the saved bill; the checks on its lists mean nothing if it
    // came up on another record or none.
    QCOMPARE(w.lblID->text(), QStringLiteral("1"));
    Grid* g = w.grdItem;
    // A minimum, unlike the sales bill's exact count, so rows beyond the six lines are allowed.
    // Five of them must then be whole, and the sixth may need scrolling.
    QVERIFY(g->rows() - g->fixedRows() >= kLines);
    QVERIFY2(g->rowsShownWhole() >= 5, qPrintable(QString::number(g->rowsShownWhole())));
    QVERIFY(g->colsOutside().isEmpty());
    // The tax list shows its seven columns side by side.
    QCOMPARE(w.grdTax->cols(), 7);
    QVERIFY2(w.grdTax->colsOutside().isEmpty(), qPrintable(QString::number(w.grdTax->colsOutside().size())));
    QVERIFY(onScreen(w));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
}

// Six rows for each bill run: passes of the cash account, cash customers'
// passes, parties' passes at their places, carting trips of retail parties.
void tst_window_room::billRunsListFiveRows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("rows");
    // QString::arg fills the lowest marker left, in every place it stands. With
    // arg(3).arg(100).arg(3) the pass gets Id 3, number '3', truck 'GJ09AB3', Pcode 100 and
    // cashcode 3. BILLNO stays empty in all of them.
    const QString pass = QStringLiteral(
        "INSERT INTO royal (Id, dbc, Date, rpno, Mcode, Pcode, cashcode, Icode, TrNo, tqty, Qty, BTQty, Rate, amount, "
        "RMK1, Place, rateper, BILLNO, INCUPL) VALUES (%1, 'ROYL', '2024-04-05', '%1', 1, %2, %3, 1, 'GJ09AB%1', 5, 6, "
        "6, 600, 0, 'RAMESH', 'SITE NUMBER %1', 'T', '', 0)");
    QStringList cash{"INSERT INTO pmast (pcode, pname, actype) VALUES (100, 'CASH A/C', 10), (900, 'MATERIAL SALES', 11)",
                     "INSERT INTO imast (icode, iname, GST_P, SGST_P, CGST_P, spsmi) VALUES (1, 'GRIT', 5, 2.5, 2.5, 'G')",
                     "INSERT INTO mmast (mcode, mname) VALUES (1, 'NORTH MINE')",
                     "INSERT INTO CASHmast (ID, name) VALUES (1, 'ANIL'), (2, 'BHAVIN'), (3, 'CHIRAG'), (4, 'DINESH'), "
                     "(5, 'EKTA'), (6, 'FALGUNI')"};
    // Copied before the loop, so it takes over the accounts, item, mine and cash customers but
    // none of the cash passes. Copied later, it would insert passes 1 to 6 twice.
    QStringList places = cash;
    QStringList carting{"INSERT INTO pmast (pcode, pname, actype) VALUES (900, 'CARTING SALES', 11)"};
    // Party codes 1 to 6 stay clear of accounts 100 and 900 in the base lists. Each party is
    // inserted before the pass or trip that names it, and its passes carry cashcode 0 instead of a
    // cash customer.
    for (int i = 1; i <= 6; ++i) {
        cash << pass.arg(i).arg(100).arg(i);
        places << QStringLiteral("INSERT INTO pmast (pcode, pname, actype, invtype) VALUES (%1, 'SHREE BUILDERS NO %1', 1, "
                                 "'RT')").arg(i)
               << pass.arg(i).arg(i).arg(0);
        carting << QStringLiteral("INSERT INTO pmast (pcode, pname, actype, invtype) VALUES (%1, 'SHREE ROADWAYS NO %1', 1, "
                                  "'RT')").arg(i)
                << QStringLiteral("INSERT INTO Carting (id, pcode, date, trno, place, rateper, Qty, Amount, dbc, BILLNO) "
                                  "VALUES (%1, %1, '2024-04-05', 'GJ09AB%1', 'SITE %1', 'T', 10, 500, 'CART', '')").arg(i);
    }
    // The first two rows use the same data in different windows: one lists the passes of account
    // 100, the other works from the cash customers on them.
    QTest::newRow("cash account's passes") << "frmCashBillGen" << cash;
    QTest::newRow("cash customers") << "frmBillGenerationCASH" << cash;
    QTest::newRow("parties at their places") << "frmBillGenerationPlace" << places;
    QTest::newRow("carting trips") << "frmBillGenCarting" << carting;
}

void tst_window_room::billRunsListFiveRows()
{
    QFETCH(QString, window);
    QFETCH(QStringList, rows);
    // A new database for each data row, which lets all the rows use the same Ids 1 to 6.
    qotest::TestDb db(qotest::Engine::SQLite, billfix::newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    for (const QString& sql : rows)
        QVERIFY2(db.main().exec(sql), qPrintable(sql + ": " + db.main().errorText()));
    Ui::ScriptedUi ui;
    std::unique_ptr<QWidget> w;
    // The last branch takes any name not matched above, so a data row for another window needs a
    // branch here, or it would quietly test the carting window.
    if (window == QLatin1String("frmCashBillGen"))
        w = std::make_unique<frmCashBillGen>();
    else if (window == QLatin1String("frmBillGenerationCASH"))
        w = std::make_unique<frmBillGenerationCASH>();
    else if (window == QLatin1String("frmBillGenerationPlace"))
        w = std::make_unique<frmBillGenerationPlace>();
    else
        w = std::make_unique<frmBillGenCarting>();
    qotest::WindowDriver d(w.get());
    QVERIFY(d.show());
    // This window works on one account, which is chosen before the period is entered. Account 100
    // of the data rows has this name.
    if (window == QLatin1String("frmCashBillGen"))
        QVERIFY(d.set("cmbPcode", "CASH A/C"));
    // The period covers 5 April 2024, the date of every pass and trip in the data; outside it the
    // list would have no rows to show.
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024", window != QLatin1String("frmCashBillGen")));
    auto* g = d.find<Grid>(window == QLatin1String("frmCashBillGen") ? "grdReport" : "grdParty");
    // find gives null when no grid has the name, so this must come before the first use of g.
    QVERIFY(g);
    QVERIFY2(g->rows() - g->fixedRows() >= 6, qPrintable(QString::number(g->rows())));
    QVERIFY2(g->rowsShownWhole() >= 5, qPrintable(QString::number(g->rowsShownWhole())));
    QVERIFY2(g->colsOutside().isEmpty(), qPrintable(QString::number(g->colsOutside().size())));
    QVERIFY(onScreen(*w));
}

// The sales bill entry opened from the menu of the main window, which fills
// the screen as a desktop leaves it (a panel and the main window's title bar
// above it take 60 pixels): the window stands under the main window's
// toolbar and ends above the screen's bottom, with ten of its lines shown.
void tst_window_room::salesEntryUnderTheToolbar()
{
    BILL_DB(db, qotest::Engine::SQLite);
    QVERIFY(salesdrive::localMasters());
    Ui::ScriptedUi ui;
    registerBillingWindows();
    frmMain main;
    constexpr int kDesktopAbove = 60;
    const QRect whole = QApplication::primaryScreen()->availableGeometry();
    // Only the top edge moves: a screen 768 high leaves 708 for the main window. setGeometry
    // places the area inside the frame, so the title bar falls within the 60 pixels.
    main.setGeometry(whole.adjusted(0, kDesktopAbove, 0, 0));
    QVERIFY(qotest::showActive(&main));
    // Alt+4 opens a menu and Return takes its current entry. The popup may appear a little later,
    // hence the wait before a key is sent to it.
    QTest::keyClick(&main, Qt::Key_4, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    frmSales* w = main.findChild<frmSales*>();
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const QToolBar* bar = main.findChild<QToolBar*>();
    QVERIFY(bar);
    // Taken in screen coordinates, as the window's frame is. The height is one past the bar's last
    // pixel row, so a window that just touches the bar passes.
    const int underBar = bar->mapToGlobal(QPoint(0, bar->height())).y();
    QVERIFY2(w->frameGeometry().top() >= underBar, qPrintable(QString::number(w->frameGeometry().top())));
    QVERIFY(screen.contains(w->frameGeometry()));
    // The room under the toolbar goes to the bill's lines: ten of them whole.
    QVERIFY2(w->grdItem->rowsRoom() >= frmSales::kItemRowsShown, qPrintable(QString::number(w->grdItem->rowsRoom())));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    // The window is a child of main, which would delete it as well; deleting it here takes it off
    // main's list first, so it is not deleted twice.
    delete w;
}

// The same window opened from the bill selection window ("Invoice Print" of
// the toolbar, a click on the bill's row, Enter), as a modal window over it:
// the same room, under the toolbar, with ten of its lines shown.
void tst_window_room::salesEntryFromTheBillSelection()
{
    BILL_DB(db, qotest::Engine::SQLite);
    QVERIFY(salesdrive::localMasters());
    // Gives the selection list a row to click. The bill number is compared at the end to show that
    // this bill was the one opened.
    QVERIFY(sales::GenerateBills(db.main(), billfix::request("AB00001", {11})).ok);
    Ui::ScriptedUi ui;
    registerBillingWindows();
    registerInvoiceWindows();
    AppEnv::forceInternet(true);
    frmMain main;
    constexpr int kDesktopAbove = 60;
    main.setGeometry(QApplication::primaryScreen()->availableGeometry().adjusted(0, kDesktopAbove, 0, 0));
    QVERIFY(qotest::showActive(&main));
    // Filled in by the handlers below and checked after the click, since QVERIFY returns without a
    // value and can't be used in a lambda that returns int. The starting values fail the checks if
    // a handler never runs.
    bool clicked = false;
    QString bill;
    QRect frame;
    int room = 0;
    // Handlers are set before the click that opens the windows, in the order the windows come up:
    // the selection first, then the bill that Return opens from it.
    ui.onModal([&](QWidget* select) {
        auto* list = select->findChild<Grid*>(QStringLiteral("grdBill"));
        // Each step runs only if the one before it worked. fixedRows() is the index of the first
        // row below the headings.
        clicked = list && qotest::showActive(select) && qotest::WindowDriver::clickCell(list, list->fixedRows(), 1);
        if (clicked)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return 0;
    });
    ui.onModal([&](QWidget* opened) {
        // Another kind of window gives null here and leaves bill empty, so the comparison with
        // AB00001 fails instead of the handler crashing.
        auto* w = qobject_cast<frmSales*>(opened);
        if (!w || !qotest::showActive(w))
            return 0;
        bill = w->txtInvno->text();
        // Position and room are copied while the window is open, as it can't be counted on once
        // the modal run has ended.
        frame = w->frameGeometry();
        room = w->grdItem->rowsRoom();
        return 0;
    });
    QVERIFY(qotest::WindowDriver::click(main.findChild<QToolButton*>(QStringLiteral("Toolbar1_5"))));
    // Lifts the override before the results are checked, because a failed check leaves the
    // function at once and would carry it into later tests.
    AppEnv::forceInternet(std::nullopt);
    QVERIFY(clicked);
    QCOMPARE(bill, QStringLiteral("AB00001"));
    const QToolBar* bar = main.findChild<QToolBar*>();
    QVERIFY(bar);
    QVERIFY2(frame.top() >= bar->mapToGlobal(QPoint(0, bar->height())).y(), qPrintable(QString::number(frame.top())));
    QVERIFY(QApplication::primaryScreen()->availableGeometry().contains(frame));
    QVERIFY2(room >= frmSales::kItemRowsShown, qPrintable(QString::number(room)));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it, at the end.
QO_TEST_MAIN_1366(tst_window_room)
#include "tst_window_room.moc"
