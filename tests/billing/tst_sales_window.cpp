// The sales bill entry and the bill generation windows offscreen, driven
// as a person drives them: a bill added line by line, saved, edited and
// deleted (its challans back to "-"), an uploaded bill refused, "Update"
// re-saving with the tax type as it now stands; the generation window
// listing, ticking and generating, and refusing a user without the add right.
#include "BillFixture.h"
#include "Keys.h"
#include "Ui.h"
#include "grid/Grid.h"
#include "sales/BillGeneration.h"
#include "windows/frmBillGeneration.h"
#include "windows/frmSales.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

using billfix::day;

namespace {

bool press(QPushButton* b)
{
    if (!b || b->isHidden() || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Clicks the cell, types the text and presses Enter, as a person does.
void typeCell(Grid* g, int row, int col, const QString& text)
{
    const QModelIndex i = g->model()->index(row - g->fixedRows(), col);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

bool localMasters()
{
    Connection& l = CnLocal();
    return l.exec("INSERT INTO PartyMaster (Pname, Pcode) VALUES ('BHARAT BUILDERS', 11), ('ANAND INFRA', 12)")
        && l.exec("INSERT INTO ItemMaster (Iname, Icode, Unit) VALUES ('GRIT', 21, 'Ton'), ('METAL 40MM', 22, 'Ton')");
}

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

} // namespace

class TestSalesWindow : public QObject {
    Q_OBJECT
private slots:
    void entryWindow();
    void uploadedAndUpdate();
    void generationWindow();

private:
    Ui::ScriptedUi m_ui;
};

void TestSalesWindow::entryWindow()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(localMasters());

    frmSales w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    QVERIFY(qotest::showActive(&w));
    // No bill yet: nothing to move to, edit or delete.
    QVERIFY(!w.cmdEdit->isEnabled() && !w.cmdDelete->isEnabled() && !w.cmdFirst->isEnabled());

    QVERIFY(press(w.cmdAdd));
    QCOMPARE(w.windowTitle(), QStringLiteral("Sales Entry - [ Add Mode ]"));
    typeInto(w.cmbPcode, "BHAR");
    QCOMPARE(w.cmbPcode->currentText(), QStringLiteral("BHARAT BUILDERS"));
    w.txtDate->setFocus();
    QTest::keyClick(w.txtDate, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "30-04-2024");
    typeInto(w.cmbType, "GST 5");
    QCOMPARE(w.txtSGST_P->text(), QStringLiteral("2.50"));
    w.grdItem->setFocus(); // entering the empty grid appends a row
    QCOMPARE(w.grdItem->rows(), w.grdItem->fixedRows() + 1);
    const int r1 = w.grdItem->fixedRows();
    typeCell(w.grdItem, r1, frmSales::ColItem, "GRIT");
    QCOMPARE(w.grdItem->textMatrix(r1, frmSales::ColRate), QStringLiteral("500.00")); // the material's rate
    typeCell(w.grdItem, r1, frmSales::ColQty, "1");
    typeCell(w.grdItem, r1, frmSales::ColRate, "100");
    QCOMPARE(w.grdItem->textMatrix(r1, frmSales::ColRateWithout), QStringLiteral("90.238"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // a new row below a filled one
    typeCell(w.grdItem, r1 + 1, frmSales::ColItem, "GRIT");
    typeCell(w.grdItem, r1 + 1, frmSales::ColRate, "100");
    typeCell(w.grdItem, r1 + 1, frmSales::ColQty, "2.4");
    QCOMPARE(w.grdItem->textMatrix(r1 + 1, frmSales::ColAmt), QStringLiteral("216.57"));
    QCOMPARE(w.lblNetAmt->text(), QStringLiteral("340.00"));
    QCOMPARE(w.txtRound->text(), QStringLiteral("-0.01"));

    QVERIFY(press(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    const int id = w.lblID->text().toInt();
    QCOMPARE(billFigures(cn, id), QStringLiteral("AB00001|1|11|3.400|306.81|17.00|323.81|8.10|8.10|-0.01|340.00"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled WHERE SaleId = ?", {id}).toInt(), 2);

    // Edit: a quantity changed, the bill saved again with its Id and serial.
    QVERIFY(press(w.cmdEdit));
    typeCell(w.grdItem, r1, frmSales::ColQty, "2");
    QVERIFY(press(w.cmdSave));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(billFigures(cn, id), QStringLiteral("AB00001|1|11|4.400|397.05|22.00|419.05|10.48|10.48|-0.01|440.00"));

    // A generated bill shown and deleted: its challans are billable again.
    const auto gen = sales::GenerateBills(cn, billfix::request("AB00002", {11}));
    QVERIFY(gen.ok);
    QVERIFY(press(w.cmdLast));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QCOMPARE(w.grdItem->rows() - w.grdItem->fixedRows(), 3);
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(press(w.cmdDelete));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '-'").toInt(), 6);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled").toInt(), 2);
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
}

void TestSalesWindow::uploadedAndUpdate()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    QVERIFY(cn.exec("UPDATE Sale SET IRN = 'irn-1', AckNo = '1122' WHERE InvoiceNo = 'AB00001'"));

    frmSales w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(press(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    const QString refusal = QStringLiteral("Can't edit, this Bill is uploaded with Ack No : 1122");
    m_ui.clear();
    QVERIFY(press(w.cmdEdit));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QVERIFY(press(w.cmdDelete));
    QCOMPARE(m_ui.messages(), QStringList({refusal, refusal}));
    QCOMPARE(m_ui.last()->title, QStringLiteral("E-Invoice"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 2);

    // The 5 % type becomes IGST 5 %: "Update" saves every bill again with
    // the type as it now stands, except the uploaded one.
    QVERIFY(cn.exec("UPDATE GstType SET vatyn = 0, cstyn = 1, Cstp = 5 WHERE Type = 1"));
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(press(w.cmdUpdate));
    QCOMPARE(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE InvoiceNo = 'AB00002'").toString().toDouble(), 30.48);
    QCOMPARE(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE InvoiceNo = 'AB00001'").toString().toDouble(), 0.0);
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
    QVERIFY(press(w.cmdDetail));
    Grid* g = w.grdParty;
    QCOMPARE(g->rows() - g->fixedRows(), 3);
    QCOMPARE(g->textMatrix(g->fixedRows(), 1), QStringLiteral("ANAND INFRA"));

    // A user without the add right on sales bills generates nothing.
    const int user = ls().LoginUserId;
    ls().LoginUserId = 7;
    m_ui.clear();
    QVERIFY(press(w.cmdOk));
    QCOMPARE(m_ui.messages(), QStringList({"You have no right to add sales bills."}));
    ls().LoginUserId = user;

    // Tick Bharat (its cell clicked, the space bar) and generate.
    const QModelIndex box = g->model()->index(1, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(box).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(g->gridModel()->checkState(g->fixedRows() + 1, 0), Qt::Checked);
    m_ui.clear();
    QVERIFY(press(w.cmdOk));
    QCOMPARE(m_ui.messages(), QStringList({"Generate Successfully"}));
    QCOMPARE(w.lblNet->text(), QStringLiteral("640.00"));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = 'AB00001'").toInt(), 3);
    // The list is read again: Bharat stays for its challan without pass tons.
    QCOMPARE(g->rows() - g->fixedRows(), 3);
    w.close();
}

QTEST_MAIN(TestSalesWindow)
#include "tst_sales_window.moc"
