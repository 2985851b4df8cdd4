// Carting bill entry through its window on both engines: the worked example
// of a tripwise line, the party balances after an edit and a delete, a
// number another station took meanwhile, a stored bill saved again with its
// party, type and long number as stored, and a tax type or lines that cannot be read.
#include "BillFixture.h"
#include "SalesDriver.h"
#include "TestDb.h"

#include "Keys.h"
#include "billing/BillingWindows.h"
#include "billing/older/CartingBillStore.h"
#include "billing/windows/frmCSale.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/DrillDown.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "masters/MasterWindows.h"
#include "masters/material/frmIMast.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>

using namespace salesdrive;

namespace {

bool cartingMasters(Connection& cn)
{
    return cn.exec("INSERT INTO pmast (pcode, pname, actype, fixpcode, opbal, debit, credit, clbal) VALUES "
                   "(12, 'BHARAT BUILDERS', 1, '', 0, 0, 0, 0), (40, 'CARTING SALES', 11, '', 0, 0, 0, 0), "
                   "(50, 'SGST PAYABLE', 5, '0SGS', 0, 0, 0, 0), (51, 'CGST PAYABLE', 5, '0CGS', 0, 0, 0, 0)")
        && cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                   "(1, 1, 'GST 18%', 1, 0, 18, 9, 9)")
        && cn.exec("DELETE FROM GstTax")
        // Five rates, as a site has them; a carting bill has four slots.
        && cn.exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (1, 'GST 0', 0, 0, 0), "
                   "(2, 'GST 5', 2.5, 2.5, 5), (3, 'GST 12', 6, 6, 12), (4, 'GST 18', 9, 9, 18), "
                   "(5, 'GST 28', 14, 14, 28)")
        && cn.exec("INSERT INTO gl_post (dbc, amount, partyd, partyC, nt, billno, date, duedate, rmk) VALUES "
                   "('CSAL', 'Amount', 'Pcode', 'PCodeC', 'D', 'Invno', 'Date', '', 'Rmk'), "
                   "('CSAL', 'bamt + oth_a + Round', 'PCodeC', 'Pcode', 'C', 'Invno', 'Date', '', ''), "
                   "('CSAL', 'SGst_A', '*0SGS', 'Pcode', 'C', '', '', '', ''), "
                   "('CSAL', 'CGst_A', '*0CGS', 'Pcode', 'C', '', '', '', '')");
}

QString balances(Connection& cn)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT pcode, debit, credit FROM pmast ORDER BY pcode");
    while (q.next())
        out << q.value(0).toString() + '=' + Decimal::fromVariant(q.value(1)).toString(2) + '/' +
                   Decimal::fromVariant(q.value(2)).toString(2);
    return out.join(' ');
}

// The entry window shown, with every right.
bool showWithRights(frmCSale& w)
{
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    return qotest::showActive(&w);
}

// A new bill typed in: party, account and tax type, a tripwise line of
// three trips at 118.00 with GST.
void typeBill(frmCSale& w, const QString& rateWithGst)
{
    QVERIFY(WindowDriver::click(w.cmdAdd));
    QVERIFY(WindowDriver(&w).set("cmbPcode", "BHARAT BUILDERS"));
    QVERIFY(WindowDriver(&w).set("cmbPcodec", "CARTING SALES"));
    QVERIFY(WindowDriver(&w).set("cmbType", "GST 18%"));
    QVERIFY(WindowDriver(&w).set("txtDate", "10-05-2024"));
    QTest::mouseClick(w.chkTrip, Qt::LeftButton, {}, QPoint(6, w.chkTrip->height() / 2));
    QVERIFY(w.chkTrip->isChecked());
    w.grdItem->setFocus();
    QCOMPARE(w.grdItem->rows(), 2);
    QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColSite, "Pune site"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColTrips, "3"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColRate1, rateWithGst));
}

} // namespace

class TestCartingEntry : public QObject {
    Q_OBJECT
private slots:
    void tripwiseBillAndBalances_data() { QO_ENGINE_DATA(); }
    void tripwiseBillAndBalances();
    void postingRefusalToldAfterTheSave_data() { QO_ENGINE_DATA(); }
    void postingRefusalToldAfterTheSave();
    void numberTakenByAnotherStation_data() { QO_ENGINE_DATA(); }
    void tripwiseFollowsTheBillShown_data() { QO_ENGINE_DATA(); }
    void tripwiseFollowsTheBillShown();
    void numberTakenByAnotherStation();
    void numbersBySeriesSerialAndYear_data() { QO_ENGINE_DATA(); }
    void numbersBySeriesSerialAndYear();
    void linesTakeWhatTheirColumnsHold_data() { QO_ENGINE_DATA(); }
    void linesTakeWhatTheirColumnsHold();
    void drillDownOpensTheBill();
    void drillDownRights_data();
    void drillDownRights();
    void f3AddsMaterialToDescription();
    void taxKindAgainstState_data() { QO_ENGINE_DATA(); }
    void taxKindAgainstState();
    void storedBillKeptAsStored_data() { QO_ENGINE_DATA(); }
    void storedBillKeptAsStored();
    void taxTypeNotRead_data() { QO_ENGINE_DATA(); }
    void taxTypeNotRead();
    void linesNotRead_data() { QO_ENGINE_DATA(); }
    void linesNotRead();
};

// A posting rule naming an account no party has: the save is undone and
// the posting's own message is told once that is done, never while the
// save's transaction (and the bill numbering with it) is held.
void TestCartingEntry::postingRefusalToldAfterTheSave()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    QVERIFY(cn.exec("UPDATE gl_post SET partyd = '*NONE' WHERE partyd = '*0SGS'"));
    frmCSale w;
    QVERIFY(showWithRights(w));
    typeBill(w, "118");
    Ui::ScriptedUi ui;
    QStringList toldInSave;
    ui.onMessage([&](const Ui::Shown& s) {
        if (CnYear().inTransaction())
            toldInSave << s.text;
    });
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(ui.messages(), QStringList{"No ledger account has the fixed code \"NONE\"."});
    QCOMPARE(toldInSave, QStringList());
    QCOMPARE(w.Mode, int(EntryWindow::Adding));
    QCOMPARE(LookupValue(cn, "CSAL", "COUNT(*)", "1 = 1", {}).value_or(QStringLiteral("<not read>")), QString("0"));
}

void TestCartingEntry::tripwiseBillAndBalances()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    frmCSale w;
    QVERIFY(showWithRights(w));
    QCOMPARE(w.lblID->text(), QString());

    typeBill(w, "118");
    QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColRate), QString("100.00"));
    QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColAmt), QString("300.00"));
    QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColSgst), QString("9.00"));
    QCOMPARE(w.lblTotAmt->text(), QString("300.00"));
    QCOMPARE(w.txtSGST_A->text(), QString("27.00"));
    QCOMPARE(w.lblNetAmt->text(), QString("354.00"));
    QCOMPARE(w.txtInvNo->text(), QString("00001/") + ls().YearCode);
    {
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    const QString id = w.lblID->text();
    QCOMPARE(LookupValue(cn, "CSAL", "Amount", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), QString("354"));
    QCOMPARE(LookupValue(cn, "CSAL", "vatp1", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), QString("9"));
    QCOMPARE(LookupValue(cn, "CSAL", "vata1", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), QString("27"));
    QCOMPARE(LookupValue(cn, "CSAL", "vaton2", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), QString("0"));
    QCOMPARE(LookupValue(cn, "ciled", "Iamt", "MastId = ?", {id}).value_or(QStringLiteral("<not read>")), QString("300"));
    QCOMPARE(LookupValue(cn, "ciled", "Rate", "MastId = ?", {id}).value_or(QStringLiteral("<not read>")), QString("100"));
    QCOMPARE(LookupValue(cn, "ciled", "Trip", "MastId = ?", {id}).value_or(QStringLiteral("<not read>")), QString("3"));
    QCOMPARE(balances(cn), QString("12=354.00/0.00 40=0.00/300.00 50=0.00/27.00 51=0.00/27.00"));

    // Edited to 236.00 with GST: the balances hold the new posting alone.
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColRate1, "236"));
    QCOMPARE(w.lblNetAmt->text(), QString("708.00"));
    {
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }
    QCOMPARE(w.lblID->text(), id);
    QCOMPARE(balances(cn), QString("12=708.00/0.00 40=0.00/600.00 50=0.00/54.00 51=0.00/54.00"));
    QCOMPARE(LookupValue(cn, "gl_led", "COUNT(*)", "dbc = 'CSAL' AND mastid = ?", {id}).value_or(QStringLiteral("<not read>")), QString("4"));
    QCOMPARE(LookupValue(cn, "ciled", "COUNT(*)", "MastId = ?", {id}).value_or(QStringLiteral("<not read>")), QString("1"));

    // Deleted: the bill, its lines and ledger lines go, the balances return.
    {
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w.cmdDelete));
    }
    QCOMPARE(balances(cn), QString("12=0.00/0.00 40=0.00/0.00 50=0.00/0.00 51=0.00/0.00"));
    QCOMPARE(LookupValue(cn, "gl_led", "COUNT(*)").value_or(QStringLiteral("<not read>")), QString("0"));
    QCOMPARE(LookupValue(cn, "ciled", "COUNT(*)").value_or(QStringLiteral("<not read>")), QString("0"));
    QCOMPARE(LookupValue(cn, "CSAL", "COUNT(*)").value_or(QStringLiteral("<not read>")), QString("0"));
}

void TestCartingEntry::numberTakenByAnotherStation()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    auto second = db.openSecond();
    QVERIFY(second);
    frmCSale w;
    QVERIFY(showWithRights(w));
    typeBill(w, "118");
    const QString proposed = w.txtInvNo->text();

    // The other station saves a bill with the same number first.
    older::CartingBill other;
    other.invno = proposed;
    other.date = QDate(2024, 5, 9);
    other.pcode = 12;
    other.pcodeC = 40;
    QVERIFY(second->BeginTrans());
    const olderbills::CartingChange c = olderbills::SaveCartingBill(*second, other, {});
    QVERIFY2(c.done(), qPrintable(c.message));
    QVERIFY(second->CommitTrans());

    {
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdSave));
        QCOMPARE(ui.messages(), QStringList{olderbills::CartingNumberTakenMessage()});
    }
    QCOMPARE(w.Mode, int(EntryWindow::Adding));
    QCOMPARE(qotest::focusName(), QString("txtInvNo"));
    QVERIFY(WindowDriver(&w).set("txtInvNo", "00002/" + ls().YearCode));
    {
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }
    QCOMPARE(LookupValue(cn, "CSAL", "COUNT(DISTINCT Invno)").value_or(QStringLiteral("<not read>")), QString("2"));
    // One posting of each bill on the party.
    QCOMPARE(balances(cn).section(' ', 0, 0), QString("12=354.00/0.00"));
}

// "Tripwise" is not stored: it shows how the bill on screen was billed, so
// a rate typed again in an edit is taken by that bill's trips or quantity,
// whichever bill the window showed before.
void TestCartingEntry::tripwiseFollowsTheBillShown()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    {
        frmCSale w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        QVERIFY(qotest::showActive(&w));
        Ui::ScriptedUi ui;
        typeBill(w, "118"); // 3 trips
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY(WindowDriver::click(w.cmdAdd));
        QVERIFY(!w.chkTrip->isChecked());
        QVERIFY(WindowDriver(&w).set("cmbPcode", "BHARAT BUILDERS"));
        w.grdItem->setFocus();
        QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColSite, "Nashik site"));
        QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColQty, "5"));
        QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColRate1, "118"));
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }
    const auto amounts = [&cn] {
        return LookupValue(cn, "ciled", "Iamt", "Site = 'Pune site'").value_or(QStringLiteral("<not read>")) + ' '
            + LookupValue(cn, "ciled", "Iamt", "Site = 'Nashik site'").value_or(QStringLiteral("<not read>"));
    };
    QCOMPARE(amounts(), QString("300 500"));

    frmCSale w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    QVERIFY(qotest::showActive(&w));
    QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColSite), QString("Nashik site"));
    QVERIFY(!w.chkTrip->isChecked());
    const struct {
        const char* move;
        const char* site;
        bool tripwise;
        const char* amounts;
    } steps[] = {{"cmdPrev", "Pune site", true, "600 500"}, {"cmdNext", "Nashik site", false, "600 1000"}};
    for (const auto& step : steps) {
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver(&w).press(step.move));
        QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColSite), QString(step.site));
        QCOMPARE(w.chkTrip->isChecked(), step.tripwise);
        QVERIFY(WindowDriver::click(w.cmdEdit));
        QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColRate1, "236"));
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(amounts(), QString(step.amounts));
    }
}

// A number typed into the bill is known by its series, serial and year: a
// bill of the book with the same serial in another width refuses it; a free
// one is kept as the year's series writes it.
void TestCartingEntry::numbersBySeriesSerialAndYear()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    auto second = db.openSecond();
    QVERIFY(second);
    const QString year = ls().YearCode;
    // Another station's typed bill and a bill of the carting run.
    for (const QString& number : {"00001/" + year, QStringLiteral("T00002")}) {
        older::CartingBill other;
        other.invno = number;
        other.date = QDate(2024, 5, 9);
        other.pcode = 12;
        other.pcodeC = 40;
        QVERIFY(second->BeginTrans());
        QVERIFY(olderbills::SaveCartingBill(*second, other, {}).done());
        QVERIFY(second->CommitTrans());
    }
    frmCSale w;
    QVERIFY(showWithRights(w));
    typeBill(w, "118");
    struct Refused {
        QString typed, message;
    };
    for (const Refused& r : {Refused{"1/" + year, olderbills::CartingNumberTakenMessage()},
                             Refused{"0000001/" + year.toLower(), olderbills::CartingNumberTakenMessage()},
                             Refused{QStringLiteral("t2"), olderbills::CartingNumberTakenMessage()}}) {
        QVERIFY(WindowDriver(&w).set("txtInvNo", r.typed));
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages() == QStringList{r.message}, qPrintable(r.typed + ": " + ui.messages().join('|')));
        QCOMPARE(w.Mode, int(EntryWindow::Adding));
        QCOMPARE(qotest::focusName(), QString("txtInvNo"));
    }
    QVERIFY(WindowDriver(&w).set("txtInvNo", "3/" + year));
    {
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }
    QCOMPARE(w.txtInvNo->text(), "00003/" + year);
    QCOMPARE(LookupValue(cn, "CSAL", "Invno", "Id = ?", {w.lblID->text().toInt()}).value_or(QStringLiteral("<not read>")), "00003/" + year);
    QCOMPARE(LookupValue(cn, "ciled", "MIN(Invno)").value_or(QStringLiteral("<not read>")), "00003/" + year);
}

// A carting line's description takes at most what its column holds, on
// both engines alike: 150 characters typed keep their first 100 and save.
void TestCartingEntry::linesTakeWhatTheirColumnsHold()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    frmCSale w;
    QVERIFY(showWithRights(w));
    typeBill(w, "118");
    const QString site = QStringLiteral("Pune site, ") + QString(139, QLatin1Char('x'));
    QVERIFY(WindowDriver::typeCell(w.grdItem, 1, frmCSale::ColSite, site));
    QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColSite), site.left(100));
    Ui::ScriptedUi ui;
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    QCOMPARE(LookupValue(cn, "ciled", "Site").value_or(QStringLiteral("<not read>")), site.left(100));
}

// A carting bill of the masters above, saved as the bill window saves it.
static bool saveBill(Connection& cn, older::CartingBill& bill)
{
    if (!cartingMasters(cn))
        return false;
    bill.invno = "00007/" + ls().YearCode;
    bill.date = QDate(2024, 5, 9);
    bill.pcode = 12;
    bill.pcodeC = 40;
    return cn.BeginTrans() && olderbills::SaveCartingBill(cn, bill, {}).done() && cn.CommitTrans();
}

void TestCartingEntry::drillDownOpensTheBill()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    older::CartingBill bill;
    QVERIFY2(saveBill(cn, bill), qPrintable(cn.errorText()));

    WindowRegistry::clear();
    registerBillingWindows();
    auto* w = qobject_cast<frmCSale*>(contracts::OpenVoucher({"CSAL", bill.id}));
    QVERIFY(w);
    QVERIFY(qotest::showActive(w));
    QCOMPARE(w->txtInvNo->text(), bill.invno);
    QCOMPARE(w->cmbPcode->currentText(), QString("BHARAT BUILDERS"));
    QPointer<frmCSale> open(w);
    QVERIFY(WindowDriver::click(w->cmdExit));
    QTRY_VERIFY(!open || !open->isVisible());
    delete open.data();
    WindowRegistry::clear();
}

// No menu entry opens the carting bill window and none records its module:
// a report row opens it with the rights of module 0, every right for user 1
// and none for another user.
void TestCartingEntry::drillDownRights_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("rights");
    QTest::newRow("user 1") << 1 << true;
    QTest::newRow("clerk") << 2 << false;
}

void TestCartingEntry::drillDownRights()
{
    QFETCH(int, user);
    QFETCH(bool, rights);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    older::CartingBill bill;
    QVERIFY2(saveBill(cn, bill), qPrintable(cn.errorText()));
    ls().LoginUserId = user;
    WindowRegistry::clear();
    registerBillingWindows();
    QPointer<frmCSale> w = qobject_cast<frmCSale*>(contracts::OpenVoucher({"CSAL", bill.id}));
    QVERIFY(w);
    QVERIFY(qotest::showActive(w));
    QCOMPARE(w->txtInvNo->text(), bill.invno);
    QCOMPARE(w->Module_Id, 0);
    QCOMPARE(w->cmdAdd->isEnabled(), rights);
    QCOMPARE(w->cmdEdit->isEnabled(), rights);
    QCOMPARE(w->cmdDelete->isEnabled(), rights);
    QVERIFY(WindowDriver::click(w->cmdExit));
    QTRY_VERIFY(!w || !w->isVisible());
    delete w.data();
    WindowRegistry::clear();
}

// F3 in a line's description adds a material to the master and puts its
// name there; elsewhere in the row, or while browsing, F3 opens nothing.
void TestCartingEntry::f3AddsMaterialToDescription()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    WindowRegistry::clear();
    registerMasterWindows();
    frmCSale w;
    QVERIFY(showWithRights(w));
    typeBill(w, "118");
    Grid* g = w.grdItem;

    Ui::ScriptedUi ui;
    QVERIFY(WindowDriver::clickCell(g, 1, frmCSale::ColQty));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QVERIFY(ui.shown().empty());

    ui.onModal([](QWidget* d) {
        auto* m = qobject_cast<frmIMast*>(d);
        if (!m || !qotest::showActive(m))
            return int(QDialog::Rejected);
        WindowDriver::fill(m->txtName, "boulder");
        WindowDriver::fill(m->txtUnit, "brass");
        WindowDriver::click(m->cmdSave);
        backUnder(m);
        return 0;
    });
    QVERIFY(WindowDriver::clickCell(g, 1, frmCSale::ColSite));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QCOMPARE(ui.last()->text, QStringLiteral("frmIMast"));
    QCOMPARE(g->textMatrix(1, frmCSale::ColSite), QStringLiteral("BOULDER"));
    QCOMPARE(w.lblNetAmt->text(), QString("354.00")); // the line's figures stay
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(LookupValue(cn, "ciled", "Site", "MastId = ?", {w.lblID->text()}).value_or(QStringLiteral("<not read>")), QString("BOULDER"));

    ui.clear();
    QVERIFY(WindowDriver::clickCell(g, 1, frmCSale::ColSite));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QVERIFY(ui.shown().empty());
    WindowRegistry::clear();
}

// The company is of Gujarat, the party's GST number of Maharashtra: the
// bill is not saved with SGST and CGST, and is with IGST.
void TestCartingEntry::taxKindAgainstState()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), billfix::newSite());
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn) && billfix::companyInGujarat(cn)
                 && cn.exec("UPDATE pmast SET GSTNo = '27CCCCC3333C1Z3' WHERE pcode = 12")
                 && cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                            "(2, 2, 'IGST 18%', 0, 1, 18, 0, 0)"),
             qPrintable(cn.errorText()));
    frmCSale w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    QVERIFY(qotest::showActive(&w));
    typeBill(w, "118");
    Ui::ScriptedUi ui;
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(ui.messages(), QStringList{"BHARAT BUILDERS is of the state 27-MAHARASTRA, not of the company's state 24: "
                                        "its bill takes IGST. Select an IGST tax type."});
    QCOMPARE(ui.last()->title, QStringLiteral("Invalid Tax Type"));
    QCOMPARE(w.Mode, int(EntryWindow::Adding));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM CSAL").toInt(), 0);

    QVERIFY(WindowDriver(&w).set("cmbType", "IGST 18%"));
    QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColIgst), QString("18.00"));
    ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT IGST_A FROM CSAL")).toString(2), QStringLiteral("54.00"));
}

// A bill typed before the company's state was known: IGST to BHARAT, of
// the company's own state, numbered by date (ten digits before the year).
// Then the company is registered in Gujarat.
static void storedIgstOfOwnState(Connection& cn, frmCSale& w)
{
    QVERIFY2(cartingMasters(cn)
                 && cn.exec("UPDATE pmast SET GSTNo = '24AAAAA1111A1Z1' WHERE pcode = 12")
                 && cn.exec("INSERT INTO pmast (pcode, pname, actype, GSTNo, opbal, debit, credit, clbal) VALUES "
                            "(13, 'DEV TRADERS', 1, '24DDDDD4444D1Z4', 0, 0, 0, 0)")
                 && cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                            "(2, 2, 'IGST 18%', 0, 1, 18, 0, 0), (3, 3, 'IGST 18% SEZ', 0, 1, 18, 0, 0)"),
             qPrintable(cn.errorText()));
    QVERIFY(showWithRights(w));
    typeBill(w, "118");
    QVERIFY(WindowDriver(&w).set("cmbType", "IGST 18%"));
    QVERIFY(WindowDriver(&w).set("txtInvNo", "2024051101/" + ls().YearCode));
    Ui::ScriptedUi ui;
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    QVERIFY(billfix::companyInGujarat(cn));
}

// A stored IGST bill of a party of the company's state (its number longer
// than a new bill's serial) is saved again with its remark mended, number,
// party and type as stored; given another party or another IGST type it is
// refused as a new bill would be.
void TestCartingEntry::storedBillKeptAsStored()
{
    QFETCH(int, engine);
    qotest::TestDb db(static_cast<qotest::Engine>(engine), billfix::newSite()); // its state master
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Connection& cn = db.main();
    frmCSale w;
    storedIgstOfOwnState(cn, w);
    const QString number = "2024051101/" + ls().YearCode;
    const int id = w.lblID->text().toInt();
    QCOMPARE(LookupValue(cn, "CSAL", "Invno", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), number);

    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver(&w).set("txtRMK1", "Delivered at the SEZ unit"));
    Ui::ScriptedUi ui;
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(LookupValue(cn, "CSAL", "Rmk", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), QStringLiteral("Delivered at the SEZ unit"));
    QCOMPARE(LookupValue(cn, "CSAL", "Invno", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), number);
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT IGST_A FROM CSAL WHERE Id = ?", {id})).toString(2),
             QStringLiteral("54.00"));

    const struct {
        const char* box;
        const char* chosen;
        QString message;
    } changes[] = {
        {"cmbPcode", "DEV TRADERS",
         "DEV TRADERS is of the state 24-GUJARAT, the company's own: its bill takes SGST and CGST. Select a tax type "
         "with SGST and CGST."},
        {"cmbType", "IGST 18% SEZ",
         "BHARAT BUILDERS is of the state 24-GUJARAT, the company's own: its bill takes SGST and CGST. Select a tax "
         "type with SGST and CGST."},
    };
    for (const auto& c : changes) {
        QVERIFY(WindowDriver::click(w.cmdEdit));
        QVERIFY(WindowDriver(&w).set(c.box, QString::fromLatin1(c.chosen)));
        QVERIFY(WindowDriver(&w).set("txtRMK1", "Changed"));
        ui.clear();
        QVERIFY(WindowDriver::click(w.cmdSave));
        QCOMPARE(ui.messages(), QStringList{c.message});
        QCOMPARE(ui.last()->title, QStringLiteral("Invalid Tax Type"));
        QCOMPARE(w.Mode, int(EntryWindow::Editing));
        QCOMPARE(LookupValue(cn, "CSAL", "Rmk", "Id = ?", {id}).value_or(QStringLiteral("<not read>")), QStringLiteral("Delivered at the SEZ unit"));
        QVERIFY(WindowDriver::click(w.cmdCancel));
    }
}

// The tax type chosen cannot be read (its table is gone): the save stops
// with the database's error and writes nothing.
void TestCartingEntry::taxTypeNotRead()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn)
                 && cn.exec("INSERT INTO GstTypeC (ID, Type, Tname, vatyn, cstyn, GST_P, SGST_P, CGST_P) VALUES "
                            "(2, 2, 'GST 5%', 1, 0, 5, 2.5, 2.5)"),
             qPrintable(cn.errorText()));
    frmCSale w;
    QVERIFY(showWithRights(w));
    typeBill(w, "118");
    QVERIFY(cn.exec("ALTER TABLE GstTypeC RENAME TO GstTypeCGone"));
    QVERIFY(WindowDriver(&w).set("cmbType", "GST 5%"));
    Ui::ScriptedUi ui;
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().front().contains("gsttypec", Qt::CaseInsensitive), qPrintable(ui.messages().front()));
    QCOMPARE(w.Mode, int(EntryWindow::Adding));
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM CSAL").toInt(), 0);
}

// The bill's lines cannot be read as it is shown (their table is gone): the
// clerk is told, and the bill shown without them is neither edited nor
// saved; once they read again the bill shows and edits as before.
void TestCartingEntry::linesNotRead()
{
    QO_ENGINE_DB(db);
    Connection& cn = db.main();
    QVERIFY2(cartingMasters(cn), qPrintable(cn.errorText()));
    frmCSale w;
    QVERIFY(showWithRights(w));
    for (int bill = 0; bill < 2; ++bill) {
        typeBill(w, "118");
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    }
    QVERIFY(WindowDriver::click(w.cmdFirst));
    const QString id = w.lblID->text();
    const QString balancesSaved = balances(cn);

    QVERIFY(cn.exec("ALTER TABLE ciled RENAME TO ciled_gone"));
    {
        Ui::ScriptedUi ui;
        QVERIFY(WindowDriver::click(w.cmdNext));
        QVERIFY(WindowDriver::click(w.cmdPrev));
        QCOMPARE(w.lblID->text(), id);
        QCOMPARE(ui.messages().size(), 2); // each bill shown told
        QVERIFY2(ui.messages().front().contains("ciled", Qt::CaseInsensitive), qPrintable(ui.messages().front()));
        ui.clear();
        QVERIFY(WindowDriver::click(w.cmdEdit));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().front().contains("ciled", Qt::CaseInsensitive), qPrintable(ui.messages().front()));
        QCOMPARE(w.Mode, int(EntryWindow::Browse));
    }
    QVERIFY(cn.exec("ALTER TABLE ciled_gone RENAME TO ciled"));
    QCOMPARE(LookupValue(cn, "ciled", "Iamt", "MastId = ?", {id}), QString("300"));
    QCOMPARE(balances(cn), balancesSaved);

    Ui::ScriptedUi ui;
    QVERIFY(WindowDriver::click(w.cmdNext));
    QVERIFY(WindowDriver::click(w.cmdPrev));
    QCOMPARE(w.grdItem->textMatrix(1, frmCSale::ColAmt), QString("300.00"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    QCOMPARE(LookupValue(cn, "ciled", "Iamt", "MastId = ?", {id}), QString("300"));
    QCOMPARE(balances(cn), balancesSaved);
}

QTEST_MAIN(TestCartingEntry)
#include "tst_carting_entry.moc"
