// The sales bill windows where stations and clerks meet, on both engines and
// through the windows: challan marks kept in step with the lines whatever is
// deleted or typed; a bill registered with the e-invoice system at another
// station meanwhile is neither rewritten nor deleted; a site fresh from the
// setup bills at 5 % GST with the generation's default tax type and refuses
// a bill without one; a proposed first number taken meanwhile gives way.
#include "BillFixture.h"
#include "SalesDriver.h"
#include "billing/sales/SaleBillStore.h"
#include "billing/windows/frmBillGeneration.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QTest>

using namespace salesdrive;
using billfix::day;
using billfix::marks;

namespace {


// The generation window's parties of April 2024 (the bill date follows the
// to-date), the named party ticked: its cell clicked, the space bar.
void listAndTick(frmBillGeneration& w, const QString& party)
{
    QVERIFY(WindowDriver(&w).enter("txtFDate", "01-04-2024"));
    QVERIFY(WindowDriver(&w).enter("txtTDate", "30-04-2024"));
    QVERIFY(WindowDriver::click(w.cmdDetail));
    Grid* g = w.grdParty;
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        if (g->textMatrix(r, 1) != party)
            continue;
        const QModelIndex box = g->model()->index(r - g->fixedRows(), 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(box).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(g->gridModel()->checkState(r, 0), Qt::Checked);
        return;
    }
    QFAIL(qPrintable(party + " is not listed"));
}

// One run of the generation window for the party; what it said.
QStringList generate(Ui::ScriptedUi& ui, const QString& party)
{
    frmBillGeneration w;
    if (!qotest::showActive(&w))
        return {"not shown"};
    listAndTick(w, party);
    ui.clear();
    WindowDriver::click(w.cmdOk);
    w.close();
    return ui.messages();
}

// How many bill lines name each D.C. number.
QString linesPerPass(Connection& cn)
{
    return billfix::pairs(cn, "SELECT rpno, COUNT(*) FROM SaleIled GROUP BY rpno ORDER BY rpno", ':');
}

// A bill typed in the entry window: party, 5 % GST, one line of grit.
void typeBill(Ui::ScriptedUi& ui, frmSales& w, const QString& party, const QString& dcDate = {},
              const QString& dcNo = {})
{
    QVERIFY(WindowDriver::click(w.cmdAdd));
    typeBillDate(w, "30-04-2024");
    QVERIFY(WindowDriver::fill(w.cmbPcode, party));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 5%"));
    w.grdItem->setFocus();
    const int r = w.grdItem->fixedRows();
    chooseMaterial(ui, w.grdItem, r, "GRIT");
    QVERIFY(WindowDriver::typeCell(w.grdItem, r, frmSales::ColQty, "2"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, r, frmSales::ColRate, "100"));
    if (!dcDate.isEmpty())
        QVERIFY(WindowDriver::typeCell(w.grdItem, r, frmSales::ColDcDate, dcDate));
    if (!dcNo.isEmpty())
        QVERIFY(WindowDriver::typeCell(w.grdItem, r, frmSales::ColDcNo, dcNo));
}

} // namespace

class TestBillEntryRules : public QObject {
    Q_OBJECT
private slots:
    void challanMarks_data() { QO_ENGINE_DATA(); }
    void challanMarks();
    void registeredMeanwhile_data() { QO_ENGINE_DATA(); }
    void registeredMeanwhile();
    void freshSite_data() { QO_ENGINE_DATA(); }
    void freshSite();
    void proposedNumberTaken_data() { QO_ENGINE_DATA(); }
    void proposedNumberTaken();

private:
    Ui::ScriptedUi m_ui;
};

// A challan is on one bill line or on none, whatever the clerk does in the
// entry window.
void TestBillEntryRules::challanMarks()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());

    QCOMPARE(generate(m_ui, "BHARAT BUILDERS"), QStringList({"Generate Successfully\nBill No : AB00001"}));
    QCOMPARE(marks(cn), QStringLiteral("101=AB00001 102=AB00001 103=AB00001 104=- 105=- 106=-"));

    // The line of pass 12 deleted from the generated bill frees its challan.
    frmSales w;
    QVERIFY(openSales(w));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    const int r2 = w.grdItem->fixedRows() + 1;
    QCOMPARE(w.grdItem->textMatrix(r2, frmSales::ColDcNo), QStringLiteral("12"));
    QVERIFY(WindowDriver::clickCell(w.grdItem, r2, frmSales::ColAmt));
    m_ui.answer(Ui::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(marks(cn), QStringLiteral("101=AB00001 102=- 103=AB00001 104=- 105=- 106=-"));

    // A new generation bills that challan once.
    QCOMPARE(generate(m_ui, "BHARAT BUILDERS"), QStringList({"Generate Successfully\nBill No : AB00002"}));
    QCOMPARE(marks(cn), QStringLiteral("101=AB00001 102=AB00002 103=AB00001 104=- 105=- 106=-"));
    QCOMPARE(linesPerPass(cn), QStringLiteral("12:1 3:1 7:1"));

    // A line typed for Anand's challan (pass 9 of 04-04-2024) takes it, so
    // the generation no longer offers it.
    QVERIFY(qotest::showActive(&w));
    typeBill(m_ui, w, "ANAND", "04-04-2024", "9");
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00003"));
    QCOMPARE(marks(cn), QStringLiteral("101=AB00001 102=AB00002 103=AB00001 104=- 105=AB00003 106=-"));
    for (const auto& p : sales::BillingParties(cn, ls().YearCode, day(1), day(30)))
        QVERIFY(p.name != QLatin1String("ANAND INFRA"));

    // A line for a challan another bill carries is refused; nothing is saved.
    typeBill(m_ui, w, "BHARAT", "03-04-2024", "7");
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages(), QStringList({"D.C. No 7 of 03-04-2024 is already billed in Bill No AB00001. A challan is "
                                           "billed once: delete the line or that bill's line first."}));
    QCOMPARE(w.Mode, int(EntryWindow::Adding));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 3);
    QVERIFY(!cn.inTransaction());
    QVERIFY(WindowDriver::click(w.cmdCancel));

    // The typed bill deleted: its challan is unbilled again.
    QVERIFY(WindowDriver::click(w.cmdLast));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00003"));
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdDelete));
    QCOMPARE(marks(cn), QStringLiteral("101=AB00001 102=AB00002 103=AB00001 104=- 105=- 106=-"));
    w.close();
}

// The result import registers a bill at another station while this one
// shows it: the save and the delete read the IRN again and refuse, and the
// registration stays as it was.
void TestBillEntryRules::registeredMeanwhile()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    auto other = db.openSecond();
    QVERIFY(other);
    const QString irn = QString(64, QLatin1Char('a'));
    const auto registerBill = [&](const char* number, const char* ackNo) {
        QVERIFY(other->exec("UPDATE Sale SET IRN = ?, AckNo = ?, SignedQRCode = 'signed-qr' WHERE InvoiceNo = ?",
                            {irn, ackNo, number}));
    };
    const auto stored = [&](const char* number) {
        QSqlQuery q = cn.query("SELECT IRN, AckNo, SignedQRCode, TotalTon FROM Sale WHERE InvoiceNo = ?", {number});
        return q.next() ? QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                       Decimal::fromVariant(q.value(3)).toString(3)})
                        : QStringList();
    };

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(w.txtIrn->isReadOnly() && w.txtAckNo->isReadOnly() && w.txtSignedQRCode->isReadOnly());
    QVERIFY(WindowDriver::typeCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColQty, "3"));
    registerBill("AB00001", "112410012345678");
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages(), QStringList({"Can't edit, this Bill is uploaded with Ack No : 112410012345678"}));
    QCOMPARE(m_ui.last()->title, QStringLiteral("E-Invoice"));
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QVERIFY(!cn.inTransaction());
    QCOMPARE(stored("AB00001"), QStringList({irn, "112410012345678", "signed-qr", "2.000"}));
    QVERIFY(WindowDriver::click(w.cmdCancel));
    QCOMPARE(w.txtIrn->text(), irn);

    // The next bill shown, then registered at the other station: Delete.
    QVERIFY(WindowDriver::click(w.cmdNext));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QVERIFY(w.txtIrn->text().isEmpty());
    registerBill("AB00002", "112410012345679");
    m_ui.clear();
    m_ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdDelete));
    QCOMPARE(m_ui.last()->text, QStringLiteral("Can't edit, this Bill is uploaded with Ack No : 112410012345679"));
    QCOMPARE(stored("AB00002"), QStringList({irn, "112410012345679", "signed-qr", "6.400"}));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM SaleIled").toInt(), 4);
    QCOMPARE(marks(cn), QStringLiteral("101=AB00002 102=AB00002 103=AB00002 104=- 105=AB00001 106=-"));
    QVERIFY(!cn.inTransaction());
    w.close();
}

// The setup's own database: the tax types of its GST rates are there, the
// generation opens on "GST 5%" and bills at 5 %; a bill or a generation
// without a tax type is refused.
void TestBillEntryRules::freshSite()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), billfix::newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QStringList types;
    QSqlQuery q = cn.query("SELECT Tname FROM GstType ORDER BY Type");
    while (q.next())
        types << q.value(0).toString();
    QCOMPARE(types.join('|'),
             QStringLiteral("Tax Free|GST 5%|IGST 5%|GST 12%|IGST 12%|GST 18%|IGST 18%|GST 28%|IGST 28%"));

    // The first day's masters and a challan of 10 t at 105.00 with GST.
    QVERIFY(cn.exec("INSERT INTO PartyMaster (Id, AcType, Name) VALUES (11, 1, 'RAM TRADERS')"));
    QVERIFY(cn.exec("INSERT INTO ItemMaster (Id, Name, OrderNo, SalesRate, Unit, GST_P) VALUES "
                    "(21, '20 MM', 1, 105, 'Ton', 5)"));
    QVERIFY(billfix::addChallan(cn, {101, 11, 21, day(10), "1", "10.000", "10.000", "105"}));
    QVERIFY(CnLocal().exec("INSERT INTO PartyMaster (Pname, Pcode) VALUES ('RAM TRADERS', 11)"));
    QVERIFY(CnLocal().exec("INSERT INTO ItemMaster (Iname, Icode, Unit) VALUES ('20 MM', 21, 'Ton')"));
    const Decimal royalty = Decimal::fromDouble(ls().CompanyUperT);

    {
        frmBillGeneration w;
        QVERIFY(qotest::showActive(&w));
        QCOMPARE(w.cmbType->currentText(), QStringLiteral("GST 5%"));
        listAndTick(w, "RAM TRADERS");
        m_ui.clear();
        QVERIFY(WindowDriver::click(w.cmdOk));
        QCOMPARE(m_ui.messages().value(0).section('\n', 0, 0), QStringLiteral("Generate Successfully"));
        w.close();
    }
    QSqlQuery b = cn.query("SELECT Tmid, VATTaxRate, AddiVATTaxRate, CSTTaxRate, TaxableAmt, VatTaxAmt, addiVatTaxAmt, "
                           "BillAmt, InvoiceNo FROM Sale");
    QVERIFY(b.next());
    QCOMPARE(b.value(0).toInt(), 2);
    QStringList got;
    for (int i = 1; i < 8; ++i)
        got << Decimal::fromVariant(b.value(i)).toString(2);
    // 10 t x (105 - 5 % of it - royalty) + royalty = 1000.00 taxable.
    QCOMPARE(got.join('|'), QStringLiteral("2.50|2.50|0.00|1000.00|25.00|25.00|1050.00"));
    QCOMPARE(b.value(8).toString(), sales::BillNumber(ls().CompanyPrefix, 1));
    QCOMPARE(royalty.toString(2), QStringLiteral("0.00"));

    // A bill typed without a tax type is refused.
    frmSales s;
    QVERIFY(openSales(s));
    QVERIFY(WindowDriver::click(s.cmdAdd));
    typeBillDate(s, "30-04-2024");
    QVERIFY(WindowDriver::fill(s.cmbPcode, "RAM"));
    s.grdItem->setFocus();
    chooseMaterial(m_ui, s.grdItem, s.grdItem->fixedRows(), "20 MM");
    QVERIFY(WindowDriver::typeCell(s.grdItem, s.grdItem->fixedRows(), frmSales::ColQty, "1"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(s.cmdSave));
    QCOMPARE(m_ui.messages(), QStringList({"Select valid Tax Type"}));
    QCOMPARE(s.Mode, int(EntryWindow::Adding));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    s.close();

    // A site whose tax types are gone generates nothing, and says why.
    QVERIFY(cn.exec("DELETE FROM GstType"));
    QVERIFY(cn.exec("UPDATE RoyaltyPass SET InvoiceNo = '-'"));
    frmBillGeneration w;
    QVERIFY(qotest::showActive(&w));
    QCOMPARE(w.cmbType->currentText(), QString());
    listAndTick(w, "RAM TRADERS");
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdOk));
    QCOMPARE(m_ui.messages(), QStringList({"Select valid Tax Type"}));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 1);
    w.close();
}

// Two stations: the number the generation window proposed is taken by a
// bill typed at the other station; Generate takes the next free number and
// says so. A number the clerk typed is refused when taken.
void TestBillEntryRules::proposedNumberTaken()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    auto other = db.openSecond();
    QVERIFY(other);

    frmBillGeneration a;
    QVERIFY(qotest::showActive(&a));
    QCOMPARE(a.txtInvno->text(), QStringLiteral("AB00001"));
    listAndTick(a, "BHARAT BUILDERS");

    frmSales b;
    b.Cn = other.get();
    QVERIFY(openSales(b));
    typeBill(m_ui, b, "ANAND");
    m_ui.clear();
    QVERIFY(WindowDriver::click(b.cmdSave));
    QVERIFY2(b.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(b.txtInvno->text(), QStringLiteral("AB00001"));
    b.close();

    QVERIFY(qotest::showActive(&a));
    m_ui.clear();
    QVERIFY(WindowDriver::click(a.cmdOk));
    QCOMPARE(m_ui.messages(), QStringList({"Generate Successfully\nBill No : AB00002\nAB00001 was taken at another "
                                           "station meanwhile: the bills start at AB00002."}));
    QCOMPARE(cn.scalar("SELECT InvId FROM Sale WHERE InvoiceNo = 'AB00002'").toInt(), 2);
    QCOMPARE(marks(cn), QStringLiteral("101=AB00002 102=AB00002 103=AB00002 104=- 105=- 106=-"));
    QCOMPARE(a.txtInvno->text(), QStringLiteral("AB00003"));

    // The clerk types a number that is taken: the run is refused.
    listAndTick(a, "ANAND INFRA");
    QVERIFY(WindowDriver(&a).enter("txtInvno", "AB00001"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(a.cmdOk));
    QCOMPARE(m_ui.last()->text, sales::DuplicateNumberMessage());
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM Sale").toInt(), 2);
    QCOMPARE(marks(cn), QStringLiteral("101=AB00002 102=AB00002 103=AB00002 104=- 105=- 106=-"));
    a.close();
}

QTEST_MAIN(TestBillEntryRules)
#include "tst_bill_entry_rules.moc"
