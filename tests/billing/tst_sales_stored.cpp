// Stored sales bills saved again as a site has them: numbers of more than
// nine digits (date-coded, "20240430001"), IGST bills of parties of the
// company's own state made before the state was known, and bills "Update"
// cannot save. Sales Bill Entry and its "&Update" driven as a clerk drives
// them, on both engines, one station and two.
#include "BillFixture.h"
#include "HoldWork.h"
#include "SalesDriver.h"
#include "billing/sales/BillResave.h"
#include "billing/windows/frmSales.h"
#include "core/entry/EntryWindow.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using billfix::day;
using namespace salesdrive;

namespace {

// A bill's number, party, type, tax amounts and total as stored.
QString stored(Connection& cn, int id)
{
    QSqlQuery q = cn.query("SELECT InvoiceNo, Pmid, Tmid, VatTaxAmt, CSTTaxAmt, BillAmt FROM Sale WHERE Id = ?", {id});
    if (!q.next())
        return "gone";
    return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       Decimal::fromVariant(q.value(3)).toString(2), Decimal::fromVariant(q.value(4)).toString(2),
                       Decimal::fromVariant(q.value(5)).toString(2)}
        .join('|');
}

QString quantities(Connection& cn, int id)
{
    QStringList out;
    QSqlQuery q = cn.query("SELECT Qty FROM SaleIled WHERE SaleId = ? ORDER BY Id", {id});
    while (q.next())
        out << Decimal::fromVariant(q.value(0)).toString(3);
    return out.join(' ');
}

int idOf(Connection& cn, const QString& number)
{
    return cn.scalar("SELECT Id FROM Sale WHERE InvoiceNo = ?", {number}).toInt();
}

// A bill renumbered as the site numbered it, its challans with it.
bool renumber(Connection& cn, const QString& from, const QString& to)
{
    return cn.exec("UPDATE Sale SET InvoiceNo = ? WHERE InvoiceNo = ?", {to, from})
        && cn.exec("UPDATE RoyaltyPass SET InvoiceNo = ? WHERE InvoiceNo = ?", {to, from});
}

// A type's kind turned over in the master (within the state, between
// states): every bill of it saved again shows it.
bool turnKind(Connection& cn, int type)
{
    return cn.exec("UPDATE GstType SET vatyn = 1 - vatyn, cstyn = 1 - cstyn, stp = 5, Cstp = 5 WHERE Type = ?",
                   {type});
}

// Anand's bill AB00001 and Bharat's AB00002 (both of Gujarat), made IGST
// before the company's state was known, then the company registered in
// Gujarat; a second IGST type ("for a unit in a special economic zone").
bool igstOfOwnState(Connection& cn)
{
    ls().CompanyGstNo.clear();
    ls().CompanyState.clear();
    return cn.exec("UPDATE CompanyMast SET GSTNo = '', State = '' WHERE ccode = ?", {ls().CompanyCode})
        && cn.exec("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) VALUES "
                   "(5, 5, 'IGST 5% SEZ', 0, 5, 0, 1)")
        && sales::GenerateBills(cn, billfix::request("AB00001", {12, 11}, "IGST 5%")).ok
        && billfix::companyInGujarat(cn);
}

// "IGST 5%" charged at 12 % from now on (a rate of the GST master).
bool igstAtTwelve(Connection& cn)
{
    return cn.exec("UPDATE GstType SET Cstp = 12 WHERE Type = 2")
        && cn.exec("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) "
                   "SELECT 99, 'GST 12', 6, 6, 12 WHERE NOT EXISTS (SELECT 1 FROM GstTax WHERE GST_P = 12)");
}

// Presses Update and answers its question.
void update(Ui::ScriptedUi& ui, frmSales& w)
{
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(WindowDriver::click(w.cmdUpdate));
}

const QString kToBharat = "BHARAT BUILDERS is of the state 24-GUJARAT, the company's own: its bill takes SGST and "
                          "CGST. Select a tax type with SGST and CGST.";
const QString kToAnand = "ANAND INFRA is of the state 24-GUJARAT, the company's own: its bill takes SGST and "
                         "CGST. Select a tax type with SGST and CGST.";

} // namespace

class TestSalesStored : public QObject {
    Q_OBJECT
private slots:
    void longNumbers_data();
    void longNumbers();
    void igstOfOwnStateKept_data() { QO_ENGINE_DATA(); }
    void igstOfOwnStateKept();
    void updateGoesThroughTheYear_data() { QO_ENGINE_DATA(); }
    void updateGoesThroughTheYear();
    void leftReportStaysReadable();
    void taxTypeNotRead_data() { QO_ENGINE_DATA(); }
    void taxTypeNotRead();
    void savedAtOneStationWhileTheOtherUpdates_data() { QO_ENGINE_DATA(); }
    void savedAtOneStationWhileTheOtherUpdates();

private:
    Ui::ScriptedUi m_ui;
};

// Bills a site numbered by date, of more digits than a new bill's serial
// holds, are saved again from the entry window as they are (a line
// changed), refuse the other bill's number typed in another width, and are
// saved again by Update, their numbers kept.
void TestSalesStored::longNumbers_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondWidened"); // the second's number typed with more zeros
    for (const auto& [name, engine] : qotest::engines()) {
        const auto row = [&](const char* tag) -> QTestData& {
            return QTest::addRow("%s %s", tag, name) << int(engine);
        };
        row("eleven digits") << "20240430001"
                             << "20240430002"
                             << "0020240430002";
        row("a prefix and ten digits") << "GJ2024043001"
                                       << "GJ2024043002"
                                       << "gj0002024043002";
        row("twenty-two digits") << "AB" + QString(21, u'9') + "8"
                                 << "AB" + QString(22, u'9') << "AB0" + QString(22, u'9');
    }
}

void TestSalesStored::longNumbers()
{
    QFETCH(int, engine);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, secondWidened);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    QVERIFY(renumber(cn, "AB00001", first) && renumber(cn, "AB00002", second));
    const int a = idOf(cn, first), b = idOf(cn, second);
    QVERIFY(a > 0 && b > 0);

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), first);
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver::typeCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColQty, "3"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse, qPrintable(m_ui.messages().join('\n')));
    QVERIFY(m_ui.messages().isEmpty());
    QCOMPARE(quantities(cn, a), QStringLiteral("3.000"));
    QCOMPARE(stored(cn, a).section('|', 0, 0), first);
    QCOMPARE(cn.scalar("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = ?", {first}).toInt(), 1);

    // The other bill's number in another width is that bill's.
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver(&w).set("txtInvno", secondWidened));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages(), QStringList{sales::DuplicateNumberMessage()});
    QVERIFY(WindowDriver::click(w.cmdCancel));

    // Update saves both again with the type as it now stands.
    QVERIFY(turnKind(cn, 1));
    const QString before = stored(cn, b);
    update(m_ui, w);
    QCOMPARE(m_ui.messages().size(), 1); // the question alone
    QVERIFY(stored(cn, b) != before);
    QCOMPARE(stored(cn, b).section('|', 0, 0), second);
    QCOMPARE(stored(cn, a).section('|', 0, 0), first);
    QVERIFY(Decimal::fromVariant(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE Id = ?", {b})) > Decimal());
    w.close();
}

// A stored IGST bill of a party of the company's state, made before the
// state was known, is saved again with a line changed; given another party
// or another type it is refused as a new bill would be; Update saves it.
void TestSalesStored::igstOfOwnStateKept()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY2(igstOfOwnState(cn), qPrintable(cn.errorText()));
    const int anand = idOf(cn, "AB00001");
    QCOMPARE(stored(cn, anand).section('|', 1, 2), QStringLiteral("12|2"));

    frmSales w;
    QVERIFY(openSales(w));
    QVERIFY(WindowDriver::click(w.cmdFirst));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(WindowDriver::typeCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColQty, "2.5"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QVERIFY2(w.Mode == EntryWindow::Browse && m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(quantities(cn, anand), QStringLiteral("2.500"));
    QCOMPARE(stored(cn, anand).section('|', 1, 2), QStringLiteral("12|2"));

    const QString kept = stored(cn, anand), lines = quantities(cn, anand);
    const struct {
        const char* name;
        const char* box;
        const char* typed;
        QString message;
    } changes[] = {
        {"another party", "cmbPcode", "BHAR", kToBharat},
        {"another type", "cmbType", "IGST 5% SEZ", kToAnand},
    };
    for (const auto& c : changes) {
        QVERIFY(WindowDriver::click(w.cmdEdit));
        QVERIFY(WindowDriver::fill(w.findChild<QComboBox*>(c.box), QString::fromLatin1(c.typed)));
        QVERIFY(WindowDriver::typeCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColQty, "4"));
        m_ui.clear();
        QVERIFY(WindowDriver::click(w.cmdSave));
        QVERIFY2(m_ui.messages() == QStringList{c.message}, qPrintable(c.name + (": " + m_ui.messages().join('\n'))));
        QCOMPARE(m_ui.last()->title, QStringLiteral("Invalid Tax Type"));
        QCOMPARE(w.Mode, int(EntryWindow::Editing));
        QCOMPARE(stored(cn, anand), kept);
        QCOMPARE(quantities(cn, anand), lines);
        QVERIFY(WindowDriver::click(w.cmdCancel));
    }

    // Update saves both IGST bills again, with the IGST rate as it now stands.
    QVERIFY(igstAtTwelve(cn));
    const QString bharat = stored(cn, idOf(cn, "AB00002"));
    update(m_ui, w);
    QVERIFY2(m_ui.messages().size() == 1, qPrintable(m_ui.messages().join('\n')));
    QVERIFY(stored(cn, anand) != kept);
    QVERIFY(stored(cn, idOf(cn, "AB00002")) != bharat);
    QCOMPARE(stored(cn, anand).section('|', 1, 2), QStringLiteral("12|2"));
    w.close();
}

// Update over a year of five bills, two it cannot save (the party gone, a
// date outside the year), two registered with the e-invoice system and a
// good one: the good one is saved again, the registered ones are kept as
// uploaded, the two are left as they were, and the end counts every bill
// and names each left with why; the first left is shown.
void TestSalesStored::updateGoesThroughTheYear()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY2(billfix::otherStateParty(cn), qPrintable(cn.errorText()));
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00003", {14}, "IGST 5%")).ok);
    QVERIFY(billfix::addChallan(cn, {108, 11, 21, day(9), "22", "1.000", "1.000", "100"})
            && billfix::addChallan(cn, {109, 12, 21, day(10), "23", "1.000", "1.000", "100"}));
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00004", {11, 12})).ok);
    const int anand = idOf(cn, "AB00001"), bharat = idOf(cn, "AB00002"), deepak = idOf(cn, "AB00003");
    QVERIFY(cn.exec("UPDATE Sale SET Pmid = 99 WHERE Id = ?", {anand})
            && cn.exec("UPDATE Sale SET Date = ? WHERE Id = ?", {DateToDb(day(30, 4, 2023)), bharat})
            && cn.exec("UPDATE Sale SET IRN = 'irn-' || InvoiceNo, AckNo = '11' WHERE InvoiceNo IN ('AB00004', "
                       "'AB00005')"));
    const QString anandBefore = stored(cn, anand), bharatBefore = stored(cn, bharat);
    const QString deepakBefore = stored(cn, deepak);
    const QString registeredBefore = stored(cn, idOf(cn, "AB00004")) + stored(cn, idOf(cn, "AB00005"));
    QVERIFY(turnKind(cn, 1) && turnKind(cn, 2));

    frmSales w;
    QVERIFY(openSales(w));
    update(m_ui, w);
    const Ui::Shown* told = m_ui.last();
    QVERIFY(told);
    QCOMPARE(told->text, "1 of the 5 bills were saved again and 2 registered bills were kept as uploaded. "
                         "These 2 bills were left as they were:\n\n"
                         "Select valid Party Name\n    AB00001\n\n"
                         "Date should between current financial year. i.e.) date shoule between "
                             + FormatDate(ls().FinYearFrom) + " and " + FormatDate(ls().FinYearTo) + "\n    AB00002");
    QCOMPARE(told->title, QStringLiteral("Bills Left As They Were"));
    QCOMPARE(int(told->icon), int(Ui::Icon::Exclamation));
    QCOMPARE(stored(cn, anand), anandBefore);
    QCOMPARE(stored(cn, bharat), bharatBefore);
    QVERIFY(stored(cn, deepak) != deepakBefore);
    QCOMPARE(stored(cn, idOf(cn, "AB00004")) + stored(cn, idOf(cn, "AB00005")), registeredBefore);
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QCOMPARE(w.Mode, int(EntryWindow::Browse));
    w.close();
}

// However many bills are left, the end's message stays readable: a reason's
// numbers on one line, cut after a dozen; at most eight reasons, the rest
// counted.
void TestSalesStored::leftReportStaysReadable()
{
    sales::ResaveOutcome out;
    out.bills = 500;
    out.saved = 460;
    for (int i = 1; i <= 30; ++i)
        out.left.push_back({i, QStringLiteral("AB%1").arg(i, 5, 10, QLatin1Char('0')), day(30), "Select valid Party Name"});
    for (int i = 31; i <= 40; ++i)
        out.left.push_back({i, QStringLiteral("AB%1").arg(i, 5, 10, QLatin1Char('0')), day(30),
                            QStringLiteral("Reason %1,\r\nits second line").arg(i)});
    out.left.push_back({41, QString(), day(29), "Invoice No can't be blank"});
    const QStringList lines = sales::ResaveLeftReport(out).split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("460 of the 500 bills were saved again. These 41 bills were left as they "
                                            "were:"));
    QCOMPARE(lines.value(3), QStringLiteral("    AB00001, AB00002, AB00003, AB00004, AB00005, AB00006, AB00007, "
                                            "AB00008, AB00009, AB00010, AB00011, AB00012 and 18 more"));
    QCOMPARE(lines.value(5), QStringLiteral("Reason 31, its second line"));
    QCOMPARE(lines.value(6), QStringLiteral("    AB00031"));
    QCOMPARE(lines.last(), QStringLiteral("... and 4 more bills, left for 4 other reasons."));
    QCOMPARE(lines.size(), 1 + 8 * 3 + 2);
    QVERIFY(!lines.join('\n').contains("Reason 38"));

    sales::ResaveOutcome one;
    one.bills = 3;
    one.saved = 2;
    one.left.push_back({7, QString(), day(29), "Invoice No can't be blank"});
    QCOMPARE(sales::ResaveLeftReport(one), QStringLiteral("2 of the 3 bills were saved again. This bill was left as "
                                                          "it was:\n\nInvoice No can't be blank\n    (no number, "
                                                          "of 29-04-2024)"));
    // A registered bill kept as uploaded, and a run stopped by a lost
    // connection: the bills it did not reach are counted too.
    one.bills = 6;
    one.skipped = 1;
    QCOMPARE(sales::ResaveLeftReport(one), QStringLiteral("2 of the 6 bills were saved again and 1 registered bill "
                                                          "was kept as uploaded. This bill was left as it was:\n\n"
                                                          "Invoice No can't be blank\n    (no number, of "
                                                          "29-04-2024)\n\nThe other 2 bills were not reached: they "
                                                          "are as they were."));
    QCOMPARE(sales::ResaveLeftReport(sales::ResaveOutcome{}), QString());
}

// The tax type chosen cannot be read (its GST rates' table is gone): the
// save stops with the database's error and writes nothing, where the bill
// would otherwise have been saved with no tax at all.
void TestSalesStored::taxTypeNotRead()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {12, 11})).ok);
    const int bharat = idOf(cn, "AB00002");
    const QString before = stored(cn, bharat), lines = quantities(cn, bharat);

    frmSales w;
    QVERIFY(openSales(w));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00002"));
    QVERIFY(WindowDriver::click(w.cmdEdit));
    QVERIFY(cn.exec("ALTER TABLE GstTax RENAME TO GstTaxGone"));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 7%"));
    QVERIFY(WindowDriver::typeCell(w.grdItem, w.grdItem->fixedRows(), frmSales::ColQty, "6"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.messages().size(), 1);
    QVERIFY2(m_ui.messages().front().contains("gsttax", Qt::CaseInsensitive), qPrintable(m_ui.messages().front()));
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && (focus == w.cmbType || w.cmbType->isAncestorOf(focus)));
    QCOMPARE(stored(cn, bharat), before);
    QCOMPARE(quantities(cn, bharat), lines);

    // Read again once the table is back, the type's own refusal is told.
    QVERIFY(cn.exec("ALTER TABLE GstTaxGone RENAME TO GstTax"));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 5%"));
    QVERIFY(WindowDriver::fill(w.cmbType, "GST 7%"));
    m_ui.clear();
    QVERIFY(WindowDriver::click(w.cmdSave));
    QCOMPARE(m_ui.last()->title, QStringLiteral("Invalid Tax Type"));
    QCOMPARE(stored(cn, bharat), before);
    w.close();
}

// Two stations: while the first runs Update (held before the year's second
// bill), the second saves that bill again, a stored IGST bill of a party of
// the company's state, a line changed. Neither is refused: the second's
// save stands, and Update saves the bill again as the second left it.
void TestSalesStored::savedAtOneStationWhileTheOtherUpdates()
{
    QFETCH(int, engine);
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(localMasters());
    QVERIFY2(igstOfOwnState(cn), qPrintable(cn.errorText()));
    auto second = db.openSecond();
    QVERIFY(second);
    const int bharat = idOf(cn, "AB00002");
    QVERIFY(igstAtTwelve(cn));

    frmSales a, b;
    b.Cn = second.get();
    QVERIFY(openSales(b));
    QCOMPARE(b.txtInvno->text(), QStringLiteral("AB00002"));
    QVERIFY(openSales(a));
    QStringList told;
    {
        const qotest::HoldWork hold([](const QString&, qint64 done) { return done == 1; },
                                    [&] {
                                        QVERIFY(qotest::showActive(&b));
                                        QVERIFY(WindowDriver::click(b.cmdEdit));
                                        QVERIFY(WindowDriver::typeCell(b.grdItem, b.grdItem->fixedRows(),
                                                                       frmSales::ColQty, "7"));
                                        m_ui.clear();
                                        QVERIFY(WindowDriver::click(b.cmdSave));
                                        told = m_ui.messages();
                                        QCOMPARE(b.Mode, int(EntryWindow::Browse));
                                        QVERIFY(qotest::showActive(&a));
                                        m_ui.clear();
                                    });
        m_ui.clear();
        m_ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(a.cmdUpdate));
        QVERIFY(hold.acted());
    }
    QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
    QVERIFY2(m_ui.messages().isEmpty(), qPrintable(m_ui.messages().join('\n')));
    QCOMPARE(quantities(cn, bharat), QStringLiteral("7.000 2.400 1.000"));
    // Saved again by Update after the second station: 12 % IGST of its line.
    const Decimal taxable = Decimal::fromVariant(cn.scalar("SELECT TaxableAmt FROM Sale WHERE Id = ?", {bharat}));
    QCOMPARE(Decimal::fromVariant(cn.scalar("SELECT CSTTaxAmt FROM Sale WHERE Id = ?", {bharat})).toString(2),
             (taxable * Decimal(12) / Decimal(100)).round(2, RoundMode::HalfAwayFromZero).toString(2));
    QCOMPARE(stored(cn, bharat).section('|', 1, 2), QStringLiteral("11|2"));
    a.close();
    b.close();
}

QTEST_MAIN(TestSalesStored)
#include "tst_sales_stored.moc"
