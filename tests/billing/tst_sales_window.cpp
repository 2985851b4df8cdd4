// The sales bill entry and the bill generation windows offscreen, driven
// as a person drives them: a bill added line by line, its materials chosen
// from the material list or added with F3, saved, edited, renumbered (its
// challans following) and deleted (its challans back to "-"), an uploaded
// bill refused, "Update" re-saving with
// the tax type as it now stands, two stations numbering and editing bills;
// the generation window listing, ticking and generating, and refusing a user
// without the add right.
#include "BillFixture.h"
#include "Keys.h"
#include "HoldWork.h"
#include "QueryPlans.h"
#include "RunDriver.h"
#include "SalesDriver.h"
#include "billing/run/RunNumbers.h"
#include "billing/sales/BillGeneration.h"
#include "billing/sales/ChallanTies.h"
#include "billing/windows/frmBillGeneration.h"
#include "billing/windows/frmSales.h"
#include "core/entry/ShownRecord.h"
#include "core/older/OlderNumbers.h"
#include "masters/MasterWindows.h"
#include "masters/lists/frmNHelp.h"
#include "masters/material/frmIMast.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <functional>

using billfix::day;

using namespace salesdrive;

namespace {

QString billFigures(Connection& cn, int id)
{
    QSqlQuery q = cn.query("SELECT InvoiceNo, InvId, Pmid, TotalTon, TotalAmt, RoyaltyAmt, TaxableAmt, VatTaxAmt, "
                           "addiVatTaxAmt, RoundOffAmt, BillAmt FROM Sale WHERE Id = ?",
                           {id});
    if (!q.next())
        return "gone";
    QStringList out;
    out << q.value(0).toString() << q.value(1).toString() << q.value(2).toString();
    for (int i = 3; i < 11; ++i)
        out << Decimal::fromVariant(q.value(i)).toString(i == 3 ? 3 : 2);
    return out.join('|');
}

// A bill's lines as "quantity@rate with tax", in their order.
QString lineFigures(Connection& cn, int id)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT Qty, RateWithTax FROM SaleIled WHERE SaleId = ? ORDER BY Id", {id});
    while (q.next())
        out << Decimal::fromVariant(q.value(0)).toString(3) + '@' + Decimal::fromVariant(q.value(1)).toString(2);
    return out.join(' ');
}

// What the bill's grid shows, row by row.
QStringList gridLines(const frmSales& w)
{
    QStringList out;
    for (int r = w.grdItem->fixedRows(); r < w.grdItem->rows(); ++r)
        out << w.grdItem->textMatrix(r, frmSales::ColQty) + '@' + w.grdItem->textMatrix(r, frmSales::ColRate);
    return out;
}

} // namespace

class TestSalesWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerMasterWindows(); }
    void entryWindow();
    void materialList_data() { QO_ENGINE_DATA(); }
    void materialList();
    void materialKeys();
    void rowsAndTaxFree();
    void twoStations_data() { QO_ENGINE_DATA(); }
    void twoStations();
    void changedMeanwhile_data() { QO_ENGINE_DATA(); }
    void changedMeanwhile();
    void linesNotRead_data() { QO_ENGINE_DATA(); }
    void linesNotRead();
    void renumberedBill_data() { QO_ENGINE_DATA(); }
    void renumberedBill();
    void renumberedAtTwoStations_data() { QO_ENGINE_DATA(); }
    void renumberedAtTwoStations();
    void otherPartyFreesChallans_data() { QO_ENGINE_DATA(); }
    void otherPartyFreesChallans();
    void uploadedAndUpdate();
    void updateCancelled_data() { QO_ENGINE_DATA(); }
    void updateCancelled();
    void uploadedDrillDown();
    void generationWindow();
    void generationCancelled_data() { QO_ENGINE_DATA(); }
    void generationCancelled();
    void partyListRead_data() { QO_ENGINE_DATA(); }
    void partyListRead();
    void taxTypeListWhole_data() { QO_ENGINE_DATA(); }
    void taxTypeListWhole();
    void taxKindAgainstState_data() { QO_ENGINE_DATA(); }
    void taxKindAgainstState();
    void numbersOfTheYear_data() { QO_ENGINE_DATA(); }
    void numbersOfTheYear();
    void typedNumbersServedByIndex_data() { QO_ENGINE_DATA(); }
    void typedNumbersServedByIndex();
    void saveRefusals_data() { QO_ENGINE_DATA(); }
    void saveRefusals();

private:
    Ui::ScriptedUi m_ui;
};

void TestSalesWindow::entryWindow()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(localMasters());

    frmSales w;
    QVERIFY(openSales(w));
    // No bill yet: nothing to move to, edit or delete.
    QVERIFY(!w.cmdEdit->isEnabled() && !w.cmdDelete->isEnabled() && !w.cmdFirst->isEnabled());

    QVERIFY(WindowDriver::click(w.cmdAdd));
    QCOMPARE(w.windowTitle(), QStringLiteral("Sales Entry - [ Add Mode ]"));
    QVERIFY(WindowDriver::fill(w.cmbPcode, "BHAR"));
    QCOMPARE(w.cmbPcode->currentText(), QStringLiteral("BHARAT BUILDERS"));
    typeBillDate(w, "30-04-2024");
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 5"));
    QCOMPARE(w.txtSGST_P->text(), QStringLiteral("2.50"));
    w.grdItem->setFocus(); // entering the empty grid appends a row
    QCOMPARE(w.grdItem->rows(), w.grdItem->fixedRows() + 1);
    const int r1 = w.grdItem->fixedRows();
    chooseMaterial(m_ui, w.grdItem, r1, "GRIT");
    QCOMPARE(w.grdItem->textMatrix(r1, frmSales::ColItem), QStringLiteral("GRIT"));
    QCOMPARE(w.grdItem->textMatrix(r1, frmSales::ColRate), QStringLiteral("500.00")); // the material's rate
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1, frmSales::ColQty, "1"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1, frmSales::ColRate, "100"));
    QCOMPARE(w.grdItem->textMatrix(r1, frmSales::ColRateWithout), QStringLiteral("90.238"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // a new row below a filled one
    // A rate typed before the material is kept.
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1 + 1, frmSales::ColRate, "100"));
    chooseMaterial(m_ui, w.grdItem, r1 + 1, "GRIT");
    QCOMPARE(w.grdItem->textMatrix(r1 + 1, frmSales::ColRate), QStringLiteral("100"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1 + 1, frmSales::ColQty, "2.4"));
    QCOMPARE(w.grdItem->textMatrix(r1 + 1, frmSales::ColAmt), QStringLiteral("216.57"));
    QCOMPARE(w.lblNetAmt->text(), QStringLiteral("340.00"));
    QCOMPARE(w.txtRound->text(), QStringLiteral("-0.01"));

    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    const int id = w.lblID->text().toInt();
    QCOMPARE(billFigures(cn, id), QStringLiteral("AB00001|1|11|3.400|306.81|17.00|323.81|8.10|8.10|-0.01|340.00"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled WHERE SaleId = ?", {id}).toInt(), 2);

    // Edit: a quantity changed, the bill saved again with its Id and serial.
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1, frmSales::ColQty, "2"));
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(billFigures(cn, id), QStringLiteral("AB00001|1|11|4.400|397.05|22.00|419.05|10.48|10.48|-0.01|440.00"));

    // A generated bill shown and deleted: its challans are billable again.
    const auto gen = sales::GenerateBills(cn, billfix::request("AB00002", {11}));
    QVERIFY(gen.ok);
    QVERIFY(WindowDriver::click(w.cmdLast));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QCOMPARE(w.grdItem->rows() - w.grdItem->fixedRows(), 3);
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdDelete));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '-'").toInt(), 6);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled").toInt(), 2);
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
}

// Typing in a material cell brings up the list of every material, its
// cursor on the first name that begins with what is typed and moving on as
// typing goes on in the list.
void TestSalesWindow::materialList()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(cn.exec("INSERT INTO ItemMaster (Id, Name, OrderNo, SalesRate, Unit, GST_P) VALUES "
                    "(23, 'GRAVEL', 3, 350, 'Brass', 5), (24, 'DUST', 4, 200, 'Ton', 5)"));
    frmSales w;
    QVERIFY(openSales(w));
    Grid* g = w.grdItem;

    // In browse mode the grid takes no typing and opens nothing.
    m_ui.clear();
    g->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "g");
    QVERIFY(m_ui.shown().empty());

    QVERIFY(WindowDriver::click(w.cmdAdd));
    g->setFocus();
    const int r1 = g->fixedRows();
    ListSeen seen;
    useList(m_ui, "ri", &seen);
    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColItem));
    QTest::keyClicks(QApplication::focusWidget(), "g");
    const QStringList all({"DUST", "GRAVEL", "GRIT", "METAL 40MM"});
    QCOMPARE(seen.keyString, QStringLiteral("G"));
    QCOMPARE(seen.names, all);
    QCOMPARE(seen.first, QStringLiteral("GRAVEL"));
    QCOMPARE(seen.last, QStringLiteral("GRIT"));
    // The row takes the material's unit and rate; the cursor goes on to the
    // quantity.
    QCOMPARE(g->textMatrix(r1, frmSales::ColItem), QStringLiteral("GRIT"));
    QCOMPARE(g->textMatrix(r1, frmSales::ColUnit), QStringLiteral("Ton"));
    QCOMPARE(g->textMatrix(r1, frmSales::ColRate), QStringLiteral("500.00"));
    QCOMPARE(g->col(), int(frmSales::ColQty));
    QCOMPARE(qotest::focusName(), QStringLiteral("grdItem"));

    // A choice by the mouse: a double-click on the row.
    m_ui.onModal([](QWidget* d) {
        auto* help = qobject_cast<frmNHelp*>(d);
        if (!help || !qotest::showActive(help))
            return int(QDialog::Rejected);
        const QRect cell = help->grid()->visualRect(help->grid()->gridModel()->cellIndex(1, 0));
        QTest::mouseDClick(help->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        backUnder(help);
        return help->result();
    });
    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColItem));
    QTest::keyClicks(QApplication::focusWidget(), "D");
    QCOMPARE(g->textMatrix(r1, frmSales::ColItem), QStringLiteral("DUST"));
    QCOMPARE(g->textMatrix(r1, frmSales::ColRate), QStringLiteral("500.00")); // the rate typed stays

    // Left by Escape: the cell keeps its material and the cursor moves on.
    // A text that begins no name says so and leaves the cursor where it was.
    const struct {
        const char* more;
        QStringList messages;
    } escapes[] = {{"", {}}, {"X", {"Search Value Not Found"}}};
    for (const auto& e : escapes) {
        useList(m_ui, e.more, &seen, Qt::Key_Escape);
        QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColItem));
        m_ui.clear();
        QTest::keyClicks(QApplication::focusWidget(), "m");
        QCOMPARE(m_ui.messages(), e.messages);
        QCOMPARE(seen.keyString, QStringLiteral("M"));
        QCOMPARE(seen.names, all);
        QCOMPARE(seen.first, QStringLiteral("METAL 40MM"));
        QCOMPARE(seen.last, QStringLiteral("METAL 40MM"));
        QCOMPARE(g->textMatrix(r1, frmSales::ColItem), QStringLiteral("DUST"));
        QCOMPARE(g->col(), int(frmSales::ColQty));
        QVERIFY(!g->isEditing());
    }

    // F1 on a filled material cell opens the whole list.
    useList(m_ui, "", &seen);
    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColItem));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(seen.keyString, QString());
    QCOMPARE(seen.names, all);
    QCOMPARE(seen.first, QStringLiteral("DUST"));
    QCOMPARE(g->textMatrix(r1, frmSales::ColItem), QStringLiteral("DUST"));

    // F1 in the quantity cell starts typing there: a blank over 0.000.
    QVERIFY(WindowDriver::typeCell(g, r1, frmSales::ColQty, "0"));
    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColQty));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QVERIFY(g->isEditing());
    QCOMPARE(g->editText(), QStringLiteral(" "));
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g->textMatrix(r1, frmSales::ColQty), QStringLiteral("2.000"));
    QCOMPARE(w.lblTotQty->text(), QStringLiteral("2.000"));

    // The last row's material rubbed out (F2, Backspace): Enter leaves the
    // grid, which drops the row.
    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColItem));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g->rows(), r1);
    QVERIFY(qotest::focusName() != QLatin1String("grdItem"));
    QCOMPARE(w.lblTotQty->text(), QStringLiteral("0.000"));
    w.close();
}

// F3 in a material cell adds a material to the master, which the row then
// takes; the bill's line is saved with the new material's key.
void TestSalesWindow::materialKeys()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdAdd));
    typeBillDate(w, "30-04-2024");
    QVERIFY(WindowDriver::fill(w.cmbPcode, "ANAND"));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 5%"));
    Grid* g = w.grdItem;
    g->setFocus();
    const int r1 = g->fixedRows();

    // Cancelled: nothing added, the cursor moves on.
    int callFrom = -1;
    m_ui.onModal([&](QWidget*) {
        callFrom = w.CallFrom;
        return int(QDialog::Rejected);
    });
    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColItem));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(callFrom, 1);
    QCOMPARE(w.CallFrom, 0);
    QCOMPARE(g->col(), int(frmSales::ColQty));
    QCOMPARE(g->rows(), r1 + 1); // the empty row stays while the master is open
    QCOMPARE(m_ui.last()->text, QStringLiteral("frmIMast"));

    // F3 elsewhere in the row opens nothing.
    m_ui.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QVERIFY(m_ui.shown().empty());

    m_ui.onModal([](QWidget* d) {
        auto* m = qobject_cast<frmIMast*>(d);
        if (!m || !qotest::showActive(m))
            return int(QDialog::Rejected);
        if (!WindowDriver::fill(m->txtName, "boulder") || !WindowDriver::fill(m->txtUnit, "brass") ||
            !WindowDriver::fill(m->txtSalesRate, "300") || !WindowDriver::click(m->cmdSave))
            return int(QDialog::Rejected);
        backUnder(m);
        return 0;
    });
    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColItem));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(g->textMatrix(r1, frmSales::ColItem), QStringLiteral("BOULDER"));
    QCOMPARE(g->textMatrix(r1, frmSales::ColUnit), QStringLiteral("BRASS"));
    QCOMPARE(g->textMatrix(r1, frmSales::ColRate), QStringLiteral("300.00"));
    QVERIFY(WindowDriver::typeCell(g, r1, frmSales::ColQty, "2"));
    QCOMPARE(w.lblTotAmt->text(), QStringLiteral("561.43")); // 2 x (300 / 1.05 - 5)
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    const QVariant imid = cn.scalar("SELECT Imid FROM SaleIled");
    QCOMPARE(imid, cn.scalar("SELECT Id FROM ItemMaster WHERE Name = 'BOULDER'"));
    QVERIFY(imid.toInt() > 0);
    w.close();
}

// Deleting the only row by the Delete key leaves every amount 0.00; without
// GST the rate without tax is the rate less the royalty per ton.
void TestSalesWindow::rowsAndTaxFree()
{
    BILL_DB(db, qotest::Engine::SQLite);
    QVERIFY(localMasters());
    frmSales w;
    QVERIFY(openSales(w));
    // Nothing to show, move to or list.
    QVERIFY(!w.cmdView->isEnabled() && !w.cmdLast->isEnabled());
    QVERIFY(WindowDriver::click(w.cmdAdd));
    QVERIFY(WindowDriver::fill(w.cmbType, "Tax Free"));
    Grid* g = w.grdItem;
    g->setFocus();
    const int r1 = g->fixedRows();
    chooseMaterial(m_ui, g, r1, "METAL 40MM");
    QVERIFY(WindowDriver::typeCell(g, r1, frmSales::ColQty, "2"));
    QVERIFY(WindowDriver::typeCell(g, r1, frmSales::ColRate, "105"));
    QCOMPARE(g->textMatrix(r1, frmSales::ColRateWithout), QStringLiteral("100.000"));
    QCOMPARE(w.lblNetAmt->text(), QStringLiteral("210.00"));

    QVERIFY(WindowDriver::clickCell(g, r1, frmSales::ColAmt));
    m_ui.answer(Ui::Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(g->rows(), r1 + 1);
    QCOMPARE(m_ui.last()->title, QStringLiteral("Carefull"));
    m_ui.answer(Ui::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(g->rows(), r1);
    for (QLabel* l : {w.lblTotAmt, w.lblVAT, w.lblNetAmt})
        QCOMPARE(l->text(), QStringLiteral("0.00"));
    QCOMPARE(w.txtRoyaltyAmt->text(), QStringLiteral("0.00"));
    QCOMPARE(w.txtTotalTrips->text(), QStringLiteral("0"));
    w.close();
}

// Two stations: bills added at once take one number each; a bill deleted at
// one station while edited at the other is not written back.
void TestSalesWindow::twoStations()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    auto second = db.openSecond();
    QVERIFY(second);
    frmSales a, b;
    b.Cn = second.get();
    for (frmSales* w : {&a, &b}) {
        QVERIFY(openSales(*w));
        QVERIFY(WindowDriver::click(w->cmdAdd));
        typeBillDate(*w, "30-04-2024");
        QVERIFY(WindowDriver::fill(w->cmbPcode, "BHAR"));
        QVERIFY(WindowDriver::fill(w->cmbType, "GST 5%"));
        w->grdItem->setFocus();
        chooseMaterial(m_ui, w->grdItem, w->grdItem->fixedRows(), "GRIT");
        QVERIFY(WindowDriver::typeCell(w->grdItem, w->grdItem->fixedRows(), frmSales::ColQty, "1"));
    }
    m_ui.clear();
    for (frmSales* w : {&a, &b}) {
        QVERIFY(qotest::showActive(w));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(w->Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    }
    QCOMPARE(a.txtInvno->text(), QStringLiteral("AB00001"));
    QCOMPARE(b.txtInvno->text(), QStringLiteral("AB00002"));
    QCOMPARE(cn.scalar("SELECT COUNT(DISTINCT InvId) FROM Sale").toInt(), 2);

    // A edits its bill; B deletes it meanwhile.
    QVERIFY(qotest::showActive(&a));
    QVERIFY(WindowDriver::click(a.cmdEdit));
    QVERIFY(WindowDriver::typeCell(a.grdItem, a.grdItem->fixedRows(), frmSales::ColQty, "3"));
    QVERIFY(qotest::showActive(&b));
    QVERIFY(WindowDriver::click(b.cmdFirst));
    QCOMPARE(b.txtInvno->text(), QStringLiteral("AB00001"));
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(b.cmdDelete));
    QVERIFY(qotest::showActive(&a));
    m_ui.clear();
    QVERIFY(WindowDriver::click(a.cmdSave));
    QCOMPARE(m_ui.messages(),
             QStringList({"Some one has Delete this Record or this Record is in Use or may be Some Problem"}));
    QCOMPARE(a.Mode, int(EntryWindow::Editing));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled").toInt(), 1);
    QVERIFY(!cn.inTransaction());
    a.close();
    b.close();
}

// Two stations show one bill and press Edit. The first changes a line's
// rate and saves; the second, opened before, changes a quantity and saves:
// it is refused with a message and shows the bill as the first saved it,
// the first's rate kept. Edited again there, it saves, twice in a row; the
// first station, now behind, is refused in turn.
void TestSalesWindow::changedMeanwhile()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {11})).ok);
    const int id = cn.scalar("SELECT Id FROM Sale").toInt();
    QCOMPARE(lineFigures(cn, id), QStringLiteral("3.000@100.00 2.400@100.00 1.000@100.00"));
    auto second = db.openSecond();
    QVERIFY(second);
    frmSales a, b;
    b.Cn = second.get();
    const int r1 = a.grdItem->fixedRows();
    for (frmSales* w : {&a, &b}) {
        QVERIFY(openSales(*w));
        QCOMPARE(w->txtInvno->text(), QStringLiteral("AB00001"));
        QVERIFY(WindowDriver::click(w->cmdEdit));
    }
    const auto save = [&](frmSales& w) {
        m_ui.clear();
        QVERIFY(qotest::showActive(&w));
        QVERIFY(WindowDriver::click(w.cmdSave));
        QCOMPARE(w.Mode, int(EntryWindow::Browse));
    };

    QVERIFY(qotest::showActive(&a));
    QVERIFY(WindowDriver::typeCell(a.grdItem, r1, frmSales::ColRate, "150"));
    save(a);
    QCOMPARE(m_ui.messages(), QStringList());
    const QString figuresByA = billFigures(cn, id);
    QCOMPARE(lineFigures(cn, id), QStringLiteral("3.000@150.00 2.400@100.00 1.000@100.00"));

    QVERIFY(qotest::showActive(&b));
    QVERIFY(WindowDriver::typeCell(b.grdItem, r1 + 1, frmSales::ColQty, "5"));
    save(b);
    QCOMPARE(m_ui.messages(), QStringList{ShownRecord::changedMessage()});
    QCOMPARE(m_ui.last()->title, QStringLiteral("Record Changed"));
    QCOMPARE(billFigures(cn, id), figuresByA);
    QCOMPARE(lineFigures(cn, id), QStringLiteral("3.000@150.00 2.400@100.00 1.000@100.00"));
    QCOMPARE(gridLines(b), gridLines(a));
    QCOMPARE(b.lblNetAmt->text(), a.lblNetAmt->text());
    QVERIFY(!cn.inTransaction() && !second->inTransaction());

    // The quantity typed again over the bill as it now stands, then once more.
    for (const char* qty : {"5", "6"}) {
        QVERIFY(WindowDriver::click(b.cmdEdit));
        QVERIFY(WindowDriver::typeCell(b.grdItem, r1 + 1, frmSales::ColQty, qty));
        save(b);
        QCOMPARE(m_ui.messages(), QStringList());
    }
    QCOMPARE(lineFigures(cn, id), QStringLiteral("3.000@150.00 6.000@100.00 1.000@100.00"));

    // The first station still shows its own save.
    QVERIFY(qotest::showActive(&a));
    QVERIFY(WindowDriver::click(a.cmdEdit));
    QVERIFY(WindowDriver::typeCell(a.grdItem, r1, frmSales::ColRate, "160"));
    save(a);
    QCOMPARE(m_ui.messages(), QStringList{ShownRecord::changedMessage()});
    QCOMPARE(lineFigures(cn, id), QStringLiteral("3.000@150.00 6.000@100.00 1.000@100.00"));
    QCOMPARE(gridLines(a), gridLines(b));
    a.close();
    b.close();
}

// The bill's lines cannot be read as it is shown (their table is gone): the
// clerk is told, and the bill shown without them is neither edited nor
// saved; once they read again the bill shows and edits as before.
void TestSalesWindow::linesNotRead()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11, 13})).ok);
    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    const int id = w.lblID->text().toInt();
    const QString figures = billFigures(cn, id), lines = lineFigures(cn, id);
    const QStringList shown = gridLines(w);
    QVERIFY(!shown.isEmpty());
    QVERIFY(WindowDriver::click(w.cmdNext));

    QVERIFY(cn.exec("ALTER TABLE SaleIled RENAME TO SaleIledGone"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdPrev));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QCOMPARE(m_ui.messages().size(), 1);
    QVERIFY2(m_ui.messages().front().contains("saleiled", Qt::CaseInsensitive), qPrintable(m_ui.messages().front()));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QCOMPARE(m_ui.messages().size(), 1);
    QVERIFY2(m_ui.messages().front().contains("saleiled", Qt::CaseInsensitive), qPrintable(m_ui.messages().front()));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QVERIFY(cn.exec("ALTER TABLE SaleIledGone RENAME TO SaleIled"));
    QCOMPARE(billFigures(cn, id), figures);
    QCOMPARE(lineFigures(cn, id), lines);

    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdNext));
    QVERIFY(WindowDriver::click(w.cmdPrev));
    QCOMPARE(gridLines(w), shown);
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages(), QStringList());
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(lineFigures(cn, id), lines);
    w.close();
}

// A generated bill shown, its number typed over and saved: its challans
// follow the new number, the other bill's keep theirs.
void TestSalesWindow::renumberedBill()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11, 13})).ok);
    QCOMPARE(billfix::marks(cn), QStringLiteral("101=AB00002 102=AB00002 103=AB00002 104=- 105=AB00001 106=-"));

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QVERIFY(WindowDriver::click(w.cmdNext));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QCOMPARE(w.cmbPcode->currentText(), QStringLiteral("BHARAT BUILDERS"));
    const int id = w.lblID->text().toInt();
    const QString figures = billFigures(cn, id);
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver(&w).set("txtInvno", "AB00020"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(billfix::marks(cn), QStringLiteral("101=AB00020 102=AB00020 103=AB00020 104=- 105=AB00001 106=-"));
    QCOMPARE(billFigures(cn, id), QString(figures).replace(QStringLiteral("AB00002"), QStringLiteral("AB00020")));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled WHERE SaleId = ?", {id}).toInt(), 3);
    w.close();
}

// Two stations renumber two bills to one number at once, in two widths:
// the second checked its number before the first saved, and is refused in
// its turn, its bill and challans as they were.
void TestSalesWindow::renumberedAtTwoStations()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11, 13})).ok);
    auto second = db.openSecond();
    QVERIFY(second);
    const int other = cn.scalar("SELECT Id FROM Sale WHERE InvoiceNo = 'AB00002'").toInt();
    const QString year = cn.scalar("SELECT YearId FROM Sale WHERE Id = ?", {other}).toString();
    // The second station's check, before the first saves.
    QVERIFY(!sales::NumberTaken(*second, "AB00007", year, other));

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver(&w).set("txtInvno", "AB7"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    const QString marks = billfix::marks(cn);
    const QString figures = billFigures(cn, other);

    sales::SaleBillRow bill;
    bill.id = other;
    bill.yearId = year;
    bill.invoiceNo = QStringLiteral("AB00007");
    sales::BillChange change;
    {
        TransactionGuard tr(*second);
        QVERIFY(tr.ok());
        change = sales::UpdateBill(*second, bill);
    }
    QVERIFY(change.refused());
    QCOMPARE(change.message, sales::DuplicateNumberMessage());
    QCOMPARE(change.title, QStringLiteral("Stop !!!"));
    QCOMPARE(billFigures(cn, other), figures);
    QCOMPARE(billfix::marks(cn), marks);
    QVERIFY(!second->inTransaction());
    w.close();
}

// A generated bill given another party: the challans of the party it had
// are free to be billed again, and the clerk is told; the new party's
// challan on its other bill stays there.
void TestSalesWindow::otherPartyFreesChallans()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    QCOMPARE(billfix::marks(cn), QStringLiteral("101=AB00002 102=AB00002 103=AB00002 104=- 105=AB00001 106=-"));

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QVERIFY(WindowDriver::click(w.cmdNext));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver::fill(w.cmbPcode, "ANAN"));
    QCOMPARE(w.cmbPcode->currentText(), QStringLiteral("ANAND INFRA"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(m_ui.messages(), QStringList{sales::OtherPartyChallansFreedMessage(3)});
    QCOMPARE(billfix::marks(cn), QStringLiteral("101=- 102=- 103=- 104=- 105=AB00001 106=-"));
    QCOMPARE(cn.scalar("SELECT Pmid FROM Sale WHERE InvoiceNo = 'AB00002'").toInt(), 12);
    w.close();
}

void TestSalesWindow::uploadedAndUpdate()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    QVERIFY(cn.exec("UPDATE Sale SET IRN = 'irn-1', AckNo = '1122' WHERE InvoiceNo = 'AB00001'"));

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    const QString refusal = QStringLiteral("Can't edit, this Bill is uploaded with Ack No : 1122");
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QVERIFY(WindowDriver::click(w.cmdDelete));
    QCOMPARE(m_ui.messages(), QStringList({refusal, refusal}));
    QCOMPARE(m_ui.last()->title, QStringLiteral("E-Invoice"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 2);

    // The 5 % type becomes IGST 5 %: "Update" saves every bill again with
    // the type as it now stands, except the uploaded one.
    QVERIFY(cn.exec("UPDATE GstType SET vatyn = 0, cstyn = 1, Cstp = 5 WHERE Type = 1"));
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdUpdate));
    QCOMPARE(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE InvoiceNo = 'AB00002'").toString().toDouble(), 30.48);
    QCOMPARE(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE InvoiceNo = 'AB00001'").toString().toDouble(), 0.0);
}

// "Update" saves the bills again on a thread of its own, a bill at a time:
// held before the second bill, the window names the bill it is at, the
// button is Cancel and the bar has moved. Cancel stops the run there: the
// first bill is saved with the type as it now stands, the second (its
// figures, lines and challans) is as it was. Update run again saves it.
void TestSalesWindow::updateCancelled()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    const int first = cn.scalar("SELECT MIN(Id) FROM Sale").toInt();
    const int second = cn.scalar("SELECT MAX(Id) FROM Sale").toInt();
    const QString firstBefore = billFigures(cn, first), secondBefore = billFigures(cn, second);
    const QString linesBefore = lineFigures(cn, second), marksBefore = billfix::marks(cn);

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(cn.exec("UPDATE GstType SET vatyn = 0, cstyn = 1, Cstp = 5 WHERE Type = 1"));
    m_ui.clear();
    m_ui.answer(Ui::Answer::Yes);
    QString step;
    {
        const qotest::HoldWork hold([](const QString&, qint64 done) { return done == 1; },
                                    [&] {
                                        step = w.lblProgress->text();
                                        QVERIFY(w.pb->isVisible());
                                        QCOMPARE(w.cmdUpdate->text(), QStringLiteral("&Cancel"));
                                        QVERIFY(!w.cmdBillPrint->isEnabled());
                                        QVERIFY(WindowDriver::click(w.cmdUpdate));
                                    });
        QVERIFY(WindowDriver::click(w.cmdUpdate));
        QVERIFY(hold.acted());
    }
    const QString secondNo = cn.scalar("SELECT InvoiceNo FROM Sale WHERE Id = ?", {second}).toString();
    QCOMPARE(step, QStringLiteral("Saving bill %1 again (2 of 2)").arg(secondNo));
    QCOMPARE(m_ui.messages().last(),
             QStringLiteral("Update Cancelled. 1 of the 2 bills were saved again; the others are as they were."));
    QVERIFY(billFigures(cn, first) != firstBefore);
    QCOMPARE(billFigures(cn, second), secondBefore);
    QCOMPARE(lineFigures(cn, second), linesBefore);
    QCOMPARE(billfix::marks(cn), marksBefore);
    QCOMPARE(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE Id = ?", {second}).toString().toDouble(), 0.0);
    QVERIFY(w.pb->isHidden());
    QCOMPARE(w.cmdUpdate->text(), QStringLiteral("&Update"));

    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdUpdate));
    QVERIFY(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE Id = ?", {second}).toString().toDouble() > 0);
    QCOMPARE(billfix::marks(cn), marksBefore);
    w.close();
}

// A drill-down into an uploaded bill shows it in browse mode after the
// refusal.
void TestSalesWindow::uploadedDrillDown()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {11})).ok);
    QVERIFY(cn.exec("UPDATE Sale SET IRN = 'irn-1', AckNo = '77'"));
    frmSales w;
    contracts::OpenRecordRequest rq;
    rq.id = cn.scalar("SELECT Id FROM Sale").toString();
    w.take(rq);
    m_ui.clear();
    QVERIFY(qotest::showActive(&w));
    QCOMPARE(m_ui.messages(), QStringList({"Can't edit, this Bill is uploaded with Ack No : 77"}));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    w.close();
}

void TestSalesWindow::generationWindow()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();

    frmBillGeneration w;
    QVERIFY(qotest::showActive(&w));
    QCOMPARE(w.cmbType->currentText(), QStringLiteral("IGST 5%")); // the list's second entry
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    w.txtFDate->setText("01-04-2024");
    w.txtTDate->setText("30-04-2024");
    w.txtBillDate->setText("30-04-2024");
    QVERIFY(WindowDriver::click(w.cmdDetail));
    Grid* g = w.grdParty;
    QCOMPARE(g->rows() - g->fixedRows(), 3);
    QCOMPARE(g->textMatrix(g->fixedRows(), 1), QStringLiteral("ANAND INFRA"));

    // A user without the add right on sales bills generates nothing.
    const int user = ls().LoginUserId;
    ls().LoginUserId = 7;
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdOk));
    QCOMPARE(m_ui.messages(), QStringList({"You have no right to add sales bills."}));
    ls().LoginUserId = user;

    // Tick Bharat (its cell clicked, the space bar) and generate.
    const QModelIndex box = g->model()->index(1, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(box).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(g->gridModel()->checkState(g->fixedRows() + 1, 0), Qt::Checked);
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdOk));
    QCOMPARE(m_ui.messages(), QStringList({"Generate Successfully\nBill No : AB00001"}));
    QCOMPARE(w.lblNet->text(), QStringLiteral("640.00"));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = 'AB00001'").toInt(), 3);
    // The list is read again: Bharat stays for its challan without pass tons.
    QCOMPARE(g->rows() - g->fixedRows(), 3);
    w.close();
}

// The run works on a thread of its own while the window shows its progress:
// Cancel pressed once the first party's bill is written (the bar steps to
// the second party) stops it before it is saved. No bill is made and every
// challan stays unbilled; the next run bills them.
void TestSalesWindow::generationCancelled()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    frmBillGeneration w;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(WindowDriver::fill(w.txtFDate, "01-04-2024"));
    QVERIFY(WindowDriver::fill(w.txtTDate, "30-04-2024"));
    QVERIFY(WindowDriver::fill(w.txtBillDate, "30-04-2024"));
    QVERIFY(WindowDriver::click(w.cmdDetail));
    Grid* g = w.grdParty;
    for (int row : {0, 2}) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 0)).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    const QString unbilled = cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE COALESCE(InvoiceNo, '') = ''").toString();

    // Held once the first bill is written, until Cancel is pressed.
    QString step;
    m_ui.clear();
    {
        const qotest::HoldWork hold([](const QString&, qint64 done) { return done == 1; },
                                    [&] {
                                        step = w.findChild<QLabel*>("lblProgress")->text();
                                        QCOMPARE(w.pb->value(), 1);
                                        QCOMPARE(w.cmdCancel->text(), QStringLiteral("&Cancel"));
                                        QVERIFY(!w.cmdOk->isEnabled());
                                        QVERIFY(WindowDriver::click(w.cmdCancel));
                                    });
        QVERIFY(WindowDriver::click(w.cmdOk));
        QVERIFY(hold.acted());
    }
    QCOMPARE(step, QStringLiteral("Making the bills"));
    QCOMPARE(m_ui.messages(), QStringList({"Bill Generation Cancelled. No bill was made."}));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled").toInt(), 0);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE COALESCE(InvoiceNo, '') = ''").toString(), unbilled);
    QVERIFY(w.isVisible());
    QVERIFY(w.cmdOk->isEnabled());
    QVERIFY(w.pb->isHidden());

    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdOk));
    QVERIFY2(m_ui.messages().last().startsWith("Generate Successfully"), qPrintable(m_ui.messages().join('\n')));
    QVERIFY(cn.scalar("SELECT COUNT(*) FROM Sale").toInt() > 0);
    w.close();
}

// "Get Billing Party Name" reads the parties on a thread of its own: the
// window shows the step meanwhile, its controls wait (a second click lists
// nothing twice), and the list is filled when the read ends. Cancel, or
// the window closed while it reads, stops the read: the list stays empty,
// nothing is said, and a closed window closes once the read has stopped.
void TestSalesWindow::partyListRead()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    const QString reading = QStringLiteral("Reading the parties with challans to bill");
    const auto listed = [](const frmBillGeneration& w) {
        QStringList names;
        for (int r = w.grdParty->fixedRows(); r < w.grdParty->rows(); ++r)
            names << w.grdParty->textMatrix(r, 1);
        return names;
    };
    frmBillGeneration w;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(WindowDriver::fill(w.txtFDate, "01-04-2024"));
    QVERIFY(WindowDriver::fill(w.txtTDate, "30-04-2024"));
    QVERIFY(WindowDriver::click(w.cmdDetail));
    const QStringList parties = listed(w);
    QCOMPARE(parties.size(), 3);
    QCOMPARE(parties.front(), QStringLiteral("ANAND INFRA"));

    m_ui.clear();
    {
        const qotest::HoldWork hold([&](const QString& s, qint64) { return s == reading; },
                                    [&] {
                                        QCOMPARE(w.findChild<QLabel*>("lblProgress")->text(), reading);
                                        QVERIFY(w.pb->isVisible());
                                        QVERIFY(!w.cmdOk->isEnabled());
                                        QVERIFY(!w.cmdDetail->isEnabled());
                                        QCOMPARE(listed(w), QStringList());
                                        QTest::mouseClick(w.cmdDetail, Qt::LeftButton); // a second click
                                    });
        QVERIFY(WindowDriver::click(w.cmdDetail));
        QVERIFY(hold.acted());
    }
    QCOMPARE(listed(w), parties);
    QVERIFY(w.cmdDetail->isEnabled());
    QVERIFY(w.pb->isHidden());

    for (const bool closing : {false, true}) {
        {
            const qotest::HoldWork hold([&](const QString& s, qint64) { return s == reading; },
                                        [&] {
                                            if (closing)
                                                w.close();
                                            else
                                                QVERIFY(WindowDriver::click(w.cmdCancel));
                                            QVERIFY(w.isVisible()); // until the read has stopped
                                        });
            QVERIFY(WindowDriver::click(w.cmdDetail));
            QVERIFY(hold.acted());
        }
        QCOMPARE(listed(w), QStringList());
        QCOMPARE(m_ui.messages(), QStringList());
        QCOMPARE(w.isVisible(), !closing);
    }
}

// The tax type list holds every type on both engines, though choosing a type
// looks its rates up on the window's connection while the list is filled: a
// bill shown and saved unchanged keeps its type and figures, a bill typed
// with "IGST 5%" is stored with its GST, and "Update" leaves every bill's
// type as it was.
void TestSalesWindow::taxTypeListWhole()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {11}, "IGST 5%")).ok);
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00002", {12}, "Tax Free")).ok);
    auto typeOf = [&](const char* number) {
        return cn.scalar("SELECT Tmid FROM Sale WHERE InvoiceNo = ?", {QString::fromLatin1(number)}).toInt();
    };
    QCOMPARE(typeOf("AB00001"), 2);
    const int first = cn.scalar("SELECT Id FROM Sale WHERE InvoiceNo = 'AB00001'").toInt();
    const QString figures = billFigures(cn, first);

    frmSales w;
    QVERIFY(openSales(w));
    QStringList types;
    for (int i = 0; i < w.cmbType->count(); ++i)
        types << w.cmbType->itemText(i);
    QCOMPARE(types, QStringList({"GST 5%", "IGST 5%", "Tax Free", "GST 7%"}));

    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QCOMPARE(w.cmbType->currentText(), QStringLiteral("IGST 5%"));
    QCOMPARE(w.txtIGST_P->text(), QStringLiteral("5.00"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(typeOf("AB00001"), 2);
    QCOMPARE(billFigures(cn, first), figures);

    // A bill typed with the IGST type.
    QVERIFY(WindowDriver::click(w.cmdAdd));
    QVERIFY(WindowDriver::fill(w.cmbPcode, "BHAR"));
    typeBillDate(w, "30-04-2024");
    QVERIFY(WindowDriver::fill(w.cmbType, "IGST 5%"));
    QCOMPARE(w.cmbType->currentText(), QStringLiteral("IGST 5%"));
    QCOMPARE(w.txtIGST_P->text(), QStringLiteral("5.00"));
    w.grdItem->setFocus();
    const int r1 = w.grdItem->fixedRows();
    chooseMaterial(m_ui, w.grdItem, r1, "GRIT");
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1, frmSales::ColQty, "2"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1, frmSales::ColRate, "105"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    const QString typed = w.txtInvno->text();
    QCOMPARE(cn.scalar("SELECT Tmid FROM Sale WHERE InvoiceNo = ?", {typed}).toInt(), 2);
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT CSTTaxRate FROM Sale WHERE InvoiceNo = ?", {typed})).toString(2),
             QStringLiteral("5.00"));
    QVERIFY(Decimal::fromVariant(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE InvoiceNo = ?", {typed})) > Decimal());

    // "Update" saves every bill again, each with its own type.
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdUpdate));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(typeOf("AB00001"), 2);
    QCOMPARE(typeOf("AB00002"), 3);
    QCOMPARE(cn.scalar("SELECT Tmid FROM Sale WHERE InvoiceNo = ?", {typed}).toInt(), 2);
    QCOMPARE(billFigures(cn, first), figures);
    w.close();
}

// The company is of Gujarat (24). A tax type whose kind contradicts a
// party's state is refused in the generation window (the whole run, nothing
// written) and in the entry window, naming the party's state and the kind to
// choose; the kind the state asks for bills.
void TestSalesWindow::taxKindAgainstState()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY2(billfix::otherStateParty(cn) && localMasters()
                 && CnLocal().exec("INSERT INTO PartyMaster (Pname, Pcode) VALUES ('DEEPAK TRADERS', 14)"),
             qPrintable(cn.errorText()));
    const QString toDeepak = "DEEPAK TRADERS is of the state 27-MAHARASTRA, not of the company's state 24: its bill "
                             "takes IGST. Select an IGST tax type.";
    const QString toBharat = "BHARAT BUILDERS is of the state 24-GUJARAT, the company's own: its bill takes SGST "
                             "and CGST. Select a tax type with SGST and CGST.";

    frmBillGeneration g;
    WindowDriver d(&g);
    QVERIFY(d.show());
    QVERIFY(rundrive::period(d, "01-04-2024", "30-04-2024"));
    QVERIFY(d.press("cmdDetail"));
    Grid* list = g.grdParty;
    const int bharat = rundrive::rowOf(list, 1, "BHARAT BUILDERS");
    const int deepak = rundrive::rowOf(list, 1, "DEEPAK TRADERS");
    QVERIFY(bharat > 0 && deepak > 0);
    const struct {
        const char* type;
        std::vector<int> ticked;
        QString message;
    } runs[] = {
        {"GST 5%", {bharat, deepak}, toDeepak},
        {"IGST 5%", {bharat}, toBharat},
        {"IGST 5%", {deepak}, "Generate Successfully\nBill No : AB00001"},
    };
    for (const auto& run : runs) {
        QVERIFY(WindowDriver::fill(g.cmbType, QString::fromLatin1(run.type)));
        for (int r = list->fixedRows(); r < list->rows(); ++r)
            if ((list->gridModel()->checkState(r, 0) == Qt::Checked)
                != (std::find(run.ticked.begin(), run.ticked.end(), r) != run.ticked.end()))
                rundrive::tick(list, r);
        m_ui.clear();
        QVERIFY(d.press("cmdOk"));
        QCOMPARE(m_ui.messages().value(0), run.message);
    }
    QCOMPARE(m_ui.shown().front().title, QStringLiteral("Done"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    QCOMPARE(cn.scalar("SELECT Pmid FROM Sale").toInt(), 14);
    QVERIFY(Decimal::fromVariant(cn.scalar("SELECT CSTTaxAmt FROM Sale")) > Decimal());
    QCOMPARE(billfix::marks(cn).split(' ').filter("=AB").join(' '), QStringLiteral("107=AB00001"));
    g.close();

    // The entry window: a bill for Deepak with SGST and CGST stays unsaved.
    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdAdd));
    QVERIFY(WindowDriver::fill(w.cmbPcode, "DEEP"));
    typeBillDate(w, "30-04-2024");
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 5%"));
    w.grdItem->setFocus();
    const int r1 = w.grdItem->fixedRows();
    chooseMaterial(m_ui, w.grdItem, r1, "GRIT");
    QVERIFY(WindowDriver::typeCell(w.grdItem, r1, frmSales::ColQty, "2"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages(), QStringList{toDeepak});
    QCOMPARE(m_ui.last()->title, QStringLiteral("Invalid Tax Type"));
    QCOMPARE(w.Mode, int(EntryWindow::Adding));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    QVERIFY(WindowDriver::fill(w.cmbType, "IGST 5%"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale WHERE Pmid = 14").toInt(), 2);
    w.close();
}

// A bill number typed into the generation window or the sales bill entry is
// known by its prefix and serial: ab1 and AB000001 are the year's AB00001, a
// new first number of more digits than a bill's serial holds is refused by
// the generation, and a free number typed without its zeros is written as
// the year's numbers are.
// A typed number is looked for in every width through an index of its
// trimmed upper-case text, within its year or book: a save or a run's bill
// reads a few index entries, not every number of the year.
void TestSalesWindow::typedNumbersServedByIndex()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    // A year of bills of both sets and a book of carting bills, the planner's
    // statistics taken as a station's connection keeps them.
    {
        TransactionGuard tr(cn);
        QVERIFY(tr.ok());
        for (int i = 1; i <= 1500; ++i) {
            QVERIFY(cn.exec("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo) VALUES (?, '2024', ?, ?)",
                            {100000 + i, 1000 + i, QStringLiteral("AB%1").arg(1000 + i, 5, 10, QLatin1Char('0'))}));
            QVERIFY(cn.exec("INSERT INTO Sale (Id, dbc, Invno) VALUES (?, 'SALE', ?)",
                            {200000 + i, QStringLiteral("C%1/24-25").arg(1000 + i, 6, 10, QLatin1Char('0'))}));
            QVERIFY(cn.exec("INSERT INTO CSAL (Id, dbc, Invno) VALUES (?, 'CSAL', ?)",
                            {300000 + i, QStringLiteral("%1/2425").arg(1000 + i, 5, 10, QLatin1Char('0'))}));
        }
        QVERIFY(tr.commit());
    }
    QVERIFY(cn.exec(cn.dialect().isPg() ? "ANALYZE sale; ANALYZE csal" : "ANALYZE"));
    std::vector<std::pair<QString, QVariantList>> seen;
    cn.setStatementObserver([&](const QString& sql, const QVariantList& values) {
        if (sql.contains(QLatin1String("UPPER(TRIM(")))
            seen.emplace_back(sql, values);
    });
    bool ok = false;
    QVERIFY(!sales::NumberTaken(cn, "ab7", "2024", 0, &ok) && ok);
    QVERIFY(!older::numberTaken(cn, older::cartingEntrySeries("2425"), "7/2425", 0, &ok) && ok);
    QVERIFY(!billrun::NumberInBook(cn, "Sale", "c7/24-25", 0, &ok) && ok);
    cn.setStatementObserver({});
    QCOMPARE(int(seen.size()), 3);
    for (const auto& [sql, values] : seen) {
        const QString plan = qotest::queryPlan(cn, sql, values).join('\n');
        QVERIFY2(plan.contains(QLatin1String("_uptrim_"), Qt::CaseInsensitive), qPrintable(sql + '\n' + plan));
    }
}

void TestSalesWindow::numbersOfTheYear()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {11})).ok);
    const QString taken = sales::DuplicateNumberMessage();
    const QString tooBig = QStringLiteral(
        "Invoice No AB99999999999 is too long: a new Invoice No can have at most 9 digits (99999999999 has 11).");

    frmBillGeneration g;
    QVERIFY(qotest::showActive(&g));
    WindowDriver d(&g);
    for (const auto& [typed, message] :
         {std::pair{"ab1", taken}, std::pair{"AB000001", taken}, std::pair{"AB99999999999", tooBig}}) {
        m_ui.clear();
        QVERIFY(d.enter("txtInvno", QString::fromLatin1(typed)));
        QVERIFY2(m_ui.messages() == QStringList{message}, typed);
    }
    QVERIFY(d.set("txtFDate", "01-04-2024") && d.set("txtTDate", "30-04-2024") && d.set("txtBillDate", "30-04-2024"));
    QVERIFY(d.press("cmdDetail"));
    Grid* list = g.grdParty;
    int row = list->fixedRows();
    while (row < list->rows() && list->textMatrix(row, 1) != QLatin1String("ANAND INFRA"))
        ++row;
    QVERIFY(row < list->rows());
    const QModelIndex anand = list->model()->index(row - list->fixedRows(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(anand).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(d.set("txtInvno", "ab1"));
    m_ui.clear();
    QVERIFY(d.press("cmdOk")); // told on leaving the box, then by the run
    QCOMPARE(m_ui.messages(), QStringList({taken, taken}));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    QVERIFY(d.set("txtInvno", "ab7"));
    m_ui.clear();
    QVERIFY(d.press("cmdOk"));
    QVERIFY2(m_ui.messages().contains("Generate Successfully\nBill No : AB00007"),
             qPrintable(m_ui.messages().join("|")));
    QCOMPARE(cn.scalar("SELECT InvId FROM Sale WHERE InvoiceNo = 'AB00007'").toInt(), 7);
    g.close();

    // The entry window refuses the other number in any width on save.
    frmSales w;
    QVERIFY(openSales(w)); // the newest bill shown
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00007"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    for (const auto& [typed, message] : {std::pair{"AB1", taken}, std::pair{"AB0000000000001", taken}}) {
        QVERIFY(WindowDriver(&w).set("txtInvno", QString::fromLatin1(typed)));
        m_ui.clear();
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(m_ui.messages() == QStringList{message}, typed);
        QCOMPARE(w.Mode, int(EntryWindow::Editing));
    }
    QVERIFY(WindowDriver::click(w.cmdCancel));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale WHERE InvoiceNo IN ('AB00001', 'AB00007')").toInt(), 2);
    w.close();
}

// Each check of a bill's save refuses it with its message, title and icon,
// nothing written: in the entry window, the clerk's typing over a bill in
// edit, the focus then on the box concerned. In "Update", the same fault in
// the stored bill leaves that bill as it was, the run goes on to the year's
// end and names it with why; a stored IGST bill of a party of the company's
// state is no fault there (its party and type are as stored): it is saved.
void TestSalesWindow::saveRefusals()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters() && billfix::companyInGujarat(cn));
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok); // Anand AB00001, Bharat AB00002
    const int id = cn.scalar("SELECT Id FROM Sale WHERE InvoiceNo = 'AB00001'").toInt();
    const QString outside = QStringLiteral("Date should between current financial year.\r\ni.e.) date shoule between ")
                            + FormatDate(ls().FinYearFrom) + " and " + FormatDate(ls().FinYearTo);
    using Ui::Icon;
    const struct {
        const char* name;
        std::function<void(frmSales&)> typed; // over the bill in edit
        const char* stored;                   // the fault in the stored bill, its key bound last (a number
                                              // taken is stored in another form: the table's key is its text)
        QVariantList values;
        QString message;
        const char* title;
        Icon icon;
        const char* field;
        QStringList left = {"AB00001"}; // the bills "Update" leaves; none: it saves them
    } cases[] = {
        {"party", [](frmSales& w) { QVERIFY(WindowDriver::fill(w.cmbPcode, "NOBODY")); },
         "UPDATE Sale SET Pmid = 99 WHERE Id = ?", {}, "Select valid Party Name", "Invalid Party Name",
         Icon::Information, "cmbPcode"},
        {"blank number", [](frmSales& w) { QVERIFY(WindowDriver(&w).set("txtInvno", "")); },
         "UPDATE Sale SET InvoiceNo = '' WHERE Id = ?", {}, "Invoice No can't be blank", "Invalid Invoice No",
         Icon::Information, "txtInvno", {"(no number, of 30-04-2024)"}},
        {"no date", [](frmSales& w) { typeBillDate(w, "31-02-2024"); }, "UPDATE Sale SET Date = NULL WHERE Id = ?",
         {}, "Enter Valid Date", "Error", Icon::Exclamation, "txtDate"},
        {"date of another year", [](frmSales& w) { typeBillDate(w, "30-04-2023"); },
         "UPDATE Sale SET Date = ? WHERE Id = ?", {DateToDb(day(30, 4, 2023))}, outside, "Invalid Date",
         Icon::Exclamation, "txtDate"},
        {"no line",
         [this](frmSales& w) {
             QVERIFY(WindowDriver::clickCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColAmt));
             m_ui.answer(Ui::Answer::Yes);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
             QCOMPARE(w.grdItem->rows(), w.grdItem->fixedRows());
         },
         "UPDATE SaleIled SET SaleId = -1 WHERE SaleId = ?", {}, "At least one item should be entered to save this bill",
         "Invalid Item", Icon::Information, "grdItem"},
        {"tax type refused", [](frmSales& w) { QVERIFY(WindowDriver::fill(w.cmbType, "GST 7%")); },
         "UPDATE Sale SET Tmid = 4 WHERE Id = ?", {},
         "The GST rate 7.00 % of the tax type \"GST 7%\" is not in the GST master. Add the rate there before "
         "billing with this tax type.",
         "Invalid Tax Type", Icon::Critical, "cmbType"},
        {"tax kind against the state", [](frmSales& w) { QVERIFY(WindowDriver::fill(w.cmbType, "IGST 5%")); },
         "UPDATE Sale SET Tmid = 2 WHERE Id = ?", {},
         "ANAND INFRA is of the state 24-GUJARAT, the company's own: its bill takes SGST and CGST. Select a tax "
         "type with SGST and CGST.",
         "Invalid Tax Type", Icon::Critical, "cmbType", {}},
        // Two bills of one number: each refuses the other.
        {"number taken", [](frmSales& w) { QVERIFY(WindowDriver(&w).set("txtInvno", "AB2")); },
         "UPDATE Sale SET InvoiceNo = 'AB2' WHERE Id = ?", {}, sales::DuplicateNumberMessage(), "Stop !!!",
         Icon::Critical, "txtInvno", {"AB2", "AB00002"}},
    };
    const auto refusedWith = [&](const auto& c) {
        const Ui::Shown* told = m_ui.last();
        QVERIFY2(told && told->text == c.message, qPrintable(m_ui.messages().join('\n')));
        QCOMPARE(told->title, QString::fromLatin1(c.title));
        QCOMPARE(int(told->icon), int(c.icon));
    };
    const QString figures = billFigures(cn, id), lines = lineFigures(cn, id);

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    for (const auto& c : cases) {
        QVERIFY(WindowDriver::click(w.cmdEdit));
        c.typed(w);
        m_ui.clear();
        QVERIFY(WindowDriver::click(w.cmdSave));
        refusedWith(c);
        QVERIFY2(w.Mode == EntryWindow::Editing, c.name);
        QWidget* field = w.findChild<QWidget*>(c.field);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && (focus == field || field->isAncestorOf(focus)), c.name);
        QCOMPARE(billFigures(cn, id), figures);
        QCOMPARE(lineFigures(cn, id), lines);
        QVERIFY(WindowDriver::click(w.cmdCancel));
    }

    // "Update" leaves the bill with the fault, the first of the year, and
    // saves the other; at the end it names the bill left and why.
    QSqlQuery q = cn.query("SELECT Pmid, InvoiceNo, Date, Tmid FROM Sale WHERE Id = ?", {id});
    QVERIFY(q.next());
    const QVariantList asGenerated{q.value(0), q.value(1), q.value(2), q.value(3), id};
    q.finish();
    const int other = cn.scalar("SELECT Id FROM Sale WHERE Id <> ?", {id}).toInt();
    for (const auto& c : cases) {
        QVERIFY2(cn.exec(QString::fromLatin1(c.stored), c.values + QVariantList{id}), qPrintable(cn.errorText()));
        const QString stored = billFigures(cn, id);
        // The 5 % type changes its kind (within the state, between states):
        // a bill saved again shows it.
        QVERIFY(cn.exec("UPDATE GstType SET vatyn = 1 - vatyn, cstyn = 1 - cstyn, Cstp = 5 WHERE Type = 1"));
        const QString otherBefore = billFigures(cn, other);
        m_ui.clear();
        m_ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w.cmdUpdate));
        if (c.left.isEmpty()) {
            QVERIFY2(m_ui.messages().size() == 1, qPrintable(m_ui.messages().join('\n'))); // the question alone
            QVERIFY2(billFigures(cn, id) != stored, c.name);
        } else {
            const Ui::Shown* told = m_ui.last();
            QVERIFY(told);
            const int saved = 2 - int(c.left.size());
            const QString head = QStringLiteral("%1 of the 2 bills were saved again. ").arg(saved)
                                 + (saved == 1 ? QStringLiteral("This bill was left as it was:")
                                               : QStringLiteral("These 2 bills were left as they were:"));
            QCOMPARE(told->text, head + "\n\n" + c.message.simplified() + "\n    " + c.left.join(", "));
            QCOMPARE(told->title, QStringLiteral("Bills Left As They Were"));
            QCOMPARE(int(told->icon), int(Icon::Exclamation));
            QCOMPARE(billFigures(cn, id), stored);
            QCOMPARE(w.lblID->text().toInt(), id);
        }
        QCOMPARE(billFigures(cn, other) != otherBefore, c.left.size() < 2);
        QVERIFY(cn.exec("UPDATE Sale SET Pmid = ?, InvoiceNo = ?, Date = ?, Tmid = ? WHERE Id = ?", asGenerated)
                && cn.exec("UPDATE SaleIled SET SaleId = ? WHERE SaleId = -1", {id}));
    }
    w.close();
}

QTEST_MAIN(TestSalesWindow)
#include "tst_sales_window.moc"
