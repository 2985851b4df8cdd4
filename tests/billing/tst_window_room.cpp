// The bill entry and bill generation windows on the screen people use
// (1366x768) with work in them: the window's room goes to its list, which
// shows at least the rows the window is meant to show whole, with every
// column in view and the window on the screen.
#include "BillFixture.h"
#include "MasterWindows.h"
#include "OffscreenScreen.h"
#include "SalesDriver.h"
#include "Ui.h"
#include "WindowDriver.h"
#include "grid/Grid.h"
#include "windows/frmBillGeneration.h"
#include "windows/frmSales.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using billfix::day;

namespace {

bool onScreen(const QWidget& w)
{
    return QApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry());
}

} // namespace

class tst_window_room : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerMasterWindows(); }
    void generationListsTheParties();
    void billShowsItsLines();
};

void tst_window_room::generationListsTheParties()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    // Twenty more parties with long names, each with an unbilled challan.
    for (int i = 0; i < 20; ++i) {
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
    QVERIFY(g->rows() - g->fixedRows() >= 20);
    QVERIFY2(g->rowsShownWhole() >= frmBillGeneration::kPartyRowsShown, qPrintable(QString::number(g->rowsShownWhole())));
    QVERIFY(g->colsOutside().isEmpty());
    // The party names are whole.
    const int nameWidth = g->fontMetrics().horizontalAdvance(g->textMatrix(g->fixedRows() + 2, 1));
    QVERIFY(g->colWidth(1) > nameWidth);
    // A heading that spans both heading rows is shown once.
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Select"));
    QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Party\nName"));
    QVERIFY(onScreen(w));
}

void tst_window_room::billShowsItsLines()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(salesdrive::localMasters());
    QVERIFY(cn.exec(QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date, Pmid, FromDate, ToDate, Tmid) "
                                   "VALUES (1, ?, 1, 'AB00001', ?, 11, ?, ?, 1)"),
                    {ls().YearCode, DateToDb(day(30)), DateToDb(day(1)), DateToDb(day(30))}));
    constexpr int kLines = 14;
    for (int i = 0; i < kLines; ++i)
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithTax, RateWithoutTax, "
                                       "Amt, RpDate, rpno) VALUES (1, 21, 10, 'Ton', 500, 476.19, 4761.90, ?, ?)"),
                        {FormatDate(day(1 + i)), QString::number(100 + i)}));
    Ui::ScriptedUi ui;
    frmSales w;
    QVERIFY(salesdrive::openSales(w));
    Grid* g = w.grdItem;
    QCOMPARE(g->rows() - g->fixedRows(), kLines);
    QVERIFY2(g->rowsShownWhole() >= frmSales::kItemRowsShown, qPrintable(QString::number(g->rowsShownWhole())));
    QVERIFY(g->colsOutside().isEmpty());
    QCOMPARE(g->model()->headerData(frmSales::ColQty, Qt::Horizontal).toString(), QStringLiteral("Quantity"));
    QVERIFY(onScreen(w));
}

QO_TEST_MAIN_1366(tst_window_room)
#include "tst_window_room.moc"
